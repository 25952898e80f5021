// The save and load flows and the slot chooser driven by keys: which slots are
// offered, what the directory and game files hold after, the name editor, and
// saves that cannot write leaving the old files as they were.
#include "access/notice.h"
#include "access/speech.h"
#include "harness.h"
#include "platform/picture.h"
#include "platform/platform.h"
#include "saves/saves.h"

#include <gtest/gtest.h>

#include "save_test_support.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

class SaveFlow : public temp_dir_test {};

// What the game told the player outside the picture, in order.
std::string notices;
void hear_notice(const char* text) { notices += std::string(text) + "|"; }
int key_after_save = -1;

// What one row of the chooser shows and in which colour, in drawing order:
// "x:colour:text" entries.
std::vector<std::string> row_of(const std::vector<drawn>& texts, int slot)
{
    std::vector<std::string> out;
    for (const drawn& d : texts)
        if (d.y == 30 * slot + 40 && d.size == 3)
            out.push_back(std::to_string(d.x) + ":" + std::to_string(d.colour) + ":" + d.text);
    return out;
}

std::vector<drawn> run(const std::string& keys, std::function<void()> fn,
                       const std::string& shots = "")
{
    run_options o;
    o.seed = 9;
    o.program = std::move(fn);
    o.shots_dir = shots;
    return texts_of(run_script(keys, o).transcript);
}

TEST_F(SaveFlow, FirstSaveWithoutDirectory)
{
    auto texts = run("<enter>Bob<enter>", [] { save_game(100, 0); });
    // Only slot 0 is offered, as an empty slot.
    for (const drawn& d : texts)
        if (d.size == 3 && d.y != 40 && d.y != 15)
            ADD_FAILURE() << "row at y " << d.y << ": " << d.text;
    EXPECT_EQ(row_of(texts, 0).front(), "85:1:Empty Slot");
    EXPECT_EQ(file_bytes("master.sve"), "0\r\n");
    EXPECT_EQ(file_bytes("game0.sve"), "Bob\r\n0\r\n100\r\n");
    EXPECT_EQ(messages_of(texts), "GAME SAVED!");
    EXPECT_EQ(listing(), "game0.sve master.sve ");
}

TEST_F(SaveFlow, SecondSaveOffersOneNewSlot)
{
    put_file("master.sve", "0\r\n");
    put_file("game0.sve", game("Bob", 0, "100"));

    // Onto the new slot 1: the directory rises to 1, slot 0 stays.
    auto texts = run("<down><enter>Al<enter>", [] { save_game(250, 1); });
    EXPECT_EQ(row_of(texts, 0),
              (std::vector<std::string> {"85:1:Bob", "445:1:No wilds", "295:1:$100"}));
    std::vector<std::string> row1 = row_of(texts, 1);
    ASSERT_GE(row1.size(), 4u);
    // Listed empty, erased, the amount and setting to be saved, then the editor.
    EXPECT_EQ(std::vector<std::string>(row1.begin(), row1.begin() + 4),
              (std::vector<std::string> {"85:1:Empty Slot", "85:0:Empty Slot", "295:1:$250",
                                         "445:1:Dueces wild"}));
    EXPECT_TRUE(row_of(texts, 2).empty());
    EXPECT_EQ(file_bytes("master.sve"), "1\r\n");
    EXPECT_EQ(file_bytes("game1.sve"), game("Al", 1, "250"));
    EXPECT_EQ(file_bytes("game0.sve"), game("Bob", 0, "100"));

    // Onto slot 0: the directory keeps its 1; the editor starts from "Bob".
    texts = run("<enter><bksp>x<enter>", [] { save_game(1234560, 0); });
    std::vector<std::string> row0 = row_of(texts, 0);
    ASSERT_GE(row0.size(), 9u);
    EXPECT_EQ(std::vector<std::string>(row0.begin(), row0.begin() + 9),
              (std::vector<std::string> {
                  "85:1:Bob", "445:1:No wilds", "295:1:$100",  // the chooser
                  "445:0:No wilds", "295:0:$100",              // old values erased
                  "295:1:$1234560", "445:1:No wilds",          // new values previewed
                  "85:1:Bob", "85:0:Bob",                      // the editor's first key
              }));
    EXPECT_EQ(file_bytes("master.sve"), "1\r\n");
    EXPECT_EQ(file_bytes("game0.sve"), game("Box", 0, "1.23456e+06"));
}

