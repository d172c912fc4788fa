// The small records every part of the job system passes around: a job's description, the handle of a
// back-end entry, dependency tokens, and the clock and long-wait hook that waits consult.
#pragma once

#include <atomic>
#include <cstdint>

namespace QX::Jobs {

class JobBackend;

/// A job's entry function: called with the job's four user words on the thread that runs it.
using JobEntry = void (*)(uintptr_t word0, uintptr_t word1, uintptr_t word2, uintptr_t word3);

/// Affinity bits: the six job kinds. Pool threads take all six; function jobs are kind 32 alone.
inline constexpr uint8_t kAllJobKinds = 63;
inline constexpr uint8_t kFunctionJobKind = 32;
inline constexpr uint8_t kFileJobKind = 2;

/// What a job is: copied into the job and into its back-end entry.
struct JobDesc {
    uint8_t priority = 128;         ///< 0 runs first
    uint8_t affinityMask = kAllJobKinds;
    int32_t pool = 0;               ///< 0 worker pool, 1 disk pool
    uint8_t waitable = 0;           ///< waiters block on a semaphore posted when it ends
    JobEntry entry = nullptr;
};

/// A back-end entry as seen by its adder. Empty (all zero) until the job is added. A handle matches its
/// entry while the entry holds the same sequence number; a stale handle never matches a reused entry.
struct JobHandle {
    uint32_t sequenceLow = 0;
    uint16_t sequenceHigh = 0;   ///< sequence bits 32 to 46
    JobBackend* backend = nullptr;
    uint16_t entryIndex = 0;
};

/// True when the handle names an entry; every operation treats an unset handle as a finished job.
inline bool IsJobHandleSet(const JobHandle& handle) {
    return handle.backend != nullptr && (handle.entryIndex != 0 || handle.sequenceLow != 0 || handle.sequenceHigh != 0);
}

using TokenFunction = void (*)(void* target);

/// Something to do when a count runs out (or at once, without a count): types 1 and 3 store `value`
/// into the 64-bit word at `target`, type 2 calls `function(target)`, type 0 does nothing.
struct JobToken {
    int32_t type = 0;
    uint64_t value = 0;
    TokenFunction function = nullptr;
    void* target = nullptr;
    std::atomic<int32_t>* counter = nullptr;
};

/// Releases a token: with a counter, counts it down and acts only when it reaches 0.
void ReleaseJobToken(const JobToken& token);

/// The performance counter every job time is read from, in microseconds. `SetJobClock` serves tests: they
/// inject their own clock.
using JobClockFn = int64_t (*)();
int64_t JobClockNow();
/// Null restores the real (monotonic) clock.
void SetJobClock(JobClockFn clock);
inline constexpr int64_t kJobClockPerSecond = 1'000'000;

/// Called by a wait that has run long (12 s adding to a full table, 8 s polling); false gives up.
/// The client never calls `SetLongWaitHook`: it installs no hook.
using LongWaitHook = bool (*)();
void SetLongWaitHook(LongWaitHook hook);
LongWaitHook GetLongWaitHook();

/// Whether a waiting thread runs jobs itself: one setting shared by every back-end (default off).
/// The client never calls `SetHelpWhileWaiting`: it never creates a job system.
void SetHelpWhileWaiting(bool on);
bool GetHelpWhileWaiting();

/// Gives the processor to another thread (an alertable sleep of 0 ms).
void YieldJobThread();

}  // namespace QX::Jobs
