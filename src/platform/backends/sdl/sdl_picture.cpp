// The 640x480 palette framebuffer onto the window surface: nearest-neighbour
// scaling, black borders, and redrawing only the rectangle that changed.
#include "platform/backends/sdl/sdl_window.h"
#include "platform/picture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Where the 4:3 picture goes on a surface of this size: whole-factor scaled
// while that fits, else the largest 4:3 rectangle; centred, the rest black.
SDL_Rect picture_rect(int width, int height)
{
    int w, h;
    int f = std::min(width / SCREEN_WIDTH, height / SCREEN_HEIGHT);
    if (f >= 1) {
        w = SCREEN_WIDTH * f;
        h = SCREEN_HEIGHT * f;
    } else if (width * 3 <= height * 4) {
        w = width;
        h = width * 3 / 4;
    } else {
        h = height;
        w = height * 4 / 3;
    }
    return SDL_Rect {(width - w) / 2, (height - h) / 2, std::max(w, 1), std::max(h, 1)};
}

// The first surface pixel (of `size` across `screen` pixels) that shows
// screen pixel `p` or a later one.
int first_showing(int p, int size, int screen) { return (p * size + screen - 1) / screen; }

// Eight pixels at a time: the scans for the changed columns run the width
// of the screen on every pass of the busy screens.
bool same8(const unsigned char* a, const unsigned char* b)
{
    std::uint64_t x, y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    return x == y;
}

// Stores one row of pixel values in the surface's own pixel size.
void store(unsigned char* dst, const Uint32* values, int n, int bytes)
{
    switch (bytes) {
    case 4:
        std::memcpy(dst, values, static_cast<size_t>(n) * 4);
        break;
    case 2:
        for (int i = 0; i < n; i++)
            reinterpret_cast<Uint16*>(dst)[i] = static_cast<Uint16>(values[i]);
        break;
    case 3:
        for (int i = 0; i < n; i++, dst += 3) {
            Uint32 v = values[i];
            if (SDL_BYTEORDER == SDL_LIL_ENDIAN) {
                dst[0] = v & 0xFF, dst[1] = (v >> 8) & 0xFF, dst[2] = (v >> 16) & 0xFF;
            } else {
                dst[0] = (v >> 16) & 0xFF, dst[1] = (v >> 8) & 0xFF, dst[2] = v & 0xFF;
            }
        }
        break;
    default:
        for (int i = 0; i < n; i++)
            dst[i] = static_cast<unsigned char>(values[i]);
        break;
    }
}

}  // namespace

