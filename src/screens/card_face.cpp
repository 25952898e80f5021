// Card faces and the suit glyphs, drawn from bars, lines and small discs.
#include "platform/graphics.h"
#include "screens/screens.h"

// Draws a playing card at a pixel position, as a hatched back or as a white face with label and
// suit glyph in two opposite corners. The glyphs are built from overlapping discs and lines.
// Colour and fill style are shared drawing state, left changed on return.
static const char* const card_str[13] = {"A", "2", "3",  "4", "5", "6", "7",
                                         "8", "9", "10", "J", "Q", "K"};

static int glyph_colour(int suit) { return (suit == 1 || suit == 2) ? BLACK : RED; }

static void disc(int x, int y) { fillellipse(x, y, 2, 2); }

void put_suit_xy(int suit, int x, int y)
{
    int colour = glyph_colour(suit);
    // fillellipse fills with the fill style but outlines in the current colour, so both are set.
    setfillstyle(SOLID_FILL, colour);
    setcolor(colour);
    switch (suit) {
    case 1:  // club
        disc(x + 6, y + 3);
        disc(x + 3, y + 7);
        disc(x + 9, y + 7);
        for (int z = 0; z <= 2; z++)
            line(x + 5 + z, y + 3, x + 5 + z, y + 12);
        line(x + 4, y + 12, x + 8, y + 12);
        break;
    case 2:  // spade
        disc(x + 6, y + 3);
        disc(x + 3, y + 7);
        disc(x + 9, y + 7);
        // Fans out from the tip: left feet x + 1 to x + 4, right feet x + 11 to x + 8.
        for (int z = 0; z <= 3; z++) {
            line(x + 6, y, x + 1 + z, y + 6);
            line(x + 6, y, x + 11 - z, y + 6);
        }
        line(x + 6, y, x + 6, y + 8);
        for (int z = 0; z <= 2; z++)
            line(x + 5 + z, y + 3, x + 5 + z, y + 12);
        line(x + 4, y + 12, x + 8, y + 12);
        break;
    case 3:  // heart
        disc(x + 6, y + 6);
        disc(x + 3, y + 2);
        disc(x + 9, y + 2);
        for (int z = 0; z <= 3; z++) {
            line(x + 6, y + 9, x + 1 + z, y + 3);
            line(x + 6, y + 9, x + 11 - z, y + 3);
        }
        line(x + 6, y + 9, x + 6, y + 1);
        break;
    case 4:  // diamond
        // At z = 0 the four lines trace the outline; at z = 3 all lie on the middle column, x + 3.
        for (int z = 0; z <= 3; z++) {
            line(x + 3, y, x + z, y + 6);
            line(x + 3, y + 12, x + z, y + 6);
            line(x + 3, y, x + 6 - z, y + 6);
            line(x + 3, y + 12, x + 6 - z, y + 6);
        }
        break;
    default:
        break;
    }
}

void draw_card_xy(int suit, int card, int x, int y, int draw)
{
    setfillstyle(SOLID_FILL, WHITE);
    if (draw == 0)
        setfillstyle(SLASH_FILL, RED);
    bar(x, y, x + 85, y + 160);
    if (draw == 0)
        return;

    setcolor((suit == 1 || suit == 2) ? RED : BLACK);
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 2);
    // card counts from 1: 1 gives "A", 13 gives "K".
    const char* label = card_str[card - 1];
    int w = textwidth(label);
    int h = textheight(label);
    outtextxy(x + 5, y, label);
    // Subtracting the width keeps even "10" ending at the right edge.
    outtextxy(x + 85 - w, y + 150 - h, label);
    put_suit_xy(suit, x + 4, y + 25);
    put_suit_xy(suit, x + 71, y + 140 - h);
}
