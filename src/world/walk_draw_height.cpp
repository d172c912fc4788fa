// The drawing height of a stepping mobile (stairs climbed and ledges fallen smoothly) and the view corner
// that keeps the player at the centre.
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "world/cell_grid.h"
#include "world/facet_map.h"
#include "world/mobile.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/walk_queue.h"
#include "world/walkability.h"
#include "world/walking.h"
#include "world/world_object.h"

namespace {

constexpr uint64_t kStairKindMask = 0xC0000000ull;
constexpr uint64_t kStairTurnedRight = 0x40000000ull;
constexpr uint64_t kStairTurnedLeft = 0x80000000ull;
constexpr uint64_t kStairTurnedBack = 0xC0000000ull;

// The approach table: for the direction of a step, the direction used for the half of the step spent on
// the new tile. A walker arriving on a tile comes from the opposite side, so its height there follows the
// reverse direction: with the stair formulas below, walking over a stair piece then rises (or falls)
// monotonically - bottom, a quarter, the middle at the centre, three quarters, the top.
constexpr int32_t kApproachDirection[8] = {4, 5, 6, 7, 0, 1, 2, 3};

/// The first world object in the cell of (x, y) whose top is z.
const CObj* FindObjectWithTop(int32_t x, int32_t y, int32_t z) {
    for (const CDrawItem* item = CellHead(x, y); item != nullptr; item = item->nextInCell) {
        if (item->IsObj() && item->GetTopZ() == z) return static_cast<const CObj*>(item);
    }
    return nullptr;
}

/// The height on a stair piece at a phase of the step, by the kind of approach.
int32_t StairHeight(int32_t z, int32_t height, int32_t phase, int32_t kind) {
    switch (kind & 7) {
        case 0:
        case 1:
        case 7:
            if (phase == 1) return z + height - height / 4;
            if (phase == 2) return z + height;
            return z + height / 2;
        case 3:
        case 4:
        case 5:
            if (phase == 1) return z + height / 4;
            if (phase == 2) return z;
            return z + height / 2;
        default:
            return z + height / 2;
    }
}

int32_t Interpolate(int32_t from, int32_t to, int32_t k, int32_t n) {
    if (k < 2) return from;
    const int32_t span = (to - from) * (k - 2);
    return from + (n == 2 ? span : span / (n - 2));
}

/// The height of a bridge object by its stair flags.
int32_t StairObjectHeight(const CObj& object, int32_t phase, int32_t kind) {
    const uint64_t stair = object.GetTileFlags() & kStairKindMask;
    const int32_t height = object.GetHeight();
    if (stair == kStairTurnedRight) return StairHeight(object.z, height, phase, (kind - 2) & 7);
    if (stair == kStairTurnedLeft) return StairHeight(object.z, height, phase, (kind + 2) & 7);
    if (stair == kStairTurnedBack) return StairHeight(object.z, height, phase, (kind - 4) & 7);
    return object.GetTopZ();
}

/// Steps 2-4 of both forms: the object under the walker decides, else the fall, else z.
int32_t DrawHeightAt(int32_t x, int32_t y, int32_t z, int32_t phase, int32_t kind, bool falling,
                     int32_t fallFrom, int32_t fallTo, int32_t k, int32_t n) {
    const CObj* object = FindObjectWithTop(x, y, z);
    if (object != nullptr && (object->GetTileFlags() & kTileFlagBridge) != 0)
        return StairObjectHeight(*object, phase, kind);
    if (falling) return Interpolate(fallFrom, fallTo, k, n);
    return object != nullptr ? object->GetTopZ() : z;
}

}  // namespace

void CMobile::UpdateMovement() {
    const int32_t n = StepFrames();
    const int32_t p = stepFramesLeft;
    const int32_t r = n - p;
    int32_t tileX = x;
    int32_t tileY = y;
    int32_t tileZ = z;
    int32_t kind = direction & 7;
    int32_t phase = 0;
    if (p == 0) {
        phase = 0;
    } else if (p > n / 2) {
        tileX = stepStartX;
        tileY = stepStartY;
        tileZ = stepStartZ;
        phase = r;
    } else {
        kind = kApproachDirection[direction & 7];
        phase = p;
    }
    drawZ = DrawHeightAt(tileX, tileY, tileZ, phase, kind, zDrop != 0, z + zDropAmount, z, r, n);
}

void CPlayer::UpdateMovement() {
    const WalkQueue& queue = GetWalkQueue();
    const int32_t m = queue.stepFrame;
    const bool showing = queue.shownIndex >= 0 && queue.shownIndex < queue.count;
    int32_t tileX = x;
    int32_t tileY = y;
    int32_t tileZ = z;
    int32_t kind = direction & 7;
    int32_t phase = m;
    if (m > 2 && showing) {
        const WalkStep& step = queue.steps[queue.shownIndex];
        int32_t dx = 0;
        int32_t dy = 0;
        WalkDirectionDelta(step.direction, dx, dy);
        tileX += dx;
        tileY += dy;
        tileZ = step.z;
        kind = kApproachDirection[direction & 7];
        phase = 4 - m;
    }
    drawZ = DrawHeightAt(tileX, tileY, tileZ, phase, kind, queue.falling != 0, queue.fallStartZ,
                         queue.fallTargetZ, queue.stepFrame, GetStepFrames(running));
    // The view corner: the player's tile and its step scroll at the centre of the game view.
    int32_t scrollX = 0;
    int32_t scrollY = 0;
    GetWalkScrollOffset(&scrollX, &scrollY);
    const int32_t mapWidth = GetMapState().mapWidth;
    ViewCorner.x = (x + mapWidth - y) * 22 + scrollX - GetGameViewHalfWidth() + 1;
    ViewCorner.y = (x + y) * 22 + scrollY - drawZ * 4 - GetGameViewHalfHeight() + 23;
}
