// The census of five-card hands: one walk over all 2,598,960 of them, shared by
// the census tool, the benchmark and the tests, and the counts per rank of record.
#pragma once
#include "cards/cards.h"

constexpr long FIVE_CARD_HANDS = 2598960;

// The card numbers a < b < c < d < e in nested-loop order, from 1 2 3 4 5 to
// 48 49 50 51 52, and the same cards at positions 1..5 of hand. Only the
// positions whose card changes are rewritten, so whoever looks at the hand must
// leave it as it found it.
struct hand_walk {
    int number[5] = {1, 2, 3, 4, 5};
    Hand hand;
    Card card[53];

    hand_walk()
    {
        for (int k = 1; k <= 52; k++)
            card[k] = card_from_number(k);
        hand[0] = Card {0, 0};
        for (int p = 1; p <= 5; p++)
            hand[p] = card[number[p - 1]];
    }

    // Steps to the next hand; false after the last one.
    bool next()
    {
        int i = 4;
        while (i >= 0 && number[i] == 48 + i)
            i--;
        if (i < 0)
            return false;
        number[i]++;
        hand[i + 1] = card[number[i]];
        for (int j = i + 1; j < 5; j++) {
            number[j] = number[j - 1] + 1;
            hand[j + 1] = card[number[j]];
        }
        return true;
    }
};

// visit(walk) once for every hand, in the walk's order.
template <typename Visit> void for_each_hand(Visit&& visit)
{
    hand_walk walk;
    do
        visit(walk);
    while (walk.next());
}

// How many hands fall in each rank (nothing .. oklahoma), without wilds and
// with deuces wild. Figures of record, worked out from the ranking rules and
// an independent step-by-step evaluator, never taken from the program's output.
constexpr long census_of_record[2][12] = {
    // nothing, pair, two_pair, three_of_a_kind, straight, flush_hand, full_house,
    // four_of_a_kind, five_of_a_kind, straight_flush, royal_flush, oklahoma
    {1303560, 1013760, 123552, 54912, 9180, 5112, 3744, 624, 0, 32, 4, 84480},
    {799680, 902880, 95040, 155904, 8160, 6496, 12672, 7568, 48, 28, 4, 610480},
};
