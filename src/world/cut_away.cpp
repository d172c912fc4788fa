// Roofs, ceilings and the level cut-away: the limits, the roof flood, and the hidden test of each kind.
#include "world/cut_away.h"

#include <cstdlib>
#include <vector>

#include "render/back_buffer_clears.h"
#include "render/frame_drawing.h"
#include "world/cell_grid.h"
#include "world/facet_map.h"
#include "world/land_tile.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"
#include "world/world_object.h"
#include "world/world_view.h"

namespace {

constexpr int32_t kNoLimit = 127;
/// An item more than this above the player is over its head.
constexpr int32_t kHeadroom = 14;
/// `maxDrawZ` never drops below the player's z + this.
constexpr int32_t kPlayerClearance = 16;
/// The level cut lies this far above the view centre.
constexpr int32_t kLevelCutRise = 16;
/// Neighbouring roof pieces of one roof differ by at most this.
constexpr int32_t kRoofStep = 6;
/// A mobile is covered when the cells around it hold a roof or a floor this far above it.
constexpr int32_t kMobileCoverRise = 20;

// World session: the limits, and the roof flood's visited map.
CutAwayState g_cutAway;
bool g_visited[kCellCount] = {};

int CellIndexOf(int32_t x, int32_t y) { return (y & kCellGridMask) * kCellGridSide + (x & kCellGridMask); }

/// True while an item earlier in the item's cell list is a map tile above `level` (or at it, when
/// `orAt` is set).
bool MapTileAboveEarlierInCell(const CDrawItem& item, int32_t level, bool orAt) {
    for (const CDrawItem* before = item.prevInCell; before != nullptr; before = before->prevInCell) {
        if (!before->IsMapTile()) continue;
        if (before->z > level || (orAt && before->z == level)) return true;
    }
    return false;
}

/// The roof rule's thresholds for a roof piece: three units below `maxDrawZ`, six for the designer's
/// three-unit offset tiles.
bool IsUnderRoofThreshold(const CObj& object) {
    const int32_t drop = IsThreeUnitOffsetTile(object.graphic) ? 6 : 3;
    return object.z >= g_cutAway.maxDrawZ - drop;
}

bool RectsOverlapStrictly(const WorldRect& a, const WorldRect& b) {
    return b.left < a.right && a.left < b.right && b.top < a.bottom && a.top < b.bottom;
}

/// The foliage answer computed afresh (only during the refresh pass): hidden when the tree stands in
/// front of the player and over its picture.
bool ComputeFoliageHidden(const CObj& object) {
    const CPlayer* player = g_player;
    if (player == nullptr) return false;
    const int32_t playerRow = player->x + player->y;
    const int32_t group = FoliageGroupOf(object.graphic);
    if (group == 0)
        return RectsOverlapStrictly(object.screenRect, player->screenRect) && object.x + object.y > playerRow;
    for (const CObj* other = FoliageListHead; other != nullptr; other = other->foliageNext) {
        if (other->placed == 0 || FoliageGroupOf(other->graphic) != group) continue;
        if (!RectsOverlapStrictly(other->screenRect, player->screenRect)) continue;
        const int32_t distance = WorldTileDistance(TilePoint{object.x, object.y}, other->x, other->y);
        if (distance != std::abs(static_cast<int32_t>(other->graphic) - object.graphic)) continue;
        const int32_t row = other->x + other->y;
        if (row > playerRow && row == object.x + object.y) return true;
    }
    return false;
}

void RefreshFoliage() {
    g_cutAway.refreshingFoliage = true;
    for (CObj* object = FoliageListHead; object != nullptr; object = object->foliageNext) {
        if (object->placed == 0) continue;
        const bool cached = object->foliageHidden != 0;
        if (object->IsHidden() != cached) object->Invalidate();
    }
    g_cutAway.refreshingFoliage = false;
}

}  // namespace

const CutAwayState& GetCutAway() { return g_cutAway; }

int32_t FoliageGroupOf(int32_t graphic) {
    static constexpr int32_t kGroups[][2] = {{3397, 3404}, {3405, 3411}, {3420, 3426},
                                             {3427, 3433}, {3443, 3449}, {3450, 3455},
                                             {3463, 3467}, {3468, 3472}, {4798, 4807}};
    for (int i = 0; i < 9; ++i)
        if (graphic >= kGroups[i][0] && graphic <= kGroups[i][1]) return i + 1;
    return 0;
}

void ClearRoofVisitedMap() {
    for (bool& cell : g_visited)
        cell = false;
}

