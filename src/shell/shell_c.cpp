// The shell's rules as plain C functions (shell_c.h), over one last layout.
#include "shell/shell_c.h"
#include "access/access.h"
#include "shell/pacing.h"
#include "shell/pad.h"
#include "shell/placement.h"

#include <vector>

namespace {

// Answers plain integer questions about one window layout kept at file scope, and turns key,
// controller and switch presses into codes or window commands. A call to shell_lay_out or
// shell_lay_out_for replaces that layout, and the getters then read it, so a caller lays out first
// and asks afterwards. A controller button or a switch press leaves its codes in a list for the
// caller to read, while shell_press_key queues them in the game itself. The focus and the light
// outlive a layout, because they start again only when shell_lay_out_for finds a different bar.
shell_layout last;
int last_look = 0;

// The controller's focus and the switch's light, over the bar last laid out
// for them (its size and first label tell another bar).
pad_focus focus;
switch_scan scan;
int users_keys = -1;
const char* users_first = nullptr;
// Set by a layout, which is given no time, and used up by the next switch call, which brings one.
bool light_anew = false;
std::vector<int> typed;

int rect_part(const shell_rect& r, int what)
{
    switch (what) {
    case 0:
        return r.x;
    case 1:
        return r.y;
    case 2:
        return r.w;
    case 3:
        return r.h;
    default:
        return 0;
    }
}

look look_of(int l) { return l == 1 ? look::smooth : l == 2 ? look::scan_lines : look::sharp; }

press_screen screen_of(int s)
{
    switch (s) {
    case 1:
        return press_screen::menu;
    case 2:
        return press_screen::bet;
    case 3:
        return press_screen::hand;
    case 4:
        return press_screen::name;
    default:
        return press_screen::other;
    }
}

press_typing_kind typing_of(int t)
{
    return t == 1 ? press_types_digits : t == 2 ? press_types_name : press_types_nothing;
}

const bar_key* key_of(int i)
{
    // The pointer goes into last.keys, so it holds only until the next layout. An index outside
    // the bar gives nullptr, which the callers turn into 0, an empty label or -2.
    return i >= 0 && i < static_cast<int>(last.keys.size()) ? &last.keys[static_cast<size_t>(i)]
                                                            : nullptr;
}

// Bar key i pressed by the controller or the switch: its codes join typed
// (Same bet as -1, which the caller expands when it is read), or its
// command is returned.
int take_key(int i)
{
    const bar_key* k = key_of(i);
    if (!k)
        return 0;
    if (k->command != window_command::none)
        return static_cast<int>(k->command);
    // Added at the end, so codes that pad_press already left are typed before the key's own.
    typed.insert(typed.end(), k->codes, k->codes + k->count);
    return 0;
}

void light_if_new(long now_ms)
{
    if (!light_anew)
        return;
    // Cleared here so that later calls let the light move on instead of sending it back to the
    // first key each time.
    light_anew = false;
    scan.restart(static_cast<int>(last.keys.size()), now_ms);
}

}  // namespace

