// The narrator: told by the screens (access/speech.h) what they mean, it turns
// each screen into words when the game waits. Backends give it a sink.
#pragma once
#include <string>
#include <vector>

struct utterance {
    std::string text;
    bool assertive = false;  // a result or a message, rather than the flow of a screen
};

// Where a backend's speech goes. One batch is what a screen has to say when
// the game next waits for a key.
class speech_sink {
public:
    virtual ~speech_sink() = default;
    // interrupt: a new screen, or a moved cursor; whatever is not spoken yet is stale.
    virtual void speak(const std::vector<utterance>& batch, bool interrupt) = 0;
};

// Speech for this run (nullptr: off, which is how every run starts).
// access_start calls it; a test may switch the sink within a run.
void narrator_start(speech_sink* sink);
// The game reads or polls a key: what it has told since the last wait is spoken.
void narrator_wait();
// Speaks what is left and turns speech off (the end of a run).
void narrator_stop();
// Says the whole screen again at once, cutting in: on the table both hands
// (face-down cards as face down), the holds, the money and the bet, the
// result; elsewhere the screen's lines, prompts and the arrow's item.
void narrator_repeat();
// Says text at once, cutting in: a review key's answer that no screen shows.
void narrator_say(const std::string& text);
