// Deadline arithmetic on the platform's millisecond tick count.
#include "base/threads/deadline.h"

#include "platform/clock.h"

// Turns absolute tick-count deadlines into relative waits, testing both sentinel values before any
// subtraction.
uint32_t ThreadTickCount() { return Platform::TickMs(); }

uint32_t DeadlineToWaitMs(uint32_t deadline, uint32_t now) {
    if (deadline == kNoDeadline) return kInfiniteWaitMs;
    if (deadline == kNoWait) return 0;
    // Deadline 5 at tick 0xFFFFFFFB leaves 10; one 2^31 ms or more ahead reads as passed.
    int32_t left = static_cast<int32_t>(deadline - now);
    return left > 0 ? static_cast<uint32_t>(left) : 0;
}

bool DeadlineReached(uint32_t deadline, uint32_t now) {
    if (deadline == kNoDeadline) return false;
    return DeadlineToWaitMs(deadline, now) == 0;
}
