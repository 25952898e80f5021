// The ways in around the picture (presses, speech), as a backend starts and
// drives them. The game names press zones and tells the narrator through
// access/press.h and access/speech.h; it never sees this header.
#pragma once
#include "access/narrator.h"
#include "access/press.h"

#include <vector>

// After platform_start: presses and the narrator hear this run; speech goes
// to sink (nullptr: none).
void access_start(speech_sink* sink);

// A press (click, tap) at picture pixel (x, y), kept as a key typed at that
// moment would be: on a screen that waits for a key with none queued it
// queues the codes of the press zone there at once and returns how many.
// Otherwise (the game is busy, or keys typed before it still wait) it waits
// its turn and lands when the game next reads or polls a key with the queue
// empty, on the zones named then; it returns 0. Off the picture: nothing.
int press_at(int x, int y);
// A key from a keyboard or a key bar: queued at once, or, while a press made
// before it still waits, after that press lands, so the order stays as made.
void press_type(int code);
// Presses made and not landed yet.
int presses_waiting();
// Wheel notches (negative: up) move the arrow on a screen with arrow rows,
// as the arrow keys do; returns the number of codes queued.
int press_wheel(int notches);

// What the screen now shown takes typed (press.h), for a key bar.
press_typing_kind press_typing_now();
// What kind of screen waits, for a controller: told by what it names.
enum class press_screen { other, menu, bet, hand, name };
press_screen press_screen_now();
// The codes that raise (steps > 0) or lower the bet now typed by `steps`
// tens, as a player would type them: Backspace for each digit typed, then
// the new bet's digits. Empty where the bet cannot move: at $0 going down,
// or where the money would not cover it (the screen takes back such a digit).
std::vector<int> press_bet_step_codes(int steps);

// The codes Same bet types: the digits of the last bet made in this run, then
// Enter; empty before the first bet.
std::vector<int> press_same_bet_codes();
