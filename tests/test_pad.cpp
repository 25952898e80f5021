// A game controller and one-switch play: the focus moving over the key bar,
// what each button types on each kind of screen, the bet raised and lowered
// by ten as a player would type it, and the one switch's lit key and guard.
#include "access/access.h"
#include "access/narrator.h"
#include "access/press.h"
#include "harness.h"
#include "platform/platform.h"
#include "round/round.h"
#include "shell/pad.h"
#include "shell/shell.h"
#include "shell/shell_c.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using codes = std::vector<int>;

bar_key key_at(int x, int y, const char* label)
{
    bar_key k;
    k.box = {x, y, 40, 40};
    k.label = label;
    return k;
}

// Two rows of three keys 40 wide, 50 apart, the second row 20 to the right,
// and a lone key below the first column:
//   A  B  C
//     D  E  F
//   G
std::vector<bar_key> grid()
{
    std::vector<bar_key> keys = {key_at(0, 0, "A"),   key_at(50, 0, "B"),  key_at(100, 0, "C"),
                                 key_at(20, 50, "D"), key_at(70, 50, "E"), key_at(120, 50, "F"),
                                 key_at(0, 100, "G")};
    return keys;
}

TEST(Pad, TheFocusMovesToTheNearestKeyThatWay)
{
    const struct {
        int from, dx, dy, to;
    } cases[] = {
        {-1, 1, 0, 0},                                 // no focus yet: the first key
        {0, 1, 0, 1},  {1, 1, 0, 2},   {2, 1, 0, -1},  // the row ends: no jump to F
        {1, -1, 0, 0}, {0, -1, 0, -1}, {0, 0, 1, 3},   // A down: D, overlapping it
        {1, 0, 1, 4},  {2, 0, 1, 5},   {4, 0, -1, 1},  // E up: B, nearer than C
        {5, 0, -1, 2}, {3, 1, 0, 4},   {5, 0, 1, 6},   // F down: G, the only key below
        {6, 0, -1, 3}, {6, 1, 0, -1},  {0, 0, -1, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bar_key_toward(grid(), c.from, c.dx, c.dy), c.to)
            << c.from << " by " << c.dx << "," << c.dy;
    EXPECT_EQ(bar_key_toward({}, -1, 1, 0), -1);
}

TEST(Pad, EachButtonOnEachScreen)
{
    std::vector<bar_key> bar = grid();
    const codes up = {0, 72}, down = {0, 80};
    const struct {
        const char* what;
        pad_button button;
        press_screen screen;
        bool with_bar;
        int focus_before;
        codes typed;
        int bar_key;
        int focus_after;
        window_command command;
    } cases[] = {
        {"menu: up is the arrow", pad_button::up, press_screen::menu, false, -1, up, -1, -1,
         window_command::none},
        {"menu: down", pad_button::down, press_screen::menu, false, -1, down, -1, -1,
         window_command::none},
        {"menu: left steps up too", pad_button::left, press_screen::menu, false, -1, up, -1, -1,
         window_command::none},
        {"menu: A is Enter",
         pad_button::a,
         press_screen::menu,
         false,
         -1,
         {13},
         -1,
         -1,
         window_command::none},
        {"any key: A goes on",
         pad_button::a,
         press_screen::other,
         false,
         -1,
         {13},
         -1,
         -1,
         window_command::none},
        {"B is Esc", pad_button::b, press_screen::hand, true, 2, {27}, -1, 2, window_command::none},
        {"Start is Enter",
         pad_button::start,
         press_screen::name,
         true,
         1,
         {13},
         -1,
         1,
         window_command::none},
        {"hand: right steps on",
         pad_button::right,
         press_screen::hand,
         true,
         0,
         {},
         -1,
         1,
         window_command::none},
        {"hand: A presses the lit key",
         pad_button::a,
         press_screen::hand,
         true,
         4,
         {},
         4,
         4,
         window_command::none},
        {"name: down moves the focus",
         pad_button::down,
         press_screen::name,
         true,
         1,
         {},
         -1,
         4,
         window_command::none},
        {"a focus past the bar is dropped",
         pad_button::a,
         press_screen::name,
         true,
         9,
         {13},
         -1,
         -1,
         window_command::none},
        {"left shoulder: say again",
         pad_button::left_shoulder,
         press_screen::bet,
         true,
         -1,
         {},
         -1,
         -1,
         window_command::say_again},
        {"right shoulder: the look",
         pad_button::right_shoulder,
         press_screen::menu,
         false,
         -1,
         {},
         -1,
         -1,
         window_command::next_look},
        {"back: the keys of this screen",
         pad_button::back,
         press_screen::hand,
         true,
         -1,
         {},
         -1,
         -1,
         window_command::keys_help},
    };
    for (const auto& c : cases) {
        pad_focus f;
        f.key = c.focus_before;
        pad_result r = pad_press(c.button, c.screen, c.with_bar ? bar : std::vector<bar_key> {}, f);
        EXPECT_EQ(r.codes, c.typed) << c.what;
        EXPECT_EQ(r.bar_key, c.bar_key) << c.what;
        EXPECT_EQ(f.key, c.focus_after) << c.what;
        EXPECT_EQ(r.command, c.command) << c.what;
    }
}

// Up and down on the bet screen: Backspace for each digit typed, then the new
// bet's digits; nothing where the screen would refuse the bet.
TEST(Pad, TheBetMovesByTenAsAPlayerWouldTypeIt)
{
    const struct {
        const char* shown;  // as the screen shows the bet
        const char* money;
        int steps;
        codes typed;
    } cases[] = {
        {"0", "100", 1, {'1'}},
        {"0", "100", -1, {}},
        {"10", "100", -1, {8}},
        {"90", "100", 1, {8, '1', '0'}},
        {"90", "100", -1, {8, '8'}},
        {"100", "100", 1, {}},  // $110 is more than the money
        {"100", "100", -1, {8, 8, '9'}},
        {"190", "1000", 1, {8, 8, '2', '0'}},
        {"0", "5", 1, {}},
        {"999999999999999999990", "99999999999999999999999", 1, {}},  // a 21st digit
    };
    for (const auto& c : cases) {
        run_function("", [&] {
            press_typing(press_types_digits);
            press_bet_entry(c.shown, c.money);
            EXPECT_EQ(press_bet_step_codes(c.steps), c.typed) << c.shown << " " << c.steps;
        });
    }
    // Off the bet screen nothing moves.
    run_function("", [] { EXPECT_EQ(press_bet_step_codes(1), codes {}); });
}

// The codes above, typed into the real bet screen, make the bet they say.
TEST(Pad, TheBetScreenTakesTheSteppedCodes)
{
    float bet = 0;
    // "9" is $90; raised: Backspace, 1, 0 is $100; Enter bets it.
    run_function("9 <bksp> 10 <enter>", [&] { bet = get_bet(100.0f); });
    EXPECT_EQ(bet, 100.0f);
}

// The zones the table names while holds are chosen: each card, and the
// dealer's side that draws.
void name_the_tables_zones()
{
    for (int i = 1; i <= 5; i++)
        press_zone(i * 100 - 60, 15, i * 100 + 25, 200, '0' + i);
    press_zone(0, 230, 639, 479, 13);
}

TEST(Pad, TheScreenKindComesFromWhatItNames)
{
    run_function("", [] {
        EXPECT_EQ(press_screen_now(), press_screen::other);
        press_rows(100, 30, 4);
        EXPECT_EQ(press_screen_now(), press_screen::menu);
        press_clear();
        name_the_tables_zones();
        EXPECT_EQ(press_screen_now(), press_screen::hand);
        press_clear();
        press_typing(press_types_name);
        EXPECT_EQ(press_screen_now(), press_screen::name);
        press_typing(press_types_digits);
        EXPECT_EQ(press_screen_now(), press_screen::bet);
    });
}

TEST(Pad, TheSwitchTakesTheLitKeyAndIgnoresBounces)
{
    switch_scan s;
    s.pace_ms = 1000;
    EXPECT_EQ(s.lit(0), -1);
    EXPECT_EQ(s.press(0), -1);
    s.restart(4, 10000);
    const struct {
        long at;
        int lit;
    } lit[] = {{10000, 0}, {10999, 0}, {11000, 1}, {13999, 3}, {14000, 0}, {15500, 1}};
    for (const auto& c : lit)
        EXPECT_EQ(s.lit(c.at), c.lit) << c.at;
    // A press takes the lit key and lighting starts again from the first.
    EXPECT_EQ(s.press(12500), 2);
    EXPECT_EQ(s.lit(12500), 0);
    // Sooner than half a second after it: not taken, and lighting goes on.
    EXPECT_EQ(s.press(12999), -1);
    EXPECT_EQ(s.lit(13600), 1);
    EXPECT_EQ(s.press(13600), 1);
}

// The bar a controller and one switch get where the screen takes no typing.
TEST(Pad, TheBarOfEachScreenForEachPlayer)
{
    const struct {
        const char* what;
        press_screen screen;
        bar_users users;
        const char* labels;  // the keys' labels, joined
    } cases[] = {
        {"mouse alone: no bar on the table", press_screen::hand, {false, false}, ""},
        {"controller: the holds and Draw", press_screen::hand, {true, false}, "1 2 3 4 5 Draw "},
        {"controller: a menu needs none", press_screen::menu, {true, false}, ""},
        {"controller: any key needs none", press_screen::other, {true, false}, ""},
        {"switch: the holds", press_screen::hand, {false, true}, "1 2 3 4 5 Draw "},
        {"switch: a menu's arrow", press_screen::menu, {false, true}, "Up Down Enter Esc "},
        {"switch: any key goes on", press_screen::other, {false, true}, "Go on "},
    };
    for (const auto& c : cases) {
        shell_layout l =
            lay_out_window(1280, 1200, look::sharp, true, press_types_nothing, c.screen, c.users);
        std::string labels;
        for (const bar_key& k : l.keys) {
            labels += std::string(k.label) + " ";
            EXPECT_GE(k.box.h, smallest_key) << c.what;
            EXPECT_FALSE(rect_contains(l.picture, k.box.x, k.box.y)) << c.what;
        }
        EXPECT_EQ(labels, c.labels) << c.what;
    }
    // What the table's keys type: the digits that hold, and Enter that draws.
    shell_layout l = lay_out_window(1280, 1200, look::sharp, true, press_types_nothing,
                                    press_screen::hand, {true, false});
    ASSERT_EQ(l.keys.size(), 6u);
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(l.keys[static_cast<size_t>(i)].codes[0], '1' + i);
    EXPECT_EQ(l.keys[5].codes[0], 13);
}

std::vector<int> typed_by_shell;
void note_typed(int code) { typed_by_shell.push_back(code); }

// A window's shell drawing into a 1280 x 1200 buffer, its codes noted.
struct shell_on_a_buffer {
    shell_on_a_buffer()
    {
        shell.open();
        shell.set_typist(note_typed);
        pixel_target t;
        t.pixels = pixels.data();
        t.width = 1280, t.height = 1200, t.pitch = 1280;
        shell.set_target(t);
    }
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(1280 * 1200);
    window_shell shell;
};

// One-switch play in the window's shell: the bar's keys lit in turn at the
// pace, a press taking the lit key (and none within half a second of the
// last), on a menu and then on the table.
TEST(Pad, OneSwitchPlayTakesTheLitKey)
{
    setenv("XDG_CONFIG_HOME", "/nonexistent/poker-test", 1);
    run_function("", [] {
        shell_on_a_buffer window;
        window_shell& shell = window.shell;
        shell_rect parts[shell_most_parts];
        press_rows(100, 30, 4);  // a menu
        shell.run(window_command::one_switch, 0);
        ASSERT_TRUE(shell.one_switch());
        shell.dirty(0);
        shell.draw(0, parts, shell_most_parts);
        ASSERT_EQ(shell.layout().keys.size(), 4u);  // Up Down Enter Esc
        const long pace = 1500;                     // the default pace
        EXPECT_EQ(shell.highlighted(), 0);
        shell.dirty(pace + 1);
        EXPECT_EQ(shell.highlighted(), 1);
        // Down is lit: the switch takes it, and the light starts again at Up.
        typed_by_shell.clear();
        shell.switch_pressed();
        EXPECT_EQ(typed_by_shell, (codes {0, 80}));
        EXPECT_EQ(shell.highlighted(), 0);
        // A bounce a moment later takes nothing.
        shell.dirty(pace + 200);
        typed_by_shell.clear();
        shell.switch_pressed();
        EXPECT_EQ(typed_by_shell, codes {});
        // On the table: five holds and Draw, lit in turn from the first.
        press_clear();
        name_the_tables_zones();
        long now = 10 * pace;
        shell.dirty(now);
        shell.draw(now, parts, shell_most_parts);
        ASSERT_EQ(shell.layout().keys.size(), 6u);
        shell.dirty(now + 2 * pace);
        typed_by_shell.clear();
        shell.switch_pressed();
        EXPECT_EQ(typed_by_shell, codes {'3'});
        shell.run(window_command::one_switch, now);
        EXPECT_FALSE(shell.one_switch());
    });
}

// What is said, and whether it cut off what came before.
struct heard : speech_sink {
    void speak(const std::vector<utterance>& batch, bool interrupt) override
    {
        for (const utterance& u : batch)
            lines.push_back({u.text, interrupt});
    }
    std::vector<std::pair<std::string, bool>> lines;
};

// Speech beside the bar: the one switch's light says each key as it lights
// without cutting off the screen's words (it comes on its own, often right
// behind them); a controller's first press says where its focus went, then
// the buttons' names behind that, not cut off by it.
TEST(Pad, WhatLightsOrIsToldNeverCutsOffTheScreensWords)
{
    setenv("XDG_CONFIG_HOME", "/nonexistent/poker-test", 1);
    heard ear;
    run_function("", [&] {
        narrator_start(&ear);
        {
            shell_on_a_buffer window;
            window_shell& shell = window.shell;
            shell_rect parts[shell_most_parts];
            press_rows(100, 30, 4);  // a menu
            shell.run(window_command::one_switch, 0);
            ear.lines.clear();
            for (long now : {10L, 1510L, 3010L}) {
                shell.dirty(now);
                shell.draw(now, parts, shell_most_parts);
            }
            const std::vector<std::pair<std::string, bool>> lit = {
                {"Up", false}, {"Down", false}, {"Enter", false}};
            EXPECT_EQ(ear.lines, lit);
            shell.run(window_command::one_switch, 4000);

            name_the_tables_zones();
            ear.lines.clear();
            shell.dirty(5000);
            shell.pad(pad_button::right);
            // Whatever the press said first, the buttons' names come last and
            // cut nothing off.
            ASSERT_FALSE(ear.lines.empty());
            EXPECT_EQ(ear.lines.back(),
                      std::make_pair(std::string(pad_buttons_note(pad_style::plain)), false));
        }
        narrator_stop();
    });
}

// A controller on the table: the first button shows the holds' bar with the
// focus on card 1; right steps on, A holds the card under the focus.
TEST(Pad, AControllerHoldsByTheBar)
{
    setenv("XDG_CONFIG_HOME", "/nonexistent/poker-test", 1);
    run_function("", [] {
        shell_on_a_buffer window;
        window_shell& shell = window.shell;
        name_the_tables_zones();
        typed_by_shell.clear();
        shell.pad(pad_button::right);
        EXPECT_EQ(shell.highlighted(), 1);
        shell.pad(pad_button::a);
        shell.pad(pad_button::right);
        shell.pad(pad_button::right);
        shell.pad(pad_button::a);
        shell.pad(pad_button::start);
        EXPECT_EQ(typed_by_shell, (codes {'2', '4', 13}));
    });
}

// The buttons named as the controller in hand labels them (the words
// printed on an Xbox pad, a PlayStation one and a Nintendo Pro controller),
// on the note line when a controller first plays, not again for the next
// press of the same one, and anew for one of another kind. The page's
// export gives the same words.
TEST(Pad, TheButtonsAreNamedAsTheControllerLabelsThem)
{
    const struct {
        pad_style style;
        std::vector<std::string> words;
    } cases[] = {
        {pad_style::plain, {"A presses", "B is Esc", "Start is Enter", "LB says", "RB changes"}},
        {pad_style::playstation,
         {"Cross presses", "Circle is Esc", "Options is Enter", "L1 says", "R1 changes"}},
        {pad_style::nintendo_by_label,
         {"A presses", "B is Esc", "+ is Enter", "L says", "R changes"}},
        {pad_style::nintendo_by_place,
         {"B presses", "A is Esc", "+ is Enter", "L says", "R changes"}},
    };
    for (const auto& c : cases) {
        std::string note = pad_buttons_note(c.style);
        for (const auto& w : c.words)
            EXPECT_NE(note.find(w), std::string::npos) << note << " lacks " << w;
        EXPECT_EQ(std::string(shell_pad_note(static_cast<int>(c.style))), note);
    }
    EXPECT_EQ(std::string(shell_pad_note(99)), pad_buttons_note(pad_style::plain));

    setenv("XDG_CONFIG_HOME", "/nonexistent/poker-test", 1);
    run_function("", [] {
        shell_on_a_buffer window;
        window_shell& shell = window.shell;
        name_the_tables_zones();
        const std::string ps = pad_buttons_note(pad_style::playstation);
        shell.pad_in_hand(pad_style::playstation);
        shell.dirty(1000);
        shell.pad(pad_button::right);
        EXPECT_EQ(shell.note_text(1000), ps);
        // Gone after its time, and not back for the same controller.
        shell.dirty(1000 + note_shown_ms + 1);
        shell.pad(pad_button::right);
        EXPECT_EQ(shell.note_text(1000 + note_shown_ms + 1), "");
        // Another kind plays: its own names.
        shell.pad_in_hand(pad_style::plain);
        shell.pad(pad_button::left);
        EXPECT_EQ(shell.note_text(1000 + note_shown_ms + 1), pad_buttons_note(pad_style::plain));
    });
}

// The page's way to the same rules (shell_c.h): the focus kept over the bar
// laid out for a controller, moved over the page's own key places, the codes
// and commands left for the page, and the switch's light at its pace.
TEST(Pad, ThePagesExportsPlayByTheSameRules)
{
    enum { other, menu, bet, hand };
    enum { up, down, left, right, a };
    auto typed = [] {
        codes c;
        for (int k = 0; shell_typed(k) != -2; k++)
            c.push_back(shell_typed(k));
        return c;
    };
    // The table's holds, the focus on the first; a bar laid out again stays.
    ASSERT_EQ(shell_lay_out_for(1280, 960, 0, 1, 0, hand, 1, 0), 6);
    EXPECT_EQ(shell_focus(), 0);
    EXPECT_EQ(shell_pad(right), 0);
    EXPECT_EQ(shell_focus(), 1);
    EXPECT_EQ(typed(), codes {});
    shell_lay_out_for(1280, 960, 0, 1, 0, hand, 1, 0);
    EXPECT_EQ(shell_pad(a), 0);
    EXPECT_EQ(typed(), codes {'2'});
    EXPECT_EQ(shell_pad(99), 0);
    EXPECT_EQ(typed(), codes {});
    // Where the page puts the keys in a column, down steps to the next.
    for (int i = 0; i < 6; i++)
        shell_set_key_box(i, 0, i * 50, 40, 40);
    shell_pad(down);
    EXPECT_EQ(shell_focus(), 2);

    // The bet's bar: a new bar, the focus on 1. Right to the first row's end
    // (Enter), down to the second row, right to its end (Full screen: the
    // page's command), back three to Same bet (its own code, -1).
    ASSERT_EQ(shell_lay_out_for(1280, 960, 0, 1, 1, bet, 1, 0), 19);
    EXPECT_EQ(shell_focus(), 0);
    for (int i = 0; i < 15; i++)
        shell_pad(right);
    EXPECT_STREQ(shell_key_label(shell_focus()), "Enter");
    shell_pad(a);
    EXPECT_EQ(typed(), codes {13});
    shell_pad(down);
    for (int i = 0; i < 10; i++)
        shell_pad(right);
    EXPECT_STREQ(shell_key_label(shell_focus()), "Full screen");
    EXPECT_EQ(shell_pad(a), static_cast<int>(window_command::full_screen));
    EXPECT_EQ(typed(), codes {});
    for (int i = 0; i < 3; i++)
        shell_pad(left);
    EXPECT_STREQ(shell_key_label(shell_focus()), "Same bet");
    shell_pad(a);
    EXPECT_EQ(typed(), codes {-1});

    // One switch on a menu: each of Up, Down, Enter, Esc lit 1.5 s from the
    // layout's first call, round again; a press takes the lit key, none
    // within half a second of it; the light starts again from Up.
    ASSERT_EQ(shell_lay_out_for(1280, 960, 0, 1, 0, menu, 0, 1), 4);
    EXPECT_EQ(shell_focus(), -1);
    shell_switch_pace(100);  // under the least: kept at 1.5 s
    const struct {
        int at, lit;
    } light[] = {{10000, 0}, {11499, 0}, {11500, 1}, {13000, 2}, {14999, 3}, {16000, 0}};
    for (const auto& l : light)
        EXPECT_EQ(shell_switch_lit(l.at), l.lit) << l.at;
    EXPECT_EQ(shell_switch_press(13100), 0);
    EXPECT_EQ(typed(), codes {13});
    EXPECT_EQ(shell_switch_press(13599), 0);
    EXPECT_EQ(typed(), codes {});
    EXPECT_EQ(shell_switch_lit(14599), 0);
    EXPECT_EQ(shell_switch_lit(14600), 1);
    shell_switch_press(14600);
    EXPECT_EQ(typed(), (codes {0, 80}));
    // At another pace; a screen that waits for any key: Go on alone.
    shell_switch_pace(700);
    ASSERT_EQ(shell_lay_out_for(1280, 960, 0, 1, 0, other, 0, 1), 1);
    EXPECT_STREQ(shell_key_label(0), "Go on");
    EXPECT_EQ(shell_switch_lit(20000), 0);
    shell_switch_press(20000);
    EXPECT_EQ(typed(), codes {13});
    ASSERT_EQ(shell_lay_out_for(1280, 960, 0, 1, 0, menu, 0, 1), 4);
    EXPECT_EQ(shell_switch_lit(21000), 0);
    EXPECT_EQ(shell_switch_lit(21700), 1);
    shell_switch_pace(1500);
}

}  // namespace
