// A word to the player outside the picture, where the game has something to
// say that its own screens never showed: a save that could not be made, and
// why. The game tells it here; the backends show it on the note line, say it
// and write it to stderr, each through a hearer they add.
#pragma once

// Tells every hearer, in the order added.
void tell_notice(const char* text);

using notice_hearer = void (*)(const char* text);
void add_notice_hearer(notice_hearer h);
void clear_notice_hearers();
