// The design grid: recording a house's components in cells and the level passes that decide which of them
// are carried.
#include "house/design_grid.h"

#include <cstdlib>

#include "house/custom_house_state.h"
#include "house/support_table.h"
#include "server_windows/system_message.h"
#include "world/item.h"
#include "world/multi.h"
#include "world/object_lists.h"
#include "world/tile_data.h"
#include "world/world_object.h"

namespace {

/// A relative z from this height up is on level 0; each further level begins 20 higher.
constexpr int32_t kLevelStartZ[HouseDesignGrid::kLevels] = {7, 27, 47, 67};
/// Roof tiles begin their levels this much lower, the nine three-unit graphics twice as much.
constexpr int32_t kRoofLevelShift = 3;
/// Graphics that block objects in their cell and carry nothing more.
constexpr int32_t kFirstBlockingFloor = 6173;
// Inclusive: `AddTile` tests with <=, so 6173 and 6184 both block.
constexpr int32_t kLastBlockingFloor = 6184;

// The four cells that share an edge, as dx, dy. Floors pass support on over these only; in
// `MarkSupportAround` a roof also uses the diagonals.
constexpr int32_t kSideSteps[4][2] = {{0, 1}, {1, 0}, {-1, 0}, {0, -1}};

// Tests against the storage size, not against the house's width and height, so a neighbour just
// beyond the bounds may still be marked without leaving the array.
bool InRange(int32_t x, int32_t y) {
    return x >= 0 && x < HouseDesignGrid::kSize && y >= 0 && y < HouseDesignGrid::kSize;
}

const StaticTileRecord& TileOf(int32_t graphic) { return GetStaticTileRecord(graphic); }

bool HasRoofFlag(int32_t graphic) { return (TileOf(graphic).flags & kHouseRoofFlag) != 0; }

// Low tiles and everything with the surface flag count as floors, whatever their height. `AddTile`
// asks this before the roof flag, so a low tile with the roof flag lands in the floor slot.
bool IsFloorLike(int32_t graphic) {
    const StaticTileRecord& tile = TileOf(graphic);
    return tile.height < 2 || (tile.flags & kTileFlagSurface) != 0;
}

// The part of the floor-like tiles that has real height; such a tile also claims the cell above
// it.
bool IsTallStandable(int32_t graphic) {
    const StaticTileRecord& tile = TileOf(graphic);
    return tile.height >= 2 && (tile.flags & kTileFlagSurface) != 0;
}

}  // namespace

// Null for `None` and `Unusable`, which have no text. `IsValid` returns before it could ask for
// either.
const char* DesignFaultText(DesignFault fault) {
    switch (fault) {
        case DesignFault::IllegalObject:
            return "Illegal Object!";
        case DesignFault::IllegalFloor:
            return "Illegal Floor!";
        case DesignFault::IllegalRoof:
            return "Illegal Roof!";
        case DesignFault::None:
        case DesignFault::Unusable:
            break;
    }
    return nullptr;
}

// The bounds are inclusive, hence the + 1: minX 10 and maxX 17 give 8 columns. They are absolute
// world coordinates, like the house position.
HouseDesignGrid::HouseDesignGrid(int32_t houseX, int32_t houseY, int32_t houseZ, int32_t minX, int32_t maxX,
                                 int32_t minY, int32_t maxY, int32_t floors)
    : width_(std::abs(maxX - minX) + 1),
      height_(std::abs(maxY - minY) + 1),
      floors_(floors),
      houseX_(houseX),
      houseY_(houseY),
      houseZ_(houseZ),
      minX_(minX),
      maxX_(maxX),
      minY_(minY),
      maxY_(maxY) {
    // Two calls are needed because they clear different fields: `ResetLevelSupport` the support
    // and verdict marks, `Clear` the recorded tiles and blocks. With unusable sizes neither may
    // run, as the levels could lie outside the array.
    if (IsUsable()) {
        for (int32_t level = 0; level < floors_; ++level) ResetLevelSupport(level);
        Clear();
    }
    LoadSuppInfo();
}

