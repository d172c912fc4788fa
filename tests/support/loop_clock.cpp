// The test clocks under the main loop.
#include "support/loop_clock.h"

#include "frame/main_loop.h"
#include "net/client_state.h"
#include "platform/messages.h"

namespace TestSupport {
namespace {

// Replaces the clocks under the main loop with one counter, so frames run without real waiting.
// The constructor installs the test clocks and then resets the frame and loop state; Run moves the
// counter and makes passes; the destructor restores what was saved. The counter is global because
// the clock callbacks are plain functions, so two instances would share it.
uint32_t g_now = 0;
// Any wall-clock time: the frame clocks are read from it.
constexpr uint64_t kWallStartMs = 13'000'000'000ull;

uint32_t TestTick() { return g_now; }
// File time counts 100-nanosecond units, 10000 to a millisecond.
uint64_t TestFileTime() { return (kWallStartMs + g_now) * 10000u; }
int64_t TestUnixTime() { return static_cast<int64_t>((kWallStartMs + g_now) / 1000); }

}  // namespace

LoopClock::LoopClock() {
    g_now = 0;
    clocks_.tickMs = TestTick;
    clocks_.fileTime = TestFileTime;
    clocks_.unixTime = TestUnixTime;
    Platform::SetClockOverride(&clocks_);
    savedSource_ = g_timeSource;
    g_timeSource = TestTick;
    savedInterval_ = g_frameInterval;
    g_frameInterval = ClientDefaults::kFrameInterval;
    ResetFrameState();
    ResetMainLoop();
    Platform::ClearMessageQueue();
}

LoopClock::~LoopClock() {
    Platform::SetClockOverride(nullptr);
    g_timeSource = savedSource_;
    g_frameInterval = savedInterval_;
    ResetFrameState();
    Platform::ClearMessageQueue();
}

bool LoopClock::Run(uint32_t ms, uint32_t stepMs) {
    const uint32_t end = g_now + ms;
    while (g_now < end) {
        // The last step is shortened to land on the end: 25 ms in steps of 10 stops at 10, 20 and
        // 25. stepMs must be above 0, or time never moves.
        g_now = end - g_now < stepMs ? end : g_now + stepMs;
        int exitCode = 0;
        if (!MainLoopPass(exitCode)) return false;
    }
    return true;
}

uint32_t LoopClock::Now() { return g_now; }

}  // namespace TestSupport
