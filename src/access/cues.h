// The cues heard beside the narrator: what the screens tell it (a hand dealt,
// a hold, a draw, the result, a message) and the notices to the player become
// cue events for one hearer, the sound's. Nothing here changes what is said.
#pragma once
#include "access/cue_synth.h"
#include "access/speech.h"

// Who hears the cues (nullptr: nobody, as every run starts).
using cue_hearer = void (*)(cue c);
void set_cue_hearer(cue_hearer h);
// Starts hearing the notices (a save that failed) too; access_start calls it.
void cues_hear_notices();

// Called beside the narrator's tells, whether speech is on or not.
void cue_tell_hand(hand_owner who);
void cue_tell_hold(bool held);
void cue_tell_draw(hand_owner who);
void cue_tell_result(int winner);
void cue_tell_message(const char* text);
// A key the screen had no use for (told by whoever finds it refused).
void cue_tell_refused_key();