// Every method that indexes cells by these sizes relies on this test: the passes loop to `width_`,
// `height_` and `floors_` without checking each index against the storage.
bool HouseDesignGrid::IsUsable() const {
    return width_ >= 1 && width_ <= kSize && height_ >= 1 && height_ <= kSize && floors_ >= 1 && floors_ <= kLevels;
}

// No range check here; callers test with `InRange` or take indices from `MapToCell`. The levels of
// one column lie next to each other, then y advances, then x.
HouseDesignCell& HouseDesignGrid::At(int32_t x, int32_t y, int32_t level) {
    return cells_[static_cast<size_t>((x * kSize + y) * kLevels + level)];
}

const HouseDesignCell& HouseDesignGrid::Cell(int32_t x, int32_t y, int32_t level) const {
    return cells_[static_cast<size_t>((x * kSize + y) * kLevels + level)];
}

// Turns a position into a cell index; false leaves `cell` untouched. The level comes from the
// height: an ordinary piece at z 26 is on level 0 and at z 27 on level 1, while a roof tile is on
// level 1 from z 24, or from z 21 if it is one of the nine. Pieces below the first start height
// have no cell.
bool HouseDesignGrid::MapToCell(uint16_t graphic, int32_t x, int32_t y, int32_t z, DesignPosition kind,
                                DesignCellIndex& cell) const {
    if (kind == DesignPosition::Absolute) {
        x -= houseX_;
        y -= houseY_;
        z -= houseZ_;
    }
    int32_t shift = 0;
    if (HasRoofFlag(graphic)) {
        shift = CCustomHouseState::IsThreeUnitOffsetTile(graphic) ? 2 * kRoofLevelShift : kRoofLevelShift;
    }
    int32_t level = -1;
    // No early exit: the start heights rise, so the last one passed is the right one. An ordinary
    // piece at z 50 passes 7, 27 and 47 and ends on level 2. There is no upper limit, so anything
    // higher than the last start stays on the last level.
    for (int32_t candidate = 0; candidate < kLevels; ++candidate) {
        if (z >= kLevelStartZ[candidate] - shift) level = candidate;
    }
    // `minX_` is absolute and x is relative by now, so the bound is made relative first. With the
    // house at 100 and `minX_` 96, x = -4 gives column 0 and x = 0 gives column 4.
    const int32_t cellX = x - (minX_ - houseX_);
    const int32_t cellY = y - (minY_ - houseY_);
    if (level < 0 || !InRange(cellX, cellY)) return false;
    cell = {cellX, cellY, level};
    return true;
}

// Drops the tiles and blocks but leaves the support and verdict marks, which are stale until
// `ProcessLevels` has run again.
void HouseDesignGrid::Clear() {
    // Every cell, not only width x height x floors: a component beyond the bounds or above the top storey
    // is still recorded, and it must not outlive the rebuild that dropped it.
    if (!IsUsable()) return;
    for (int32_t x = 0; x < kSize; ++x) {
        for (int32_t y = 0; y < kSize; ++y) {
            for (int32_t level = 0; level < kLevels; ++level) {
                HouseDesignCell& cell = At(x, y, level);
                cell.floorTile = 0;
                cell.objectTile = 0;
                cell.roofTile = 0;
                cell.floorBlocked = 0;
                cell.objectBlocked = 0;
            }
        }
    }
}

// Records one component at a house-relative position. A cell has one slot each for floor, object
// and roof, so a later piece of the same kind replaces the earlier one. Blocks are only ever
// raised here, which makes them independent of the order in which pieces arrive.
void HouseDesignGrid::AddTile(int32_t x, int32_t y, int32_t z, uint16_t graphic) {
    DesignCellIndex index;
    // A piece without a cell, such as one at relative z 0, is left out silently and takes no part
    // in the checks.
    if (!IsUsable() || !MapToCell(graphic, x, y, z, DesignPosition::Relative, index)) return;
    HouseDesignCell& cell = At(index.x, index.y, index.level);
    if (IsFloorLike(graphic)) {
        cell.floorTile = graphic;
        // Returns before the tall test, so these graphics block objects in their own cell but
        // never touch the cell above.
        if (graphic >= kFirstBlockingFloor && graphic <= kLastBlockingFloor) {
            cell.objectBlocked = 1;
            return;
        }
        if (IsTallStandable(graphic)) {
            // A tall standable tile fills its own cell and reaches into the one above.
            cell.objectBlocked = 1;
            if (index.level + 1 < kLevels) {
                HouseDesignCell& above = At(index.x, index.y, index.level + 1);
                // These blocks are set on a level that is processed later. They survive because
                // `ResetLevelSupport` does not touch them; resetting them there would lose what
                // the tile below claimed.
                above.floorBlocked = 1;
                above.objectBlocked = 1;
            }
        }
        return;
    }
    // Only tiles at least 2 high and without the surface flag get here; they are roofs or objects.
    if (HasRoofFlag(graphic)) {
        cell.roofTile = graphic;
    } else {
        cell.objectTile = graphic;
    }
}

