// Press zones: what a press at a point of the picture types, on the zones the
// screens name, and the <click:X,Y> token that presses in a key script.
#include "access/access.h"
#include "access/press.h"
#include "harness.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "round/round.h"
#include "saves/saves.h"
#include "screens/screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

game_run run(const std::string& keys, std::function<void()> fn)
{
    return run_function(keys, std::move(fn), 3);
}

// Every code a press at (x, y) types on the screen that asks for a key next.
std::vector<int> codes_of_press(int x, int y)
{
    std::vector<int> out;
    press_at(x, y);
    while (kbhit())
        out.push_back(getch());
    EXPECT_EQ(presses_waiting(), 0);
    return out;
}

using codes = std::vector<int>;

TEST(Press, ZonesTypeTheirCodeAndNothingElseDoes)
{
    run("", [] {
        press_zone(10, 20, 30, 40, '7');
        press_zone(100, 100, 199, 149, 13);
        // Both corners belong to the zone; a pixel further does not.
        EXPECT_EQ(codes_of_press(10, 20), codes {'7'});
        EXPECT_EQ(codes_of_press(30, 40), codes {'7'});
        EXPECT_EQ(codes_of_press(31, 40), codes {});
        EXPECT_EQ(codes_of_press(30, 41), codes {});
        EXPECT_EQ(codes_of_press(9, 20), codes {});
        EXPECT_EQ(codes_of_press(150, 120), codes {13});
        EXPECT_EQ(codes_of_press(-1, 120), codes {});
        EXPECT_EQ(codes_of_press(640, 120), codes {});
        // The zone named last lies on top: an any-key screen drawn over a table.
        press_any_key();
        EXPECT_EQ(codes_of_press(150, 120), codes {' '});
        EXPECT_EQ(codes_of_press(639, 479), codes {' '});
        EXPECT_EQ(codes_of_press(0, 0), codes {' '});
        EXPECT_EQ(codes_of_press(640, 0), codes {});
        // A new screen starts without zones; so does press_clear.
        cleardevice();
        EXPECT_EQ(codes_of_press(150, 120), codes {});
        press_zone(0, 0, 5, 5, '1');
        press_clear();
        EXPECT_EQ(codes_of_press(1, 1), codes {});
    });
}

// As a key typed then would be: a press behind waiting keys lands once they
// are read, and a key made after a waiting press follows it.
TEST(Press, APressWhileKeysWaitLandsAfterThemInOrder)
{
    run("", [] {
        press_any_key();
        push_key('a');
        EXPECT_EQ(press_at(5, 5), 0);
        press_type('b');
        EXPECT_EQ(queued_keys(), 1);
        EXPECT_EQ(presses_waiting(), 1);
        EXPECT_EQ(getch(), 'a');
        EXPECT_EQ(getch(), ' ');
        EXPECT_EQ(getch(), 'b');
        EXPECT_EQ(presses_waiting(), 0);
        // A key with nothing waiting goes straight in.
        press_type('c');
        EXPECT_EQ(queued_keys(), 1);
        EXPECT_EQ(getch(), 'c');
    });
}

// A flood of presses in one wait keeps a bounded number of them, and never a
// key typed after them: keys are never thrown away.
TEST(Press, AFloodOfWaitingPressesIsBoundedAndKeysAreKept)
{
    run("", [] {
        press_any_key();
        push_key('a');
        for (int i = 0; i < 300; i++)
            press_at(5, 5);
        press_type('z');
        EXPECT_EQ(presses_waiting(), 256);
        std::string got;
        while (kbhit())
            got += static_cast<char>(getch());
        EXPECT_EQ(got, "a" + std::string(256, ' ') + "z");
        EXPECT_EQ(presses_waiting(), 0);
    });
}

TEST(Press, RowsTypeTheArrowsFromTheCursorThenEnter)
{
    const int up = 72, down = 80;
    struct {
        int last, cursor, y;
        codes want;
    } cases[] = {
        {4, 0, 30, {13}},  // row 0 is 30..59
        {4, 0, 59, {13}},
        {4, 0, 60, {0, down, 13}},
        {4, 0, 179, {0, down, 0, down, 0, down, 0, down, 13}},
        {4, 3, 40, {0, up, 0, up, 0, up, 13}},
        {4, 2, 100, {13}},
        {4, 0, 29, {}},   // above the rows
        {4, 0, 180, {}},  // below the last
        // A cursor off the rows (a loaded wild-card setting) is the menu's to
        // wrap: EveryMenuRowChosenByAPress starts the options menu off them.
    };
    for (const auto& c : cases) {
        run("", [&] {
            press_rows(30, 30, c.last);
            press_row_at(c.cursor);
            EXPECT_EQ(codes_of_press(320, c.y), c.want)
                << "last " << c.last << " cursor " << c.cursor << " y " << c.y;
        });
    }
}

