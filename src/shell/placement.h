// Where everything goes in the window, from its drawable size in pixels: the
// picture and its scale, the key bar's band and keys, the note line; and the
// window's opening size. Plain ints: the same rules for every backend.
#pragma once
#include "access/access.h"
#include "access/press.h"
#include "app/window_keys.h"
#include "shell/look.h"

#include <vector>

// A code a bar key types that stands for the last bet's digits and Enter.
constexpr int bar_same_bet = -1;

// One key of the key bar: its place, its label, and what a press on it does:
// the game's codes (the extended keys as 0 then the scan code), or a window
// command (codes empty).
struct bar_key {
    shell_rect box;
    const char* label = "";
    int codes[2] = {0, 0};
    int count = 0;
    window_command command = window_command::none;
};

struct shell_layout {
    shell_rect picture;       // where the 640x480 picture goes
    double scale = 1;         // picture.w / 640
    bool whole = false;       // at a whole factor
    bool scan_lines = false;  // the look is scan lines and there is room for them
    shell_rect bar;           // the key bar's band (h 0: no bar)
    int key_size = 0;         // the keys' height in pixels
    std::vector<bar_key> keys;
    shell_rect note;  // the note line's band
};

// The smallest and the wished key size, in buffer pixels.
constexpr int smallest_key = 24, roomy_key = 44;

// The layout of a window of width x height pixels in look `l`; with
// `bar_shown`, the key bar for what the screen takes (`typing`) below the
// picture: the picture keeps its scale above it where there is room, and
// steps down to a smaller (not whole) scale where there is not.
shell_layout lay_out_window(int width, int height, look l, bool bar_shown,
                            press_typing_kind typing);

// Who the bar serves beside a mouse or a finger: a game controller (the
// table's holds get keys too, the focus steps over them) or one switch
// (every screen gets keys, lit one after another: the menus their arrows,
// the screens that wait for any key one key that goes on).
struct bar_users {
    bool pad = false;
    bool one_switch = false;
};
// As above, with the keys those users need on a screen of this kind where
// the screen takes no typing.
shell_layout lay_out_window(int width, int height, look l, bool bar_shown, press_typing_kind typing,
                            press_screen screen, bar_users users);

// The bar's band height in a window this wide, for a screen taking `typing`
// (0 for nothing): how much a window grows by to keep its picture's scale.
int bar_height_for(int width, press_typing_kind typing);
// The tallest bar of all the screens.
int tallest_bar(int width);

// The key under buffer pixel (x, y), or -1 (off the bar, or between keys).
int bar_key_at(const shell_layout& layout, int x, int y);

// The display's usable area (without panels and docks); known is false where
// the system could not say.
struct usable_area {
    bool known = false;
    int width = 0, height = 0;
};

// The last run's size outside full screen and its full-screen state; known is
// false when there is no usable settings file.
struct remembered_size {
    bool known = false;
    int width = 0, height = 0;
    bool fullscreen = false;
    bool maximised = false;
};

struct opening_size {
    int width = 0, height = 0;
    int factor = 1;           // the picture's whole factor; 0 for a remembered size
    bool remembered = false;  // the last run's size is used, and its states
    bool fullscreen = false;  // to go full screen once the window shows
    bool maximised = false;   // to maximise once the window shows
};

// The largest whole factor at which the screen fits the given area (at least 1).
int whole_factor(int width, int height);

// The size the window opens at, centred on the display: the last run's while
// it still fits the usable area (or nothing says what that is), otherwise the
// largest whole factor of the screen that fits the area (1 without an area).
opening_size choose_opening_size(usable_area desk, remembered_size saved);

// Once the window shows, the frame and title bar count too: a default size
// steps down to the largest whole factor at which picture and frame both fit.
// Returns true, with the new size in width and height, when the window must
// shrink and be centred again; false when it stays as it opened.
bool step_down_for_frame(const opening_size& opened, usable_area desk, int top, int left,
                         int bottom, int right, int& width, int& height);
