// The PC's clocks: milliseconds since start in steps of one timer tick, and
// the time of day for the seed.
#pragma once

constexpr long CLOCK_TICK_MS = 55;

// Milliseconds since program start, advancing in steps of CLOCK_TICK_MS.
long clock_ms();
// Seconds since 1970 (the headless runner's --seed stands in for it).
long time_of_day();
