// The player's walking: the request queue, confirmations, denials, ordered steps, the step tick, steering and
// the clock check.
#include "world/walking.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "base/time_source.h"
#include "net/client_state.h"
#include "net/movement_requests.h"
#include "net/packet_codec.h"
#include "render/cursor.h"
#include "render/display_tables.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "world/cell_grid.h"
#include "world/cut_away.h"
#include "world/multi_move.h"
#include "world/player.h"
#include "world/walk_queue.h"
#include "world/walkability.h"
#include "world/world_boundary.h"
#include "world/world_options.h"
#include "world/world_view.h"

bool AvoidObstacles = false;
int32_t KeyboardRunState = 0;
uint32_t PilotedMultiSerial = 0;

namespace {

constexpr int32_t kNoZ = -128;
constexpr int32_t kDropOver = 10;
constexpr int32_t kOuchDrop = 22;
constexpr int32_t kFallZPerTwoTicks = 11;
constexpr int32_t kRestAnimFrame = 3;
constexpr uint8_t kRunningBit = 0x80;
constexpr uint8_t kNoSteerKey = 0xFF;
constexpr uint8_t kStatusFrozen = 0x01;
constexpr uint8_t kModeNoWalk = 0x04;
constexpr uint8_t kModeNoRun = 0x02;
constexpr uint8_t kModeFastSteps = 0x01;
constexpr int64_t kClockTolerance = 1000;
constexpr const char* kOuchText = "ouch!";
constexpr const char* kStoppedFollowingText = "Stopped following.";
constexpr uint16_t kSystemFont = 3;

// The five landing sounds of the female bodies and of the others.
constexpr int32_t kFemaleOuchSound = 331;
constexpr int32_t kOuchSound = 340;
constexpr int32_t kOuchSoundCount = 5;

// The walking scroll offsets of the step being shown.
int32_t g_scrollX = 0;
int32_t g_scrollY = 0;
MovementClockFn g_clockSource = nullptr;
WalkRandomFn g_random = nullptr;
uint32_t g_lastWalkRequestTime = 0;

uint64_t SystemMilliseconds() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

uint32_t NextRandom() { return g_random != nullptr ? g_random() : static_cast<uint32_t>(std::rand()); }

uint32_t Now() { return g_timeSource != nullptr ? g_timeSource() : 0; }

/// Run -1 means: run when the mouse is away from the view centre.
int32_t ResolveRun(int32_t run) {
    if (run < 0) return IsMouseNearViewCentre() ? 0 : 1;
    return run != 0 ? 1 : 0;
}

bool IsMouseWalking() {
    const WorldBoundary& boundary = GetWorldBoundary();
    return boundary.isRightMouseDown();
}

bool HasConnection() { return GetMainPacketTarget() != nullptr; }

bool IsMove(const WalkStep& step) { return step.direction == step.facingBefore; }

void RemoveFirstStep(WalkQueue& queue) {
    for (int32_t i = 1; i < queue.count; ++i)
        queue.steps[i - 1] = queue.steps[i];
    if (queue.count > 0) --queue.count;
}

void RemoveStep(WalkQueue& queue, int32_t index) {
    for (int32_t i = index + 1; i < queue.count; ++i)
        queue.steps[i - 1] = queue.steps[i];
    if (queue.count > index) --queue.count;
}

void CloseUnseenContainers(bool bankBoxToo) {
    const WorldBoundary& boundary = GetWorldBoundary();
    boundary.closeUnseenContainers(bankBoxToo);
}

void AdvanceSequence(WalkQueue& queue) {
    queue.walkSequence = (queue.walkSequence + 1) & 0xFF;
    if (queue.walkSequence == 0) queue.walkSequence = 1;
}

/// The confirmed position moves one tile with a confirmed move, taking its z.
void MoveConfirmedPosition(const WalkStep& step) {
    if (!IsMove(step)) return;
    int32_t dx = 0;
    int32_t dy = 0;
    WalkDirectionDelta(step.direction, dx, dy);
    MoveView(dx, dy, step.z);
}

/// Fills the record at `count` (step 8 of a request): the start is the previous record's target or the
/// player's tile.
WalkStep& FillStep(WalkQueue& queue, int32_t direction, int32_t newZ, int32_t run) {
    WalkStep& step = queue.steps[queue.count];
    step.sequence = static_cast<uint8_t>(queue.walkSequence);
    step.confirmed = 0;
    step.run = static_cast<uint8_t>(run);
    int32_t x = g_player->x;
    int32_t y = g_player->y;
    if (queue.count > 0) {
        const WalkStep& previous = queue.steps[queue.count - 1];
        step.facingBefore = previous.direction;
        x = previous.x;
        y = previous.y;
    } else {
        step.facingBefore = static_cast<uint8_t>(g_player->direction & 7);
    }
    step.direction = static_cast<uint8_t>(direction & 7);
    if (IsMove(step)) {
        int32_t dx = 0;
        int32_t dy = 0;
        WalkDirectionDelta(direction, dx, dy);
        x += dx;
        y += dy;
    }
    step.x = static_cast<int16_t>(x);
    step.y = static_cast<int16_t>(y);
    step.z = static_cast<int16_t>(newZ);
    step.drop = IsMove(step) && g_player->z - newZ > kDropOver ? 1 : 0;
    return step;
}

/// Step 6 of a request: with avoid-obstacles on, a blocked step tries straight ahead, then a turn to
/// either side. False when nothing passes.
bool TryAlternatives(int32_t& direction, int32_t& newZ, bool& door, bool noTurn) {
    const int32_t facing = g_player->direction & 7;
    if (facing != direction) {
        int32_t d = facing;
        if (CheckStepDirection(d, newZ, true, door, noTurn)) {
            direction = d;
            return true;
        }
    }
    for (const int32_t side : {(direction + 7) & 7, (direction + 1) & 7}) {
        int32_t d = side;
        if (CheckStepDirection(d, newZ, false, door, noTurn)) {
            direction = d;
            return true;
        }
    }
    return false;
}

void ShowOverPlayer(const char* text, int32_t hue, int32_t font) {
    if (g_player != nullptr) ShowObjectOverheadText(g_player->serial, text, hue, font);
}

bool IsPilotingMulti() { return PilotedMultiSerial != 0; }

void LandHard(const WalkQueue& queue) {
    if (g_player->IsGhost() || g_player->IsFlying() || queue.fallStartZ - queue.fallTargetZ < kOuchDrop) return;
    ShowOverPlayer(kOuchText, g_playerSpeech.speechHue, g_playerSpeech.speechFont);
    const bool female = g_player->graphic == 401 || g_player->graphic == 606;
    const int32_t sound =
        (female ? kFemaleOuchSound : kOuchSound) + static_cast<int32_t>(NextRandom() % kOuchSoundCount);
    const WorldBoundary& boundary = GetWorldBoundary();
    boundary.playSound(sound, g_player);
}

/// Step 2 of the tick: the player at rest or moving, as the queue says.
void UpdateRestState(WalkQueue& queue) {
    if (g_player->placed == 0) return;
    if (queue.count == 0 && g_player->standing == 0) {
        g_player->Unplace();
        g_player->standing = 1;
        queue.walkAnimFrame = kRestAnimFrame;
        g_player->Place();
    } else if (queue.count != 0 && g_player->standing != 0) {
        g_player->Unplace();
        g_player->standing = 0;
        g_player->Place();
    }
}

/// Step 8 of the tick: what follows the player's screen position.
void FollowScreenMove(int32_t dx, int32_t dy) {
    if (dx == 0 && dy == 0) return;
    const WorldBoundary& boundary = GetWorldBoundary();
    if (std::abs(dx) < GetGameViewWidth() && std::abs(dy) < GetGameViewHeight() / 2) {
        // The corner moved by (dx, dy): the drawn picture moves the other way.
        ScrollWorldView(-dx, -dy);
    } else {
        InvalidateWorldView();
    }
    boundary.playerScreenMoved(dx, dy);
}

}  // namespace

