// The window's sound cues through SDL's audio, a device of their own (speech
// goes through speech-dispatcher, never through this one, and is never cut).
#pragma once
#define SDL_MAIN_HANDLED
#include <SDL.h>

// After access_start: the cues on or off as last remembered, the sound keys live.
void sdl_sound_start();
void sdl_sound_stop();
