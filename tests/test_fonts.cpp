// Tests of the three fonts: metrics, where the pixels land, and that every fixed
// screen layout fits. Also renders a sheet of the fonts for a person to look at.
#include "platform/fonts.h"
#include "platform/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Gathers the pixels that the font code plots into sets and compares them with the measured widths
// and heights, with other sizes and with the room the game's screens give. font_draw reports each
// pixel to a callback, and collect stores it in the ink passed along as context. The glyph cache
// test replays runs of pixels into a similar set and expects the same picture. Last, a canvas
// takes the same callbacks, and the result is written out as an image to be judged by eye.
struct ink {
    std::set<std::pair<int, int>> pixels;
    // The extremes start inside out, so the first pixel sets all four.
    int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
    bool empty() const { return pixels.empty(); }
    // The empty check matters: with no pixels, bottom - top would overflow an int.
    int rows() const { return empty() ? 0 : bottom - top + 1; }
};

// ctx is the ink that draw passes in. The set drops repeats, so an ink cannot tell whether a pixel
// was plotted twice.
void collect(int x, int y, void* ctx)
{
    ink& k = *static_cast<ink*>(ctx);
    k.pixels.emplace(x, y);
    k.left = std::min(k.left, x);
    k.right = std::max(k.right, x);
    k.top = std::min(k.top, y);
    k.bottom = std::max(k.bottom, y);
}

ink draw(int font, int size, const std::string& text, int x = 0, int y = 0)
{
    ink k;
    font_draw(font, size, x, y, text.c_str(), collect, &k);
    return k;
}

// The 95 characters from space to tilde; 127 is left out.
std::string printable_ascii()
{
    std::string s;
    for (int c = 32; c < 127; ++c)
        s += char(c);
    return s;
}

const int stroked_fonts[] = {SANS_SERIF_FONT, EUROPEAN_FONT};

TEST(BitmapFont, MeasuresEightPixelsPerByteTimesTheSize)
{
    // Width is bytes * 8 * size: the 12 bytes of "Your bet: $0" at size 3 give 288. Height ignores
    // the text, so an empty string still measures 24.
    struct {
        int size;
        const char* text;
        int width, height;
    } cases[] = {
        {0, "A", 8, 8},  // size 0 is size 1
        {1, "Your bet: $0", 96, 8},
        {3, "Your bet: $0", 288, 24},
        {3, "", 0, 24},
        {2, "\t\x01\xC4\xFF", 64, 16},  // every byte takes a cell, glyph or not
        {10, "W", 80, 80},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(font_text_width(DEFAULT_FONT, c.size, c.text), c.width)
            << c.size << " " << c.text;
        EXPECT_EQ(font_text_height(DEFAULT_FONT, c.size, c.text), c.height)
            << c.size << " " << c.text;
    }
}

TEST(BitmapFont, LargerSizesAreTheSizeOneGlyphsInSquareBlocks)
{
    const std::string text = printable_ascii();
    ink one = draw(DEFAULT_FONT, 1, text);
    ASSERT_FALSE(one.empty());
    EXPECT_GE(one.left, 0);
    EXPECT_LT(one.right, 8 * int(text.size()));
    EXPECT_GE(one.top, 0);
    EXPECT_LT(one.bottom, 8);
    for (int size : {2, 3, 5}) {
        // A start away from the origin shows that only the glyph grows, not its position: at size
        // 3, pixel (2, 5) becomes columns 13 to 15 and rows 26 to 28.
        ink big = draw(DEFAULT_FONT, size, text, 7, 11);
        std::set<std::pair<int, int>> expected;
        for (auto [x, y] : one.pixels)
            for (int dy = 0; dy < size; ++dy)
                for (int dx = 0; dx < size; ++dx)
                    expected.emplace(7 + x * size + dx, 11 + y * size + dy);
        EXPECT_EQ(big.pixels, expected) << "size " << size;
    }
    EXPECT_EQ(draw(DEFAULT_FONT, 0, text).pixels, one.pixels);
}

