// The window backend: the window, presents made only while the game waits,
// the message pump and the clock.
#include "backends/win32/win32_window.h"
#include "access/access.h"
#include "backends/win32/win32_audio.h"
#include "platform/clock.h"
#include "platform/picture.h"

#include <mmsystem.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

const wchar_t window_class[] = L"PokerWindow";

// The largest whole factor at which the screen fits the given area (at least 1).
int whole_factor(int width, int height)
{
    return std::max(1, std::min(width / SCREEN_WIDTH, height / SCREEN_HEIGHT));
}

// Whole milliseconds from now to `due`, rounded up: a wait may end late, not early.
DWORD ms_until(long long due, long long now)
{
    return due > now ? static_cast<DWORD>((due - now + 999) / 1000) : 0;
}

win32_window* the_window = nullptr;

LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM w, LPARAM l)
{
    if (the_window && message != WM_NCCREATE)
        return the_window->on_message(hwnd, message, w, l);
    return DefWindowProcW(hwnd, message, w, l);
}

// Ctrl+C or Ctrl+Break in the console the game was started from: the window
// closes as with its close button (saves are explicit, nothing is lost).
HWND console_target = nullptr;
BOOL WINAPI on_console_signal(DWORD)
{
    if (console_target)
        PostMessageW(console_target, WM_CLOSE, 0, 0);
    return TRUE;
}

}  // namespace

long long win32_window::now_us() const
{
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    long long t = c.QuadPart - start_count;
    return t / counter_hz * 1000000 + t % counter_hz * 1000000 / counter_hz;
}

bool win32_window::open(std::string& why)
{
    // Real pixels: a system scale of 150 % must not blur the picture.
    SetProcessDPIAware();
    LARGE_INTEGER hz, count;
    QueryPerformanceFrequency(&hz);
    QueryPerformanceCounter(&count);
    counter_hz = std::max<long long>(1, hz.QuadPart);
    start_count = count.QuadPart;
    // Waits of a millisecond or two keep the clock's ticks and the frames on time.
    timeBeginPeriod(1);

    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc {};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = window_proc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
    wc.lpszClassName = window_class;
    if (!RegisterClassExW(&wc)) {
        why = "cannot register the window class";
        return false;
    }

    const DWORD style = WS_OVERLAPPEDWINDOW;
    RECT work {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    bool have_work = SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0) != 0;
    RECT frame {0, 0, 0, 0};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    int frame_w = frame.right - frame.left, frame_h = frame.bottom - frame.top;
    int work_w = work.right - work.left, work_h = work.bottom - work.top;
    // The frame and title bar count too.
    int f = have_work ? whole_factor(work_w - frame_w, work_h - frame_h) : 1;
    int width = SCREEN_WIDTH * f, height = SCREEN_HEIGHT * f;
    // The size of the last run, unless the display has shrunk since.
    window_settings saved;
    bool have_saved = load_window_settings(saved);
    if (have_saved)
        speech_rate = saved.speech_rate;
    bool use_saved = have_saved &&
        (!have_work || (saved.width + frame_w <= work_w && saved.height + frame_h <= work_h));
    if (use_saved) {
        width = saved.width;
        height = saved.height;
    }
    int outer_w = width + frame_w, outer_h = height + frame_h;
    int x = work.left + std::max(0, (work_w - outer_w) / 2);
    int y = work.top + std::max(0, (work_h - outer_h) / 2);
    the_window = this;
    window = CreateWindowExW(0, window_class, L"Poker", style, x, y, outer_w, outer_h, nullptr,
                             nullptr, instance, nullptr);
    if (!window) {
        the_window = nullptr;
        why = "cannot create the window";
        return false;
    }
    DEVMODEW mode {};
    mode.dmSize = sizeof mode;
    if (EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode) &&
        mode.dmDisplayFrequency >= 30 && mode.dmDisplayFrequency <= 240)
        frame_us = 1000000 / static_cast<long long>(mode.dmDisplayFrequency);
    ShowWindow(window, SW_SHOWNORMAL);
    if (use_saved && saved.fullscreen)
        set_fullscreen(true);
    SetForegroundWindow(window);
    console_target = window;
    SetConsoleCtrlHandler(on_console_signal, TRUE);
    opened = true;
    return true;
}

