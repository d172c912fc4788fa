// The bounded teardown step: a watcher thread that ends the process when the step outlives its bound.
#include "platform/teardown_guard.h"


#include <cstdio>

#include "platform/crash_handler.h"

namespace Platform {

TeardownGuard::TeardownGuard(const char* step, int exitCode, std::chrono::milliseconds bound) {
    watcher_ = std::thread([this, step, exitCode, bound] {
        std::unique_lock<std::mutex> guard(lock_);
        if (finished_.wait_for(guard, bound, [this] { return done_; })) return;
        // The step is stuck where no signal reaches it (a later SIGTERM only counts a request that nobody
        // takes): the process ends from here, with the quit's own code.
        char line[200];
        std::snprintf(line, sizeof line, "error: %s did not finish within %lld ms; the client ends\n", step,
                      static_cast<long long>(bound.count()));
        WriteStderrRaw(line);
        ExitProcessNow(exitCode);
    });
}

TeardownGuard::~TeardownGuard() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        done_ = true;
    }
    finished_.notify_one();
    watcher_.join();
}

}  // namespace Platform
