// The bet screen: digits typed in tens, refusals, take-backs and confirmation.
#include "harness.h"
#include "platform/platform.h"
#include "round/round.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

struct bet_run {
    float bet = -1;
    bool returned = false;
    std::string last_bet_line;     // the last "Your bet: $..." drawn
    std::string first_money_line;  // the first "Your money: $..." drawn
    int redraws = 0;
};

bet_run run_bet(float money, const std::string& keys)
{
    bet_run r;
    game_run g = run_function(keys, [&] {
        r.bet = get_bet(money);
        r.returned = true;
    });
    for (const event& e : g.events) {
        if (e.kind == event::clear)
            r.redraws++;
        if (e.kind != event::text)
            continue;
        std::string where = e.line.substr(0, e.line.find('"'));
        if (e.str.rfind("Your bet: $", 0) == 0) {
            r.last_bet_line = e.str;
            EXPECT_EQ(where, "text 50 150 15 0 3 ");
        }
        if (e.str.rfind("Your money: $", 0) == 0 && r.first_money_line.empty()) {
            r.first_money_line = e.str;
            EXPECT_EQ(where, "text 50 50 15 0 3 ");
        }
    }
    return r;
}

TEST(Bet, KeySequencesLeaveTheBetAndItsText)
{
    struct {
        float money;
        const char* keys;
        const char* shown;  // the bet line after the keys
        float bet;          // -1: still waiting for a confirmation
    } cases[] = {
        {100, "", "Your bet: $0", -1},
        {100, "1", "Your bet: $10", -1},
        {100, "10", "Your bet: $100", -1},
        {100, "100", "Your bet: $100", -1},         // 1000 > 100 is refused
        {100, "25", "Your bet: $20", -1},           // 250 > 100 is refused
        {100, "10<enter>", "Your bet: $100", 100},  // a bet equal to the money
        {1000, "25", "Your bet: $250", -1},
        {1000, "25<bksp>", "Your bet: $20", -1},
        {1000, "25<bksp><bksp>", "Your bet: $0", -1},
        {1000, "25<bksp><bksp><bksp>", "Your bet: $0", -1},
        {1000, "0", "Your bet: $0", -1},  // no leading zero
        {1000, "01", "Your bet: $10", -1},
        {1000, "10", "Your bet: $100", -1},          // 0 after a digit is a digit
        {100, "<enter><esc>", "Your bet: $0", -1},   // nothing to confirm at $0
        {100, "2<esc>", "Your bet: $20", 20},        // Esc confirms like Enter
        {1000, "25<del>", "Your bet: $20", -1},      // Delete: 0 then 83
        {1000, "25S", "Your bet: $20", -1},          // a capital S is the same code
        {1000, "25<code:0>", "Your bet: $250", -1},  // a lone 0 code does nothing
        {1000, "2x<tab><up>", "Your bet: $20", -1},
        {1e30f, "123456789012345678901234", "Your bet: $123456789012345678900", -1},
    };
    for (const auto& c : cases) {
        bet_run r = run_bet(c.money, c.keys);
        EXPECT_EQ(r.last_bet_line, c.shown) << c.keys;
        if (c.bet < 0)
            EXPECT_FALSE(r.returned) << c.keys;
        else
            EXPECT_EQ(r.bet, c.bet) << c.keys;
    }
}

TEST(Bet, ScreenShowsTheMoneyAndRedrawsOnEveryKey)
{
    bet_run r = run_bet(100, "x<enter>1<enter>");
    EXPECT_EQ(r.first_money_line, "Your money: $100");
    EXPECT_EQ(r.redraws, 4);
    EXPECT_EQ(r.bet, 10);
    EXPECT_EQ(run_bet(1234560, "").first_money_line, "Your money: $1234560");
}

}  // namespace
