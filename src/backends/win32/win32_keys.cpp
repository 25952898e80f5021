// Window key messages to DOS console codes: one table, queued in arrival order.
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
    {VK_INSERT, KEY_INS, true},    {VK_DELETE, KEY_DEL, true},  {VK_F1, KEY_F1, true},
    {VK_F3, KEY_F3, true},         {VK_F4, KEY_F4, true},       {VK_F5, KEY_F5, true},
    {VK_F6, KEY_F6, true},         {VK_F7, KEY_F7, true},       {VK_F8, KEY_F8, true},
    {VK_F9, KEY_F9, true},         {VK_F10, KEY_F10, true},
};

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

void push_keys_for_char(WPARAM character)
{
    // Only plain ASCII: the old console had no way to send the rest. Enter,
    // Esc, Backspace and Tab come as characters too, but are keys above.
    if (character >= 32 && character <= 126)
        emit(static_cast<int>(character));
}
