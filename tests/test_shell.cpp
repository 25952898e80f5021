// The window shell's placement rules as tables worked out by hand from the
// rules: the picture at the largest whole factor (sharp, scan lines) or the
// largest 4:3 rectangle (smooth); with the key bar, the picture keeps its
// scale where the tallest bar (a save's name: four rows) fits below it, with
// keys as large as that room allows (44 at most), and otherwise steps down
// to the largest 4:3 rectangle above the screen's own bar, its keys a
// twentieth of the window's height (24 to 44). A key is as wide as it is
// high or as its label (8 pixels a letter) and a fifth of the key size each
// side; keys and the band's edges a key size / 11 apart; each row centred.
#include "shell/placement.h"
#include "shell/shell_c.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct rect {
    int x, y, w, h;
};

void expect_rect(const shell_rect& got, rect want, const std::string& what)
{
    EXPECT_EQ(got.x, want.x) << what;
    EXPECT_EQ(got.y, want.y) << what;
    EXPECT_EQ(got.w, want.w) << what;
    EXPECT_EQ(got.h, want.h) << what;
}

const bar_key* key_labelled(const shell_layout& l, const char* label)
{
    for (const bar_key& k : l.keys)
        if (std::strcmp(k.label, label) == 0)
            return &k;
    return nullptr;
}

