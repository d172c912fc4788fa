// Mobiles that the server moves: the step queue, the step tick with its pixel offsets, the player tick and
// the player's turn toward its opponent.
#include <cstdlib>

#include "assets/asset_options.h"
#include "base/time_source.h"
#include "net/combat_state.h"
#include "render/display_tables.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/path_search.h"
#include "world/player.h"
#include "world/walking.h"
#include "world/world_boundary.h"

namespace {

constexpr uint8_t kRunningBit = 0x80;
constexpr uint8_t kDirectionMask = 0x7F;
constexpr int32_t kDropStepZ = 22;
constexpr int32_t kDropZPerTick = 11;
constexpr uint16_t kReplacementBody = 50;
constexpr uint32_t kStandStillAfterMs = 2000;
constexpr uint32_t kIdleSoonerMs = 15000;
constexpr int32_t kFollowRange = 3;
constexpr int32_t kFollowSearchNodes = 100;
constexpr uint16_t kSystemFont = 3;
constexpr uint32_t kFaceTargetAfterMs = 3;
inline constexpr const char* kCannotFollowText = "Can't get there (follow)";

/// Tile deltas of the world directions 0 (north) to 7 (north-west).
constexpr int32_t kDirectionDelta[8][2] = {{0, -1}, {1, -1}, {1, 0},  {1, 1},
                                           {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};

uint32_t Now() { return g_timeSource != nullptr ? g_timeSource() : 0; }

int32_t Sign(int32_t value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }

}  // namespace

void StepPixelOffset(int32_t direction, int32_t t, int32_t n, int32_t& offsetX, int32_t& offsetY) {
    if (n == 0) n = 1;
    const int32_t half = 22 * t / n;
    const int32_t whole = 44 * t / n;
    static constexpr int32_t kX[8] = {1, 2, 1, 0, -1, -2, -1, 0};
    static constexpr int32_t kY[8] = {-1, 0, 1, 2, 1, 0, -1, -2};
    const int32_t d = direction & 7;
    const auto scale = [&](int32_t unit) {
        return unit == 0 ? 0 : (std::abs(unit) == 2 ? whole : half) * Sign(unit);
    };
    offsetX = scale(kX[d]);
    offsetY = scale(kY[d]);
}

int32_t CMobile::StepFrames() {
    if (graphic >= kAnimInfoCount) SetBody(kReplacementBody);
    const AnimInfo& timing = AnimInfoTable[graphic];
    if (zDrop != 0) return timing.walkTicks + 2 * (zDropAmount / kDropZPerTick);
    return running != 0 ? timing.runTicks : timing.walkTicks;
}

void CMobile::UpdateFromServer(int32_t newX, int32_t newY, int32_t newZ, uint8_t newDirection,
                               uint16_t newHue, uint8_t status, uint16_t body) {
    // 1. Four steps wait already: the mobile jumps to the new place.
    if (queuedSteps >= kStepQueueSize) {
        const bool wasPlaced = placed != 0;
        if (wasPlaced) Unplace();
        x = static_cast<int16_t>(newX);
        y = static_cast<int16_t>(newY);
        z = static_cast<int16_t>(newZ);
        stepFramesLeft = 1;
        if (body != graphic) SetBody(body);
        direction = newDirection & kDirectionMask;
        hue = NormalizeHue(newHue);
        queuedSteps = 0;
        artGraphic = RemapArtGraphic(graphic);
        drawHue = ComputeDrawHue(graphic, hue);
        SetStatus(status);
        standing = 0;
        if (wasPlaced) Place();
        return;
    }
    // 2. The hue, status and body of the update.
    const uint16_t normalised = NormalizeHue(newHue);
    if (normalised != hue) {
        hue = normalised;
        drawHue = normalised;
    }
    if (status != statusFlags) SetStatus(status);
    if (body != graphic) SetBody(body);
    // 3. A mobile standing still is filed again (its picture may change with the update).
    if (standing != 0 && placed != 0) {
        Unplace();
        Place();
    }
    // 4.-5. A move or a turn is queued behind the last position known.
    bool moved = false;
    bool turned = false;
    if (queuedSteps > 0) {
        const QueuedStep& last = stepQueue[queuedSteps - 1];
        moved = last.x != newX || last.y != newY || last.z != newZ;
        turned = last.direction != newDirection;
    } else {
        moved = x != newX || y != newY || z != newZ;
        turned = (newDirection & kDirectionMask) != direction;
    }
    if (moved || turned) {
        standing = moved ? 0 : 1;
        QueuedStep& step = stepQueue[queuedSteps++];
        step.x = static_cast<int16_t>(newX);
        step.y = static_cast<int16_t>(newY);
        step.z = static_cast<int16_t>(newZ);
        step.direction = newDirection;
    }
    // 6. The player follows this mobile and it went out of reach: a new route to where it goes.
    if (g_player == nullptr || this == g_player || !IsPlayerFollowing(serial) ||
        IsInRangeOfView(kFollowRange))
        return;
    int32_t goalX = x;
    int32_t goalY = y;
    int32_t goalZ = z;
    if (queuedSteps > 0) {
        goalX = stepQueue[queuedSteps - 1].x;
        goalY = stepQueue[queuedSteps - 1].y;
        goalZ = stepQueue[queuedSteps - 1].z;
    }
    // The search first ends the route walked so far and frees its nodes.
    PathNode* goal = FindPath(g_player->x, g_player->y, g_player->z, goalX, goalY, goalZ, kFollowSearchNodes, 1);
    if (goal != nullptr) {
        StartPathFromGoal(goal, g_player->direction);
    } else {
        GetWorldBoundary().showSystemMessage(0, kSystemFont, kCannotFollowText);
        GetPathState().active = 0;
    }
}

void CMobile::StepTick() {
    const uint32_t now = Now();
    bool unplaced = false;
    const auto takeOut = [&] {
        if (placed == 0) return;
        Invalidate();
        Unplace();
        unplaced = true;
    };
    // 1. The animation state.
    if (queuedSteps > 0 || stepFramesLeft > 0) {
        lastUpdate = now;
        takeOut();
        if (actionPlaying != 0) {
            actionPlaying = 0;
            actionNumber = 0;
            if (UnregisterAnimatedObject(this)) return;  // it released the mobile
        }
        UpdateAnimation();
        PlayFootstep();
    } else if (standing != 0) {
        if (warMode == 0 && actionPlaying == 0) RandomIdle(*this);
        if (NeedsConstantAnimation(*this)) {
            takeOut();
            UpdateAnimation();
        }
    } else if (ElapsedTicks(now, lastUpdate) > kStandStillAfterMs || graphic == 80 || graphic == 81) {
        takeOut();
        standing = 1;
        animationFrame = 3;
    } else {
        if (NeedsConstantAnimation(*this)) {
            takeOut();
            UpdateAnimation();
        }
        if (IsFlying() && stepFramesLeft == 0 && !FlyingAnimations) {
            standing = 1;
            if (warMode == 0 && actionPlaying == 0)
                lastUpdate -= kIdleSoonerMs;  // an idle may follow at once
        }
    }
    // 2. A step in progress counts down its frames.
    bool stepping = false;
    if (stepFramesLeft > 0) {
        --stepFramesLeft;
        stepping = true;
    }
    // 3. The next queued step starts (the mobile is out of the grid: it had steps to take).
    if (stepFramesLeft == 0 && queuedSteps > 0) {
        const QueuedStep step = stepQueue[0];
        direction = step.direction & kDirectionMask;
        zDropAmount = z - step.z;
        zDrop = zDropAmount >= kDropStepZ ? 1 : 0;
        running = (step.direction & kRunningBit) != 0 ? 1 : 0;
        stepStartX = x;
        stepStartY = y;
        stepStartZ = z;
        const int32_t dx = step.x - x;
        const int32_t dy = step.y - y;
        x = step.x;
        y = step.y;
        z = step.z;
        // A turn in place, or a jump of two tiles or more, takes no frames.
        if (std::abs(dx) < 2 && std::abs(dy) < 2 && (dx != 0 || dy != 0)) stepFramesLeft = StepFrames() - 1;
        for (int i = 1; i < queuedSteps; ++i)
            stepQueue[i - 1] = stepQueue[i];
        --queuedSteps;
    }
    // 4. Where the step is drawn, plus a moving multi's offset.
    pixelOffsetX = 0;
    pixelOffsetY = 0;
    if (stepFramesLeft > 0)
        StepPixelOffset(direction, stepFramesLeft, StepFrames(), pixelOffsetX, pixelOffsetY);
    pixelOffsetX += extraDrawOffsetX;
    pixelOffsetY += extraDrawOffsetY;
    if (extraDrawOffsetX != 0 || extraDrawOffsetY != 0) takeOut();
    // 5. A mobile taken out is filed again at its new place.
    if (unplaced) {
        UpdateMovement();
        Place();
        if (stepping) Invalidate();
    }
    // 6. Its overhead texts and name plate follow it.
    const WorldBoundary& boundary = GetWorldBoundary();
    boundary.moveAttachedTexts(*this, stepping);
    if (namePlate != nullptr) boundary.placeNamePlate(*this, stepping || unplaced);
}

void CPlayer::UpdateAnimation() { AdvancePlayerWalkAnimFrame(); }

void CPlayer::PlayerTick() {
    if (detached != 0) return;
    // 1. A body that animates in place keeps its walk animation going.
    if (standing != 0 && NeedsConstantAnimation(*this)) {
        const bool wasPlaced = placed != 0;
        if (wasPlaced) Unplace();
        UpdateAnimation();
        if (wasPlaced) Place();
    }
    // 2. In war mode the player faces its attack target; otherwise it may idle.
    if (warMode != 0) {
        FaceAttackTarget();
    } else if (actionPlaying == 0) {
        RandomIdle(*this);
    }
    // 3. Its overhead texts and name plate follow it.
    const WorldBoundary& boundary = GetWorldBoundary();
    boundary.moveAttachedTexts(*this, false);
    if (namePlate != nullptr) boundary.placeNamePlate(*this, false);
}

int32_t DirectionTowardSigns(int32_t signX, int32_t signY) {
    for (int32_t d = 0; d < 7; ++d)
        if (kDirectionDelta[d][0] == signX && kDirectionDelta[d][1] == signY) return d;
    return 7;
}

void FaceAttackTarget() {
    if (g_player == nullptr || !IsWalkQueueEmpty()) return;
    if (ElapsedTicks(Now(), GetLastWalkRequestTime()) <= kFaceTargetAfterMs) return;
    const uint32_t opponentSerial = GetCurrentOpponentSerial();
    const CItem* opponent = opponentSerial != 0 ? FindObjBySerial(opponentSerial) : nullptr;
    if (opponent == nullptr || !opponent->IsMobile()) return;
    const int32_t d = DirectionTowardSigns(Sign(opponent->x - g_player->x), Sign(opponent->y - g_player->y));
    if (d != g_player->direction) RequestWalk((d + 1) % 8, -1, 0);
}
