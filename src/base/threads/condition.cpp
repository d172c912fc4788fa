// The condition variable over two semaphores and a mutex.
#include "base/threads/condition.h"

#include "base/threads/deadline.h"

namespace {

/// A count of gone waiters this large is folded back into the blocked waiters.
constexpr int32_t kGoneWaitersLimit = 0x3FFFFFFF;

}  // namespace

CCondition::CCondition() : CCondition(CConditionParameters{}) {}

CCondition::CCondition(const CConditionParameters& parameters) {
    CSemaphoreParameters queueParameters{0, parameters.inProcess, parameters.name};
    CSemaphoreParameters gateParameters{1, parameters.inProcess, parameters.name};
    CMutexParameters mutexParameters{parameters.inProcess, parameters.name};
    queue.Init(&queueParameters);
    gate.Init(&gateParameters);
    internal.Init(&mutexParameters);
}

int32_t CCondition::Wait(CMutex& mutex) {
    // 1. Count as blocked, then let go of the caller's mutex.
    blockedWaiters.fetch_add(1);
    int32_t released = mutex.Unlock();
    if (released < 0) return released;
    // 2. Sleep until a signal batch wakes us.
    int32_t result = queue.Wait(nullptr);
    // 3. Settle the books: one fewer waiter to unblock, or one more that went away.
    internal.Lock(nullptr);
    int32_t unblockBefore = 0;
    if (waitersToUnblock != 0) {
        unblockBefore = waitersToUnblock--;
    } else if (++goneWaiters == kGoneWaitersLimit) {
        gate.Wait(nullptr);
        blockedWaiters.fetch_sub(goneWaiters);
        gate.Post(1);
        goneWaiters = 0;
    }
    internal.Unlock();
    // 4. The last waiter of a batch opens the gate for the next signal.
    if (unblockBefore == 1) gate.Post(1);
    // 5. Take the caller's mutex again.
    if (mutex.Lock(nullptr) < 0) return kWaitFailed;
    return result;
}

bool CCondition::Signal(bool broadcast) {
    if (internal.Lock(nullptr) < 0) return false;
    int32_t toWake = 0;
    if (waitersToUnblock != 0) {
        // A batch is under way: add to it.
        if (blockedWaiters.load() == 0) {
            internal.Unlock();
            return true;
        }
        if (broadcast) {
            toWake = blockedWaiters.exchange(0);
            waitersToUnblock += toWake;
        } else {
            toWake = 1;
            waitersToUnblock += 1;
            blockedWaiters.fetch_sub(1);
        }
    } else {
        if (blockedWaiters.load() <= goneWaiters) {
            internal.Unlock();
            return true;
        }
        // Start a batch: it holds the gate until its last waiter has woken.
        if (gate.Wait(nullptr) < 0) {
            internal.Unlock();
            return false;
        }
        blockedWaiters.fetch_sub(goneWaiters);
        goneWaiters = 0;
        if (broadcast) {
            toWake = waitersToUnblock = blockedWaiters.exchange(0);
        } else {
            toWake = waitersToUnblock = 1;
            blockedWaiters.fetch_sub(1);
        }
    }
    internal.Unlock();
    if (toWake > 0) queue.Post(toWake);
    return true;
}
