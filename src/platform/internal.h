// Resets of each piece of platform state, called when a run starts.
#pragma once

void graphics_reset();
void keys_reset();
void random_reset();

// The run's listeners (listener.h), told in the order they were added.
void listeners_clear();
void listeners_wait();
void listeners_key();
