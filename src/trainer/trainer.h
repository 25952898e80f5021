// The trainer beside the table: off by default; when on it works out the odds
// of the hold made and the advised hold for each hand dealt, keeps the game's
// statistics beside its slot, and says both on a review key. It hears the
// round through access/round_hearing.h and never sees the deck or the dealer's
// face-down cards; on or off, it changes no deal, draw or picture.
#pragma once
#include "app/window_keys.h"
#include "trainer/odds.h"
#include "trainer/stats.h"

#include <ostream>
#include <string>
#include <vector>

// The trainer hears the rounds from now on (the backends' start code).
void trainer_start();
bool trainer_on();
// On: statistics are kept and written at each save. Off: nothing is worked
// out and nothing is written.
void trainer_set_on(bool on);
// F10 turns it on and off, Shift+F10 says the odds and the advice; true when taken.
bool trainer_window_command(window_command c);

// The runner's report (--advice): each hand dealt, its advice and odds, and
// the odds of the hold made, whether or not the trainer is on. nullptr: none.
void trainer_report_to(std::ostream* out);

// The panel beside the picture: the odds of the hold now, the advised hold,
// the game's statistics; one line of text each.
std::vector<std::string> trainer_panel_lines();
// Changes whenever the panel's lines may have.
unsigned long trainer_panel_generation();
// What Shift+F10 says.
std::string trainer_words();
// Figures of the game now played (for the panel, and for tests).
const game_stats& trainer_stats();
