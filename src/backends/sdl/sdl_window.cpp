// The window backend: the window, presents made only while the game waits,
// the event pump and the clock.
#include "backends/sdl/sdl_window.h"
#include "access/access.h"
#include "platform/clock.h"
#include "platform/picture.h"
#include "trainer/trainer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// Presents from polls and clock reads come at most once per display frame,
// timed in microseconds: a whole number of milliseconds would be 62.5 frames
// a second on a 60 Hz display, or 58.8.
Uint64 now_us()
{
    Uint64 c = SDL_GetPerformanceCounter(), f = SDL_GetPerformanceFrequency();
    return c / f * 1000000 + c % f * 1000000 / f;
}

// A present sends at most this many separate parts of the picture.
constexpr int max_parts = shell_most_parts;

// Whole milliseconds from now to `due`, rounded up: a wait may end late, not early.
int ms_until(Uint64 due, Uint64 now)
{
    return due > now ? static_cast<int>((due - now + 999) / 1000) : 0;
}
// While the banner runs, SDL's own pump: at least this often, and every frame
// for this long after X last sent something.
constexpr Uint64 quiet_pump_ms = 250;
constexpr Uint64 busy_ms = 250;

// Without a display SDL would fall back to a driver that shows nothing
// (offscreen, dummy) and the game would run blind. Unless the user picked a
// driver, offer SDL only the ones with a screen; Wayland only with a Wayland
// display named, as its client library complains on stderr otherwise.
void choose_video_drivers()
{
    if (SDL_getenv("SDL_VIDEODRIVER"))
        return;
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); i++) {
        std::string name = SDL_GetVideoDriver(i);
        if (name == "offscreen" || name == "dummy" || name == "evdev")
            continue;
        if (name == "wayland" && !SDL_getenv("WAYLAND_DISPLAY"))
            continue;
        list += (list.empty() ? "" : ",") + name;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, list.c_str());
}

}  // namespace

bool sdl_window::open(std::string& why)
{
    SDL_SetMainReady();
    choose_video_drivers();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        why = SDL_GetError();
        return false;
    }
    // Measured under X11 without a GPU: SDL's default puts the window surface
    // on an OpenGL texture (Mesa llvmpipe, some thirty threads), and its 2D
    // renderer scales a texture with several full passes a frame; drawing the
    // scaled picture straight into the X shared-memory surface, and only what
    // changed, costs a fraction of either. (The environment still overrides.)
    if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    SDL_Rect bounds {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    usable_area desk;
    if (SDL_GetDisplayUsableBounds(0, &bounds) == 0)
        desk = {true, bounds.w, bounds.h};
    shell.open();
    shell.set_typist(type_code);  // the bar's codes go to the key log too
    speech_rate = shell.settings().speech_rate;
    // The trainer's band beside the picture, on as the player left it.
    trainer_set_on(shell.settings().trainer);
    shell.set_side_panel(trainer_panel_lines, trainer_panel_generation);
    opening_size size = shell.opening(desk);
    // Sizes are in the desktop's points; on a scaled desktop the surface has
    // the display's own pixels, so a 2x desktop gets twice the pixels.
    window = SDL_CreateWindow("Poker", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                              size.height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window) {
        // Mended: any smaller and the scaled picture would drop one-pixel lines.
        SDL_SetWindowMinimumSize(window, SCREEN_WIDTH, SCREEN_HEIGHT);
        SDL_ShowWindow(window);
        // The frame and title bar count too: step down while they do not fit.
        int top = 0, left = 0, bottom = 0, right = 0, width = 0, height = 0;
        if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 &&
            step_down_for_frame(size, desk, top, left, bottom, right, width, height)) {
            SDL_SetWindowSize(window, width, height);
            SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
        // The size to come back to from maximised, and to remember then.
        SDL_GetWindowSize(window, &restored_w, &restored_h);
        if (size.maximised && !size.fullscreen)
            SDL_MaximizeWindow(window);
        if (size.fullscreen)
            set_fullscreen(true);
        if (!x11_connection(window, x11))
            x11 = x11_link {};
        // Our own picture in shared memory only where SDL's would be one too.
        own_image = x11.fd >= 0 && !SDL_GetHintBoolean(SDL_HINT_FRAMEBUFFER_ACCELERATION, SDL_TRUE);
    }
    if (!window || !fetch_surface()) {
        why = SDL_GetError();
        close();
        return false;
    }
    opened = true;
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate >= 30 &&
        mode.refresh_rate <= 240)
        frame_us = 1000000 / static_cast<Uint64>(mode.refresh_rate);
    // A game controller is a nicety: without one (or without the subsystem)
    // the game plays as ever. Controllers plugged in arrive as events.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    attach_test_pad();
    SDL_StartTextInput();
    start_ticks = SDL_GetTicks64();
    return true;
}

