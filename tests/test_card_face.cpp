// Card faces: the white box, labels by suit, the suit glyphs, the hatched back.
#include "harness.h"
#include "platform/picture.h"
#include "platform/platform.h"
#include "screens/screens.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace {

// Draws cards and suit glyphs through the game's own drawing calls and checks what they leave
// behind. Each callback given to run, which supplies no keys, both draws and reads the pixels and
// the current style back. colour_box condenses an area into bounds and a count, enough to judge
// shape, position and overdrawing. Label text is checked after run returns, from the lines of the
// transcript.
game_run run(std::function<void()> fn) { return run_function("", std::move(fn)); }

// Starts inside out, so the first matching pixel sets all four bounds; with no match, count stays
// 0 and x1 and y1 stay -1.
struct box {
    int x0 = 999, y0 = 999, x1 = -1, y1 = -1, count = 0;
};

// Both corners are inclusive. The bounds come back relative to (x0, y0), so a glyph's expected box
// does not depend on where it was drawn.
box colour_box(int colour, int x0, int y0, int x1, int y1)
{
    box b;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            if (getpixel(x, y) == colour) {
                b.x0 = std::min(b.x0, x - x0);
                b.y0 = std::min(b.y0, y - y0);
                b.x1 = std::max(b.x1, x - x0);
                b.y1 = std::max(b.y1, y - y0);
                b.count++;
            }
    return b;
}

TEST(CardFace, SuitGlyphsCoverTheirBoxesInTheirColours)
{
    // Bounds are offsets from the point given to put_suit_xy: the club leaves column 0 and row 0
    // blank, while the diamond starts in both.
    struct {
        int suit, colour, x0, x1, y0, y1;
    } cases[] = {
        {1, BLACK, 1, 11, 1, 12},  // club
        {2, BLACK, 1, 11, 0, 12},  // spade
        {3, RED, 1, 11, 0, 9},     // heart
        {4, RED, 0, 6, 0, 12},     // diamond
    };
    for (const auto& c : cases) {
        run([&] {
            setfillstyle(SOLID_FILL, WHITE);
            // The white ground reaches past the glyph box on all four sides, so a stray pixel
            // there is counted below.
            bar(90, 90, 130, 130);
            put_suit_xy(c.suit, 100, 100);
            box b = colour_box(c.colour, 100, 100, 111, 112);
            EXPECT_EQ(b.x0, c.x0) << "suit " << c.suit;
            EXPECT_EQ(b.x1, c.x1) << "suit " << c.suit;
            EXPECT_EQ(b.y0, c.y0) << "suit " << c.suit;
            EXPECT_EQ(b.y1, c.y1) << "suit " << c.suit;
            // Nothing outside the 12 x 13 box, and only the glyph colour inside it.
            EXPECT_EQ(colour_box(c.colour, 90, 90, 130, 130).count, b.count);
            EXPECT_EQ(colour_box(c.colour == RED ? BLACK : RED, 90, 90, 130, 130).count, 0);
            // put_suit_xy leaves its own colour set for drawing and for filling; the face-up test
            // sees the same after a whole card.
            EXPECT_EQ(getcolor(), c.colour);
            EXPECT_EQ(getfillsettings().colour, c.colour);
        });
    }
    // A few exact pixels: the club's foot and stem, the spade's tip, the diamond's points.
    run([] {
        setfillstyle(SOLID_FILL, WHITE);
        bar(0, 0, 200, 50);
        put_suit_xy(1, 10, 10);
        // Offsets 4 to 8 in row 12, the last row of the club's box; offset 3 beside them must
        // still be ground.
        for (int x = 4; x <= 8; x++)
            EXPECT_EQ(getpixel(10 + x, 22), BLACK) << x;
        EXPECT_EQ(getpixel(13, 22), WHITE);
        put_suit_xy(2, 40, 10);
        EXPECT_EQ(getpixel(46, 10), BLACK);
        EXPECT_EQ(getpixel(45, 10), WHITE);
        put_suit_xy(4, 70, 10);
        EXPECT_EQ(getpixel(73, 10), RED);
        EXPECT_EQ(getpixel(73, 22), RED);
        // Offsets 0 and 6 in row 6, halfway down rows 0 to 12, match the diamond's bounds in the
        // table above.
        EXPECT_EQ(getpixel(70, 16), RED);
        EXPECT_EQ(getpixel(76, 16), RED);
    });
}

