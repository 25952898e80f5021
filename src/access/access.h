// The ways in around the picture (presses, speech), as a backend starts and
// drives them. The game names press zones and tells the narrator through
// access/press.h and access/speech.h; it never sees this header.
#pragma once
#include "access/narrator.h"

// After platform_start: presses and the narrator hear this run; speech goes
// to sink (nullptr: none).
void access_start(speech_sink* sink);

// A press (click, tap) at picture pixel (x, y): queues the codes of the press
// zone there and returns how many. None off the zones, and none while keys
// still wait to be read: those will change the screen that was pressed.
int press_at(int x, int y);
// Wheel notches (negative: up) move the arrow on a screen with arrow rows,
// as the arrow keys do; returns the number of codes queued.
int press_wheel(int notches);
