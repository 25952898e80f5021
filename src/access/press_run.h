// How the presses hear the run (access.cpp): its start, each key asked for
// (waiting presses land then) and each key taken.
#pragma once

void press_start();
void press_asked();
void press_key_taken();
