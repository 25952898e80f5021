// The window's pixels: a 32-bit DIB section the size of the client area that
// the window shell draws into (picture, key bar, note line), of which only
// the parts it drew are copied to the window.
#include "backends/win32/win32_window.h"

#include <cstdint>
#include <cstdio>

void win32_window::drop_target()
{
    if (memory_dc) {
        if (old_bitmap)
            SelectObject(memory_dc, old_bitmap);
        DeleteDC(memory_dc);
    }
    if (dib)
        DeleteObject(dib);
    memory_dc = nullptr;
    dib = nullptr;
    old_bitmap = nullptr;
}

// A DIB section of the client's size, top-down, 0x00RRGGBB: the shell's
// default channel order. Made again after each change of size.
bool win32_window::fetch_target()
{
    if (dib)
        return true;
    RECT r {0, 0, 0, 0};
    GetClientRect(window, &r);
    client_w = r.right - r.left;
    client_h = r.bottom - r.top;
    if (client_w <= 0 || client_h <= 0)
        return false;  // minimised
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = client_w;
    info.bmiHeader.biHeight = -client_h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dib = CreateDIBSection(window_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    memory_dc = CreateCompatibleDC(window_dc);
    if (!dib || !memory_dc || !bits) {
        drop_target();
        return false;
    }
    old_bitmap = SelectObject(memory_dc, dib);
    pixel_target t;
    t.pixels = static_cast<std::uint32_t*>(bits);
    t.width = client_w;
    t.height = client_h;
    t.pitch = client_w;
    shell.set_target(t);
    log_client_due = true;
    return true;
}

bool win32_window::dirty() { return !dib || shell.dirty(millis()); }

void win32_window::present()
{
    if (!fetch_target())
        return;
    shell_rect parts[shell_most_parts];
    int n = shell.draw(millis(), parts, shell_most_parts);
    // The drawing must be in the DIB's memory before GDI reads it.
    GdiFlush();
    // Drawn whole: a new size or a new layout, worth a line in the key log.
    if (n == 1 && parts[0].w == client_w && parts[0].h == client_h)
        log_client_due = true;
    for (int i = 0; i < n; i++) {
        BitBlt(window_dc, parts[i].x, parts[i].y, parts[i].w, parts[i].h, memory_dc, parts[i].x,
               parts[i].y, SRCCOPY);
        // Each part on its own: the broke screen's two, far apart, would
        // otherwise go to X as the box around both.
        show_now();
    }
    if (log_client_due) {
        log_client_due = false;
        log_client();
    }
    frame_passed();
}

// Wine keeps what is drawn on a window in a surface of its own and hands it
// to X only when the program looks for input (PeekMessage on an empty queue,
// a wait for messages), or 50 ms after the drawing began: the banner came
// 16 times a second, not at each frame. GetAsyncKeyState looks for input
// too, and calls Wine's server once in 50 ms at most (it keeps its answer),
// where each PeekMessage calls it; on Windows, which shows what is drawn on
// its own, nothing is asked.
void win32_window::show_now()
{
    if (under_wine)
        GetAsyncKeyState(0);
}

// An expose: what the DIB holds, brought up to date first.
void win32_window::paint(HDC dc, const RECT& area)
{
    if (!fetch_target())
        return;
    if (shell.dirty(millis())) {
        shell_rect parts[shell_most_parts];
        shell.draw(millis(), parts, shell_most_parts);
        GdiFlush();
    }
    BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, memory_dc,
           area.left, area.top, SRCCOPY);
    if (log_client_due) {
        log_client_due = false;
        log_client();
    }
}

// For the test: where the client area and the whole window are on the
// screen, and whether it is maximised, each time the picture is drawn whole;
// where the picture is in the client area, and the key bar's keys.
void win32_window::log_client()
{
    POINT origin {0, 0};
    ClientToScreen(window, &origin);
    RECT outer {0, 0, 0, 0};
    GetWindowRect(window, &outer);
    const shell_rect& p = shell.layout().picture;
    char line[200];
    std::snprintf(line, sizeof line,
                  "client %ld %ld %d %d window %ld %ld %ld %ld maximised %d picture %d %d %d %d",
                  origin.x, origin.y, client_w, client_h, outer.left, outer.top,
                  outer.right - outer.left, outer.bottom - outer.top, IsZoomed(window) ? 1 : 0, p.x,
                  p.y, p.w, p.h);
    log_line(line);
    for (const bar_key& k : shell.layout().keys) {
        std::snprintf(line, sizeof line, "key %d %d %d %d %s", k.box.x, k.box.y, k.box.w, k.box.h,
                      k.label);
        log_line(line);
    }
}
