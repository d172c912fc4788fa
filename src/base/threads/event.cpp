// Manual-reset events over a mutex and a condition variable.
#include "base/threads/event.h"

#include "base/threads/deadline.h"

// Keeps one flag under a mutex and wakes every thread blocked on it when it is set; the free
// functions wrap this for callers that hold a possibly null handle.
void ManualResetEvent::Set() {
    {
        std::lock_guard<std::mutex> hold(guard);
        set = true;
    }
    changed.notify_all();
}

void ManualResetEvent::Reset() {
    std::lock_guard<std::mutex> hold(guard);
    set = false;
}

bool ManualResetEvent::IsSet() const {
    std::lock_guard<std::mutex> hold(guard);
    return set;
}

bool ManualResetEvent::Wait(uint32_t deadline) const {
    std::unique_lock<std::mutex> hold(guard);
    // The flag is tested under the lock before blocking, so a Set that came earlier is not missed.
    return WaitWithTimeout(changed, hold, DeadlineToWaitMs(deadline, ThreadTickCount()),
                           [this] { return set; });
}

EventHandle CreateManualResetEvent() { return new ManualResetEvent(); }

void SetThreadEvent(EventHandle event) {
    if (event != nullptr) event->Set();
}

void ResetThreadEvent(EventHandle event) {
    if (event != nullptr) event->Reset();
}

void CloseAndClearEvent(EventHandle& event) {
    // No thread may still be waiting on the event here.
    delete event;
    event = nullptr;
}

void CEventSignal::Signal() { SetThreadEvent(event); }
