// The 640x480 palette framebuffer onto the window surface: nearest-neighbour
// scaling, black borders, and redrawing only the rectangle that changed.
#include "backends/changed_bands.h"
#include "backends/sdl/sdl_window.h"
#include "platform/picture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Changed rows further apart than this are shown as separate parts.
constexpr int band_gap = 8;

// The first surface pixel (of `size` across `screen` pixels) that shows
// screen pixel `p` or a later one.
int first_showing(int p, int size, int screen) { return (p * size + screen - 1) / screen; }

}  // namespace

void sdl_picture::reset(SDL_Surface* s, int below)
{
    surface = s;
    below_rows = below;
    picture = display_picture_rect(look.mode, s->w, s->h - below);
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
    look.reset(s, picture);
    everything = true;
}

void sdl_picture::set_mode(display_mode m)
{
    look.mode = m;
    if (surface)
        reset(surface, below_rows);
}

int sdl_picture::update(bool* all, SDL_Rect* parts, int most)
{
    const unsigned char* fb = framebuffer();
    int top = 0, bottom = -1;
    bool touched = take_touched_rows(&top, &bottom);
    *all = everything;
    if (!everything && !touched)
        return 0;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return 0;
    int n = 0;
    if (everything) {
        std::memcpy(shown.data(), fb, shown.size());
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        draw(screen_band {0, SCREEN_HEIGHT - 1, 0, SCREEN_WIDTH});
        parts[n++] = SDL_Rect {0, 0, surface->w, surface->h};
    } else {
        // Far-apart changes go out apart; past `most` of them, the rest as one.
        screen_band rest {SCREEN_HEIGHT, -1, SCREEN_WIDTH, 0};
        for_each_changed_band(fb, shown.data(), top, bottom, band_gap, [&](const screen_band& b) {
            draw(b);
            if (n < most - 1) {
                parts[n++] = on_surface(b);
                return;
            }
            rest = screen_band {std::min(rest.first, b.first), std::max(rest.last, b.last),
                                std::min(rest.left, b.left), std::max(rest.right, b.right)};
        });
        if (rest.first <= rest.last)
            parts[n++] = on_surface(rest);
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    everything = false;
    return n;
}

// Where screen pixels of a band show on the surface.
SDL_Rect sdl_picture::on_surface(const screen_band& changed) const
{
    screen_band b = look.reach(changed);
    int dx0 = first_showing(b.left, picture.w, SCREEN_WIDTH);
    int dx1 = first_showing(b.right, picture.w, SCREEN_WIDTH);
    int dy0 = first_showing(b.first, picture.h, SCREEN_HEIGHT);
    int dy1 = first_showing(b.last + 1, picture.h, SCREEN_HEIGHT);
    return SDL_Rect {picture.x + dx0, picture.y + dy0, dx1 - dx0, dy1 - dy0};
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

// Draws a band of the screen at the picture's scale.
void sdl_picture::draw(const screen_band& band)
{
    const unsigned char* fb = framebuffer();
    int bytes = surface->format->BytesPerPixel;
    SDL_Rect r = on_surface(band);
    int dx0 = r.x - picture.x, dy0 = r.y - picture.y, dy1 = dy0 + r.h;
    int n = r.w;
    if (look.draw(fb, r) || n <= 0)
        return;
    int whole = picture.w == 2 * SCREEN_WIDTH && picture.h == 2 * SCREEN_HEIGHT ? 2 : 0;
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
        if (bytes == 4 && whole == 2) {
            // Twice the size (a 1080p screen): each screen pixel twice over.
            Uint32* out = reinterpret_cast<Uint32*>(dst);
            for (int x = band.left; x < band.right; x++, out += 2)
                out[0] = out[1] = colour[src[x] & 15];
        } else if (bytes == 4) {
            // The common surface: straight in, with no row in between.
            Uint32* out = reinterpret_cast<Uint32*>(dst);
            for (int i = 0; i < n; i++)
                out[i] = colour[src[from[i]] & 15];
        } else {
            for (int i = 0; i < n; i++)
                row[i] = colour[src[from[i]] & 15];
            store_pixels(dst, row.data(), n, bytes);
        }
        last = dst;
        last_y = sy;
    }
}
