// The whole program driven by key scripts: title, menus, rounds, the broke
// screen and the farewell, walked row by row of the game's state table.
#include "cards/cards.h"
#include "cards/hand_eval.h"
#include "harness.h"
#include "platform/picture.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Plays the game from key scripts with a fixed random seed and checks the drawn text, money and
// pixels it leaves behind. run_game turns one script into a loop_run, whose helpers search the
// transcript lines. Tests that need a particular outcome first ask seed_for for a seed, then
// replay the same keys with that seed and a different ending. This relies on equal seeds and equal
// keys giving equal rounds. The last test runs the built headless program through the shell
// instead.
struct loop_run {
    std::vector<std::string> lines;
    bool ended_by_program = false;

    bool has(const std::string& s) const
    {
        for (const auto& l : lines)
            if (l.find(s) != std::string::npos)
                return true;
        return false;
    }
    // Counts matching lines, not occurrences, so a line holding the text twice adds one.
    int count(const std::string& s) const
    {
        int n = 0;
        for (const auto& l : lines)
            n += l.find(s) != std::string::npos;
        return n;
    }
    // The money lines of every bet screen, in order, without repeats of one screen.
    std::vector<std::string> money_lines() const
    {
        // A bet screen may redraw its money line after each key. Bet lines, "clear" and key lines
        // keep in_bet set, so those redraws collapse into one entry; any other line ends the
        // screen, and the next money line counts even if the amount is unchanged.
        std::vector<std::string> out;
        bool in_bet = false;
        for (const auto& l : lines) {
            if (l.find("\"Your money: $") != std::string::npos) {
                if (!in_bet)
                    out.push_back(l.substr(l.find('"') + 1, l.size() - l.find('"') - 2));
                in_bet = true;
            } else if (l.find("\"Your bet: $") == std::string::npos && l != "clear" &&
                       l.rfind("key ", 0) != 0) {
                in_bet = false;
            }
        }
        return out;
    }
    // Looks through the whole transcript in win, lose, tie order, so it names the result reliably
    // only when the script plays a single round. It is empty when no round finished.
    std::string banner() const
    {
        for (const char* b : {"YOU WIN!", "YOU LOSE!", "YOU TIE!"})
            if (has(std::string("\"") + b + "\""))
                return b;
        return "";
    }
};

loop_run run_game(const std::string& keys, long seed = 1)
{
    run_options o;
    o.seed = seed;
    game_run r = run_script(keys, o);
    loop_run g;
    g.ended_by_program = r.result.program_ended;
    g.lines = r.lines();
    return g;
}

// A seed whose first round, played with these keys, ends with this banner.
long seed_for(const std::string& keys, const std::string& banner)
{
    for (long seed = 1; seed < 500; seed++)
        if (run_game(keys, seed).banner() == banner)
            return seed;
    // This failure does not stop the test; the caller carries on with seed 1.
    ADD_FAILURE() << "no seed gives " << banner;
    return 1;
}

TEST(GameLoop, TitleThenMainMenuThenEscSaysGoodbye)
{
    loop_run g = run_game("x <esc>");
    EXPECT_TRUE(g.has("\"Poker\""));
    EXPECT_TRUE(g.has("\"Main Menu:\""));
    EXPECT_TRUE(g.has("\"G\""));  // the farewell is drawn letter by letter
    EXPECT_TRUE(g.ended_by_program);
    // rfind with position 0 is a prefix test, so the last line must begin with this text.
    EXPECT_EQ(g.lines.back().rfind("end program at ", 0), 0u);

    loop_run exit_item = run_game("x <up><enter>");
    EXPECT_TRUE(exit_item.ended_by_program);
    EXPECT_EQ(exit_item.count("\"!\""), 1);
}

