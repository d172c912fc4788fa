// The main loop's frame pacing and the game frame's step schedule, run on injected clocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/movie_backend.h"
#include "audio/movie_player.h"
#include "base/time_source.h"
#include "frame/main_loop.h"
#include "gumps/gump.h"
#include "gumps/object_use_queue.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "render/back_buffer.h"
#include "render/game_view.h"
#include "render/render_boundary.h"
#include "support/fake_movie_backend.h"

namespace {

// Drives the main loop from a tick counter and a wall clock that the tests set by hand, and reads
// back the events it reports to the frame observer. PaceFrames compares the tick with
// g_lastFrameTime and decides which game frames to call. Inside GameTick the steps are timed by
// the wall clock, so a test advances g_testFileTimeMs to make a step due, and the tick (or the
// argument of PaceFrames) to make a frame due. The fixture resets this shared state before a test
// and takes its hooks out afterwards.
uint32_t g_testTick = 0;
uint64_t g_testFileTimeMs = 0;
std::vector<FrameEvent> g_events;

uint32_t TestTick() { return g_testTick; }
// File times count units of 100 nanoseconds, ten thousand to the millisecond.
uint64_t TestFileTime() { return g_testFileTimeMs * 10000u; }
int64_t TestUnixTime() { return static_cast<int64_t>(g_testFileTimeMs / 1000); }

void Record(FrameEvent event) { g_events.push_back(event); }

// Counts from the last time g_events was cleared. GameTick only adds to the list, so several
// frames without a clear give their total.
int Count(FrameEvent event) {
    int n = 0;
    for (FrameEvent e : g_events) n += e == event ? 1 : 0;
    return n;
}

class MainLoop : public ::testing::Test {
protected:
    void SetUp() override {
        clocks_.tickMs = TestTick;
        clocks_.fileTime = TestFileTime;
        clocks_.unixTime = TestUnixTime;
        Platform::SetClockOverride(&clocks_);
        // Kept before it is replaced, so that TearDown can give later tests in the same process
        // their tick source back.
        savedSource_ = g_timeSource;
        g_timeSource = TestTick;
        g_testTick = 0;
        g_testFileTimeMs = 13'000'000'000ull;  // any wall-clock time
        g_events.clear();
        ResetFrameState();
        FrameSkipping = false;
        ReduceFramerate = false;
        g_frameInterval = 50;
        g_lastFrameTime = 0;
        SetFrameObserver(Record);
        Platform::ClearMessageQueue();
    }
    void TearDown() override {
        // The queue goes back to empty and paused, the state in which the object use queue test
        // expects to find it.
        ObjectUseQueuePaused = true;
        GetObjectUseQueue() = ObjectUseQueue();
        SetFrameObserver(nullptr);
        // The platform holds a pointer to a member of this fixture, so the override is withdrawn
        // before the fixture is destroyed.
        Platform::SetClockOverride(nullptr);
        g_timeSource = savedSource_;
        FrameSkipping = false;
        ReduceFramerate = false;
        Platform::ClearMessageQueue();
    }
    // The game-frame calls made by one pacing step, as "T" (normal) and "C" (catch-up).
    std::string Pace(uint32_t now) {
        // The events of this one step stay in g_events after the call. Their order is kept, so a
        // catch-up frame followed by a normal one reads "CT".
        g_events.clear();
        PaceFrames(now);
        std::string calls;
        for (FrameEvent e : g_events) {
            if (e == FrameEvent::Tick) calls += 'T';
            if (e == FrameEvent::CatchUpTick) calls += 'C';
        }
        return calls;
    }

