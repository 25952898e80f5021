// Speech for the Windows window through the Windows speech API (SAPI), on a
// thread of its own, so that a slow or missing voice never holds up the game.
#pragma once
#include "access/narrator.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class win32_speech : public speech_sink {
public:
    // Finds the voice in the background; rate -100 (slowest) .. 100, 0 the voice's own.
    // verbose: why, when there is no voice.
    explicit win32_speech(int rate = 0, bool verbose = false);
    ~win32_speech() override;
    void speak(const std::vector<utterance>& batch, bool interrupt) override;

private:
    void run();

    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::pair<std::vector<utterance>, bool>> queue;
    bool stopping = false;
    bool dead = false;  // no voice: batches are dropped at once
    int rate = 0;
    bool verbose = false;
    std::thread worker;
};

// Whether the system says a screen reader runs (SPI_GETSCREENREADER).
bool screen_reader_running();
