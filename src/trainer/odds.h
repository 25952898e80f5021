// The chance of each final hand after the draw, for the cards held now: every
// draw from the 47 cards the player has not seen, counted by the game's own
// evaluator; and the hold advisor, which plays each of the 32 holds against
// the dealer's own keeping rule from cards the player cannot see.
#pragma once
#include "cards/cards.h"

// Bit p - 1 set: position p (1..5) held.
using hold_mask = int;
constexpr int hold_count = 32;

struct draw_odds {
    long long count[12] = {};  // final hands of each rank (enum hands)
    long long total = 0;       // draws counted: C(47, cards drawn)
};

// Exact: every draw of the unheld positions from the 47 cards not in dealt.
draw_odds odds_of_hold(const Hand dealt, hold_mask held, int have_wilds);

struct hold_result {
    hold_mask held = 0;
    double win = 0, lose = 0, tie = 0;
    double net = 0;    // win - lose, the expected result of a $1 bet
    double error = 0;  // the standard error of net
};

// Rounds played out per hold: the result of a round is +1, 0 or -1, so its
// variance is at most 1 and the standard error of net stays below
// 1 / sqrt(this), 0.488 %, whatever the hand.
constexpr int advice_rounds = 42000;

struct hold_advice {
    hold_result holds[hold_count];  // best first (highest net; ties by fewer cards drawn)
    int rounds = 0;
};

// Each round draws the dealer's five cards, the dealer's draw and the
// player's draw from the 47 unseen cards, in an order of its own seeded by
// the dealt hand (the same hand always gets the same advice); the game's
// random numbers are never touched. All 32 holds meet the same dealer hands.
void advise_holds(const Hand dealt, int have_wilds, hold_advice& out, int rounds = advice_rounds);
