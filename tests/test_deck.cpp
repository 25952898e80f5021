// The deck: filling, the slot rule, dealing every card once, card numbers.
#include "cards/cards.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Checks the deck by dealing it empty and by running the slot rule over its whole input range.
// Cards and slots both count from 1, and a dealt slot reads 0. Several seeds are used so that the
// result does not hang on one order.
TEST(Deck, FullDeckDealtFiftyTwoTimesGivesEveryCardOnce)
{
    for (unsigned seed : {0u, 1u, 777u, 65535u}) {
        srand15(seed);
        Deck deck;
        initilize_deck(deck);
        std::set<int> seen;
        for (int i = 0; i < 52; i++) {
            int n = deal_card(deck);
            ASSERT_GE(n, 1);
            ASSERT_LE(n, 52);
            EXPECT_TRUE(seen.insert(n).second) << "card " << n << " dealt twice";
        }
        EXPECT_EQ(seen.size(), 52u);
        for (int k = 1; k <= 52; k++)
            EXPECT_EQ(deck[k], 0);
    }
}

TEST(Deck, SlotRule)
{
    struct {
        int r, slot;
    } cases[] = {{0, 1}, {630, 1}, {631, 2}, {32767, 52}, {16384, 27}};
    for (const auto& c : cases)
        EXPECT_EQ(deck_slot(c.r), c.slot) << c.r;
    // Index 0 stays unused. 32768 values over 52 slots give 630 each with 8 left over, hence the
    // eight wide slots below.
    int share[53] = {0};
    for (int r = 0; r <= 32767; r++)
        share[deck_slot(r)]++;
    for (int k = 1; k <= 52; k++) {
        bool wide =
            k == 1 || k == 7 || k == 14 || k == 20 || k == 27 || k == 33 || k == 40 || k == 46;
        EXPECT_EQ(share[k], wide ? 631 : 630) << k;
    }
}

TEST(Deck, CardNumbers)
{
    // Suits are blocks of thirteen: 50 is 3 * 13 + 11, so value 11 of suit 4.
    struct {
        int n, value, suit;
    } cases[] = {
        {1, 1, 1},  {10, 10, 1}, {13, 13, 1}, {14, 1, 2},  {26, 13, 2},
        {27, 1, 3}, {39, 13, 3}, {40, 1, 4},  {50, 11, 4}, {52, 13, 4},
    };
    for (const auto& c : cases) {
        Card card = card_from_number(c.n);
        EXPECT_EQ(card.value, c.value) << c.n;
        EXPECT_EQ(card.suit, c.suit) << c.n;
    }
}

}  // namespace
