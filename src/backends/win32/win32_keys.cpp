// Window key messages to DOS console codes (one table, queued in arrival
// order), and the keys that are the window's own (app/window_keys.h).
#include "access/access.h"
#include "backends/win32/win32_window.h"
#include "platform/key_codes.h"

#include <cstdio>
#include <cstdlib>

namespace {

struct key_entry {
    WPARAM key;
    int code;
    bool extended;  // sent as two codes, 0 then the scan code, as the PC did
};

// Printable characters are not here: they come as WM_CHAR, so Shift, Caps Lock
// and the keyboard layout apply. The keypad with Num Lock off sends the cursor
// keys' own virtual keys, and with it on its digits come as characters.
const key_entry key_table[] = {
    {VK_RETURN, KEY_ENTER, false}, {VK_ESCAPE, KEY_ESC, false}, {VK_BACK, KEY_BACKSPACE, false},
    {VK_TAB, KEY_TAB, false},      {VK_UP, KEY_UP, true},       {VK_DOWN, KEY_DOWN, true},
    {VK_LEFT, KEY_LEFT, true},     {VK_RIGHT, KEY_RIGHT, true}, {VK_HOME, KEY_HOME, true},
    {VK_END, KEY_END, true},       {VK_PRIOR, KEY_PGUP, true},  {VK_NEXT, KEY_PGDN, true},
    {VK_INSERT, KEY_INS, true},    {VK_DELETE, KEY_DEL, true},
};
// The function keys are the window's (window_key_for), never the game's.

bool held(int virtual_key) { return (GetKeyState(virtual_key) & 0x8000) != 0; }

// A Ctrl key went down and nothing else has since: its release is Ctrl alone.
bool ctrl_waiting = false;

FILE* key_log()
{
    static bool opened = false;
    static FILE* log = nullptr;
    if (!opened) {
        opened = true;
        if (const char* path = std::getenv("POKER_KEY_LOG"))
            log = std::fopen(path, "wb");  // "\n" alone, as on Linux
    }
    return log;
}

void emit(int code)
{
    press_type(code);  // after any press made before it
    if (FILE* log = key_log()) {
        std::fprintf(log, "%d\n", code);
        std::fflush(log);
    }
}

}  // namespace

void type_code(int code) { emit(code); }

void log_press(int x, int y, int n)
{
    if (FILE* log = key_log()) {
        std::fprintf(log, "press %d %d %d\n", x, y, n);
        std::fflush(log);
    }
}

void log_line(const char* line)
{
    if (FILE* log = key_log()) {
        std::fprintf(log, "%s\n", line);
        std::fflush(log);
    }
}

void push_keys_for_key(WPARAM virtual_key)
{
    // Held keys repeat as the PC's typematic did: every repeat is a key.
    for (const key_entry& k : key_table) {
        if (k.key != virtual_key)
            continue;
        if (k.extended)
            emit(KEY_EXTENDED);
        emit(k.code);
        return;
    }
}

window_key window_key_for(UINT message, WPARAM virtual_key, LPARAM flags, window_command& command)
{
    command = window_command::none;
    if (message == WM_KEYUP || message == WM_SYSKEYUP) {
        if (virtual_key != VK_CONTROL || !ctrl_waiting)
            return window_key::game;
        ctrl_waiting = false;
        host_key k;
        k.ctrl_alone = true;
        command = window_command_for(k);
        return command == window_command::none ? window_key::game : window_key::window;
    }
    // Any other key on the way (Ctrl+1, AltGr's Alt) makes Ctrl a modifier.
    ctrl_waiting = virtual_key == VK_CONTROL;
    host_key k;
    k.shift = held(VK_SHIFT);
    k.ctrl = held(VK_CONTROL);
    // F10 alone comes as a system key too: the message says whether Alt is down.
    k.alt = (flags & (1 << 29)) != 0;
    if (virtual_key >= VK_F1 && virtual_key <= VK_F12)
        k.function = static_cast<int>(virtual_key - VK_F1) + 1;
    else if (virtual_key == VK_RETURN)
        k.enter = true;
    else
        return window_key::game;
    command = window_command_for(k);
    if (command != window_command::none)
        return window_key::window;
    // Alt+F4 closes the window, as everywhere on Windows; no other function
    // key reaches the game.
    if (k.function == 4 && k.alt)
        return window_key::system;
    return k.function != 0 ? window_key::window : window_key::game;
}

void forget_ctrl_alone() { ctrl_waiting = false; }

void log_command(window_command c)
{
    if (const window_key_help* h = window_key_help_for(c)) {
        char line[64];
        std::snprintf(line, sizeof line, "command %s", h->keys);
        log_line(line);
    }
}

void push_keys_for_char(WPARAM character)
{
    // Only plain ASCII: the old console had no way to send the rest. Enter,
    // Esc, Backspace and Tab come as characters too, but are keys above.
    if (character >= 32 && character <= 126)
        emit(static_cast<int>(character));
}
