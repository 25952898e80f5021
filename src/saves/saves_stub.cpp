// Placeholder until the real save and load flows land: delete this file when
// they do. Save Game shows nothing; Load Game loads nothing.
#include "saves/saves.h"

int number_saved() { return -1; }
int slot_menu(int) { return -1; }
void save_game(float, int) {}
void get_named(char*, int) {}
int load_game(float&, int&) { return 1; }
