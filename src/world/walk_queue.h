// The player's walk queue: the steps asked of the server, shown at once, and waiting for their answers.
// The walking code owns it; the world view's path step and the path starters read it (how many requests
// wait, and where the queued moves lead from the confirmed position).
#pragma once

#include <cstdint>

/// One requested step.
struct WalkStep {
    uint8_t direction = 0;     ///< world direction of the step (0 north ... 7 north-west)
    uint8_t facingBefore = 0;  ///< the walker's direction before it; equal to `direction` for a move
    uint8_t sequence = 0;      ///< the sequence number sent with it
    int32_t confirmed = 0;     ///< the server confirmed it before it was shown
    uint8_t run = 0;
    uint8_t drop = 0;  ///< a move more than 10 below the z the player had when it was queued
    int16_t x = 0;     ///< the tile after the step (for a turn, the tile before it)
    int16_t y = 0;
    int16_t z = 0;  ///< the altitude after the step
};

inline constexpr int32_t kWalkQueueCapacity = 100;
inline constexpr int32_t kDefaultMaxStepsAhead = 4;

struct WalkQueue {
    WalkStep steps[kWalkQueueCapacity];
    int32_t count = 0;       ///< records in use, never more than `maxStepsAhead`
    int32_t shownIndex = 0;  ///< the first record not yet shown on screen
    int32_t walkSequence = 0;
    int32_t maxStepsAhead = kDefaultMaxStepsAhead;
    int32_t stepFrame = 0;
    int32_t walkAnimFrame = 0;
    int32_t currentRun = 0;
    int32_t falling = 0;
    int32_t fallStartZ = 0;
    int32_t fallTargetZ = 0;
    int32_t walkBlocked = 0;
    int32_t resyncSent = 0;
    int32_t followWait = 0;
    int32_t pendingWalkCount = 0;
    uint8_t lastSteerKey = 0xFF;
    uint8_t clockReportSent = 0;
};

/// The one walk queue of the session.
WalkQueue& GetWalkQueue();

/// The step of mouse walking: steers instead while the player pilots a multi, stops following, and asks for
/// a step (screen direction 0-7, run 1, 0 or -1) only when every queued step has been shown.
void WalkOrFollowStep(int32_t screenDirection, int32_t run);
