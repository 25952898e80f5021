// Hand evaluation: sort a copy of the values, set wild deuces aside, run the pattern
// tests in their fixed order (each later one overrides the rank an earlier one set),
// then raise the rank once per wild card.
#include "cards/hand_eval.h"

const char* const hand_name[12] = {
    "nothing",        "a pair",           "two pair",      "three of a kind",
    "a straight",     "a flush",          "a full house",  "four of a kind",
    "five of a kind", "a straight flush", "a royal flush", "an Oklahoma",
};

namespace {

// Wild deuces are set aside by giving each a value of its own above every card.
constexpr int set_aside = 20;

void order(int& a, int& b)
{
    int lo = a < b ? a : b;
    int hi = a < b ? b : a;
    a = lo;
    b = hi;
}

// Five-input sorting network: nine compare-exchanges and no branches on the cards.
void sort5(int k[5])
{
    order(k[0], k[3]);
    order(k[1], k[4]);
    order(k[0], k[2]);
    order(k[1], k[3]);
    order(k[0], k[1]);
    order(k[2], k[4]);
    order(k[1], k[2]);
    order(k[3], k[4]);
    order(k[2], k[3]);
}

// A run walk over the ascending values v[a..b] with `spare` wild cards to fill the
// gaps: returns the wild cards left over, negative when they run out or a value
// repeats (only the sign is ever looked at). With b <= a nothing is compared.
int run_walk(const int v[], int a, int b, int spare)
{
#pragma GCC unroll 4
    for (int p = a; p < b; p++) {
        int missing = v[p + 1] - v[p] - 1;
        if (missing < 0)
            return -1;
        spare -= missing;
    }
    return spare;
}

// The Oklahoma's walk over positions first..first + 2 - wilds: the wild cards stand
// in for the last of the three. With two or more nothing is compared and all of
// them stay spare. Inline, so that the values need not leave registers.
inline int three_run_spare(const int value[], int first, int wilds)
{
    switch (wilds) {
    case 0:
        return run_walk(value, first, first + 2, 0);
    case 1:
        return run_walk(value, first, first + 1, 1);
    default:
        return wilds;
    }
}

// An Oklahoma needs the pair itself, or a wild card left over after the run.
bool makes_oklahoma(int spare, int hand) { return (spare >= 0 && hand == pair) || spare > 0; }

// What one wild card does to a rank; the ranks not listed stay as they are.
int raised_by_wild(int hand)
{
    switch (hand) {
    case nothing:
        return pair;
    case pair:
        return three_of_a_kind;
    case two_pair:
        return full_house;
    case three_of_a_kind:
        return four_of_a_kind;
    case four_of_a_kind:
        return five_of_a_kind;
    default:
        return hand;
    }
}

}  // namespace

// The loops below are short and of fixed length; unrolled (the pragmas), the values
// stay in registers, which halves the time of an evaluation.
int determine_hand(Hand cards, int have_wilds)
{
    // Kept: aces count high only. After the sort value[1..n] are the real cards, ascending;
    // the set-aside deuces fill the positions past n with values that match nothing,
    // so each test scans the same positions whatever n is. The caller's Hand is
    // never written.
    const bool deuces_wild = have_wilds != 0;
    int value[6] = {};
    int wilds = 0;
    int high_card = 0;
    unsigned real_suits = 0;  // one bit per suit among the real cards
#pragma GCC unroll 5
    for (int p = 1; p <= 5; p++) {
        const int v = cards[p].value == 1 ? 14 : cards[p].value;
        const bool wild = deuces_wild && v == 2;
        value[p] = wild ? set_aside + p : v;
        wilds += wild;
        // The top card, never a wild deuce (a deuce is the lowest card).
        high_card = v > high_card ? v : high_card;
        // Masked only so that a bad suit cannot shift out of range.
        real_suits |= wild ? 0u : 1u << (cards[p].suit & 7);
    }
    sort5(&value[1]);
    const int top_card = high_card;

    // Pairs: the last match, the highest pair, decides.
    int hand = nothing;
#pragma GCC unroll 4
    for (int p = 1; p <= 4; p++)
        if (value[p] == value[p + 1]) {
            hand = pair;
            high_card = value[p];
        }

        // Two pairs; a full house and four of a kind pass here too and are raised below.
#pragma GCC unroll 2
    for (int p = 1; p <= 2; p++)
        if (value[p] == value[p + 1] && value[p + 2] == value[p + 3]) {
            hand = two_pair;
            high_card = value[p + 3];
        }
    if (wilds == 0 && value[1] == value[2] && value[4] == value[5]) {
        hand = two_pair;
        high_card = value[5];
    }
    const bool have_two_pair = hand == two_pair;

#pragma GCC unroll 3
    for (int p = 1; p <= 3; p++)
        if (value[p] == value[p + 1] && value[p + 1] == value[p + 2]) {
            hand = three_of_a_kind;
            high_card = value[p];
        }

    // Straight: the walk over all real cards succeeds when their values all differ
    // (no pair so far) and span at most five, the wild cards filling the gaps. Its
    // top is the top card: wild cards never raise it.
    int have_straight = 0;
    if (hand == nothing && top_card - value[1] <= 4) {
        hand = straight;
        have_straight = top_card;
    }

    const bool have_flush = (real_suits & (real_suits - 1)) == 0;
    if (have_flush)
        hand = flush_hand;

    if (have_two_pair && hand == three_of_a_kind)
        hand = full_house;

#pragma GCC unroll 2
    for (int p = 1; p <= 2; p++)
        if (value[p] == value[p + 1] && value[p + 1] == value[p + 2] &&
            value[p + 2] == value[p + 3]) {
            hand = four_of_a_kind;
            high_card = value[p];
        }

    if (have_flush && have_straight != 0)
        hand = straight_flush;
    if (hand == straight_flush && have_straight == 14)
        hand = royal_flush;

    // Kept: the Oklahoma, above the royal flush: a run of three at the low end, then at the high
    // end, of the sorted hand, wild cards filling gaps.
    if (makes_oklahoma(three_run_spare(value, 1, wilds), hand))
        hand = oklahoma;
    if (makes_oklahoma(three_run_spare(value, 3, wilds), hand))
        hand = oklahoma;

    // Each wild card raises the rank one step, by the fixed list; high_card stays.
    for (; wilds > 0; wilds--)
        hand = raised_by_wild(hand);

    return hand * 100 + high_card;
}
