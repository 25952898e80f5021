// Saved games through the whole program: recorded key scripts (tests/replay/
// saves_*.keys) played headless in a fresh directory, checked by the story the
// transcript tells and by the files left behind.
#include "harness.h"

#include <gtest/gtest.h>

#include "save_test_support.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each test starts in an empty working directory of its own, so bare names such as master.sve mean
// that test's files. Two plays within one test share the directory, which is how a second program
// finds the first one's save.
class SaveReplay : public temp_dir_test {};

std::string script(const std::string& name) { return source_file("tests/replay/" + name); }

struct replay {
    std::vector<std::string> story;
    bool program_ended = false;
};

// Screens by their titles, the bet screen's money, the chooser's rows, the
// result banner and the animated messages (drawn a letter at a time at size 5).
replay play(const std::string& keys_file, long seed)
{
    run_options o;
    o.seed = seed;
    game_run g = run_script(script(keys_file), o);
    const headless_result& r = g.result;

    replay out;
    out.program_ended = r.program_ended;
    // Letters gathered so far of a message still being drawn. It is pushed out by a clear, by the
    // transcript's end line or by the next title, whichever comes first.
    std::string message;
    bool in_chooser = false;
    auto add = [&](const std::string& e) {
        // The broke screen draws over the last message without a clear.
        if (!message.empty() && e.rfind("message ", 0) != 0) {
            // The text is copied and emptied before it is stored, or the next clear would add the
            // same message again.
            std::string m = "message " + message;
            message.clear();
            if (out.story.empty() || out.story.back() != m)
                out.story.push_back(m);
        }
        // An entry equal to the one before is dropped, so a screen redrawn in place counts once.
        // Main, Options, Main stays three entries.
        if (out.story.empty() || out.story.back() != e)
            out.story.push_back(e);
    };
    for (const event& e : g.events) {
        const std::string& line = e.line;
        // The end line counts as a clear because "Goodbye!" may still be standing when the program
        // stops.
        if (line == "clear" || line.rfind("end ", 0) == 0) {
            if (!message.empty())
                add("message " + message);
            message.clear();
            continue;
        }
        // The first key closes the chooser's list, so rows redrawn as the player moves or picks
        // are not recorded twice.
        if (line.rfind("key ", 0) == 0) {
            in_chooser = false;
            continue;
        }
        std::istringstream l(line);
        std::string word;
        int x, y, colour, font, size;
        if (!(l >> word >> x >> y >> colour >> font >> size) || word != "text")
            continue;
        // The text runs from the first quote to the closing one, which pop_back removes; quotes
        // inside it survive.
        std::string text = line.substr(line.find('"') + 1);
        text.pop_back();
        if (size == 5 && font == 3 && text.size() == 1 && colour != 0) {
            message += text;
        } else if (text == "Main Menu:" || text == "In-Game Menu:" || text == "Options Menu:" ||
                   text == "There are no saved games!" || text == "You're broke!" ||
                   text == "YOU WIN!" || text == "YOU LOSE!" || text == "YOU TIE!" ||
                   text.rfind("Your money: $", 0) == 0) {
            add(text);
        } else if (text == "Select slot:") {
            add(text);
            in_chooser = true;
        } else if (in_chooser) {
            // The indent keeps rows apart from titles, and keeps them from matching the prefix
            // searches below.
            add("  " + text);
        }
    }
    return out;
}

// The first money line of the bet screen, as a number.
int money_shown(const replay& r)
{
    // The prefix is 13 characters long, so "Your money: $100" gives 100. Without a bet screen the
    // result is -1, which no expected amount equals.
    for (const auto& e : r.story)
        if (e.rfind("Your money: $", 0) == 0)
            return std::stoi(e.substr(13));
    return -1;
}

std::string banner_of(const replay& r)
{
    // The case and the space matter: "You're broke!" does not match.
    for (const auto& e : r.story)
        if (e.rfind("YOU ", 0) == 0)
            return e;
    return "";
}

int after_round(int money, const std::string& banner)
{
    // A round moves 10 either way: 100 becomes 110 on a win, 90 on a loss, and stays 100 on a tie.
    return banner == "YOU WIN!" ? money + 10 : banner == "YOU LOSE!" ? money - 10 : money;
}

std::string story_text(const replay& r)
{
    std::string s;
    for (const auto& e : r.story)
        s += e + "\n";
    return s;
}

