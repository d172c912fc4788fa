// Thread handles over std::thread: each thread has a shared record that its handles point to.
#include "base/threads/thread_handle.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "base/threads/deadline.h"
#include "platform/thread_name.h"

namespace {

/// What the system knows of one thread. Every field is guarded by `guard`.
struct ThreadRecord {
    // A mutable lock even for readers: the thread itself and the callers holding its handles all
    // go through this mutex.
    std::mutex guard;
    // One condition variable serves three kinds of waiter: the start gate, callers waiting for the
    // end and an alertable sleep. Each tests its own predicate, so notifiers use notify_all;
    // notify_one could wake the wrong waiter.
    std::condition_variable changed;
    uint32_t id = 0;
    bool running = false;  // past the start gate
    bool ended = false;
    int32_t exitCode = kStillActive;
    // Holds the thread at the start gate while above 0; once the thread is past the gate
    // SuspendThread no longer raises it.
    int32_t suspendCount = 0;
    // Wake calls queued since the last alertable sleep finished; they may be queued before the
    // thread sleeps at all.
    int32_t pendingWakes = 0;
    int32_t priority = 0;
    int32_t idealProcessor = 0;
    bool hasNative = false;  // `native` may be used: the thread has not ended
    Platform::NativeThread native{};
};

/// Thrown by ExitCurrentThread and caught where the thread began.
struct ThreadExitSignal {
    // The struct has no base class, so a handler for std::exception in a thread routine lets it
    // pass; a catch-all would stop it.
    int32_t exitCode;
};

std::atomic<uint32_t> g_nextThreadId{1};
std::atomic<int32_t> g_processorCountOverride{0};

// Id 0 is what GetThreadId answers for a null handle, so it is never given out. When the counter
// wraps and yields 0, a second fetch takes the next value.
uint32_t NewThreadId() {
    uint32_t id = g_nextThreadId.fetch_add(1);
    return id != 0 ? id : g_nextThreadId.fetch_add(1);
}

void MarkEnded(ThreadRecord& record, int32_t exitCode) {
    {
        // The flag and the code change under one lock, so a reader that sees the end also sees its
        // exit code. Clearing hasNative here stops NameThread from using the native handle of a
        // thread that is gone.
        std::lock_guard<std::mutex> hold(record.guard);
        record.ended = true;
        record.hasNative = false;
        record.exitCode = exitCode;
    }
    record.changed.notify_all();
}

/// The calling thread's own record. Threads this layer did not start get one on first use; it is
/// marked ended when the thread goes away.
struct CurrentThread {
    std::shared_ptr<ThreadRecord> record;
    bool startedHere = false;

    // Runs at thread exit. A thread started by RunThread has already been marked with its real
    // exit code, which startedHere keeps from being overwritten with 0.
    ~CurrentThread() {
        if (record != nullptr && !startedHere) MarkEnded(*record, 0);
    }
};

thread_local CurrentThread t_current;

const std::shared_ptr<ThreadRecord>& CurrentRecord() {
    if (t_current.record == nullptr) {
        auto record = std::make_shared<ThreadRecord>();
        record->id = NewThreadId();
        record->running = true;
        record->hasNative = true;
        record->native = Platform::CurrentNativeThread();
        t_current.record = std::move(record);
    }
    return t_current.record;
}

void RunThread(std::shared_ptr<ThreadRecord> record, ThreadRoutine routine, void* argument) {
    {
        std::unique_lock<std::mutex> hold(record->guard);
        // The start gate. CreateSuspendedThread sets the count to 1, so the routine cannot begin
        // before a ResumeThread. Setting running under the same lock means a racing SuspendThread
        // either raises the count in time or is refused.
        record->changed.wait(hold, [&] { return record->suspendCount == 0; });
        record->running = true;
    }
    // Must come before the routine: CurrentRecord then finds the record that the creator's handle
    // names, so wake calls queued through that handle reach this thread's sleep. Otherwise it
    // would make a second record.
    t_current.record = record;
    t_current.startedHere = true;
    int32_t exitCode;
    try {
        exitCode = routine(argument);
    } catch (const ThreadExitSignal& signal) {
        exitCode = signal.exitCode;
    }
    MarkEnded(*record, exitCode);
}

}  // namespace

struct ThreadHandleRecord {
    std::shared_ptr<ThreadRecord> record;
};

namespace {

// Only its address matters; its own record stays null, so Resolve compares the address before it
// reads through a handle.
ThreadHandleRecord g_pseudoHandle;

/// The record a handle names; null for a null handle.
ThreadRecord* Resolve(ThreadHandle handle) {
    if (handle == &g_pseudoHandle) return CurrentRecord().get();
    return handle != nullptr ? handle->record.get() : nullptr;
}

}  // namespace

