// The main loop and the game frame: the only scheduler of the main thread.
#pragma once

#include <cstdint>

// Options read by the loop; the configuration file turns them on.
extern bool FrameSkipping;    // run a catch-up frame when two or more intervals late
extern bool ReduceFramerate;  // draw in the world tick instead of the draw step

/// Frame interval in milliseconds (50 by default; the client-state set-up sets it).
extern uint32_t g_frameInterval;
/// The loop's last-frame time (time-source milliseconds).
extern uint32_t g_lastFrameTime;

/// The game clock, set by the server's time packet and advanced by the draw step.
struct GameClock {
    int32_t hours = 0;    // 0-23
    int32_t minutes = 0;  // 0-59
    int32_t counts = 0;   // 0-19; 20 counts make a minute
};
extern GameClock g_gameClock;

/// One game frame. A catch-up frame takes every due step but never draws.
void GameTick(bool catchUp);

/// The frame pacing step of a pass: runs no, one or two game frames for the time now.
void PaceFrames(uint32_t now);

/// One pass of the main loop. False when a quit message was read; exitCode then holds its code.
bool MainLoopPass(int& exitCode);

/// Runs passes until the quit message; returns its exit code.
int RunMainLoop();

/// Prepares the loop: last-frame time from the time source, the message buffer cleared.
void ResetMainLoop();

/// The frame clocks, refreshed once at the start of every game frame.
uint32_t GetFrameTimeMs();
uint32_t GetFrameTimeSeconds();

/// A stopwatch over the time source (no caller in the client).
struct TimeMeasure {
    uint32_t start = 0;
    uint32_t end = 0;
    uint32_t elapsed = 0;
};
// The client never calls these: a stopwatch kept with the loop's clock, which no step times.
void BeginTimeMeasure(TimeMeasure& measure);
void EndTimeMeasure(TimeMeasure& measure);

/// What a game frame did, reported to an observer that tests install.
enum class FrameEvent {
    Tick,              // GameTick(false) began
    CatchUpTick,       // GameTick(true) began
    TimerCheck,
    WorldTick,
    WorldTickConnected,
    WorldTickDraw,     // the frame was drawn in the world tick (ReduceFramerate)
    MovieGumpLayer,    // a movie plays: only the gump layer was drawn
    EffectStep,
    DrawStep,
    GameClockSecond,
    Draw,              // the frame was drawn in the draw step
};
using FrameObserver = void (*)(FrameEvent event);
void SetFrameObserver(FrameObserver observer);

// Serves tests.
/// Resets the step stamps, the game clock and the pass counter (tests).
void ResetFrameState();
