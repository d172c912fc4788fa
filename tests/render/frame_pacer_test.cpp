// Tests of the frame pacer on an injected clock, and of the cyclic list of numbers.
#include <gtest/gtest.h>

#include <vector>

#include "base/time_source.h"
#include "render/frame_pacer.h"

namespace {

uint32_t g_now = 0;
uint32_t FakeClock() { return g_now; }

class FramePacer : public testing::Test {
protected:
    void SetUp() override {
        saved_ = g_timeSource;
        g_timeSource = &FakeClock;
        g_now = 1000;
    }
    void TearDown() override { g_timeSource = saved_; }

    /// One frame whose work takes the given milliseconds, then its settling.
    static void RunFrame(CFramePacer& pacer, uint32_t workMs) {
        pacer.MarkFrameStart();
        g_now += workMs;
        pacer.MarkFrameEnd();
        pacer.SettleBalance();
    }

    /// A wait whose sleeps move the clock and are recorded.
    PacedWait RecordingWait() {
        PacedWait wait;
        wait.sleep = [this](int32_t ms) {
            slices.push_back(ms);
            g_now += static_cast<uint32_t>(ms);
        };
        wait.pumpMessages = [this] { ++pumps; };
        return wait;
    }

    std::vector<int32_t> slices;
    int pumps = 0;

private:
    TimeSourceFn saved_ = nullptr;
};

TEST_F(FramePacer, ConstructionRateAndReset) {
    CFramePacer pacer;
    EXPECT_EQ(pacer.framesPerSecond, 30);
    EXPECT_EQ(pacer.frameTime, 33);
    EXPECT_EQ(pacer.balance, 0);
    pacer.SetRate(25);
    EXPECT_EQ(pacer.framesPerSecond, 25);
    EXPECT_EQ(pacer.frameTime, 40);
    RunFrame(pacer, 7);
    pacer.Reset();
    EXPECT_EQ(pacer.framesPerSecond, 30);
    EXPECT_EQ(pacer.frameTime, 33);
    EXPECT_EQ(pacer.frameStart, 0);
    EXPECT_EQ(pacer.frameEnd, 0);
    EXPECT_EQ(pacer.balance, 0);
    // A rate too high for whole milliseconds still leaves a frame time to divide by.
    pacer.SetRate(5000);
    EXPECT_EQ(pacer.frameTime, 1);
    pacer.balance = -5;
    EXPECT_EQ(pacer.TakeLateFrames(), 5);
}

TEST_F(FramePacer, AnEarlyFrameIsSleptAwayInSlicesOfTwentyMilliseconds) {
    CFramePacer pacer;
    RunFrame(pacer, 13);
    EXPECT_EQ(pacer.balance, 20);
    EXPECT_FALSE(pacer.IsBehind());
    EXPECT_EQ(WaitForPacedFrame(pacer, RecordingWait()), 1);
    EXPECT_EQ(slices, (std::vector<int32_t>{20}));
    EXPECT_EQ(pacer.balance, 0);

    // A longer budget: 10 fps and a 3 ms frame leaves 97 ms, slept as 20, 20, 20, 20, 17 with a pump after each.
    slices.clear();
    pumps = 0;
    pacer.SetRate(10);
    RunFrame(pacer, 3);
    EXPECT_EQ(WaitForPacedFrame(pacer, RecordingWait()), 1);
    EXPECT_EQ(slices, (std::vector<int32_t>{20, 20, 20, 20, 17}));
    EXPECT_EQ(pumps, 5);
}

TEST_F(FramePacer, ALateFrameIsMadeUpByAdvancingSeveralFrames) {
    CFramePacer pacer;
    RunFrame(pacer, 100);
    EXPECT_EQ(pacer.balance, -67);
    EXPECT_TRUE(pacer.IsBehind());
    EXPECT_EQ(WaitForPacedFrame(pacer, RecordingWait()), 3);
    EXPECT_TRUE(slices.empty());
    EXPECT_EQ(pacer.balance, -1);
    // A deficit under one frame time advances one frame, without sleeping, and keeps the deficit.
    EXPECT_EQ(WaitForPacedFrame(pacer, RecordingWait()), 1);
    EXPECT_EQ(pacer.balance, -1);
    EXPECT_TRUE(slices.empty());
}

TEST_F(FramePacer, TheWaitEndsEarlyWhenTheLoopIsStopped) {
    CFramePacer pacer;
    pacer.balance = 60;
    PacedWait wait = RecordingWait();
    wait.stopped = [this] { return pumps >= 1; };
    EXPECT_EQ(WaitForPacedFrame(pacer, wait), 0);
    EXPECT_EQ(slices, (std::vector<int32_t>{20}));
}

TEST_F(FramePacer, AWaitThatRunsOverIsNotOwedByTheNextFrame) {
    CFramePacer pacer;
    RunFrame(pacer, 13);
    PacedWait wait = RecordingWait();
    wait.pumpMessages = [] { g_now += 3; };  // the messages take 3 ms
    EXPECT_EQ(WaitForPacedFrame(pacer, wait), 1);
    EXPECT_EQ(slices, (std::vector<int32_t>{20}));
    EXPECT_EQ(pacer.balance, 0);
    // The next frame's budget is counted from its own start alone.
    RunFrame(pacer, 13);
    EXPECT_EQ(pacer.balance, 20);
}

TEST_F(FramePacer, TheClockWrappingDoesNotDisturbTheBalance) {
    CFramePacer pacer;
    g_now = 0xFFFFFFF0u;
    RunFrame(pacer, 40);  // ends past the wrap
    EXPECT_EQ(pacer.balance, -7);
    EXPECT_EQ(SubtractInts(5, 7), -2);
    EXPECT_EQ(SubtractInts(INT32_MIN, 1), INT32_MAX);
}

TEST(IntCycle, NextWrapsAroundTheItems) {
    CIntCycle cycle;
    cycle.Clear();
    for (int32_t value : {3, 7, 9}) cycle.Push(value);
    cycle.Touch();
    EXPECT_EQ(cycle.Current(), 3);
    std::vector<int32_t> got;
    for (int i = 0; i < 4; ++i) got.push_back(cycle.Next());
    EXPECT_EQ(got, (std::vector<int32_t>{7, 9, 3, 7}));

    CIntCycle one;
    one.Push(42);
    EXPECT_EQ(one.Next(), 42);
    EXPECT_EQ(one.Next(), 42);

    CIntCycle empty;
    EXPECT_EQ(empty.Current(), 0);
    EXPECT_EQ(empty.Next(), 0);
    EXPECT_EQ(empty.position, 0);
}

TEST(IntCycle, AFullCycleKeepsItsFirstThirtyTwoItems) {
    CIntCycle cycle;
    for (int32_t value = 0; value < 40; ++value) cycle.Push(value);
    EXPECT_EQ(cycle.count, 32);
    EXPECT_EQ(cycle.items[31], 31);
    cycle.position = 31;
    EXPECT_EQ(cycle.Next(), 0);
}

}  // namespace
