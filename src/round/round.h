// Bet entry and one whole round.
#pragma once
#include "cards/cards.h"

float get_bet(float money);
float play_game(float money, int have_wilds);
// The dealer's keep rule: sets discard[i] for each position i it keeps.
void dealer_choice(Hand dealer, int have_wilds, int discard[6]);