void sdl_window::close()
{
    if (window && opened) {
        shell.settings().speech_rate = speech_rate;
        shell.settings().trainer = trainer_on();
        bool full = is_fullscreen(), maximised = !full && is_maximised();
        int w = windowed_w, h = windowed_h;
        if (maximised)
            w = restored_w, h = restored_h;
        else if (!full)
            SDL_GetWindowSize(window, &w, &h);
        shell.close(w, h, full, maximised);
    }
    opened = false;
    x11_close_image(x11);
    if (shadow)
        SDL_FreeSurface(shadow);
    shadow = nullptr;
    if (window)
        SDL_DestroyWindow(window);
    window = nullptr;
    surface = nullptr;
    SDL_Quit();
}

bool sdl_window::dirty() { return !surface || shell.dirty(millis()); }

bool sdl_window::is_maximised() const
{
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) != 0;
}

// The first click: a window with no room below its picture grows by the key
// bar's band where the desktop allows, so that the picture keeps its scale;
// where it cannot, the picture steps down on the screens that take typing.
void sdl_window::make_room_for_keybar()
{
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // The growth is in surface pixels; the window's size in points.
    int grow = surface && surface->h > 0 ? shell.growth_for_bar() * h / surface->h : 0;
    SDL_Rect desk;
    if (grow > 0 && !is_fullscreen() && !is_maximised() &&
        SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &desk) == 0) {
        int top = 0, left = 0, bottom = 0, right = 0;
        SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right);
        if (h + grow + top + bottom <= desk.h) {
            SDL_SetWindowSize(window, w, h + grow);
            // Still on the desktop: up as far as the growth would pass its foot.
            int x = 0, y = 0;
            SDL_GetWindowPosition(window, &x, &y);
            int over = y + h + grow + bottom - (desk.y + desk.h);
            if (over > 0)
                SDL_SetWindowPosition(window, x, std::max(desk.y + top, y - over));
        }
    }
}

// The surface the picture is drawn on: our own in X shared memory where
// that works, else SDL's; a new one after each change of size.
bool sdl_window::fetch_surface()
{
    if (surface)
        return true;
    if (own_image)
        surface = x11_open_image(window, x11);
    if (!surface)
        surface = SDL_GetWindowSurface(window);
    if (!surface)
        return false;  // tried again at the next wait
    if (!is_fullscreen() && !is_maximised())
        SDL_GetWindowSize(window, &restored_w, &restored_h);
    // The shell draws 32-bit pixels: straight into the surface where it has
    // them, else into a copy blitted across.
    if (shadow)
        SDL_FreeSurface(shadow);
    shadow = nullptr;
    SDL_Surface* into = surface;
    if (surface->format->BytesPerPixel != 4) {
        shadow =
            SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
        if (!shadow)
            return false;
        into = shadow;
    }
    pixel_target t;
    t.pixels = static_cast<std::uint32_t*>(into->pixels);
    t.width = into->w;
    t.height = into->h;
    t.pitch = into->pitch / 4;
    t.red_shift = into->format->Rshift;
    t.green_shift = into->format->Gshift;
    t.blue_shift = into->format->Bshift;
    t.alpha = into->format->Amask;
    shell.set_target(t);
    return true;
}

