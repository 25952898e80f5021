// The window's speech: batches from the narrator go to speech-dispatcher, the
// service Linux screen readers speak through. Without it the game plays on.
#include "backends/sdl/sdl_speech.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#ifdef POKER_HAVE_SPEECHD
#include <libspeechd.h>
#endif

namespace {

// One line on stderr, whatever the library's message holds.
void say_speech_is_off(const char* why)
{
    std::string reason = why && *why ? why : "no reason given";
    for (char& c : reason)
        if (c == '\n' || c == '\r')
            c = ' ';
    while (!reason.empty() &&
           (reason.back() == ' ' || reason.back() == ':' || reason.back() == '.'))
        reason.pop_back();
    std::fprintf(stderr, "poker: no speech: %s; playing on without it\n", reason.c_str());
}

}  // namespace

sdl_speech::sdl_speech(int speech_rate) : rate(speech_rate), worker([this] { run(); }) {}

sdl_speech::~sdl_speech()
{
    {
        std::lock_guard<std::mutex> hold(lock);
        stopping = true;
    }
    wake.notify_one();
    worker.join();
}

void sdl_speech::speak(const std::vector<utterance>& batch, bool interrupt)
{
    {
        std::lock_guard<std::mutex> hold(lock);
        if (dead)
            return;
        queue.emplace_back(batch, interrupt);
    }
    wake.notify_one();
}

#ifdef POKER_HAVE_SPEECHD

void sdl_speech::run()
{
    char* error = nullptr;
    // The default address honours SPEECHD_ADDRESS; autospawn starts the
    // user's service the way screen readers do.
    SPDConnection* speech =
        spd_open2("poker", "game", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
    if (!speech) {
        say_speech_is_off(error ? error : "cannot connect to speech-dispatcher");
        std::free(error);
        std::lock_guard<std::mutex> hold(lock);
        dead = true;
        queue.clear();
        return;
    }
    std::free(error);
    if (rate != 0)
        spd_set_voice_rate(speech, rate);

    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
        wake.wait(hold, [this] { return stopping || !queue.empty(); });
        if (queue.empty())
            break;  // stopping, and all said
        // A new screen makes whatever came before it stale.
        bool interrupt = false;
        for (size_t i = queue.size(); i-- > 0;) {
            if (queue[i].second) {
                queue.erase(queue.begin(), queue.begin() + static_cast<long>(i));
                interrupt = true;
                break;
            }
        }
        std::vector<std::pair<std::vector<utterance>, bool>> work(queue.begin(), queue.end());
        queue.clear();
        hold.unlock();
        bool ok = !interrupt || spd_cancel(speech) == 0;
        // Priority "message": queued in order. "Text" lets the service drop
        // one queued text for the next, and the game cancels stale words itself.
        for (const auto& batch : work)
            for (const utterance& u : batch.first)
                ok = ok && spd_say(speech, SPD_MESSAGE, u.text.c_str()) >= 0;
        hold.lock();
        if (!ok) {
            hold.unlock();
            say_speech_is_off("speech-dispatcher stopped answering");
            hold.lock();
            dead = true;
            queue.clear();
            break;
        }
    }
    hold.unlock();
    spd_close(speech);
}

#else

void sdl_speech::run()
{
    say_speech_is_off("this build has no speech-dispatcher support");
    std::lock_guard<std::mutex> hold(lock);
    dead = true;
    queue.clear();
}

#endif
