// Menus, instructions, banners and messages: keys in, index and screens out.
#include "harness.h"
#include "platform/picture.h"
#include "platform/platform.h"
#include "screens/screens.h"

#include <gtest/gtest.h>

#include "hang_guard.h"

#include <climits>

#include <functional>
#include <sstream>
#include <string>

namespace {

game_run run(const std::string& keys, std::function<void()> fn)
{
    return run_function(keys, std::move(fn), 3);
}

TEST(Menus, KeySequencesGiveTheChosenIndex)
{
    struct {
        int which;  // 0 main, 1 options, 2 in-game
        int start;  // options menu: the current setting
        const char* keys;
        int result;
    } cases[] = {
        {0, 0, "<enter>", 0},
        {0, 0, "<down><enter>", 1},
        {0, 0, "<up><enter>", 4},                            // wraps to the last item
        {0, 0, "<down><down><down><down><down><enter>", 0},  // and back to the first
        {0, 0, "P<enter>", 1},                               // capital P is code 80
        {0, 0, "H<enter>", 4},                               // capital H is code 72
        {0, 0, "ax<tab><code:0><space><enter>", 0},          // other keys leave the cursor
        {0, 0, "<esc>", -1},
        {0, 0, "<down><down><esc>", -1},
        {2, 0, "<down><down><enter>", 2},
        {2, 0, "<up><up><enter>", 3},
        {1, 0, "<enter>", 0},
        {1, 1, "<enter>", 1},  // opens on the current setting
        {1, 1, "<down><enter>", 0},
        {1, 0, "<up><enter>", 1},
        {1, -3, "<enter>", 1},     // below 0 wraps to the last
        {1, 7, "<enter>", 0},      // above 1 wraps to the first
        {1, 7, "<up><enter>", 1},  // the 0 of <up> wraps first
        {1, 1, "<esc>", -1},
    };
    for (const auto& c : cases) {
        int got = -99;
        run(c.keys, [&] {
            if (c.which == 0)
                got = menu();
            else if (c.which == 1)
                got = o_menu(c.start);
            else
                got = in_game_menu();
        });
        EXPECT_EQ(got, c.result) << "menu " << c.which << " keys " << c.keys;
    }
}

// A loaded game may carry any int as its setting. The first key moves from it
// as written (in whole numbers, without overflow), then the wrap rule: below 0
// becomes 1, above 1 becomes 0. P and H are the codes 80 (down) and 72 (up).
TEST(Menus, OptionsMenuOnAnyIntSetting)
{
    const int lo = INT_MIN, hi = INT_MAX;
    struct {
        int setting;
        const char* keys;
        int result;
    } cases[] = {
        {hi, "<enter>", 0},        {hi, "P<enter>", 0},
        {hi, "H<enter>", 0},       {lo, "<enter>", 1},
        {lo, "H<enter>", 1},       {lo, "P<enter>", 1},
        {hi - 1, "P<enter>", 0},   {lo + 1, "H<enter>", 1},
        {2, "H<enter>", 1},   // moves onto the last item
        {-1, "P<enter>", 0},  // moves onto the first item
        {3, "H<enter>", 0},        {-2, "P<enter>", 1},
        {71582787, "<enter>", 0},  // its arrow's row is past the int range
        {-71582788, "<enter>", 1}, {hi, "<esc>", -1},
        {hi, "PP<enter>", 1},  // in range after the first key
    };
    for (const auto& c : cases) {
        int got = -99;
        must_return("the options menu", [&] { run(c.keys, [&] { got = o_menu(c.setting); }); });
        EXPECT_EQ(got, c.result) << "setting " << c.setting << " keys " << c.keys;
    }
}

// The arrow stands where the formula puts it, Y = 30 * (setting + 1) + 15,
// and far off screen nothing of it shows.
TEST(Menus, OptionsArrowAtTheRowOfTheSetting)
{
    struct {
        int setting;
        int y;  // the shaft's row, or -1: no arrow on screen
    } cases[] = {{2, 105}, {14, 465}, {-1, 15}, {-3, -1}, {16, -1}, {INT_MAX, -1}, {INT_MIN, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        // The script ends at the first key read, with the arrow drawn.
        must_return("the options menu", [&] { run("", [&] { o_menu(c.setting); }); });
        int white = 0;
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 80; x++)
                white += getpixel(x, y) == WHITE;
        if (c.y < 0) {
            EXPECT_EQ(white, 0);
        } else {
            for (int x = 10; x <= 70; x++)
                EXPECT_EQ(getpixel(x, c.y), WHITE) << x;
            EXPECT_EQ(getpixel(50, c.y - 10), WHITE);
            EXPECT_EQ(getpixel(50, c.y + 10), WHITE);
        }
    }
}

TEST(Menus, SecondCodeOfAnArrowReachesTheNextScreen)
{
    int got = -99;
    // The title takes the 0 of the up arrow; the menu gets 72 and moves at once.
    run("<up><enter>", [&] {
        title_screen();
        got = menu();
    });
    EXPECT_EQ(got, 4);
    // Page 1 takes the 0, page 2 ends on the 80, the menu reads the rest.
    run("<down><down><enter>", [&] {
        show_instructions();
        got = menu();
    });
    EXPECT_EQ(got, 1);
}

TEST(Menus, DrawsTitleItemsAndCursor)
{
    game_run t = run("<down><enter>", [] { menu(); });
    std::string s = t.transcript;
    EXPECT_NE(s.find(" 15 4 3 3 \"Main Menu:\""), std::string::npos);
    const char* items[] = {"Start Game", "Load Game", "Instructions", "Options", "Exit"};
    for (int i = 0; i < 5; i++) {
        std::string want =
            "text 85 " + std::to_string(30 * (i + 1)) + " 1 3 3 \"" + items[i] + "\"";
        EXPECT_NE(s.find(want), std::string::npos) << want;
    }
}

TEST(Screens, CursorIsDrawnAtTheCurrentRow)
{
    // Stop the menu at its second key read (the script ends there): the
    // cursor then stands on row 1 and row 0 has been erased.
    run("<down>", [] { menu(); });
    EXPECT_EQ(getpixel(10, 75), WHITE);
    EXPECT_EQ(getpixel(70, 75), WHITE);
    EXPECT_EQ(getpixel(50, 65), WHITE);
    EXPECT_EQ(getpixel(50, 85), WHITE);
    EXPECT_EQ(getpixel(10, 45), BLACK);
    EXPECT_EQ(getpixel(70, 45), BLACK);
}

TEST(Screens, InstructionPagesAreDrawnInFull)
{
    game_run t = run("a b", [] { show_instructions(); });
    std::string s = t.transcript;
    EXPECT_NE(s.find("text 30 37 1 3 3 \"\\tThe object of poker is to get a higher \\\"hand\\\"\""),
              std::string::npos);
    EXPECT_NE(s.find("text 30 307 1 3 3 \"Otherwise, the bet is docked from your total money.\""),
              std::string::npos);
    EXPECT_NE(s.find("text 30 367 1 3 3 \"-One pair\""), std::string::npos);
    EXPECT_NE(s.find("\"-Striaght\""), std::string::npos);
    // Every line fits on the screen.
    run("", [] {
        settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 3);
        EXPECT_LT(30 + textwidth("than the dealer.  You are initially dealt five cards,"), 640);
        EXPECT_LT(30 + textwidth("compared.  If your hand is higher, you win your bet."), 640);
        EXPECT_LT(30 + textwidth("\tThe object of poker is to get a higher \"hand\""), 640);
    });
}

