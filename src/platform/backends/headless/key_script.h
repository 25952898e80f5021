// Key scripts for the headless runner: typed keys, named keys, waits, shots,
// and presses at picture coordinates.
#pragma once
#include <string>
#include <vector>

// Kept small: a long script holds one of these per key.
struct script_item {
    enum kind_t : unsigned char { key, wait, shot, click } kind;
    // key: the code 0..255; wait: milliseconds; shot: index into shot_names;
    // click: y * 640 + x on the picture
    int value;
};

struct key_script {
    std::vector<script_item> items;
    std::vector<std::string> shot_names;
};

// Parses a whole script; on a malformed token returns false with a message
// naming the token and its line.
bool parse_key_script(const std::string& text, key_script& script, std::string& error);
