// Card faces, banners and timed effects, menus and instructions.
#pragma once

// Card faces and suit glyphs.
void draw_card_xy(int suit, int card, int x, int y, int draw);
void put_suit_xy(int suit, int x, int y);

// Banners and timed effects.
void display_message(const char* message);
void display_win(int winner);
void display_broke();
void title_screen();

// The arrow cursor shared by the menus and the slot chooser: rows 0..last,
// row c's arrow at Y = first_y + 30 * c, starting on row start (any int: the
// wrap rule brings it into range after the first key). Returns the row chosen
// with Enter, or -1 for Esc; the arrow is erased on return.
int arrow_choice(int start, int last, int first_y);

// Menus and instructions: each returns the chosen index or -1 for Esc.
int menu();
int o_menu(int choice);
int in_game_menu();
void show_instructions();