TEST(Banners, WinLoseTieTexts)
{
    struct {
        int winner;
        const char* text;
    } cases[] = {
        {1, "YOU WIN!"}, {0, "YOU LOSE!"}, {2, "YOU TIE!"}, {7, "YOU TIE!"}, {-1, "YOU TIE!"}};
    for (const auto& c : cases) {
        game_run t = run("<enter>", [&] { display_win(c.winner); });
        std::string s = without_key_times(t.transcript);
        int copies = 0;
        for (size_t at = s.find(std::string("\"") + c.text + "\""); at != std::string::npos;
             at = s.find(std::string("\"") + c.text + "\"", at + 1))
            copies++;
        EXPECT_EQ(copies, 10) << c.text;  // nine yellow copies and one pass of the centre copy
        EXPECT_NE(s.find(" 14 9 3 \"" + std::string(c.text) + "\""), std::string::npos);
        EXPECT_NE(s.find("key 13\nend program"), std::string::npos);
    }
}

TEST(Banners, BannerCyclesUntilAKeyArrives)
{
    game_run t = run("<wait:50> x", [] { display_win(1); });
    std::string s = without_key_times(t.transcript);
    size_t passes = 0;
    for (size_t at = s.find("\"YOU WIN!\""); at != std::string::npos;
         at = s.find("\"YOU WIN!\"", at + 1))
        passes++;
    EXPECT_GT(passes, 30u);
    EXPECT_NE(s.find("key 120\nend program"), std::string::npos);
}

TEST(Banners, MessageEndsAfterFourSecondsOrOnAKey)
{
    long returned = 0;
    run("", [&] {
        settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 3);
        display_message("Goodbye!");
        returned = clock_ms();
    });
    // Each letter takes about two ticks, then four seconds of waiting.
    EXPECT_GE(returned, 4000 + 8 * 2 * CLOCK_TICK_MS - 2 * CLOCK_TICK_MS);
    EXPECT_LE(returned, 4000 + 8 * 3 * CLOCK_TICK_MS + CLOCK_TICK_MS);

    // A key typed ahead is looked at only after the letters, and consumed.
    int next = -1;
    game_run t = run("a b", [&] {
        settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 3);
        display_message("GAME SAVED!");
        returned = clock_ms();
        next = getch();
    });
    EXPECT_LT(returned, 4000);
    EXPECT_EQ(next, 'b');
    std::string s = without_key_times(t.transcript);
    EXPECT_LT(s.rfind("\"!\""), s.find("key 97"));
}

TEST(Banners, BrokeScreenWithAKeyWaitingDrawsNothing)
{
    int next = -1;
    game_run t = run("<enter> q", [&] {
        display_broke();
        next = getch();
    });
    EXPECT_EQ(without_key_times(t.transcript), "key 13\nkey 113\nend program\n");
    EXPECT_EQ(next, 'q');
}

TEST(Banners, TitleScreenLayout)
{
    game_run t = run("x", [] { title_screen(); });
    std::string s = t.transcript;
    EXPECT_NE(s.find(" 47 4 3 4 \"Poker\""), std::string::npos);
    EXPECT_NE(s.find(" 359 4 3 2 \"Press any key...\""), std::string::npos);
    // The ace of spades stands at (277, 157): white box, red "A" labels.
    EXPECT_EQ(getpixel(277, 157), WHITE);
    EXPECT_EQ(getpixel(277 + 85, 157 + 160), WHITE);
    EXPECT_EQ(getpixel(276, 157), BLACK);
    EXPECT_NE(s.find("text 282 157 4 3 2 \"A\""), std::string::npos);
}

}  // namespace
