// The narrator around the player's keys: kept words that typed-ahead keys
// never cut off, the verbosity levels, the review keys on each screen, the
// words for refused keys, and speech switched on and off.
#include "access/narrator.h"
#include "access/speech.h"
#include "backends/headless/headless.h"
#include "backends/speech_keys.h"
#include "harness.h"
#include "platform/platform.h"
#include "round/round.h"
#include "saves/save_files.h"
#include "saves/saves.h"
#include "screens/screens.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using lines = std::vector<std::string>;

struct said_line {
    std::string text;
    bool interrupt;  // the first line of a batch that cuts in
};

class capture : public speech_sink {
public:
    void speak(const std::vector<utterance>& batch, bool interrupt) override
    {
        for (size_t i = 0; i < batch.size(); i++)
            said.push_back({batch[i].text, interrupt && i == 0});
    }
    lines texts() const
    {
        lines out;
        for (const auto& l : said)
            out.push_back(l.text);
        return out;
    }
    // The line said as `text` (the first), or nullptr.
    const said_line* find(const std::string& text) const
    {
        for (const auto& l : said)
            if (l.text == text)
                return &l;
        return nullptr;
    }
    std::vector<said_line> said;
};

capture narrate(const std::string& keys, const std::function<void()>& fn,
                narration_level level = narration_level::normal)
{
    capture c;
    headless_options o;
    o.keys = keys;
    o.seed = 7;
    o.program = [&] {
        narrator_start(&c);
        narrator_set_level(level, false);
        fn();
    };
    headless_result r = run_headless(o);
    EXPECT_EQ(r.status, 0) << r.error;
    return c;
}

std::string joined(const lines& l)
{
    std::string s;
    for (const std::string& t : l)
        s += "\n  " + t;
    return s;
}

void round_then_menu()
{
    play_game(100.0f, 0);
    in_game_menu();
}

// Enter to draw and another key half a second later (in the dealer's wait),
// or during the banner: the draw, the dealer's keep, both ranks and the
// money are all said, and the menu the key leads to waits behind them rather
// than cutting them off. Said long after, the menu cuts in as ever.
TEST(NarratorKeys, TypedAheadKeysNeverCutOffTheResult)
{
    struct {
        const char* keys;
        bool menu_cuts_in;
    } cases[] = {
        {"1 <enter> <enter> <wait:500> x <esc>", false},
        {"1 <enter> <enter> <wait:2500> x <esc>", false},
        {"1 <enter> <enter> <wait:30000> x <esc>", true},
    };
    for (const auto& c : cases) {
        capture got = narrate(c.keys, round_then_menu);
        lines t = got.texts();
        size_t menu = 0;
        while (menu < t.size() && t[menu] != "In-Game Menu:")
            menu++;
        ASSERT_LT(menu, t.size()) << c.keys << joined(t);
        lines before(t.begin(), t.begin() + static_cast<long>(menu));
        auto has_prefix = [&](const std::string& p) {
            for (const std::string& s : before)
                if (s.compare(0, p.size(), p) == 0)
                    return true;
            return false;
        };
        EXPECT_TRUE(has_prefix("You drew five: ")) << c.keys << joined(t);
        EXPECT_TRUE(has_prefix("Dealer keeps ")) << c.keys << joined(t);
        EXPECT_TRUE(has_prefix("You have ")) << c.keys << joined(t);
        EXPECT_TRUE(has_prefix("Dealer has ")) << c.keys << joined(t);
        EXPECT_TRUE(has_prefix("You win $10. You have $110.") ||
                    has_prefix("You lose $10. You have $90.") || has_prefix("A tie. "))
            << c.keys << joined(t);
        EXPECT_EQ(got.said[menu].interrupt, c.menu_cuts_in) << c.keys;
    }
}

