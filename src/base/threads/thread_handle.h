// Thread handles: counted references to the record of a thread, whether it runs or has ended.
// This is the layer the thread library stands on: starting suspended threads, waiting for their end,
// exit codes, wake calls, names and the recorded priority and ideal processor.
#pragma once

#include <cstdint>

struct ThreadHandleRecord;
/// A handle to one thread. Each handle is closed once (CloseThreadHandle); duplicates are separate
/// handles to the same thread, and the thread's record lives while any handle or the thread holds it.
using ThreadHandle = ThreadHandleRecord*;

using ThreadRoutine = int32_t (*)(void* argument);

/// The exit code a thread reports while it still runs.
inline constexpr int32_t kStillActive = 259;
/// The answer of ThreadKernel::GetPriority for a missing thread.
inline constexpr int32_t kPriorityError = 0x7FFFFFFF;
/// The ideal processor that means "no preference": setting it only asks for the current one.
inline constexpr int32_t kNoIdealProcessor = 32;
/// The highest and lowest thread priorities: time-critical and idle.
inline constexpr int32_t kPriorityTimeCritical = 15;
inline constexpr int32_t kPriorityIdle = -15;

namespace ThreadKernel {

/// Creates a thread that waits, suspended, until ResumeThread; it then runs the routine with the
/// argument and ends with the routine's result as its exit code. Null when no thread could be made.
ThreadHandle CreateSuspendedThread(ThreadRoutine routine, void* argument, uint32_t* threadId);

/// A handle value that every call below takes to mean the calling thread. It is never closed.
ThreadHandle CurrentThreadPseudoHandle();
/// A new, real handle to the thread the given handle names (the pseudo-handle: the calling thread).
ThreadHandle DuplicateThreadHandle(ThreadHandle handle);
/// Closes a handle (null and the pseudo-handle: nothing).
void CloseThreadHandle(ThreadHandle handle);

/// The thread's exit code, or kStillActive while it runs. False for a null handle.
bool GetExitCode(ThreadHandle handle, int32_t* exitCode);
/// Waits up to waitMs (kInfiniteWaitMs: no limit) for the thread to end. True when it has ended.
bool WaitForThread(ThreadHandle handle, uint32_t waitMs);
uint32_t GetThreadId(ThreadHandle handle);

/// The suspend count before the call, or -1. Only a thread that has not begun running can be held:
/// suspending a running thread is refused (-1).
int32_t SuspendThread(ThreadHandle handle);
int32_t ResumeThread(ThreadHandle handle);

/// Queues a wake call: the thread's next (or current) alertable sleep ends at once.
bool QueueWake(ThreadHandle handle);
/// Sleeps the calling thread for waitMs (kInfiniteWaitMs: until woken); a queued wake call ends it
/// early. True when a wake call ended it.
bool SleepAlertable(uint32_t waitMs);

/// Thread priorities are recorded for the library's users; the accepted values are -15, -2 to 2 and
/// 15, and any other is refused (false).
bool SetPriority(ThreadHandle handle, int32_t priority);
int32_t GetPriority(ThreadHandle handle);
/// Records the ideal processor and returns the previous one; kNoIdealProcessor only asks. -1 for a
/// missing thread or a processor outside 0 to kNoIdealProcessor.
int32_t SetIdealProcessor(ThreadHandle handle, int32_t processor);

/// Names the thread for debuggers and process listings while it runs (the system keeps 15 bytes).
void NameThread(ThreadHandle handle, const char* name);

/// The number of processors, read once.
int32_t ProcessorCount();

/// Ends the calling thread with the exit code; only threads made by CreateSuspendedThread can end
/// this way. It unwinds the thread's stack, so a catch-all handler on the way must rethrow.
[[noreturn]] void ExitCurrentThread(int32_t exitCode);

}  // namespace ThreadKernel

// Serves tests: a machine of any processor count.
namespace ThreadKernelTesting {
/// Makes ProcessorCount answer the count (0: the machine's own again).
void SetProcessorCount(int32_t count);
}  // namespace ThreadKernelTesting