TEST(BitmapFont, ControlBytesAreBlankAndHighBytesAreCodePage437)
{
    EXPECT_TRUE(draw(DEFAULT_FONT, 1, " \t\x01\x1F").empty());
    EXPECT_EQ(draw(DEFAULT_FONT, 1, "\xDB").pixels.size(), 64u);  // full block
    ink rule = draw(DEFAULT_FONT, 1, "\xC4");                     // single horizontal rule
    EXPECT_EQ(rule.left, 0);
    // The rule spans the whole cell, so a row of them joins into an unbroken line.
    EXPECT_EQ(rule.right, 7);
    EXPECT_EQ(rule.rows(), 1);
    EXPECT_FALSE(draw(DEFAULT_FONT, 1, "\x82").empty());  // e acute
}

TEST(StrokedFonts, InkStaysInsideTheMeasuredWidth)
{
    std::vector<std::string> texts = {"WWWWWWWWWWWWWWW",
                                      "\tThe object of poker is to get a higher \"hand\"",
                                      "jJ_\\^/|gy", "YOU LOSE!"};
    // Starts after the space, which has no ink and would fail the check for empty ink below.
    for (int c = 33; c < 127; ++c)
        texts.push_back(std::string(1, char(c)));
    for (int font : stroked_fonts)
        for (int size = 0; size <= 10; ++size)
            for (const std::string& t : texts) {
                ink k = draw(font, size, t, 100, 100);
                int w = font_text_width(font, size, t.c_str());
                ASSERT_FALSE(k.empty()) << font << "/" << size << " " << t;
                // No glyph may reach left of the pen or past the measured width, so callers can
                // place text by its width alone.
                EXPECT_GE(k.left, 100) << font << "/" << size << " " << t;
                EXPECT_LT(k.right, 100 + w) << font << "/" << size << " " << t;
            }
}

// The height belongs to the font and size, not to the string. Capitals fill exactly rows y to y +
// h - 1; letters with descenders or an empty text do not change the measure, so a layout must
// leave room below the line itself.
TEST(StrokedFonts, TextHeightIsTheCapitalFromTheGivenTop)
{
    for (int font : stroked_fonts)
        for (int size = 0; size <= 10; ++size) {
            int h = font_text_height(font, size, "H");
            ink k = draw(font, size, "HIE", 20, 30);
            EXPECT_EQ(k.top, 30) << font << "/" << size;
            EXPECT_EQ(k.bottom, 30 + h - 1) << font << "/" << size;
            EXPECT_EQ(font_text_height(font, size, "gjy"), h);
            EXPECT_EQ(font_text_height(font, size, ""), h);
        }
}

TEST(StrokedFonts, GrowWithTheSizeAndSizeZeroIsSizeOne)
{
    const std::string sample = "The quick brown fox, $1234";
    for (int font : stroked_fonts) {
        for (int size = 2; size <= 10; ++size) {
            // Strictly larger at each step from 2 to 10, so no two sizes in that range measure
            // alike.
            EXPECT_GT(font_text_width(font, size, sample.c_str()),
                      font_text_width(font, size - 1, sample.c_str()))
                << font << "/" << size;
            EXPECT_GT(font_text_height(font, size, ""), font_text_height(font, size - 1, ""))
                << font << "/" << size;
            EXPECT_GT(draw(font, size, sample).rows(), draw(font, size - 1, sample).rows())
                << font << "/" << size;
        }
        EXPECT_EQ(draw(font, 0, sample).pixels, draw(font, 1, sample).pixels);
        EXPECT_EQ(font_text_width(font, 0, sample.c_str()),
                  font_text_width(font, 1, sample.c_str()));
        // Sizes above 10 draw as size 10.
        EXPECT_EQ(draw(font, 14, sample).pixels, draw(font, 10, sample).pixels);
    }
}