TEST(GameLoop, InstructionsAndOptionsComeBackToTheMainMenu)
{
    // Menu items count from 0, so two downs reach the instructions and, after a and b page through
    // them, three downs reach the options. One Esc leaves the options, the last one the main menu,
    // which has then been shown three times.
    loop_run g = run_game("x <down><down><enter> a b <down><down><down><enter><esc> <esc>");
    EXPECT_TRUE(g.has("\"-One pair\""));
    EXPECT_TRUE(g.has("\"Options Menu:\""));
    EXPECT_EQ(g.count("\"Main Menu:\""), 3);
    EXPECT_TRUE(g.ended_by_program);
}

// The options cursor shows the setting in force: row 1 when deuces are wild.
bool options_cursor_on_wilds(const std::string& keys_to_options_menu)
{
    run_game(keys_to_options_menu);  // the script ends with the options menu waiting
    // Reads the screen the run left behind, so no other run may come between. Checking both rows
    // rules out a cursor drawn on each.
    return getpixel(10, 75) == WHITE && getpixel(10, 45) == BLACK;
}

TEST(GameLoop, WildOptionIsKeptThroughEscNewGameAndBroke)
{
    const std::string to_options = "<up><up><enter>";  // Options is item 3
    EXPECT_FALSE(options_cursor_on_wilds("x" + to_options));
    EXPECT_TRUE(options_cursor_on_wilds("x" + to_options + "<down><enter>" + to_options));
    // Esc in the options menu leaves the setting as it was.
    EXPECT_TRUE(options_cursor_on_wilds("x" + to_options + "<down><enter>" + to_options +
                                        "<up><esc>" + to_options));
    // New Game (item 3 of the in-game menu) keeps it.
    EXPECT_TRUE(options_cursor_on_wilds("x" + to_options +
                                        "<down><enter><enter>1<enter><enter>x"
                                        "<up><up><enter>" +
                                        to_options));
    // So does the broke screen: bet everything, lose, any key.
    std::string lose_all = "x<up><up><enter><down><enter><enter>10<enter><enter>x";
    // The search keys include switching deuces wild on, because the same deal can win or lose
    // differently under the other setting.
    long seed = seed_for(lose_all + "<esc>", "YOU LOSE!");
    run_game(lose_all + "x" + to_options, seed);
    EXPECT_EQ(getpixel(10, 75), WHITE);
}

TEST(GameLoop, WinAndLossCarryTheMoneyIntoTheNextRound)
{
    const std::string round = "x<enter>1<enter><enter>x";  // title, Start, bet $10, draw five
    // Esc only ends the search run. It comes after the banner, so swapping it for Enter leaves the
    // round's result as found.
    long win = seed_for(round + "<esc>", "YOU WIN!");
    loop_run g = run_game(round + "<enter>", win);  // Continue
    std::vector<std::string> m = g.money_lines();
    // Fatal on purpose: m[1] below must exist.
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0], "Your money: $100");
    EXPECT_EQ(m[1], "Your money: $110");
    EXPECT_TRUE(g.has("\"In-Game Menu:\""));

    long loss = seed_for(round + "<esc>", "YOU LOSE!");
    m = run_game(round + "<enter>", loss).money_lines();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[1], "Your money: $90");
}

TEST(GameLoop, NewGameGoesBackToTheMainMenuWithAHundred)
{
    const std::string round = "x<enter>1<enter><enter>x";
    // A win is needed to prove the reset: carrying the money over would show $110 rather than
    // $100.
    long win = seed_for(round + "<esc>", "YOU WIN!");
    // Two ups wrap from item 0 to New Game; the last Enter picks Start, which opens the second bet
    // screen.
    loop_run g = run_game(round + "<up><up><enter>" + "<enter>", win);
    EXPECT_EQ(g.count("\"Main Menu:\""), 2);
    std::vector<std::string> m = g.money_lines();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[1], "Your money: $100");
}

