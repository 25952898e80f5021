// Save file formats: what a game file shows in the slot chooser and gives on a
// load, what a save writes byte for byte, the directory file and the money parser.
#include "harness.h"
#include "platform/platform.h"
#include "saves/save_files.h"
#include "saves/saves.h"

#include <gtest/gtest.h>

#include "save_test_support.h"

#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

class SaveFiles : public temp_dir_test {};

std::string run(const std::string& keys, std::function<void()> fn)
{
    return run_function(keys, std::move(fn), 5).transcript;
}

std::string messages_of(const std::string& transcript)
{
    return ::messages_of(texts_of(transcript));
}

const std::string name30 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";
const std::string digits40 = "9999999999999999999999999999999999999999";
const std::string flt_max_digits = "340282346638528859811704183484516925440";

TEST_F(SaveFiles, GameFileShowsInTheChooserAndLoads)
{
    // clang-format off
    struct {
        const char* what;
        bool exists;
        std::string bytes;
        std::vector<std::pair<int, std::string>> row;  // x and text of what slot 0 shows
        int result;                                    // load_game's result
        float money;                                   // money after the load (starts at 50)
        int wilds;                                     // wild-card setting after (starts at 7)
        std::string messages;
    } cases[] = {
        {"no file", false, "", {{85, "Empty Slot"}}, 1, 50, 7, ""},
        {"plain", true, "Bob\r\n0\r\n100\r\n", {{85, "Bob"}, {445, "No wilds"}, {295, "$100"}},
         0, 100, 0, "GAME LOADED!"},
        {"line feeds only", true, "Cy\n3\n40\n", {{85, "Cy"}, {445, "Dueces wild"}, {295, "$40"}},
         0, 40, 3, "GAME LOADED!"},
        {"empty file", true, "", {{85, ""}, {445, "No wilds"}, {295, "$0"}}, 0, 50, 0,
         "GAME LOADED!"},
        {"name only, no line end", true, "Ann", {{85, "Ann"}, {445, "No wilds"}, {295, "$0"}}, 0,
         50, 0, "GAME LOADED!"},
        {"no money line", true, "Ann\r\n1\r\n", {{85, "Ann"}, {445, "Dueces wild"}, {295, "$0"}},
         0, 50, 1, "GAME LOADED!"},
        {"empty name line", true, "\r\n1\r\n70\r\n", {{85, ""}, {445, "Dueces wild"}, {295, "$70"}},
         0, 70, 1, "GAME LOADED!"},
        {"30-character name", true, name30 + "\r\n1\r\n20\r\n",
         {{85, name30.substr(0, 24)}, {445, "Dueces wild"}, {295, "$20"}}, 0, 20, 1,
         "GAME LOADED!"},
        {"named Empty Slot", true, "Empty Slot\r\n0\r\n30\r\n",
         {{85, "Empty Slot"}, {445, "No wilds"}, {295, "$30"}}, 0, 30, 0, "GAME LOADED!"},
        {"wilds -1", true, "D\r\n-1\r\n10\r\n", {{85, "D"}, {445, "Dueces wild"}, {295, "$10"}}, 0,
         10, -1, "GAME LOADED!"},
        {"wilds abc", true, "D\r\nabc\r\n10\r\n", {{85, "D"}, {445, "No wilds"}, {295, "$10"}}, 0,
         10, 0, "GAME LOADED!"},
        {"wilds 40 digits", true, "D\r\n" + digits40 + "\r\n10\r\n",
         {{85, "D"}, {445, "Dueces wild"}, {295, "$10"}}, 0, 10, INT_MAX, "GAME LOADED!"},
        {"wilds -40 digits", true, "D\r\n-" + digits40 + "\r\n10\r\n",
         {{85, "D"}, {445, "Dueces wild"}, {295, "$10"}}, 0, 10, INT_MIN, "GAME LOADED!"},
        {"money after a space", true, "E\r\n0\r\n 100\r\n",
         {{85, "E"}, {445, "No wilds"}, {295, "$0"}}, 0, 50, 0, "GAME LOADED!"},
        {"money 105", true, "F\r\n0\r\n105\r\n", {{85, "F"}, {445, "No wilds"}, {295, "$105"}}, 0, 0,
         0, "CHEATER!GAME LOADED!"},
        {"money 1.23456e+06", true, "G\r\n0\r\n1.23456e+06\r\n",
         {{85, "G"}, {445, "No wilds"}, {295, "$1234560"}}, 0, 1234560, 0, "GAME LOADED!"},
        {"money 6.71089e+07", true, "H\r\n0\r\n6.71089e+07\r\n",
         {{85, "H"}, {445, "No wilds"}, {295, "$67108896"}}, 0, 0, 0, "CHEATER!GAME LOADED!"},
        // The largest float happens to be a whole multiple of 10 in the check.
        {"money 1e99", true, "I\r\n0\r\n1e99\r\n",
         {{85, "I"}, {445, "No wilds"}, {295, "$" + flt_max_digits}}, 0, FLT_MAX, 0,
         "GAME LOADED!"},
        {"money -1e99", true, "I\r\n0\r\n-1e99\r\n",
         {{85, "I"}, {445, "No wilds"}, {295, "$" + flt_max_digits}}, 0, -FLT_MAX, 0,
         "GAME LOADED!"},
        {"money 1e", true, "J\r\n0\r\n1e\r\n", {{85, "J"}, {445, "No wilds"}, {295, "$1"}}, 0, 0, 0,
         "CHEATER!GAME LOADED!"},
        {"money -20", true, "K\r\n0\r\n-20\r\n", {{85, "K"}, {445, "No wilds"}, {295, "$20"}}, 0,
         -20, 0, "GAME LOADED!"},
        // 24 characters read, 80 skipped: the rest of a long name line is read
        // as the wild-card line, and the real wild-card line as the money.
        {"105-character name line", true,
         std::string(24, 'A') + std::string(80, 'B') + "7\r\n0\r\n10\r\n",
         {{85, std::string(24, 'A')}, {445, "Dueces wild"}, {295, "$0"}}, 0, 0, 7, "GAME LOADED!"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("game0.sve");
        if (c.exists)
            put_file("game0.sve", c.bytes);
        put_file("master.sve", "0\r\n");

        int chosen = -2;
        std::vector<drawn> texts = texts_of(run("<enter>", [&] { chosen = slot_menu(0); }));
        EXPECT_EQ(chosen, 0);
        std::vector<std::pair<int, std::string>> row;
        for (const drawn& d : texts) {
            if (d.y == 15) {
                EXPECT_EQ(d.text, "Select slot:");
                EXPECT_EQ(d.colour, RED);
                continue;
            }
            EXPECT_EQ(d.y, 40);
            EXPECT_EQ(d.colour, BLUE);
            EXPECT_EQ(d.size, 3);
            row.emplace_back(d.x, d.text);
        }
        EXPECT_EQ(row, c.row);

        float money = 50;
        int wilds = 7;
        int result = -2;
        std::string t = run("<enter>", [&] { result = load_game(money, wilds); });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(money, c.money);
        EXPECT_EQ(wilds, c.wilds);
        EXPECT_EQ(messages_of(t), c.messages);
    }
}

TEST_F(SaveFiles, SaveWritesTheThreeLinesWithCrLf)
{
    struct {
        const char* name;
        int wilds;
        float money;
        std::string bytes;
    } cases[] = {
        {"Bob", 0, 100, "Bob\r\n0\r\n100\r\n"},
        {"", 1, 1234560, "\r\n1\r\n1.23456e+06\r\n"},
        {"Big Winner 15ch", -1, 999990, "Big Winner 15ch\r\n-1\r\n999990\r\n"},
        {"A", 0, 1000000, "A\r\n0\r\n1e+06\r\n"},
        {"A", 0, 0, "A\r\n0\r\n0\r\n"},
        {"A", 0, -10, "A\r\n0\r\n-10\r\n"},
        {"A", 2147483647, 9999990, "A\r\n2147483647\r\n9.99999e+06\r\n"},
        // Six digits would change these amounts: the fewest that keep them.
        {"A", 0, 10000010, "A\r\n0\r\n1.000001e+07\r\n"},
        {"A", 0, 12345670, "A\r\n0\r\n1.234567e+07\r\n"},
        {"A", 0, 100000040, "A\r\n0\r\n1.0000004e+08\r\n"},
        {"A", 0, 1000000640, "A\r\n0\r\n1.00000064e+09\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        ASSERT_TRUE(write_game_file("game3.sve", c.name, c.wilds, c.money));
        EXPECT_EQ(file_bytes("game3.sve"), c.bytes);
        char name[save_name_size] = "untouched";
        int wilds = 99;
        float money = 99;
        ASSERT_TRUE(read_game_file("game3.sve", name, wilds, money));
        EXPECT_STREQ(name, c.name);
        EXPECT_EQ(wilds, c.wilds);
        EXPECT_EQ(money, c.money);
    }
    ASSERT_TRUE(write_directory(7));
    EXPECT_EQ(file_bytes("master.sve"), "7\r\n");
    // Nothing but the two files is left behind.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator("."))
        files += e.is_regular_file();
    EXPECT_EQ(files, 2);
}

// Past 2^24 a float cannot hold every whole number, so winnings drift off
// whole tens. Such an amount is saved as the nearest float that is a whole
// multiple of 10, which then reads back exactly and loads without "CHEATER!".
TEST_F(SaveFiles, DriftedBigMoneyIsSavedAsTheNearestWholeTens)
{
    float won = 100000000.0f;
    won += 10;  // as a round settles a $10 win
    ASSERT_EQ(won, 100000008.0f);
    // Worked by hand: floats here are 8 apart (4 below 2^26, 2 below 2^25),
    // and a whole multiple of 10 among them is one of 40 (20, 10).
    struct {
        float money;
        const char* line;  // the money line saved
        float loaded;
    } cases[] = {
        {100000008, "1e+08", 100000000},  // 8 down; 100000040 is 32 up
        {-100000008, "-1e+08", -100000000},
        {67108896, "6.710888e+07", 67108880},  // 16 down, 24 up
        {16777216, "1.677722e+07", 16777220},  // 4 up, 6 down
        {33554436, "3.355444e+07", 33554440},  // 4 up; 33554420 is 16 down
        {100000000, "1e+08", 100000000},       // a whole multiple keeps today's rule
        {1000000640, "1.00000064e+09", 1000000640},
        {16777210, "1.677721e+07", 16777210},
        {105, "105", 105},                    // no drift below 2^24: saved as it is
        {FLT_MAX, "3.4028235e+38", FLT_MAX},  // a whole multiple to the load check
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(write_game_file("game0.sve", "Rich", 0, c.money));
        EXPECT_EQ(file_bytes("game0.sve"), std::string("Rich\r\n0\r\n") + c.line + "\r\n");
        put_file("master.sve", "0\r\n");
        float money = 50;
        int wilds = 7;
        std::string t = run("<enter>", [&] { load_game(money, wilds); });
        EXPECT_EQ(money, c.money == 105 ? 0.0f : c.loaded);
        EXPECT_EQ(messages_of(t), c.money == 105 ? "CHEATER!GAME LOADED!" : "GAME LOADED!");
    }
}

// Against a model in exact integers: among the floats near an amount, the
// nearest whole multiple of 10 (the lower one on a tie). Up to 2^53, where the
// load check's doubles are exact; above it the amount still passes the check.
TEST_F(SaveFiles, SavedBigMoneyIsTheNearestWholeMultiple)
{
    std::mt19937 gen(2024);
    for (int i = 0; i < 20000; i++) {
        // Exponents 24 .. 52, any mantissa.
        unsigned bits = ((24u + gen() % 29u + 127u) << 23) | (gen() & 0x7FFFFFu);
        float money;
        std::memcpy(&money, &bits, sizeof money);
        float want = money;
        if (static_cast<unsigned long long>(money) % 10 != 0) {
            unsigned long long m = static_cast<unsigned long long>(money), best_gap = ~0ull;
            float v = money;
            for (int k = 0; k < 64; k++)
                v = std::nextafter(v, 0.0f);
            for (int k = 0; k <= 128; k++, v = std::nextafter(v, FLT_MAX)) {
                unsigned long long u = static_cast<unsigned long long>(v);
                unsigned long long gap = u > m ? u - m : m - u;
                if (u % 10 == 0 && gap < best_gap) {
                    best_gap = gap;
                    want = v;
                }
            }
        }
        ASSERT_EQ(money_to_save(money), want) << std::fixed << money;
    }
    for (int i = 0; i < 20000; i++) {
        unsigned bits = ((24u + gen() % 104u + 127u) << 23) | (gen() & 0x7FFFFFu);
        float money;
        std::memcpy(&money, &bits, sizeof money);
        float saved = money_to_save(money);
        ASSERT_EQ(f_mod(saved), 0.0f) << money;
        ASSERT_LE(std::fabs(saved - money), 4 * (std::nextafter(money, FLT_MAX) - money)) << money;
        char line[money_line_size];
        format_money(saved, line);
        float back = 0;
        ASSERT_TRUE(parse_money_text(line, back));
        ASSERT_EQ(back, saved) << line;
    }
}

TEST_F(SaveFiles, EveryMoneyLineReadsBackAsTheSameFloat)
{
    char line[money_line_size];
    float back;
    // Every whole multiple of 10 below 10,000,000 keeps the old six-digit text.
    for (int v = 0; v < 10000000; v += 10) {
        format_money(static_cast<float>(v), line);
        char g[FLOAT_G_SIZE];
        float_to_g(static_cast<float>(v), g);
        ASSERT_STREQ(line, g) << v;
    }
    // And any finite float, of either sign, comes back exactly.
    std::mt19937 gen(12345);
    for (int i = 0; i < 300000; i++) {
        unsigned bits = gen();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        if (!std::isfinite(f))
            continue;
        format_money(f, line);
        ASSERT_TRUE(parse_money_text(line, back)) << line;
        ASSERT_EQ(back, f) << line;
        ASSERT_LT(std::strlen(line), sizeof line);
    }
    for (float f : {FLT_MAX, -FLT_MAX, FLT_MIN, FLT_TRUE_MIN, 16777216.0f, 16777218.0f}) {
        format_money(f, line);
        ASSERT_TRUE(parse_money_text(line, back));
        EXPECT_EQ(back, f) << line;
    }
}

TEST_F(SaveFiles, MoneyParser)
{
    const std::string zeros(200, '0');
    struct {
        std::string text;
        bool parses;
        float value;
    } cases[] = {
        {"100", true, 100},
        {"+5", true, 5},
        {"-5.5", true, -5.5f},
        {".5", true, 0.5f},
        {"5.", true, 5},
        {"1.2.3", true, 1.2f},
        {"1E2", true, 100},
        {"1e+2", true, 100},
        {"25e-1", true, 2.5f},
        {"1e", true, 1},
        {"1e+", true, 1},
        {"1e-x", true, 1},
        {"10\r\n", true, 10},
        {"0x10", true, 0},
        {"12abc", true, 12},
        {"1e99", true, FLT_MAX},
        {"-1e99", true, -FLT_MAX},
        {"3.4028235e38", true, FLT_MAX},
        {"1e-99", true, 0},
        {"1e999999999999999999999", true, FLT_MAX},
        {"1e-999999999999999999999", true, 0},
        {zeros + "1", true, 1},
        {"1" + zeros, true, FLT_MAX},
        {"1" + zeros + "e-200", true, 1},
        {"0." + zeros + "1e201", true, 1},
        {"0." + zeros + "1", true, 0},
        {"1." + zeros + "1", true, 1},
        {"", false, 0},
        {"-", false, 0},
        {"+", false, 0},
        {".", false, 0},
        {"-.", false, 0},
        {"e5", false, 0},
        {".e5", false, 0},
        {" 5", false, 0},
        {"\t5", false, 0},
        {"inf", false, 0},
        {"nan", false, 0},
        {"$5", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        float money = 42;
        EXPECT_EQ(parse_money_text(c.text.c_str(), money), c.parses);
        EXPECT_EQ(money, c.parses ? c.value : 42.0f);

        // The stream parser on a file line agrees.
        put_file("money.txt", c.text);
        text_in in;
        ASSERT_TRUE(text_open_read(in, "money.txt"));
        float from_file = 42;
        EXPECT_EQ(parse_money(in, from_file), c.parses);
        EXPECT_EQ(from_file, money);
        text_close(in);
    }
}

TEST_F(SaveFiles, DirectoryFile)
{
    EXPECT_EQ(number_saved(), -1);
    // Game files alone do not make a directory.
    put_file("game0.sve", "A\r\n0\r\n100\r\n");
    EXPECT_EQ(number_saved(), -1);
    struct {
        const char* bytes;
        int number;
    } cases[] = {
        {"", 0},       {"\r\n", 0},  {"0\r\n", 0},  {"7\r\n", 7},  {"9", 9},
        {"12\r\n", 1}, {"x\r\n", 0}, {" 5\r\n", 0}, {"-3\r\n", 0}, {"+4\r\n", 0},
    };
    for (const auto& c : cases) {
        put_file("master.sve", c.bytes);
        EXPECT_EQ(number_saved(), c.number) << '"' << c.bytes << '"';
    }
}

TEST_F(SaveFiles, ChooserListsSlotsUpToTheDirectoryOnly)
{
    put_file("game0.sve", "Ann\r\n0\r\n100\r\n");
    put_file("game2.sve", "Cat\r\n1\r\n250\r\n");
    put_file("game3.sve", "Not listed\r\n0\r\n10\r\n");
    // The title is centred by its measured width.
    int title_x = 0;
    run("", [&] {
        settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 3);
        title_x = getmaxx() / 2 - textwidth("Select slot:") / 2;
    });
    std::vector<drawn> texts = texts_of(run("<enter>", [] { slot_menu(2); }));
    std::vector<std::string> rows;
    for (const drawn& d : texts)
        rows.push_back(std::to_string(d.x) + "," + std::to_string(d.y) + " " + d.text);
    std::vector<std::string> want = {
        std::to_string(title_x) + ",15 Select slot:",
        "85,40 Ann",
        "445,40 No wilds",
        "295,40 $100",
        "85,70 Empty Slot",
        "85,100 Cat",
        "445,100 Dueces wild",
        "295,100 $250",
    };
    EXPECT_EQ(rows, want);
}

}  // namespace
