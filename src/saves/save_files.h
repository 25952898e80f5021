// The save files: "master.sve" (the highest slot in use) and game0.sve ..
// game9.sve (name, wild-card setting, money), read and written line by line.
#pragma once
#include "platform/textfile.h"

constexpr int save_name_size = 25;       // a name line: 24 characters and the terminator
constexpr int slot_file_name_size = 29;  // "game", any slot number in decimal, ".sve"
constexpr int money_text_size = 41;      // "$", the 39 digits of the largest float, terminator
constexpr int money_line_size = 32;      // the money as written, "%.9g" at the longest

// "game" + slot in decimal + ".sve".
void slot_file_name(int slot, char* out);

// The directory's number from an open stream: its first character only, as atol reads it.
int read_directory(text_in& in);

// The money from the very first character of a stream or a text (no white
// space skipped); false, and money untouched, when no digit is there.
bool parse_money(text_in& in, float& money);
bool parse_money_text(const char* text, float& money);

// Reads a game file's three lines from an open stream. A missing line reads
// as empty text: an empty name, wild-card setting 0, money untouched.
void read_game(text_in& in, char* name, int& have_wilds, float& money);
// Opens, reads and closes; false (and nothing touched) when it cannot be opened.
bool read_game_file(const char* file_name, char* name, int& have_wilds, float& money);

// The money line's text: "%g" when that reads back as the same float, else
// the fewest more digits that do.
void format_money(float money, char* out);

// The amount a game file holds for money: the money itself, or from $2^24 up,
// where sums of tens drift, the nearest float that passes the load check.
float money_to_save(float money);

// Each replaces its file whole, or leaves it untouched and returns false.
bool write_directory(int highest);
bool write_game_file(const char* file_name, const char* name, int have_wilds, float money);

// The chooser's money column: "$" and the whole-number digits.
void money_text(float money, char* out);
// The chooser's wild-card column.
const char* wild_label(int have_wilds);