    Platform::ClockOverride clocks_;
    TimeSourceFn savedSource_ = nullptr;
};

TEST_F(MainLoop, PassesEveryTenMillisecondsRunFramesAtEachInterval) {
    std::vector<uint32_t> frameTimes;
    // Sixteen passes, but a frame only when 50 ms have gone by since g_lastFrameTime. The pass at
    // 160 is 10 ms after the frame at 150 and runs nothing.
    for (uint32_t now = 10; now <= 160; now += 10) {
        if (Pace(now) == "T") frameTimes.push_back(now);
    }
    EXPECT_EQ(frameTimes, (std::vector<uint32_t>{50, 100, 150}));
    EXPECT_EQ(g_lastFrameTime, 150u);
}

TEST_F(MainLoop, PacingTable) {
    struct Case {
        const char* name;
        bool frameSkipping;
        uint32_t last;
        uint32_t now;
        const char* calls;
        uint32_t lastAfter;
    };
    // With an interval of 50, a frame at 70 moves the last time on to 50, so the next is due at
    // 100 and no drift builds up. From two intervals on, the last time becomes the current time
    // instead. Across the wrap the difference is taken modulo 2^32: from 0xFFFFFFF0 to 0x20 is 48
    // ms, not yet due, and to 0x22 is exactly 50.
    const Case cases[] = {
        {"not yet due", false, 0, 49, "", 0},
        {"exactly one interval", false, 0, 50, "T", 50},
        {"late by less than an interval keeps the schedule", false, 0, 70, "T", 50},
        {"two intervals late restarts the schedule", false, 0, 100, "T", 100},
        {"far behind drops missed frames", false, 0, 1000, "T", 1000},
        {"two intervals late with frame skipping", true, 0, 100, "CT", 100},
        {"one interval late with frame skipping", true, 0, 70, "T", 50},
        {"time source wrapped, not yet due", false, 0xFFFFFFF0u, 0x20, "", 0xFFFFFFF0u},
        {"time source wrapped, due", false, 0xFFFFFFF0u, 0x22, "T", 0x22},
        {"time source wrapped, far behind", false, 0xFFFFFFF0u, 0x100, "T", 0x100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetFrameState();
        FrameSkipping = c.frameSkipping;
        g_lastFrameTime = c.last;
        EXPECT_EQ(Pace(c.now), c.calls);
        EXPECT_EQ(g_lastFrameTime, c.lastAfter);
    }
}

TEST_F(MainLoop, CatchUpFrameTakesEveryStepSoTheFollowingFrameDrawsNothing) {
    FrameSkipping = true;
    g_lastFrameTime = 0;
    g_events.clear();
    // Four intervals have gone by, yet one catch-up frame runs, not three. It stamps its steps at
    // the current wall clock, which does not move here, so the normal frame after it finds none
    // due and reports its Tick alone.
    PaceFrames(200);
    const std::vector<FrameEvent> expected = {
        FrameEvent::CatchUpTick, FrameEvent::TimerCheck, FrameEvent::WorldTick, FrameEvent::EffectStep,
        FrameEvent::DrawStep,    FrameEvent::GameClockSecond, FrameEvent::Tick,
    };
    EXPECT_EQ(g_events, expected);
    EXPECT_EQ(Count(FrameEvent::Draw), 0);
}

TEST_F(MainLoop, GameTickStepsRunOnTheirOwnIntervals) {
    // The start time of 13,000,000,000 ms is 115,098,112 once cut to 32 bits, far more than any
    // step's interval past a zero stamp.
    GameTick(false);  // stamps start at 0: every step is due
    EXPECT_EQ(Count(FrameEvent::TimerCheck), 1);
    EXPECT_EQ(Count(FrameEvent::WorldTick), 1);
    EXPECT_EQ(Count(FrameEvent::EffectStep), 1);
    EXPECT_EQ(Count(FrameEvent::DrawStep), 1);
    EXPECT_EQ(Count(FrameEvent::Draw), 1);

    struct Step {
        uint32_t advanceMs;
        std::vector<FrameEvent> steps;  // besides the Tick event
    };
    // From the first frame at time 0: draw step at 33, 66; effect 62; world tick 76; timer 500.
    const Step schedule[] = {
        {32, {}},
        {1, {FrameEvent::DrawStep, FrameEvent::Draw}},                                  // 33
        {29, {FrameEvent::EffectStep}},                                                 // 62
        {4, {FrameEvent::DrawStep, FrameEvent::Draw}},                                  // 66
        {10, {FrameEvent::WorldTick}},                                                  // 76
        {424, {FrameEvent::TimerCheck, FrameEvent::WorldTick, FrameEvent::EffectStep,   // 500
               FrameEvent::DrawStep, FrameEvent::Draw}},
    };
    // The advances add up to 32, 33, 62, 66, 76 and 500 ms after the first frame. A step restarts
    // its own interval when it runs, so the draw step at 33 is due again at 66 and not at 76. The
    // last advance is longer than all four intervals, yet each step runs once.
    for (const Step& step : schedule) {
        g_testFileTimeMs += step.advanceMs;
        g_events.clear();
        GameTick(false);
        std::vector<FrameEvent> expected = {FrameEvent::Tick};
        expected.insert(expected.end(), step.steps.begin(), step.steps.end());
        EXPECT_EQ(g_events, expected) << "at +" << step.advanceMs;
    }
}

TEST_F(MainLoop, GameClockCountsTwentyToTheMinuteAndWrapsTheDay) {
    // Two counts short of midnight: 18 becomes 19, and the twentieth count carries through minute
    // 59 and hour 23 to zero. The clock is looked at only in a draw step, so both later frames are
    // at least 33 ms after the one before; only the second completes the 1000 ms.
    g_gameClock = GameClock{23, 59, 18};
    GameTick(false);  // first second: counts 19
    EXPECT_EQ(g_gameClock.counts, 19);
    g_testFileTimeMs += 967;
    GameTick(false);  // a draw step, but not a full second since the last
    EXPECT_EQ(g_gameClock.counts, 19);
    g_testFileTimeMs += 33;
    GameTick(false);  // the next draw step is a full second later
    EXPECT_EQ(g_gameClock.hours, 0);
    EXPECT_EQ(g_gameClock.minutes, 0);
    EXPECT_EQ(g_gameClock.counts, 0);
}

TEST_F(MainLoop, ReduceFramerateDrawsInTheWorldTickAndNeverInCatchUp) {
    ReduceFramerate = true;
    // The catch-up frame takes the world tick without drawing and stamps it, so the next world
    // tick needs the full 76 ms added below.
    GameTick(true);
    EXPECT_EQ(Count(FrameEvent::WorldTickDraw), 0);
    EXPECT_EQ(Count(FrameEvent::Draw), 0);
    g_testFileTimeMs += 76;
    GameTick(false);
    EXPECT_EQ(Count(FrameEvent::WorldTickDraw), 1);
    EXPECT_EQ(Count(FrameEvent::Draw), 0);
}

TEST_F(MainLoop, WhileAMoviePlaysOnlyTheGumpLayerIsDrawnOverTheWholeGameArea) {
    static std::vector<GumpRect> drawn;
    static std::vector<bool> presented;
    drawn.clear();
    presented.clear();
    GetRenderBoundary().drawGumpLayer.StandIn([](const GumpRect& rect, bool present) {
        drawn.push_back(rect);
        presented.push_back(present);
    });
    const int savedWidth = GetScreenWidth();
    const int savedHeight = GetScreenHeight();
    // A window larger than the 640 x 480 game view: the game area is the window's.
    SetScreenSize(1024, 768);
    // A movie opened on the stand-in backend.
    TestSupport::FakeMovieBackend backend;
    SetMovieBackend(&backend);
    SetMovieSoundSystem(nullptr);
    ASSERT_EQ(OpenMovie("intro.bik", 320, 160, true, false), kMovieOpened);
    ASSERT_TRUE(IsMoviePlaying());
    GameTick(false);
    // Everything shared is put back before the checks, because a failed ASSERT leaves the test at
    // once and would skip a later clean-up.
    MoviePlayerTesting::Reset();
    SetMovieBackend(nullptr);
    SetScreenSize(savedWidth, savedHeight);
    GetRenderBoundary().Reset();

    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].left, 0);
    EXPECT_EQ(drawn[0].top, 0);
    EXPECT_EQ(drawn[0].right, 1024);
    EXPECT_EQ(drawn[0].bottom, 768);
    EXPECT_TRUE(presented[0]);
    // The view is still 640 wide, so the 1024 x 768 rectangle above can only have come from the
    // screen size.
    EXPECT_EQ(GetGameViewWidth(), 640);
    // The world tick still runs; the effect step, the game clock and the world drawing wait.
    EXPECT_EQ(Count(FrameEvent::WorldTick), 1);
    EXPECT_EQ(Count(FrameEvent::MovieGumpLayer), 1);
    EXPECT_EQ(Count(FrameEvent::EffectStep), 0);
    EXPECT_EQ(Count(FrameEvent::DrawStep), 0);
}