void sdl_window::present()
{
    if (!fetch_surface())
        return;
    x11_finish_showing(x11);
    SDL_Surface* into = shadow ? shadow : surface;
    if (SDL_MUSTLOCK(into) && SDL_LockSurface(into) != 0)
        return;
    shell_rect drawn[max_parts];
    int n = shell.draw(millis(), drawn, max_parts);
    if (SDL_MUSTLOCK(into))
        SDL_UnlockSurface(into);
    SDL_Rect parts[max_parts];
    for (int i = 0; i < n; i++) {
        parts[i] = SDL_Rect {drawn[i].x, drawn[i].y, drawn[i].w, drawn[i].h};
        if (shadow)
            SDL_BlitSurface(shadow, &parts[i], surface, &parts[i]);
    }
    if (x11.image)
        x11_show(x11, parts, n);
    else if (n > 0)
        SDL_UpdateWindowSurfaceRects(window, parts, n);
    // The next frame is one frame after this one's due time, not after the
    // present itself: waits end up to a millisecond late, and would
    // otherwise lose a frame now and then.
    Uint64 now = now_us();
    next_frame = now - next_frame < frame_us ? next_frame + frame_us : now + frame_us;
}

bool sdl_window::is_fullscreen() const
{
    return borderless_full || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void sdl_window::set_fullscreen(bool on)
{
    if (on == is_fullscreen())
        return;
    if (on) {
        SDL_GetWindowSize(window, &windowed_w, &windowed_h);
        SDL_GetWindowPosition(window, &windowed_x, &windowed_y);
    }
    SDL_Rect display;
    if (on && !window_manager_present(window) &&
        SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &display) == 0) {
        // Mended: with no window manager a full-screen request is never carried
        // out and SDL would draw for the display's size into the old window,
        // cutting off the picture's edge. A borderless window over the whole
        // display does the same job.
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, display.x, display.y);
        SDL_SetWindowSize(window, display.w, display.h);
        borderless_full = true;
    } else if (!on && borderless_full) {
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, windowed_w, windowed_h);
        SDL_SetWindowPosition(window, windowed_x, windowed_y);
        borderless_full = false;
    } else {
        SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        // Not every window manager gives the old size back.
        if (!on && windowed_w > 0)
            SDL_SetWindowSize(window, windowed_w, windowed_h);
    }
    // The old program had no pointer; in full screen it hides until the
    // mouse moves (presses play the game too).
    SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
    surface = nullptr;
}

// A click through the letterbox and the scale onto the picture, and from
// there through the screen's press zones into the key queue.
void sdl_window::press(int window_x, int window_y)
{
    if (!fetch_surface())
        return;
    // Window coordinates may be points where the surface has pixels.
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    int sx = w > 0 ? window_x * surface->w / w : window_x;
    int sy = h > 0 ? window_y * surface->h / h : window_y;
    bool first = !shell.pointer_was_used();
    int codes = -1;
    window_command left = shell.press(sx, sy, &codes);
    int x, y;
    if (codes >= 0 && shell.screen_point(sx, sy, &x, &y))
        log_press(x, y, codes);
    if (left == window_command::full_screen)
        set_fullscreen(!is_fullscreen());
    // After the press: it was meant for the picture as it stood.
    if (first)
        make_room_for_keybar();
}

// A window key: the shell does what it can, the full screen is ours.
void sdl_window::window_key(const host_key& k)
{
    bool taken = false;
    bool trainer_was_on = trainer_on();
    if (shell.key(k, &taken) == window_command::full_screen)
        set_fullscreen(!is_fullscreen());
    if (!trainer_was_on && trainer_on())
        make_room_beside();
    else if (trainer_was_on && !trainer_on())
        give_back_beside();
}

// The trainer turned off: a window grown for its band, and not resized
// since, goes back to the width it had.
void sdl_window::give_back_beside()
{
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (grown_beside > 0 && w == grown_to && !is_fullscreen() && !is_maximised())
        SDL_SetWindowSize(window, w - grown_beside, h);
    grown_beside = 0;
}

// The trainer turned on: a window with no room beside its picture grows by
// the band where the desktop allows, so that the picture keeps its scale.
void sdl_window::make_room_beside()
{
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    int grow = surface && surface->w > 0 ? shell.growth_for_side() * w / surface->w : 0;
    SDL_Rect desk;
    if (grow > 0 && !is_fullscreen() && !is_maximised() &&
        SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &desk) == 0) {
        int top = 0, left = 0, bottom = 0, right = 0;
        SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right);
        int wide = std::min(w + grow, desk.w - left - right);
        if (wide > w) {
            SDL_SetWindowSize(window, wide, h);
            grown_beside = wide - w;
            grown_to = wide;
            // Still on the desktop: left as far as the growth would pass its edge.
            int x = 0, y = 0;
            SDL_GetWindowPosition(window, &x, &y);
            int over = x + wide + right - (desk.x + desk.w);
            if (over > 0)
                SDL_SetWindowPosition(window, std::max(desk.x + left, x - over), y);
        }
    }
}

