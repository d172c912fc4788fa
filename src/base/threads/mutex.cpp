// The library's mutex over a critical section or a timed re-entrant mutex.
#include "base/threads/mutex.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "base/threads/deadline.h"

// Puts one locking interface over two kinds of lock, chosen by Init, with a shared count of holds.
// Lock raises the count only once the lock is taken, and Unlock must release the same kind, so the
// kind may not change in between.
CMutex::~CMutex() = default;

bool CMutex::Init(const CMutexParameters* parameters) {
    if (parameters == nullptr) return false;
    inProcess = parameters->inProcess;
    if (inProcess) {
        kernelMutex.reset();
        name[0] = '\0';
    } else {
        kernelMutex = std::make_unique<std::recursive_timed_mutex>();
        std::strncpy(name, parameters->name != nullptr ? parameters->name : "", sizeof name - 1);
        name[sizeof name - 1] = '\0';
    }
    return true;
}

int32_t CMutex::Lock(const uint32_t* deadline) {
    uint32_t until = deadline != nullptr ? *deadline : kNoDeadline;
    if (inProcess) {
        if (until == kNoDeadline) {
            section.Enter();
        } else {
            // The section is polled about once a millisecond; trying before testing the deadline
            // gives a deadline of 0 its one attempt.
            while (!section.TryEnter()) {
                if (DeadlineReached(until, ThreadTickCount())) return kWaitDeadlineReached;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    } else {
        uint32_t waitMs = DeadlineToWaitMs(until, ThreadTickCount());
        if (waitMs == kInfiniteWaitMs) {
            kernelMutex->lock();
        } else if (!kernelMutex->try_lock_for(std::chrono::milliseconds(waitMs))) {
            return kWaitDeadlineReached;
        }
    }
    return lockCount.fetch_add(1) + 1;
}

int32_t CMutex::Unlock() {
    // Releasing a lock nobody holds would be undefined; refuse it instead.
    if (lockCount.load() <= 0) return -1;
    // Lowered while the lock is still held, so the next owner's Lock does not count this hold as
    // well.
    int32_t left = lockCount.fetch_sub(1) - 1;
    if (inProcess) {
        section.Leave();
    } else {
        kernelMutex->unlock();
    }
    return left;
}
