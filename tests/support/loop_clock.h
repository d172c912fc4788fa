// Test clocks under the main loop: passes run game frames on the loop's own schedule without waiting.
#pragma once

#include <cstdint>

#include "base/time_source.h"
#include "platform/clock.h"

namespace TestSupport {

/// While it lives, the platform's clocks and the time source read one test time that starts at 0 and moves
/// only through `Run`; the frame stamps and the loop start afresh at the client's frame interval, so the
/// first frame comes one interval after the start. The platform's message queue starts and ends empty. One
/// at a time, main thread; the destructor puts the real clocks and the interval back.
class LoopClock {
public:
    LoopClock();
    ~LoopClock();
    LoopClock(const LoopClock&) = delete;
    LoopClock& operator=(const LoopClock&) = delete;

    /// Main loop passes every `stepMs` milliseconds until `ms` more have passed. False as soon as a pass
    /// reads a quit message.
    bool Run(uint32_t ms, uint32_t stepMs = 10);
    /// The test time in milliseconds since the start.
    static uint32_t Now();

private:
    Platform::ClockOverride clocks_;
    TimeSourceFn savedSource_ = nullptr;
    uint32_t savedInterval_ = 0;
};

}  // namespace TestSupport
