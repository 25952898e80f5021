// Press zones: the parts of the picture where a click or a tap stands for keys.
// A screen names them as it draws; cleardevice forgets them. Nothing here draws.
#pragma once

// A press inside the box (both corners included) types one key code.
void press_zone(int left, int top, int right, int bottom, int code);
// A press anywhere on the picture types one key: for screens that wait for any key.
void press_any_key();
// Arrow-cursor rows 0..last, each `height` pixels tall from `top`, across the
// whole width: a press on a row types the arrow keys that bring the cursor
// there from the current row, then Enter.
void press_rows(int top, int height, int last);
// The cursor now stands on this row, or the next key brings it here (the
// menu's wrap rule decides which row that is).
void press_row_at(int row);
// Forgets every zone, for a screen that draws over the last one.
void press_clear();

// What the screen takes typed, so that a key bar can offer its keys; forgotten
// with the zones.
enum press_typing_kind { press_types_nothing, press_types_digits, press_types_name };
void press_typing(press_typing_kind kind);
// The bet just made, as its screen shows it: the digits typed and the
// trailing "0" of the tens. A key bar's Same bet types those digits again.
void press_bet_made(const char* shown);
// The bet screen as it stands: the bet as shown (the digits typed and the
// trailing "0") and the money (its whole digits), so that a controller can
// raise and lower the bet by ten through the keys a player would type.
void press_bet_entry(const char* shown, const char* money);
