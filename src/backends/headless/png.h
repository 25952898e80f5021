// PNG files: the framebuffer through the palette, or any 8-bit RGB/RGBA image.
#pragma once

// Row-major pixels, channels 3 (RGB) or 4 (RGBA) bytes each.
bool write_png(const char* path, int width, int height, int channels, const unsigned char* pixels);
bool write_framebuffer_png(const char* path);
