// Parser of the headless key scripts.
#include "platform/backends/headless/key_script.h"
#include "platform/key_codes.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// Turns script text into a flat list of items for the headless backend to replay in order. The
// text is cut into tokens at white space and comments, and each token is walked from left to
// right: a plain character becomes one key item, while a <...> group is looked up among the named
// keys or read as a code, wait, click or shot. The first group that fails stops the parse, leaving
// the items before it in the script.
struct named_key {
    const char* name;
    int first;   // -1: a one-code key
    int second;
};

const named_key named_keys[] = {
    {"enter", -1, KEY_ENTER}, {"esc", -1, KEY_ESC}, {"bksp", -1, KEY_BACKSPACE},
    {"tab", -1, KEY_TAB},     {"space", -1, 32},
    {"up", KEY_EXTENDED, KEY_UP},     {"down", KEY_EXTENDED, KEY_DOWN},
    {"left", KEY_EXTENDED, KEY_LEFT}, {"right", KEY_EXTENDED, KEY_RIGHT},
    {"home", KEY_EXTENDED, KEY_HOME}, {"end", KEY_EXTENDED, KEY_END},
    {"pgup", KEY_EXTENDED, KEY_PGUP}, {"pgdn", KEY_EXTENDED, KEY_PGDN},
    {"ins", KEY_EXTENDED, KEY_INS},   {"del", KEY_EXTENDED, KEY_DEL},
    {"f1", KEY_EXTENDED, KEY_F1},     {"f2", KEY_EXTENDED, KEY_F2},
    {"f3", KEY_EXTENDED, KEY_F3},     {"f4", KEY_EXTENDED, KEY_F4},
    {"f5", KEY_EXTENDED, KEY_F5},     {"f6", KEY_EXTENDED, KEY_F6},
    {"f7", KEY_EXTENDED, KEY_F7},     {"f8", KEY_EXTENDED, KEY_F8},
    {"f9", KEY_EXTENDED, KEY_F9},     {"f10", KEY_EXTENDED, KEY_F10},
};

bool all_digits(const std::string& s)
{
    // Eight digits at most keep the value to 99999999, which fits an int, so the callers' atol and
    // casts cannot overflow. A sign or an empty string fails too.
    if (s.empty() || s.size() > 8)
        return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// Shot names become file names: keep them to plain names inside the folder.
bool safe_shot_name(const std::string& s)
{
    // Refusing a leading dot rules out "..", and the loop below lets no path separator through.
    if (s.empty() || s.size() > 64 || s[0] == '.')
        return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.')
            return false;
    return true;
}

// "X,Y": a pixel of the 640x480 picture.
bool parse_click(const std::string& at, std::vector<script_item>& items)
{
    size_t comma = at.find(',');
    if (comma == std::string::npos)
        return false;
    std::string xs = at.substr(0, comma), ys = at.substr(comma + 1);
    if (!all_digits(xs) || !all_digits(ys))
        return false;
    long x = std::atol(xs.c_str()), y = std::atol(ys.c_str());
    if (x >= 640 || y >= 480)
        return false;
    // Packs both coordinates into one int: "10,2" becomes 2 * 640 + 10 = 1290, which the backend
    // splits again with % and /. An x of 640 or more would spill into the next row.
    items.push_back({script_item::click, static_cast<int>(y * 640 + x)});
    return true;
}

bool parse_name(const std::string& name, key_script& script)
{
    std::vector<script_item>& items = script.items;
    for (const named_key& k : named_keys) {
        if (name == k.name) {
            // An extended key is two items, prefix first: <up> gives KEY_EXTENDED, then KEY_UP.
            if (k.first >= 0)
                items.push_back({script_item::key, k.first});
            items.push_back({script_item::key, k.second});
            return true;
        }
    }
    // Also the way to type characters the syntax takes for itself, such as <code:60> for '<' and
    // <code:35> for '#'.
    if (name.compare(0, 5, "code:") == 0 && all_digits(name.substr(5))) {
        long v = std::atol(name.c_str() + 5);
        if (v > 255)
            return false;
        items.push_back({script_item::key, static_cast<int>(v)});
        return true;
    }
    if (name.compare(0, 5, "wait:") == 0 && all_digits(name.substr(5))) {
        items.push_back({script_item::wait, static_cast<int>(std::atol(name.c_str() + 5))});
        return true;
    }
    if (name.compare(0, 6, "click:") == 0)
        return parse_click(name.substr(6), items);
    if (name.compare(0, 5, "shot:") == 0 && safe_shot_name(name.substr(5))) {
        // The index is taken before the name is appended, so it points at the entry added next.
        items.push_back({script_item::shot, static_cast<int>(script.shot_names.size())});
        script.shot_names.push_back(name.substr(5));
        return true;
    }
    return false;
}

}  // namespace

bool parse_key_script(const std::string& text, key_script& script, std::string& error)
{
    script.items.clear();
    script.shot_names.clear();
    // No item takes less than one character of text, so this reserve is an upper bound; the excess
    // is given back at the end.
    script.items.reserve(text.size());
    int line = 1;
    size_t i = 0, n = text.size();
    while (i < n) {
        char c = text[i];
        if (c == '\n') {
            line++;
            i++;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            i++;
            continue;
        }
        if (c == '#') {
            // Stops on the newline without consuming it, so that the branch above still counts the
            // line.
            while (i < n && text[i] != '\n')
                i++;
            continue;
        }
        // One token: up to the next white space or comment.
        size_t start = i;
        while (i < n && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != '#')
            i++;
        std::string token = text.substr(start, i - start);
        size_t j = 0;
        while (j < token.size()) {
            if (token[j] != '<') {
                // The cast keeps bytes above 127 as codes 128..255 instead of negative values.
                script.items.push_back({script_item::key, static_cast<unsigned char>(token[j])});
                j++;
                continue;
            }
            // The search stays inside the token, so a group holding a space or '#' has no '>' and
            // is refused.
            size_t close = token.find('>', j);
            if (close == std::string::npos ||
                !parse_name(token.substr(j + 1, close - j - 1), script)) {
                error = "bad token '" + token + "' on line " + std::to_string(line);
                return false;
            }
            j = close + 1;
        }
    }
    script.items.shrink_to_fit();
    return true;
}
