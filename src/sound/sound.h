// Sound cues around the picture: on or off (F12), their volume (Shift+F12,
// Ctrl+F12), each change said in words; the cues the screens' events make,
// played through the output a backend supplies. Off unless the player turns
// it on, and then remembered.
#pragma once
#include "access/cue_synth.h"

#include <string>

// Where a backend's cues go: a sound device of its own, apart from speech.
class cue_output {
public:
    virtual ~cue_output() = default;
    // Cues go on: the device is opened. False, with the reason, where there is none.
    virtual bool open(std::string& why) = 0;
    // Cues go off: the device is let go.
    virtual void close() = 0;
    // Plays the cue at a volume of 0..100 after any still playing; returns at once.
    virtual void play(cue c, int volume) = 0;
};

struct sound_state {
    bool on = false;
    int volume = 60;  // 0..100, in steps of ten from the keys
};

// Starts the cues for this run with the state remembered; the handler of the
// sound keys is added to the window's commands, and changed() hears every
// change so the backend can keep it (nullptr: kept nowhere).
void sound_start(cue_output* out, sound_state initial, void (*changed)(const sound_state&));
// As sound_start, the state read from and kept in the window's settings file.
void sound_start_remembered(cue_output* out);
// After the window has written its own settings at its close (from what it
// read at its start): the cues' state of this run written over them again.
void sound_keep_at_exit();
// Takes a state kept elsewhere (the page's storage, read late) without a word.
void sound_restore(sound_state s);
// Lets the device go (the end of a run).
void sound_stop();
sound_state sound_now();

// What each sound key says, for the state it leaves; how: "on", "off", "louder", "quieter".
std::string sound_words(const char* how, const sound_state& now);
