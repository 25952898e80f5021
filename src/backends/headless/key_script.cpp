// Reader of the headless key scripts, one item at a time from a file or text.
#include "backends/headless/key_script.h"
#include "platform/key_codes.h"
#include "platform/key_names.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Longer names than this inside angle brackets are not names at all.
constexpr size_t max_name_length = 80;
// How much of a bad token an error message quotes.
constexpr size_t quoted_length = 60;

bool all_digits(const std::string& s)
{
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
    if (s.empty() || s.size() > 64 || s[0] == '.')
        return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.')
            return false;
    return true;
}

// "X,Y": a pixel of the 640x480 picture.
bool parse_click(const std::string& at, std::deque<script_item>& out)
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
    script_item item;
    item.kind = script_item::click;
    item.value = y * 640 + x;
    out.push_back(item);
    return true;
}

script_item key_item(int code)
{
    script_item item;
    item.kind = script_item::key;
    item.value = code;
    return item;
}

// A window key as its help names it ("F5", "Shift+F9", "Ctrl"), as
// script_item's value; -1 for anything else.
long window_key_value(std::string name)
{
    long value = 0;
    if (name == "Ctrl")
        return window_key_ctrl_alone;
    for (const char* mod : {"Shift+", "Ctrl+"}) {
        size_t size = std::strlen(mod);
        if (name.compare(0, size, mod) == 0) {
            value |= mod[0] == 'S' ? window_key_shift : window_key_ctrl;
            name = name.substr(size);
        }
    }
    if (name.size() < 2 || name[0] != 'F' || !all_digits(name.substr(1)))
        return -1;
    long f = std::atol(name.c_str() + 1);
    return f >= 1 && f <= 12 ? value | f : -1;
}

// Every name the brackets may hold; false (with a reason when there is more to
// say than "bad token") for anything else.
bool parse_name(const std::string& name, std::deque<script_item>& out, std::string& reason)
{
    if (const pc_key* k = pc_key_named(name.c_str())) {
        if (k->first >= 0)
            out.push_back(key_item(k->first));
        out.push_back(key_item(k->second));
        return true;
    }
    if (name.compare(0, 5, "code:") == 0 && all_digits(name.substr(5))) {
        long v = std::atol(name.c_str() + 5);
        if (v > 255)
            return false;
        out.push_back(key_item(static_cast<int>(v)));
        return true;
    }
    if (name.compare(0, 5, "wait:") == 0 && all_digits(name.substr(5))) {
        script_item item;
        item.kind = script_item::wait;
        item.value = std::atol(name.c_str() + 5);
        // Mended: waits past an hour are refused; polling that long takes minutes.
        if (item.value > max_script_wait_ms) {
            reason =
                "a wait may last one hour (" + std::to_string(max_script_wait_ms) + " ms) at most";
            return false;
        }
        out.push_back(item);
        return true;
    }
    if (name == "say-again") {
        script_item item;
        item.kind = script_item::say_again;
        item.value = 2;  // F2
        out.push_back(item);
        return true;
    }
    if (name.compare(0, 7, "window:") == 0) {
        script_item item;
        item.kind = script_item::say_again;
        item.value = window_key_value(name.substr(7));
        if (item.value < 0)
            return false;
        out.push_back(item);
        return true;
    }
    if (name.compare(0, 6, "click:") == 0)
        return parse_click(name.substr(6), out);
    if (name.compare(0, 5, "shot:") == 0 && safe_shot_name(name.substr(5))) {
        script_item item;
        item.kind = script_item::shot;
        item.name = name.substr(5);
        out.push_back(std::move(item));
        return true;
    }
    return false;
}

bool ends_token(int c) { return c < 0 || std::isspace(c) || c == '#'; }

// Mended: a token as a message can show it: the first characters, unprintable
// bytes written as \xHH, so a stray binary file cannot garble the terminal.
std::string printable(const std::string& token)
{
    std::string out;
    size_t n = token.size() < quoted_length ? token.size() : quoted_length;
    for (size_t i = 0; i < n; i++) {
        unsigned char c = static_cast<unsigned char>(token[i]);
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 32 || c > 126) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (token.size() > quoted_length)
        out += "...";
    return out;
}

}  // namespace

key_script_reader::key_script_reader(std::FILE* f) : file(f) {}

key_script_reader::key_script_reader(const std::string& text)
        : cur(text.data()), end(text.data() + text.size())
{}

bool key_script_reader::fill()
{
    if (!file || !why.empty())
        return false;
    size_t n = std::fread(buffer, 1, sizeof buffer, file);
    if (n == 0) {
        if (std::ferror(file))
            why = std::string("cannot read the key script: ") + std::strerror(errno);
        return false;
    }
    cur = buffer;
    end = buffer + n;
    return true;
}

bool key_script_reader::next(script_item& item)
{
    while (ready.empty()) {
        if (!why.empty())
            return false;
        if (in_token) {
            if (!read_token_items())
                return false;
            continue;
        }
        int c = peek();
        if (c < 0)
            return false;
        if (c == '#') {
            while ((c = peek()) >= 0 && c != '\n')
                cur++;
            continue;
        }
        if (c == '\n')
            line++;
        if (std::isspace(c)) {
            cur++;
            continue;
        }
        // One token: up to the next white space or comment.
        in_token = true;
        token.clear();
    }
    item = std::move(ready.front());
    ready.pop_front();
    return true;
}

// Reads the next key (or bracketed name) of the current token.
bool key_script_reader::read_token_items()
{
    auto take = [this](int c) {
        cur++;
        if (token.size() <= quoted_length)
            token += static_cast<char>(c);
    };
    int c = peek();
    if (ends_token(c)) {
        in_token = false;
        return why.empty();
    }
    take(c);
    if (c != '<') {
        ready.push_back(key_item(c));
        return true;
    }
    std::string name;
    for (;;) {
        c = peek();
        if (ends_token(c) || name.size() > max_name_length)
            return fail_token("");
        take(c);
        if (c == '>')
            break;
        name += static_cast<char>(c);
    }
    std::string reason;
    if (!parse_name(name, ready, reason))
        return fail_token(reason);
    return true;
}

bool key_script_reader::fail_token(const std::string& reason)
{
    if (!why.empty())
        return false;  // the read itself failed
    // The rest of the token, as far as the message quotes it.
    for (int c; token.size() <= quoted_length && !ends_token(c = peek());) {
        token += static_cast<char>(c);
        cur++;
    }
    if (!why.empty())
        return false;
    why = "bad token '" + printable(token) + "' on line " + std::to_string(line);
    if (!reason.empty())
        why += ": " + reason;
    ready.clear();
    return false;
}

bool check_key_script(key_script_reader& reader, std::string& error)
{
    script_item item;
    while (reader.next(item)) {
    }
    error = reader.error();
    return error.empty();
}
