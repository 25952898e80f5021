// The active backend and the start of a run.
#include "platform/backend.h"
#include "platform/internal.h"
#include "platform/narrator.h"

static backend* current_backend = nullptr;

void platform_start(backend* b)
{
    current_backend = b;
    graphics_reset();
    keys_reset();
    random_reset();
    narrator_start(nullptr);
    press_reset();
}

backend* active_backend() { return current_backend; }

void platform_stop()
{
    narrator_stop();
    current_backend = nullptr;
}
