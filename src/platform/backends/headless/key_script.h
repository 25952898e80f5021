// Key scripts for the headless runner: typed keys, named keys, waits, shots.
#pragma once
#include <string>
#include <vector>

struct script_item {
    enum kind_t { key, wait, shot } kind;
    int code = 0;      // key: 0..255
    long ms = 0;       // wait
    std::string name;  // shot
    int line = 0;
};

// Parses a whole script; on a malformed token returns false with a message
// naming the token and its line.
bool parse_key_script(const std::string& text, std::vector<script_item>& items, std::string& error);