TEST(Press, WheelMovesTheArrowOnlyWhereThereAreRows)
{
    run("", [] {
        EXPECT_EQ(press_wheel(1), 0);
        press_rows(30, 30, 4);
        EXPECT_EQ(press_wheel(2), 4);
        EXPECT_EQ(press_wheel(-1), 2);
        codes got;
        while (queued_keys() > 0)
            got.push_back(getch());
        EXPECT_EQ(got, (codes {0, 80, 0, 80, 0, 72}));
        cleardevice();
        EXPECT_EQ(press_wheel(1), 0);
    });
}

// The menus choose the row pressed, from wherever the cursor starts: the
// expectation is the row's own index.
TEST(Press, EveryMenuRowChosenByAPress)
{
    for (int which = 0; which < 3; which++) {
        int last = which == 1 ? 1 : 4;
        int starts[] = {0, 1, -3, 7};
        for (int start : starts) {
            if (which != 1 && start != 0)
                continue;
            for (int row = 0; row <= last; row++) {
                int got = -99;
                std::string keys = "<click:300," + std::to_string(30 * (row + 1) + 12) + ">";
                run(keys, [&] {
                    got = which == 0 ? menu() : which == 1 ? o_menu(start) : in_game_menu();
                });
                EXPECT_EQ(got, row) << "menu " << which << " start " << start;
            }
        }
    }
}

TEST(Press, SlotChooserRowsSitTenPixelsLower)
{
    for (int slot = 0; slot <= 3; slot++) {
        int got = -99;
        // Row n's text stands at y = 30n + 40; press near its row's bottom edge,
        // below the descenders and above the next row's tallest ink.
        run("<click:600," + std::to_string(30 * slot + 64) + ">", [&] { got = slot_menu(3); });
        EXPECT_EQ(got, slot);
    }
    int got = -99;
    run("<click:600,155> <esc>", [&] { got = slot_menu(3); });  // below the last row
    EXPECT_EQ(got, -1);
}

TEST(Press, AnyKeyScreensGoOnAtAnyPress)
{
    game_run g = run("<click:0,0> <click:639,479> <click:320,240> <click:1,478>", [] {
        title_screen();
        show_instructions();
        display_win(1);
    });
    EXPECT_TRUE(g.result.program_ended);
    // Each press typed one key, and the script ran out with nothing left over.
    std::vector<int> keys;
    int presses = 0;
    for (const event& e : g.events) {
        if (e.kind == event::key)
            keys.push_back(e.code);
        presses += e.kind == event::press;
    }
    EXPECT_EQ(presses, 4);
    EXPECT_EQ(keys, (std::vector<int> {' ', ' ', ' ', ' '}));
}

TEST(Press, CardsHoldTheTableDrawsAndTheGapsDoNothing)
{
    // Press cards 2 and 5, a gap between cards, the empty band under the
    // HOLDING lines, card 2 again; then the dealer's side draws.
    game_run g = run("1<enter> <click:180,100> <click:500,190> <click:130,100> <click:300,215> "
                     "<click:141,15> <click:320,300> <wait:3000> <click:0,0>",
                     [] { play_game(100.0f, 0); });
    // The HOLDING lines drawn before the draw: white for a hold, black to release.
    std::vector<std::string> holds;
    for (const event& e : g.events) {
        if (e.kind == event::press && e.y == 300)
            break;
        if (e.kind == event::text && e.str == "HOLDING")
            holds.push_back(std::to_string(e.x) + (e.colour == WHITE ? " on" : " off"));
    }
    EXPECT_EQ(holds, (std::vector<std::string> {"140 on", "440 on", "140 off"}));
    // The draw came from the press on the dealer's side; the banner from the last.
    EXPECT_NE(g.transcript.find("\"You have "), std::string::npos);
    EXPECT_NE(g.transcript.find("\"YOU "), std::string::npos);
    EXPECT_TRUE(g.result.program_ended);
}

class PressTyped : public temp_dir_test {};

// The bet and the name are typed: a press there types nothing, and the slot
// rows of the chooser no longer answer once the name editor is up.
TEST_F(PressTyped, BetAndNameTakeNoPresses)
{
    float bet = 0;
    game_run g = run("<click:320,240> <click:60,160> 1 <click:600,470> <enter>",
                     [&] { bet = get_bet(100.0f); });
    EXPECT_EQ(bet, 10.0f);
    int keys = 0;
    for (const event& e : g.events)
        keys += e.kind == event::key;
    EXPECT_EQ(keys, 2);

    run("<click:300,50> <click:300,50> <click:300,80> A <click:100,45> l<enter> <wait:6000>",
        [] { save_game(100.0f, 0); });
    EXPECT_EQ(file_bytes("game0.sve"), "Al\r\n0\r\n100\r\n");
}

