// Hand evaluation: the rule tables, every five-card hand against a step-by-step
// reference evaluator, and the census figures of record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>

#include "cards/census.h"
#include "cards/hand_eval.h"

namespace {

// ---------------------------------------------------------------------------
// Reference evaluator: the ranking written out literally, one step after the
// other, working in the Hand itself (aces as 14, deuces set aside as -1) and
// writing it back from a saved copy. Slow on purpose; the production evaluator
// must agree with it on every hand.

struct walk_result {
    int spare;
    int last_expected;
};

walk_result reference_run_walk(const Hand w, int a, int b, int spare)
{
    int expected = w[a].value;
    int p = a + 1;
    while (p <= b) {
        expected = expected + 1;
        if (w[p].value != expected) {
            spare = spare - 1;
            if (spare < 0)
                break;
        } else {
            p = p + 1;
        }
    }
    return {spare, expected};
}

int reference_determine_hand(Hand w, int have_wilds)
{
    // Clear the flags and save the cards.
    int have_straight = 0;
    int have_flush = 0;
    int have_two_pair = 0;
    int wilds = 0;
    Card card_save[6];
    for (int p = 1; p <= 5; p++)
        card_save[p] = w[p];

    // Aces high.
    for (int p = 1; p <= 5; p++)
        if (w[p].value == 1)
            w[p].value = 14;

    // Sort: exchange neighbours out of order and rescan from the start.
    for (int p = 1; p <= 4;) {
        if (w[p].value > w[p + 1].value) {
            int card_temp = w[p].value;
            int other_temp = w[p].suit;
            w[p] = w[p + 1];
            w[p + 1].value = card_temp;
            w[p + 1].suit = other_temp;
            p = 1;
        } else {
            p++;
        }
    }

    // The top card.
    int high_card = w[5].value;

    // Set wild deuces aside: shift the rest down, -1 at the freed end.
    if (have_wilds != 0) {
        while (w[1].value == 2) {
            for (int p = 2; p <= 5 - wilds; p++)
                w[p - 1] = w[p];
            w[5 - wilds].value = -1;
            w[5 - wilds].suit = -1;
            wilds = wilds + 1;
        }
    }
    const int n = 5 - wilds;

    // Pairs.
    int hand = nothing;
    for (int p = 1; p <= 4 - wilds; p++)
        if (w[p].value == w[p + 1].value) {
            hand = pair;
            high_card = w[p].value;
        }

    // Two pairs.
    for (int p = 1; p <= 2 - wilds; p++)
        if (w[p].value == w[p + 1].value && w[p + 2].value == w[p + 3].value) {
            hand = two_pair;
            high_card = w[p + 3].value;
        }
    if (wilds == 0 && w[1].value == w[2].value && w[4].value == w[5].value) {
        hand = two_pair;
        high_card = w[5].value;
    }
    if (hand == two_pair)
        have_two_pair = 1;

    // Three of a kind.
    for (int p = 1; p <= 3 - wilds; p++)
        if (w[p].value == w[p + 1].value && w[p + 1].value == w[p + 2].value) {
            hand = three_of_a_kind;
            high_card = w[p].value;
        }

    // Straight.
    walk_result run = reference_run_walk(w, 1, n, wilds);
    if (run.spare >= 0) {
        hand = straight;
        have_straight = run.last_expected;
    }

    // Flush.
    int card_temp = w[1].suit;
    int hand_temp = 1;
    for (int p = 2; p <= n; p++)
        if (w[p].suit != card_temp)
            hand_temp = 0;
    if (hand_temp == 1) {
        hand = flush_hand;
        have_flush = 1;
    }

    // Full house.
    if (have_two_pair == 1 && hand == three_of_a_kind)
        hand = full_house;

    // Four of a kind.
    for (int p = 1; p <= 2 - wilds; p++)
        if (w[p].value == w[p + 1].value && w[p + 1].value == w[p + 2].value &&
            w[p + 2].value == w[p + 3].value) {
            hand = four_of_a_kind;
            high_card = w[p].value;
        }

    // Straight flush, royal flush.
    if (have_flush == 1 && have_straight != 0)
        hand = straight_flush;
    if (hand == straight_flush && have_straight == 14)
        hand = royal_flush;

    // Oklahoma, low end then high end.
    int s = reference_run_walk(w, 1, 3 - wilds, wilds).spare;
    if ((s >= 0 && hand == pair) || s > 0)
        hand = oklahoma;
    s = reference_run_walk(w, 3, 5 - wilds, wilds).spare;
    if ((s >= 0 && hand == pair) || s > 0)
        hand = oklahoma;

    // Wild upgrades.
    while (wilds > 0) {
        if (hand == nothing)
            hand = pair;
        else if (hand == pair)
            hand = three_of_a_kind;
        else if (hand == two_pair)
            hand = full_house;
        else if (hand == three_of_a_kind)
            hand = four_of_a_kind;
        else if (hand == four_of_a_kind)
            hand = five_of_a_kind;
        else
            break;
        wilds = wilds - 1;
    }

    // Write back.
    for (int p = 1; p <= 5; p++)
        w[p] = card_save[p];
    return hand * 100 + high_card;
}

// ---------------------------------------------------------------------------

bool same_hand(const Hand a, const Hand b)
{
    for (int p = 1; p <= 5; p++)
        if (a[p].value != b[p].value || a[p].suit != b[p].suit)
            return false;
    return true;
}

void copy_hand(Hand to, const Hand from)
{
    for (int p = 0; p <= 5; p++)
        to[p] = from[p];
}

std::string describe(const Hand h, int have_wilds)
{
    static const char* const value_text[] = {"?", "A", "2", "3",  "4", "5", "6",
                                             "7", "8", "9", "10", "J", "Q", "K"};
    static const char suit_text[] = "?CSHD";
    std::ostringstream out;
    for (int p = 1; p <= 5; p++) {
        int v = h[p].value;
        int s = h[p].suit;
        out << (v >= 1 && v <= 13 ? value_text[v] : "?") << (s >= 1 && s <= 4 ? suit_text[s] : '?')
            << ' ';
    }
    out << (have_wilds ? "(deuces wild)" : "(no wilds)");
    return out.str();
}

// Every ordering of five positions, for checking that the order of the cards in
// the Hand never matters.
struct orderings {
    int pos[120][5];
    orderings()
    {
        int p[5] = {1, 2, 3, 4, 5};
        int k = 0;
        do {
            std::copy(p, p + 5, pos[k++]);
        } while (std::next_permutation(p, p + 5));
    }
};
const orderings all_orders;

void reorder(Hand to, const Hand from, const int pos[5])
{
    to[0] = from[0];
    for (int p = 1; p <= 5; p++)
        to[p] = from[pos[p - 1]];
}

// ---------------------------------------------------------------------------
// The rule tables. Suits 0 mean "mixed": position p gets suit (p - 1) % 4 + 1,
// which never makes a flush and never repeats a card in these rows.

struct table_row {
    int value[5];
    int suit[5];
    int rank;
    int score;
};

constexpr int A = 1, J = 11, Q = 12, K = 13;
constexpr int clubs = 1, spades = 2, hearts = 3, diamonds = 4;

void check_row(const table_row& row, int have_wilds)
{
    Hand h {};
    for (int p = 1; p <= 5; p++) {
        h[p].value = row.value[p - 1];
        h[p].suit = row.suit[p - 1] != 0 ? row.suit[p - 1] : (p - 1) % 4 + 1;
    }
    for (int p = 1; p <= 5; p++)
        for (int q = p + 1; q <= 5; q++)
            ASSERT_FALSE(h[p].value == h[q].value && h[p].suit == h[q].suit)
                << "table row repeats a card: " << describe(h, have_wilds);
    ASSERT_EQ(row.score / 100, row.rank) << "table row's rank and score disagree";

    Hand given;
    copy_hand(given, h);
    EXPECT_EQ(determine_hand(h, have_wilds), row.score) << describe(given, have_wilds);
    EXPECT_TRUE(same_hand(h, given)) << "hand changed: " << describe(given, have_wilds);
    EXPECT_EQ(reference_determine_hand(h, have_wilds), row.score) << describe(given, have_wilds);

    // Dealt order never matters.
    for (const auto& pos : all_orders.pos) {
        Hand r;
        reorder(r, given, pos);
        ASSERT_EQ(determine_hand(r, have_wilds), row.score) << describe(r, have_wilds);
    }
}

TEST(HandEval, NamesOfTheRanks)
{
    const char* const expected[12] = {"nothing",          "a pair",         "two pair",
                                      "three of a kind",  "a straight",     "a flush",
                                      "a full house",     "four of a kind", "five of a kind",
                                      "a straight flush", "a royal flush",  "an Oklahoma"};
    for (int rank = nothing; rank <= oklahoma; rank++)
        EXPECT_STREQ(hand_name[rank], expected[rank]) << "rank " << rank;
}

TEST(HandEval, TableWithoutWilds)
{
    const table_row rows[] = {
        {{A, 2, 3, 4, 5}, {}, nothing, 14},
        {{A, 2, 3, 4, 5}, {clubs, clubs, clubs, clubs, clubs}, flush_hand, 514},
        {{2, 3, 4, 5, 6}, {diamonds, diamonds, diamonds, diamonds, diamonds}, straight_flush, 906},
        {{9, K, 10, Q, J}, {spades, spades, spades, spades, spades}, straight_flush, 913},
        {{10, J, Q, K, A}, {hearts, hearts, hearts, hearts, hearts}, royal_flush, 1014},
        {{A, K, Q, J, 10}, {}, straight, 414},
        {{K, J, 9, 5, 3}, {}, nothing, 13},
        {{K, Q, J, 9, 7}, {}, nothing, 13},
        {{5, 5, 9, J, K}, {}, pair, 105},
        {{A, A, 5, 7, 9}, {}, pair, 114},
        {{2, 2, 5, 9, K}, {}, pair, 102},
        {{5, 5, 6, 7, K}, {}, pair, 105},
        {{A, 2, 3, 8, 8}, {}, pair, 108},
        {{3, 3, 8, 8, K}, {}, two_pair, 208},
        {{K, K, 8, 8, 3}, {}, two_pair, 213},
        {{8, 8, 8, K, 2}, {}, three_of_a_kind, 308},
        {{7, 7, 7, K, K}, {}, full_house, 607},
        {{K, K, K, 7, 7}, {}, full_house, 613},
        {{9, 9, 9, 9, 3}, {}, four_of_a_kind, 709},
        {{A, A, A, A, K}, {}, four_of_a_kind, 714},
        {{3, 4, 5, 9, 9}, {}, oklahoma, 1109},
        {{2, 3, 4, 9, 9}, {}, oklahoma, 1109},
        {{9, 9, 10, J, Q}, {}, oklahoma, 1109},
        {{4, 5, 6, 6, K}, {}, oklahoma, 1106},
        {{3, 3, Q, K, A}, {}, oklahoma, 1103},
        {{A, A, Q, K, J}, {}, oklahoma, 1114},
    };
    for (const table_row& row : rows)
        check_row(row, 0);
}

TEST(HandEval, TableWithDeucesWild)
{
    const table_row rows[] = {
        {{3, 5, 7, 9, J}, {}, nothing, 11},
        {{3, 4, 5, 9, 9}, {}, oklahoma, 1109},
        {{2, 5, 7, 9, J}, {}, pair, 111},
        {{2, 3, 7, J, K}, {}, pair, 113},
        {{2, 9, 9, K, 5}, {}, three_of_a_kind, 309},
        {{2, 5, 5, 8, K}, {}, three_of_a_kind, 305},
        {{2, 5, 5, 9, 9}, {}, full_house, 609},
        {{2, K, K, K, 4}, {}, four_of_a_kind, 713},
        {{2, 6, 8, 8, 8}, {}, four_of_a_kind, 708},
        {{2, 8, 8, 8, 9}, {}, oklahoma, 1108},
        {{2, 9, 9, 9, 9}, {}, five_of_a_kind, 809},
        {{2, 3, 6, 9, Q}, {clubs, hearts, hearts, hearts, hearts}, flush_hand, 512},
        {{2, 3, 4, 9, Q}, {clubs, hearts, hearts, hearts, hearts}, oklahoma, 1112},
        {{2, 5, 6, 7, 8}, {}, oklahoma, 1108},
        {{2, 5, 7, 9, 9}, {}, oklahoma, 1109},
        {{2, 10, J, Q, K}, {spades, hearts, hearts, hearts, hearts}, oklahoma, 1113},
        {{A, 2, 3, 4, 5}, {}, oklahoma, 1114},
        {{2, A, K, 6, 9}, {}, oklahoma, 1114},
        {{2, 2, 5, 9, K}, {}, oklahoma, 1113},
        {{2, 2, 5, 5, 9}, {}, oklahoma, 1105},
        {{2, 2, 2, 5, K}, {}, oklahoma, 1113},
        {{2, 2, 2, K, K}, {}, oklahoma, 1113},
        {{2, 2, 2, 2, 7}, {}, oklahoma, 1107},
        {{2, 2, 2, 2, A}, {}, oklahoma, 1114},
    };
    for (const table_row& row : rows)
        check_row(row, 1);
    // Any non-zero setting (a loaded game may carry one) means deuces wild.
    for (const table_row& row : rows) {
        check_row(row, -3);
        check_row(row, 7);
    }
}

// ---------------------------------------------------------------------------
// Every hand, both modes.

// Counts failures and describes the first few; describing every hand up front
// would cost more than evaluating it.
struct failure_log {
    long count = 0;
    std::string first;
    void note(const Hand h, int have_wilds, const std::string& what)
    {
        if (count++ < 10)
            first += describe(h, have_wilds) + ": " + what + "\n";
    }
};

int count_deuces(const Hand h)
{
    int k = 0;
    for (int p = 1; p <= 5; p++)
        k += h[p].value == 2;
    return k;
}

void check_every_hand(int have_wilds)
{
    failure_log fail;
    long index = 0;
    for_each_hand([&](hand_walk& walk) {
        // A copy, so that a fault that changes the hand cannot
        // spoil the walk for the hands after it.
        Hand h;
        copy_hand(h, walk.hand);
        Hand given;
        copy_hand(given, h);

        const int score = determine_hand(h, have_wilds);
        if (!same_hand(h, given))
            fail.note(given, have_wilds, "hand changed");
        const int rank = score / 100;
        const int high = score % 100;
        if (rank < nothing || rank > oklahoma || high < 2 || high > 14)
            fail.note(given, have_wilds, "bad score " + std::to_string(score));

        const int expected = reference_determine_hand(h, have_wilds);
        if (!same_hand(h, given))
            fail.note(given, have_wilds, "reference changed the hand");
        if (score != expected)
            fail.note(given, have_wilds,
                      "score " + std::to_string(score) + ", reference " + std::to_string(expected));

        // Reversed, rotated, and one of the 120 orders chosen by the
        // hand's index, so that across all hands every order is tried.
        static const int reversed[5] = {5, 4, 3, 2, 1};
        static const int rotated[5] = {3, 4, 5, 1, 2};
        const int* orders[3] = {reversed, rotated, all_orders.pos[index % 120]};
        for (const int* pos : orders) {
            Hand r;
            reorder(r, given, pos);
            if (determine_hand(r, have_wilds) != score)
                fail.note(r, have_wilds, "order changes the score");
        }

        const int deuces = have_wilds ? count_deuces(given) : 0;
        if (deuces >= 2 && rank != oklahoma)
            fail.note(given, have_wilds, "two or more wild deuces and no Oklahoma");
        if (deuces >= 1 &&
            (rank == nothing || rank == two_pair || rank == straight || rank == straight_flush ||
             rank == royal_flush))
            fail.note(given, have_wilds, std::string("a wild deuce gave ") + hand_name[rank]);
        if (!have_wilds && rank == five_of_a_kind)
            fail.note(given, have_wilds, "five of a kind without wilds");
        index++;
    });
    EXPECT_EQ(index, 2598960);
    EXPECT_EQ(fail.count, 0) << fail.first;
}

TEST(HandEval, EveryHandWithoutWilds) { check_every_hand(0); }
TEST(HandEval, EveryHandWithDeucesWild) { check_every_hand(1); }

// The figures of record against the rules, without the evaluator: every row
// counts each hand once, and without wilds they are the common poker counts
// with the ace-low straights (no straights here) and the Oklahoma moved.
TEST(HandEval, CensusFiguresOfRecord)
{
    const long all = 52L * 51 * 50 * 49 * 48 / 120;
    for (int wilds = 0; wilds <= 1; wilds++) {
        long sum = 0;
        for (long n : census_of_record[wilds])
            sum += n;
        EXPECT_EQ(sum, all) << "wilds=" << wilds;
    }
    const long* r = census_of_record[0];
    const long sequences = 9;  // 2-6 .. 10-A; A-5 does not count
    EXPECT_EQ(r[royal_flush], 4);
    EXPECT_EQ(r[straight_flush], (sequences - 1) * 4);
    EXPECT_EQ(r[straight], sequences * (1024 - 4));
    EXPECT_EQ(r[flush_hand], 1287 * 4 - sequences * 4);
    EXPECT_EQ(r[four_of_a_kind], 13 * 48);
    EXPECT_EQ(r[full_house], 13 * 4 * 12 * 6);
    EXPECT_EQ(r[three_of_a_kind], 13 * 4 * 66 * 16);
    EXPECT_EQ(r[two_pair], 78 * 36 * 44);
    EXPECT_EQ(r[pair] + r[oklahoma], 13 * 6 * 220 * 64);
    EXPECT_EQ(r[five_of_a_kind], 0);
}

// Counting every hand's rank gives the figures of record.
TEST(HandEval, CensusCounts)
{
    for (int have_wilds = 0; have_wilds <= 1; have_wilds++) {
        long count[12] = {};
        for_each_hand([&](hand_walk& w) { count[determine_hand(w.hand, have_wilds) / 100]++; });
        for (int rank = 0; rank < 12; rank++)
            EXPECT_EQ(count[rank], census_of_record[have_wilds][rank])
                << "wilds=" << have_wilds << " " << hand_name[rank];
    }
}

}  // namespace
