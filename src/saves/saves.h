// Save files, the slot chooser, and the save and load flows.
#pragma once

int number_saved();
// The chosen slot (-1: none). When filled is given, filled[i] says whether
// row i showed a game (room for ten rows).
int slot_menu(int tops, bool* filled = nullptr);
void save_game(float money, int have_wilds);
int load_game(float& money, int& have_wilds);
