// The trainer's statistics of a saved game: a scripted session checked
// against what the table itself drew, the file and its CSV, a slot saved over
// by another game, and a run with the trainer off that leaves the folder,
// the transcript and the picture as they always were.
#include "harness.h"

#include <gtest/gtest.h>

#include "access/round_hearing.h"
#include "save_test_support.h"
#include "trainer/stats.h"
#include "trainer/trainer.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

class TrainerStats : public temp_dir_test {
protected:
    void SetUp() override
    {
        temp_dir_test::SetUp();
        trainer_start();
        trainer_report_to(nullptr);
    }
    void TearDown() override
    {
        trainer_set_on(false);
        temp_dir_test::TearDown();
    }
};

// Bets of $10 and $20 (never more than the money left), each round drawing something else,
// then the game saved as "Ann" in slot 0 and the program left.
std::string session_keys()
{
    return "x\n<enter>\n"
           "1<enter> <enter>\n<wait:3000> x <enter>\n"
           "2<enter> 12<enter>\n<wait:3000> x <enter>\n"
           "1<enter> 345<enter>\n<wait:3000> x <enter>\n"
           "2<enter> 12345<enter>\n<wait:3000> x <enter>\n"
           "1<enter> 1<enter>\n<wait:3000> x <enter>\n"
           "1<enter> 25<enter>\n<wait:3000> x\n"
           "<down><down><enter>\n<enter> Ann<enter>\n<wait:6000>\n"
           "<up><enter>\n<wait:6000>\n";
}

const int session_bets[] = {10, 20, 10, 20, 10, 10};

const char* const names[12] = {
    "nothing",        "a pair",           "two pair",      "three of a kind",
    "a straight",     "a flush",          "a full house",  "four of a kind",
    "five of a kind", "a straight flush", "a royal flush", "an Oklahoma",
};

// What the table drew: each round's "You have ..." as a rank and its banner.
struct table_story {
    std::vector<int> ranks;
    std::vector<int> winners;  // 1 won, 0 lost, 2 tied
};

table_story story_of(const game_run& g)
{
    table_story s;
    bool banner = false;
    for (const event& e : g.events) {
        if (e.kind == event::clear)
            banner = false;
        if (e.kind != event::text || e.colour == 0)
            continue;
        for (int r = 0; r < 12; r++)
            if (e.str == std::string("You have ") + names[r])
                s.ranks.push_back(r);
        if (!banner && e.str.rfind("YOU ", 0) == 0) {
            banner = true;
            s.winners.push_back(e.str == "YOU WIN!" ? 1 : e.str == "YOU LOSE!" ? 0 : 2);
        }
    }
    return s;
}

std::string rank_word_of(int r) { return rank_word[r]; }

TEST_F(TrainerStats, ASessionAsTheTableDrewIt)
{
    trainer_set_on(true);
    game_run g = run_script(session_keys(), {});
    table_story story = story_of(g);
    ASSERT_EQ(story.ranks.size(), 6u);
    ASSERT_EQ(story.winners.size(), 6u);

    long long won = 0, lost = 0, tied = 0;
    double money = 100, biggest = 0;
    std::vector<double> moneys;
    for (int i = 0; i < 6; i++) {
        int w = story.winners[static_cast<size_t>(i)];
        won += w == 1;
        lost += w == 0;
        tied += w == 2;
        money += w == 1 ? session_bets[i] : w == 0 ? -session_bets[i] : 0;
        if (w == 1 && session_bets[i] > biggest)
            biggest = session_bets[i];
        moneys.push_back(money);
    }

    game_stats s;
    ASSERT_TRUE(read_stats_file(0, s)) << file_bytes("game0.stats");
    EXPECT_EQ(s.played, 6);
    EXPECT_EQ(s.won, won);
    EXPECT_EQ(s.lost, lost);
    EXPECT_EQ(s.tied, tied);
    EXPECT_EQ(s.biggest_win, biggest);
    EXPECT_EQ(s.money, moneys);
    EXPECT_TRUE(s.saved);
    EXPECT_EQ(s.saved_money, money);
    long long seen[12] = {};
    for (int r : story.ranks)
        seen[r]++;
    double expected = 0;
    for (int r = 0; r < 12; r++) {
        EXPECT_EQ(s.seen[r], seen[r]) << rank_word[r];
        expected += s.expected[r];
    }
    // Each hand's chances add up to one hand.
    EXPECT_NEAR(expected, 6.0, 1e-4);

    // The CSV: a header and one row a hand, as the table named them.
    std::istringstream csv(file_bytes("game0.csv"));
    std::string line;
    ASSERT_TRUE(std::getline(csv, line));
    EXPECT_EQ(line.rfind("hand,bet,dealt,held,drawn,you,dealer,result,money", 0), 0u);
    const char* holds[] = {"-", "12", "345", "12345", "1", "25"};
    for (int i = 0; i < 6; i++) {
        ASSERT_TRUE(std::getline(csv, line));
        std::vector<std::string> f;
        std::istringstream cells(line);
        for (std::string c; std::getline(cells, c, ',');)
            f.push_back(c);
        ASSERT_EQ(f.size(), 11u) << line;
        EXPECT_EQ(f[0], std::to_string(i + 1));
        EXPECT_EQ(f[1], std::to_string(session_bets[i]));
        EXPECT_EQ(f[3], holds[i]);
        EXPECT_EQ(f[5], rank_word_of(story.ranks[static_cast<size_t>(i)]));
        int w = story.winners[static_cast<size_t>(i)];
        EXPECT_EQ(f[7], w == 1 ? "win" : w == 0 ? "lose" : "tie");
        EXPECT_EQ(f[8], std::to_string(static_cast<int>(moneys[static_cast<size_t>(i)])));
        // What was held stayed: the held positions' cards are the same before and after.
        std::istringstream dealt(f[2]), drawn(f[4]);
        for (int p = 1; p <= 5; p++) {
            std::string a, b;
            dealt >> a;
            drawn >> b;
            if (f[3].find(static_cast<char>('0' + p)) != std::string::npos) {
                EXPECT_EQ(a, b) << line;
            } else {
                EXPECT_NE(a, b) << line;
            }
        }
    }
    EXPECT_FALSE(std::getline(csv, line));
}