TEST_F(MainLoop, EveryDrawnFrameTicksTheGumpsOnce) {
    static int ticks = 0;
    class CountingGump : public CGump {
    public:
        void Tick() override { ++ticks; }
    };
    ticks = 0;
    auto* gump = new CountingGump();
    CGump::Attach(gump, nullptr);
    GameTick(false);  // drawn
    g_testFileTimeMs += 10;
    GameTick(false);  // no draw step yet
    g_testFileTimeMs += 23;
    // At 33 ms the draw step is due, but the catch-up frame uses it up without drawing. The next
    // draw therefore comes 33 ms later, and two of the four frames tick the gump.
    GameTick(true);  // a catch-up frame draws nothing
    g_testFileTimeMs += 33;
    GameTick(false);  // drawn
    EXPECT_EQ(Count(FrameEvent::Draw), 2);
    EXPECT_EQ(ticks, 2);
    ReduceFramerate = true;
    g_testFileTimeMs += 76;
    GameTick(false);  // drawn in the world tick
    EXPECT_EQ(Count(FrameEvent::WorldTickDraw), 1);
    EXPECT_EQ(ticks, 3);
    delete gump;
}

TEST_F(MainLoop, TheWorldTickTurnsTheObjectUseQueueOnlyWhileItIsNotPaused) {
    // A queued serial that no object has: its turn drops it, so a turn shows as an emptier queue.
    ObjectUseQueue& queue = GetObjectUseQueue();
    queue = ObjectUseQueue();
    queue.serials = {0x40000777, 0x40000778};
    ASSERT_TRUE(ObjectUseQueuePaused) << "paused from the start";
    GameTick(false);
    EXPECT_EQ(Count(FrameEvent::WorldTick), 1);
    EXPECT_EQ(queue.serials.size(), 2u) << "paused: the world tick leaves it";
    ObjectUseQueuePaused = false;
    // The world tick needs 76 ms, the queue's turn whole seconds. The first turn is at second
    // 13,000,000; 76 ms later the seconds clock still reads the same, and the added 3000 ms bring
    // it to 13,000,003.
    g_testFileTimeMs += 76;
    GameTick(false);
    EXPECT_EQ(queue.serials.size(), 1u) << "one turn, by the frame's seconds clock";
    EXPECT_EQ(queue.lastTurnSeconds, GetFrameTimeSeconds());
    g_testFileTimeMs += 76;
    GameTick(false);
    EXPECT_EQ(Count(FrameEvent::WorldTick), 3);
    EXPECT_EQ(queue.serials.size(), 1u) << "the next turn waits three seconds";
    g_testFileTimeMs += 3000;
    GameTick(false);
    EXPECT_TRUE(queue.serials.empty());
}