TEST_F(SaveReplay, SaveQuitStartAgainLoadAndPlayOn)
{
    // The result is read from the banner instead of being fixed here, so the expected money
    // follows whatever the seed deals.
    replay first = play("saves_save_and_quit.keys", 11);
    EXPECT_TRUE(first.program_ended);
    std::string banner = banner_of(first);
    int saved = after_round(100, banner);
    EXPECT_EQ(story_text(first),
              "Main Menu:\nOptions Menu:\nMain Menu:\nYour money: $100\n" + banner +
                  "\nIn-Game Menu:\nSelect slot:\n  Empty Slot\nmessage GAME SAVED!\n"
                  "In-Game Menu:\nmessage Goodbye!\n");
    // The directory holds the highest slot number in use, so one game in slot 0 gives 0 and the
    // second save below raises it to 1.
    EXPECT_EQ(file_bytes("master.sve"), "0\r\n");
    EXPECT_EQ(file_bytes("game0.sve"), "Ann\r\n1\r\n" + std::to_string(saved) + "\r\n");

    // A new program in the same directory: the load starts a round at once with
    // the saved money, and what it then saves carries the saved wild-card setting.
    replay second = play("saves_load_and_play.keys", 12);
    EXPECT_TRUE(second.program_ended);
    std::string banner2 = banner_of(second);
    EXPECT_EQ(money_shown(second), saved);
    int saved2 = after_round(saved, banner2);
    std::string row0 = "  Ann\n  Dueces wild\n  $" + std::to_string(saved) + "\n";
    // The load chooser lists saved games only, while the save chooser adds the "Empty Slot" row.
    EXPECT_EQ(story_text(second),
              "Main Menu:\nSelect slot:\n" + row0 + "message GAME LOADED!\nYour money: $" +
                  std::to_string(saved) + "\n" + banner2 + "\nIn-Game Menu:\nSelect slot:\n" +
                  row0 +
                  "  Empty Slot\nmessage GAME SAVED!\nIn-Game Menu:\n"
                  "message Goodbye!\n");
    EXPECT_EQ(file_bytes("master.sve"), "1\r\n");
    // Slot 0 must keep the money from before the second round, as that save went to slot 1.
    EXPECT_EQ(file_bytes("game0.sve"), "Ann\r\n1\r\n" + std::to_string(saved) + "\r\n");
    EXPECT_EQ(file_bytes("game1.sve"), "Bo\r\n1\r\n" + std::to_string(saved2) + "\r\n");
}

TEST_F(SaveReplay, CheaterLoadGoesToTheBrokeScreen)
{
    put_file("master.sve", "0\r\n");
    put_file("game0.sve", "Sly\r\n0\r\n105\r\n");
    replay r = play("saves_cheater.keys", 3);
    // The 105 never reaches a bet screen: the load ends at the broke screen, and the next game
    // starts from $100.
    EXPECT_EQ(story_text(r),
              "Main Menu:\nSelect slot:\n  Sly\n  No wilds\n  $105\nmessage CHEATER!\n"
              "message GAME LOADED!\nYou're broke!\nMain Menu:\nYour money: $100\n");
}

TEST_F(SaveReplay, EscInEitherChooserChangesNothing)
{
    const std::string game0 = "Keep\r\n0\r\n500\r\n";
    put_file("master.sve", "0\r\n");
    put_file("game0.sve", game0);
    replay r = play("saves_esc_chooser.keys", 4);
    EXPECT_TRUE(r.program_ended);
    std::string banner = banner_of(r);
    // The $100 after the first Esc shows that the $500 game was not loaded.
    EXPECT_EQ(story_text(r),
              "Main Menu:\nSelect slot:\n  Keep\n  No wilds\n  $500\nMain Menu:\n"
              "Your money: $100\n" +
                  banner +
                  "\nIn-Game Menu:\nSelect slot:\n  Keep\n  No wilds\n  $500\n"
                  "  Empty Slot\nIn-Game Menu:\nmessage Goodbye!\n");
    EXPECT_EQ(file_bytes("master.sve"), "0\r\n");
    EXPECT_EQ(file_bytes("game0.sve"), game0);
    EXPECT_EQ(file_bytes("game1.sve"), "<missing>");
}

TEST_F(SaveReplay, NoSavedGames)
{
    replay r = play("saves_none.keys", 5);
    EXPECT_EQ(story_text(r),
              "Main Menu:\nThere are no saved games!\nMain Menu:\nYour money: $100\n");
    // Looking for saves must not create a directory file either.
    EXPECT_TRUE(std::filesystem::is_empty("."));
}

}  // namespace
