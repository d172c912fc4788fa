// The per-thread pseudo-random generator of the standard library's classic form, shared by the callers
// whose choices must come out the same for a given seed.
#pragma once

#include <cstdint>

// A 32-bit state per thread: seeding sets it, a draw sets state = state x 214013 + 2531011 (mod 2^32)
// and yields (state >> 16) & 0x7FFF. A thread starts with state 1.

void SeedStdRandom(uint32_t seed);
/// One draw, 0-32767.
int32_t DrawStdRandom();
