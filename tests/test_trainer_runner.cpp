// The runner's advice report (--advice), checked against the table as drawn:
// each hand reported is the hand the picture shows, every hold is there once,
// best first, the odds add up, and the run itself is the same without it.
#include "harness.h"

#include <gtest/gtest.h>

#include "access/round_hearing.h"
#include "trainer/trainer.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One script of three hands is played twice with the same seed, first with nobody listening to the
// rounds and then with the trainer reporting, and the two transcripts must match. The cards drawn
// in the plain run then serve as the truth for the report. The report is read strictly in order, a
// dealt line, 32 holds, an advice line, then the odds and held lines for each hand, so one line
// too many or too few upsets all the checks after it.
std::vector<std::string> words_of(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Reading stops at the first character that isn't part of a number, so a trailing percent sign
// does no harm; text that doesn't start with a number gives 0.
double percent_of(const std::string& text) { return std::atof(text.c_str()); }

// Each round's first five card labels on the player's row: the value as
// drawn, and the colour of the suit (a label takes the other colour: red on
// clubs and spades, black on hearts and diamonds).
std::vector<std::vector<std::string>> dealt_on_table(const game_run& g)
{
    std::vector<std::vector<std::string>> rounds;
    bool in_round = false;
    for (const event& e : g.events) {
        if (e.kind == event::text && e.str.rfind("Your bet: $", 0) == 0)
            in_round = true;
        // Only labels after a bet count, and the fifth one ends the round's collecting, so cards
        // drawn later on the same row are not taken for dealt ones.
        if (e.kind != event::text || e.y != 15 || e.size != 2 || !in_round)
            continue;
        if (rounds.empty() || rounds.back().size() == 5)
            rounds.emplace_back();
        rounds.back().push_back(e.str + (e.colour == 4 ? " black" : " red"));
        if (rounds.back().size() == 5)
            in_round = false;
    }
    return rounds;
}

TEST(TrainerRunner, EachHandAsTheTableShowsItWithEveryHold)
{
    // The three rounds hold positions 1 and 2, then nothing, then 1, 3 and 5; `made` below must
    // list the same holds in the same order.
    const std::string keys = "x\n<enter>\n"
                             "1<enter> 12<enter>\n<wait:3000> x <enter>\n"
                             "1<enter> <enter>\n<wait:3000> x <enter>\n"
                             "1<enter> 135<enter>\n<wait:3000> x <esc>\n<wait:6000>\n";
    round_listen(nullptr);
    run_options o;
    o.seed = 77;
    // With frames on, the transcript comparison covers the picture as well as the text.
    o.frames = true;
    game_run plain = run_script(keys, o);

    std::ostringstream report;
    trainer_start();
    trainer_set_on(false);
    // The report is written although the trainer is switched off; it must be detached again before
    // the local stream goes.
    trainer_report_to(&report);
    game_run advised = run_script(keys, o);
    trainer_report_to(nullptr);
    EXPECT_EQ(advised.transcript, plain.transcript);

    std::vector<std::vector<std::string>> table = dealt_on_table(plain);
    ASSERT_EQ(table.size(), 3u);
    std::istringstream lines(report.str());
    std::string line;
    const char* made[] = {"12", "-", "135"};
    for (int hand = 0; hand < 3; hand++) {
        ASSERT_TRUE(std::getline(lines, line));
        std::vector<std::string> w = words_of(line);
        ASSERT_EQ(w.size(), 11u) << line;
        EXPECT_EQ(w[8] + " " + w[9] + " " + w[10], "deuces not wild");
        EXPECT_EQ(w[0] + " " + w[1] + " " + w[2], "hand " + std::to_string(hand + 1) + " dealt");
        for (int p = 0; p < 5; p++) {
            // The suit is the last character and the rest is the value, so 9H becomes "9 red", the
            // form the table's labels were put into.
            const std::string& c = w[static_cast<size_t>(3 + p)];
            char suit = c.back();
            std::string shown =
                c.substr(0, c.size() - 1) + (suit == 'H' || suit == 'D' ? " red" : " black");
            EXPECT_EQ(shown, table[static_cast<size_t>(hand)][static_cast<size_t>(p)]) << line;
        }
        // Five cards allow 2^5 = 32 holds, so 32 lines with 32 different names leave none out.
        std::set<std::string> holds;
        double last = 100;
        for (int i = 0; i < 32; i++) {
            ASSERT_TRUE(std::getline(lines, line));
            w = words_of(line);
            ASSERT_EQ(w.size(), 12u) << line;
            EXPECT_EQ(w[0], "hold");
            holds.insert(w[1]);
            double net = percent_of(w[3]), win = percent_of(w[5]), lose = percent_of(w[7]),
                   tie = percent_of(w[9]);
            EXPECT_NEAR(net, win - lose, 0.011) << line;
            // Three figures rounded to two decimals can be off by 0.005 each, 0.015 together,
            // which the tolerance admits.
            EXPECT_NEAR(win + lose + tie, 100, 0.016) << line;
            EXPECT_LE(net, last) << line;
            EXPECT_LT(percent_of(w[11]), 0.5) << line;
            last = net;
        }
        EXPECT_EQ(holds.size(), 32u);
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_EQ(line.rfind("advice ", 0), 0u) << line;
        for (const char* kind : {"odds ", "held "}) {
            ASSERT_TRUE(std::getline(lines, line));
            EXPECT_EQ(line.rfind(kind, 0), 0u) << line;
            w = words_of(line);
            ASSERT_EQ(w.size(), 16u) << line;
            if (std::string(kind) == "held ") {
                // Only the held line is tied to the positions the script typed.
                EXPECT_EQ(w[1], made[hand]);
            }
            double sum = 0;
            // Four leading words are followed by twelve of the form name=value, whose roundings
            // could add up to 0.06.
            for (size_t i = 4; i < w.size(); i++)
                sum += percent_of(w[i].substr(w[i].find('=') + 1));
            EXPECT_NEAR(sum, 100, 0.07) << line;
        }
    }
    // Three hands of 36 lines each make 108, and nothing may follow them.
    EXPECT_FALSE(std::getline(lines, line));
}

}  // namespace
