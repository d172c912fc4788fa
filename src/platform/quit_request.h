// Quit requests from outside the program: SIGTERM and SIGINT become a request that the main loop reads as a
// close of the window, and that a message box up at the time gives way to.
#pragma once

#include <cstdint>

namespace Platform {

/// Turns SIGTERM and SIGINT into quit requests from now on. Idempotent; the window system calls it before
/// SDL starts, so that SDL's own handlers stay out.
void InstallQuitSignals();

/// True when a quit request came that the message queue has not yet taken. Any thread.
bool IsQuitPending();

/// Takes the pending requests: true when there were any. The message queue calls it and turns a true into
/// one Close message, so several signals close the window once. Main thread.
bool TakeQuitRequest();

}  // namespace Platform
