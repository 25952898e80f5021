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
    sdl_speech();  // connects in the background
    ~sdl_speech() override;
    void speak(const std::vector<utterance>& batch, bool interrupt) override;

private:
    void run();

    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::pair<std::vector<utterance>, bool>> queue;
    bool stopping = false;
    bool dead = false;  // no service: batches are dropped at once
    std::thread worker;
};
