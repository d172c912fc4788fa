// The library's reader/writer lock: many readers or one writer, over a mutex and two conditions.
#pragma once

#include <cstdint>

#include "base/threads/condition.h"
#include "base/threads/mutex.h"
#include "base/threads/thread_handle.h"

inline constexpr int32_t kLockShared = 1;
inline constexpr int32_t kLockExclusive = 2;

/// Readers are admitted whenever no writer holds the lock, even while writers wait; when the lock is
/// released, a waiting writer is woken before waiting readers.
namespace ReadWriteLockTesting {
struct Access;
}

class CReadWriteLock {
public:
    CReadWriteLock() = default;
    CReadWriteLock(const CReadWriteLock&) = delete;
    CReadWriteLock& operator=(const CReadWriteLock&) = delete;

    /// Shared: the number of active readers including the caller; exclusive: 1; kWaitDeadlineReached
    /// when a wait failed; any other mode: 0, nothing taken. Waits without limit.
    int32_t Lock(int32_t mode);
    /// Releases the caller's hold (the writer's when a writer holds it, else one reader's): the number
    /// of readers still active, else 0.
    int32_t Unlock();
    // The client never calls it: the job system only takes and releases these locks.
    /// Shared: the number of active readers; exclusive: 1 while a writer holds the lock, else 0; any
    /// other mode: 0.
    int32_t GetLockCount(int32_t mode);

private:
    friend struct ReadWriteLockTesting::Access;

    int32_t waitingReaders = 0;
    int32_t waitingWriters = 0;
    int32_t activeReaders = 0;
    /// Whether a writer holds the lock, and the handle of the thread recorded as that writer (which
    /// may be null when no handle could be had for it).
    bool writerHolds = false;
    ThreadHandle writer = nullptr;
    CMutex internal;
    CCondition readersCanGo;
    CCondition writerCanGo;
};

namespace ReadWriteLockTesting {
/// Serves tests: the numbers of threads waiting for the lock, read under its internal mutex.
struct Access {
    static int32_t WaitingReaders(CReadWriteLock& lock);
    static int32_t WaitingWriters(CReadWriteLock& lock);
};
}  // namespace ReadWriteLockTesting
