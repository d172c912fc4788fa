// Tests of the periodic timer: its calls come on schedule from another thread, Kill waits for a running
// call and no call follows, and a callback may kill its own timer.
#include "platform/timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

struct Counter {
    std::atomic<int> calls{0};
    std::atomic<uint32_t> lastId{0};
    std::atomic<bool> inside{false};
    std::atomic<bool> overlapped{false};
    Platform::Timer* selfKill = nullptr;
};

void Count(uint32_t id, void* user) {
    auto& counter = *static_cast<Counter*>(user);
    if (counter.inside.exchange(true)) counter.overlapped = true;
    counter.lastId = id;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ++counter.calls;
    counter.inside = false;
    if (counter.selfKill != nullptr) counter.selfKill->Kill();
}

/// Waits until `done` holds or five seconds went by: on a busy machine the timer's thread may be late.
template <typename Done>
bool WaitFor(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(PlatformTimer, CallsComePeriodicallyWithTheIdAndStopWithKill) {
    Counter counter;
    Platform::Timer timer;
    EXPECT_EQ(timer.Start(0, Count, &counter), 0u);
    const uint32_t id = timer.Start(5, Count, &counter);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_EQ(timer.Id(), id);
    EXPECT_EQ(timer.Start(5, Count, &counter), 0u);  // one schedule at a time
    EXPECT_TRUE(WaitFor([&] { return counter.calls >= 3; }));
    timer.Kill();
    const int calls = counter.calls;
    EXPECT_GE(calls, 3);
    EXPECT_FALSE(counter.inside);  // Kill waited for the call in progress
    EXPECT_EQ(counter.lastId, id);
    EXPECT_FALSE(counter.overlapped);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(counter.calls, calls);
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(timer.Id(), 0u);
}

TEST(PlatformTimer, ACallbackMayKillItsOwnTimerAndTheTimerStartsAgain) {
    Counter counter;
    Platform::Timer timer;
    counter.selfKill = &timer;
    ASSERT_NE(timer.Start(2, Count, &counter), 0u);
    EXPECT_TRUE(WaitFor([&] { return counter.calls >= 1 && !timer.IsRunning(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(counter.calls, 1);
    EXPECT_FALSE(timer.IsRunning());
    counter.selfKill = nullptr;
    ASSERT_NE(timer.Start(2, Count, &counter), 0u);
    EXPECT_TRUE(WaitFor([&] { return counter.calls > 1; }));
    timer.Kill();
    EXPECT_GT(counter.calls, 1);
}

}  // namespace