void win32_window::close()
{
    if (window && opened) {
        // Read first: the file also keeps what the window does not own (the sound cues).
        window_settings s;
        load_window_settings(s);
        s.speech_rate = speech_rate;
        s.fullscreen = fullscreen;
        RECT r {0, 0, 0, 0};
        if (fullscreen) {
            r = windowed.rcNormalPosition;
            RECT frame {0, 0, 0, 0};
            AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
            r.right -= frame.right - frame.left;
            r.bottom -= frame.bottom - frame.top;
        } else {
            GetClientRect(window, &r);
        }
        s.width = r.right - r.left;
        s.height = r.bottom - r.top;
        if (s.width >= SCREEN_WIDTH && s.height >= SCREEN_HEIGHT && !IsIconic(window))
            save_window_settings(s);
    }
    opened = false;
    console_target = nullptr;
    // The program ends next and the system takes the window with it: gone at
    // once. (Wine with no window manager spends two seconds in DestroyWindow
    // waiting for one to let go of the window.)
    window = nullptr;
    the_window = nullptr;
    timeEndPeriod(1);
}

LRESULT win32_window::on_message(HWND hwnd, UINT message, WPARAM w, LPARAM l)
{
    // Messages come while CreateWindowExW runs, before it returns the handle.
    if (!window)
        window = hwnd;
    switch (message) {
    case WM_CLOSE:
        // The close button or Alt+F4: the program ends as soon as it looks.
        closed = true;
        return 0;
    case WM_SIZE:
        place_picture();
        return 0;
    case WM_GETMINMAXINFO: {
        // Mended: any smaller and the scaled picture would drop one-pixel lines.
        RECT r {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
        AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
        auto* info = reinterpret_cast<MINMAXINFO*>(l);
        info->ptMinTrackSize.x = r.right - r.left;
        info->ptMinTrackSize.y = r.bottom - r.top;
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;  // the paint covers every pixel, borders included
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        paint_all(dc);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_SYSKEYDOWN:
        // Alt+Enter is the window's own; F10 arrives here and is a key.
        if (w == VK_RETURN) {
            if (!(l & (1 << 30)))
                set_fullscreen(!fullscreen);
            return 0;
        }
        if (w == VK_F10) {
            push_keys_for_key(w);
            return 0;
        }
        break;
    case WM_SYSCHAR:
        if (w == '\r')
            return 0;  // no beep for Alt+Enter
        break;
    case WM_SYSCOMMAND:
        // Alt or F10 alone would open the system menu and swallow the next key.
        if ((w & 0xFFF0) == SC_KEYMENU)
            return 0;
        break;
    case WM_KEYDOWN:
        pointer_hidden = fullscreen;
        // F2 is the narrator's (the whole screen said again); the game never sees it.
        if (w == VK_F2) {
            if (!(l & (1 << 30)))
                narrator_repeat();
            return 0;
        }
        if (w == VK_F12) {
            if (!(l & (1 << 30)))
                win32_sound_key();
            return 0;
        }
        push_keys_for_key(w);
        return 0;
    case WM_CHAR:
        push_keys_for_char(w);
        return 0;
    case WM_LBUTTONDOWN:
        press(static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)));
        return 0;
    case WM_MOUSEMOVE:
        // A real move (Windows also sends one when the window moves under it).
        if (l != last_pointer) {
            last_pointer = l;
            if (pointer_hidden) {
                pointer_hidden = false;
                SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)));
            }
        }
        break;
    case WM_SETCURSOR:
        if (pointer_hidden && LOWORD(l) == HTCLIENT) {
            SetCursor(nullptr);
            return TRUE;
        }
        break;
    case WM_MOUSEWHEEL: {
        // Away from the player is up; a fine wheel adds up to whole notches.
        wheel_rest += GET_WHEEL_DELTA_WPARAM(w);
        int notches = wheel_rest / WHEEL_DELTA;
        wheel_rest -= notches * WHEEL_DELTA;
        if (notches != 0) {
            char line[48];
            std::snprintf(line, sizeof line, "wheel %d %d", -notches, press_wheel(-notches));
            log_line(line);
        }
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(window, message, w, l);
}

