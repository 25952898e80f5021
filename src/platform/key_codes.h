// The DOS console's key codes, one table of names for every backend's key
// translation. Extended keys send KEY_EXTENDED and then their second code.
#pragma once

constexpr int KEY_EXTENDED = 0;

constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_TAB = 9;
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESC = 27;

// Second codes of the extended keys (their scan codes).
constexpr int KEY_F1 = 59;
constexpr int KEY_F2 = 60;
constexpr int KEY_F3 = 61;
constexpr int KEY_F4 = 62;
constexpr int KEY_F5 = 63;
constexpr int KEY_F6 = 64;
constexpr int KEY_F7 = 65;
constexpr int KEY_F8 = 66;
constexpr int KEY_F9 = 67;
constexpr int KEY_F10 = 68;
constexpr int KEY_HOME = 71;
constexpr int KEY_UP = 72;
constexpr int KEY_PGUP = 73;
constexpr int KEY_LEFT = 75;
constexpr int KEY_RIGHT = 77;
constexpr int KEY_END = 79;
constexpr int KEY_DOWN = 80;
constexpr int KEY_PGDN = 81;
constexpr int KEY_INS = 82;
constexpr int KEY_DEL = 83;