TEST_F(SaveFlow, TenSlotsOfferNoNewOne)
{
    put_file("master.sve", "9\r\n");
    for (int i = 0; i < 10; i++)
        put_file("game" + std::to_string(i) + ".sve", game("P" + std::to_string(i), 0, "10"));
    // Up from slot 0 wraps to the last of the ten.
    auto texts = run("<up><enter>Last<enter>", [] { save_game(90, 0); });
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(row_of(texts, i).front(), "85:1:P" + std::to_string(i));
    EXPECT_TRUE(row_of(texts, 10).empty());
    EXPECT_EQ(file_bytes("master.sve"), "9\r\n");
    // Typing goes on after the old name.
    EXPECT_EQ(file_bytes("game9.sve"), game("P9Last", 0, "90"));
}

TEST_F(SaveFlow, NameEditorKeys)
{
    const std::string name24(24, 'N');
    struct {
        const char* what;
        std::string old_name;  // empty: no game file yet
        std::string keys;
        std::string saved;
    } cases[] = {
        {"stops at 15", "", "abcdefghijklmnopqrs<enter>", "abcdefghijklmno"},
        {"backspace and delete at 15", "", "abcdefghijklmnopq<bksp><del>xy<enter>",
         "abcdefghijklmxy"},
        {"backspace and delete on empty", "", "<bksp><del>a<enter>", "a"},
        {"plain capital S is typed", "", "S<enter>", "S"},
        {"delete removes, appends nothing", "", "abc<del><enter>", "ab"},
        {"arrows and function keys do nothing", "", "ab<up><down><code:0><code:59><enter>", "ab"},
        {"extended Enter does not end", "", "<code:0><enter>x<enter>", "x"},
        {"punctuation and high codes", "", "a!.,-_<tab><code:128><code:200><code:255>b<enter>",
         "ab"},
        {"space and digits", "", "J<space>9<enter>", "J 9"},
        {"escape saves like enter", "", "ab<esc>", "ab"},
        {"old name kept", "Old", "<enter>", "Old"},
        {"backspace from the old name", "Old", "<bksp><bksp>k<enter>", "Ok"},
        {"named Empty Slot starts empty", "Empty Slot", "Z<enter>", "Z"},
        {"long old name only shrinks", name24, "x<bksp><enter>", name24.substr(0, 23)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("game0.sve");
        std::filesystem::remove("master.sve");
        if (!c.old_name.empty()) {
            put_file("master.sve", "0\r\n");
            put_file("game0.sve", game(c.old_name, 0, "10"));
        }
        run("<enter>" + c.keys, [] { save_game(60, 0); });
        EXPECT_EQ(file_bytes("game0.sve"), game(c.saved, 0, "60"));
    }
}

TEST_F(SaveFlow, NameEditorDrawsNameAndCaret)
{
    put_file("master.sve", "0\r\n");
    put_file("game0.sve", game("Al", 0, "10"));
    int caret_x = 0;
    run("", [&] {
        settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 3);
        caret_x = 85 + textwidth("Al");
    });
    // The keys run out in the editor, so the screen is left as it waits.
    run("<enter>", [] { save_game(60, 0); });
    int white = 0, blue = 0;
    for (int y = 0; y < 480; y++)
        white += getpixel(caret_x, y) == WHITE;
    for (int y = 42; y <= 68; y++)
        EXPECT_EQ(getpixel(caret_x, y), WHITE) << y;
    for (int y = 40; y < 70; y++)
        for (int x = 85; x < caret_x; x++)
            blue += getpixel(x, y) == BLUE;
    EXPECT_EQ(white, 27);
    EXPECT_GT(blue, 20);
}

TEST_F(SaveFlow, EscInTheChooserWritesNothing)
{
    run("<esc>", [] { save_game(100, 0); });
    EXPECT_EQ(listing(), "");
    put_file("master.sve", "0\r\n");
    put_file("game0.sve", game("Bob", 0, "100"));
    run("<down><esc>", [] { save_game(500, 1); });
    EXPECT_EQ(file_bytes("master.sve"), "0\r\n");
    EXPECT_EQ(file_bytes("game0.sve"), game("Bob", 0, "100"));
}