void win32_window::set_fullscreen(bool on)
{
    if (on == fullscreen)
        return;
    if (on) {
        windowed.length = sizeof windowed;
        GetWindowPlacement(window, &windowed);
        MONITORINFO mi {};
        mi.cbSize = sizeof mi;
        GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &mi);
        SetWindowLongPtrW(window, GWL_STYLE, WS_POPUP | WS_VISIBLE);
        SetWindowPos(window, HWND_TOP, mi.rcMonitor.left, mi.rcMonitor.top,
                     mi.rcMonitor.right - mi.rcMonitor.left, mi.rcMonitor.bottom - mi.rcMonitor.top,
                     SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
    } else {
        SetWindowLongPtrW(window, GWL_STYLE, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        SetWindowPlacement(window, &windowed);
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    }
    fullscreen = on;
    // The old program had no pointer; in full screen it hides until the mouse
    // moves (presses play the game too).
    pointer_hidden = on;
    SetCursor(on ? nullptr : LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)));
    place_picture();
}

// A click through the letterbox and the scale onto the picture, and from
// there through the screen's press zones into the key queue.
void win32_window::press(int client_x, int client_y)
{
    int dx = client_x - picture.left, dy = client_y - picture.top;
    int pw = picture.right - picture.left, ph = picture.bottom - picture.top;
    if (dx < 0 || dy < 0 || dx >= pw || dy >= ph)
        return;
    // The same pixel the drawing put there.
    int x = dx * SCREEN_WIDTH / pw, y = dy * SCREEN_HEIGHT / ph;
    log_press(x, y, press_at(x, y));
}

void win32_window::take_messages()
{
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            closed = true;
            continue;
        }
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

bool win32_window::wait_messages(DWORD ms)
{
    // Nothing runs while it waits: the thread sleeps until a message or the time.
    return MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE) !=
        WAIT_TIMEOUT;
}

void win32_window::check_closed() const
{
    if (closed)
        throw program_end {0};
}

void win32_window::wait_for_key()
{
    take_messages();
    check_closed();
    if (dirty())
        present();
    while (queued_keys() == 0) {
        wait_messages(INFINITE);
        take_messages();
        check_closed();
        if (dirty())
            present();
    }
}

void win32_window::idle()
{
    int before = queued_keys();
    take_messages();
    check_closed();
    if (dirty() && now_us() >= next_frame)
        present();
    if (queued_keys() != before)
        return;
    // Nothing new. While the game draws (an animation) a short rest keeps
    // its pace. While it only polls, the clock it reads cannot move before
    // the next tick, so rest until then, or until a message or a due present
    // comes first: busy waits behave as written and cost next to nothing.
    unsigned long generation = framebuffer_generation();
    bool drawing = generation != idle_generation;
    idle_generation = generation;
    if (drawing) {
        wait_messages(1);
        return;
    }
    long long since_start_ms = now_us() / 1000;
    DWORD timeout = static_cast<DWORD>(CLOCK_TICK_MS - since_start_ms % CLOCK_TICK_MS);
    if (dirty())
        timeout = std::min<DWORD>(timeout, std::max<DWORD>(1, ms_until(next_frame, now_us())));
    wait_messages(timeout);
    take_messages();
    check_closed();
}

// The banner and the broke screen draw a whole pass and then poll the keys,
// over and over with no pause. Only the picture at each display frame can be
// seen, so each pass is shown at the next frame and the program rests until
// then: one pass, one present and one wake-up a frame.
void win32_window::idle_polling_keys()
{
    unsigned long generation = framebuffer_generation();
    if (generation == idle_generation) {
        idle();
        return;
    }
    idle_generation = generation;
    int before = queued_keys();
    // The queue is looked at only when the wait says something came: under
    // Wine each look is a call to its server, once a frame for nothing.
    bool look = true;  // until a wait has timed out with the queue empty
    for (DWORD left; (left = ms_until(next_frame, now_us())) > 0;) {
        look = wait_messages(left);
        if (!look)
            continue;
        take_messages();
        look = false;
        check_closed();
        if (queued_keys() != before)
            return;  // the program reads it at once: no need to show this pass
    }
    if (look) {
        take_messages();
        check_closed();
        if (queued_keys() != before)
            return;
    }
    if (dirty())
        present();
}

long win32_window::millis() { return static_cast<long>(now_us() / 1000); }

long win32_window::seconds_of_day() { return static_cast<long>(std::time(nullptr)); }