TEST(Shell, PictureBarAndKeysByWindowLookAndScreen)
{
    const press_typing_kind none = press_types_nothing, bet = press_types_digits,
                            name = press_types_name;
    struct key_place {
        const char* label;
        rect box;
    };
    const struct {
        const char* what;
        int width, height;
        look l;
        bool bar;
        press_typing_kind typing;
        rect picture;
        bool whole, scan_lines;
        rect band;
        int key_size;
        int keys;
        key_place first, other;
    } cases[] = {
        {"640x480 sharp, no bar",
         640,
         480,
         look::sharp,
         false,
         bet,
         {0, 0, 640, 480},
         true,
         false,
         {0, 0, 0, 0},
         0,
         0,
         {nullptr, {}},
         {nullptr, {}}},
        {"1280x960 scan lines: room for them",
         1280,
         960,
         look::scan_lines,
         false,
         none,
         {0, 0, 1280, 960},
         true,
         true,
         {0, 0, 0, 0},
         0,
         0,
         {nullptr, {}},
         {nullptr, {}}},
        {"896x672 smooth: 1.4 times",
         896,
         672,
         look::smooth,
         false,
         none,
         {0, 0, 896, 672},
         false,
         false,
         {0, 0, 0, 0},
         0,
         0,
         {nullptr, {}},
         {nullptr, {}}},
        {"896x672 sharp: whole factor 1, centred",
         896,
         672,
         look::sharp,
         false,
         none,
         {128, 96, 640, 480},
         true,
         false,
         {0, 0, 0, 0},
         0,
         0,
         {nullptr, {}},
         {nullptr, {}}},
        {"896x672 scan lines: no room, drawn sharp",
         896,
         672,
         look::scan_lines,
         false,
         none,
         {128, 96, 640, 480},
         true,
         false,
         {0, 0, 0, 0},
         0,
         0,
         {nullptr, {}},
         {nullptr, {}}},
        // 480 + the tallest bar: 4 rows of 44 + 5 gaps of 4 = 196.
        {"640x676 bet: 44-pixel keys below the picture",
         640,
         676,
         look::sharp,
         true,
         bet,
         {0, 0, 640, 480},
         true,
         false,
         {0, 480, 640, 196},
         44,
         19,
         // Row 1: ten digits of 44, Bksp 48, Enter 56, 11 gaps: 588, from 26.
         {"1", {26, 484, 44, 44}},
         // Row 2 from 80: Esc 44, Up 44, Down 48, then Same bet 80 wide.
         {"Same bet", {228, 532, 80, 44}}},
        {"640x676 bet: Full screen ends row 2",
         640,
         676,
         look::sharp,
         true,
         bet,
         {0, 0, 640, 480},
         true,
         false,
         {0, 480, 640, 196},
         44,
         19,
         {"Enter", {558, 484, 56, 44}},
         {"Full screen", {456, 532, 104, 44}}},
        {"640x676 name: 13 letters a row from 10",
         640,
         676,
         look::sharp,
         true,
         name,
         {0, 0, 640, 480},
         true,
         false,
         {0, 480, 640, 196},
         44,
         43,
         {"A", {10, 484, 44, 44}},
         // Row 4 from 104: Space three keys wide.
         {"Space", {104, 628, 132, 44}}},
        {"640x676 menu: the band kept, no keys",
         640,
         676,
         look::sharp,
         true,
         none,
         {0, 0, 640, 480},
         true,
         false,
         {0, 480, 640, 196},
         44,
         0,
         {nullptr, {}},
         {nullptr, {}}},
        {"640x480 menu: no room, no band",
         640,
         480,
         look::sharp,
         true,
         none,
         {0, 0, 640, 480},
         true,
         false,
         {0, 0, 0, 0},
         0,
         0,
         {nullptr, {}},
         {nullptr, {}}},
        // 24-pixel keys 2 apart: 4 rows are 106; the picture 4:3 in 640x374.
        {"640x480 name: the picture steps down",
         640,
         480,
         look::sharp,
         true,
         name,
         {71, 0, 498, 374},
         false,
         false,
         {0, 374, 640, 106},
         24,
         43,
         {"A", {152, 376, 24, 24}},
         // Row 3 from 145: ten digits of 24, Bksp 40, then Enter 48.
         {"Enter", {447, 428, 48, 24}}},
        {"640x480 bet: two rows of 24",
         640,
         480,
         look::smooth,
         true,
         bet,
         {36, 0, 568, 426},
         false,
         false,
         {0, 426, 640, 54},
         24,
         19,
         {"1", {145, 428, 24, 24}},
         // Row 2 from 122: Esc 32, Up 24, Down 40.
         {"Same bet", {224, 454, 72, 24}}},
        // 960 / 20 = 48, held at 44: 2 rows are 100; 4:3 in 1280x860.
        {"1280x960 scan lines, bet: stepped down, said",
         1280,
         960,
         look::scan_lines,
         true,
         bet,
         {67, 0, 1146, 860},
         false,
         false,
         {0, 860, 1280, 100},
         44,
         19,
         {"1", {346, 864, 44, 44}},
         {"Esc", {400, 912, 44, 44}}},
        // Room 120 below 960: 27-pixel keys (4 x 29 + 2 = 118); 28 would be 122.
        {"1920x1080 bet: keys as large as the room",
         1920,
         1080,
         look::sharp,
         true,
         bet,
         {320, 1, 1280, 960},
         true,
         false,
         {0, 962, 1920, 118},
         27,
         19,
         {"1", {0, 0, 0, 0}},
         {nullptr, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        shell_layout l = lay_out_window(c.width, c.height, c.l, c.bar, c.typing);
        expect_rect(l.picture, c.picture, "picture");
        EXPECT_EQ(l.whole, c.whole);
        EXPECT_EQ(l.scan_lines, c.scan_lines);
        EXPECT_NEAR(l.scale, c.picture.w / 640.0, 1e-9);
        expect_rect(l.bar, c.band, "band");
        EXPECT_EQ(l.key_size, c.key_size);
        EXPECT_EQ(static_cast<int>(l.keys.size()), c.keys);
        for (const key_place& p : {c.first, c.other}) {
            if (!p.label || p.box.w == 0)
                continue;
            const bar_key* k = key_labelled(l, p.label);
            ASSERT_NE(k, nullptr) << p.label;
            expect_rect(k->box, p.box, p.label);
        }
        // Every key: on the band, off the picture, clear of the others, at
        // least 24 square, 44 where the window has room for the picture.
        for (size_t i = 0; i < l.keys.size(); i++) {
            const shell_rect& b = l.keys[i].box;
            EXPECT_GE(b.h, smallest_key) << l.keys[i].label;
            EXPECT_GE(b.w, b.h) << l.keys[i].label;
            if (c.height - c.picture.h >= 196) {
                EXPECT_GE(b.h, roomy_key) << l.keys[i].label;
            }
            EXPECT_TRUE(b.x >= 0 && b.x + b.w <= c.width && b.y >= l.bar.y &&
                        b.y + b.h <= l.bar.y + l.bar.h)
                << l.keys[i].label;
            EXPECT_GE(b.y, l.picture.y + l.picture.h) << l.keys[i].label;
            for (size_t j = 0; j < i; j++) {
                const shell_rect& o = l.keys[j].box;
                EXPECT_FALSE(b.x < o.x + o.w && o.x < b.x + b.w && b.y < o.y + o.h &&
                             o.y < b.y + b.h)
                    << l.keys[i].label << " over " << l.keys[j].label;
            }
        }
    }
}

// What each key types: the game's codes (extended keys as 0 then the scan
// code), Same bet's stand-in, or a window command and no code.
TEST(Shell, WhatTheKeysType)
{
    const struct {
        press_typing_kind typing;
        const char* label;
        int codes[2];
        int count;
        window_command command;
    } cases[] = {
        {press_types_digits, "7", {'7'}, 1, window_command::none},
        {press_types_digits, "Bksp", {8}, 1, window_command::none},
        {press_types_digits, "Enter", {13}, 1, window_command::none},
        {press_types_digits, "Esc", {27}, 1, window_command::none},
        {press_types_digits, "Up", {0, 72}, 2, window_command::none},
        {press_types_digits, "Down", {0, 80}, 2, window_command::none},
        {press_types_digits, "Same bet", {bar_same_bet}, 1, window_command::none},
        {press_types_digits, "Look", {}, 0, window_command::next_look},
        {press_types_digits, "Say again", {}, 0, window_command::say_again},
        {press_types_digits, "Full screen", {}, 0, window_command::full_screen},
        {press_types_name, "A", {'A'}, 1, window_command::none},
        {press_types_name, "Z", {'Z'}, 1, window_command::none},
        {press_types_name, "0", {'0'}, 1, window_command::none},
        {press_types_name, "Space", {' '}, 1, window_command::none},
        {press_types_name, "Look", {}, 0, window_command::next_look},
    };
    for (const auto& c : cases) {
        shell_layout l = lay_out_window(1280, 1200, look::sharp, true, c.typing);
        const bar_key* k = key_labelled(l, c.label);
        ASSERT_NE(k, nullptr) << c.label;
        EXPECT_EQ(k->count, c.count) << c.label;
        for (int i = 0; i < c.count; i++)
            EXPECT_EQ(k->codes[i], c.codes[i]) << c.label;
        EXPECT_EQ(k->command, c.command) << c.label;
        // A press in the key's middle finds it; its edge's outside does not.
        int mid = bar_key_at(l, k->box.x + k->box.w / 2, k->box.y + k->box.h / 2);
        EXPECT_EQ(&l.keys[static_cast<size_t>(mid)], k) << c.label;
        EXPECT_NE(bar_key_at(l, k->box.x - 1, k->box.y), mid) << c.label;
    }
    // The name screen has every letter, every digit and no Same bet.
    shell_layout l = lay_out_window(640, 676, look::sharp, true, press_types_name);
    for (char ch = 'A'; ch <= 'Z'; ch++)
        EXPECT_NE(key_labelled(l, std::string(1, ch).c_str()), nullptr) << ch;
    EXPECT_EQ(key_labelled(l, "Same bet"), nullptr);
}

// The page's plain C functions give the same layout as the rules above.
TEST(Shell, TheCFunctionsGiveTheSameLayout)
{
    // 640x480, smooth (1), bar shown, a bet (1): the stepped-down case.
    ASSERT_EQ(shell_lay_out(640, 480, 1, 1, 1), 19);
    const int picture[] = {36, 0, 568, 426};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(shell_picture(i), picture[i]) << i;
    EXPECT_EQ(shell_picture(4), 0);
    EXPECT_EQ(shell_picture(5), 887);  // 568 / 640
    EXPECT_EQ(shell_bar(1), 426);
    EXPECT_EQ(shell_bar(3), 54);
    EXPECT_EQ(shell_bar(4), 24);
    int same = shell_key_at(224 + 5, 454 + 5);
    ASSERT_GE(same, 0);
    EXPECT_STREQ(shell_key_label(same), "Same bet");
    EXPECT_EQ(shell_key(same, 0), 224);
    EXPECT_EQ(shell_key(same, 2), 72);
    EXPECT_EQ(shell_key_code(same, 0), -1);
    EXPECT_EQ(shell_key_code(same, 1), -2);
    int up = shell_key_at(156 + 3, 454 + 3);
    EXPECT_STREQ(shell_key_label(up), "Up");
    EXPECT_EQ(shell_key(up, 4), 2);
    EXPECT_EQ(shell_key_code(up, 0), 0);
    EXPECT_EQ(shell_key_code(up, 1), 72);
    int full = shell_lay_out(640, 480, 1, 1, 1) - 1;
    EXPECT_STREQ(shell_key_label(full), "Full screen");
    EXPECT_EQ(shell_key(full, 5), static_cast<int>(window_command::full_screen));
    EXPECT_EQ(shell_press_key(full), static_cast<int>(window_command::full_screen));
    EXPECT_STREQ(shell_key_label(99), "");
    EXPECT_EQ(shell_key_at(0, 0), -1);
    // Scan lines at 640x480: said, as there is no room for them.
    shell_lay_out(640, 480, 2, 0, 0);
    EXPECT_EQ(shell_picture(6), 0);
    EXPECT_STRNE(shell_look_note(), "");
    shell_lay_out(1280, 960, 2, 0, 0);
    EXPECT_EQ(shell_picture(6), 1);
    EXPECT_STREQ(shell_look_note(), "");
    EXPECT_EQ(shell_next_look(0), 1);
    EXPECT_EQ(shell_next_look(2), 0);
    EXPECT_STREQ(shell_look_name(2), "scan_lines");
    // Nothing takes typing before a screen says so.
    EXPECT_EQ(shell_typing_now(), 0);
    EXPECT_EQ(shell_same_bet_live(), 0);
}

}  // namespace
