// Tests of the buff timers: the five-second steps against an injected wall clock, restarts, expiry that
// keeps the timer, ids that are never reused, the lookup by master id and the log lines.
#include "game_windows/timer_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "base/log.h"
#include "platform/clock.h"

namespace {

// Drives the shared timer manager with a wall clock that moves only when a test moves it. The
// fixture installs that clock and empties the manager around each test, and BeatUntil plays the
// game frame by advancing one second at a time and calling CheckTimers. A test adds timers, beats
// up to a chosen second and reads back the time left, the lookups or the last log line. All
// seconds are offsets from start_, because g_wallNow runs on from one test to the next.
int64_t g_wallNow = 1'700'000'000;
int64_t TestWallClock() { return g_wallNow; }
const Platform::ClockOverride kWallClock{nullptr, nullptr, TestWallClock};

class Timers : public testing::Test {
protected:
    void SetUp() override {
        Platform::SetClockOverride(&kWallClock);
        GetTimerManager().ResetForTests();
        start_ = g_wallNow;
    }
    void TearDown() override {
        GetTimerManager().ResetForTests();
        Platform::SetClockOverride(nullptr);
    }
    /// The game frame's half-second beat up to second `at` after the start.
    void BeatUntil(int64_t at) {
        // A second that is already reached runs no check at all, so BeatUntil(0) reads a timer as
        // it was added.
        while (g_wallNow < start_ + at) {
            ++g_wallNow;
            // Two checks see the same whole second, so the second of them must not take another
            // step.
            GetTimerManager().CheckTimers(g_wallNow);
            GetTimerManager().CheckTimers(g_wallNow);
        }
    }
    int64_t start_ = 0;
};

TEST_F(Timers, ABuffTimerStepsEveryFiveSecondsAndARestartCountsFromTheNextStep) {
    CTimerManager& timers = GetTimerManager();
    const int32_t id = timers.AddTimer(CTimer(1, 60, 1001));
    struct Row {
        int64_t at;
        double left;
    };
    // The value moves only on the fifth seconds: at 9 it still shows the 55 of second 5, and at 12
    // the 50 of second 10.
    const Row before[] = {{0, 60}, {4, 60}, {5, 55}, {9, 55}, {10, 50}, {12, 50}};
    for (const Row& row : before) {
        SCOPED_TRACE(row.at);
        BeatUntil(row.at);
        EXPECT_DOUBLE_EQ(timers.GetTimeLeft(id), row.left);
    }
    // The restart falls at second 12, between two steps, so the old 50 stays until 15. From there
    // the new length counts from 12: 30 - 3 = 27 at 15, 30 - 8 = 22 at 20. At 45 the sum would be
    // 30 - 33, which is shown as 0.
    timers.RestartTimer(id, 30);
    const Row after[] = {{12, 50}, {14, 50}, {15, 27}, {20, 22}, {44, 2}, {45, 0}};
    for (const Row& row : after) {
        SCOPED_TRACE(row.at);
        BeatUntil(row.at);
        EXPECT_DOUBLE_EQ(timers.GetTimeLeft(id), row.left);
    }
}

TEST_F(Timers, AnExpiredTimerShowsZeroAndStaysUntilRemoved) {
    CTimerManager& timers = GetTimerManager();
    const int32_t id = timers.AddTimer(CTimer(1, 60, 1001));
    BeatUntil(59);
    // The last step before 59 was at 55, hence 60 - 55.
    EXPECT_DOUBLE_EQ(timers.GetTimeLeft(id), 5.0);
    BeatUntil(60);
    EXPECT_DOUBLE_EQ(timers.GetTimeLeft(id), 0.0);
    BeatUntil(200);
    EXPECT_EQ(timers.FindTimerByMaster(1001), id);
    timers.RemoveTimer(id);
    EXPECT_EQ(timers.FindTimerByMaster(1001), -1);
    // A removed id also reads 0, so the time left cannot tell an expired timer from a missing one;
    // the master lookup can.
    EXPECT_DOUBLE_EQ(timers.GetTimeLeft(id), 0.0);
}

TEST_F(Timers, TypeZeroRecomputesOnEveryCheckAndOtherTypesNever) {
    CTimerManager& timers = GetTimerManager();
    const int32_t every = timers.AddTimer(CTimer(0, 10, 1));
    const int32_t never = timers.AddTimer(CTimer(7, 10, 2));
    BeatUntil(3);
    EXPECT_DOUBLE_EQ(timers.GetTimeLeft(every), 7.0);
    EXPECT_DOUBLE_EQ(timers.GetTimeLeft(never), 10.0);
    CTimer direct(0, 10, 3);
    // This timer is outside the manager and the clock jumps without a beat, so the result comes
    // from Update alone: 11 seconds against a length of 10.
    g_wallNow += 11;
    EXPECT_TRUE(direct.Update(g_wallNow)) << "past its length";
}

TEST_F(Timers, IdsAreNeverReusedAndTheLowestIdOfAMasterIsFound) {
    CTimerManager& timers = GetTimerManager();
    // The ids start at 0 because the fixture's reset restarts the count as well.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(timers.AddTimer(CTimer(1, 10, 5)), i);
    for (int i = 0; i < 3; ++i) timers.RemoveTimer(i);
    // The manager is empty again here, yet the count goes on from 3.
    EXPECT_EQ(timers.AddTimer(CTimer(1, 10, 7)), 3);
    EXPECT_EQ(timers.AddTimer(CTimer(1, 10, 7)), 4);
    EXPECT_EQ(timers.FindTimerByMaster(7), 3);
    EXPECT_TRUE(timers.DoesTimerExist(7));
    EXPECT_FALSE(timers.DoesTimerExist(8));
    timers.RestartTimer(99, 5);  // an unknown id changes nothing
    timers.RemoveTimer(99);
    // Just ids 3 and 4 are left: the calls with 99 neither added an entry nor removed one.
    EXPECT_EQ(timers.Timers().size(), 2u);
}

TEST_F(Timers, TheLogLinesAreWrittenAsTheSupportTeamReadsThem) {
    // LastLine holds the latest line alone, so each expectation has to follow its call directly.
    // The texts are compared character by character, spelling and double spaces included.
    CTimer plain;
    EXPECT_STREQ(LogInternal::LastLine(), "CTimer::CTimer - Default contstructor\n");
    EXPECT_EQ(plain.masterId, -1);
    CTimer buff(1, 60, 1001);
    EXPECT_STREQ(LogInternal::LastLine(), "CTimer::CTimer - 1 arg constructor timer left  = 60.000000\n");
    CTimer copy(buff);
    EXPECT_STREQ(LogInternal::LastLine(), "CTimer::CTimer - Copy constructor timer left  = 60.000000\n");
    const int32_t id = GetTimerManager().AddTimer(buff);
    EXPECT_EQ(std::string(LogInternal::LastLine()), "CTimerManager::AddTimer - timeleft  = 60.000000 for id " +
                                                        std::to_string(id) + "\n");
    GetTimerManager().DoesTimerExist(1001);
    EXPECT_STREQ(LogInternal::LastLine(), "CTimerManager::DoesTimerExist = 1 for master id 1001\n");
    GetTimerManager().CheckTimers(g_wallNow);
    EXPECT_STREQ(LogInternal::LastLine(), "CTimerManager::CheckTimers - new timer with timeleft  = 60.000000\n");
    GetTimerManager().RemoveTimer(id);
    EXPECT_STREQ(LogInternal::LastLine(), "CTimerManager::RemoveTimer - for timer id  0\n");
}

}  // namespace
