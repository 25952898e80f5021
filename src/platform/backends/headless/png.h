// Writes the framebuffer as an 8-bit RGB PNG through the palette.
#pragma once

bool write_framebuffer_png(const char* path);
