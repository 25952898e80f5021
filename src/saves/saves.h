// Save files, the slot chooser, and the save and load flows.
#pragma once

int number_saved();
int slot_menu(int tops);
void save_game(float money, int have_wilds);
int load_game(float& money, int& have_wilds);
