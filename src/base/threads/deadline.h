// Deadlines of the thread library: absolute values of the platform's millisecond tick count.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

/// A deadline that never comes: waits without limit.
inline constexpr uint32_t kNoDeadline = 0xFFFFFFFFu;
/// A deadline that has always passed: try once, never wait.
inline constexpr uint32_t kNoWait = 0;
/// A relative wait without limit.
inline constexpr uint32_t kInfiniteWaitMs = 0xFFFFFFFFu;

/// What a wait of the library answers when its deadline came first, and when the wait itself failed.
inline constexpr int32_t kWaitDeadlineReached = -2;
inline constexpr int32_t kWaitFailed = -1;

/// The platform's millisecond tick count, the clock of every deadline.
uint32_t ThreadTickCount();

/// Turns a deadline into a relative wait from now: no limit stays kInfiniteWaitMs, 0 stays 0,
/// otherwise the time left, or 0 when the deadline has passed. The difference is taken modulo 2^32
/// as a signed value, so a deadline set shortly before the tick count wraps still lies ahead.
uint32_t DeadlineToWaitMs(uint32_t deadline, uint32_t now);
/// True when a finite deadline has come (the no-limit deadline never does).
bool DeadlineReached(uint32_t deadline, uint32_t now);

/// Waits on the condition variable until the predicate holds or the relative wait (kInfiniteWaitMs:
/// no limit) runs out. Answers the predicate.
template <class Predicate>
bool WaitWithTimeout(std::condition_variable& changed, std::unique_lock<std::mutex>& hold, uint32_t waitMs,
                     Predicate ready) {
    if (waitMs == kInfiniteWaitMs) {
        changed.wait(hold, ready);
        return true;
    }
    return changed.wait_for(hold, std::chrono::milliseconds(waitMs), ready);
}