// What a menu, the bet and the table say at each level.
TEST(NarratorKeys, ScreensByVerbosity)
{
    const char* menu_keys = "Up and Down move the arrow; Enter chooses; Esc goes back.";
    struct {
        const char* screen;
        narration_level level;
        const char* keys;
        std::function<void()> show;
        lines want;
    } cases[] = {
        {"main menu", narration_level::brief, "<enter>", [] { menu(); }, {"Start Game, 1 of 5"}},
        {"main menu",
         narration_level::normal,
         "<enter>",
         [] { menu(); },
         {"Main Menu:", "Start Game, 1 of 5"}},
        {"main menu",
         narration_level::full,
         "<enter>",
         [] { menu(); },
         {"Main Menu:", "Start Game", "Load Game", "Instructions", "Options", "Exit",
          "Start Game, 1 of 5", menu_keys}},
        {"options", narration_level::brief, "<enter>", [] { o_menu(1); }, {"Deuces wilds, 2 of 2"}},
        {"bet",
         narration_level::brief,
         "1 <enter>",
         [] { get_bet(100.0f); },
         {"Your money: $100", "Your bet: $0", "Your bet: $10"}},
        {"bet",
         narration_level::full,
         "1 <enter>",
         [] { get_bet(100.0f); },
         {"Your money: $100", "Your bet: $0",
          "Type the bet in digits, each a ten: 1 is $10. Backspace takes one back. Enter bets.",
          "Your bet: $10"}},
        {"message",
         narration_level::brief,
         "x",
         [] { display_message("GAME LOADED!"); },
         {"GAME LOADED!", "Press any key"}},
    };
    for (const auto& c : cases) {
        capture got = narrate(c.keys, c.show, c.level);
        EXPECT_EQ(got.texts(), c.want)
            << c.screen << " at level " << static_cast<int>(c.level) << joined(got.texts());
    }
    // The table at full: the keys follow the deal; below full they are never said.
    capture full = narrate(
        "1 <enter> <enter> <wait:30000> x", [] { play_game(100.0f, 0); }, narration_level::full);
    EXPECT_NE(full.find("1 to 5 hold a card or let it go. Enter draws."), nullptr);
    EXPECT_NE(full.find("No wild cards"), nullptr);
    capture normal = narrate("1 <enter> <enter> <wait:30000> x", [] { play_game(100.0f, 1); });
    EXPECT_EQ(normal.find("1 to 5 hold a card or let it go. Enter draws."), nullptr);
    EXPECT_NE(normal.find("Deuces wild"), nullptr);
}

