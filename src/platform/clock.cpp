// The tick clock and the time of day, both from the backend.
#include "platform/clock.h"
#include "platform/backend.h"

long clock_ms()
{
    backend* b = active_backend();
    backend_idle(b);
    // Kept: the old timer interrupt only moved the clock once per tick.
    return b->millis() / CLOCK_TICK_MS * CLOCK_TICK_MS;
}

long time_of_day() { return active_backend()->seconds_of_day(); }