void StopClientFollow() {
    if (g_player == nullptr || g_player->followState[CPlayer::kFollowFlag] == 0) return;
    ShowOverPlayer(kStoppedFollowingText, 0, kSystemFont);
    g_player->followState[CPlayer::kFollowFlag] = 0;
    g_player->followState[CPlayer::kFollowedSerial] = 0;
}

// ---- Requests ----

void RequestWalk(int32_t screenDirection, int32_t run, int32_t check) {
    WalkQueue& queue = GetWalkQueue();
    // 1. Only with a player, a connection, the walk not blocked and room in the queue.
    if (g_player == nullptr || queue.walkBlocked != 0 || queue.count >= queue.maxStepsAhead || !HasConnection())
        return;
    // 2. No multi moves yet, so the player is never on a moving one.
    const bool onMovingMulti = FindMovingMultiHolding(*g_player) != 0;
    if (onMovingMulti) {
        if (queue.count >= 1) return;
        queue.maxStepsAhead = std::min(queue.maxStepsAhead, 1);
    } else if (queue.maxStepsAhead == 1) {
        queue.maxStepsAhead = kDefaultMaxStepsAhead;
    }
    // 3. A frozen player, or one that may not walk, stays.
    if ((g_player->statusFlags & kStatusFrozen) != 0 || (g_player->movementMode & kModeNoWalk) != 0) return;
    // 4. Mouse walking with avoid-obstacles keeps the walker from turning on the spot.
    const bool noTurn = AvoidObstacles && IsMouseWalking() && !onMovingMulti;
    // 5.-6. The step in the asked direction, or with avoid-obstacles one of its neighbours.
    int32_t d = (screenDirection + 7) & 7;
    int32_t newZ = kNoZ;
    bool door = false;
    if (!CheckStepDirection(d, newZ, check != 0, door, noTurn)) {
        if (!AvoidObstacles || door || onMovingMulti) return;
        if (!TryAlternatives(d, newZ, door, noTurn)) return;
    }
    // 7. Only a step with a height to stand on.
    if (newZ == kNoZ) return;
    // 8. Running as the options, the movement mode and the stamina allow; the step joins the queue.
    int32_t stepRun = AlwaysRun ? 1 : ResolveRun(run);
    if ((g_player->movementMode & kModeNoRun) != 0) stepRun = 0;
    if (!g_player->IsGhost() && g_player->stamina <= 1) stepRun = 0;
    WalkStep& step = FillStep(queue, d, newZ, stepRun);
    // 9. The request goes to the server with the next sequence number.
    ++queue.count;
    PacketBuffer<8> packet;
    BuildWalkRequestPacket(packet, static_cast<uint8_t>(step.direction | (stepRun != 0 ? kRunningBit : 0)),
                           step.sequence, TakeFastWalkKey());
    SendPacket(packet);
    ++queue.pendingWalkCount;
    AdvanceSequence(queue);
    g_lastWalkRequestTime = Now();
    // 10. Containers out of sight close, the bank box too.
    CloseUnseenContainers(true);
}

