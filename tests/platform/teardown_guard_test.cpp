// Tests of the bounded teardown step: a step stuck past its bound ends the process with the quit's code and one
// line on standard error; a step that finishes in time leaves the process to go on to its own end.
#include "platform/teardown_guard.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr int kQuitCode = 7;

TEST(TeardownGuard, AStepStuckPastItsBoundEndsTheProcessWithTheQuitsCode) {
    EXPECT_EXIT(
        {
            const Platform::TeardownGuard bound("the stuck step", kQuitCode, 100ms);
            for (;;) std::this_thread::sleep_for(10ms);  // a wait that nothing ends, as on a display gone
        },
        testing::ExitedWithCode(kQuitCode), "error: the stuck step did not finish within 100 ms; the client ends");
}

TEST(TeardownGuard, AStepThatFinishesInTimeLeavesTheEndToTheProgram) {
    EXPECT_EXIT(
        {
            { const Platform::TeardownGuard bound("the quick step", kQuitCode, 100ms); }
            // Well past the bound: the guard that ended with its step ends nothing.
            std::this_thread::sleep_for(400ms);
            _exit(0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