namespace ThreadKernel {

ThreadHandle CreateSuspendedThread(ThreadRoutine routine, void* argument, uint32_t* threadId) {
    auto record = std::make_shared<ThreadRecord>();
    record->id = NewThreadId();
    record->suspendCount = 1;
    try {
        std::thread thread(RunThread, record, routine, argument);
        {
            // The new thread is still held at the gate, as no handle exists yet to resume it. It
            // therefore cannot end, and clear hasNative, before these lines set it.
            std::lock_guard<std::mutex> hold(record->guard);
            record->native = thread.native_handle();
            record->hasNative = true;
        }
        // The thread runs on its own; its handles and the record tell when it has ended.
        thread.detach();
    } catch (const std::system_error&) {
        return nullptr;
    }
    if (threadId != nullptr) *threadId = record->id;
    return new ThreadHandleRecord{std::move(record)};
}

ThreadHandle CurrentThreadPseudoHandle() { return &g_pseudoHandle; }

ThreadHandle DuplicateThreadHandle(ThreadHandle handle) {
    // Turns the pseudo-handle, which means whichever thread uses it, into a handle bound to the
    // calling thread that other threads can use.
    if (handle == &g_pseudoHandle) return new ThreadHandleRecord{CurrentRecord()};
    if (handle == nullptr) return nullptr;
    return new ThreadHandleRecord{handle->record};
}

void CloseThreadHandle(ThreadHandle handle) {
    if (handle != &g_pseudoHandle) delete handle;
}

bool GetExitCode(ThreadHandle handle, int32_t* exitCode) {
    ThreadRecord* record = Resolve(handle);
    if (record == nullptr) return false;
    std::lock_guard<std::mutex> hold(record->guard);
    if (exitCode != nullptr) *exitCode = record->ended ? record->exitCode : kStillActive;
    return true;
}

bool WaitForThread(ThreadHandle handle, uint32_t waitMs) {
    ThreadRecord* record = Resolve(handle);
    if (record == nullptr) return false;
    std::unique_lock<std::mutex> hold(record->guard);
    return WaitWithTimeout(record->changed, hold, waitMs, [record] { return record->ended; });
}

uint32_t GetThreadId(ThreadHandle handle) {
    ThreadRecord* record = Resolve(handle);
    if (record == nullptr) return 0;
    std::lock_guard<std::mutex> hold(record->guard);
    return record->id;
}

int32_t SuspendThread(ThreadHandle handle) {
    ThreadRecord* record = Resolve(handle);
    if (record == nullptr) return -1;
    std::lock_guard<std::mutex> hold(record->guard);
    // The thread is held only at its start gate, so a count raised after that would stop nothing.
    if (record->running || record->ended) return -1;
    return record->suspendCount++;
}

int32_t ResumeThread(ThreadHandle handle) {
    ThreadRecord* record = Resolve(handle);
    if (record == nullptr) return -1;
    int32_t previous;
    {
        std::lock_guard<std::mutex> hold(record->guard);
        previous = record->suspendCount;
        if (previous > 0) --record->suspendCount;
    }
    // Only the step from 1 to 0 opens the gate. With a count of 2 the first call returns 2 and
    // leaves the thread held; the second returns 1 and releases it.
    if (previous == 1) record->changed.notify_all();
    return previous;
}

bool QueueWake(ThreadHandle handle) {
    ThreadRecord* record = Resolve(handle);
    if (record == nullptr) return false;
    {
        std::lock_guard<std::mutex> hold(record->guard);
        if (record->ended) return false;
        ++record->pendingWakes;
    }
    record->changed.notify_all();
    return true;
}

bool SleepAlertable(uint32_t waitMs) {
    ThreadRecord& record = *CurrentRecord();
    std::unique_lock<std::mutex> hold(record.guard);
    // Tests the count, not the notification, so a wake queued before the sleep ends it at once and
    // a notification for another reason does not.
    bool woken = WaitWithTimeout(record.changed, hold, waitMs, [&record] { return record.pendingWakes > 0; });
    // Every queued wake call is delivered by this one sleep.
    record.pendingWakes = 0;
    return woken;
}

bool SetPriority(ThreadHandle handle, int32_t priority) {
    bool accepted =
        (priority >= -2 && priority <= 2) || priority == kPriorityIdle || priority == kPriorityTimeCritical;
    ThreadRecord* record = Resolve(handle);
    if (record == nullptr || !accepted) return false;
    std::lock_guard<std::mutex> hold(record->guard);
    record->priority = priority;
    return true;
}

int32_t GetPriority(ThreadHandle handle) {
    ThreadRecord* record = Resolve(handle);
    if (record == nullptr) return kPriorityError;
    std::lock_guard<std::mutex> hold(record->guard);
    return record->priority;
}

int32_t SetIdealProcessor(ThreadHandle handle, int32_t processor) {
    ThreadRecord* record = Resolve(handle);
    if (record == nullptr || processor < 0 || processor > kNoIdealProcessor) return -1;
    std::lock_guard<std::mutex> hold(record->guard);
    int32_t previous = record->idealProcessor;
    // kNoIdealProcessor passes the range check but is not stored: with 3 recorded, passing 32
    // returns 3 and leaves 3.
    if (processor != kNoIdealProcessor) record->idealProcessor = processor;
    return previous;
}

void NameThread(ThreadHandle handle, const char* name) {
    ThreadRecord* record = Resolve(handle);
    if (record == nullptr || name == nullptr) return;
    // Under the guard the thread cannot mark itself ended, so its native identity stays valid.
    std::lock_guard<std::mutex> hold(record->guard);
    if (record->hasNative) Platform::SetThreadName(record->native, name);
}

int32_t ProcessorCount() {
    int32_t forced = g_processorCountOverride.load(std::memory_order_relaxed);
    if (forced > 0) return forced;
    static const int32_t count = [] {
        // The library may answer 0 when it cannot tell; 1 keeps the count usable as a divisor.
        unsigned int n = std::thread::hardware_concurrency();
        return n > 0 ? static_cast<int32_t>(n) : 1;
    }();
    return count;
}

// RunThread catches the signal and records its code as if the routine had returned it; destructors
// on the way run first.
void ExitCurrentThread(int32_t exitCode) { throw ThreadExitSignal{exitCode}; }

}  // namespace ThreadKernel

namespace ThreadKernelTesting {

void SetProcessorCount(int32_t count) { g_processorCountOverride.store(count, std::memory_order_relaxed); }

}  // namespace ThreadKernelTesting
