// The reader/writer lock.
#include "base/threads/read_write_lock.h"

#include "base/threads/current_thread.h"
#include "base/threads/deadline.h"

// Admits readers and writers by changing a few counters under a short-held internal mutex, which
// is not kept while the caller owns the lock. Blocked threads wait on one of two conditions, and
// Unlock chooses which to signal. The lock is not re-entrant for a writer: it must unlock before
// locking again in either mode.
int32_t CReadWriteLock::Lock(int32_t mode) {
    if (mode != kLockShared && mode != kLockExclusive) return 0;
    internal.Lock(nullptr);
    if (mode == kLockShared) {
        while (writerHolds) {
            ++waitingReaders;
            int32_t waited = readersCanGo.Wait(internal);
            --waitingReaders;
            if (waited == kWaitDeadlineReached) {
                internal.Unlock();
                return kWaitDeadlineReached;
            }
        }
        int32_t readers = ++activeReaders;
        internal.Unlock();
        return readers;
    }
    // Tested again after each wake-up, because a new reader may get in between the signal and this
    // writer's return from the wait; the writer then waits again.
    while (activeReaders > 0 || writerHolds) {
        ++waitingWriters;
        int32_t waited = writerCanGo.Wait(internal);
        --waitingWriters;
        if (waited == kWaitDeadlineReached) {
            internal.Unlock();
            return kWaitDeadlineReached;
        }
    }
    writerHolds = true;
    writer = GetCurrentThreadHandle();
    internal.Unlock();
    return 1;
}

int32_t CReadWriteLock::Unlock() {
    internal.Lock(nullptr);
    if (writerHolds) {
        // Cleared before the signal below, so that a woken thread finds the lock free when it
        // tests its condition.
        writerHolds = false;
        writer = nullptr;
    } else if (activeReaders > 0 && --activeReaders > 0) {
        // Other readers remain, so nobody is woken; only the last reader goes on to the signalling
        // step.
        int32_t readers = activeReaders;
        internal.Unlock();
        return readers;
    }
    // Release prefers writers: one waiting writer, else every waiting reader.
    if (waitingWriters > 0) {
        writerCanGo.Signal(false);
    } else if (waitingReaders > 0) {
        readersCanGo.Signal(true);
    }
    internal.Unlock();
    return 0;
}

int32_t CReadWriteLock::GetLockCount(int32_t mode) {
    internal.Lock(nullptr);
    int32_t count = 0;
    if (mode == kLockShared) count = activeReaders;
    if (mode == kLockExclusive) count = writerHolds ? 1 : 0;
    internal.Unlock();
    return count;
}

namespace ReadWriteLockTesting {

int32_t Access::WaitingReaders(CReadWriteLock& lock) {
    lock.internal.Lock(nullptr);
    int32_t waiting = lock.waitingReaders;
    lock.internal.Unlock();
    return waiting;
}

int32_t Access::WaitingWriters(CReadWriteLock& lock) {
    lock.internal.Lock(nullptr);
    int32_t waiting = lock.waitingWriters;
    lock.internal.Unlock();
    return waiting;
}

}  // namespace ReadWriteLockTesting
