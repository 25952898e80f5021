// What a layer above the machine may hear of a run, beside the backend: each
// clear, each wait for a key, the run's end. The old machine had nothing of
// the kind; the ways in around the picture (presses, words) hang on it
// without the drawing knowing of them.
#pragma once

struct run_listener {
    void (*on_clear)() = nullptr;
    void (*on_wait)() = nullptr;  // a key is read or polled
    void (*on_key)() = nullptr;   // a key is taken from the queue
    void (*on_stop)() = nullptr;
};

// Adds a listener for this run (platform_start forgets them all). At most four.
void platform_listen(const run_listener* l);
