// A periodic timer that calls a function from a thread of its own, in place of the system's multimedia timers.
#pragma once

#include <cstdint>
#include <memory>

namespace Platform {

/// Calls `callback(id, user)` every `intervalMs` milliseconds on its own thread, on a fixed schedule (a call
/// that runs late does not move the later ones), from `Start` until `Kill`. Calls never overlap: the next
/// one waits for the one before it. One timer object runs at most one schedule at a time.
class Timer {
public:
    using Callback = void (*)(uint32_t id, void* user);

    Timer();
    ~Timer();  ///< kills a running schedule
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    /// Starts the schedule; the first call comes one interval after the start. Returns the timer's id (never
    /// 0), or 0 when the interval is 0, the callback is null, a schedule already runs or no thread started.
    uint32_t Start(uint32_t intervalMs, Callback callback, void* user);
    /// Stops the schedule and waits until a call in progress has returned, so that no call follows. From
    /// inside the callback it only stops the schedule. Nothing when no schedule runs.
    void Kill();
    bool IsRunning() const;
    /// The id of the running schedule, 0 when none runs.
    uint32_t Id() const;

private:
    struct State;
    std::shared_ptr<State> state_;  // shared with the thread, which may outlive a Kill from its callback
};

}  // namespace Platform
