// The counting semaphore: a user-space count, and a kernel-style semaphore that carries wake-ups.
#include "base/threads/semaphore.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "base/threads/deadline.h"

/// A plain counting semaphore with a time-out. Kernel-mode semaphores count with it; in-process ones
/// only carry wake-ups through it.
class WakeSemaphore {
public:
    explicit WakeSemaphore(int32_t initial) : units(initial) {}

    /// False (nothing added) for fewer than one unit or past the maximum.
    bool Release(int32_t added) {
        {
            std::lock_guard<std::mutex> hold(guard);
            if (added < 1 || added > CSemaphore::kMaxCount - units) return false;
            units += added;
        }
        if (added == 1) {
            changed.notify_one();
        } else {
            changed.notify_all();
        }
        return true;
    }

    /// Takes one unit within waitMs (kInfiniteWaitMs: no limit). False on time-out.
    bool Take(uint32_t waitMs) {
        std::unique_lock<std::mutex> hold(guard);
        if (!WaitWithTimeout(changed, hold, waitMs, [this] { return units > 0; })) return false;
        --units;
        return true;
    }

private:
    std::mutex guard;
    std::condition_variable changed;
    int32_t units;
};

namespace {

std::atomic<SemaphoreTesting::GiveUpHook> g_giveUpHook{nullptr};

}  // namespace

CSemaphore::CSemaphore() = default;

CSemaphore::CSemaphore(const CSemaphoreParameters& parameters) { Init(&parameters); }

CSemaphore::~CSemaphore() = default;

bool CSemaphore::Init(const CSemaphoreParameters* parameters) {
    if (parameters == nullptr || kernel != nullptr) return false;
    int32_t initial = std::clamp(parameters->initialCount, 0, kMaxCount);
    inProcess = parameters->inProcess;
    // In-process the kernel-style semaphore starts empty: it only carries wake-ups.
    kernel = std::make_unique<WakeSemaphore>(inProcess ? 0 : initial);
    count.store(initial);
    pending.store(0);
    if (!inProcess) {
        std::strncpy(name, parameters->name != nullptr ? parameters->name : "", sizeof name - 1);
        name[sizeof name - 1] = '\0';
    }
    return true;
}

int32_t CSemaphore::Wait(const uint32_t* deadline) {
    uint32_t until = deadline != nullptr ? *deadline : kNoDeadline;
    uint32_t waitMs = DeadlineToWaitMs(until, ThreadTickCount());
    if (!inProcess) {
        if (kernel == nullptr) return kWaitFailed;
        if (!kernel->Take(waitMs)) return kWaitDeadlineReached;
        return count.fetch_sub(1) - 1;
    }
    // A count that goes negative counts this thread among the blocked waiters.
    if (count.fetch_sub(1) - 1 < 0) {
        if (kernel == nullptr || !kernel->Take(waitMs)) {
            if (SemaphoreTesting::GiveUpHook hook = g_giveUpHook.load(std::memory_order_relaxed)) hook(*this);
            GiveBack(1);
            return kWaitDeadlineReached;
        }
    }
    return std::max(count.load(), 0);
}

int32_t CSemaphore::Post(int32_t units) {
    if (units < 1) return -1;
    if (!inProcess) {
        if (kernel == nullptr) return -1;
        // The kernel-style semaphore refuses units past its maximum, so the count stays far from overflow.
        int32_t old = count.fetch_add(units);
        if (!kernel->Release(units)) {
            count.fetch_sub(units);
            return -1;
        }
        return old + units;
    }
    // Units that waiters left behind when they gave up are settled before these are counted.
    if (pending.load() > 0 && count.load() < 0) {
        int32_t left = pending.exchange(0);
        if (left > 0) GiveBack(left);
    }
    int32_t old = count.fetch_add(units);
    if (old < 0 && kernel != nullptr) kernel->Release(std::min(units, -old));
    int64_t after = static_cast<int64_t>(old) + units;
    return static_cast<int32_t>(std::clamp<int64_t>(after, 0, 0x7FFFFFFF));
}

int32_t CSemaphore::GetCount() const { return std::max(count.load(), 0); }

void CSemaphore::GiveBack(int32_t units) {
    int32_t seen = count.load();
    while (seen < 0) {
        int32_t target = std::min(seen + units, 0);
        if (count.compare_exchange_weak(seen, target)) {
            units -= target - seen;
            break;
        }
        // The swap failed: `seen` now holds the current count, which the loop tests again.
    }
    if (units > 0) pending.fetch_add(units);
}

namespace SemaphoreTesting {

void SetGiveUpHook(GiveUpHook hook) { g_giveUpHook.store(hook, std::memory_order_relaxed); }

}  // namespace SemaphoreTesting
