// Reading back what has been drawn: the framebuffer, its pixels and the styles
// in force. For backends (presenting, screenshots) and tests; the game never reads it.
#pragma once
#include "platform/graphics.h"

struct text_settings {
    int font, direction, size;
};
struct fill_settings {
    int pattern, colour;
};
text_settings gettextsettings();
fill_settings getfillsettings();

int getpixel(int x, int y);
// Row-major SCREEN_WIDTH x SCREEN_HEIGHT palette indices.
const unsigned char* framebuffer();
// Rises whenever a pixel may have changed, so a backend presents only what changed.
unsigned long framebuffer_generation();
// The band of rows drawn on or cleared since the last call (all of them after
// a reset); false when there is none. For the one backend that presents.
bool take_touched_rows(int* top, int* bottom);

// Whether the drawing calls put pixels: on at every platform_start (initgraph
// leaves it as it is). A run whose outputs read no picture turns it off before
// anything is drawn: styles, text measures, text events, clears and the
// generation go on as ever, and the framebuffer stays black. Nothing drawn
// while off comes back when it is turned on again.
void set_pixels_drawn(bool on);
bool pixels_drawn();

// The standard 16-colour EGA/VGA palette, as 0xRRGGBB.
extern const unsigned int palette_rgb[16];
