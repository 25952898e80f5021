// Speech for the window through speech-dispatcher, on a thread of its own, so
// that a slow, stopped or missing speech service never holds up the game.
#pragma once
#include "access/narrator.h"

#include <memory>
#include <vector>

class sdl_speech : public speech_sink {
public:
    // Connects in the background; rate -100 (slowest) .. 100, 0 the service's
    // own; verbose: the library's reason too when no service answers.
    explicit sdl_speech(int rate = 0, bool verbose = false);
    // Waits a moment for the words still queued; a thread stuck on a service
    // that stopped answering is left behind rather than waited on.
    ~sdl_speech() override;
    void speak(const std::vector<utterance>& batch, bool interrupt) override;

    struct channel;  // shared with the thread, which may outlive this object

private:
    std::shared_ptr<channel> shared;
};

union SDL_Event;
// Whether a screen reader runs on this desktop: GNOME's setting, or Orca.
bool screen_reader_running();