void WalkOrFollowStep(int32_t screenDirection, int32_t run) {
    if (g_player == nullptr || g_player->detached != 0) return;
    if (IsPilotingMulti()) {
        SteerMulti(screenDirection, run);
        return;
    }
    StopClientFollow();
    const WalkQueue& queue = GetWalkQueue();
    if (queue.walkBlocked == 0 && queue.shownIndex == queue.count) RequestWalk(screenDirection, run, 1);
}

void WalkCommand(int32_t screenDirection, uint32_t flags) {
    if (g_player == nullptr || g_player->detached != 0 || IsPilotingMulti()) return;
    StopClientFollow();
    if ((flags & 0x40000000u) != 0) {
        WalkOrFollowStep(screenDirection, KeyboardRunState);
    } else {
        RequestWalk(screenDirection, KeyboardRunState, 1);
    }
}

void ConfirmWalk(uint8_t sequence) {
    WalkQueue& queue = GetWalkQueue();
    // 1. One request fewer awaits its answer.
    if (queue.pendingWalkCount > 0) --queue.pendingWalkCount;
    // 2. The step with that sequence; an unknown one asks for a resync.
    int32_t index = -1;
    for (int32_t i = 0; i < queue.count; ++i) {
        if (queue.steps[i].sequence == sequence) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        RequestWalkResync();
        return;
    }
    // 3. The confirmed position moves by the step.
    MoveConfirmedPosition(queue.steps[index]);
    // 4. Not shown yet: it stays until it is.
    if (index >= queue.shownIndex) {
        queue.steps[index].confirmed = 1;
        return;
    }
    // 5. Shown, but an older step is still unanswered.
    if (index != 0) {
        RequestWalkResync();
        return;
    }
    // 6. The oldest step, shown and answered, leaves the queue.
    RemoveFirstStep(queue);
    --queue.shownIndex;
}

