// The trainer's words and lines: the runner's report, the panel's lines and
// what the review key says, from the odds and the advice.
#pragma once
#include "trainer/odds.h"
#include "trainer/stats.h"

#include <string>
#include <vector>

// "12.34%": two decimals, as the runner and the panel show chances.
std::string percent(double chance);
// Positions held, as the runner writes them: "125", or "-" for none.
std::string held_positions(hold_mask held);
// The cards held, "9C 9H", or "nothing".
std::string held_cards_text(const Hand dealt, hold_mask held);

// The runner's lines for a hand dealt: the hand, each hold best first, the
// advice and the odds of the advised hold.
std::string dealt_report(long long number, const Hand dealt, int have_wilds,
                         const hold_advice& advice, const draw_odds& best);
// The runner's line for the hold the player made.
std::string held_report(hold_mask held, const draw_odds& odds);

// The panel's lines and the spoken words; odds and advice may be absent
// (no hand on the table). drawn: the hold is spent, the odds are the last hand's.
std::vector<std::string> panel_lines(const Hand* dealt, hold_mask held, bool drawn,
                                     const draw_odds* odds, const hold_advice* advice,
                                     const game_stats& stats);
std::string spoken_words(const Hand* dealt, hold_mask held, const draw_odds* odds,
                         const hold_advice* advice, const game_stats& stats);
