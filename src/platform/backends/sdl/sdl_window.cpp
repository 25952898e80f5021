// The window backend: whole-factor scaled, letterboxed presents of the
// framebuffer, made only while the game waits, and the event pump.
#include "platform/backends/sdl/sdl_window.h"
#include "platform/graphics.h"

#include <algorithm>
#include <ctime>

namespace {

// Presents from polls and clock reads come at most once per display frame.
constexpr Uint64 frame_ms = 16;

// The largest whole factor at which the screen fits the given area (at least 1).
int whole_factor(int width, int height)
{
    return std::max(1, std::min(width / SCREEN_WIDTH, height / SCREEN_HEIGHT));
}

// Where the 4:3 picture goes in a window of this size: whole-factor scaled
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
    return SDL_Rect{(width - w) / 2, (height - h) / 2, w, h};
}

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
    // Measured under X11 without a GPU: the accelerated path (Mesa llvmpipe
    // and its worker threads) costs far more per present than SDL's own
    // software blit, and this screen needs nothing a GPU does better.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        why = SDL_GetError();
        return false;
    }

    SDL_Rect desk{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    bool have_desk = SDL_GetDisplayUsableBounds(0, &desk) == 0;
    int f = have_desk ? whole_factor(desk.w, desk.h) : 1;
    window = SDL_CreateWindow("Poker", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              SCREEN_WIDTH * f, SCREEN_HEIGHT * f,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (window)
        renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer)
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                    SDL_TEXTUREACCESS_STREAMING, SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!texture) {
        why = SDL_GetError();
        close();
        return false;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    SDL_SetWindowMinimumSize(window, SCREEN_WIDTH / 4, SCREEN_HEIGHT / 4);
    SDL_ShowWindow(window);

    // The frame and title bar count too: step down while they do not fit.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (have_desk && f > 1 && SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0) {
        int g = whole_factor(desk.w - left - right, desk.h - top - bottom);
        if (g < f) {
            SDL_SetWindowSize(window, SCREEN_WIDTH * g, SCREEN_HEIGHT * g);
            SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    }

    SDL_StartTextInput();
    start_ticks = SDL_GetTicks64();
    return true;
}

void sdl_window::close()
{
    if (texture)
        SDL_DestroyTexture(texture);
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (window)
        SDL_DestroyWindow(window);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    SDL_Quit();
}

bool sdl_window::dirty() const
{
    return redraw || texture_stale || shown_generation != framebuffer_generation();
}

void sdl_window::present()
{
    unsigned long generation = framebuffer_generation();
    if (texture_stale || generation != shown_generation) {
        Uint32 rgb[16];
        for (int i = 0; i < 16; i++)
            rgb[i] = 0xFF000000u | palette_rgb[i];
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
            const unsigned char* src = framebuffer();
            for (int y = 0; y < SCREEN_HEIGHT; y++) {
                Uint32* row = reinterpret_cast<Uint32*>(static_cast<unsigned char*>(pixels) + y * pitch);
                for (int x = 0; x < SCREEN_WIDTH; x++)
                    row[x] = rgb[*src++ & 15];
            }
            SDL_UnlockTexture(texture);
            shown_generation = generation;
            texture_stale = false;
        }
    }
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    SDL_Rect dst = picture_rect(width, height);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
    SDL_RenderPresent(renderer);
    last_present = SDL_GetTicks64();
    redraw = false;
}

void sdl_window::toggle_fullscreen()
{
    bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    if (!full)
        SDL_GetWindowSize(window, &windowed_w, &windowed_h);
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Not every window manager (or none at all) gives the old size back.
    if (full && windowed_w > 0)
        SDL_SetWindowSize(window, windowed_w, windowed_h);
    // The old program had no pointer; in full screen it only gets in the way.
    SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
    redraw = true;
}

void sdl_window::handle(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_QUIT:
        // Window closed, or SIGINT/SIGTERM: saves are explicit, nothing is lost.
        throw program_end{0};
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)
            redraw = true;
        break;
    case SDL_RENDER_TARGETS_RESET:
        redraw = true;
        break;
    case SDL_RENDER_DEVICE_RESET:
        // The texture went with the device: make a new one and fill it again.
        SDL_DestroyTexture(texture);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                    SCREEN_WIDTH, SCREEN_HEIGHT);
        if (!texture)
            throw program_end{1};
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        texture_stale = true;
        break;
    case SDL_KEYDOWN:
        if (is_fullscreen_toggle(e)) {
            if (!e.key.repeat)
                toggle_fullscreen();
            break;
        }
        push_keys_for(e);
        break;
    case SDL_TEXTINPUT:
        push_keys_for(e);
        break;
    default:
        break;
    }
}

void sdl_window::wait_for_key()
{
    if (dirty())
        present();
    while (queued_keys() == 0) {
        SDL_Event e;
        if (SDL_WaitEvent(&e))
            handle(e);
        else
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
    if (dirty() && SDL_GetTicks64() - last_present >= frame_ms)
        present();
    // Nothing new: a short sleep keeps the game's busy waits cheap.
    if (queued_keys() == before)
        SDL_Delay(1);
}

long sdl_window::millis()
{
    return static_cast<long>(SDL_GetTicks64() - start_ticks);
}

long sdl_window::seconds_of_day()
{
    return static_cast<long>(std::time(nullptr));
}
