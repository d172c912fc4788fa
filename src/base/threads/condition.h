// The library's condition variable: two semaphores and a mutex, so that it works with CMutex.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/threads/mutex.h"
#include "base/threads/semaphore.h"

struct CConditionParameters {
    /// Applied to both semaphores and the internal mutex.
    bool inProcess = true;
    const char* name = nullptr;
};

/// Waiters sleep on the queue semaphore; a signal batch holds the gate semaphore until the last
/// waiter it woke has woken. A thread that starts waiting while a batch is under way counts as
/// blocked at once and may take one of the batch's wake-ups; callers re-test their predicate.
class CCondition {
public:
    CCondition();
    explicit CCondition(const CConditionParameters& parameters);
    CCondition(const CCondition&) = delete;
    CCondition& operator=(const CCondition&) = delete;

    /// Releases the caller's mutex (held once by the caller), sleeps until signalled and takes the mutex
    /// again. The queue wait's answer, or a negative value when the mutex could not be released or taken.
    int32_t Wait(CMutex& mutex);
    /// Wakes one waiter, or all with broadcast. False when the internal mutex or the gate failed.
    bool Signal(bool broadcast);

private:
    std::atomic<int32_t> blockedWaiters{0};
    int32_t waitersToUnblock = 0;  // guarded by `internal`
    int32_t goneWaiters = 0;       // guarded by `internal`
    CSemaphore queue;
    CSemaphore gate;
    CMutex internal;
};
