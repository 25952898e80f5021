// The window backend: opening and closing the window with the shell's sizes
// and settings, its messages, full screen, and presses.
#include "backends/win32/win32_window.h"
#include "access/access.h"
#include "backends/win32/win32_speech.h"
#include "platform/clock.h"
#include "platform/picture.h"
#include "trainer/trainer.h"

#include <mmsystem.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The installer finds a running game by it (cmake/windows_installer.nsi).
const wchar_t window_class[] = L"PokerWindow";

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

// Windows' own "Show animations in Windows" switch, off: the calm look is
// asked for, as the shell hears it from the environment.
void calm_if_windows_asks()
{
    BOOL animations = TRUE;
    if (!std::getenv("POKER_REDUCED_MOTION") &&
        SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animations, 0) && !animations)
        _putenv_s("POKER_REDUCED_MOTION", "1");
}

}  // namespace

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
    // Wine's own ntdll says so: its window surfaces are shown only when asked.
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    under_wine = ntdll && GetProcAddress(ntdll, "wine_get_version");

    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc {};
    wc.cbSize = sizeof wc;
    // A DC of its own: taken once, with no visible region worked out anew each present.
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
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
    usable_area desk;
    if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0))
        desk = {true, work.right - work.left, work.bottom - work.top};
    calm_if_windows_asks();
    shell.open();
    shell.set_typist(type_code);
    speech_rate = shell.settings().speech_rate;
    // The trainer's band beside the picture, on as the player left it.
    trainer_set_on(shell.settings().trainer);
    shell.set_side_panel(trainer_panel_lines, trainer_panel_generation);
    opening_size size = shell.opening(desk);
    // The frame and title bar count too: a default size steps down to fit them.
    RECT frame {0, 0, 0, 0};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    int width = size.width, height = size.height;
    step_down_for_frame(size, desk, -frame.top, -frame.left, frame.bottom, frame.right, width,
                        height);
    int outer_w = width + frame.right - frame.left, outer_h = height + frame.bottom - frame.top;
    int x = work.left + std::max(0, (desk.width - outer_w) / 2);
    int y = work.top + std::max(0, (desk.height - outer_h) / 2);
    the_window = this;
    window = CreateWindowExW(0, window_class, L"Poker", style, x, y, outer_w, outer_h, nullptr,
                             nullptr, instance, nullptr);
    if (!window) {
        the_window = nullptr;
        why = "cannot create the window";
        return false;
    }
    window_dc = GetDC(window);
    DEVMODEW mode {};
    mode.dmSize = sizeof mode;
    if (EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode) &&
        mode.dmDisplayFrequency >= 30 && mode.dmDisplayFrequency <= 240)
        frame_us = 1000000 / static_cast<long long>(mode.dmDisplayFrequency);
    // Maximised as it was left; its own size is what it goes back to.
    ShowWindow(window, size.maximised && !size.fullscreen ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    if (size.fullscreen)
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
        shell.settings().speech_rate = speech_rate;
        shell.settings().trainer = trainer_on();
        // The size outside full screen and maximising: the placement's own.
        WINDOWPLACEMENT place {};
        place.length = sizeof place;
        if (fullscreen)
            place = windowed;
        else
            GetWindowPlacement(window, &place);
        bool maximised = place.showCmd == SW_SHOWMAXIMIZED ||
            (place.showCmd == SW_SHOWMINIMIZED && (place.flags & WPF_RESTORETOMAXIMIZED));
        RECT r = place.rcNormalPosition;
        RECT frame {0, 0, 0, 0};
        AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
        shell.close((r.right - r.left) - (frame.right - frame.left),
                    (r.bottom - r.top) - (frame.bottom - frame.top), fullscreen, maximised);
    }
    drop_target();
    opened = false;
    console_target = nullptr;
    // The program ends next and the system takes the window with it: gone at
    // once. (Wine with no window manager spends two seconds in DestroyWindow
    // waiting for one to let go of the window.)
    window = nullptr;
    the_window = nullptr;
    timeEndPeriod(1);
}