int32_t FloodRoof(int32_t z, int32_t x, int32_t y, int32_t refZ) {
    // The flood runs on a stack of its own: a roof may span the whole window, deeper than a call chain
    // should go. Each frame is one call: its cell, the altitude it passes on, and the neighbour it is at.
    struct Frame {
        int32_t x;
        int32_t y;
        int32_t pieceZ;  // the roof piece found in the cell: the next calls' refZ
        int next;        // the neighbour to visit next, 0-3
    };
    static constexpr int32_t kNeighbours[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    std::vector<Frame> stack;
    int32_t result = z;

    // Enters a call with the running result as z: returns false when the call ends at once (result kept).
    const auto enter = [&](int32_t cellX, int32_t cellY, int32_t callRefZ) {
        const int index = CellIndexOf(cellX, cellY);
        if (g_visited[index]) return false;
        g_visited[index] = true;
        for (const CDrawItem* item = WorldCellGrid[index]; item != nullptr; item = item->nextInCell) {
            if (!item->IsObj() || item->IsMobile()) continue;
            const CObj& object = static_cast<const CObj&>(*item);
            if ((object.GetTileFlags() & kTileFlagRoof) == 0 || std::abs(callRefZ - object.z) > kRoofStep)
                continue;
            result = std::min<int32_t>(object.z, result);
            stack.push_back(Frame{cellX, cellY, object.z, 0});
            return true;
        }
        return false;
    };

    enter(x, y, refZ);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == 4) {
            stack.pop_back();
            continue;
        }
        const int32_t* step = kNeighbours[frame.next++];
        const int32_t pieceZ = frame.pieceZ;
        enter(frame.x + step[0], frame.y + step[1], pieceZ);
    }
    return result;
}

void UpdateRoofHeight() {
    // 1. No limits until they are found; none without a placed player.
    const int32_t oldMaxDrawZ = g_cutAway.maxDrawZ;
    const int32_t oldRoofZ = g_cutAway.roofZ;
    g_cutAway.maxDrawZ = kNoLimit;
    g_cutAway.roofZ = kNoLimit;
    if (g_player == nullptr || g_player->placed == 0) return;
    const int32_t px = g_player->x;
    const int32_t py = g_player->y;
    const int32_t pz = g_player->z;

    // 2. The lowest floor or ceiling over the player's head in its own cell.
    for (const CDrawItem* item = CellHead(px, py); item != nullptr; item = item->nextInCell) {
        if (item->IsMapTile() || item->IsMobile() || item->IsBigMobComponent()) continue;
        if (item->z >= g_cutAway.maxDrawZ || item->z <= pz + kHeadroom) continue;
        const uint64_t flags = item->GetTileFlags();
        if ((flags & (kTileFlagMissile | kTileFlagFoliage | kTileFlagNoDraw)) != 0) continue;
        if ((flags & kTileFlagRoof) != 0 && (flags & kTileFlagSurface) == 0) continue;
        g_cutAway.maxDrawZ = item->z;
    }
    // 3. The roof starts at that height.
    g_cutAway.roofZ = g_cutAway.maxDrawZ;
    // 4. A roof in front of the player: the lowest piece of the roof it belongs to.
    for (const CDrawItem* item = CellHead(px + 1, py + 1); item != nullptr; item = item->nextInCell) {
        if (item->IsMapTile() || item->IsMobile() || item->IsBigMobComponent()) continue;
        if (item->z >= g_cutAway.maxDrawZ || item->z <= pz + kHeadroom) continue;
        const uint64_t flags = item->GetTileFlags();
        if ((flags & (kTileFlagMissile | kTileFlagSurface | kTileFlagNoDraw)) != 0) continue;
        if ((flags & kTileFlagRoof) == 0) continue;
        g_cutAway.maxDrawZ = g_cutAway.roofZ = item->z;
        ClearRoofVisitedMap();
        g_cutAway.roofZ = FloodRoof(item->z, item->x, item->y, item->z);
    }
    // 5. The foliage is hidden or shown again for the new heights.
    RefreshFoliage();
    // 6. Nothing is cut below the roof or just above the player's head.
    g_cutAway.maxDrawZ = std::max(g_cutAway.roofZ, pz + kPlayerClearance);
    // 7. New heights redraw the view.
    if (g_cutAway.maxDrawZ != oldMaxDrawZ || g_cutAway.roofZ != oldRoofZ) InvalidateWorldView();
}

