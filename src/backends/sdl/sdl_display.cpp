// The window's looks around the picture: their names, the key that cycles
// them, where each puts the picture, and the smooth and scan-line drawing.
#include "backends/sdl/sdl_display.h"
#include "platform/picture.h"

#include <algorithm>
#include <cstring>

namespace {

const struct {
    display_mode mode;
    const char* name;
} mode_names[] = {
    {display_mode::sharp, "sharp"},
    {display_mode::smooth, "smooth"},
    {display_mode::scan_lines, "scan_lines"},
};

// The dark lines show a quarter of the row's colour: dark enough to read as
// the gaps of an old monitor, light enough to keep the picture bright.
constexpr int dark_share = 4;

// For `size` surface pixels across `screen` screen pixels, the screen pixel
// each surface pixel's centre falls after, and how far on (of 256): the
// usual bilinear sampling, held at the edges.
void sample_points(int size, int screen, std::vector<int>& first, std::vector<int>& weight)
{
    first.resize(size);
    weight.resize(size);
    for (int i = 0; i < size; i++) {
        // Pixel i's centre lies at (i + 0.5) * screen / size - 0.5 screen pixels; this is the same
        // in whole numbers, times 256. With size 1280 and screen 640, i = 1 gives 64 (pixel 0,
        // weight 64) and i = 3 gives 320 (pixel 1, weight 64).
        long long at = (static_cast<long long>(2 * i + 1) * screen - size) * 256 / (2LL * size);
        // The first centres can fall before screen pixel 0 when the picture is enlarged: i = 0 in
        // that example gives -64.
        at = std::max(0LL, at);
        int p = static_cast<int>(at >> 8), w = static_cast<int>(at & 255);
        // At the far edge there is no next pixel to blend with, so the last one is used alone.
        if (p >= screen - 1)
            p = screen - 1, w = 0;
        first[i] = p;
        weight[i] = w;
    }
}

}  // namespace

const char* display_mode_name(display_mode m)
{
    for (const auto& n : mode_names)
        if (n.mode == m)
            return n.name;
    return "sharp";
}

// An unknown name returns false and leaves *m as it was, so the caller can keep a default there.
bool display_mode_named(const std::string& name, display_mode* m)
{
    for (const auto& n : mode_names)
        if (name == n.name) {
            *m = n.mode;
            return true;
        }
    return false;
}

display_mode next_display_mode(display_mode m)
{
    switch (m) {
    case display_mode::sharp:
        return display_mode::smooth;
    case display_mode::smooth:
        return display_mode::scan_lines;
    default:
        return display_mode::sharp;
    }
}

bool is_display_mode_key(const SDL_Event& e)
{
    return e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3;
}

// Sharp and scan lines take the largest whole multiple that fits; smooth, or a window smaller than
// the screen, takes the largest 4:3 area. For a 640x480 screen in a 1920x1080 window that is
// 1280x960 at (320, 60) against 1440x1080 at (240, 0).
SDL_Rect display_picture_rect(display_mode m, int width, int height)
{
    int w, h;
    int f = std::min(width / SCREEN_WIDTH, height / SCREEN_HEIGHT);
    if (f >= 1 && m != display_mode::smooth) {
        w = SCREEN_WIDTH * f;
        h = SCREEN_HEIGHT * f;
    } else if (width * 3 <= height * 4) {
        w = width;
        h = width * 3 / 4;
    } else {
        h = height;
        w = height * 4 / 3;
    }
    // The remaining space is split evenly on both sides, and the size is held to at least one
    // pixel each way.
    return SDL_Rect {(width - w) / 2, (height - h) / 2, std::max(w, 1), std::max(h, 1)};
}

// Writes n pixel values, already in the surface's format, at the surface's own pixel size; only
// the low bytes of each value are kept when that is under four.
void store_pixels(unsigned char* dst, const Uint32* values, int n, int bytes)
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
            // Three-byte pixels have no integer type of their own, so the bytes are laid out by
            // hand in the machine's order.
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

