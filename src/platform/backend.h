// What a backend (window, headless, web) supplies to the platform layer:
// presenting, key events and time. The game never sees this header.
#pragma once

// Thrown by a backend to end the program wherever it waits (window closed,
// script used up). Caught by the backend's own entry point.
struct program_end {
    int status = 0;
};

class backend {
public:
    virtual ~backend() = default;
    // The key queue is empty and the program blocks on a key: present, then
    // wait until push_key has queued at least one code (or throw program_end).
    virtual void wait_for_key() = 0;
    // A key is read and none is queued: before the listeners hear of the wait
    // (words for the screen are said then), a backend may show it (wait_for_key
    // presents anyway).
    virtual void before_key_wait() {}
    // A key poll found no key, or the clock was read: take in events, present
    // at most once per display frame, maybe sleep about a millisecond.
    virtual void idle() = 0;
    // A key poll found no key. As idle(), but when the program has drawn
    // since the last poll (a screen that draws until a key, one pass per
    // poll) the pass is complete and nothing more can be seen before the next
    // display frame: a backend may show it then and rest until that frame.
    virtual void idle_polling_keys() { idle(); }
    // Raw milliseconds since start (the platform rounds down to clock ticks).
    virtual long millis() = 0;
    // Seconds since 1970.
    virtual long seconds_of_day() = 0;

    // Observers, for the headless transcript and screenshots.
    virtual void on_key_request() {}
    virtual void on_key_read(int /*code*/) {}
    virtual void on_text(int /*x*/, int /*y*/, int /*colour*/, int /*font*/, int /*size*/,
                         const char* /*text*/)
    {}
    virtual void on_clear() {}
    // Each value the random stream hands out, in order (tests model the deck by it).
    virtual void on_random(int /*value*/) {}
    // A file the program wrote has been closed. A backend whose files live
    // elsewhere (the browser's storage) copies them out at its next wait, by
    // when a rename of that file has happened too.
    virtual void on_files_written() {}
    // A file is about to be opened, read or written. A backend whose files
    // arrive late (the browser's storage, read while the title is drawn)
    // waits here until they are in place.
    virtual void before_files() {}
    // A save is about to be decided and written (the slot directory and the
    // chosen slot read again, the game file and the directory written): hold
    // the files against every other copy of the game until unlock_files. A
    // backend whose files are shared some other way (the browser's storage,
    // shared by its tabs) holds them here; the others need not (textfile.cpp
    // locks a folder on disk itself). Never held across a key wait. false:
    // they could not be held, and the save fails as a failed write does.
    virtual bool lock_files() { return true; }
    virtual void unlock_files() {}
};

// The calls through which the program may be suspended (the waits). The
// web build has one backend and binds these to it directly (web_backend.cpp):
// its suspending transform (ASYNCIFY) then follows no indirect call, and
// following them all had made a third of its code.
#ifdef __EMSCRIPTEN__
void backend_wait_for_key(backend* b);
void backend_idle(backend* b);
void backend_idle_polling_keys(backend* b);
void backend_before_files(backend* b);
bool backend_lock_files(backend* b);
void backend_unlock_files(backend* b);
#else
inline void backend_wait_for_key(backend* b) { b->wait_for_key(); }
inline void backend_idle(backend* b) { b->idle(); }
inline void backend_idle_polling_keys(backend* b) { b->idle_polling_keys(); }
inline void backend_before_files(backend* b) { b->before_files(); }
inline bool backend_lock_files(backend* b) { return b->lock_files(); }
inline void backend_unlock_files(backend* b) { b->unlock_files(); }
#endif

// Installs the backend and resets every piece of platform state (framebuffer,
// styles, key queue, random state), so a run starts as a fresh program would.
void platform_start(backend* b);
backend* active_backend();
// Detaches the backend at the end of a run; what was drawn stays readable.
void platform_stop();

// Appends one key code (0..255) to the queue, in arrival order.
void push_key(int code);
int queued_keys();