extern "C" {

SHELL_C_API int shell_lay_out(int width, int height, int l, int bar_shown, int typing)
{
    // Kept because the layout tells only whether scan lines are drawn; shell_look_note also needs
    // to know whether they were asked for.
    last_look = l;
    last = lay_out_window(width, height, look_of(l), bar_shown != 0, typing_of(typing));
    return static_cast<int>(last.keys.size());
}

SHELL_C_API int shell_picture(int what)
{
    switch (what) {
    case 4:
        return last.whole ? 1 : 0;
    case 5:
        // Whole-number thousandths, rounded down: a picture 1280 wide gives 2000, 960 gives 1500
        // and 1000 gives 1562.
        return last.picture.w * 1000 / 640;
    case 6:
        return last.scan_lines ? 1 : 0;
    default:
        return rect_part(last.picture, what);
    }
}

SHELL_C_API int shell_bar(int what)
{
    return what == 4 ? last.key_size : rect_part(last.bar, what);
}

SHELL_C_API int shell_note(int what) { return rect_part(last.note, what); }

SHELL_C_API int shell_key(int i, int what)
{
    const bar_key* k = key_of(i);
    if (!k)
        return 0;
    if (what == 4)
        return k->count;
    if (what == 5)
        return static_cast<int>(k->command);
    return rect_part(k->box, what);
}

SHELL_C_API const char* shell_key_label(int i)
{
    const bar_key* k = key_of(i);
    return k ? k->label : "";
}

SHELL_C_API int shell_key_code(int i, int n)
{
    const bar_key* k = key_of(i);
    // The end is -2 because -1 is already a code, the one for Same bet.
    return k && n >= 0 && n < k->count ? k->codes[n] : -2;
}

SHELL_C_API int shell_key_at(int x, int y) { return bar_key_at(last, x, y); }

SHELL_C_API int shell_typing_now(void)
{
    switch (press_typing_now()) {
    case press_types_digits:
        return 1;
    case press_types_name:
        return 2;
    default:
        return 0;
    }
}

SHELL_C_API int shell_same_bet_live(void)
{
    return press_typing_now() == press_types_digits && !press_same_bet_codes().empty() ? 1 : 0;
}

SHELL_C_API int shell_press_key(int i)
{
    const bar_key* k = key_of(i);
    if (!k)
        return 0;
    if (k->command != window_command::none)
        return static_cast<int>(k->command);
    // Same bet is a single marker rather than a code to type, so it is replaced by the last bet's
    // codes here. On a screen that takes no digits nothing is typed.
    if (k->count == 1 && k->codes[0] == bar_same_bet) {
        if (press_typing_now() == press_types_digits)
            for (int code : press_same_bet_codes())
                press_type(code);
        return 0;
    }
    for (int j = 0; j < k->count; j++)
        press_type(k->codes[j]);
    return 0;
}

SHELL_C_API int shell_lay_out_for(int width, int height, int l, int bar_shown, int typing,
                                  int screen, int pad, int one_switch)
{
    last_look = l;
    bar_users users {pad != 0, one_switch != 0};
    last = lay_out_window(width, height, look_of(l), bar_shown != 0, typing_of(typing),
                          screen_of(screen), users);
    int n = static_cast<int>(last.keys.size());
    const char* first = n ? last.keys[0].label : nullptr;
    // The labels are compared by address, not by their text. Laying out the same bar again, as
    // after a resize, leaves the focus and the light where they were.
    if (n != users_keys || first != users_first) {
        users_keys = n;
        users_first = first;
        // With no controller or an empty bar there is no key to stand on, hence -1.
        focus.key = users.pad && n ? 0 : -1;
        light_anew = true;
    }
    return n;
}

SHELL_C_API int shell_screen_now(void) { return static_cast<int>(press_screen_now()); }

SHELL_C_API void shell_set_key_box(int i, int x, int y, int w, int h)
{
    // The next layout builds the keys anew, so the caller must give its boxes again after each
    // one.
    if (i >= 0 && i < static_cast<int>(last.keys.size()))
        last.keys[static_cast<size_t>(i)].box = shell_rect {x, y, w, h};
}

SHELL_C_API int shell_pad(int button)
{
    // Cleared even when the button is then refused, so the caller cannot read the previous press's
    // codes a second time.
    typed.clear();
    if (button < 0 || button > static_cast<int>(pad_button::right_shoulder))
        return 0;
    pad_result r = pad_press(static_cast<pad_button>(button), press_screen_now(), last.keys, focus);
    typed = r.codes;
    if (r.bar_key >= 0)
        return take_key(r.bar_key);
    return static_cast<int>(r.command);
}

SHELL_C_API const char* shell_pad_note(int style)
{
    if (style < 0 || style > static_cast<int>(pad_style::nintendo_by_place))
        style = 0;
    return pad_buttons_note(static_cast<pad_style>(style));
}

// Checked against the present bar, since shell_lay_out can shorten it without touching the focus:
// focus 7 over five keys reads as -1.
SHELL_C_API int shell_focus(void) { return key_of(focus.key) ? focus.key : -1; }

SHELL_C_API int shell_typed(int k)
{
    return k >= 0 && k < static_cast<int>(typed.size()) ? typed[static_cast<size_t>(k)] : -2;
}

SHELL_C_API void shell_switch_pace(int pace_ms)
{
    // A pace out of range is ignored, not clamped: 499 leaves the earlier pace standing.
    if (pace_ms >= 500 && pace_ms <= 10000)
        scan.pace_ms = pace_ms;
}

SHELL_C_API int shell_switch_lit(int now_ms)
{
    light_if_new(now_ms);
    return scan.lit(now_ms);
}

SHELL_C_API int shell_switch_press(int now_ms)
{
    typed.clear();
    // Must come before the press, so that a press on a new bar is judged by that bar's key count
    // and not the old one's.
    light_if_new(now_ms);
    return take_key(scan.press(now_ms));
}

SHELL_C_API int shell_may_present(int now_ms, int last_present_ms, int calm, int changing_alone)
{
    return may_present(now_ms, last_present_ms, calm != 0, changing_alone != 0) ? 1 : 0;
}

SHELL_C_API int shell_next_look(int l) { return static_cast<int>(next_look(look_of(l))); }

SHELL_C_API const char* shell_look_name(int l) { return look_name(look_of(l)); }

SHELL_C_API const char* shell_look_note(void)
{
    return look_of(last_look) == look::scan_lines && !last.scan_lines ? scan_lines_note() : "";
}

SHELL_C_API int shell_palette(int i, int high_contrast)
{
    return i >= 0 && i < 16 ? static_cast<int>(shown_palette(high_contrast != 0)[i]) : 0;
}
}
