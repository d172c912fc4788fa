// A worker thread's priority: one try through the platform, a refusal reported by the starter.
#include "base/thread_priority.h"

#include <atomic>

#include "base/log.h"
#include "platform/processor.h"

namespace {

// Null: the system's own answer. Set by tests before the worker starts, read by the worker.
std::atomic<bool (*)(int)> g_prioritySetter{nullptr};

}  // namespace

bool TakeThreadPriority(int step) {
    bool (*setter)(int) = g_prioritySetter.load();
    return setter != nullptr ? setter(step) : Platform::SetThreadPriorityStep(step);
}

void LogRefusedThreadPriority(const char* thread, int step) {
    LogWarning("the %s thread runs at the default priority: the system refused priority %d", thread, step);
}

namespace ThreadPriorityTesting {
void SetPrioritySetter(bool (*setter)(int step)) { g_prioritySetter.store(setter); }
}  // namespace ThreadPriorityTesting
