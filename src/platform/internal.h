// Resets of each piece of platform state, called when a run starts.
#pragma once

void graphics_reset();
void keys_reset();
void random_reset();
void press_reset();