// When the house is not found or has no component list, the grid keeps its former contents and
// verdicts instead of becoming empty.
void HouseDesignGrid::RebuildFromHouse(uint32_t houseSerial) {
    const CItem* house = FindObjBySerial(houseSerial);
    if (house == nullptr || house->multiComponents == nullptr || !IsUsable()) return;
    Clear();
    for (const MultiComponentNode* node = house->multiComponents->first; node != nullptr; node = node->next) {
        if (node->object != nullptr) AddTile(node->dx, node->dy, node->dz, node->object->graphic);
    }
    ProcessLevels();
}

// The same from a plain list of entries. An empty list does clear the grid, and a grid without
// tiles has no fault.
void HouseDesignGrid::RebuildFromComponents(std::span<const DesignEntry> components) {
    if (!IsUsable()) return;
    Clear();
    for (const DesignEntry& entry : components) AddTile(entry.dx, entry.dy, entry.dz, entry.graphic);
    ProcessLevels();
}

void HouseDesignGrid::ProcessLevels() {
    if (!IsUsable()) return;
    // Level by level from the ground up: a level takes its support from the final objects of the one below.
    for (int32_t level = 0; level < floors_; ++level) {
        // The order within a level matters: support is marked, then spread, and only then judged.
        // Roofs and objects read `floorOk`, so floors are judged before them, and attached objects
        // need the direct verdicts.
        ResetLevelSupport(level);
        MarkObjectSupport(level);
        SpreadSupport(level);
        MarkFloorsOk(level);
        MarkRoofsOk(level);
        MarkObjectsOkDirect(level);
        MarkObjectsOkAttached(level, 2);
    }
}

// Prepares one level for the passes. The ground carries everything on level 0; higher levels start
// with no support at all. It covers the full storage because support can be marked one cell beyond
// the house's bounds.
void HouseDesignGrid::ResetLevelSupport(int32_t level) {
    if (!IsUsable() || level < 0 || level >= floors_) return;
    const uint8_t ground = level == 0 ? 1 : 0;
    for (int32_t x = 0; x < kSize; ++x) {
        for (int32_t y = 0; y < kSize; ++y) {
            HouseDesignCell& cell = At(x, y, level);
            cell.processed = 0;
            cell.directSupport = ground;
            cell.floorReach = ground;
            cell.roofReach = ground;
            cell.floorOk = 0;
            cell.roofOk = 0;
            cell.objectOk = 0;
        }
    }
}

void HouseDesignGrid::MarkObjectSupport(int32_t level) {
    if (!IsUsable() || level < 0 || level >= floors_) return;
    const CSuppInfoTable& support = GetSuppInfoTable();
    for (int32_t x = 0; x < width_; ++x) {
        for (int32_t y = 0; y < height_; ++y) {
            if (level == 0) {
                HouseDesignCell& cell = At(x, y, 0);
                cell.processed = 1;
                cell.directSupport = 1;
                cell.floorReach = 1;
                cell.roofReach = 1;
                continue;
            }
            // Only an object already judged legal carries anything, so an illegal wall also
            // withdraws its support from the storey above.
            const HouseDesignCell& below = Cell(x, y, level - 1);
            if (below.objectOk != 0 && support.SupportsAbove(below.objectTile)) MarkSupportAround(x, y, level);
        }
    }
}

