// Tests of the platform clocks: the override and the relation between the real clocks.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

uint32_t g_fakeTick = 0;
uint32_t FakeTick() { return g_fakeTick; }
int64_t FakeUnixTime() { return 1234567890; }

struct ClockOverrideGuard {
    ~ClockOverrideGuard() { Platform::SetClockOverride(nullptr); }
};

TEST(ClockTest, OverrideReplacesOnlyItsMembersAndCanBeRemoved) {
    ClockOverrideGuard guard;
    static const Platform::ClockOverride clocks{FakeTick, nullptr, FakeUnixTime};
    Platform::SetClockOverride(&clocks);
    g_fakeTick = 0xFFFFFFF0u;
    EXPECT_EQ(Platform::TickMs(), 0xFFFFFFF0u);
    EXPECT_EQ(Platform::UnixTime(), 1234567890);
    // The file time has no override member here, so it still reads the real clock.
    EXPECT_GT(Platform::SystemTimeFileTime(), (Platform::kFileTimeUnixEpochSeconds + 1600000000ull) * 10000000ull);

    // A tick that wrapped between two readings still gives the true distance.
    uint32_t before = Platform::TickMs();
    g_fakeTick += 0x30;
    EXPECT_EQ(Platform::TickMs(), 0x20u);
    EXPECT_EQ(static_cast<uint32_t>(Platform::TickMs() - before), 0x30u);

    Platform::SetClockOverride(nullptr);
    EXPECT_NE(Platform::UnixTime(), 1234567890);
}

TEST(ClockTest, RealClocksAgreeAndTickAdvances) {
    int64_t unixBefore = Platform::UnixTime();
    uint64_t fileTime = Platform::SystemTimeFileTime();
    int64_t unixAfter = Platform::UnixTime();
    int64_t fileSeconds = static_cast<int64_t>(fileTime / 10000000ull - Platform::kFileTimeUnixEpochSeconds);
    EXPECT_GE(fileSeconds, unixBefore);
    EXPECT_LE(fileSeconds, unixAfter);

    uint32_t start = Platform::TickMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    uint32_t elapsed = Platform::TickMs() - start;
    EXPECT_GE(elapsed, 19u);
    EXPECT_LT(elapsed, 5000u);
}

// The tick's millisecond and the file time's 100 ns come from the clock's nanoseconds: a scale off by ten
// makes the tick jump ten at a time (frames then come in bursts) or run ten times too fast. Sampled for a
// while against the standard steady clock, both advance at the real rate, the tick one millisecond at a time.
TEST(ClockTest, TicksAdvanceOneMillisecondAtATimeAtTheRealRate) {
    using namespace std::chrono;
    const auto started = steady_clock::now();
    const uint32_t firstTick = Platform::TickMs();
    const uint64_t firstFileTime = Platform::SystemTimeFileTime();
    uint32_t lastTick = firstTick;
    int singleSteps = 0;
    // Busy sampling sees most milliseconds go by; on a busy machine the thread misses some, so it samples
    // until it has seen a few single steps (a tick ten times too coarse never makes one) or gives up.
    for (;;) {
        const auto elapsed = steady_clock::now() - started;
        if ((elapsed >= milliseconds(100) && singleSteps >= 5) || elapsed >= seconds(3)) break;
        const uint32_t tick = Platform::TickMs();
        if (tick == lastTick) continue;
        singleSteps += tick - lastTick == 1 ? 1 : 0;
        lastTick = tick;
    }
    // The end is read between two samples of the real clock, so a pause of the thread after the last sample
    // of the loop widens the window instead of putting the clocks apart.
    const auto endBefore = steady_clock::now();
    const uint32_t endTick = Platform::TickMs();
    const uint64_t fileTime = Platform::SystemTimeFileTime();
    const auto endAfter = steady_clock::now();
    const double leastMs = duration<double, std::milli>(endBefore - started).count();
    const double mostMs = duration<double, std::milli>(endAfter - started).count();

    EXPECT_GE(singleSteps, 5);
    const double tickMs = static_cast<double>(endTick - firstTick);
    EXPECT_GE(tickMs, leastMs * 0.8 - 2.0);
    EXPECT_LE(tickMs, mostMs * 1.2 + 2.0);
    const double fileMs = static_cast<double>(fileTime - firstFileTime) / 10000.0;
    EXPECT_GE(fileMs, leastMs * 0.8 - 2.0);
    EXPECT_LE(fileMs, mostMs * 1.2 + 2.0);
}

}  // namespace