// Each review key on the screens a game passes: before any deal, on the bet,
// on the table before the draw, and on the menu after the round. What a
// review says of the table must be what the round said of it.
TEST(NarratorKeys, ReviewKeysOnEachScreen)
{
    auto game = [] {
        if (menu() == 0) {
            play_game(100.0f, 0);
            in_game_menu();
        }
    };
    auto after = [](const lines& t, const std::string& line) {
        for (size_t i = 0; i < t.size(); i++)
            if (t[i] == line)
                return lines(t.begin() + static_cast<long>(i) + 1, t.end());
        return lines {};
    };
    auto starting = [](const lines& t, const std::string& prefix) {
        for (const std::string& s : t)
            if (s.compare(0, prefix.size(), prefix) == 0)
                return s;
        return std::string();
    };

    capture before =
        narrate("<window:F5> <window:F6> <window:F7> <window:F8> <window:F1> <esc>", game);
    EXPECT_EQ(
        after(before.texts(), "Start Game, 1 of 5"),
        (lines {"No cards dealt yet", "No cards dealt yet", "No bet made yet", "No result yet",
                "Up and Down move the arrow; Enter chooses; Esc goes back.", speech_keys_words()}));

    capture bet =
        narrate("<enter> 1 <window:F7> <window:F1> <enter> <enter> <wait:30000> x <esc>", game);
    lines bet_review = after(bet.texts(), "Your bet: $10");
    bet_review.resize(3);
    EXPECT_EQ(bet_review,
              (lines {"Your money: $100", "Your bet: $10",
                      "Type the bet in digits, each a ten: 1 is $10. Backspace takes one back. "
                      "Enter bets."}));

    capture table = narrate("<enter> 1 <enter> 2 <window:F5> <window:F6> <window:F7> <window:F8> "
                            "<enter> <wait:30000> x <esc>",
                            game);
    lines t = table.texts();
    lines review = after(t, starting(t, "Holding card 2, "));
    ASSERT_GE(review.size(), 5u) << joined(t);
    EXPECT_EQ(lines(review.begin(), review.begin() + 5),
              (lines {starting(t, "Your hand: "), "Holding card 2", "Dealer's hand: face down",
                      "Your money: $100. Your bet: $10.", "No result yet"}));

    capture end = narrate(
        "<enter> 1 <enter> <enter> <wait:30000> x <window:F8> <window:F6> <window:F5> <esc>", game);
    t = end.texts();
    lines results = {starting(t, "You have "), starting(t, "Dealer has "),
                     starting(t, "You lose $10.").empty() ? starting(t, "You win $10.")
                                                          : starting(t, "You lose $10.")};
    review = after(t, "Continue, 1 of 5");
    ASSERT_EQ(review.size(), 5u) << joined(t);
    EXPECT_EQ(lines(review.begin(), review.begin() + 3), results);
    // The dealer's hand as it ends: face up, holding each card it drew.
    std::string keep = starting(t, "Dealer keeps ");
    std::string drawn = keep.substr(keep.find(": ") + 2);
    EXPECT_EQ(review[3].compare(0, 15, "Dealer's hand: "), 0) << review[3];
    for (size_t at = 0, next; at < drawn.size(); at = next + 2) {
        next = drawn.find(", ", at);
        if (next == std::string::npos)
            next = drawn.size();
        EXPECT_NE(review[3].find(drawn.substr(at, next - at)), std::string::npos) << review[3];
    }
    // Five new cards: the hand is what was drawn, and no holds are told.
    EXPECT_EQ(review[4], "Your hand: " + starting(t, "You drew five: ").substr(15));
    // Each review cuts in.
    size_t first = t.size() - 5;
    for (size_t i : {first, first + 3, first + 4})
        EXPECT_TRUE(end.said[i].interrupt) << t[i];
}

// F9 steps back through the lines said, Shift+F9 on again; neither is kept
// in the history it walks.
TEST(NarratorKeys, HistoryStepsBackAndOn)
{
    capture got = narrate("x <window:F9> <window:F9> <window:F9> <window:Shift+F9> "
                          "<window:Shift+F9> <window:Shift+F9> <enter>",
                          [] {
                              tell_screen();
                              tell_message("One");
                              getch();
                              menu();
                          });
    lines t = got.texts();
    // What was said, then F9 three times (back to the first line), then on.
    lines want {"One",
                "Main Menu:",
                "Start Game, 1 of 5",
                "Start Game, 1 of 5",
                "Main Menu:",
                "One",
                "Main Menu:",
                "Start Game, 1 of 5",
                "No later line: Start Game, 1 of 5"};
    EXPECT_EQ(t, want) << joined(t);
}