// Tests may run as root, so permissions cannot make a save fail. Instead a
// limit on the size of written files makes the writes fail (with no space, as
// a full disk would), and a folder where a save file should be makes the
// rename fail. The slot chooser only reads, so it works in all four cases.
TEST_F(SaveFlow, FailedWritesLeaveTheOldFiles)
{
    const std::string old_game = game("Bob", 0, "100");
    // Reads as 1 like "1\r\n", so a rewritten directory shows by its bytes.
    const std::string old_master = "1 old\r\n";
    struct {
        const char* what;
        long size_limit;     // bytes a written file may hold, or -1: no limit
        const char* folder;  // a folder in the place of this file, or nullptr
        std::string master_after;
        bool editor_runs;
        const char* listing_after;
        const char* told;  // the notice, outside the picture
    } cases[] = {
        // 0 bytes: the directory's first byte fails; 5 bytes: its 3 go in, a game's 13 do not.
        {"directory cannot be written", 0, nullptr, old_master, false,
         "game0.sve game1.sve master.sve ",
         "Game not saved: the file is larger than this system lets the game write.|"},
        {"game file cannot be written", 5, nullptr, "1\r\n", true,
         "game0.sve game1.sve master.sve ",
         "Game not saved: the file is larger than this system lets the game write.|"},
        // Listed as an empty slot; the save cannot take the folder's place.
        {"game file is a folder", -1, "game1.sve", "1\r\n", true, "game0.sve game1.sve master.sve ",
         "Game not saved: a folder stands where the save file goes.|"},
    };
    add_notice_hearer(hear_notice);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : std::filesystem::directory_iterator("."))
            std::filesystem::remove_all(e.path());
        put_file("master.sve", old_master);
        put_file("game0.sve", old_game);
        if (c.folder)
            std::filesystem::create_directory(c.folder);
        else
            put_file("game1.sve", old_game);

        std::vector<drawn> texts;
        {
            file_size_limit limit(c.size_limit);
            // Over slot 1; the key after the name is the menu's next.
            texts = run("<down><enter>Eve<enter>x", [] {
                save_game(700, 1);
                key_after_save = getch();
            });
        }
        // The name typed for the save never reaches the menu, written or not.
        EXPECT_EQ(key_after_save, 'x');
        key_after_save = -1;
        EXPECT_EQ(messages_of(texts), "");
        EXPECT_EQ(notices, c.told);
        notices.clear();
        EXPECT_EQ(file_bytes("master.sve"), c.master_after);
        EXPECT_EQ(file_bytes("game0.sve"), old_game);
        if (c.folder) {
            EXPECT_TRUE(std::filesystem::is_directory(c.folder));
        } else {
            EXPECT_EQ(file_bytes("game1.sve"), old_game);
        }
        EXPECT_EQ(row_of(texts, 1).size() > 3, c.editor_runs);
        // No temporary file is left behind.
        EXPECT_EQ(listing(), c.listing_after);
    }
    // With the way clear the same save goes through.
    std::filesystem::remove("game1.sve");
    put_file("game1.sve", old_game);
    auto texts = run("<down><enter>Eve<enter>", [] { save_game(700, 1); });
    EXPECT_EQ(messages_of(texts), "GAME SAVED!");
    EXPECT_EQ(notices, "");
    clear_notice_hearers();
    EXPECT_EQ(file_bytes("game1.sve"), game("BobEve", 1, "700"));
}

TEST_F(SaveFlow, OverwriteReplacesTheWholeFile)
{
    put_file("master.sve", "0\r\n");
    put_file("game0.sve", game("A much longer name", -5, "1234567890") + "junk after\r\n");
    run("<enter><bksp><enter>", [] { save_game(20, 0); });
    EXPECT_EQ(file_bytes("game0.sve"), game("A much longer nam", 0, "20"));
}