TEST(CardFace, FaceUpCardBoxLabelsAndGlyphs)
{
    // Labels take the opposite colour to the suit, so counting the glyph colour below cannot pick
    // up label pixels.
    struct {
        int suit, value;
        const char* label;
        int label_colour, glyph_colour;
    } cases[] = {
        {2, 1, "A", RED, BLACK},   // the ace of spades: red labels, black spades
        {3, 13, "K", BLACK, RED},  // the king of hearts: black labels, red hearts
        {1, 10, "10", RED, BLACK},
        {4, 12, "Q", BLACK, RED},
    };
    for (const auto& c : cases) {
        // Filled inside the callback, where the text style is current, and used after it to work
        // out where the bottom label belongs.
        int w = 0, h = 0;
        game_run t = run([&] {
            settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 2);
            w = textwidth(c.label);
            h = textheight(c.label);
            draw_card_xy(c.suit, c.value, 140, 15, 1);
            EXPECT_EQ(getpixel(140, 15), WHITE);
            // A card covers 86 x 161 pixels with both edges included: 140 + 85 = 225 and 15 + 160
            // = 175.
            EXPECT_EQ(getpixel(225, 175), WHITE);
            EXPECT_EQ(getpixel(139, 15), BLACK);
            EXPECT_EQ(getpixel(226, 175), BLACK);
            EXPECT_EQ(getpixel(140, 176), BLACK);
            // Both glyphs in the suit's colour, under and above the labels.
            EXPECT_GT(colour_box(c.glyph_colour, 144, 40, 155, 52).count, 10);
            EXPECT_GT(colour_box(c.glyph_colour, 211, 155 - h, 222, 167 - h).count, 10);
            text_settings ts = gettextsettings();
            EXPECT_EQ(ts.font, SANS_SERIF_FONT);
            EXPECT_EQ(ts.size, 2);
            EXPECT_EQ(getcolor(), c.glyph_colour);
        });
        std::string top =
            "text 145 15 " + std::to_string(c.label_colour) + " 3 2 \"" + c.label + "\"";
        // Right-aligned to the card's last column, with its top at 15 + 150 - h. The numbers after
        // the position are colour, font and size.
        std::string bottom = "text " + std::to_string(225 - w) + " " + std::to_string(165 - h) +
            " " + std::to_string(c.label_colour) + " 3 2 \"" + c.label + "\"";
        EXPECT_NE(t.transcript.find(top), std::string::npos) << top;
        EXPECT_NE(t.transcript.find(bottom), std::string::npos) << bottom;
    }
}

TEST(CardFace, FaceDownIsHatchOnlyAndKeepsTextStyleAndColour)
{
    game_run t = run([] {
        // Style and colour differ from what a face-up card leaves behind, so a change made by the
        // face-down path would show.
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 3);
        setcolor(YELLOW);
        draw_card_xy(3, 13, 40, 230, 0);
        box red = colour_box(RED, 40, 230, 125, 390);
        box black = colour_box(BLACK, 40, 230, 125, 390);
        // Red and black together fill all 13846 pixels, so no white shows through the hatch.
        EXPECT_EQ(red.count + black.count, 86 * 161);
        EXPECT_GT(red.count, 86 * 161 / 4);
        EXPECT_EQ(red.x0, 0);
        EXPECT_EQ(red.y1, 160);
        EXPECT_EQ(getpixel(39, 300), BLACK);
        text_settings ts = gettextsettings();
        EXPECT_EQ(ts.font, DEFAULT_FONT);
        EXPECT_EQ(ts.size, 3);
        EXPECT_EQ(getcolor(), YELLOW);
        // Unlike the text style and colour, the fill style does change: it stays on the red hatch
        // after the call.
        EXPECT_EQ(getfillsettings().pattern, SLASH_FILL);
        EXPECT_EQ(getfillsettings().colour, RED);
    });
    EXPECT_EQ(t.transcript, "end program at 0\n");  // no label drawn
}

TEST(CardFace, ACardDrawnOverAnotherCoversItCompletely)
{
    run([] {
        draw_card_xy(1, 10, 240, 15, 1);
        draw_card_xy(4, 1, 240, 15, 0);
        EXPECT_EQ(colour_box(WHITE, 240, 15, 325, 175).count, 0);
        draw_card_xy(3, 5, 240, 15, 1);
        // Equal counts mean columns 240 to 243 hold no red: the glyphs start at x + 4, so red
        // there would be left over from the hatched back.
        EXPECT_EQ(colour_box(RED, 240, 15, 325, 175).count,
                  colour_box(RED, 244, 15, 325, 175).count);
        EXPECT_GT(colour_box(WHITE, 240, 15, 325, 175).count, 86 * 161 * 9 / 10);
    });
}

}  // namespace
