// For tests of cases that used to hang: a hang fails the test program at once
// with a message, instead of holding the whole suite until its time limit.
#pragma once
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <thread>

// Runs fn on a thread of its own; if it has not returned after a minute (far
// beyond what any of these takes, even under the sanitizers) the program ends.
inline void must_return(const char* what, const std::function<void()>& fn)
{
    std::packaged_task<void()> task(fn);
    std::future<void> done = task.get_future();
    std::thread runner(std::move(task));
    if (done.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        std::fprintf(stderr, "FAILED: %s never returned\n", what);
        std::fflush(stderr);
        std::_Exit(1);
    }
    runner.join();
    done.get();
}
