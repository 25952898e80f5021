// Save files, the slot chooser, and the save and load flows.
#pragma once

int number_saved();
// The chosen slot (-1: none). When filled is given, filled[i] says whether
// row i showed a game (room for ten rows). unlock_after_rows: the folder is
// held by the caller and let go once the rows are read, before any key.
int slot_menu(int tops, bool* filled = nullptr, bool unlock_after_rows = false);
void save_game(float money, int have_wilds);
int load_game(float& money, int& have_wilds);
