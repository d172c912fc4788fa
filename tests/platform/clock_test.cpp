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

}  // namespace
