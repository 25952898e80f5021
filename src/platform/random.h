// The one random stream of the program: the old C library's 15-bit LCG.
#pragma once

constexpr int RAND15_MAX = 32767;

// state = state * 22695477 + 1 (mod 2^32); result = bits 16..30.
int rand15();
// Sets the state to the 16-bit seed.
void srand15(unsigned seed);