void sdl_window::handle(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_QUIT:
        // Window closed, or SIGINT/SIGTERM: saves are explicit, nothing is lost.
        throw program_end {0};
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            surface = nullptr;  // one of the new size is needed
        else if (e.window.event == SDL_WINDOWEVENT_EXPOSED)
            shell.repaint();
        break;
    case SDL_KEYDOWN: {
        SDL_Keycode sym = e.key.keysym.sym;
        bool is_ctrl = sym == SDLK_LCTRL || sym == SDLK_RCTRL;
        if (!e.key.repeat)
            ctrl_down_alone = is_ctrl;
        host_key k;
        if (host_key_of(e, &k) && window_command_for(k) != window_command::none) {
            // The window's own keys never reach the game; held, they act once.
            if (!e.key.repeat)
                window_key(k);
            break;
        }
        if (is_fullscreen())
            SDL_ShowCursor(SDL_DISABLE);
        // One-switch play: any key is the switch (held, it presses once).
        if (shell.one_switch()) {
            // Shift, Ctrl, Alt and the locks alone are no switch: they come
            // with the window's own keys (Shift+F11 itself).
            bool modifier = sym == SDLK_LSHIFT || sym == SDLK_RSHIFT || sym == SDLK_LCTRL ||
                sym == SDLK_RCTRL || sym == SDLK_LALT || sym == SDLK_RALT || sym == SDLK_LGUI ||
                sym == SDLK_RGUI || sym == SDLK_CAPSLOCK || sym == SDLK_NUMLOCKCLEAR;
            if (!modifier && !e.key.repeat && shell.switch_pressed() == window_command::full_screen)
                set_fullscreen(!is_fullscreen());
            break;
        }
        push_keys_for(e);
        break;
    }
    case SDL_KEYUP:
        if ((e.key.keysym.sym == SDLK_LCTRL || e.key.keysym.sym == SDLK_RCTRL) && ctrl_down_alone) {
            host_key k;
            k.ctrl_alone = true;
            window_key(k);
        }
        ctrl_down_alone = false;
        break;
    case SDL_TEXTINPUT:
        if (!shell.one_switch())
            push_keys_for(e);
        break;
    case SDL_CONTROLLERBUTTONDOWN: {
        pad_button b;
        if (!pad_button_of(e, &b))
            break;
        shell.pad_in_hand(pad_style_of(e.cbutton.which));
        if (shell.pad(b) == window_command::full_screen)
            set_fullscreen(!is_fullscreen());
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // Plugged in during play too: from then on it plays.
        SDL_GameControllerOpen(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which))
            SDL_GameControllerClose(c);
        break;
    case SDL_MOUSEBUTTONDOWN:
        ctrl_down_alone = false;
        if (shell.one_switch()) {
            if (shell.switch_pressed() == window_command::full_screen)
                set_fullscreen(!is_fullscreen());
        } else if (e.button.button == SDL_BUTTON_LEFT) {
            press(e.button.x, e.button.y);
        }
        break;
    case SDL_MOUSEWHEEL: {
        // Away from the player is up, whichever way the system turns it.
        int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? e.wheel.y : -e.wheel.y;
        press_wheel(notches);
        break;
    }
    case SDL_MOUSEMOTION:
        if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)
            SDL_ShowCursor(SDL_ENABLE);
        break;
    default:
        break;
    }
}