// The runner's click right after a wait lands where a key typed then does:
// the same transcript, the same times, the same random values and so the
// same later deals; only the press line tells them apart.
TEST(Script, AClickAfterAWaitLandsWhereTheKeyDoes)
{
    struct {
        const char* what;
        std::function<void()> program;
        const char* before;  // then the wait, the press or key, and what follows
        int wait_ms;
        const char* after;
    } cases[] = {
        // The wait ends in the dealer's two seconds: both reach the banner.
        {"banner, wait in the dealer's pause", [] { play_game(100.0f, 0); }, "1<enter> <enter>",
         1000, ""},
        // It ends while the banner runs: both end it after the same copy.
        {"banner, wait past the pause", [] { play_game(100.0f, 0); }, "1<enter> <enter>", 2600, ""},
        // The broke screen: each pass draws random values, which the next deal shows.
        {"broke screen",
         [] {
             display_broke();
             play_game(100.0f, 0);
         },
         "", 700, "1<enter> <enter>"},
    };
    for (const auto& c : cases) {
        std::string wait = " <wait:" + std::to_string(c.wait_ms) + "> ";
        game_run keyed =
            run_function(std::string(c.before) + wait + "<space> " + c.after, c.program, 5);
        game_run clicked =
            run_function(std::string(c.before) + wait + "<click:320,240> " + c.after, c.program, 5);
        std::string k, p;
        int presses = 0;
        for (const event& e : keyed.events)
            k += e.line + "\n";
        for (const event& e : clicked.events) {
            presses += e.kind == event::press;
            if (e.kind != event::press)
                p += e.line + "\n";
        }
        EXPECT_EQ(presses, 1) << c.what;
        EXPECT_NE(k.find("key 32 at"), std::string::npos) << c.what;
        EXPECT_TRUE(k == p) << c.what << ": first difference at character "
                            << std::mismatch(k.begin(), k.end(), p.begin(), p.end()).first -
                k.begin() << "\n"
                            << k << "\n----\n"
                            << p;
    }
}

// Same bet types the digits of the last bet made, then Enter; the bet screen's
// own rules then take what the money allows, as with typed digits.
TEST(Press, SameBetTypesTheLastBetAgain)
{
    struct {
        float money;
        const char* typed;       // the first bet
        float again_money;       // the money at the second bet screen
        std::vector<int> codes;  // Same bet's codes after the first bet
        float again;             // the second bet, made by Same bet alone
    } cases[] = {
        {1000.0f, "12<enter>", 1000.0f, {'1', '2', 13}, 120.0f},
        {1000.0f, "1<enter>", 1000.0f, {'1', 13}, 10.0f},
        {10000.0f, "305<bksp>8<esc>", 10000.0f, {'3', '0', '8', 13}, 3080.0f},
        // The 5 of $150 passes $100 and is refused: the bet made was $10.
        {100.0f, "15<enter>", 100.0f, {'1', 13}, 10.0f},
        // Less money the second time: its 2 is refused as a typed one would be.
        {1000.0f, "12<enter>", 100.0f, {'1', '2', 13}, 10.0f},
    };
    for (const auto& c : cases) {
        float again = 0;
        std::vector<int> codes;
        run(c.typed, [&] {
            EXPECT_TRUE(press_same_bet_codes().empty());  // no bet yet in this run
            get_bet(c.money);
            codes = press_same_bet_codes();
            for (int code : codes)
                push_key(code);
            again = get_bet(c.again_money);
        });
        EXPECT_EQ(codes, c.codes) << c.typed;
        EXPECT_EQ(again, c.again) << c.typed;
    }
}

class PressTypingScreens : public temp_dir_test {};

// The bet and the name editor say they take typing while they ask for a key;
// the screens after them do not.
TEST_F(PressTypingScreens, OnlyTheBetAndTheNameTakeTyping)
{
    struct {
        const char* keys;
        std::function<void()> program;
        press_typing_kind want;  // while the last key read of the script waits
    } cases[] = {
        {"", [] { get_bet(100.0f); }, press_types_digits},
        {"1", [] { get_bet(100.0f); }, press_types_digits},
        {"1<enter>", [] { play_game(100.0f, 0); }, press_types_nothing},
        {"<enter>", [] { save_game(100.0f, 0); }, press_types_name},
        {"", [] { save_game(100.0f, 0); }, press_types_nothing},  // the slot chooser
        {"", [] { menu(); }, press_types_nothing},
    };
    for (const auto& c : cases) {
        // The run ends at the first key read the script cannot feed; what the
        // press layer knew then stays readable.
        run_function(c.keys, c.program);
        EXPECT_EQ(press_typing_now(), c.want) << c.keys;
    }
}

TEST(Script, ClickTokens)
{
    struct {
        const char* script;
        bool ok;
    } cases[] = {
        {"<click:0,0>", true},    {"<click:639,479>", true}, {"a<click:5,6>b", true},
        {"<click:640,0>", false}, {"<click:0,480>", false},  {"<click:1>", false},
        {"<click:a,b>", false},   {"<click:1,2,3>", false},  {"<click:-1,2>", false},
        {"<click:,2>", false},    {"<click:1,>", false},
    };
    for (const auto& c : cases) {
        headless_options o;
        o.keys = c.script;
        o.program = [] {};
        headless_result r = run_headless(o);
        EXPECT_EQ(r.status == 0, c.ok) << c.script << " " << r.error;
    }
}

}  // namespace