void UpdateLevelCut() {
    int32_t landZ = 0;
    for (const CDrawItem* item = CellHead(GetViewCentreX(), GetViewCentreY()); item != nullptr;
         item = item->nextInCell) {
        if (item->IsMapTile()) {
            landZ = item->z;
            break;
        }
    }
    const int32_t level = GetViewCentreZ() + kLevelCutRise;
    if (level < landZ) {
        if (!g_cutAway.levelCut) {
            ClearBackBufferRing();
            g_cutAway.levelCut = true;
            g_cutAway.cutLevel = level;
            InvalidateWorldView();
        } else if (g_cutAway.cutLevel != level) {
            g_cutAway.cutLevel = level;
            InvalidateWorldView();
        }
    } else if (g_cutAway.levelCut) {
        g_cutAway.levelCut = false;
        InvalidateWorldView();
    }
}

void ResetLevelCut() { g_cutAway.levelCut = false; }

void ResetCutAwayState() {
    g_cutAway = CutAwayState{};
    ClearRoofVisitedMap();
}

bool CellHasCover(int32_t cx, int32_t cy, int32_t minZ) {
    for (const CDrawItem* item = CellHead(cx, cy); item != nullptr; item = item->nextInCell) {
        if (item->z < minZ || item->IsMobile() || item->IsMapTile() || item->IsBigMobComponent()) continue;
        if ((item->GetTileFlags() & (kTileFlagRoof | kTileFlagSurface)) == 0) continue;
        if (!item->IsHidden()) return true;
    }
    return false;
}

// ---- The hidden test of each kind ----

bool CLandTileObj::IsHidden() const { return placed == 0 || (g_cutAway.levelCut && z > g_cutAway.cutLevel); }

bool CStretchedLandObj::IsHidden() const {
    if (placed == 0) return true;
    if (!g_cutAway.levelCut) return false;
    return corners[highCornerA & 3] > g_cutAway.cutLevel && corners[highCornerB & 3] > g_cutAway.cutLevel;
}

bool CObj::IsHidden() const {
    // 1. An object not placed, or without a player, is hidden.
    if (placed == 0 || g_player == nullptr) return true;
    // 2. Under the level cut: at or above the cut, or under land above the cut in its cell.
    if (g_cutAway.levelCut &&
        (z >= g_cutAway.cutLevel || MapTileAboveEarlierInCell(*this, g_cutAway.cutLevel, true)))
        return true;
    // 3. At or above the highest drawn height.
    if (z >= g_cutAway.maxDrawZ) return true;
    const uint64_t flags = GetTileFlags();
    const bool roof = (flags & kTileFlagRoof) != 0;
    const WorldBoundary& boundary = GetWorldBoundary();
    if (boundary.isPlayerInsideDesign()) {
        // 4. Inside the house being designed: a roof under the roof threshold.
        if (roof && IsUnderRoofThreshold(*this)) return true;
    } else if (roof && (flags & kTileFlagWall) == 0) {
        // 5. A roof that is no wall: hidden while a roof is cut away (a flagged object only under the
        // threshold).
        if (HasObjFlag1() ? IsUnderRoofThreshold(*this) : g_cutAway.maxDrawZ != kNoLimit) return true;
    }
    // 6. Hidden tiles, and pieces the house design hides.
    if ((flags & kTileFlagHiddenTile) != 0 || ShouldDesignHideObject(*this)) return true;
    // 7. Foliage as its last test said (taken again while the foliage is refreshed).
    if ((flags & kTileFlagFoliage) != 0) {
        if (g_cutAway.refreshingFoliage) foliageHidden = ComputeFoliageHidden(*this) ? 1 : 0;
        return foliageHidden != 0;
    }
    // 8. Anything else is shown.
    return false;
}

bool CMobile::IsHidden() const {
    if (placed == 0 || z >= g_cutAway.maxDrawZ) return true;
    if (g_cutAway.levelCut && MapTileAboveEarlierInCell(*this, g_cutAway.cutLevel, false)) return true;
    // Under a roof or a floor that covers the mobile and the cells around and in front of it.
    const int32_t minZ = z + kMobileCoverRise;
    static constexpr int32_t kAround[5][2] = {{0, 0}, {1, 1}, {1, 0}, {0, 1}, {2, 2}};
    for (const auto& at : kAround)
        if (!CellHasCover(x + at[0], y + at[1], minZ)) return false;
    return true;
}

bool CPlayer::IsHidden() const { return placed == 0; }