TEST_F(MainLoop, FrameClocksComeFromTheWallClock) {
    // 4,886,718,345 ms. The seconds come from the full value, 4,886,718; taken from the cut one
    // they would be 591,751.
    g_testFileTimeMs = 0x1'2345'6789ull;  // beyond 32 bits: the millisecond clock is cut
    GameTick(false);
    EXPECT_EQ(GetFrameTimeMs(), 0x2345'6789u);
    EXPECT_EQ(GetFrameTimeSeconds(), static_cast<uint32_t>(0x1'2345'6789ull / 1000));
}

TEST_F(MainLoop, ElapsedTicksIsModuloTwoToThe32) {
    // 4294967290 is six short of 2^32, so six ticks reach the wrap and ten more follow it.
    EXPECT_EQ(ElapsedTicks(10, 4294967290u), 16u);
    EXPECT_EQ(ElapsedTicks(20, 10), 10u);
}

TEST_F(MainLoop, QuitInTheMiddleOfADrainStopsBeforeLaterMessages) {
    Platform::Message ch;
    ch.kind = Platform::MessageKind::Char;
    ch.wParam = 'a';
    Platform::PostMessage(ch);
    Platform::PostQuitMessage(7);
    ch.wParam = 'b';
    Platform::PostMessage(ch);

    int exitCode = -1;
    // The pass takes 'a' and the quit message, whose value becomes the exit code, and leaves 'b'
    // in the queue.
    EXPECT_FALSE(MainLoopPass(exitCode));
    EXPECT_EQ(exitCode, 7);
    Platform::Message left;
    ASSERT_TRUE(Platform::PeekMessage(left));
    EXPECT_EQ(left.kind, Platform::MessageKind::Char);
    EXPECT_EQ(left.wParam, static_cast<uint32_t>('b'));
    EXPECT_FALSE(Platform::PeekMessage(left));
}

TEST_F(MainLoop, PassWithoutQuitRunsTheDueFrame) {
    g_lastFrameTime = 0;
    // Exactly one interval after the last frame, the earliest tick at which a frame is due.
    g_testTick = 50;
    int exitCode = -1;
    EXPECT_TRUE(MainLoopPass(exitCode));
    EXPECT_EQ(Count(FrameEvent::Tick), 1);
    EXPECT_EQ(g_lastFrameTime, 50u);
}

}  // namespace
