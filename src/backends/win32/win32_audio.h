// The Windows window's sound cues through the system's wave output (waveOut),
// a device of their own: the speech API's voice is never cut by a cue.
#pragma once

// After access_start: the cues on or off as last remembered, the sound keys live.
void win32_sound_start();
void win32_sound_stop();
