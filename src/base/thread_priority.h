// The scheduling priority a worker thread of ours asks for as it starts (the music service thread, a
// movie's decode thread). Raising a thread above the process needs a privilege an ordinary process
// seldom has; the client asks for none, tries once, and a refused thread runs on at the default priority.
// The log belongs to the main thread, so the thread that started the worker writes the one line that
// says so (`LogRefusedThreadPriority`).
#pragma once

/// Tries once to give the calling thread the priority step (platform/processor.h's steps); false when
/// the system refused it.
bool TakeThreadPriority(int step);
/// The one warning line for a worker thread whose priority was refused. Main thread.
void LogRefusedThreadPriority(const char* thread, int step);

// Serves tests: a system that grants or refuses priorities as the test says.
namespace ThreadPriorityTesting {
/// Replaces the system's answer to a priority request (null restores it). Threads read it as they start.
void SetPrioritySetter(bool (*setter)(int step));
}  // namespace ThreadPriorityTesting
