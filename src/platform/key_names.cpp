// The PC's keys by name (key_names.h).
#include "platform/key_names.h"
#include "platform/key_codes.h"

#include <cstring>
#include <iterator>

namespace {

// clang-format off
const pc_key keys[] = {
    {"enter", "Enter",      "Enter", -1, KEY_ENTER},
    {"esc",   "Escape",     "Esc",   -1, KEY_ESC},
    {"bksp",  "Backspace",  "Bksp",  -1, KEY_BACKSPACE},
    {"tab",   "Tab",        "Tab",   -1, KEY_TAB},
    {"space", " ",          "Space", -1, ' '},
    {"up",    "ArrowUp",    "Up",    KEY_EXTENDED, KEY_UP},
    {"down",  "ArrowDown",  "Down",  KEY_EXTENDED, KEY_DOWN},
    {"left",  "ArrowLeft",  "Left",  KEY_EXTENDED, KEY_LEFT},
    {"right", "ArrowRight", "Right", KEY_EXTENDED, KEY_RIGHT},
    {"home",  "Home",       "Home",  KEY_EXTENDED, KEY_HOME},
    {"end",   "End",        "End",   KEY_EXTENDED, KEY_END},
    {"pgup",  "PageUp",     "PgUp",  KEY_EXTENDED, KEY_PGUP},
    {"pgdn",  "PageDown",   "PgDn",  KEY_EXTENDED, KEY_PGDN},
    {"ins",   "Insert",     "Ins",   KEY_EXTENDED, KEY_INS},
    {"del",   "Delete",     "Del",   KEY_EXTENDED, KEY_DEL},
    {"f1",    "F1",         "F1",    KEY_EXTENDED, KEY_F1},
    {"f2",    "F2",         "F2",    KEY_EXTENDED, KEY_F2},
    {"f3",    "F3",         "F3",    KEY_EXTENDED, KEY_F3},
    {"f4",    "F4",         "F4",    KEY_EXTENDED, KEY_F4},
    {"f5",    "F5",         "F5",    KEY_EXTENDED, KEY_F5},
    {"f6",    "F6",         "F6",    KEY_EXTENDED, KEY_F6},
    {"f7",    "F7",         "F7",    KEY_EXTENDED, KEY_F7},
    {"f8",    "F8",         "F8",    KEY_EXTENDED, KEY_F8},
    {"f9",    "F9",         "F9",    KEY_EXTENDED, KEY_F9},
    {"f10",   "F10",        "F10",   KEY_EXTENDED, KEY_F10},
};
// clang-format on

}  // namespace

// Stores the entry count through count unconditionally, so count must not be null. std::size takes
// it from the array itself, 25 as the table stands, so a new row needs no change here.
const pc_key* pc_keys(int* count)
{
    *count = static_cast<int>(std::size(keys));
    // The table has static storage: the pointer stays good for the whole program and the caller
    // must not free it.
    return keys;
}

// Matches the script name exactly, case included: "f1" finds its row, "F1" does not. strcmp needs
// name to be a non-null, terminated string.
const pc_key* pc_key_named(const char* name)
{
    // k must stay a reference: &k is returned, and a by-value copy would leave the caller a
    // dangling pointer.
    for (const pc_key& k : keys)
        if (std::strcmp(k.name, name) == 0)
            return &k;
    // Labels and browser names end here too, as with "PgUp" or "ArrowUp", so callers must test the
    // result before using it.
    return nullptr;
}
