// The game window on SDL2: delivers its events and shows the pixels the
// window shell draws (the picture, the key bar, the note line), turns keys
// into console key codes, and supplies the clock. Only this backend's files
// include SDL.
#pragma once
#include "platform/backend.h"
#include "shell/shell.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <string>
#include <vector>

// The window's X connection (sdl_x11.cpp). SDL's event pump costs several
// system calls even when nothing came; a look at the socket costs none when
// the look is also the frame's sleep.
struct x11_image;  // the window's picture in X shared memory (sdl_x11.cpp)
struct x11_link {
    void* display = nullptr;  // Display*, kept out of this header
    int fd = -1;
    x11_image* image = nullptr;  // null: SDL's own window surface shows the picture
};

class sdl_window : public backend {
public:
    // Opens the window; on failure returns false with SDL's reason.
    bool open(std::string& why);
    void close();

    void wait_for_key() override;
    void idle() override;

    // The speech rate, remembered with the window's size: open() reads the
    // last run's, close() keeps whatever it then is.
    int speech_rate = 0;
    void idle_polling_keys() override;
    long millis() override;
    long seconds_of_day() override;

private:
    void handle(const SDL_Event& e);
    void take_events();
    bool dirty();
    bool fetch_surface();
    void present();
    bool is_fullscreen() const;
    void set_fullscreen(bool on);
    void press(int window_x, int window_y);
    void make_room_for_keybar();
    void make_room_beside();
    void give_back_beside();
    void window_key(const host_key& k);
    bool is_maximised() const;

    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // null when it must be fetched again
    SDL_Surface* shadow = nullptr;   // 32-bit pixels for a surface of another depth
    window_shell shell;
    bool ctrl_down_alone = false;  // a Ctrl key is down and nothing else came yet
    Uint64 start_ticks = 0;
    Uint64 next_frame = 0;           // microseconds (now_us): when the next present is due
    Uint64 frame_us = 1000000 / 60;  // one display frame; 60 Hz unless the display says
    Uint64 last_pump = 0;            // SDL's event pump last ran
    Uint64 last_input = 0;           // X last sent something while the banner ran
    x11_link x11;                    // fd -1 off X
    unsigned long idle_generation = 0;
    int windowed_w = 0, windowed_h = 0;  // the window's size before full screen
    int windowed_x = 0, windowed_y = 0;
    int restored_w = 0, restored_h = 0;  // the last size neither full screen nor maximised
    int grown_beside = 0,
        grown_to = 0;              // how far the trainer's band widened the window, and to what
    bool borderless_full = false;  // full screen done by hand: no window manager
    bool opened = false;           // fully open: its size is worth remembering at close
    bool own_image = false;        // draw into our own X shared memory (x11_open_image)
};

// False only where X runs without a window manager (sdl_x11.cpp).
bool window_manager_present(SDL_Window* window);

// False where the window is not on X.
bool x11_connection(SDL_Window* window, x11_link& link);
// Sleeps up to ms or until something can be read; true when something may
// wait (an event, a reply, an error), false when the connection stayed quiet.
// While the server has yet to read the picture last shown, it sleeps the
// whole time and then looks, as the server's word that it has read it would
// otherwise wake the program a second time each frame.
bool x11_wait_for_input(x11_link& link, int ms);

// The window's picture in X shared memory, drawn by the game and shown with
// one request and no round trip: SDL's own surface waits for the server's
// reply after every present. Returns a surface the size of the window, or
// null where X has no shared memory for us (then SDL's surface serves).
SDL_Surface* x11_open_image(SDL_Window* window, x11_link& link);
void x11_close_image(x11_link& link);
// Waits, if need be, until the server has read the picture last shown: it
// reads straight from the memory the next drawing goes into.
void x11_finish_showing(x11_link& link);
// Shows these parts of the surface.
void x11_show(x11_link& link, const SDL_Rect* parts, int n);

// A scripted controller for the window's tests (sdl_test_pad.cpp): only
// with POKER_TEST_PAD set.
void attach_test_pad();
// A controller's button as the shell names it (sdl_keys.cpp); false for
// another event or a button the game has no use for.
bool pad_button_of(const SDL_Event& e, pad_button* b);
// How the controller that sent a button labels its buttons, as far as SDL knows it.
pad_style pad_style_of(SDL_JoystickID which);
// Keys (sdl_keys.cpp): pushes the console codes one event stands for.
void push_keys_for(const SDL_Event& e);
// A key down as the window's own keys see it (window_keys.h); false for a
// key that can be no window key (a letter, an arrow).
bool host_key_of(const SDL_Event& e, host_key* k);
// Notes a press at picture pixel (x, y) that queued n codes in the key log.
void log_press(int x, int y, int n);
// Types one code as a key would (after any press still waiting) and logs it.
void type_code(int code);
