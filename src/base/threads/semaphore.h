// The library's counting semaphore, which keeps its count in user space and uses a kernel-style
// semaphore only to carry wake-ups to blocked waiters.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

struct CSemaphoreParameters {
    int32_t initialCount = 0;
    /// True: the count lives here and waiters block only when it runs out; false: every wait and post
    /// goes through the kernel-style semaphore.
    bool inProcess = true;
    /// Up to 15 characters, kept in kernel mode only. Names are not shared between processes here.
    const char* name = nullptr;
};

class WakeSemaphore;

class CSemaphore {
public:
    /// A semaphore without its kernel-style part: call Init before use.
    CSemaphore();
    /// A semaphore set up with the parameters (Init done).
    explicit CSemaphore(const CSemaphoreParameters& parameters);
    CSemaphore(const CSemaphore&) = delete;
    CSemaphore& operator=(const CSemaphore&) = delete;
    ~CSemaphore();

    /// True when the kernel-style semaphore was created; false for null parameters or when one exists.
    bool Init(const CSemaphoreParameters* parameters);
    /// Takes one unit before the deadline (null: no limit; 0: no wait). In-process: the count after the
    /// wait, at least 0; kernel mode: the count after taking the unit. kWaitDeadlineReached when the
    /// deadline came first (in-process: also when there is nothing to wait on); kWaitFailed when a
    /// kernel-mode semaphore was never created.
    int32_t Wait(const uint32_t* deadline);
    /// Adds units and wakes as many blocked waiters. The count after posting (at least 0 in-process);
    /// -1 when the units are refused (fewer than 1, or past the maximum in kernel mode).
    int32_t Post(int32_t units);
    /// The count, at least 0.
    int32_t GetCount() const;

    /// The most units the kernel-style semaphore holds.
    static constexpr int32_t kMaxCount = 0x3FFFFFFF;

private:
    /// Returns units of waiters that gave up: they lower the waiting debt first, the rest is pending.
    void GiveBack(int32_t units);

    std::unique_ptr<WakeSemaphore> kernel;
    std::atomic<int32_t> count{0};
    /// Units released to the kernel-style semaphore for waiters that had already given up.
    std::atomic<int32_t> pending{0};
    bool inProcess = true;
    char name[16] = {};
};

// Serves tests: a hook placed where a waiter gives up.
namespace SemaphoreTesting {
/// Called by an in-process waiter that has given up, just before it gives its unit back; lets a test
/// place a post exactly there (null: none).
using GiveUpHook = void (*)(CSemaphore& semaphore);
void SetGiveUpHook(GiveUpHook hook);
}  // namespace SemaphoreTesting
