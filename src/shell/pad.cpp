// The controller's buttons and the one switch (pad.h).
#include "shell/pad.h"

#include "platform/key_codes.h"

#include <climits>
#include <cstdlib>

// The parts of two spans [a, a + n) and [b, b + m) that overlap, in pixels.
static int overlap(int a, int n, int b, int m)
{
    int lo = a > b ? a : b;
    int hi = a + n < b + m ? a + n : b + m;
    // Negative when there is a gap and 0 when the spans only touch, so callers test for more than
    // 0: [0, 10) and [15, 20) give 10 - 15 = -5.
    return hi - lo;
}

int bar_key_toward(const std::vector<bar_key>& keys, int from, int dx, int dy)
{
    int n = static_cast<int>(keys.size());
    if (n == 0)
        return -1;
    // With no valid key to start from, any direction lands on the first key.
    if (from < 0 || from >= n)
        return 0;
    const shell_rect& f = keys[from].box;
    int fx = f.x + f.w / 2, fy = f.y + f.h / 2;
    int best = -1;
    long best_cost = LONG_MAX;
    for (int i = 0; i < n; i++) {
        if (i == from)
            continue;
        const shell_rect& r = keys[i].box;
        int cx = r.x + r.w / 2, cy = r.y + r.h / 2;
        // Distance between centres, counted positive in the direction asked; a key level with this
        // one or behind it is skipped below.
        int along = dx != 0 ? (cx - fx) * dx : (cy - fy) * dy;
        if (along <= 0)
            continue;
        // Left and right stay in the key's own row; up and down take the
        // row above or below, a key that overlaps this one's column first,
        // else the nearest (a short last row).
        bool in_line = dx != 0 ? overlap(f.y, f.h, r.y, r.h) > 0 : overlap(f.x, f.w, r.x, r.w) > 0;
        if (dx != 0 && !in_line)
            continue;
        int across = dx != 0 ? std::abs(cy - fy) : std::abs(cx - fx);
        // Distance along the move weighs four times the sideways offset: 30 along and 10 across
        // cost 130. The million puts a key out of line behind those in line at ordinary bar sizes.
        // On a tie the earlier key stays, as the test below is strict.
        long cost = static_cast<long>(along) * 4 + across + (in_line ? 0 : 1000000L);
        if (cost < best_cost) {
            best_cost = cost;
            best = i;
        }
    }
    return best;
}

namespace {

void extended(pad_result& r, int code)
{
    r.codes.push_back(KEY_EXTENDED);
    r.codes.push_back(code);
}

bool move_focus(pad_result& r, const std::vector<bar_key>& keys, pad_focus& focus, int dx, int dy)
{
    int to = bar_key_toward(keys, focus.key, dx, dy);
    // No key lies that way: the focus stays put and focus_moved is not set.
    if (to < 0)
        return false;
    focus.key = to;
    r.focus_moved = true;
    return true;
}

}  // namespace

pad_result pad_press(pad_button b, press_screen screen, const std::vector<bar_key>& keys,
                     pad_focus& focus)
{
    pad_result r;
    // The focus outlives a call while the bar may have shrunk; an index past the end is dropped
    // here, so A falls back to Enter.
    if (focus.key >= static_cast<int>(keys.size()))
        focus.key = -1;
    switch (b) {
    case pad_button::up:
    case pad_button::down: {
        bool up = b == pad_button::up;
        // The bet screen comes first, so up and down step the bet there even when the bar has
        // keys.
        if (screen == press_screen::bet)
            r.codes = press_bet_step_codes(up ? 1 : -1);
        else if (screen == press_screen::menu || keys.empty())
            extended(r, up ? KEY_UP : KEY_DOWN);
        else
            move_focus(r, keys, focus, 0, up ? -1 : 1);
        break;
    }
    case pad_button::left:
    case pad_button::right:
        // Unlike up and down, the bar wins over the menu here: on a menu with keys, left and right
        // walk the bar while up and down still send arrows.
        if (!keys.empty())
            move_focus(r, keys, focus, b == pad_button::left ? -1 : 1, 0);
        else if (screen == press_screen::menu)
            extended(r, b == pad_button::left ? KEY_UP : KEY_DOWN);
        break;
    case pad_button::a:
        if (focus.key >= 0)
            r.bar_key = focus.key;
        else
            r.codes.push_back(KEY_ENTER);
        break;
    case pad_button::b:
        r.codes.push_back(KEY_ESC);
        break;
    case pad_button::start:
        r.codes.push_back(KEY_ENTER);
        break;
    case pad_button::back:
        r.command = window_command::keys_help;
        break;
    case pad_button::left_shoulder:
        r.command = window_command::say_again;
        break;
    case pad_button::right_shoulder:
        r.command = window_command::next_look;
        break;
    case pad_button::x:
    case pad_button::y:
        break;
    }
    return r;
}

const char* pad_buttons_note(pad_style s)
{
    switch (s) {
    case pad_style::playstation:
        return "Controller: Cross presses the framed key, Circle is Esc, Options is Enter, "
               "L1 says the table again, R1 changes the look";
    case pad_style::nintendo_by_label:
        return "Controller: A presses the framed key, B is Esc, + is Enter, "
               "L says the table again, R changes the look";
    case pad_style::nintendo_by_place:
        return "Controller: B presses the framed key, A is Esc, + is Enter, "
               "L says the table again, R changes the look";
    case pad_style::plain:
        break;
    }
    return "Controller: A presses the framed key, B is Esc, Start is Enter, "
           "LB says the table again, RB changes the look";
}

void switch_scan::restart(int keys, long now_ms)
{
    count = keys;
    since = now_ms;
}

int switch_scan::lit(long now_ms) const
{
    if (count <= 0)
        return -1;
    // A pace of zero or less counts as 1 ms, which keeps the division valid. With 3 keys at 1000
    // ms, 4500 ms after the start is step 4, so key 1 is lit.
    long pace = pace_ms > 0 ? pace_ms : 1;
    long steps = now_ms > since ? (now_ms - since) / pace : 0;
    return static_cast<int>(steps % count);
}

int switch_scan::press(long now_ms)
{
    // A press within the guard time is dropped without moving last_press, so repeated bounces
    // don't prolong the wait. restart() leaves last_press alone too, so the guard carries over to
    // a new set of keys.
    if (count <= 0 || now_ms - last_press < switch_guard_ms)
        return -1;
    // Read the lit key before since is moved: afterwards lit() would give key 0. Moving it starts
    // the scan again from the first key.
    int key = lit(now_ms);
    last_press = now_ms;
    since = now_ms;
    return key;
}