// Needs a level of at least 1, since it reads the carrying object from the level below. The cell
// over the carrier gets direct support; its neighbours get only floor or roof reach, which does
// not by itself hold up an object.
void HouseDesignGrid::MarkSupportAround(int32_t x, int32_t y, int32_t level) {
    const CSuppInfoTable& support = GetSuppInfoTable();
    HouseDesignCell& cell = At(x, y, level);
    cell.directSupport = 1;
    const int32_t carrier = Cell(x, y, level - 1).objectTile;
    int32_t leanX = x;
    int32_t leanY = y;
    // One direction at most: a carrier that leans both ways passes its support to +x only. A
    // carrier at (3, 5) leaning to +x thus marks (4, 5) on the level above.
    if (support.LeansPlusX(carrier)) {
        leanX = x + 1;
    } else if (support.LeansPlusY(carrier)) {
        leanY = y + 1;
    }
    if ((leanX != x || leanY != y) && InRange(leanX, leanY)) {
        HouseDesignCell& leaned = At(leanX, leanY, level);
        leaned.floorReach = 1;
        leaned.roofReach = 1;
    }
    // The neighbours are marked whether or not they hold a tile; the later passes combine the mark
    // with a tile test.
    if (cell.floorTile != 0) {
        for (const auto& step : kSideSteps) {
            if (InRange(x + step[0], y + step[1])) At(x + step[0], y + step[1], level).floorReach = 1;
        }
    }
    if (cell.roofTile != 0) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            for (int32_t dy = -1; dy <= 1; ++dy) {
                if ((dx != 0 || dy != 0) && InRange(x + dx, y + dy)) At(x + dx, y + dy, level).roofReach = 1;
            }
        }
    }
}

// Walks from a carried cell in one direction, at most `kMaxReach` steps, and looks for another
// carried cell of the same kind. If steps 1 and 2 hold uncarried floors and step 3 a carried one,
// all three get `floorReach`. A gap or the edge of the storage ends the walk with nothing marked.
// True can also mean that the next cell was carried already.
bool HouseDesignGrid::Reach(int32_t x, int32_t y, int32_t level, int32_t dx, int32_t dy, RunKind kind) {
    const bool floors = kind == RunKind::Floor;
    for (int32_t step = 1; step <= kMaxReach; ++step) {
        const int32_t cx = x + step * dx;
        const int32_t cy = y + step * dy;
        if (!InRange(cx, cy)) return false;
        const HouseDesignCell& cell = Cell(cx, cy, level);
        if ((floors ? cell.floorTile : cell.roofTile) == 0) return false;
        // An uncarried tile does not end the walk; it is part of the run that may be bridged.
        if (cell.directSupport == 0 && (floors ? cell.floorReach : cell.roofReach) == 0) continue;
        // A carried cell within reach: the run up to it is carried too.
        for (int32_t back = 1; back <= step; ++back) {
            HouseDesignCell& run = At(x + back * dx, y + back * dy, level);
            (floors ? run.floorReach : run.roofReach) = 1;
        }
        return true;
    }
    return false;
}

// All four sides are tried even after a success, because each call marks its own run.
bool HouseDesignGrid::ReachAllSides(int32_t x, int32_t y, int32_t level, RunKind kind) {
    bool reached = false;
    for (const auto& step : kSideSteps) {
        if (Reach(x, y, level, step[0], step[1], kind)) reached = true;
    }
    return reached;
}

void HouseDesignGrid::SpreadSupport(int32_t level) {
    if (!IsUsable() || level <= 0 || level >= floors_) return;
    // Whole passes until one carries nothing further; each pass that carries something has also processed
    // at least one more cell, so the passes end.
    bool reached = true;
    while (reached) {
        reached = false;
        for (int32_t x = 0; x < width_; ++x) {
            for (int32_t y = 0; y < height_; ++y) {
                HouseDesignCell& cell = At(x, y, level);
                // Cells that are not carried yet stay unprocessed, so a later pass can start from
                // them once a run has reached them.
                if (cell.processed != 0) continue;
                if ((cell.directSupport != 0 || cell.floorReach != 0) && cell.floorTile != 0) {
                    if (ReachAllSides(x, y, level, RunKind::Floor)) reached = true;
                    // A carried floor also lets the roof in its cell spread, even when that roof
                    // has no reach of its own.
                    if (cell.roofTile != 0 && ReachAllSides(x, y, level, RunKind::Roof)) reached = true;
                    cell.processed = 1;
                } else if (cell.roofReach != 0 && cell.roofTile != 0) {
                    if (ReachAllSides(x, y, level, RunKind::Roof)) reached = true;
                    cell.processed = 1;
                }
            }
        }
    }
}