// Everything the drawing needs is worked out here once, from the surface's format, the picture's
// size and the current mode. It must run again when any of these changes, and before the first
// draw; the surface is only pointed to, so it must stay alive.
void display_look::reset(SDL_Surface* s, const SDL_Rect& p)
{
    surface = s;
    picture = p;
    const SDL_PixelFormat* format = s->format;
    // For each channel, loss is how many low bits of an 8-bit value the format drops and shift is
    // where the rest goes.
    shift[0] = format->Rshift, shift[1] = format->Gshift, shift[2] = format->Bshift;
    loss[0] = format->Rloss, loss[1] = format->Gloss, loss[2] = format->Bloss;
    alpha = format->Amask;
    int f = p.w / SCREEN_WIDTH;
    // Scan lines need at least two surface rows for each screen row and an exact whole multiple
    // both ways; otherwise this is 0 and draw() declines the job.
    line_every = mode == display_mode::scan_lines && f >= 2 && p.w == f * SCREEN_WIDTH &&
            p.h == f * SCREEN_HEIGHT
        ? f
        : 0;
    for (int i = 0; i < 16; i++) {
        unsigned int rgb = palette_rgb[i];
        int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
        // Channels sit 16 bits apart, so all three can be multiplied at once: the largest product,
        // 255 * 256 = 65280, still fits its 16 bits and never carries into the next channel.
        spread[i] =
            static_cast<Uint64>(r) << 32 | static_cast<Uint64>(g) << 16 | static_cast<Uint64>(b);
        bright[i] = SDL_MapRGB(s->format, static_cast<Uint8>(r), static_cast<Uint8>(g),
                               static_cast<Uint8>(b));
        dark[i] =
            SDL_MapRGB(s->format, static_cast<Uint8>(r / dark_share),
                       static_cast<Uint8>(g / dark_share), static_cast<Uint8>(b / dark_share));
    }
    if (mode == display_mode::smooth) {
        sample_points(p.w, SCREEN_WIDTH, first_x, weight_x);
        sample_points(p.h, SCREEN_HEIGHT, first_y, weight_y);
        second_x.resize(p.w);
        // The right-hand neighbour of the last column is that column itself, so blending never
        // reads past the row.
        for (int i = 0; i < p.w; i++)
            second_x[i] = std::min(first_x[i] + 1, SCREEN_WIDTH - 1);
        rows[0].resize(p.w);
        rows[1].resize(p.w);
    }
    values.resize(p.w);
}

// In smooth mode a screen pixel also colours the blends beside it, so a changed band grows by one
// pixel each way. Here last is inclusive and right is exclusive, which is why their limits differ.
screen_band display_look::reach(const screen_band& b) const
{
    if (mode != display_mode::smooth)
        return b;
    return screen_band {std::max(0, b.first - 1), std::min(SCREEN_HEIGHT - 1, b.last + 1),
                        std::max(0, b.left - 1), std::min(SCREEN_WIDTH, b.right + 1)};
}

// True means nothing is left for the caller to draw; false means no pixel was touched, as in sharp
// mode or when the scale leaves no room for scan lines. r is in surface coordinates and must lie
// within the picture.
bool display_look::draw(const unsigned char* fb, const SDL_Rect& r)
{
    if (r.w <= 0 || r.h <= 0)
        return mode != display_mode::sharp;
    if (mode == display_mode::smooth) {
        draw_smooth(fb, r);
        return true;
    }
    if (mode == display_mode::scan_lines && line_every) {
        draw_scan_lines(fb, r);
        return true;
    }
    return false;
}

// Screen row y blended across the picture's columns dx0 .. dx0 + n - 1, each
// channel in its own 16 bits of a 64-bit word; kept in one of two slots
// while the rows below still need it.
const Uint64* display_look::across(const unsigned char* fb, int y, int dx0, int n, int slot)
{
    // A kept row holds only the columns of the current draw_smooth call, which is why that call
    // empties both slots at its start.
    for (int k = 0; k < 2; k++)
        if (row_of[k] == y)
            return rows[k].data();
    Uint64* out = rows[slot].data();
    const unsigned char* src = fb + y * SCREEN_WIDTH;
    for (int i = dx0; i < dx0 + n; i++) {
        Uint64 w = static_cast<Uint64>(weight_x[i]);
        // The two weights add up to 256, so the shift by 8 below restores the 0..255 range: 255
        // beside 0 at w = 64 gives 255 * 192 >> 8 = 191. The shift also drags fraction bits down
        // from the channel above, and the mask clears them.
        Uint64 h = spread[src[first_x[i]] & 15] * (256 - w) + spread[src[second_x[i]] & 15] * w;
        out[i] = h >> 8 & lanes;
    }
    row_of[slot] = y;
    return out;
}

