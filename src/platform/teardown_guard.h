// A bound on a step of the program's end that waits on something outside the process.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Platform {

/// Watches one step of the program's end that may wait on another process for ever (the window's teardown
/// waits on the display, which may be going away at that moment, as when a desktop session ends): when the
/// step has not finished within the bound, a thread of the guard's own says so on standard error and ends the
/// process at once with the exit code the quit chose, running no clean-ups. Whatever is worth saving is saved
/// before such a step begins. Construct it on the thread that runs the step; the step ends with the guard.
class TeardownGuard {
public:
    TeardownGuard(const char* step, int exitCode, std::chrono::milliseconds bound);
    ~TeardownGuard();
    TeardownGuard(const TeardownGuard&) = delete;
    TeardownGuard& operator=(const TeardownGuard&) = delete;

private:
    std::mutex lock_;
    std::condition_variable finished_;
    bool done_ = false;
    std::thread watcher_;
};

}  // namespace Platform