void RequestWalkResync() {
    WalkQueue& queue = GetWalkQueue();
    if (queue.resyncSent == 0) {
        PacketBuffer<4> packet;
        BuildPacket22(packet);
        SendPacket(packet);
        queue.resyncSent = 1;
    }
    queue.walkBlocked = 1;
    queue.shownIndex = 0;
    queue.count = 0;
}

void ResetPlayerPosition(int32_t sequence, int32_t x, int32_t y, int32_t z) {
    WalkQueue& queue = GetWalkQueue();
    queue.pendingWalkCount = 0;
    if (g_player == nullptr) {
        queue.stepFrame = queue.walkSequence = queue.count = queue.shownIndex = 0;
        queue.walkBlocked = 0;
        return;
    }
    g_player->Unplace();
    queue.stepFrame = queue.walkSequence = queue.count = queue.shownIndex = 0;
    SetWalkScrollOffset(g_player->direction, 0);
    queue.walkBlocked = 0;
    if (sequence == -1) {
        g_player->x = static_cast<int16_t>(GetViewCentreX());
        g_player->y = static_cast<int16_t>(GetViewCentreY());
        g_player->Place();
        InvalidateWorldView();
        g_player->UpdateMovement();
    } else {
        SetViewCentre(x, y, z);
        g_player->x = static_cast<int16_t>(x);
        g_player->y = static_cast<int16_t>(y);
        g_player->z = static_cast<int16_t>(z);
        g_player->Place();
        InvalidateWorldView();
        g_player->UpdateMovement();
    }
    UpdateRoofHeight();
}

void ServerWalk(uint8_t direction) {
    WalkQueue& queue = GetWalkQueue();
    // 1. Only with a player and the walk not blocked; a full queue asks for a resync.
    if (g_player == nullptr || queue.walkBlocked != 0) return;
    if (queue.count >= queue.maxStepsAhead) RequestWalkResync();
    if (queue.count >= queue.maxStepsAhead || !HasConnection()) return;
    // 2. The step in the server's direction must pass.
    int32_t d = direction & 7;
    int32_t newZ = kNoZ;
    bool door = false;
    if (!CheckStepDirection(d, newZ, true, door, false) || newZ == kNoZ) return;
    // 3.-4. Queued as confirmed; nothing is sent.
    WalkStep& step = FillStep(queue, d, newZ, IsMouseNearViewCentre() ? 0 : 1);
    ++queue.count;
    AdvanceSequence(queue);
    MoveConfirmedPosition(step);
    step.confirmed = 1;
}

void ResetWalkState() {
    WalkQueue& queue = GetWalkQueue();
    queue.count = queue.shownIndex = queue.stepFrame = queue.walkAnimFrame = 0;
    queue.walkSequence = queue.currentRun = queue.walkBlocked = queue.followWait = 0;
    queue.pendingWalkCount = 0;
    queue.falling = 0;
    queue.lastSteerKey = kNoSteerKey;
    queue.maxStepsAhead = kDefaultMaxStepsAhead;
    g_scrollX = g_scrollY = 0;
}

void ClearWalkBlocked() { GetWalkQueue().walkBlocked = 0; }
void ClearWalkResyncSent() { GetWalkQueue().resyncSent = 0; }
bool IsWalkQueueEmpty() { return GetWalkQueue().count == 0; }

uint32_t GetLastWalkRequestTime() { return g_lastWalkRequestTime; }

// ---- The step tick ----