void display_look::draw_smooth(const unsigned char* fb, const SDL_Rect& r)
{
    int bytes = surface->format->BytesPerPixel;
    int dx0 = r.x - picture.x, dy0 = r.y - picture.y, n = r.w;
    unsigned char* base = static_cast<unsigned char*>(surface->pixels);
    const int rs = shift[0], gs = shift[1], bs = shift[2];
    const int rl = loss[0], gl = loss[1], bl = loss[2];
    const Uint32 a = alpha;
    row_of[0] = row_of[1] = -1;  // this call's columns, not the last one's
    for (int dy = dy0; dy < dy0 + r.h; dy++) {
        // On the last screen row y1 equals y, and the same blended row serves as upper and lower.
        int y = first_y[dy], y1 = std::min(y + 1, SCREEN_HEIGHT - 1);
        Uint64 w = static_cast<Uint64>(weight_y[dy]);
        // The upper row goes in the slot the lower one is not in.
        int lower_slot = row_of[0] == y1 ? 0 : row_of[1] == y1 ? 1 : -1;
        // Going down, the old lower row usually becomes the new upper one. With rows 10 and 11 in
        // slots 0 and 1, the step to 11 and 12 finds 11 in slot 1 and overwrites only slot 0, so
        // each screen row is blended across just once.
        const Uint64* upper = across(fb, y, dx0, n, lower_slot == 0 ? 1 : 0);
        int upper_slot = row_of[0] == y ? 0 : 1;
        const Uint64* lower = y1 == y ? upper : across(fb, y1, dx0, n, 1 - upper_slot);
        // Four-byte surfaces are written in place; others are gathered in values first and
        // converted by store_pixels.
        Uint32* out = bytes == 4
            ? reinterpret_cast<Uint32*>(base + (picture.y + dy) * surface->pitch +
                                        (picture.x + dx0) * 4)
            : values.data();
        for (int i = 0; i < n; i++) {
            Uint64 v = upper[dx0 + i] * (256 - w) + lower[dx0 + i] * w;
            // This second weighting is not shifted back, so each channel's result is the high byte
            // of its 16 bits: red from bit 40, green from 24, blue from 8. In a 5-6-5 format with
            // red on top, full red becomes 255 >> 3 << 11 = 0xF800.
            out[i] = (static_cast<Uint32>(v >> 40 & 0xFF) >> rl << rs) |
                (static_cast<Uint32>(v >> 24 & 0xFF) >> gl << gs) |
                (static_cast<Uint32>(v >> 8 & 0xFF) >> bl << bs) | a;
        }
        if (bytes != 4)
            store_pixels(base + (picture.y + dy) * surface->pitch + (picture.x + dx0) * bytes,
                         values.data(), n, bytes);
    }
}

// Each screen row becomes f surface rows, the last of them dark: at f = 3, rows 0 and 1 are bright
// and row 2 is dark.
void display_look::draw_scan_lines(const unsigned char* fb, const SDL_Rect& r)
{
    int bytes = surface->format->BytesPerPixel;
    int f = line_every;
    int dx0 = r.x - picture.x, dy0 = r.y - picture.y, n = r.w;
    unsigned char* base = static_cast<unsigned char*>(surface->pixels);
    const unsigned char* last_bright = nullptr;
    // No screen row matches -1, so the first bright row is always drawn in full, even when the
    // rectangle starts partway down a screen row.
    int last_y = -1;
    for (int dy = dy0; dy < dy0 + r.h; dy++) {
        unsigned char* dst = base + (picture.y + dy) * surface->pitch + (picture.x + dx0) * bytes;
        int sy = dy / f;
        bool is_dark = dy % f == f - 1;
        if (!is_dark && sy == last_y) {
            // At three times or more: the bright row above shows the same screen row.
            std::memcpy(dst, last_bright, static_cast<size_t>(n) * bytes);
            continue;
        }
        const Uint32* colour = is_dark ? dark : bright;
        const unsigned char* src = fb + sy * SCREEN_WIDTH;
        Uint32* out = bytes == 4 ? reinterpret_cast<Uint32*>(dst) : values.data();
        // The rectangle starts and ends on whole screen pixels.
        for (int x = dx0 / f, end = (dx0 + n) / f; x < end; x++, out += f) {
            Uint32 v = colour[src[x] & 15];
            for (int k = 0; k < f; k++)
                out[k] = v;
        }

        if (bytes != 4)
            store_pixels(dst, values.data(), n, bytes);
        // Only bright rows are remembered, since a dark one must not be copied as the next bright
        // row.
        if (!is_dark) {
            last_bright = dst;
            last_y = sy;
        }
    }
}
