// Save files, the slot chooser, and the save and load flows.
#pragma once

int number_saved();
int slot_menu(int tops);
void save_game(float money, int have_wilds);
void get_named(char* named, int slot);
int load_game(float& money, int& have_wilds);
