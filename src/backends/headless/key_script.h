// Key scripts for the headless runner: typed keys, named keys, waits, shots,
// and presses at picture coordinates. Read item by item, so a script of any length costs only a
// small buffer.
#pragma once
#include <cstdio>
#include <deque>
#include <string>

// The longest wait a script may ask for: a day of banner polling would take
// minutes of real time.
constexpr long max_script_wait_ms = 3600000;

// A window key (say_again): its function key number, and these.
constexpr long window_key_shift = 1 << 5, window_key_ctrl = 1 << 6, window_key_ctrl_alone = 1 << 7;

struct script_item {
    // say_again: a window key, never read by the game (<say-again> is F2,
    // <window:Shift+F4> another).
    enum kind_t : unsigned char { key, wait, shot, click, say_again } kind = key;
    // key: the code 0..255; wait: milliseconds; click: y * 640 + x on the picture;
    // say_again: the window key
    long value = 0;
    std::string name;  // shot: the file name without ".png"
};

class key_script_reader {
public:
    // From a stdio stream (not owned, read from where it stands) or from text.
    explicit key_script_reader(std::FILE* file);
    explicit key_script_reader(const std::string& text);
    key_script_reader(const key_script_reader&) = delete;
    key_script_reader& operator=(const key_script_reader&) = delete;

    // The next item; false at the end of the script or on an error, which
    // error() then names (a malformed token and its line, or a failed read).
    bool next(script_item& item);
    const std::string& error() const { return why; }

private:
    int peek() { return cur < end || fill() ? static_cast<unsigned char>(*cur) : -1; }
    bool fill();
    bool read_token_items();
    bool fail_token(const std::string& reason);

    std::FILE* file = nullptr;
    const char* cur = nullptr;
    const char* end = nullptr;
    char buffer[16384];

    int line = 1;
    bool in_token = false;
    std::string token;              // the current token's first characters, for messages
    std::deque<script_item> ready;  // a named key may stand for two codes
    std::string why;
};

// Parses a whole script without keeping it; on a malformed token or a failed
// read returns false with the reason.
bool check_key_script(key_script_reader& reader, std::string& error);