// POKER_READY_LOG names a file that gets the wall-clock time (ns since 1970)
// of the first key wait, so a benchmark can time start-up to the title screen.
static void note_first_wait()
{
    static bool noted = false;
    if (noted)
        return;
    noted = true;
    if (const char* path = std::getenv("POKER_READY_LOG")) {
        if (FILE* f = std::fopen(path, "w")) {
            timespec ts;
            clock_gettime(CLOCK_REALTIME, &ts);
            std::fprintf(f, "%lld\n",
                         static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
            std::fclose(f);
        }
    }
}

void sdl_window::wait_for_key()
{
    if (dirty())
        present();
    note_first_wait();
    while (queued_keys() == 0) {
        SDL_Event e;
        // A note on the note line runs out on its own, and the one switch's
        // light moves on: look again now and then.
        long wake = shell.wake_within_ms();
        bool noting = !shell.note_text(millis()).empty() || wake > 0;
        if (noting ? SDL_WaitEventTimeout(&e, wake > 0 ? static_cast<int>(wake) : 200)
                   : SDL_WaitEvent(&e))
            handle(e);
        else if (!noting)
            SDL_Delay(10);  // an error here should not become a busy loop
        while (SDL_PollEvent(&e))
            handle(e);
        if (dirty())
            present();
    }
}

void sdl_window::idle()
{
    int before = queued_keys();
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handle(e);
    if (dirty() && now_us() >= next_frame)
        present();
    if (queued_keys() != before)
        return;
    // Nothing new. While the game draws (an animation) a short sleep keeps
    // its pace. While it only polls, the clock it reads cannot move before
    // the next tick, so sleep until then, or until an event or a due present
    // comes first: busy waits behave as written and cost next to nothing.
    unsigned long generation = framebuffer_generation();
    bool drawing = generation != idle_generation;
    idle_generation = generation;
    if (drawing) {
        SDL_Delay(1);
        return;
    }
    Uint64 since_start = SDL_GetTicks64() - start_ticks;
    Uint64 timeout = CLOCK_TICK_MS - since_start % CLOCK_TICK_MS;
    if (dirty())
        timeout = std::min<Uint64>(timeout, std::max(1, ms_until(next_frame, now_us())));
    if (SDL_WaitEventTimeout(&e, static_cast<int>(timeout)))
        handle(e);
}

void sdl_window::take_events()
{
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handle(e);
    last_pump = SDL_GetTicks64();
}

// The banner and the broke screen draw a whole pass and then poll the keys,
// over and over with no pause. Only the picture at each display frame can be
// seen, so each pass is shown at the next frame and the program rests until
// then: one pass, one present and one wake-up a frame, whatever the window's size.
void sdl_window::idle_polling_keys()
{
    unsigned long generation = framebuffer_generation();
    if (generation == idle_generation) {
        idle();
        return;
    }
    idle_generation = generation;
    int before = queued_keys();
    if (x11.fd >= 0 && SDL_NumJoysticks() == 0) {
        // On X the rest is a wait on the connection itself, and SDL's pump
        // (a dozen system calls) runs only when X sends something; a key
        // pressed meanwhile is read at once.
        for (;;) {
            bool input = x11_wait_for_input(x11, ms_until(next_frame, now_us()));
            if (input) {
                take_events();
                if (queued_keys() != before)
                    return;  // the program reads it at once: no need to show this pass
                last_input = SDL_GetTicks64();
            }
            if (now_us() >= next_frame)
                break;
        }
        // SDL looks after more than X: signals, controllers plugged in, and
        // an input method's text that follows a key press by a moment.
        Uint64 now = SDL_GetTicks64();
        if (now - last_pump >= quiet_pump_ms || now - last_input < busy_ms)
            take_events();
    } else {
        // A plain sleep, not a wait on events: each wait and each look at
        // the queue costs the connection several system calls, and a key
        // pressed meanwhile is taken a few milliseconds later, before this
        // pass is shown.
        if (int left = ms_until(next_frame, now_us()))
            SDL_Delay(static_cast<Uint32>(left));
        take_events();
    }
    if (queued_keys() != before)
        return;
    // Calm: a picture changing on its own is shown a few times a second; the
    // frames between still pace the passes.
    if (!dirty())
        return;
    if (shell.may_present(millis(), true)) {
        present();
    } else {
        Uint64 now = now_us();
        next_frame = now - next_frame < frame_us ? next_frame + frame_us : now + frame_us;
    }
}

long sdl_window::millis() { return static_cast<long>(SDL_GetTicks64() - start_ticks); }

long sdl_window::seconds_of_day() { return static_cast<long>(std::time(nullptr)); }
