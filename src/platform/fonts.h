// The three fonts: the 8x8 bitmap font and two stroked fonts, scaled by the
// character size. Measuring and drawing use the same tables.
#pragma once

// Calls plot(x, y) for every pixel of the text drawn with its top-left corner
// at (x, y), in the given font (DEFAULT_FONT, SANS_SERIF_FONT, EUROPEAN_FONT)
// and character size. Pixels may fall off screen; the caller clips.
//
// Any other font number draws the bitmap font. Sizes below 1 draw as size 1,
// sizes above 10 as 10.
// Bitmap font: every byte takes an 8n x 8n cell at size n; bytes 128..255 show
// code page 437 glyphs, control bytes are blank.
// Stroked fonts: y is the top of the capitals and ink stays horizontally inside
// [x, x + width); brackets, quotes and accents may reach a few pixels above y,
// descenders below y + height. A tab advances as far as four spaces; other
// bytes outside 32..126 draw nothing and take no room.
using plot_fn = void (*)(int x, int y, void* ctx);
void font_draw(int font, int size, int x, int y, const char* text, plot_fn plot, void* ctx);
int font_text_width(int font, int size, const char* text);
// The same for every text of a font and size: for the stroked fonts, the rows a
// capital covers.
int font_text_height(int font, int size, const char* text);
