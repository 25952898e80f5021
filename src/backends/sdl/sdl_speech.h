// Speech for the window through speech-dispatcher, on a thread of its own, so
// that a slow or missing speech service never holds up the game.
#pragma once
#include "access/narrator.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class sdl_speech : public speech_sink {
public:
    // Connects in the background; rate -100 (slowest) .. 100, 0 the service's own.
    explicit sdl_speech(int rate = 0);
    ~sdl_speech() override;
    void speak(const std::vector<utterance>& batch, bool interrupt) override;

private:
    void run();

    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::pair<std::vector<utterance>, bool>> queue;
    bool stopping = false;
    bool dead = false;  // no service: batches are dropped at once
    int rate = 0;
    std::thread worker;
};
