// What the trainer shows beside the picture and says on Shift+F10, told a
// hand through the round's hearer: the odds lines as counted by hand, the
// keys that turn it on and off, and nothing at all while it is off.
#include <gtest/gtest.h>

#include "access/narrator.h"
#include "access/round_hearing.h"
#include "trainer/trainer.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class capture : public speech_sink {
public:
    std::vector<std::string> said;
    void speak(const std::vector<utterance>& batch, bool) override
    {
        for (const utterance& u : batch)
            said.push_back(u.text);
    }
};

bool has_line(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class TrainerPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        trainer_start();
        trainer_set_on(false);
        narrator_start(&voice);
        hear_new_game();
    }
    void TearDown() override
    {
        trainer_set_on(false);
        narrator_start(nullptr);
    }
    // A pair of nines, an ace, a seven and a four.
    void deal_nines()
    {
        const told_card cards[5] = {{1, 9}, {3, 9}, {2, 1}, {4, 7}, {1, 4}};
        hear_dealt(cards, 0);
    }
    capture voice;
};

TEST_F(TrainerPanel, TheOddsOfTheHoldNowAndTheAdvice)
{
    trainer_set_on(true);
    deal_nines();
    hear_held(1, true);
    hear_held(2, true);
    std::vector<std::string> lines = trainer_panel_lines();
    // Of the 16,215 draws of three: 10,499 stay a pair, 2,592 two pair, 1,854
    // three nines, 165 full houses, 45 four nines, 1,060 Oklahomas.
    EXPECT_TRUE(has_line(lines, "Holding 9C 9H:"));
    for (const char* want :
         {"  a pair 64.75%", "  two pair 15.99%", "  three of a kind 11.43%",
          "  a full house 1.02%", "  four of a kind 0.28%", "  an Oklahoma 6.54%"})
        EXPECT_TRUE(has_line(lines, want)) << want;
    EXPECT_FALSE(has_line(lines, "  nothing 0.00%"));
    bool advised = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("Best hold: 9C 9H", 0) == 0;
    });
    EXPECT_TRUE(advised);
    for (const std::string& l : lines)
        EXPECT_LE(l.size(), 36u) << l;

    ASSERT_TRUE(trainer_window_command(window_command::trainer_say));
    ASSERT_EQ(voice.said.size(), 1u);
    const std::string& words = voice.said[0];
    EXPECT_NE(words.find("Holding 9 of clubs, 9 of hearts"), std::string::npos) << words;
    EXPECT_NE(words.find("a pair 64.75 percent"), std::string::npos) << words;
    EXPECT_NE(words.find("Best hold: 9 of clubs, 9 of hearts"), std::string::npos) << words;
}

TEST_F(TrainerPanel, F10TurnsItOnAndOffAndOffShowsNothing)
{
    deal_nines();
    EXPECT_TRUE(trainer_panel_lines().empty());
    EXPECT_FALSE(trainer_window_command(window_command::say_again));
    ASSERT_TRUE(trainer_window_command(window_command::trainer_say));
    EXPECT_EQ(voice.said.back(), "The trainer is off: F10 turns it on.");

    unsigned long before = trainer_panel_generation();
    ASSERT_TRUE(trainer_window_command(window_command::trainer_toggle));
    EXPECT_TRUE(trainer_on());
    EXPECT_NE(trainer_panel_generation(), before);
    EXPECT_EQ(voice.said.back(), "Trainer on.");
    // Turned on with a hand on the table: its odds and advice are worked out now.
    std::vector<std::string> lines = trainer_panel_lines();
    EXPECT_TRUE(has_line(lines, "Holding nothing:"));
    // Three royal flushes are left (the ace of spades was dealt): a chance
    // that can come never shows as none.
    EXPECT_TRUE(has_line(lines, "  a royal flush <0.01%"));
    ASSERT_TRUE(trainer_window_command(window_command::trainer_toggle));
    EXPECT_FALSE(trainer_on());
    EXPECT_EQ(voice.said.back(), "Trainer off.");
}

}  // namespace