int32_t GetStepFrames(int32_t run) {
    if (g_player == nullptr) return 1;
    const AnimInfo timing = g_player->graphic < kAnimInfoCount ? AnimInfoTable[g_player->graphic] : AnimInfo{};
    const int32_t value = run != 0 ? timing.runTicks : timing.walkTicks;
    const WalkQueue& queue = GetWalkQueue();
    if (g_player->HasMountItem() || (g_player->movementMode & kModeFastSteps) != 0 || g_player->IsFlying())
        return value / 2;
    if (queue.falling != 0) return timing.walkTicks + 2 * ((queue.fallStartZ - queue.fallTargetZ) / kFallZPerTwoTicks);
    return value;
}

void SetWalkScrollOffset(int32_t direction, int32_t frame) {
    // The step table may hold 0 or less (a 1 halved when mounted, or a signed byte below 0): one tick is
    // the shortest step, so the division never sees it.
    const int32_t n = std::max(GetStepFrames(GetWalkQueue().currentRun), 1);
    StepPixelOffset(direction, frame, n, g_scrollX, g_scrollY);
    if (g_player != nullptr) {
        g_scrollX -= g_player->extraDrawOffsetX;
        g_scrollY -= g_player->extraDrawOffsetY;
    }
}

void GetWalkScrollOffset(int32_t* x, int32_t* y) {
    if (x != nullptr) *x = g_scrollX;
    if (y != nullptr) *y = g_scrollY;
}

void AdvancePlayerStep() {
    if (g_player == nullptr || g_player->detached != 0) return;
    WalkQueue& queue = GetWalkQueue();
    // 1. A step down marked as a drop makes the player fall.
    const bool hasShown = queue.shownIndex >= 0 && queue.shownIndex < queue.count;
    if (hasShown && queue.steps[queue.shownIndex].drop != 0) {
        queue.falling = 1;
        queue.fallStartZ = g_player->z;
        queue.fallTargetZ = queue.steps[queue.shownIndex].z;
    } else {
        queue.falling = 0;
    }
    // 2.-3. The player at rest or moving; a step shows only once it is answered while following waits.
    UpdateRestState(queue);
    if (!hasShown) return;
    if (queue.followWait != 0 && queue.steps[queue.shownIndex].confirmed == 0) return;
    // 4. The player's action ends (unless it is one of the two kept while walking) and it leaves its place.
    if (!(g_player->actionPlaying != 0 && (g_player->actionNumber == 9 || g_player->actionNumber == 10)))
        g_player->EndServerAction();
    InvalidateCarriedLights(*g_player);
    const int32_t oldX = g_player->x;
    const int32_t oldY = g_player->y;
    const int32_t oldZ = g_player->z;
    const WorldPoint oldCorner = ViewCorner;
    g_player->Unplace();
    g_player->lastUpdate = Now();
    // 5. The next frame of the step, which may be a footfall.
    ++queue.walkAnimFrame;
    g_player->PlayFootstep();
    ++queue.stepFrame;
    const int32_t n = GetStepFrames(queue.currentRun);
    // 6. At the step's last frame (or at once for a turn) the player takes the step's place.
    const WalkStep step = queue.steps[queue.shownIndex];
    if (queue.stepFrame >= n || !IsMove(step)) {
        if (queue.falling != 0) {
            LandHard(queue);
            queue.falling = 0;
        }
        queue.currentRun = step.run;
        queue.stepFrame = 0;
        g_player->running = step.run;
        g_player->direction = step.direction;
        if (IsMove(step)) {
            g_player->x = step.x;
            g_player->y = step.y;
            g_player->z = step.z;
            const WorldBoundary& boundary = GetWorldBoundary();
            if (boundary.isPlayerInsideDesign()) boundary.designStepDone();
        }
        if (step.confirmed != 0) {
            RemoveStep(queue, queue.shownIndex);
            CloseUnseenContainers(false);
        } else {
            ++queue.shownIndex;
        }
    }
    // 7. The view scrolls with the step's frame.
    SetWalkScrollOffset(step.direction, queue.stepFrame);
    g_player->UpdateMovement();
    // 8. The drawn picture follows the view's corner.
    FollowScreenMove(ViewCorner.x - oldCorner.x, ViewCorner.y - oldCorner.y);
    // 9. The player is placed again; a new position finds the roof height.
    g_player->Place();
    if (g_player->x != oldX || g_player->y != oldY || g_player->z != oldZ) UpdateRoofHeight();
}

