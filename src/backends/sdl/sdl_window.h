// The game window on SDL2: presents the framebuffer, turns window events into
// console key codes, and supplies the clock. Only this backend's files include SDL.
#pragma once
#include "app/window_settings.h"
#include "backends/changed_bands.h"
#include "backends/sdl/sdl_display.h"
#include "platform/backend.h"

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

// The framebuffer drawn onto the window's surface in the chosen look (sharp:
// whole-factor scaled while that fits, else the largest 4:3 fit), centred on
// black; after the first update only the part that changed is converted
// again (sdl_picture.cpp, the other looks in sdl_display.cpp).
class sdl_picture {
public:
    // A new (or resized) surface, its bottom `below` rows kept for the key
    // bar: the next update draws everything.
    void reset(SDL_Surface* s, int below = 0);
    // Brings the surface up to date with the framebuffer. Returns how many
    // parts of the surface changed (0 to most), put in parts; *all says
    // whether the whole surface was drawn.
    int update(bool* all, SDL_Rect* parts, int most);
    // The screen pixel shown at surface pixel (sx, sy); false off the picture.
    bool screen_point(int sx, int sy, int* x, int* y) const;
    // Another look: the next update draws everything.
    void set_mode(display_mode m);
    display_mode mode() const { return look.mode; }

private:
    void draw(const screen_band& band);
    SDL_Rect on_surface(const screen_band& band) const;

    SDL_Surface* surface = nullptr;
    int below_rows = 0;  // kept for the key bar
    SDL_Rect picture {0, 0, 0, 0};
    std::vector<int> source_x, source_y;  // the screen pixel each surface pixel shows
    std::vector<Uint32> row;
    std::vector<unsigned char> shown;  // the framebuffer as last drawn
    Uint32 colour[16] = {};
    bool everything = true;
    display_look look;
};

// The key bar below the picture (sdl_keybar.cpp): shown while the screen
// takes typing (the bet, a save's name), once the mouse has been used.
class sdl_keybar {
public:
    // The band a surface of this size can spare below a whole-factor picture
    // (0: none).
    static int height_for(int width, int height);
    // The band's height on a surface this wide, room or not.
    static int band_height(int width);
    // The bar takes the bottom `height` rows of the surface (0: no bar).
    void place(SDL_Surface* s, int height);
    // What it shows differs from what the screen now takes.
    bool stale() const;
    // Draws the band; returns its place on the surface.
    SDL_Rect draw();
    // A press at surface pixel (sx, sy): true on the bar's band (codes holds
    // the key's codes, none between keys), false elsewhere.
    bool codes_at(int sx, int sy, std::vector<int>& codes) const;

private:
    bool shown() const;
    bool key_box(int i, SDL_Rect& r) const;

    SDL_Surface* surface = nullptr;
    SDL_Rect band {0, 0, 0, 0};
    bool drawn_once = false, drawn_shown = false, drawn_same = false;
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
    bool dirty() const;
    bool fetch_surface();
    void present();
    bool is_fullscreen() const;
    void set_fullscreen(bool on);
    void press(int window_x, int window_y);
    void lay_out();
    void make_room_for_keybar();

    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // null when it must be fetched again
    sdl_picture picture;
    sdl_keybar keybar;
    bool mouse_used = false;  // the key bar has its band from then on
    Uint64 start_ticks = 0;
    Uint64 next_frame = 0;           // microseconds (now_us): when the next present is due
    Uint64 frame_us = 1000000 / 60;  // one display frame; 60 Hz unless the display says
    Uint64 last_pump = 0;            // SDL's event pump last ran
    Uint64 last_input = 0;           // X last sent something while the banner ran
    x11_link x11;                    // fd -1 off X
    unsigned long shown_generation = 0;
    unsigned long idle_generation = 0;
    bool repaint = true;                 // the window must be shown again even if nothing was drawn
    int windowed_w = 0, windowed_h = 0;  // the window's size before full screen
    int windowed_x = 0, windowed_y = 0;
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

// Keys (sdl_keys.cpp): pushes the console codes one event stands for.
void push_keys_for(const SDL_Event& e);
// Alt+Enter: a window-level action the game never sees.
bool is_fullscreen_toggle(const SDL_Event& e);
// F2: the narrator says the whole table or screen again; the game never sees it.
bool is_say_again(const SDL_Event& e);
// Notes a press at picture pixel (x, y) that queued n codes in the key log.
void log_press(int x, int y, int n);
// Types one code as a key would (after any press still waiting) and logs it.
void type_code(int code);
