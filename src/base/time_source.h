// The time source: every reader of the millisecond clock calls through one pointer.
#pragma once

#include <cstdint>

using TimeSourceFn = uint32_t (*)();

/// Set to the platform's millisecond tick before the program starts; tests replace it.
extern TimeSourceFn g_timeSource;

/// Milliseconds from then to now, modulo 2^32, so that a clock that wrapped still gives the distance.
inline uint32_t ElapsedTicks(uint32_t now, uint32_t then) { return now - then; }
