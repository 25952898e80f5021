// The 15-bit linear congruential generator of the old C library.
#include "platform/random.h"
#include "platform/internal.h"

#include <cstdint>

static std::uint32_t state = 1;

int rand15()
{
    state = state * 22695477u + 1u;
    return static_cast<int>((state >> 16) & 0x7FFFu);
}

void srand15(unsigned seed)
{
    state = seed & 0xFFFFu;
}

// A program that never seeds behaves as if seeded with 1, as C's rand does.
void random_reset()
{
    state = 1;
}
