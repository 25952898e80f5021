// The one table of the PC's keys (platform/key_names.h) against every other
// place that names keys: the key scripts' parser, the page's keyboard, the
// two windows' key tables, the key bar's labels and the README's list of
// script names. A key added or changed in one place and not the others fails
// here.
#include "backends/headless/key_script.h"
#include "harness.h"
#include "platform/key_codes.h"
#include "platform/key_names.h"
#include "shell/placement.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string source_file(const std::string& rel)
{
    std::ifstream in(std::string(POKER_SOURCE_DIR) + "/" + rel, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<int> codes_of(const pc_key& k)
{
    std::vector<int> c;
    if (k.first >= 0)
        c.push_back(k.first);
    c.push_back(k.second);
    return c;
}

std::vector<const pc_key*> table()
{
    int n = 0;
    const pc_key* keys = pc_keys(&n);
    std::vector<const pc_key*> out;
    for (int i = 0; i < n; i++)
        out.push_back(&keys[i]);
    return out;
}

// The console's codes as the old PC sent them, written out here apart from
// the table: Enter 13, Esc 27, Backspace 8, Tab 9, the extended keys 0 and
// their scan code.
TEST(KeyTable, EachKeyHasThePcsCodes)
{
    const std::map<std::string, std::vector<int>> pc = {
        {"enter", {13}},    {"esc", {27}},     {"bksp", {8}},     {"tab", {9}},
        {"space", {32}},    {"up", {0, 72}},   {"down", {0, 80}}, {"left", {0, 75}},
        {"right", {0, 77}}, {"home", {0, 71}}, {"end", {0, 79}},  {"pgup", {0, 73}},
        {"pgdn", {0, 81}},  {"ins", {0, 82}},  {"del", {0, 83}},  {"f1", {0, 59}},
        {"f2", {0, 60}},    {"f3", {0, 61}},   {"f4", {0, 62}},   {"f5", {0, 63}},
        {"f6", {0, 64}},    {"f7", {0, 65}},   {"f8", {0, 66}},   {"f9", {0, 67}},
        {"f10", {0, 68}},
    };
    EXPECT_EQ(table().size(), pc.size());
    for (const pc_key* k : table()) {
        auto it = pc.find(k->name);
        ASSERT_NE(it, pc.end()) << k->name;
        EXPECT_EQ(codes_of(*k), it->second) << k->name;
        EXPECT_EQ(pc_key_named(k->name), k);
    }
    EXPECT_EQ(pc_key_named("nothing"), nullptr);
}

// The parser types each named key as the table says.
TEST(KeyTable, TheScriptsTypeTheTablesCodes)
{
    for (const pc_key* k : table()) {
        std::string text = std::string("<") + k->name + ">";
        key_script_reader script(text);
        std::vector<int> got;
        script_item item;
        while (script.next(item))
            if (item.kind == script_item::key)
                got.push_back(static_cast<int>(item.value));
        EXPECT_EQ(script.error(), "") << text;
        EXPECT_EQ(got, codes_of(*k)) << text;
    }
}

// web/keys.js: each key it names types the table's codes, and it names every
// key the table gives a browser name, but Tab (the page's own) and the space
// (a character like any other).
TEST(KeyTable, ThePagesKeysAreTheTables)
{
    std::string js = source_file("web/keys.js");
    size_t at = js.find("var named_keys = {");
    ASSERT_NE(at, std::string::npos);
    std::string block = js.substr(at, js.find("};", at) - at);
    std::regex entry(R"((\w+): \[([0-9, ]+)\])");
    std::map<std::string, std::vector<int>> page;
    for (std::sregex_iterator it(block.begin(), block.end(), entry), end; it != end; ++it) {
        std::vector<int> codes;
        std::stringstream list((*it)[2].str());
        for (std::string n; std::getline(list, n, ',');)
            codes.push_back(std::stoi(n));
        page[(*it)[1]] = codes;
    }
    std::set<std::string> named;
    for (const pc_key* k : table()) {
        std::string web = k->web;
        if (web == "Tab" || web == " ")
            continue;
        named.insert(web);
        ASSERT_TRUE(page.count(web)) << "web/keys.js lacks " << web;
        EXPECT_EQ(page[web], codes_of(*k)) << web;
    }
    for (const auto& p : page)
        EXPECT_TRUE(named.count(p.first)) << "web/keys.js names " << p.first;
    // The typing field's Backspace and Enter come from that table too.
    std::string pointer = source_file("web/pointer.js");
    EXPECT_EQ(pointer.find("codes.push(8)"), std::string::npos);
    EXPECT_EQ(pointer.find("codes.push(13)"), std::string::npos);
}

// web/first.js keeps from the browser, before the page's scripts have run, every key the
// table gives a browser name (but Tab, the page's own): its rule's patterns, read from
// the script, against the table.
TEST(KeyTable, ThePagesFirstMomentsKeepTheTablesKeys)
{
    std::string js = source_file("web/first.js");
    auto pattern = [&](const std::string& before, const std::string& after) {
        size_t at = js.find(before);
        EXPECT_NE(at, std::string::npos) << before;
        at = js.find('/', at + before.size());
        size_t end = js.find(after, at);
        EXPECT_NE(end, std::string::npos) << after;
        return std::regex(js.substr(at + 1, end - at - 2));
    };
    std::regex window_key = pattern("var window_key =", ";");
    std::regex named = pattern("event.key.length === 1 ||", ".test(event.key)");
    int kept = 0;
    for (const pc_key* k : table()) {
        std::string web = k->web;
        if (web == "Tab" || web.empty())
            continue;
        EXPECT_TRUE(web.size() == 1 || std::regex_match(web, window_key) ||
                    std::regex_match(web, named))
            << "web/first.js lets " << web << " through to the browser";
        kept++;
    }
    EXPECT_GT(kept, 20);
}

// The windows' tables send each key as the PC did: a two-code key with the
// 0 first. Their key names are written out here, apart from both.
TEST(KeyTable, TheWindowsKeysAreTheTables)
{
    const struct {
        const char* file;
        const char* prefix;
        std::map<std::string, std::string> names;  // the system's key -> the script's
    } windows[] = {
        {"src/backends/sdl/sdl_keys.cpp",
         "SDLK_",
         {{"RETURN", "enter"},  {"KP_ENTER", "enter"}, {"ESCAPE", "esc"}, {"BACKSPACE", "bksp"},
          {"TAB", "tab"},       {"UP", "up"},          {"DOWN", "down"},  {"LEFT", "left"},
          {"RIGHT", "right"},   {"HOME", "home"},      {"END", "end"},    {"PAGEUP", "pgup"},
          {"PAGEDOWN", "pgdn"}, {"INSERT", "ins"},     {"DELETE", "del"}, {"KP_8", "up"},
          {"KP_2", "down"},     {"KP_4", "left"},      {"KP_6", "right"}, {"KP_7", "home"},
          {"KP_1", "end"},      {"KP_9", "pgup"},      {"KP_3", "pgdn"},  {"KP_0", "ins"},
          {"KP_PERIOD", "del"}}},
        {"src/backends/win32/win32_keys.cpp",
         "VK_",
         {{"RETURN", "enter"},
          {"ESCAPE", "esc"},
          {"BACK", "bksp"},
          {"TAB", "tab"},
          {"UP", "up"},
          {"DOWN", "down"},
          {"LEFT", "left"},
          {"RIGHT", "right"},
          {"HOME", "home"},
          {"END", "end"},
          {"PRIOR", "pgup"},
          {"NEXT", "pgdn"},
          {"INSERT", "ins"},
          {"DELETE", "del"}}},
    };
    // The constants' names in key_codes.h, by the script's name.
    const std::map<std::string, std::string> constant = {
        {"enter", "KEY_ENTER"}, {"esc", "KEY_ESC"},     {"bksp", "KEY_BACKSPACE"},
        {"tab", "KEY_TAB"},     {"up", "KEY_UP"},       {"down", "KEY_DOWN"},
        {"left", "KEY_LEFT"},   {"right", "KEY_RIGHT"}, {"home", "KEY_HOME"},
        {"end", "KEY_END"},     {"pgup", "KEY_PGUP"},   {"pgdn", "KEY_PGDN"},
        {"ins", "KEY_INS"},     {"del", "KEY_DEL"},
    };
    for (const auto& w : windows) {
        std::string src = source_file(w.file);
        std::regex row("\\{" + std::string(w.prefix) + R"((\w+), (KEY_\w+), (true|false)\})");
        int rows = 0;
        for (std::sregex_iterator it(src.begin(), src.end(), row), end; it != end; ++it, ++rows) {
            std::string sys = (*it)[1], code = (*it)[2];
            bool extended = (*it)[3] == "true";
            auto name = w.names.find(sys);
            ASSERT_NE(name, w.names.end()) << w.file << " maps " << sys;
            EXPECT_EQ(code, constant.at(name->second)) << w.file << " " << sys;
            const pc_key* k = pc_key_named(name->second.c_str());
            ASSERT_NE(k, nullptr);
            EXPECT_EQ(extended, k->first == KEY_EXTENDED) << w.file << " " << sys;
        }
        EXPECT_GE(rows, 14) << w.file;
    }
}

// The key bar's keys that are PC keys carry the table's labels.
TEST(KeyTable, TheBarsLabelsAreTheTables)
{
    for (press_typing_kind typing : {press_types_digits, press_types_name}) {
        shell_layout l = lay_out_window(1280, 1200, look::sharp, true, typing);
        ASSERT_FALSE(l.keys.empty());
        for (const bar_key& b : l.keys) {
            if (b.count == 0 || b.codes[0] == bar_same_bet)
                continue;
            std::vector<int> codes(b.codes, b.codes + b.count);
            for (const pc_key* k : table()) {
                if (codes_of(*k) == codes && k->second != ' ') {
                    EXPECT_STREQ(b.label, k->label);
                }
            }
        }
    }
}

// The README's list of the names a script's brackets take is the table's.
TEST(KeyTable, TheReadmeListsTheTablesNames)
{
    std::string readme = source_file("README.md");
    size_t at = readme.find("names in angle brackets are keys:");
    ASSERT_NE(at, std::string::npos);
    std::string list = readme.substr(at, readme.find("<code:N>", at) - at);
    for (const pc_key* k : table()) {
        std::string n = k->name;
        bool listed = list.find("<" + n + ">") != std::string::npos ||
            (n.size() > 1 && n[0] == 'f' && std::isdigit(static_cast<unsigned char>(n[1])));
        EXPECT_TRUE(listed) << "README does not list <" << n << ">";
    }
    // The function keys as a range, which must be the table's first and last.
    EXPECT_NE(list.find("<f1>`…`<f10>"), std::string::npos);
    EXPECT_NE(pc_key_named("f10"), nullptr);
    EXPECT_EQ(pc_key_named("f11"), nullptr);
}

}  // namespace