TEST_F(SaveFlow, LoadFlow)
{
    // No directory: the message, a key, nothing touched.
    float money = 70;
    int wilds = 3;
    int result = -2;
    auto texts = run("x", [&] { result = load_game(money, wilds); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(money, 70);
    EXPECT_EQ(wilds, 3);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "There are no saved games!");
    EXPECT_EQ(texts[0].colour, RED);
    EXPECT_EQ(texts[0].y, 150);
    run("", [&] {
        settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 3);
        EXPECT_EQ(texts[0].x, getmaxx() / 2 - textwidth("There are no saved games!") / 2);
    });

    // Exactly the existing slots are listed; Esc loads nothing.
    put_file("master.sve", "1\r\n");
    put_file("game0.sve", game("A", 0, "100"));
    put_file("game1.sve", game("B", 1, "340"));
    texts = run("<down><esc>", [&] { result = load_game(money, wilds); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(money, 70);
    EXPECT_EQ(wilds, 3);
    EXPECT_FALSE(row_of(texts, 1).empty());
    EXPECT_TRUE(row_of(texts, 2).empty());

    // The second slot.
    texts = run("<down><enter>", [&] { result = load_game(money, wilds); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(money, 340);
    EXPECT_EQ(wilds, 1);
    EXPECT_EQ(messages_of(texts), "GAME LOADED!");
}

TEST_F(SaveFlow, BigWinsComeBackUnchanged)
{
    for (float amount : {1234560.0f, 9999990.0f, 12345670.0f, 1000000640.0f, 2147483520.0f}) {
        SCOPED_TRACE(amount);
        run("<enter>W<enter>", [&] { save_game(amount, 1); });
        float money = 10;
        int wilds = 0;
        int result = -2;
        auto texts = run("<enter>", [&] { result = load_game(money, wilds); });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(money, amount);
        EXPECT_EQ(messages_of(texts), "GAME LOADED!");
    }
}

// A save that fails is said too, whole, before the screen the game goes on
// to: a listener is never left to think it was saved.
TEST_F(SaveFlow, AFailedSaveIsSaid)
{
    put_file("master.sve", "0\r\n");
    std::filesystem::create_directory("game1.sve");
    run_options o;
    o.speech = true;
    o.program = [] {
        save_game(700, 1);
        cleardevice();
        tell_screen();
        tell_message("In-Game Menu:");
        getch();
    };
    game_run g = run_script("<down><enter>Eve<enter>x", o);
    const std::string told = "Game not saved: a folder stands where the save file goes.";
    size_t at = g.speech.find(told);
    ASSERT_NE(at, std::string::npos) << g.speech;
    EXPECT_NE(g.speech.find("In-Game Menu:", at), std::string::npos) << g.speech;
    EXPECT_EQ(g.speech.find("GAME SAVED!"), std::string::npos) << g.speech;
}

TEST_F(SaveFlow, ChooserKeys)
{
    struct {
        int tops;
        const char* keys;
        int result;
    } cases[] = {
        {0, "<enter>", 0},
        {0, "<up><enter>", 0},
        {0, "<down><enter>", 0},
        {3, "<up><enter>", 3},
        {3, "<down><down><down><down><enter>", 0},
        {3, "<down><down><up><enter>", 1},
        {3, "PP<enter>", 2},  // capital P is code 80
        {3, "H<enter>", 3},   // capital H is code 72
        {3, "ax<tab><code:0><space><enter>", 0},
        {9, "<up><up><enter>", 8},
        {3, "<esc>", -1},
        {3, "<down><down><esc>", -1},
    };
    for (const auto& c : cases) {
        int got = -99;
        run(c.keys, [&] { got = slot_menu(c.tops); });
        EXPECT_EQ(got, c.result) << "tops " << c.tops << " keys " << c.keys;
        // The list stays drawn and the arrow is gone.
        int white = 0, blue = 0;
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++) {
                int p = getpixel(x, y);
                white += p == WHITE;
                blue += p == BLUE;
            }
        EXPECT_EQ(white, 0);
        EXPECT_GT(blue, 100);
    }
}

TEST_F(SaveFlow, ChooserArrowPosition)
{
    run("<down><down>", [] { slot_menu(4); });  // ends blocked with the arrow on slot 2
    int y = 30 * 2 + 55;
    for (int x = 10; x <= 70; x++)
        EXPECT_EQ(getpixel(x, y), WHITE) << x;
    EXPECT_EQ(getpixel(50, y - 10), WHITE);
    EXPECT_EQ(getpixel(50, y + 10), WHITE);
    EXPECT_EQ(getpixel(40, 30 * 1 + 55), BLACK);
}

}  // namespace
