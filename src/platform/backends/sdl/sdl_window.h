// The game window on SDL2: presents the framebuffer, turns window events into
// console key codes, and supplies the clock. Only this backend's files include SDL.
#pragma once
#include "platform/backend.h"

#define SDL_MAIN_HANDLED

#include <SDL.h>
#include <string>

class sdl_window : public backend {
public:
    // Opens the window and its renderer; on failure returns false with SDL's reason.
    bool open(std::string& why);
    void close();

    void wait_for_key() override;
    void idle() override;
    long millis() override;
    long seconds_of_day() override;

private:
    void handle(const SDL_Event& e);
    bool dirty() const;
    void present();
    void toggle_fullscreen();

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    Uint64 start_ticks = 0;
    Uint64 last_present = 0;
    int windowed_w = 0, windowed_h = 0;  // the window's size before full screen
    unsigned long shown_generation = 0;
    bool texture_stale = true;  // the texture does not hold the framebuffer yet
    bool redraw = true;         // the window needs painting even if nothing was drawn
};

// Keys (sdl_keys.cpp): pushes the console codes one event stands for.
void push_keys_for(const SDL_Event& e);
// Alt+Enter: a window-level action the game never sees.
bool is_fullscreen_toggle(const SDL_Event& e);