// A tab is a fixed advance, not a jump to a tab stop. Bytes without a glyph take no width here,
// whereas in the bitmap font every byte takes a full cell.
TEST(StrokedFonts, TabAdvancesFourSpacesAndGlyphlessBytesNothing)
{
    for (int font : stroked_fonts)
        for (int size : {1, 2, 3, 5}) {
            int tab = font_text_width(font, size, "\t");
            EXPECT_EQ(tab, font_text_width(font, size, "    ")) << font << "/" << size;
            EXPECT_GT(tab, 0);
            EXPECT_EQ(draw(font, size, "\tThe", 0, 0).pixels,
                      draw(font, size, "    The", 0, 0).pixels);
            EXPECT_EQ(font_text_width(font, size, "\x01\x1F\x7F\x80\xFF"), 0);
            EXPECT_TRUE(draw(font, size, "\x01\x1F\x7F\x80\xFF\t ").empty());
            // The two bytes in the middle neither draw nor move the pen, so Z lands where it would
            // straight after A.
            EXPECT_EQ(draw(font, size, "A\x05\xE9Z").pixels, draw(font, size, "AZ").pixels);
        }
}

// The fixed screens of the game, measured the way they lay themselves out.
TEST(StrokedFonts, EveryFixedScreenFits)
{
    // right_limit is the first column the text may not touch: 640 for the screen edge, or the
    // start of the next column of a slot row.
    struct limit {
        int font, size;
        const char* text;
        int x, right_limit;
    };
    const limit widths[] = {
        // Instruction pages at x = 30.
        {SANS_SERIF_FONT, 3, "than the dealer.  You are initially dealt five cards,", 30, 640},
        {SANS_SERIF_FONT, 3, "\tThe object of poker is to get a higher \"hand\"", 30, 640},
        {SANS_SERIF_FONT, 3, "compared.  If your hand is higher, you win your bet.", 30, 640},
        {SANS_SERIF_FONT, 3, "Otherwise, the bet is docked from your total money.", 30, 640},
        // Slot rows: name at 85, money at 295, wild cards at 445.
        {SANS_SERIF_FONT, 3, "WWWWWWWWWWWWWWW", 85, 295},
        {SANS_SERIF_FONT, 3, "MMMMMMMMMMMMMMM", 85, 295},
        {SANS_SERIF_FONT, 3, "$99999999", 295, 445},
        {SANS_SERIF_FONT, 3, "Dueces wild", 445, 640},
        // Options menu item at 85.
        {SANS_SERIF_FONT, 3, "Dueces wilds", 85, 640},
        // Card labels inside the 86-pixel card, from x + 5; HOLDING within its 100-pixel slot.
        {SANS_SERIF_FONT, 2, "10", 5, 86},
        {SANS_SERIF_FONT, 2, "HOLDING", 0, 100},
        {SANS_SERIF_FONT, 2, "You have a straight flush", 50, 640},
        {SANS_SERIF_FONT, 2, "I have an Oklahoma", 50, 640},
        // Messages are laid out from 319 - width.
        {SANS_SERIF_FONT, 5, "GAME LOADED!", 0, 320},
        {SANS_SERIF_FONT, 5, "GAME SAVED!", 0, 320},
        {SANS_SERIF_FONT, 5, "CHEATER!", 0, 320},
        {SANS_SERIF_FONT, 5, "Goodbye!", 0, 320},
        {SANS_SERIF_FONT, 5, "You're broke!", 0, 640},
        {EUROPEAN_FONT, 3, "YOU LOSE!", 0, 640},
        {EUROPEAN_FONT, 3, "YOU WIN!", 0, 640},
        {EUROPEAN_FONT, 3, "YOU TIE!", 0, 640},
        {EUROPEAN_FONT, 4, "You're broke!", 0, 640},
        {DEFAULT_FONT, 3, "Your money: $1234567", 50, 640},
    };
    for (const limit& l : widths) {
        int w = font_text_width(l.font, l.size, l.text);
        // Equality is allowed because the last column used is x + w - 1. A name at 85 thus has 210
        // pixels before the money at 295.
        EXPECT_LE(l.x + w, l.right_limit)
            << l.font << "/" << l.size << " \"" << l.text << "\" is " << w;
        // The drawn ink is checked as well as the measure, since the measure alone would not show
        // a stroke that sticks out.
        ink k = draw(l.font, l.size, l.text, l.x, 100);
        EXPECT_LT(k.right, l.right_limit) << l.text;
    }

    // Menu rows 30 pixels apart keep at least one blank row between them.
    ink all = draw(SANS_SERIF_FONT, 3, printable_ascii());
    // All characters are drawn on one line, so the count runs from the highest ink to the lowest,
    // descenders included.
    EXPECT_LE(all.rows(), 29) << "sans size 3 ink from " << all.top << " to " << all.bottom;

    // The card's top label ends above the suit glyph at y + 25, and the labels are
    // big enough to read.
    for (const char* label : {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"}) {
        ink k = draw(SANS_SERIF_FONT, 2, label);
        EXPECT_LT(k.bottom, 25) << label;
        // Ink may rise up to two rows above the given top, but no further.
        EXPECT_GE(k.top, -2) << label;
    }
    int label_h = font_text_height(SANS_SERIF_FONT, 2, "K");
    EXPECT_LE(label_h, 22);
    EXPECT_GE(label_h, 10);

    // The title: bigger than the menu text, centred on the screen.
    EXPECT_GT(font_text_height(SANS_SERIF_FONT, 4, "Poker"),
              font_text_height(SANS_SERIF_FONT, 3, "Poker"));

    // The broke screen places the text at random below getmaxx() - width and
    // getmaxy() - height, at European sizes 0 to 4.
    for (int size = 0; size <= 4; ++size) {
        // Keeps getmaxx() - width at 1 or more, so the random position has at least one value to
        // choose from.
        EXPECT_LT(font_text_width(EUROPEAN_FONT, size, "You're broke!"), 639) << size;
        ink k = draw(EUROPEAN_FONT, size, "You're broke!", 0, 0);
        EXPECT_LT(k.bottom, 479 - font_text_height(EUROPEAN_FONT, size, "You're broke!")) << size;
    }
}

// The glyph cache must give exactly the pixels of the plain stroke drawing,
// whatever the pen's sub-pixel offset: font_draw is the model here.
TEST(GlyphCache, DrawsThePixelsOfThePlainStrokes)
{
    // Adds a tab, control bytes and high bytes, so that bytes the fonts treat differently go
    // through both paths too.
    std::string text = printable_ascii() + "\t\x01\x7f\xc4\xff";
    for (int font : {int(DEFAULT_FONT), int(SANS_SERIF_FONT), int(EUROPEAN_FONT), 5}) {
        // Goes one step beyond sizes 0 to 10 at each end, so both paths must treat out-of-range
        // sizes alike.
        for (int size = -1; size <= 11; ++size) {
            // The negative starts put pixels at coordinates below zero, where the two paths must
            // still agree.
            for (int x : {3, -29}) {
                for (int y : {-7}) {
                    ink plain = draw(font, size, text, x, y);
                    std::set<std::pair<int, int>> cached;
                    long plotted = 0;
                    // The callback captures nothing, so the set and the counter reach it through
                    // the context pointer.
                    struct sink {
                        std::set<std::pair<int, int>>* px;
                        long* n;
                    } k {&cached, &plotted};
                    font_draw_glyphs(
                        font, size, x, y, text.c_str(),
                        [](int gx, int gy, const font_glyph& g, void* ctx) {
                            auto* s = static_cast<sink*>(ctx);
                            for (int i = 0; i < g.count; ++i) {
                                const font_run& r = g.runs[i];
                                // Each run must lie inside the box its glyph declares. A run at dx
                                // 2 of length 3 covers columns 2 to 4, so right must be at least
                                // 4.
                                EXPECT_GE(r.dx, g.left);
                                EXPECT_LE(r.dx + r.length - 1, g.right);
                                EXPECT_GE(r.dy, g.top);
                                EXPECT_LE(r.dy, g.bottom);
                                // The counter goes up for every pixel of every run, while the set
                                // keeps each position once.
                                for (int j = 0; j < r.length; ++j, ++*s->n)
                                    s->px->emplace(gx + r.dx + j, gy + r.dy);
                            }
                        },
                        &k);
                    EXPECT_EQ(cached, plain.pixels) << font << " " << size << " " << x << " " << y;
                    // The two numbers agree only if no runs overlap, neither within a glyph nor
                    // between neighbouring glyphs.
                    EXPECT_EQ(plotted, long(cached.size())) << "each pixel once";
                }
            }
        }
    }
}

// ---- The font sheet: every font at every size the game uses, for a person to look at ----

struct canvas {
    int width, height;
    // Palette indexes, row by row from the top; they become colours only in write_ppm.
    std::vector<unsigned char> pixels;
    int off_canvas = 0;
    canvas(int w, int h) : width(w), height(h), pixels(size_t(w) * h, 0) {}
    // A pixel outside is counted instead of stored, so drawing too far cannot write past the
    // vector and the test can still report it.
    void put(int x, int y, unsigned char c)
    {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            ++off_canvas;
            return;
        }
        pixels[size_t(y) * width + x] = c;
    }
    // The pen carries the canvas and the colour through the context pointer, because font_draw
    // hands its callback only a position.
    void text(int font, int size, int x, int y, const char* s, unsigned char c = 15)
    {
        struct pen {
            canvas* cv;
            unsigned char colour;
        } p {this, c};
        font_draw(
            font, size, x, y, s,
            [](int px, int py, void* ctx) {
                auto* q = static_cast<pen*>(ctx);
                q->cv->put(px, py, q->colour);
            },
            &p);
    }
    // Outline only, with both corners included: x0 to x0 + 85 makes a box 86 pixels wide.
    void rect(int x0, int y0, int x1, int y1, unsigned char c)
    {
        for (int x = x0; x <= x1; ++x) {
            put(x, y0, c);
            put(x, y1, c);
        }
        for (int y = y0; y <= y1; ++y) {
            put(x0, y, c);
            put(x1, y, c);
        }
    }
    void line(int x0, int y0, int x1, int y1, unsigned char c)
    {
        // One step per pixel of the longer axis. From (50, 90) to (70, 100) n is 20, and step 5
        // gives (55, 92), since 10 * 5 / 20 is cut to 2. When both ends coincide n is 0, and the
        // test for it avoids dividing by zero.
        int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= n; ++i)
            put(x0 + (n ? (x1 - x0) * i / n : 0), y0 + (n ? (y1 - y0) * i / n : 0), c);
    }
    // Writes a binary PPM: a short text header, then three bytes per pixel in the order red,
    // green, blue. Returns false if the file cannot be opened or closed properly.
    bool write_ppm(const std::string& path) const
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f)
            return false;
        std::fprintf(f, "P6\n%d %d\n255\n", width, height);
        for (unsigned char c : pixels) {
            // The mask keeps the index within sixteen colours. Red sits in the top byte of the
            // 24-bit value, so 0x123456 is written as 12, 34, 56 in hex.
            unsigned rgb = palette_rgb[c & 15];
            unsigned char px[3] = {(unsigned char)(rgb >> 16), (unsigned char)(rgb >> 8),
                                   (unsigned char)rgb};
            std::fwrite(px, 1, 3, f);
        }
        // Closing flushes what is still buffered, so its result counts towards success.
        return std::fclose(f) == 0;
    }
};