// Refused keys are answered, the screen's logic as it was: the bet still
// takes the next good key, the hand still draws.
TEST(NarratorKeys, RefusedKeysAreAnswered)
{
    struct {
        const char* keys;
        std::function<void()> show;
        const char* said;
    } cases[] = {
        {"0 1 <enter>", [] { get_bet(100.0f); }, "Bets start at $10: type 1 for $10"},
        {"<enter> 1 <enter>", [] { get_bet(100.0f); }, "Bet at least $10"},
        {"<esc> 1 <enter>", [] { get_bet(100.0f); }, "Bet at least $10"},
        {"9 1 <enter>", [] { get_bet(80.0f); }, "You have $80"},
        {"<bksp> 1 <enter>", [] { get_bet(100.0f); }, "No bet typed yet"},
        {"x 1 <enter>", [] { get_bet(100.0f); }, "Type the bet in digits, then Enter"},
        {"1 <enter> 6 <enter> <wait:30000> x", [] { play_game(100.0f, 0); }, "Cards are 1 to 5"},
        {"1 <enter> 0 <enter> <wait:30000> x", [] { play_game(100.0f, 0); }, "Cards are 1 to 5"},
        {"1 <enter> q <enter> <wait:30000> x", [] { play_game(100.0f, 0); },
         "1 to 5 hold a card or let it go; Enter draws"},
        {"q <enter>", [] { menu(); }, "Up and Down move the arrow; Enter chooses; Esc goes back"},
    };
    for (const auto& c : cases) {
        capture got = narrate(c.keys, c.show);
        const said_line* l = got.find(c.said);
        ASSERT_NE(l, nullptr) << c.keys << joined(got.texts());
        EXPECT_TRUE(l->interrupt) << c.keys;
    }
    // The same refusal twice is answered twice.
    capture hand_twice =
        narrate("1 <enter> 6 6 <enter> <wait:30000> x", [] { play_game(100.0f, 0); });
    int count = 0;
    for (const std::string& s : hand_twice.texts())
        count += s == "Cards are 1 to 5";
    EXPECT_EQ(count, 2);
}

class NarratorKeysFiles : public temp_dir_test {};

// The name editor refuses in words, opens on a held name by saying it, and F2
// there says the row being saved as it stands now.
TEST_F(NarratorKeysFiles, TheNameEditorSaysWhatItHolds)
{
    capture refused =
        narrate("<enter><bksp>!ABCDEFGHIJKLMNOP<enter><wait:6000>", [] { save_game(100.0f, 0); });
    for (const char* s : {"The name is empty", "Letters, digits and spaces only",
                          "The name is full: 15 letters at most"})
        EXPECT_NE(refused.find(s), nullptr) << s << joined(refused.texts());

    capture again = narrate("<enter>X<say-again><enter><wait:6000>", [] { save_game(250.0f, 1); });
    lines t = again.texts();
    EXPECT_NE(again.find("Name: ABCDEFGHIJKLMNO. Typing adds to it; Backspace deletes."), nullptr)
        << joined(t);
    EXPECT_NE(again.find("Name: ABCDEFGHIJKLMNO, $250, Deuces wild"), nullptr) << joined(t);
    EXPECT_EQ(again.find("ABCDEFGHIJKLMNO, $100, No wilds"), nullptr)
        << "the row as first told is not the row now" << joined(t);
}

// A space left after a deletion is heard.
TEST_F(NarratorKeysFiles, ASpaceLeftIsHeard)
{
    capture got =
        narrate("<enter>BA<space><space><bksp><enter><wait:6000>", [] { save_game(100.0f, 0); });
    EXPECT_NE(got.find("BA, space"), nullptr) << joined(got.texts());
}

// F4 says its word and goes quiet, then says the screen as it stands when
// switched on again; Shift+F4 goes round the levels, saying each.
TEST(NarratorKeys, SpeechSwitchedOffAndOn)
{
    capture got = narrate("<window:F4> <down> <window:F4> <window:Shift+F4> <window:Shift+F4> "
                          "<window:Shift+F4> <enter>",
                          [] { menu(); });
    lines want {"Main Menu:",   "Start Game, 1 of 5", "Speech off",
                "Speech on",    "Main Menu:",         "Start Game",
                "Load Game",    "Instructions",       "Options",
                "Exit",         "Load Game, 2 of 5",  "Full speech",
                "Brief speech", "Normal speech"};
    EXPECT_EQ(got.texts(), want) << joined(got.texts());
}

}  // namespace
