// The window's picture: the 640x480 palette framebuffer scaled onto the
// client area by GDI, whole-factor while that fits, centred on black, and
// after the first time only the rows drawn since.
#include "backends/win32/win32_window.h"
#include "platform/picture.h"

#include <algorithm>
#include <cstdio>

namespace {

// Where the 4:3 picture goes in a client area of this size: whole-factor
// scaled while that fits, else the largest 4:3 rectangle; centred, the rest
// black (as the Linux window places it).
RECT picture_rect(int width, int height)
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
    w = std::max(w, 1);
    h = std::max(h, 1);
    int x = (width - w) / 2, y = (height - h) / 2;
    return RECT {x, y, x + w, y + h};
}

// The 16 colours as the picture's palette; rows of the framebuffer are its pixels.
struct screen_dib {
    BITMAPINFOHEADER header;
    RGBQUAD colours[16];
};

screen_dib make_dib(int rows)
{
    screen_dib d {};
    d.header.biSize = sizeof d.header;
    d.header.biWidth = SCREEN_WIDTH;
    d.header.biHeight = -rows;  // top-down, as the framebuffer is
    d.header.biPlanes = 1;
    d.header.biBitCount = 8;
    d.header.biCompression = BI_RGB;
    d.header.biClrUsed = 16;
    for (int i = 0; i < 16; i++) {
        unsigned int rgb = palette_rgb[i];
        d.colours[i] = RGBQUAD {static_cast<BYTE>(rgb & 0xFF), static_cast<BYTE>((rgb >> 8) & 0xFF),
                                static_cast<BYTE>((rgb >> 16) & 0xFF), 0};
    }
    return d;
}

}  // namespace

void win32_window::place_picture()
{
    RECT r {0, 0, 0, 0};
    GetClientRect(window, &r);
    client_w = r.right - r.left;
    client_h = r.bottom - r.top;
    picture = picture_rect(client_w, client_h);
    repaint = true;
}

void win32_window::paint_all(HDC dc)
{
    if (client_w <= 0 || client_h <= 0)
        return;  // minimised
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RECT bands[4] = {
        {0, 0, client_w, picture.top},
        {0, picture.bottom, client_w, client_h},
        {0, picture.top, picture.left, picture.bottom},
        {picture.right, picture.top, client_w, picture.bottom},
    };
    for (const RECT& b : bands)
        if (b.right > b.left && b.bottom > b.top)
            FillRect(dc, &b, black);
    paint_rows(dc, 0, SCREEN_HEIGHT - 1);
}

// Rows top..bottom of the screen at the picture's scale, straight from the
// framebuffer (its palette indices are the bitmap's pixels).
void win32_window::paint_rows(HDC dc, int top, int bottom)
{
    int rows = bottom - top + 1;
    if (rows <= 0 || client_w <= 0 || client_h <= 0)
        return;
    int pw = picture.right - picture.left, ph = picture.bottom - picture.top;
    // The first client row that shows screen row `top`, and the first past `bottom`.
    int y0 = (top * ph + SCREEN_HEIGHT - 1) / SCREEN_HEIGHT;
    int y1 = ((bottom + 1) * ph + SCREEN_HEIGHT - 1) / SCREEN_HEIGHT;
    screen_dib dib = make_dib(rows);
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, picture.left, picture.top + y0, pw, y1 - y0, 0, 0, SCREEN_WIDTH, rows,
                  framebuffer() + top * SCREEN_WIDTH, reinterpret_cast<BITMAPINFO*>(&dib),
                  DIB_RGB_COLORS, SRCCOPY);
}

bool win32_window::dirty() const { return repaint || shown_generation != framebuffer_generation(); }

void win32_window::present()
{
    shown_generation = framebuffer_generation();
    int top = 0, bottom = -1;
    bool touched = take_touched_rows(&top, &bottom);
    HDC dc = GetDC(window);
    if (repaint)
        paint_all(dc);
    else if (touched)
        paint_rows(dc, top, bottom);
    ReleaseDC(window, dc);
    if (repaint)
        log_client();
    repaint = false;
    // The next frame is one frame after this one's due time, not after the
    // present itself: waits end up to a millisecond late, and would
    // otherwise lose a frame now and then.
    long long now = now_us();
    next_frame = now - next_frame < frame_us ? next_frame + frame_us : now + frame_us;
}

// For the window test: where the client area and the whole window are on the
// screen, each time the picture is drawn whole.
void win32_window::log_client()
{
    POINT origin {0, 0};
    ClientToScreen(window, &origin);
    RECT outer {0, 0, 0, 0};
    GetWindowRect(window, &outer);
    char line[160];
    std::snprintf(line, sizeof line, "client %ld %ld %d %d window %ld %ld %ld %ld maximised %d",
                  origin.x, origin.y, client_w, client_h, outer.left, outer.top,
                  outer.right - outer.left, outer.bottom - outer.top, IsZoomed(window) ? 1 : 0);
    log_line(line);
}
