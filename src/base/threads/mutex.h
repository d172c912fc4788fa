// The library's mutex: a re-entrant lock with deadlines and a count of the holds not yet released.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "base/threads/critical_section.h"

struct CMutexParameters {
    /// True: a critical section; false: a kernel-style mutex that waits with a time-out.
    bool inProcess = true;
    /// Up to 15 characters, kept for kernel mutexes only. Names are not shared between processes here.
    const char* name = nullptr;
};

class CMutex {
public:
    /// An in-process, unnamed mutex.
    CMutex() = default;
    CMutex(const CMutex&) = delete;
    CMutex& operator=(const CMutex&) = delete;
    ~CMutex();

    /// Chooses the kind of lock; only while nobody holds it. False for null parameters.
    bool Init(const CMutexParameters* parameters);
    /// Takes the lock before the deadline (null: no limit; 0: try once). The new lock count (1 or
    /// more), kWaitDeadlineReached when the deadline came first, kWaitFailed when the wait failed.
    int32_t Lock(const uint32_t* deadline);
    /// Releases one hold and answers the lock count left; -1 (nothing released) when none is held.
    int32_t Unlock();
    /// The count is of holds, not of owners: true while any thread holds the lock.
    bool HasLock() const { return lockCount.load() > 0; }
    int32_t GetLockCount() const { return lockCount.load(); }

private:
    CCriticalSection section;
    std::unique_ptr<std::recursive_timed_mutex> kernelMutex;
    std::atomic<int32_t> lockCount{0};
    bool inProcess = true;
    char name[16] = {};
};
