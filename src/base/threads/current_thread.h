// Calls about the calling thread: its real handle, priority, ideal processor, sleeping, and the
// table that owns the handles made for threads the library did not start.
#pragma once

#include <cstdint>

#include "base/threads/thread_handle.h"

/// The calling thread's real handle: the one in its thread-local slot, else a new handle that is
/// stored in the slot and kept by the thread-handle table until the thread has ended. Null when the
/// table is full (the new handle is closed at once and the slot stays empty).
ThreadHandle GetCurrentThreadHandle();
/// Stores the handle in the calling thread's slot, after closing the table's handles of ended
/// threads. With `manage`, a handle is registered in the table (when the table is full it is closed
/// at once and the slot is left empty), and a null handle closes the table's copy of the handle the
/// slot held.
void SetCurrentThreadHandle(ThreadHandle handle, bool manage);

// The client never calls these: the job scheduler sets its threads' priorities and processors through
// their thread objects, and no thread of the client changes its own.
int32_t GetCurrentThreadPriority();
/// True when a value was accepted; a refused value is raised step by step as CThread::SetPriority does.
bool SetCurrentThreadPriority(int32_t priority);
/// The previous ideal processor; a negative processor only asks, one at or above the processor count
/// wraps around it.
int32_t SetCurrentThreadIdealProcessor(int32_t processor);

/// Sleeps for *milliseconds (null: 0; 0xFFFFFFFF: until woken); a wake call (CThread::Wake) ends the
/// sleep early.
void ThreadSleep(const uint32_t* milliseconds);

uint32_t GetThreadIdOfHandle(ThreadHandle handle);

/// Tries the priority, and while it is refused the next higher one: a value of 15 or more becomes 15,
/// and a refused value of -15 or less becomes -15. Answers the last attempt.
bool SetPriorityWithFallback(ThreadHandle handle, int32_t priority);
/// Negative: kNoIdealProcessor; at or above the processor count: modulo the count.
int32_t MapIdealProcessor(int32_t processor);

// Serves tests: how many handles the table holds, against its capacity.
namespace ThreadHandleTableTesting {
/// The number of handles the table holds now.
int32_t HeldHandles();
/// The table's capacity.
inline constexpr int32_t kSlots = 128;
}  // namespace ThreadHandleTableTesting
