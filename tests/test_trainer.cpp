// The trainer's draw odds and hold advice, against counts worked out by hand
// and against a separate model of the ranks and the dealer's rule
// (trainer_model.h): exact counts for the odds, whole rounds played out one
// by one, in the table's own order, for the advice.
#include <gtest/gtest.h>

#include "cards/hand_eval.h"
#include "platform/random.h"
#include "trainer/odds.h"
#include "trainer_model.h"

#include <cmath>
#include <random>
#include <vector>

namespace {

enum { C = 1, S = 2, H = 3, D = 4, A = 1, J = 11, Q = 12, K = 13 };

struct dealt_hand {
    Hand hand;
    explicit dealt_hand(std::vector<Card> cards)
    {
        hand[0] = Card {0, 0};
        for (int p = 1; p <= 5; p++)
            hand[p] = cards[p - 1];
    }
};

hold_mask hold_of(std::vector<int> positions)
{
    hold_mask m = 0;
    for (int p : positions)
        m |= 1 << (p - 1);
    return m;
}

std::vector<model::card> unseen_of(const Hand h)
{
    std::vector<model::card> out;
    for (int s = 1; s <= 4; s++)
        for (int v = 1; v <= 13; v++) {
            bool dealt = false;
            for (int p = 1; p <= 5; p++)
                dealt = dealt || (h[p].value == v && h[p].suit == s);
            if (!dealt)
                out.push_back({v, s});
        }
    return out;
}

// The model's count of each rank over every draw for the hold.
std::vector<long long> model_counts(const Hand h, hold_mask held, bool wild)
{
    std::vector<model::card> unseen = unseen_of(h);
    std::vector<int> open;
    model::card hand[5];
    for (int p = 1; p <= 5; p++) {
        hand[p - 1] = {h[p].value, h[p].suit};
        if (!((held >> (p - 1)) & 1))
            open.push_back(p - 1);
    }
    std::vector<long long> counts(13, 0);  // [12]: the total
    int n = static_cast<int>(unseen.size()), k = static_cast<int>(open.size());
    std::vector<int> pick(k);
    auto walk = [&](auto& self, int depth, int from) -> void {
        if (depth == k) {
            for (int i = 0; i < k; i++)
                hand[open[i]] = unseen[pick[i]];
            counts[model::score(hand, wild) / 100]++;
            counts[12]++;
            return;
        }
        for (int c = from; c < n; c++) {
            pick[depth] = c;
            self(self, depth + 1, c + 1);
        }
    };
    walk(walk, 0, 0);
    return counts;
}

TEST(TrainerOdds, CountsWorkedOutByHand)
{
    // A pair of nines, the ace, seven and four thrown: 16,215 draws of three.
    // Above a pair in 5,716, 1,060 of them Oklahomas (9-9 with a run of
    // three at either end); common ranks, with no Oklahoma, would say 4,656.
    dealt_hand nines({{9, C}, {9, H}, {A, S}, {7, D}, {4, C}});
    draw_odds o = odds_of_hold(nines.hand, hold_of({1, 2}), 0);
    EXPECT_EQ(o.total, 16215);
    long long above = 0;
    for (int r = two_pair; r <= oklahoma; r++)
        above += o.count[r];
    EXPECT_EQ(above, 5716);
    EXPECT_EQ(o.count[oklahoma], 1060);
    EXPECT_EQ(above - o.count[oklahoma], 4656);

    // Two pair drawing one: the two nines and two kings left fill it.
    dealt_hand two({{9, C}, {9, H}, {K, S}, {K, D}, {5, C}});
    o = odds_of_hold(two.hand, hold_of({1, 2, 3, 4}), 0);
    EXPECT_EQ(o.total, 47);
    EXPECT_EQ(o.count[full_house], 4);
    EXPECT_EQ(o.count[two_pair], 43);

    // Four hearts 2, 7, 9, J: nine hearts left flush it, twelve cards pair it.
    dealt_hand hearts({{2, H}, {7, H}, {9, H}, {J, H}, {K, S}});
    o = odds_of_hold(hearts.hand, hold_of({1, 2, 3, 4}), 0);
    EXPECT_EQ(o.total, 47);
    EXPECT_EQ(o.count[flush_hand], 9);
    EXPECT_EQ(o.count[pair], 12);
    EXPECT_EQ(o.count[nothing], 26);

    // Deuces wild: two deuces held are always an Oklahoma, whatever is drawn.
    dealt_hand deuces({{2, H}, {2, C}, {9, S}, {J, D}, {K, S}});
    o = odds_of_hold(deuces.hand, hold_of({1, 2}), 1);
    EXPECT_EQ(o.count[oklahoma], o.total);
}

TEST(TrainerOdds, EveryRankCountedAsTheModelCountsIt)
{
    struct row {
        std::vector<Card> cards;
        std::vector<int> held;
        int wilds;
    };
    const row rows[] = {
        {{{9, C}, {9, H}, {A, S}, {7, D}, {4, C}}, {1, 2}, 0},
        {{{10, S}, {J, S}, {Q, S}, {K, S}, {3, D}}, {1, 2, 3, 4}, 0},
        {{{10, S}, {J, S}, {Q, S}, {K, S}, {3, D}}, {1, 2, 3}, 0},
        {{{3, C}, {4, D}, {5, H}, {8, S}, {8, C}}, {1, 2, 3}, 0},
        {{{A, C}, {K, D}, {7, H}, {6, S}, {3, C}}, {1}, 0},
        {{{2, C}, {5, D}, {5, H}, {9, S}, {J, C}}, {1, 2, 3}, 1},
        {{{2, C}, {6, C}, {9, C}, {Q, C}, {4, S}}, {1, 2, 3, 4}, 1},
        {{{2, C}, {2, D}, {7, H}, {9, S}, {K, C}}, {}, 1},
        {{{7, C}, {7, D}, {7, H}, {Q, S}, {Q, C}}, {1, 2, 3, 4, 5}, 1},
    };
    for (const row& r : rows) {
        dealt_hand h(r.cards);
        hold_mask held = hold_of(r.held);
        draw_odds o = odds_of_hold(h.hand, held, r.wilds);
        std::vector<long long> want = model_counts(h.hand, held, r.wilds != 0);
        EXPECT_EQ(o.total, want[12]) << "hold " << held;
        for (int rank = 0; rank < 12; rank++)
            EXPECT_EQ(o.count[rank], want[rank]) << "hold " << held << ", rank " << rank;
    }
}

// Rounds played as the table plays them, by the model: the dealer's five from
// the unseen cards, the player's draw from what is left, then the dealer's
// draw by its rule. Each of the 32 holds meets the same shuffles.
struct played {
    double net[hold_count];
    int rounds;
};

played play_out(const Hand h, bool wild, int rounds, unsigned seed)
{
    std::vector<model::card> deck = unseen_of(h);
    std::mt19937 random(seed);
    long long sum[hold_count] = {};
    for (int r = 0; r < rounds; r++) {
        std::shuffle(deck.begin(), deck.end(), random);
        model::card dealer[5];
        for (int i = 0; i < 5; i++)
            dealer[i] = deck[i];
        bool keep[5];
        model::dealer_keeps(dealer, wild, keep);
        for (hold_mask held = 0; held < hold_count; held++) {
            size_t next = 5;
            model::card player[5];
            for (int p = 0; p < 5; p++)
                player[p] =
                    ((held >> p) & 1) ? model::card {h[p + 1].value, h[p + 1].suit} : deck[next++];
            model::card drawn[5];
            for (int p = 0; p < 5; p++)
                drawn[p] = keep[p] ? dealer[p] : deck[next++];
            int you = model::score(player, wild), them = model::score(drawn, wild);
            sum[held] += you > them ? 1 : you < them ? -1 : 0;
        }
    }
    played out;
    out.rounds = rounds;
    for (int i = 0; i < hold_count; i++)
        out.net[i] = static_cast<double>(sum[i]) / rounds;
    return out;
}

TEST(TrainerAdvice, EachHoldAsRoundsPlayedOutOneByOneGiveIt)
{
    struct row {
        std::vector<Card> cards;
        int wilds;
    };
    const row rows[] = {
        {{{9, C}, {9, H}, {A, S}, {7, D}, {4, C}}, 0},   // a pair
        {{{3, C}, {A, S}, {A, C}, {8, D}, {4, H}}, 0},   // aces, and a run to fill
        {{{10, S}, {J, S}, {Q, S}, {K, S}, {3, D}}, 0},  // four to a royal
        {{{K, C}, {Q, D}, {8, H}, {6, S}, {3, C}}, 0},   // nothing
        {{{2, C}, {7, D}, {9, H}, {J, S}, {K, D}}, 1},   // one deuce, wild
    };
    const int rounds = 40000;
    for (const row& r : rows) {
        dealt_hand h(r.cards);
        hold_advice advice;
        advise_holds(h.hand, r.wilds, advice);
        played truth = play_out(h.hand, r.wilds != 0, rounds, 12345);
        double best_truth = -2;
        for (double v : truth.net)
            best_truth = std::max(best_truth, v);
        for (int i = 0; i < hold_count; i++) {
            const hold_result& a = advice.holds[i];
            EXPECT_LT(a.error, 0.005);
            if (i > 0) {
                EXPECT_GE(advice.holds[i - 1].net, a.net);
            }
            // Both are samples: the two errors, one of them the brute's (at most 1/sqrt(n)).
            double both = std::sqrt(a.error * a.error + 1.0 / rounds);
            EXPECT_NEAR(a.net, truth.net[a.held], 4.5 * both) << "hold " << a.held;
        }
        // The hold named best is the best the rounds found, or as good within the errors.
        EXPECT_GT(truth.net[advice.holds[0].held], best_truth - 0.02);
    }
}

TEST(TrainerAdvice, NeverTouchesTheGamesRandomNumbers)
{
    srand15(7);
    int first = rand15();
    srand15(7);
    dealt_hand h({{9, C}, {9, H}, {A, S}, {7, D}, {4, C}});
    hold_advice advice, again;
    advise_holds(h.hand, 0, advice, 2000);
    (void)odds_of_hold(h.hand, 0, 0);
    EXPECT_EQ(rand15(), first);
    // Only the hand decides: the same hand gets the same advice.
    advise_holds(h.hand, 0, again, 2000);
    for (int i = 0; i < hold_count; i++) {
        EXPECT_EQ(advice.holds[i].held, again.holds[i].held);
        EXPECT_EQ(advice.holds[i].net, again.holds[i].net);
    }
}

}  // namespace
