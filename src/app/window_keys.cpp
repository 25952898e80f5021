// The window's own keys (window_keys.h): one table, read by every backend.
#include "app/window_keys.h"

#include <iterator>

namespace {

// One binding. The key is picked by enter, else by ctrl_alone, else by function; shift, ctrl and
// alt are the modifiers that must go with it. Two rows may give the same command, as Alt+Enter and
// F11 do.
struct key_row {
    int function;  // 0 with enter or ctrl_alone
    bool enter, ctrl_alone;
    bool shift, ctrl, alt;
    window_command command;
};

// clang-format off
const key_row key_rows[] = {
    // F     Enter  Ctrl   Shift  Ctrl   Alt
    {0,  true,  false, false, false, true,  window_command::full_screen},
    {11, false, false, false, false, false, window_command::full_screen},
    {1,  false, false, false, false, false, window_command::keys_help},
    {2,  false, false, false, false, false, window_command::say_again},
    {3,  false, false, false, false, false, window_command::next_look},
    {3,  false, false, true,  false, false, window_command::high_contrast},
    {3,  false, false, false, true,  false, window_command::calm},
    {4,  false, false, false, false, false, window_command::speech_toggle},
    {4,  false, false, true,  false, false, window_command::verbosity},
    {5,  false, false, false, false, false, window_command::review_hand},
    {6,  false, false, false, false, false, window_command::review_dealer},
    {7,  false, false, false, false, false, window_command::review_money},
    {8,  false, false, false, false, false, window_command::review_result},
    {9,  false, false, false, false, false, window_command::history_back},
    {9,  false, false, true,  false, false, window_command::history_forward},
    {0,  false, true,  false, false, false, window_command::stop_speaking},
    {10, false, false, false, false, false, window_command::trainer_toggle},
    {10, false, false, true,  false, false, window_command::trainer_say},
    {11, false, false, true,  false, false, window_command::one_switch},
    {12, false, false, false, false, false, window_command::sound_toggle},
    {12, false, false, true,  false, false, window_command::sound_louder},
    {12, false, false, false, true,  false, window_command::sound_quieter},
};

// The words for --help and for lookups by command, kept apart from key_rows: a changed or added
// binding has to be edited in both tables. Full screen has two bindings but a single row here. The
// order of the rows is the order --help prints them.
const window_key_help helps[] = {
    {window_command::full_screen,     "Alt+Enter or F11", "full screen and back"},
    {window_command::say_again,       "F2",         "say the whole table or screen again"},
    {window_command::next_look,       "F3",         "change the look: sharp, smooth, scan lines"},
    {window_command::high_contrast,   "Shift+F3",   "high contrast on or off"},
    {window_command::calm,            "Ctrl+F3",    "calm colours on or off (slow colour cycling)"},
    {window_command::keys_help,       "F1",         "say the keys that work on this screen"},
    {window_command::speech_toggle,   "F4",         "speech on or off"},
    {window_command::verbosity,       "Shift+F4",   "brief, normal or full speech"},
    {window_command::review_hand,     "F5",         "say your hand and its holds"},
    {window_command::review_dealer,   "F6",         "say the dealer's hand"},
    {window_command::review_money,    "F7",         "say your money and bet"},
    {window_command::review_result,   "F8",         "say the last result"},
    {window_command::history_back,    "F9",         "say the line before, back through what was said"},
    {window_command::history_forward, "Shift+F9",   "say the next line of what was said"},
    {window_command::stop_speaking,   "Ctrl",       "stop speaking"},
    {window_command::trainer_toggle,  "F10",        "the trainer on or off"},
    {window_command::trainer_say,     "Shift+F10",  "say the trainer's odds and advice"},
    {window_command::one_switch,      "Shift+F11",  "one-switch play on or off"},
    {window_command::sound_toggle,    "F12",        "sound cues on or off"},
    {window_command::sound_louder,    "Shift+F12",  "sound cues louder"},
    {window_command::sound_quieter,   "Ctrl+F12",   "sound cues quieter"},
};
// clang-format on

constexpr int most_handlers = 8;
// Filled from the front; only the first handler_count entries are live.
window_command_handler handlers[most_handlers] = {};
int handler_count = 0;

}  // namespace

// Returns the command of the first row that matches both key and modifiers. For Shift+F3 the plain
// F3 row fails on shift, and the next row gives high_contrast.
window_command window_command_for(const host_key& k)
{
    for (const key_row& r : key_rows) {
        // The test against 0 matters because k.function is 0 for every key outside F1 to F12: a
        // row naming no key at all would otherwise match them.
        bool same_key = r.enter ? k.enter
            : r.ctrl_alone      ? k.ctrl_alone
                                : (r.function != 0 && r.function == k.function);
        if (!same_key)
            continue;
        // Returns before the modifiers are compared, so it makes no difference whether the backend
        // still reports ctrl as down for this event.
        if (r.ctrl_alone)
            return r.command;
        // Modifiers must be equal, not merely include the row's own: Ctrl+Shift+F3 matches none of
        // the three F3 rows.
        if (r.shift == k.shift && r.ctrl == k.ctrl && r.alt == k.alt)
            return r.command;
    }
    // Enter without Alt ends up here too, as its only row asks for alt.
    return window_command::none;
}

const window_key_help* window_key_helps(int* count)
{
    *count = static_cast<int>(std::size(helps));
    // The table is static: callers keep the pointer as long as they like and never free it.
    return helps;
}

const window_key_help* window_key_help_for(window_command c)
{
    // A linear search; window_command::none has no row, so it falls through to nullptr.
    for (const window_key_help& h : helps)
        if (h.command == c)
            return &h;
    return nullptr;
}

void add_window_command_handler(window_command_handler h)
{
    // Once all eight slots are taken a further handler is ignored, which keeps the write inside
    // the array. Duplicates are not looked for: a handler added twice holds two slots.
    if (handler_count < most_handlers)
        handlers[handler_count++] = h;
}

// The old pointers stay in the array, but nothing reads past handler_count, and the next add
// overwrites from slot 0.
void clear_window_command_handlers() { handler_count = 0; }

bool run_window_command(window_command c)
{
    // The first handler to return true ends the loop and later ones never see the command, so a
    // handler must return false for whatever it does not take.
    for (int i = 0; i < handler_count; i++)
        if (handlers[i](c))
            return true;
    return false;
}
