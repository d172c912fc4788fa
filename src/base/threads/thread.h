// The library's thread object: starts a thread suspended, names it, sets its priority and ideal
// processor, then lets it run; the object and the thread share one reference-counted state record.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "base/threads/thread_handle.h"

using ThreadEntry = int32_t (*)(void* argument);

/// A thread body as an object.
class CRunnable {
public:
    virtual ~CRunnable() = default;
    virtual int32_t Run(void* argument) = 0;
};

/// Called by a thread instead of its entry when set: it must call the entry itself.
using ThreadRunWrapper = int32_t (*)(ThreadEntry entry, void* argument);
using RunnableRunWrapper = int32_t (*)(CRunnable* runnable, void* argument);

struct CThreadParameters {
    /// Requested stack size; 0 is the platform's default. Threads here always get the default.
    int32_t stackSize = 0;
    /// 0 leaves the priority unchanged.
    int32_t priority = 0;
    /// -1: the next processor of the process-wide round robin.
    int32_t idealProcessor = -1;
    const char* name = "";
};

/// Status values of a thread: none started, running, ended.
inline constexpr int32_t kThreadStatusNone = 0;
inline constexpr int32_t kThreadStatusRunning = 1;
inline constexpr int32_t kThreadStatusEnded = 2;
/// CThread::GetPriority of an object that has never started a thread.
inline constexpr int32_t kThreadNoPriority = -2147483647 - 1;
/// The longest thread name kept, in characters.
inline constexpr int32_t kMaxThreadName = 63;

struct ThreadState;

class CThread {
public:
    CThread() = default;
    /// Copies share the state and add a reference to it.
    CThread(const CThread& other);
    CThread& operator=(const CThread& other);
    ~CThread();

    /// Starts entry(argument) on a new thread; the object drops the state it had. Returns the new
    /// thread's handle, owned by the state (the caller does not close it), or null: then the object has
    /// no state. A run wrapper, when given, is called instead of the entry.
    ThreadHandle Begin(ThreadEntry entry, void* argument, const CThreadParameters* parameters = nullptr,
                       ThreadRunWrapper runWrapper = nullptr);
    /// The same for an object; its Run gets a null argument.
    ThreadHandle BeginRunnable(CRunnable* runnable, const CThreadParameters* parameters = nullptr,
                               RunnableRunWrapper runWrapper = nullptr);
    /// Makes the object describe the calling thread (status none, no entry); returns its handle.
    ThreadHandle AttachToCurrentThread();

    /// Waits until the deadline (null: no limit) for the thread to end: kThreadStatusNone when the
    /// object has no state by then, kThreadStatusRunning when the thread still runs, kThreadStatusEnded.
    /// Without a state it first waits, sleeping 1 ms at a time, for another thread to start one.
    int32_t WaitForEnd(const uint32_t* deadline);
    /// The status; for an ended thread also its exit code (when exitCode is given).
    int32_t GetStatus(int32_t* exitCode = nullptr);
    ThreadHandle GetHandle() const;

    /// The recorded priority, or kThreadNoPriority without a state.
    int32_t GetPriority() const;
    /// True when a value was accepted (see SetPriorityWithFallback); false without a state.
    bool SetPriority(int32_t priority);
    /// Negative: no preference; at or above the processor count: wraps around it.
    void SetIdealProcessor(int32_t processor);
    /// The previous suspend count, or -1 (no state, or the thread already runs: a running thread
    /// cannot be held here).
    int32_t Suspend();
    int32_t Resume();
    /// Ends the thread's current or next alertable sleep (ThreadSleep) early.
    void Wake();

    /// The name, or an empty text without a state.
    std::string GetName() const;
    /// Keeps the first 63 characters and names the running thread (the system keeps 15 bytes of it).
    /// Nothing without a state or for a null text.
    void SetName(const char* name);

private:
    /// Takes a fresh state with the references given, or null.
    ThreadHandle Start(ThreadState* state, const CThreadParameters* parameters);
    void Release();

    std::atomic<ThreadState*> state{nullptr};
};

// The client never calls it: every thread of the library ends by returning from its entry.
/// Ends the calling thread with the exit code: records it, drops the thread's reference to its state,
/// clears its handle slot and unwinds the thread's stack. Only threads started by CThread may call it.
[[noreturn]] void ThreadEnd(int32_t exitCode);

/// Process-wide run wrappers for the job scheduler's threads: each can be set once (a later set is
/// ignored) and read back. The scheduler reads them when it starts its threads.
ThreadRunWrapper GetThreadRunWrapper();
RunnableRunWrapper GetRunnableRunWrapper();
// The client never calls the setters: it wraps no thread entry, so its threads call their entry directly.
void SetThreadRunWrapper(ThreadRunWrapper wrapper);
void SetRunnableRunWrapper(RunnableRunWrapper wrapper);

// Serves tests: the round robin from its start, and the pool's use.
namespace ThreadTesting {
/// Sets the round-robin counter of ideal processors back to 0.
void ResetRoundRobin();
/// The number of pooled state records in use.
int32_t PooledStatesInUse();
}  // namespace ThreadTesting