// Shift, Ctrl, Alt and the locks alone are no switch: they come with the
// window's own keys (Shift+F11 itself).
static bool is_modifier_key(WPARAM w)
{
    return w == VK_SHIFT || w == VK_CONTROL || w == VK_MENU || w == VK_LWIN || w == VK_RWIN ||
        w == VK_CAPITAL || w == VK_NUMLOCK || w == VK_SCROLL;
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
        drop_target();  // one of the new size at the next present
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
        return 1;  // the shell's drawing covers every pixel, borders included
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        paint(dc, ps.rcPaint);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
        if (down)
            pointer_hidden = fullscreen;
        window_command c;
        switch (window_key_for(message, w, l, c)) {
        case window_key::window:
            // Held down it does its work once.
            if (c != window_command::none && !(down && (l & (1 << 30))))
                window_command_key(c);
            return 0;
        case window_key::system:
            break;
        case window_key::game:
            // Alt with a key is the system's (the system menu); F10 and
            // Alt+Enter are the window's above.
            // One-switch play: any key is the switch (held, it presses once).
            if (message == WM_KEYDOWN && shell.one_switch() && !is_modifier_key(w)) {
                if (!(l & (1 << 30)) && shell.switch_pressed() == window_command::full_screen)
                    set_fullscreen(!fullscreen);
                return 0;
            }
            if (message == WM_KEYDOWN)
                push_keys_for_key(w);
            if (message == WM_KEYDOWN || message == WM_KEYUP)
                return 0;
            break;
        }
        break;
    }
    case WM_SYSCHAR:
        if (w == '\r')
            return 0;  // no beep for Alt+Enter
        break;
    case WM_SYSCOMMAND:
        // Alt or F10 alone would open the system menu and swallow the next key.
        if ((w & 0xFFF0) == SC_KEYMENU)
            return 0;
        break;
    case WM_CHAR:
        if (!shell.one_switch())
            push_keys_for_char(w);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        forget_ctrl_alone();
        if (shell.one_switch()) {
            if (shell.switch_pressed() == window_command::full_screen)
                set_fullscreen(!fullscreen);
        } else if (message == WM_LBUTTONDOWN) {
            press(static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)));
        }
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

// A key of the window's own: the shell does the looks, says the screen
// again and hands the rest to whoever took it on (speech, sound...); the
// full screen is the window's to do.
void win32_window::window_command_key(window_command c)
{
    log_command(c);
    if (shell.run(c, millis()) == window_command::full_screen)
        set_fullscreen(!fullscreen);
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
    drop_target();
}

// A click: on the key bar it types the key's codes; on the picture, through
// the place and the scale, it goes to the screen's press zones.
void win32_window::press(int client_x, int client_y)
{
    if (!fetch_target())
        return;
    bool first = !shell.pointer_was_used();
    int codes = -1;
    window_command left = shell.press(client_x, client_y, &codes);
    int x, y;
    if (codes >= 0 && shell.screen_point(client_x, client_y, &x, &y))
        log_press(x, y, codes);
    if (left == window_command::full_screen)
        set_fullscreen(!fullscreen);
    // After the press: it was meant for the picture as it stood.
    if (first)
        make_room_for_keybar();
}

// The first click: a window with no room below its picture grows by the key
// bar's band where the work area allows, so the picture keeps its scale;
// where it cannot, the picture steps down on the screens that take typing.
void win32_window::make_room_for_keybar()
{
    int grow = shell.growth_for_bar();
    if (grow <= 0 || fullscreen || IsZoomed(window) || IsIconic(window))
        return;
    RECT outer {0, 0, 0, 0}, work {0, 0, 0, 0};
    GetWindowRect(window, &outer);
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0))
        return;
    int h = outer.bottom - outer.top + grow;
    if (h > work.bottom - work.top)
        return;
    // Still on the work area: up as far as the growth would pass its foot.
    int y = std::max<int>(work.top, std::min<int>(outer.top, work.bottom - h));
    SetWindowPos(window, nullptr, outer.left, y, outer.right - outer.left, h,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}
