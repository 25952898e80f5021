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

#include <functional>
#include <string>
#include <vector>

namespace {

game_run run(const std::string& keys, std::function<void()> fn)
{
    return run_function(keys, std::move(fn), 3);
}

// Every code a press at (x, y) queues, read back at once.
std::vector<int> codes_of_press(int x, int y)
{
    std::vector<int> out;
    int n = press_at(x, y);
    for (int i = 0; i < n; i++)
        out.push_back(getch());
    EXPECT_EQ(queued_keys(), 0);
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

TEST(Press, APressWhileKeysWaitIsDropped)
{
    run("", [] {
        press_any_key();
        push_key('a');
        EXPECT_EQ(press_at(5, 5), 0);
        EXPECT_EQ(queued_keys(), 1);
        EXPECT_EQ(getch(), 'a');
        EXPECT_EQ(codes_of_press(5, 5), codes {' '});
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
        // Row n's text stands at y = 30n + 40; press near its bottom edge.
        run("<click:600," + std::to_string(30 * slot + 68) + ">", [&] { got = slot_menu(3); });
        EXPECT_EQ(got, slot);
    }
    int got = -99;
    run("<click:600,160> <esc>", [&] { got = slot_menu(3); });  // below the last row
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
