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
// The same pixels as font_draw, each once, glyph by glyph: a glyph is a list
// of runs along its rows, relative to the point glyph(x, y, ...) is given,
// and the box [left, right] x [top, bottom] they lie in. Glyphs are worked out
// once per font, size and sub-pixel pen offset and then reused, which makes
// text drawn again and again several times faster. The runs are only valid
// during the call.
struct font_run {
    short dx, dy, length;
};
struct font_glyph {
    const font_run* runs;
    int count;
    int left, top, right, bottom;
};
using glyph_fn = void (*)(int x, int y, const font_glyph& glyph, void* ctx);
void font_draw_glyphs(int font, int size, int x, int y, const char* text, glyph_fn glyph,
                      void* ctx);
int font_text_width(int font, int size, const char* text);
// The same for every text of a font and size: for the stroked fonts, the rows a
// capital covers.
int font_text_height(int font, int size, const char* text);
