// The PC's keys by name: the one table the key scripts, the page's keys and
// the key bar's labels are read from or checked against. The codes are the
// console's (key_codes.h).
#pragma once

struct pc_key {
    const char* name;   // in a key script's brackets: "enter", "up", "f1"
    const char* web;    // the browser's KeyboardEvent.key: "Enter", "ArrowUp"
    const char* label;  // on a key bar: "Enter", "Up"
    int first;          // KEY_EXTENDED for a two-code key, -1 for one code
    int second;         // the code, or the second code
};

// Every named key, in the order the papers list them.
const pc_key* pc_keys(int* count);
// The key of that script name; nullptr for none.
const pc_key* pc_key_named(const char* name);
