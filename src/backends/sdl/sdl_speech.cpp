// The window's speech: batches from the narrator go to speech-dispatcher, the
// service Linux screen readers speak through. Without it the game plays on,
// and a service lost on the way is tried again a little later.
#include "backends/sdl/sdl_speech.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#ifdef POKER_HAVE_SPEECHD
#include <libspeechd.h>
#endif

using batch_entry = std::pair<std::vector<utterance>, bool>;

struct sdl_speech::channel {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<batch_entry> queue;
    bool stopping = false;
    bool finished = false;  // the thread has closed its connection and ends
    bool saying = false;    // a batch is on its way to the service
    int rate = 0;           // -100 (slowest) .. 100, 0 the service's own
};

namespace {

// How long quitting waits for the last words; a service that takes longer
// is not answering.
constexpr auto shutdown_wait = std::chrono::seconds(2);
// After the service is lost (or was never there), how long until a batch
// tries to connect again; the batches in between are dropped.
constexpr auto retry_after = std::chrono::seconds(3);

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

// A new screen makes whatever came before it stale: the batches from the last
// interrupting one on, and whether one did interrupt.
bool take_fresh(std::deque<batch_entry>& queue, std::vector<batch_entry>& work)
{
    bool interrupt = false;
    for (size_t i = queue.size(); i-- > 0;) {
        if (queue[i].second) {
            queue.erase(queue.begin(), queue.begin() + static_cast<long>(i));
            interrupt = true;
            break;
        }
    }
    work.assign(queue.begin(), queue.end());
    queue.clear();
    return interrupt;
}

#ifdef POKER_HAVE_SPEECHD

SPDConnection* connect_speech(std::string& why, int rate)
{
    char* error = nullptr;
    // The default address honours SPEECHD_ADDRESS; autospawn starts the
    // user's service the way screen readers do.
    SPDConnection* speech =
        spd_open2("poker", "game", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
    why = error ? error : "cannot connect to speech-dispatcher";
    std::free(error);
    if (speech && rate != 0)
        spd_set_voice_rate(speech, rate);
    return speech;
}

bool say_batches(SPDConnection* speech, const std::vector<batch_entry>& work, bool interrupt)
{
    bool ok = !interrupt || spd_cancel(speech) == 0;
    // Priority "message": queued in order. "Text" lets the service drop
    // one queued text for the next, and the game cancels stale words itself.
    for (const auto& batch : work)
        for (const utterance& u : batch.first)
            ok = ok && spd_say(speech, SPD_MESSAGE, u.text.c_str()) >= 0;
    return ok;
}

void close_speech(SPDConnection* speech) { spd_close(speech); }

#else

struct SPDConnection;

SPDConnection* connect_speech(std::string& why, int)
{
    why = "this build has no speech-dispatcher support";
    return nullptr;
}

bool say_batches(SPDConnection*, const std::vector<batch_entry>&, bool) { return false; }
void close_speech(SPDConnection*) {}

#endif

void run(std::shared_ptr<sdl_speech::channel> c)
{
    using clock = std::chrono::steady_clock;
    SPDConnection* speech = nullptr;
    bool said_off = false;  // the loss is on stderr already: one line for it
    clock::time_point next_try = clock::now();
    std::unique_lock<std::mutex> hold(c->lock);
    // Called and returns with the lock held; what was queued meanwhile is
    // dropped when no service answers.
    auto try_connect = [&] {
        hold.unlock();
        std::string why;
        speech = connect_speech(why, c->rate);
        if (!speech && !said_off)
            say_speech_is_off(why.c_str());
        hold.lock();
        said_off = !speech;
        if (!speech) {
            next_try = clock::now() + retry_after;
            c->queue.clear();
            c->wake.notify_all();  // nothing left to hand over
        }
    };
    try_connect();
    for (;;) {
        c->wake.wait(hold, [&] { return c->stopping || !c->queue.empty(); });
        if (c->queue.empty() || (c->stopping && !speech))
            break;  // stopping, and all said (or nobody to say it to)
        if (!speech) {
            if (clock::now() < next_try) {
                c->queue.clear();
                c->wake.notify_all();
                continue;
            }
            try_connect();
            if (!speech)
                continue;
        }
        std::vector<batch_entry> work;
        bool interrupt = take_fresh(c->queue, work);
        c->saying = true;
        hold.unlock();
        bool ok = say_batches(speech, work, interrupt);
        if (!ok) {
            // Mended: a lost service no longer ends speech for good; the
            // game plays on without it and connects again later.
            say_speech_is_off("speech-dispatcher stopped answering");
            close_speech(speech);
            speech = nullptr;
        }
        hold.lock();
        c->saying = false;
        c->wake.notify_all();
        if (!ok) {
            said_off = true;
            next_try = clock::now() + retry_after;
            c->queue.clear();
        }
    }
    hold.unlock();
    if (speech)
        close_speech(speech);
    hold.lock();
    c->finished = true;
    c->wake.notify_all();
}

}  // namespace

sdl_speech::sdl_speech(int rate) : shared(std::make_shared<channel>())
{
    shared->rate = rate;
    std::thread(run, shared).detach();
}

sdl_speech::~sdl_speech()
{
    std::unique_lock<std::mutex> hold(shared->lock);
    shared->stopping = true;
    shared->wake.notify_all();
    // Mended: a stopped service (its thread blocked in a call that never
    // returns) no longer holds quitting for good. Only words still to be
    // handed over are waited for: a connection being made or closed with
    // nothing left to say kept the program a second or two after its window.
    shared->wake.wait_for(hold, shutdown_wait, [this] {
        return shared->finished || (shared->queue.empty() && !shared->saying);
    });
}

void sdl_speech::speak(const std::vector<utterance>& batch, bool interrupt)
{
    {
        std::lock_guard<std::mutex> hold(shared->lock);
        // What a new screen makes stale need not wait in the queue: the queue
        // stays one screen long while the service is slow.
        if (interrupt)
            shared->queue.clear();
        shared->queue.emplace_back(batch, interrupt);
    }
    shared->wake.notify_all();
}