void sdl_picture::reset(SDL_Surface* s)
{
    surface = s;
    picture = picture_rect(s->w, s->h);
    source_x.resize(picture.w);
    source_y.resize(picture.h);
    for (int i = 0; i < picture.w; i++)
        source_x[i] = i * SCREEN_WIDTH / picture.w;
    for (int i = 0; i < picture.h; i++)
        source_y[i] = i * SCREEN_HEIGHT / picture.h;
    row.resize(picture.w);
    shown.resize(SCREEN_WIDTH * SCREEN_HEIGHT);
    for (int i = 0; i < 16; i++) {
        unsigned int rgb = palette_rgb[i];
        colour[i] = SDL_MapRGB(s->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
    everything = true;
}

bool sdl_picture::update(bool* all, SDL_Rect* rect)
{
    const unsigned char* fb = framebuffer();
    int x0 = 0, y0 = 0, x1 = SCREEN_WIDTH - 1, y1 = SCREEN_HEIGHT - 1;
    int top = 0, bottom = -1;
    bool touched = take_touched_rows(&top, &bottom);
    *all = everything;
    if (!everything) {
        if (!touched)
            return false;
        // The rows that changed, then the columns within them.
        y0 = -1;
        for (int y = top; y <= bottom; y++) {
            if (std::memcmp(fb + y * SCREEN_WIDTH, &shown[y * SCREEN_WIDTH], SCREEN_WIDTH) != 0) {
                if (y0 < 0)
                    y0 = y;
                y1 = y;
            }
        }
        if (y0 < 0)
            return false;
        x0 = SCREEN_WIDTH;
        x1 = -1;
        for (int y = y0; y <= y1; y++) {
            const unsigned char* a = fb + y * SCREEN_WIDTH;
            const unsigned char* b = &shown[y * SCREEN_WIDTH];
            int l = 0, r = SCREEN_WIDTH - 1;
            while (l + 8 <= x0 && same8(a + l, b + l))
                l += 8;
            while (l < x0 && a[l] == b[l])
                l++;
            while (r - 8 >= x1 && same8(a + r - 7, b + r - 7))
                r -= 8;
            while (r > x1 && a[r] == b[r])
                r--;
            x0 = std::min(x0, l);
            x1 = std::max(x1, r);
        }
    }
    for (int y = y0; y <= y1; y++)
        std::memcpy(&shown[y * SCREEN_WIDTH + x0], fb + y * SCREEN_WIDTH + x0, x1 - x0 + 1);

    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return false;
    if (everything)
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    draw(x0, y0, x1, y1);
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    everything = false;

    int dx0 = first_showing(x0, picture.w, SCREEN_WIDTH);
    int dx1 = first_showing(x1 + 1, picture.w, SCREEN_WIDTH);
    int dy0 = first_showing(y0, picture.h, SCREEN_HEIGHT);
    int dy1 = first_showing(y1 + 1, picture.h, SCREEN_HEIGHT);
    *rect = SDL_Rect {picture.x + dx0, picture.y + dy0, dx1 - dx0, dy1 - dy0};
    return *all || (rect->w > 0 && rect->h > 0);
}

bool sdl_picture::screen_point(int sx, int sy, int* x, int* y) const
{
    int dx = sx - picture.x, dy = sy - picture.y;
    if (!surface || dx < 0 || dy < 0 || dx >= picture.w || dy >= picture.h)
        return false;
    // The same pixel the drawing put there.
    *x = source_x[dx];
    *y = source_y[dy];
    return true;
}

// Draws screen pixels x0..x1, y0..y1 (inclusive) at the picture's scale.
void sdl_picture::draw(int x0, int y0, int x1, int y1)
{
    const unsigned char* fb = framebuffer();
    int bytes = surface->format->BytesPerPixel;
    int dx0 = first_showing(x0, picture.w, SCREEN_WIDTH);
    int dx1 = first_showing(x1 + 1, picture.w, SCREEN_WIDTH);
    int dy0 = first_showing(y0, picture.h, SCREEN_HEIGHT);
    int dy1 = first_showing(y1 + 1, picture.h, SCREEN_HEIGHT);
    int n = dx1 - dx0;
    if (n <= 0)
        return;
    unsigned char* base = static_cast<unsigned char*>(surface->pixels);
    const unsigned char* last = nullptr;
    int last_y = -1;
    for (int dy = dy0; dy < dy1; dy++) {
        unsigned char* dst = base + (picture.y + dy) * surface->pitch + (picture.x + dx0) * bytes;
        int sy = source_y[dy];
        if (sy == last_y) {
            // Scaled up: the row above shows the same screen row.
            std::memcpy(dst, last, static_cast<size_t>(n) * bytes);
            continue;
        }
        const unsigned char* src = fb + sy * SCREEN_WIDTH;
        const int* from = &source_x[dx0];
        if (bytes == 4) {
            // The common surface: straight in, with no row in between.
            Uint32* out = reinterpret_cast<Uint32*>(dst);
            for (int i = 0; i < n; i++)
                out[i] = colour[src[from[i]] & 15];
        } else {
            for (int i = 0; i < n; i++)
                row[i] = colour[src[from[i]] & 15];
            store(dst, row.data(), n, bytes);
        }
        last = dst;
        last_y = sy;
    }
}
