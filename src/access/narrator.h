// The narrator: told by the screens (access/speech.h) what they mean, it turns
// each screen into words when the game waits. Backends give it a sink.
#pragma once
#include <string>
#include <vector>

struct utterance {
    std::string text;
    bool assertive = false;  // a result or a message, rather than the flow of a screen
    // Said whole: a draw, the dealer's keep, a result. What the next keys lead
    // to waits behind it rather than cutting it off.
    bool keep = false;
};

// Where a backend's speech goes. One batch is what a screen has to say when
// the game next waits for a key.
class speech_sink {
public:
    virtual ~speech_sink() = default;
    // interrupt: a new screen, or a moved cursor; whatever is not spoken yet is
    // stale. An empty batch that interrupts only stops the speech.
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

// How much the narrator says beside the news: brief (a menu as its arrow's
// item alone), normal (a menu's title and the arrow's item), full (every
// item of a menu, and the keys each screen reads).
enum class narration_level { brief = 0, normal = 1, full = 2 };

// Speech that the player switches on and off (F4): the narrator follows
// every screen while speech is off, so that speech switched on mid-screen
// can say it. open_service starts the backend's speech service on first use
// (nullptr from it: no service, and speech stays off).
void narrator_switchable(speech_sink* (*open_service)());
// On: "Speech on" and the whole screen. Off: "Speech off", then silence.
// announce false: switched quietly (at start, from a remembered setting).
void narrator_set_speaking(bool on, bool announce = true);
bool narrator_speaking();
void narrator_set_level(narration_level level, bool announce = true);
narration_level narrator_level();

// The review keys: each says its answer at once, cutting in, and never
// touches the game or what the narrator says next.
enum class review_item { hand, dealer, money, result, back, forward };
void narrator_review(review_item what);
// The keys that work on this screen, then the window's own keys (in words,
// from the window's table of keys).
void narrator_say_keys(const std::string& window_keys);
// Stops what is being said, kept words too.
void narrator_silence();
// Says a word about the window itself at once, cutting in ("Sound cues on"):
// no part of the screen, so F2 never says it again. Nothing without speech.
// Not cutting in: after what is being said (what comes on its own, as the
// one switch's light, must not cut off the screen's words).
void narrator_announce(const std::string& text, bool cut_in = true);
// Says text at once, cutting in: a review key's answer that no screen shows.
void narrator_say(const std::string& text);
