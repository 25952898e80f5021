// The three fonts: the 8x8 bitmap font and two stroked fonts, scaled by the
// character size. Measuring and drawing use the same tables.
#pragma once

// Calls plot(x, y) for every pixel of the text drawn with its top-left corner
// at (x, y), in the given font (DEFAULT_FONT, SANS_SERIF_FONT, EUROPEAN_FONT)
// and character size. Pixels may fall off screen; the caller clips.
using plot_fn = void (*)(int x, int y, void* ctx);
void font_draw(int font, int size, int x, int y, const char* text, plot_fn plot, void* ctx);
int font_text_width(int font, int size, const char* text);
int font_text_height(int font, int size, const char* text);