TEST(FontSheet, RendersEveryFontAtTheGameSizesOnScreen)
{
    canvas cv(1100, 752);
    int y = 8;
    // Draws a small label at the left and the sample at column 110, then moves y down. Every later
    // row depends on that running y, so the order of the calls is the order on the sheet.
    auto row = [&](int font, int size, const char* label, const char* text) {
        cv.text(DEFAULT_FONT, 1, 8, y, label, 8);
        cv.text(font, size, 110, y, text);
        int h = font == DEFAULT_FONT ? 8 * std::max(size, 1) : font_text_height(font, size, "");
        // The measured height covers capitals only, so half of it again plus 8 leaves room for
        // descenders: a height of 24 moves on by 44.
        y += h + h / 2 + 8;
    };
    row(DEFAULT_FONT, 1, "8x8 size 1",
        "Your money: $100  Your bet: $25  !\"#$%&'()*+,-./0123456789:;<=>?@");
    row(DEFAULT_FONT, 3, "8x8 size 3", "Your money: $1234567");
    row(SANS_SERIF_FONT, 2, "sans 2",
        "10 A J Q K  HOLDING  You have a straight flush  Press any key...");
    row(SANS_SERIF_FONT, 3, "sans 3", "than the dealer.  You are initially dealt five cards,");
    row(SANS_SERIF_FONT, 3, "sans 3", "\tThe object of poker is to get a higher \"hand\"");
    row(SANS_SERIF_FONT, 3, "sans 3", "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz");
    row(SANS_SERIF_FONT, 3, "sans 3", "0123456789 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~");
    row(SANS_SERIF_FONT, 4, "sans 4", "Poker");
    row(SANS_SERIF_FONT, 5, "sans 5", "GAME LOADED!  CHEATER!  Goodbye!");
    for (int size = 0; size <= 4; ++size) {
        char label[32];
        std::snprintf(label, sizeof label, "euro %d", size);
        // Size 3 shows the result messages, which the width table above also measures at that
        // size; the others show the broke text.
        row(EUROPEAN_FONT, size, label,
            size == 3 ? "YOU WIN!  YOU LOSE!  YOU TIE!" : "You're broke!");
    }
    row(EUROPEAN_FONT, 2, "euro 2",
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789");

    // A slot chooser and a card, as the game lays them out, at the right of the sheet.
    int top = y + 10;
    const char* rows[] = {"WWWWWWWWWWWWWWW", "MMMMMMMMMMMMMMM", "Fred", "Empty Slot"};
    for (int i = 0; i < 4; ++i) {
        // Rows sit 30 pixels apart, the same spacing the menu row check assumes.
        int ry = top + 30 * i;
        cv.text(SANS_SERIF_FONT, 3, 85, ry, rows[i], 9);
        // The last row is an empty slot and has only its name.
        if (i < 3) {
            cv.text(SANS_SERIF_FONT, 3, 295, ry, "$12345678", 9);
            cv.text(SANS_SERIF_FONT, 3, 445, ry, i ? "No wilds" : "Dueces wild", 9);
        }
    }
    int ay = top + 15;  // the chooser's arrow beside the first row
    cv.line(10, ay, 70, ay, 15);
    cv.line(50, ay - 10, 70, ay, 15);
    cv.line(50, ay + 10, 70, ay, 15);
    // The frame is as wide as the screen, columns 0 to 639, so text crossing its right side would
    // not fit in the game.
    cv.rect(0, top - 2, 639, top + 4 * 30 - 2, 8);
    for (int i = 0; i < 2; ++i) {
        // Cards 86 pixels wide, 100 apart, leave a gap of 14, and HOLDING has a slot of 100 pixels
        // under each.
        int cx = 700 + 100 * i, cy = top;
        const char* label = i ? "Q" : "10";
        cv.rect(cx, cy, cx + 85, cy + 160, 7);
        int w = font_text_width(SANS_SERIF_FONT, 2, label),
            h = font_text_height(SANS_SERIF_FONT, 2, label);
        cv.text(SANS_SERIF_FONT, 2, cx + 5, cy, label, 12);
        // Right-aligned by subtracting the width from the card's last column, the same offsets the
        // face-up card test expects.
        cv.text(SANS_SERIF_FONT, 2, cx + 85 - w, cy + 150 - h, label, 12);
        cv.rect(cx + 4, cy + 25, cx + 15, cy + 37, 8);  // where the suit glyph goes
        cv.text(SANS_SERIF_FONT, 2, cx, cy + 162, "HOLDING", 15);
    }

    // The canvas has a fixed size, so an added row or a taller font that pushes the drawing off
    // the bottom fails here; the canvas height then has to grow with it.
    EXPECT_EQ(cv.off_canvas, 0);
    std::string path = std::string(POKER_BINARY_DIR) + "/font_sheet.ppm";
    ASSERT_TRUE(cv.write_ppm(path)) << path;
    std::printf("font sheet: %s\n", path.c_str());
}

}  // namespace
