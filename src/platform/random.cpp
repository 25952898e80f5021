// The 15-bit linear congruential generator of the old C library.
#include "platform/random.h"
#include "platform/backend.h"
#include "platform/internal.h"

#include <cstdint>

static std::uint32_t state = 1;

int rand15()
{
    state = state * 22695477u + 1u;
    int value = static_cast<int>((state >> 16) & 0x7FFFu);
    if (backend* b = active_backend())
        b->on_random(value);
    return value;
}

void srand15(unsigned seed) { state = seed & 0xFFFFu; }

// A program that never seeds behaves as if seeded with 1, as C's rand does.
void random_reset() { state = 1; }
