// A game controller and one-switch play, on every window: the controller's
// buttons turned into the keys a player would type, with the key bar as its
// on-screen keyboard, and the bar's keys lit one after another for a player
// who presses a single switch. Plain rules over the bar's keys; the backends
// only read their controllers and switches.
#pragma once
#include "access/access.h"
#include "app/window_keys.h"
#include "shell/placement.h"

#include <vector>

// A controller's buttons by where they sit (SDL's game controller, the
// page's standard Gamepad mapping and XInput all name these).
enum class pad_button {
    up,
    down,
    left,
    right,
    a,               // the lower face button: presses
    b,               // the right face button: Esc
    x,               // the left face button
    y,               // the upper face button
    start,           // Enter
    back,            // the keys that work here, said
    left_shoulder,   // the table said again
    right_shoulder,  // the next look
};

// How the controller in hand labels its buttons, where the system can tell.
// Nintendo's A and B sit where the others' B and A do: SDL hands them over
// by label, the page's standard mapping by place.
enum class pad_style {
    plain,  // A, B, Start, LB, RB (XInput's and most others')
    playstation,
    nintendo_by_label,
    nintendo_by_place,
};

// What the buttons do, in the names the controller in hand gives them: told
// on the note line and said when a controller first plays, and again when
// one of another kind does.
const char* pad_buttons_note(pad_style s);

// What a button does: codes for the game's key queue, a bar key to press
// (its codes or its command, as a click on it would), or a window command.
struct pad_result {
    std::vector<int> codes;
    int bar_key = -1;
    window_command command = window_command::none;
    bool focus_moved = false;
};

// The bar key the controller's focus stands on (-1: none yet).
struct pad_focus {
    int key = -1;
};

// The key whose box lies nearest from key `from` in a direction (dx, dy one
// of -1, 0, 1), keys in the same row or column first; -1 when none lies
// that way. From -1, the first key.
int bar_key_toward(const std::vector<bar_key>& keys, int from, int dx, int dy);

// One button press on a screen of this kind with these bar keys. On the bet
// screen up and down raise and lower the bet by ten; in the menus they move
// the arrow; elsewhere the D-pad moves the focus over the bar. A presses the
// focused key (Enter where the bar has none), B is Esc, Start is Enter.
pad_result pad_press(pad_button b, press_screen screen, const std::vector<bar_key>& keys,
                     pad_focus& focus);

// One-switch play: the bar's keys lit one after another, each for pace_ms;
// a single press of anything takes the lit key. A press sooner than
// switch_guard_ms after the last one is not taken (a tremor, a bounce).
constexpr long switch_guard_ms = 500;

class switch_scan {
public:
    // A new list of keys (another screen, another bar): lighting starts again
    // from the first, at now_ms.
    void restart(int keys, long now_ms);
    // The key lit at now_ms (-1 with no keys).
    int lit(long now_ms) const;
    // The switch pressed at now_ms: the key it takes, or -1 (no keys, or too
    // soon after the last press). Lighting starts again from the first key.
    int press(long now_ms);
    int pace_ms = 1500;

private:
    int count = 0;
    long since = 0;
    long last_press = -1000000;
};
