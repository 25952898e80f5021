// The keys that belong to the window, not to the game: the same on the Linux
// window, the Windows window and the page. Each backend turns its key event
// into a host_key, asks window_command_for, and hands any command it gets to
// its own code (full screen, the look) or to the shell's handlers; such a key
// never reaches the game's key queue.
#pragma once

enum class window_command {
    none,
    full_screen,      // Alt+Enter, F11
    say_again,        // F2: the whole table or screen said again
    next_look,        // F3: sharp, smooth, scan lines
    high_contrast,    // Shift+F3
    calm,             // Ctrl+F3: colour cycling at most three times a second
    keys_help,        // F1: the keys that work on this screen, said
    speech_toggle,    // F4
    verbosity,        // Shift+F4: brief, normal, full
    review_hand,      // F5: your hand, with its holds
    review_dealer,    // F6: the dealer's hand
    review_money,     // F7: money and bet
    review_result,    // F8: the last result
    history_back,     // F9: the line said before the one last reviewed
    history_forward,  // Shift+F9
    stop_speaking,    // Ctrl alone
    trainer_toggle,   // F10
    trainer_say,      // Shift+F10: the odds of the holds and the advised hold
    one_switch,       // Shift+F11: one-switch play on and off
    sound_toggle,     // F12
    sound_louder,     // Shift+F12
    sound_quieter,    // Ctrl+F12
};

// A key as the window saw it, before any translation to the game's codes.
struct host_key {
    int function = 0;  // 1..12 for F1..F12, else 0
    bool enter = false;
    bool ctrl_alone = false;  // a Ctrl key pressed and released with nothing else
    bool shift = false, ctrl = false, alt = false;
};

window_command window_command_for(const host_key& k);

// One row of the window keys' help: the keys as a player types them, and
// what they do, for --help, the man page and the spoken list of keys.
struct window_key_help {
    window_command command;
    const char* keys;  // "Shift+F4"
    const char* what;  // "brief, normal or full speech"
};
// Every window command but none, in the order of the enum.
const window_key_help* window_key_helps(int* count);
// The help row of one command (nullptr for none).
const window_key_help* window_key_help_for(window_command c);

// Handlers for the commands that do not belong to one backend (speech, the
// trainer, sound, one-switch play): each returns true when it took the command.
using window_command_handler = bool (*)(window_command c);
void add_window_command_handler(window_command_handler h);
void clear_window_command_handlers();
// The handlers in the order added, until one takes it; false when none did.
bool run_window_command(window_command c);
