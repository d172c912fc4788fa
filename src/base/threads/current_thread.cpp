// The current-thread calls and the thread-handle table.
#include "base/threads/current_thread.h"

#include "base/threads/critical_section.h"
#include "base/threads/deadline.h"

namespace {

/// Handles the library made for threads it did not start, held until those threads have ended.
class ThreadHandleTable {
public:
    /// Closes the handles of ended threads, or every handle with closeAll.
    void Sweep(bool closeAll) {
        ScopedCriticalSection hold(lock);
        for (ThreadHandle& slot : slots) {
            if (slot == nullptr) continue;
            int32_t exitCode = 0;
            if (closeAll || !ThreadKernel::GetExitCode(slot, &exitCode) || exitCode != kStillActive) {
                ThreadKernel::CloseThreadHandle(slot);
                slot = nullptr;
            }
        }
    }
    /// Puts the handle in the first free slot; when none is free the handle is closed at once (false).
    bool Register(ThreadHandle handle) {
        ScopedCriticalSection hold(lock);
        for (ThreadHandle& slot : slots) {
            if (slot == nullptr) {
                slot = handle;
                return true;
            }
        }
        ThreadKernel::CloseThreadHandle(handle);
        return false;
    }
    /// Closes the handle and frees its slot when the table holds it.
    void Unregister(ThreadHandle handle) {
        ScopedCriticalSection hold(lock);
        for (ThreadHandle& slot : slots) {
            if (slot == handle) {
                ThreadKernel::CloseThreadHandle(slot);
                slot = nullptr;
                return;
            }
        }
    }
    int32_t Held() {
        ScopedCriticalSection hold(lock);
        int32_t held = 0;
        for (ThreadHandle slot : slots)
            held += slot != nullptr ? 1 : 0;
        return held;
    }

private:
    CCriticalSection lock;
    ThreadHandle slots[ThreadHandleTableTesting::kSlots] = {};
};

/// The table outlives every other object (threads may still use it while the program ends); its
/// handles are closed at exit by g_tableCloser.
ThreadHandleTable& Table() {
    static ThreadHandleTable* table = new ThreadHandleTable();
    return *table;
}

struct TableCloser {
    ~TableCloser() { Table().Sweep(true); }
} g_tableCloser;

thread_local ThreadHandle t_slot = nullptr;

}  // namespace

ThreadHandle GetCurrentThreadHandle() {
    if (t_slot != nullptr) return t_slot;
    ThreadHandle handle = ThreadKernel::DuplicateThreadHandle(ThreadKernel::CurrentThreadPseudoHandle());
    if (handle == nullptr) return nullptr;
    Table().Sweep(false);
    if (!Table().Register(handle)) return nullptr;
    t_slot = handle;
    return handle;
}

void SetCurrentThreadHandle(ThreadHandle handle, bool manage) {
    Table().Sweep(false);
    if (manage) {
        if (handle != nullptr) {
            // A full table has closed the handle: the slot must not keep it.
            if (!Table().Register(handle)) handle = nullptr;
        } else if (t_slot != nullptr) {
            Table().Unregister(t_slot);
        }
    }
    t_slot = handle;
}

int32_t GetCurrentThreadPriority() {
    return ThreadKernel::GetPriority(ThreadKernel::CurrentThreadPseudoHandle());
}

bool SetCurrentThreadPriority(int32_t priority) {
    return SetPriorityWithFallback(ThreadKernel::CurrentThreadPseudoHandle(), priority);
}

int32_t SetCurrentThreadIdealProcessor(int32_t processor) {
    return ThreadKernel::SetIdealProcessor(ThreadKernel::CurrentThreadPseudoHandle(),
                                           MapIdealProcessor(processor));
}

void ThreadSleep(const uint32_t* milliseconds) {
    ThreadKernel::SleepAlertable(milliseconds != nullptr ? *milliseconds : 0);
}

uint32_t GetThreadIdOfHandle(ThreadHandle handle) { return ThreadKernel::GetThreadId(handle); }

bool SetPriorityWithFallback(ThreadHandle handle, int32_t priority) {
    for (int32_t value = priority;; ++value) {
        if (value >= kPriorityTimeCritical) return ThreadKernel::SetPriority(handle, kPriorityTimeCritical);
        if (ThreadKernel::SetPriority(handle, value)) return true;
        if (value <= kPriorityIdle) return ThreadKernel::SetPriority(handle, kPriorityIdle);
    }
}

int32_t MapIdealProcessor(int32_t processor) {
    if (processor < 0) return kNoIdealProcessor;
    int32_t count = ThreadKernel::ProcessorCount();
    return processor >= count ? processor % count : processor;
}

namespace ThreadHandleTableTesting {

int32_t HeldHandles() { return Table().Held(); }

}  // namespace ThreadHandleTableTesting
