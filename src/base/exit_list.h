// The runtime's exit list: clean-ups registered at start-up, run in reverse order at exit.
#pragma once

using CleanupFn = void (*)();

/// Registers a clean-up to run at exit, before those registered earlier. The label names it in traces.
void AtExit(CleanupFn fn, const char* label = nullptr);

/// Runs every registered clean-up, the last registered first, and empties the list.
/// A clean-up that registers another during the run gets it run next.
void RunExitList();

/// The runtime's exit: runs the exit list, then ends the process with the code.
[[noreturn]] void ExitRuntime(int exitCode);

/// The code the runtime's exit ends the process with, while its clean-ups run (0 before).
int GetRuntimeExitCode();

/// Serves tests: the number of clean-ups registered and not yet run.
int ExitListSize();

/// An observer told the label of each clean-up just before it runs (null: none).
using ExitTraceFn = void (*)(const char* label);
void SetExitListTrace(ExitTraceFn trace);

/// The exiting flag: set by the last-registered clean-up, before any other clean-up runs.
bool IsExiting();
void MarkExiting();
