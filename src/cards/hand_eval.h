// Ranking a five-card hand into a hand score, with or without wild deuces.
#pragma once

#include "cards/cards.h"

// Ranks in order; the Oklahoma is this game's own top hand.
enum hands {
    nothing,
    pair,
    two_pair,
    three_of_a_kind,
    straight,
    flush_hand,
    full_house,
    four_of_a_kind,
    five_of_a_kind,
    straight_flush,
    royal_flush,
    oklahoma
};

// The text the round shows for each rank ("You have " + hand_name[rank]).
extern const char* const hand_name[12];

// Returns rank * 100 + the deciding card value (2..14, ace 14): a higher score
// wins, equal scores tie. have_wilds != 0 makes every deuce wild. The Hand comes
// back exactly as it was given.
int determine_hand(Hand cards, int have_wilds);
