// The per-thread pseudo-random generator.
#include "base/std_random.h"

namespace {

// Each thread draws its own sequence, so seeding one thread leaves the others undisturbed.
thread_local uint32_t t_state = 1;

}  // namespace

void SeedStdRandom(uint32_t seed) { t_state = seed; }

int32_t DrawStdRandom() {
    t_state = t_state * 214013U + 2531011U;
    return static_cast<int32_t>((t_state >> 16) & 0x7FFF);
}