TEST_F(TrainerStats, OffChangesNothingOnOrOff)
{
    // No trainer heard at all, the trainer off, the trainer on: the same
    // transcript, frame by frame; only the trainer on adds its two files.
    round_listen(nullptr);
    run_options o;
    o.frames = true;
    game_run plain = run_script(session_keys(), o);
    std::string plain_files = listing();

    std::filesystem::current_path(old_cwd);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
    std::filesystem::current_path(dir);
    trainer_start();
    trainer_set_on(false);
    game_run off = run_script(session_keys(), o);
    EXPECT_EQ(off.transcript, plain.transcript);
    EXPECT_EQ(listing(), plain_files);
    EXPECT_EQ(file_bytes("game0.stats"), "<missing>");

    std::filesystem::remove("game0.sve");
    std::filesystem::remove("master.sve");
    trainer_set_on(true);
    game_run on = run_script(session_keys(), o);
    EXPECT_EQ(on.transcript, plain.transcript);
    EXPECT_NE(file_bytes("game0.stats"), "<missing>");
    EXPECT_NE(file_bytes("game0.csv"), "<missing>");
}

TEST_F(TrainerStats, ALoadTakesOnlyItsOwnGamesFigures)
{
    game_stats mine;
    mine.played = 7;
    mine.won = 4;
    mine.saved = true;
    mine.saved_money = 500;
    mine.saved_wilds = 0;
    const std::string load = "x\n<down><enter>\n<enter>\n<wait:6000>\n";
    struct row {
        double file_money;  // what the stats say the slot held when they were written
        long long played;   // what the trainer takes on loading "Bob", $500
    };
    for (row r : {row {500, 7}, row {300, 0}}) {
        put_file("master.sve", "0\r\n");
        put_file("game0.sve", game("Bob", 0, "500"));
        mine.saved_money = r.file_money;
        put_file("game0.stats", stats_text(mine));
        trainer_set_on(true);
        run_script(load, {});
        EXPECT_EQ(trainer_stats().played, r.played) << "written at $" << r.file_money;
    }
}

TEST(TrainerStatsFile, TheLastHundredHandsAndTheTextBack)
{
    game_stats s;
    double chances[12] = {0.5, 0.5};
    for (int i = 1; i <= 130; i++) {
        hand_record h;
        h.number = i;
        h.bet = 10;
        for (int p = 0; p < 5; p++) {
            h.dealt[p] = Card {p + 3, 1 + p % 4};
            h.drawn[p] = Card {p + 3, 1 + p % 4};
        }
        h.held = i % 32;
        h.winner = i % 3;
        h.player_score = 100 + i % 13;
        h.money = 100 + i * 10;
        record_hand(s, h, chances);
    }
    EXPECT_EQ(s.played, 130);
    EXPECT_EQ(s.won, 44);  // i = 1, 4, ... 130
    EXPECT_EQ(s.lost, 43);
    EXPECT_EQ(s.tied, 43);
    ASSERT_EQ(s.last.size(), 100u);
    EXPECT_EQ(s.last.front().number, 31);
    EXPECT_EQ(s.money.size(), 130u);
    EXPECT_EQ(s.expected[0], 65);

    std::string csv = stats_csv(s);
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 101);
    EXPECT_NE(csv.find("\n31,10,3C 4S 5H 6D 7C,"), std::string::npos);

    game_stats back;
    ASSERT_TRUE(parse_stats(stats_text(s), back));
    EXPECT_EQ(stats_text(back), stats_text(s));
    // Text that is not ours, or cut short, is not taken.
    std::string text = stats_text(s);
    for (std::string bad : {std::string("hello\n"), text.substr(0, text.size() / 2),
                            std::string("poker statistics 1\nhands 5\n")}) {
        game_stats untouched;
        untouched.played = 99;
        EXPECT_FALSE(parse_stats(bad, untouched));
        EXPECT_EQ(untouched.played, 99);
    }
}

}  // namespace