TEST(GameLoop, GoingBrokeShowsTheBrokeScreenThenAHundredAgain)
{
    // The bet is typed in tens of dollars, so 10 stakes the whole $100.
    const std::string all_in = "x<enter>10<enter><enter>x";
    long loss = seed_for(all_in + "<esc>", "YOU LOSE!");
    loop_run g = run_game(all_in + "<wait:5> q <enter>", loss);
    EXPECT_TRUE(g.has("\"You're broke!\""));
    EXPECT_FALSE(g.has("\"In-Game Menu:\""));  // straight to the broke screen
    EXPECT_EQ(g.count("\"Main Menu:\""), 2);
    std::vector<std::string> m = g.money_lines();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[1], "Your money: $100");
}

TEST(GameLoop, EscAndExitInTheInGameMenuSayGoodbye)
{
    const std::string round = "x<enter>1<enter><enter>x";
    for (const char* leave : {"<esc>", "<up><enter>"}) {
        // Any seed serves here, since losing $10 of $100 cannot lead to the broke screen instead
        // of the menu.
        loop_run g = run_game(round + leave, 2);
        EXPECT_TRUE(g.has("\"In-Game Menu:\"")) << leave;
        EXPECT_TRUE(g.has("\"!\"")) << leave;
        EXPECT_TRUE(g.ended_by_program) << leave;
    }
}

TEST(GameLoop, DeucesWildRankTheRound)
{
    // Find a deal whose player hand holds a deuce and ranks differently when
    // deuces are wild; hold all five so the dealt hand is the final one.
    for (long seed = 1; seed < 2000; seed++) {
        // Repeats the game's own shuffle and deal outside the game, so it must use the random
        // numbers in the same order as a run with this seed.
        srand15(static_cast<unsigned>(seed));
        Deck deck;
        initilize_deck(deck);
        Hand player;
        for (int i = 1; i <= 5; i++) {
            player[i] = card_from_number(deal_card(deck));
            // Every second card goes to the other hand; it is drawn and dropped to keep the
            // player's cards in step.
            deal_card(deck);
        }
        // A score is rank times 100 plus the high card, so 309 gives rank 3. Comparing ranks alone
        // skips deals where only the high card differs.
        int wild = determine_hand(player, 1) / 100, plain = determine_hand(player, 0) / 100;
        if (wild == plain)
            continue;
        // Switches deuces wild on, starts, bets $10 and holds cards 1 to 5, so nothing is replaced
        // before the hand is named.
        std::string keys = "x<up><up><enter><down><enter><enter>1<enter>12345<enter>x<esc>";
        loop_run g = run_game(keys, seed);
        EXPECT_TRUE(g.has(std::string("\"You have ") + hand_name[wild] + "\"")) << seed;
        return;
    }
    FAIL() << "no deal with a deuce found";
}

TEST(GameLoop, HeadlessRunnerBinaryWritesTranscriptAndShots)
{
    std::string dir = std::string(POKER_BINARY_DIR) + "/runner_test";
    std::string cmd = "rm -rf '" + dir + "' && mkdir -p '" + dir + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the runner opens it.
    std::ofstream(dir + "/round.keys") << "# one round\nx <shot:menu> <enter> 1 <enter> <enter>\n";
    cmd = "cd '" + dir +
        "' && '" POKER_BINARY_DIR "/poker-headless' --seed 3 --keys round.keys"
        " --shots . --transcript out.txt";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(dir + "/out.txt");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("\"Your money: $100\""), std::string::npos);
    EXPECT_NE(all.find("\"You have "), std::string::npos);
    EXPECT_NE(all.find("\"I have "), std::string::npos);
    // The script stops without leaving the game, so the transcript ends with the keys running out,
    // not with the program's own end.
    EXPECT_NE(all.rfind("\nend keys at "), std::string::npos);
    EXPECT_TRUE(std::ifstream(dir + "/menu.png").good());
    // The script asks only for the menu shot; the runner adds this one itself.
    EXPECT_TRUE(std::ifstream(dir + "/final.png").good());

    cmd = "'" POKER_BINARY_DIR "/poker-headless' --bogus 2>/dev/null";
    // std::system returns a wait status, from which the exit code must be extracted before
    // comparing it with 2.
    EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 2);
}

}  // namespace
