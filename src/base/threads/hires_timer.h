// The process-wide high-resolution timer: elapsed time since set-up in milliseconds, seconds and
// 100-microsecond units.
#pragma once

#include <cstdint>

/// Sets the timer up (again): reads the counter and the platform's millisecond tick count. Every
/// reading below answers 0 until this has run once.
void InitHiResTimer();
// The client never calls it: a timer not set up answers 0, so no reader needs to ask first.
bool IsHiResTimerReady();

/// Milliseconds since set-up, truncated.
int64_t GetHiResMilliseconds();
// The client never calls it: its timings are kept in milliseconds and 100-microsecond units.
/// Seconds since set-up.
double GetHiResSeconds();

/// The set-up tick count in 100-microsecond units (kept to 32 bits, so it wraps) plus the time since
/// set-up in the same units. Differences between two readings do not depend on the starting value.
int64_t GetTime100us();

// The client never calls it: it never waits by spinning.
/// Busy-waits (never sleeps) until more than the given seconds have passed; returns the elapsed
/// counter units (nanoseconds here).
int64_t SpinWaitSeconds(float seconds);

// Serves tests: the timer with a counter of the test's own, and back to never set up.
namespace HiResTimerTesting {
/// Replaces the counter (nanoseconds) with a function of the test's own; null restores the real one.
using CounterFn = int64_t (*)();
void SetCounterSource(CounterFn counter);
/// Returns the timer to its never-set-up state.
void Reset();
}  // namespace HiResTimerTesting