void HouseDesignGrid::MarkFloorsOk(int32_t level) {
    if (!IsUsable() || level < 0 || level >= floors_) return;
    const bool topLevel = level >= floors_ - 1;
    for (int32_t x = 0; x < width_; ++x) {
        for (int32_t y = 0; y < height_; ++y) {
            HouseDesignCell& cell = At(x, y, level);
            cell.floorOk = 0;
            // Column 0 and row 0 lie outside the walls: no floor there is legal.
            if (cell.floorTile == 0 || cell.floorBlocked != 0 || x == 0 || y == 0) continue;
            // A tall standable tile would extend into the level above, so the top storey refuses
            // it: with 3 floors, that is level 2.
            if (topLevel && IsTallStandable(cell.floorTile)) continue;
            if (level == 0 || cell.directSupport != 0 || cell.floorReach != 0) cell.floorOk = 1;
        }
    }
}

// Must follow `MarkFloorsOk`, as a legal floor in the same cell is enough to carry a roof. Unlike
// floors, roofs are allowed in column 0 and row 0.
void HouseDesignGrid::MarkRoofsOk(int32_t level) {
    if (!IsUsable() || level < 0 || level >= floors_) return;
    for (int32_t x = 0; x < width_; ++x) {
        for (int32_t y = 0; y < height_; ++y) {
            HouseDesignCell& cell = At(x, y, level);
            cell.roofOk = 0;
            if (cell.roofTile == 0) continue;
            if (level == 0 || cell.directSupport != 0 || cell.roofReach != 0 || cell.floorOk != 0) cell.roofOk = 1;
        }
    }
}

bool HouseDesignGrid::PassesEdgeRule(int32_t x, int32_t y, int32_t graphic) const {
    // An object on the outer column or row stands only when it leans inwards onto the house.
    const CSuppInfoTable& support = GetSuppInfoTable();
    // The corner needs all three leanings, a cell in column 0 only +x and one in row 0 only +y.
    // The far column and row are not restricted.
    if (x == 0 && y == 0) {
        return support.LeansPlusX(graphic) && support.LeansPlusY(graphic) && support.LeansDiagonal(graphic);
    }
    if (x == 0) return support.LeansPlusX(graphic);
    if (y == 0) return support.LeansPlusY(graphic);
    return true;
}

// The range test lets callers ask for x + 1 or y + 1 from the last cell. Cells beyond the house's
// bounds answer false, since `MarkFloorsOk` never visits them.
bool HouseDesignGrid::FloorOkAt(int32_t x, int32_t y, int32_t level) const {
    return InRange(x, y) && Cell(x, y, level).floorOk != 0;
}

void HouseDesignGrid::MarkObjectsOkDirect(int32_t level) {
    if (!IsUsable() || level < 0 || level >= floors_) return;
    const CSuppInfoTable& support = GetSuppInfoTable();
    for (int32_t x = 0; x < width_; ++x) {
        for (int32_t y = 0; y < height_; ++y) {
            HouseDesignCell& cell = At(x, y, level);
            cell.objectOk = 0;
            const int32_t object = cell.objectTile;
            if (!support.StandsAlone(object) || cell.objectBlocked != 0 || !PassesEdgeRule(x, y, object)) continue;
            // Above the ground, an object without direct support needs a legal floor in its own
            // cell or in one it leans towards. A wall at (0, 4) leaning to +x can stand on the
            // floor at (1, 4), although column 0 never has a legal floor itself.
            if (cell.directSupport != 0 || cell.floorOk != 0 ||
                (support.LeansPlusY(object) && FloorOkAt(x, y + 1, level)) ||
                (support.LeansPlusX(object) && FloorOkAt(x + 1, y, level)) ||
                (support.LeansDiagonal(object) && FloorOkAt(x + 1, y + 1, level))) {
                cell.objectOk = 1;
            }
        }
    }
}