void PlayerWalkTick(uint32_t /*elapsedMs*/) { AdvancePlayerStep(); }

int32_t GetPlayerWalkAnimFrame() { return GetWalkQueue().walkAnimFrame; }
void AdvancePlayerWalkAnimFrame() { ++GetWalkQueue().walkAnimFrame; }
bool IsPlayerStepInProgress() { return GetWalkQueue().stepFrame != 0; }
bool IsPlayerStepRunning() { return GetWalkQueue().currentRun != 0; }

int32_t GetPlayerDrawZ() {
    if (g_player == nullptr) return 0;
    const WalkQueue& queue = GetWalkQueue();
    // Standing still the figure stands at its z (the stair formulas give the same at rest).
    if (queue.stepFrame == 0 && queue.falling == 0) return g_player->z;
    return g_player->drawZ;
}

// ---- Steering ----

void SteerMulti(int32_t screenDirection, int32_t run) {
    if (g_player == nullptr || g_player->detached != 0 || !IsPilotingMulti()) return;
    WalkQueue& queue = GetWalkQueue();
    // 1. The speed: 2 running, else 1.
    const bool running = ResolveRun(run) != 0;
    uint8_t speed = running || AlwaysRun ? 2 : 1;
    uint8_t d = 0;
    // 2. Direction -1 stops in the last direction; the same key again sends nothing.
    if (screenDirection == -1) {
        speed = 0;
        d = static_cast<uint8_t>(queue.lastSteerKey & 7);
        queue.lastSteerKey = kNoSteerKey;
    } else {
        d = static_cast<uint8_t>(screenDirection == 0 ? 7 : (screenDirection - 1) & 7);
        const uint8_t key = static_cast<uint8_t>(d | (running ? kRunningBit : 0));
        if (key == queue.lastSteerKey) return;
        queue.lastSteerKey = key;
    }
    // 3. The steering request goes to the server.
    PacketBuffer<16> packet;
    BuildSteerMultiPacket(packet, g_player->serial, d, speed);
    SendPacket(packet);
}

void StopSteeringMulti() {
    if (g_player != nullptr && g_player->detached == 0 && IsPilotingMulti()) SteerMulti(-1, 0);
}

// ---- Fast-walk keys ----

uint32_t TakeFastWalkKey() {
    if (g_player == nullptr) return 0;
    for (uint32_t& key : g_player->fastWalkKeys) {
        if (key != 0) {
            const uint32_t taken = key;
            key = 0;
            return taken;
        }
    }
    return 0;
}

void StoreFastWalkKeys(const uint32_t keys[5]) {
    if (g_player == nullptr) return;
    for (int i = 0; i < 5; ++i)
        g_player->fastWalkKeys[i] = keys[i];
}

void AddFastWalkKey(uint32_t key) {
    if (g_player == nullptr) return;
    for (uint32_t& slot : g_player->fastWalkKeys) {
        if (slot == 0) {
            slot = key;
            return;
        }
    }
}

// ---- Clock ----

void SetMovementClockSource(MovementClockFn source) { g_clockSource = source; }

uint64_t GetMovementClock() { return g_clockSource != nullptr ? g_clockSource() : SystemMilliseconds(); }

void OnClockSync(uint64_t t1, uint64_t t2, uint64_t t3) {
    const uint64_t t4 = GetMovementClock();
    WalkQueue& queue = GetWalkQueue();
    queue.clockReportSent = 0;
    // The server's values are arbitrary: add modulo 2^64 (no signed overflow) and read the result as signed.
    const auto difference = static_cast<int64_t>((t3 + t4) - (t1 + t2));
    if (difference < kClockTolerance) return;
    if (queue.clockReportSent == 0) {
        PacketBuffer<16> packet;
        BuildPacketF1(packet, t4);
        SendPacket(packet);
        queue.clockReportSent = 1;
    }
}

void SetWalkRandomSource(WalkRandomFn source) { g_random = source; }
