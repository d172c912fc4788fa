// The walkability test: obstacle lists, the floor of the tile left, the target test and the step test.
#include "world/walkability.h"

#include <algorithm>
#include <cstdlib>

#include "world/cell_grid.h"
#include "world/draw_item.h"
#include "world/facet_map.h"
#include "world/item.h"
#include "world/land_tile.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/picking.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/walk_queue.h"
#include "world/world_boundary.h"
#include "world/world_object.h"

namespace {

// Decides whether a step can be taken and at what height it ends. `CheckStepDirection` starts from
// where the queued steps will leave the player and tests the neighbouring tiles;
// `WalkabilityPathStep` tests one tile from a position the caller gives. Both rely on
// `CheckWalkTarget`, which takes the floor and reach from the tile left, gathers and sorts the
// target tile's obstacles, and looks for a surface within reach with head room above it. The
// walker's mode decides which flags each land tile or object contributes.
constexpr int32_t kNoZ = -128;
constexpr int32_t kCeilingZ = 128;
constexpr int32_t kStepUp = 2;
constexpr int32_t kHeadRoom = 16;
constexpr int32_t kDoorReach = 3;
constexpr int32_t kHoverReach = 25;
constexpr int32_t kMobileHeight = 16;
constexpr int32_t kNoWrapFromX = 5120;

constexpr uint64_t kTileWet = 0x80;
constexpr uint16_t kSwimmingMount = 0x3EB3;
constexpr uint16_t kGhostlyBody = 0x3DB;
constexpr uint8_t kStatusIgnoreMobiles = 0x10;
constexpr uint8_t kStatusMovable = 0x20;
constexpr uint8_t kLightItemWeight = 90;

// Indexed by direction, clockwise from north at 0, with y growing southwards. Odd indices are the
// diagonals, which `CheckStepDirection` relies on.
constexpr int32_t kDelta[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

/// Graphics a ghost walks through whatever their flags say.
bool IsGhostPassable(int32_t graphic) {
    return graphic == 0x692 || graphic == 0x6F5 || graphic == 0x6F6 || graphic == 0x846 || graphic == 0x873;
}

// The item must be a map tile: whatever is not stretched land is cast to the flat land class
// without a further test.
int32_t LandGraphicOf(const CDrawItem& item) {
    if (item.IsStretchedLand()) return static_cast<const CStretchedLandObj&>(item).graphic;
    return static_cast<const CLandTileObj&>(item).graphic;
}

// Returns false and adds nothing once the list is full. Heights are narrowed to 16 bits.
bool AddEntry(TileObstacleList& list, uint64_t flags, int32_t z, int32_t top, int32_t height,
              const CDrawItem* object) {
    if (list.count >= kMaxTileObstacles) return false;
    TileObstacle& entry = list.entries[list.count++];
    entry.flags = flags;
    entry.z = static_cast<int16_t>(z);
    entry.top = static_cast<int16_t>(top);
    entry.height = static_cast<int16_t>(height);
    entry.object = object;
    return true;
}

uint64_t LandWalkFlags(uint64_t land, WalkerMode mode) {
    if (mode == WalkerMode::AllSurfaces) return kWalkBlocks | kWalkSurface | kWalkBridge;
    if (mode == WalkerMode::Swimming) return (land & kTileWet) != 0 ? 0x640 : kWalkBlocks;
    // Impassable land gets the blocking flag alone, so it takes up space but is never offered as a
    // surface.
    uint64_t flags = (land & kTileFlagImpassable) != 0 ? kWalkBlocks : 0x640;
    if (mode == WalkerMode::Flying) flags |= land & kWalkHoverSurface;
    return flags;
}

// Zero: the object does not count.
uint64_t ObjectWalkFlags(const CObj& object, WalkerMode mode) {
    const uint64_t f = object.GetTileFlags();
    if (mode == WalkerMode::AllSurfaces) return kWalkSurface | kWalkBridge;
    if (mode == WalkerMode::Swimming) return (f & kTileWet) != 0 ? kWalkSurface | kWalkBridge : 0;
    uint64_t flags = 0;
    // A plain surface blocks too: its underside limits the head room below it, and its top becomes
    // the base of the next gap. An impassable object gets no surface or bridge flag even when its
    // tile data has one.
    if ((f & (kTileFlagImpassable | kTileFlagSurface)) != 0) flags = kWalkBlocks;
    if ((f & kTileFlagImpassable) == 0) flags |= f & (kWalkSurface | kWalkBridge);
    const int32_t graphic = object.TileGraphic();
    if (mode == WalkerMode::Ghost) {
        const bool lightItem =
            object.IsDynamic() && (static_cast<const CItem&>(object).statusFlags & kStatusMovable) == 0 &&
            GetStaticTileRecord(graphic).weight <= kLightItemWeight;
        // Only the blocking flag is removed. An object that is also a surface or bridge can still
        // carry the ghost.
        if (IsGhostPassable(graphic) || (f & kWalkDoor) != 0 || lightItem) flags &= ~kWalkBlocks;
    }
    // Applies to dynamic items only, in every mode that gets this far, not just to ghosts.
    if (object.IsDynamic() && ((graphic >= 0x3946 && graphic <= 0x3964) || graphic == 0x82))
        flags &= ~kWalkBlocks;
    if (mode == WalkerMode::Flying) flags |= f & kWalkHoverSurface;
    // The door bit goes with the entry so that the target test can report a door near the walker.
    flags |= f & kWalkDoor;
    return flags;
}

// Mobiles count only on facet 0. For a walking player they block only while stamina is below its
// maximum; at full stamina they are passed over, as are ghosts and mobiles with the ignore flag.
void AddMobiles(TileObstacleList& list, int32_t x, int32_t y, WalkerMode mode) {
    if (GetMapState().currentFacet != 0 || g_player == nullptr) return;
    if ((g_player->statusFlags & kStatusIgnoreMobiles) != 0) return;
    if (mode == WalkerMode::Ghost || mode == WalkerMode::AllSurfaces) return;
    const bool fullStamina = g_player->stamina == g_player->maxStamina;
    for (CMobile* mobile = MobileListHead; mobile != nullptr; mobile = mobile->mobileNext) {
        if (mobile == g_player || mobile->x != x || mobile->y != y) continue;
        // In the swimming and flying modes the entry keeps no flags, so it neither blocks nor
        // offers a surface.
        uint64_t flags = 0;
        if (mode == WalkerMode::Walking) {
            if (fullStamina || mobile->IsGhost() || (mobile->statusFlags & kStatusIgnoreMobiles) != 0) continue;
            flags = kWalkBlocks;
        }
        // The entry carries no object pointer, so readers must test for null. A blocking mobile at
        // z 0 fills 0 to 16 and hides ground at 0 from the surface search, which closes the tile.
        if (!AddEntry(list, flags, mobile->z, mobile->z + kMobileHeight, kMobileHeight, nullptr)) return;
    }
}

/// Where the player would stand after the queued steps not yet shown, and which way it would face.
struct PredictedPosition {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    int32_t facing = 0;
};

// Every move not yet shown counts, confirmed or not, so that the tile tested is the one the request asks
// for (a new record starts from the previous record's target whatever its state).
PredictedPosition PredictPlayerPosition() {
    PredictedPosition p;
    p.x = g_player->x;
    p.y = g_player->y;
    p.z = g_player->z;
    p.facing = g_player->direction & 7;
    const WalkQueue& queue = GetWalkQueue();
    // The last record gives the facing even if it has been shown already, because the loop below
    // covers only the moves still to be shown.
    if (queue.count > 0) p.facing = queue.steps[queue.count - 1].direction & 7;
    for (int32_t i = std::max(queue.shownIndex, 0); i < queue.count; ++i) {
        const WalkStep& step = queue.steps[i];
        // A record whose direction differs from the facing before it is a turn and moves nothing.
        // With two unshown moves east the predicted x is the player's x plus 2.
        if (step.direction != step.facingBefore) continue;
        int32_t dx = 0;
        int32_t dy = 0;
        WalkDirectionDelta(step.direction, dx, dy);
        p.x += dx;
        p.y += dy;
        p.z = step.z;
    }
    return p;
}

void WrapTarget(const PredictedPosition& from, int32_t& x, int32_t& y) {
    // Wrapping depends on where the step starts, not on the target. A size of 0 switches it off
    // for that axis, and one lap is enough because a step moves by one tile at most: x -1 with a
    // width of 5120 becomes 5119.
    if (from.x >= kNoWrapFromX) return;
    const MapState& map = GetMapState();
    if (map.wrapWidth > 0) {
        if (x < 0) x += map.wrapWidth;
        else if (x >= map.wrapWidth) x -= map.wrapWidth;
    }
    if (map.wrapHeight > 0) {
        if (y < 0) y += map.wrapHeight;
        else if (y >= map.wrapHeight) y -= map.wrapHeight;
    }
}

WalkTargetResult TestNeighbour(const PredictedPosition& from, int32_t direction) {
    int32_t dx = 0;
    int32_t dy = 0;
    WalkDirectionDelta(direction, dx, dy);
    int32_t x = from.x + dx;
    int32_t y = from.y + dy;
    WrapTarget(from, x, y);
    return CheckWalkTarget(x, y, from.z, direction & 7);
}

}  // namespace

// Only the low three bits count, so a value outside 0-7 cannot index past the table.
void WalkDirectionDelta(int32_t direction, int32_t& dx, int32_t& dy) {
    dx = kDelta[direction & 7][0];
    dy = kDelta[direction & 7][1];
}

bool IsVoidLandGraphic(int32_t graphic) {
    return graphic == 2 || (graphic >= 430 && graphic <= 437) || graphic == 475;
}

int32_t GetLandZTowards(const CDrawItem& land, int32_t direction) { return land.GetZAt(direction & 7); }

// The order decides: being a ghost overrides a mount, and a mount overrides flying. `AllSurfaces`
// is never chosen here.
WalkerMode GetWalkerMode() {
    if (g_player == nullptr) return WalkerMode::Walking;
    if (g_player->IsGhost() || g_player->graphic == kGhostlyBody) return WalkerMode::Ghost;
    const CItem* mount = g_player->GetEquipment(CMobile::kMountLayer);
    if (g_player->mounted != 0 && mount != nullptr) {
        return mount->graphic == kSwimmingMount ? WalkerMode::Swimming : WalkerMode::Walking;
    }
    if (g_player->IsFlying()) return WalkerMode::Flying;
    return WalkerMode::Walking;
}

// Fills the list from the top of the cell downwards, so a caller that needs the lowest first must
// sort it. Collection stops quietly when the list is full.
int32_t CollectTileObstacles(TileObstacleList& list, int32_t x, int32_t y, WalkerMode mode) {
    list.count = 0;
    for (const CDrawItem* item = TopItemOfCell(x, y); item != nullptr && list.count < kMaxTileObstacles;
         item = item->prevInCell) {
        if (item->IsMissile()) continue;
        if (item->IsMapTile()) {
            // Void land and the land of a missing block (past the map's edge) give nothing to stand on.
            const int32_t graphic = LandGraphicOf(*item);
            if (IsVoidLandGraphic(graphic) || graphic == kMissingLandGraphic) continue;
            const uint64_t land = GetLandTileRecord(graphic).flags;
            const int32_t z = item->GetZ();
            const int32_t top = item->GetTopZ();
            // The land's height is the span between its two z values, so land from 0 to 10 is
            // entered with height 10.
            AddEntry(list, LandWalkFlags(land, mode), z, top, top - z, item);
            continue;
        }
        // Mobiles in the cell are skipped because `AddMobiles` enters them under its own rules.
        if (!item->IsObj() || item->IsPlayer() || item->IsMobile()) continue;
        const CObj& object = static_cast<const CObj&>(*item);
        const uint64_t flags = ObjectWalkFlags(object, mode);
        if (flags == 0) continue;
        AddEntry(list, flags, object.z, object.GetTopZ(), object.GetHeight(), item);
    }
    AddMobiles(list, x, y, mode);
    return list.count;
}

// Takes the target tile and steps back by the direction to find the tile being left. `floor`
// receives the level the walker stands on, or -128 if none was found, and `reach` the highest
// level it can step up to. Either pointer may be null.
void GetSourceFloor(int32_t x, int32_t y, int32_t z, int32_t direction, WalkerMode mode, int32_t* floor,
                    int32_t* reach) {
    int32_t dx = 0;
    int32_t dy = 0;
    WalkDirectionDelta(direction, dx, dy);
    TileObstacleList list;
    CollectTileObstacles(list, x - dx, y - dy, mode);
    int32_t bottom = kNoZ;
    int32_t up = z;
    for (int32_t i = 0; i < list.count; ++i) {
        const TileObstacle& q = list.entries[i];
        if (q.object != nullptr && q.object->IsMapTile() && q.top <= z) {
            // Uses the land's height towards the direction of travel, so sloping ground raises the
            // floor and reach on its high side.
            const int32_t e = GetLandZTowards(*q.object, direction);
            bottom = std::max(bottom, e);
            up = std::max(up, e);
            continue;
        }
        if ((q.flags & kWalkBlocks) != 0 && q.top <= z) bottom = std::max(bottom, static_cast<int32_t>(q.top));
        // Standing on a bridge piece extends the reach to its full height and lowers the floor to
        // its base. At z 5 on a piece with z 0, height 10 and top 5, the reach is 10 + 2 = 12 and
        // the floor is at most 0 at that point.
        if ((q.flags & kWalkBridge) != 0 && q.top == z) {
            up = std::max(up, q.z + q.height);
            bottom = std::min(bottom, static_cast<int32_t>(q.z));
        }
    }
    if (floor != nullptr) *floor = bottom;
    if (reach != nullptr) *reach = up + kStepUp;
}

// At equal z the flatter entry comes first, so ground precedes an object standing on it.
bool CompareTileObstacles(const TileObstacle& a, const TileObstacle& b) {
    if (a.z != b.z) return a.z < b.z;
    return a.height < b.height;
}

// `x` and `y` name the target tile, while `z` is the walker's height on the tile it leaves.
WalkTargetResult CheckWalkTarget(int32_t x, int32_t y, int32_t z, int32_t direction) {
    WalkTargetResult result;
    // 1. Inside the house being designed every step passes.
    const WorldBoundary& boundary = GetWorldBoundary();
    if (boundary.isPlayerInsideDesign()) {
        result.passes = true;
        result.newZ = z;
        return result;
    }
    // 2. The floor under the walker and how high it reaches; the target tile's obstacles, lowest first, under
    // a ceiling.
    const WalkerMode mode = GetWalkerMode();
    int32_t floor = kNoZ;
    int32_t reach = z;
    GetSourceFloor(x, y, z, direction, mode, &floor, &reach);
    TileObstacleList list;
    CollectTileObstacles(list, x, y, mode);
    std::stable_sort(list.entries, list.entries + list.count, CompareTileObstacles);
    // Added after the sort so that it stays last. Surfaces are searched only when a blocker is
    // met, and this one makes sure the open space above the topmost surface is looked at.
    TileObstacle& ceiling = list.entries[list.count++];
    ceiling = TileObstacle{kWalkBlocks, kCeilingZ, kCeilingZ, kCeilingZ, nullptr};
    // 3. The walker stands at least on its floor.
    if (z < floor) z = floor;
    // The first gap is measured from the walker's floor, so space below that floor does not count
    // as head room.
    int32_t lastTop = floor;
    int32_t maxTop = kNoZ;
    int32_t best = 1000000;
    // 4. Each blocking obstacle with head room below it offers the surface under it nearest the walker's
    // height; a door near marks the result, a hover surface takes a flyer at once.
    for (int32_t i = 0; i < list.count; ++i) {
        const TileObstacle& q = list.entries[i];
        if ((q.flags & kWalkDoor) != 0 && q.z >= z - kDoorReach && q.z <= z + kDoorReach) result.doorNear = true;
        // Accepted at once, without looking at the obstacles still to come in the list.
        if ((q.flags & kWalkHoverSurface) != 0 && mode == WalkerMode::Flying && std::abs(q.top - z) <= kHoverReach) {
            result.newZ = q.top == kNoZ ? maxTop : q.top;
            result.passes = true;
            return result;
        }
        if ((q.flags & kWalkBlocks) == 0) continue;
        // On flat ground at z 0 the land leaves `lastTop` at 0; the ceiling then gives a gap of
        // 128, and the land is found as a surface at distance 0.
        if (q.z - lastTop >= kHeadRoom) {
            for (int32_t k = i - 1; k >= 0; --k) {
                const TileObstacle& r = list.entries[k];
                if ((r.flags & (kWalkSurface | kWalkBridge)) == 0) continue;
                // A surface lower than the top of a blocker already passed is covered by it and
                // cannot be used. The second test asks for 16 units between this surface and the
                // blocker above.
                if (r.top < maxTop || q.z - r.top < kHeadRoom) continue;
                // A surface must have its top within reach, a bridge only its base. From z 0 with
                // a reach of 2, an object from 0 to 6 is refused as a plain surface but climbed as
                // a bridge, giving a new height of 6.
                const bool inReach = ((r.flags & kWalkSurface) != 0 && r.top <= reach) ||
                                     ((r.flags & kWalkBridge) != 0 && r.z <= reach);
                if (!inReach) continue;
                const int32_t distance = std::abs(z - r.top);
                // The strict comparison keeps the first surface found when two are equally near.
                if (distance < best) {
                    best = distance;
                    result.newZ = r.top;
                }
            }
        }
        // The maximum keeps a low object inside a taller one from opening a false gap: after a
        // wall up to 20, an item with top 6 leaves the value at 20.
        lastTop = std::max(lastTop, static_cast<int32_t>(q.top));
        maxTop = std::max(maxTop, static_cast<int32_t>(q.top));
    }
    // 5. A surface was found: the step passes at its height.
    result.passes = result.newZ != kNoZ;
    return result;
}

// True means a request can be made, either a move or a turn on the spot; `newZ` is meaningful only
// then. `direction` changes only when a diagonal is bent to one side. `door` is only ever set
// here, so the caller must clear it first.
bool CheckStepDirection(int32_t& direction, int32_t& newZ, bool check, bool& door, bool noTurn) {
    if (g_player == nullptr) return false;
    const PredictedPosition from = PredictPlayerPosition();
    int32_t d = direction & 7;
    // 2. A pure turn.
    if (!check) {
        // Turning to the way already faced would change nothing.
        if (d == from.facing || noTurn) return false;
        newZ = from.z;
        return true;
    }
    // 4. A straight step.
    if ((d & 1) == 0) {
        const WalkTargetResult target = TestNeighbour(from, d);
        door = door || target.doorNear;
        if (target.passes) {
            // A direction other than the current facing means a turn comes first, so the height
            // stays that of the present tile.
            newZ = d == from.facing ? target.newZ : from.z;
            return true;
        }
        // A blocked walker may still turn towards the obstacle, unless it faces it already or
        // turns are refused.
        if (d == from.facing || noTurn) return false;
        newZ = from.z;
        return true;
    }
    // 5. A diagonal: the target, then its two sides.
    const WalkTargetResult target = TestNeighbour(from, d);
    // Adding 7 and masking steps back by one without going negative: direction 1 has sides 0 and
    // 2, direction 7 has sides 6 and 0.
    const WalkTargetResult left = TestNeighbour(from, (d + 7) & 7);
    const WalkTargetResult right = TestNeighbour(from, (d + 1) & 7);
    door = door || target.doorNear || left.doorNear || right.doorNear;
    // Both sides must be open as well, so a diagonal never cuts across a blocked corner.
    if (target.passes && left.passes && right.passes) {
        newZ = target.newZ;
        return true;
    }
    int32_t sideZ = 0;
    // Slides along the obstacle, preferring the clockwise side when both are open: a blocked step
    // in direction 1 becomes 2, or 0 if 2 is closed.
    if (right.passes) {
        d = (d + 1) & 7;
        sideZ = right.newZ;
    } else if (left.passes) {
        d = (d + 7) & 7;
        sideZ = left.newZ;
    } else {
        if (d == from.facing || noTurn) return false;
        newZ = from.z;
        return true;
    }
    // Hands the bent direction back, so the caller requests the side that was tested and not the
    // original diagonal.
    direction = d;
    newZ = d == from.facing ? sideZ : from.z;
    return true;
}

// Ignores the walk queue and the facing and never bends a diagonal. `newZ` may be null; it is
// written even when the step fails, so the return value must be checked first.
bool WalkabilityPathStep(int32_t x, int32_t y, int32_t z, int32_t direction, int32_t* newZ) {
    const WalkTargetResult result = CheckWalkTarget(x, y, z, direction);
    if (newZ != nullptr) *newZ = result.newZ;
    return result.passes;
}
