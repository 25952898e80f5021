// Temporary stand-in for the real fonts: fixed 8x8 boxes, nothing drawn.
#include "platform/fonts.h"
#include <cstring>

void font_draw(int, int, int, int, const char*, plot_fn, void*) {}
int font_text_width(int, int size, const char* text) { return 8 * (size < 1 ? 1 : size) * (int)std::strlen(text); }
int font_text_height(int, int size, const char*) { return 8 * (size < 1 ? 1 : size); }
