// Manual-reset events: a flag that threads can wait for, set and cleared by hand.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

/// An event that stays set until it is reset; every waiter passes while it is set.
class ManualResetEvent {
public:
    ManualResetEvent() = default;
    ManualResetEvent(const ManualResetEvent&) = delete;
    ManualResetEvent& operator=(const ManualResetEvent&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;
    /// Waits until the event is set or the deadline (absolute tick count) comes. True when set.
    bool Wait(uint32_t deadline) const;

private:
    mutable std::mutex guard;
    mutable std::condition_variable changed;
    bool set = false;
};

using EventHandle = ManualResetEvent*;

/// A new event, not set. The caller closes it with CloseAndClearEvent.
EventHandle CreateManualResetEvent();
/// Each does nothing for a null handle.
void SetThreadEvent(EventHandle event);
void ResetThreadEvent(EventHandle event);
/// Closes the event and clears the caller's handle.
void CloseAndClearEvent(EventHandle& event);

/// An object whose one operation sets its event (a null event: nothing happens).
class CEventSignal {
public:
    explicit CEventSignal(EventHandle event = nullptr) : event(event) {}
    virtual ~CEventSignal() = default;
    virtual void Signal();

    EventHandle event;
};