// Second chance for objects the direct pass refused: they may hang on a connecting neighbour.
// Direct verdicts are 1 and `ProcessLevels` passes 2 as the mark, so an object accepted here
// cannot carry the next one, whatever the scan order.
void HouseDesignGrid::MarkObjectsOkAttached(int32_t level, int8_t mark) {
    if (!IsUsable() || level < 0 || level >= floors_) return;
    const CSuppInfoTable& support = GetSuppInfoTable();
    constexpr int32_t kNeighbours[4][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
    for (int32_t x = 0; x < width_; ++x) {
        for (int32_t y = 0; y < height_; ++y) {
            HouseDesignCell& cell = At(x, y, level);
            const int32_t object = cell.objectTile;
            if (object == 0 || cell.objectOk != 0 || cell.objectBlocked != 0 || !PassesEdgeRule(x, y, object)) {
                continue;
            }
            // Only objects legal in their own right (below the mark) carry a neighbour: one step of attachment.
            for (const auto& n : kNeighbours) {
                if (!InRange(x + n[0], y + n[1])) continue;
                const HouseDesignCell& neighbour = Cell(x + n[0], y + n[1], level);
                if (neighbour.objectOk != 0 && neighbour.objectOk < mark &&
                    support.Connects(object, neighbour.objectTile, n[0], n[1])) {
                    cell.objectOk = mark;
                    break;
                }
            }
        }
    }
}

// Only reads the marks, so `ProcessLevels` must have run since the last `AddTile`. It reports the
// first fault in scan order, and within a cell the object before the floor before the roof. Tiles
// recorded beyond the house's bounds are not looked at.
DesignFault HouseDesignGrid::ValidateLevel(int32_t level) const {
    if (!IsUsable()) return DesignFault::Unusable;
    if (level < 0 || level >= floors_) return DesignFault::None;
    for (int32_t x = 0; x < width_; ++x) {
        for (int32_t y = 0; y < height_; ++y) {
            const HouseDesignCell& cell = Cell(x, y, level);
            if (cell.objectTile != 0 && cell.objectOk == 0) return DesignFault::IllegalObject;
            if (cell.floorTile != 0 && cell.floorOk == 0) return DesignFault::IllegalFloor;
            if (cell.roofTile != 0 && cell.roofOk == 0) return DesignFault::IllegalRoof;
        }
    }
    return DesignFault::None;
}

// Stops at the lowest faulty level and shows one message for it, so the player learns of one fault
// at a time. An unusable grid is refused without a message.
bool HouseDesignGrid::IsValid() const {
    if (!IsUsable()) return false;
    for (int32_t level = 0; level < floors_; ++level) {
        const DesignFault fault = ValidateLevel(level);
        if (fault == DesignFault::None) continue;
        ShowSystemMessage(kMessageHue, kMessageFont, DesignFaultText(fault));
        return false;
    }
    return true;
}

// Takes an absolute position and answers true whenever the grid has no verdict: graphic 0, no cell
// for the position, or a slot that now holds another graphic because a later piece replaced this
// one.
bool HouseDesignGrid::IsComponentLegal(uint16_t graphic, int32_t x, int32_t y, int32_t z) const {
    DesignCellIndex index;
    if (graphic == 0 || !IsUsable() || !MapToCell(graphic, x, y, z, DesignPosition::Absolute, index)) return true;
    const HouseDesignCell& cell = Cell(index.x, index.y, index.level);
    if (IsFloorLike(graphic) && cell.floorTile == graphic) return cell.floorOk != 0;
    if (cell.roofTile == graphic) return cell.roofOk != 0;
    if (cell.objectTile == graphic) return cell.objectOk != 0;
    return true;
}

// Takes a house-relative position, unlike `IsComponentLegal`. False for a position without a cell
// means only that this rule does not apply there, not that a floor would be legal.
bool HouseDesignGrid::FloorNeverLegalAt(int32_t x, int32_t y, int32_t z) const {
    DesignCellIndex index;
    if (!IsUsable() || !MapToCell(kBlankFloorGraphic, x, y, z, DesignPosition::Relative, index)) return false;
    // The rule of `MarkFloorsOk`: column 0 and row 0 lie outside the walls.
    return index.x == 0 || index.y == 0;
}
