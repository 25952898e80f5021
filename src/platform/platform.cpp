// The active backend, the run's listeners and the start of a run.
#include "platform/backend.h"
#include "platform/internal.h"
#include "platform/listener.h"
#include "platform/picture.h"

static backend* current_backend = nullptr;

// A run has few listeners (presses, words): a fixed array, in the order added.
static const run_listener* listeners[4];
static int listener_count = 0;

void platform_listen(const run_listener* l)
{
    if (l && listener_count < 4)
        listeners[listener_count++] = l;
}

void listeners_clear()
{
    for (int i = 0; i < listener_count; i++)
        if (listeners[i]->on_clear)
            listeners[i]->on_clear();
}

void listeners_wait()
{
    for (int i = 0; i < listener_count; i++)
        if (listeners[i]->on_wait)
            listeners[i]->on_wait();
}

void listeners_key()
{
    for (int i = 0; i < listener_count; i++)
        if (listeners[i]->on_key)
            listeners[i]->on_key();
}

void platform_start(backend* b)
{
    current_backend = b;
    listener_count = 0;
    // On before the reset, so that the reset clears what an earlier run drew.
    set_pixels_drawn(true);
    graphics_reset();
    keys_reset();
    random_reset();
}

backend* active_backend() { return current_backend; }

void platform_stop()
{
    for (int i = 0; i < listener_count; i++)
        if (listeners[i]->on_stop)
            listeners[i]->on_stop();
    listener_count = 0;
    current_backend = nullptr;
}
