// The placement rules of the house designer: which cells accept the selected piece, and how a placement,
// a whole staircase and an erased stair run are applied to the local copy of the house at once (the next
// design from the server replaces whatever the server saw otherwise). See custom_house_state.h.
#include "assets/definitions/multi_collection.h"
#include "house/custom_house_state.h"
#include "house/support_table.h"
#include "world/item.h"
#include "world/multi.h"
#include "world/player.h"
#include "world/tile_data.h"

namespace {

/// Tile-data flags the rules read: a wall-like piece a roof tile may share its cell with, and a piece that
/// is walked on like a floor whatever its height.
constexpr uint64_t kWallFlag = 0x10;
constexpr uint64_t kSurfaceFlag = 0x200;
/// One step of a stair run, and the number of cells a run covers.
constexpr int32_t kStairStep = 5;
constexpr int32_t kStairRunCells = 4;
/// A staircase needs room this far above the storey's top for its upper steps.
constexpr int32_t kStaircaseHeadroom = 20;

int32_t HeightOf(uint16_t graphic) { return GetStaticTileRecord(graphic).height; }
uint64_t FlagsOf(uint16_t graphic) { return GetItemTileDataFlags(graphic); }
bool IsFlat(uint16_t graphic) { return HeightOf(graphic) <= 1; }
bool IsRoof(uint16_t graphic) { return (FlagsOf(graphic) & kHouseRoofFlag) != 0; }
bool IsFloorLike(uint16_t graphic) { return HeightOf(graphic) < 2 || (FlagsOf(graphic) & kSurfaceFlag) != 0; }

/// Whether a new piece G displaces Q: both flat or both tall, except that a roof tile and a wall-like
/// piece stand together in either order.
bool Conflicts(uint16_t g, uint16_t q) {
    if ((IsRoof(g) && (FlagsOf(q) & kWallFlag) != 0) || (IsRoof(q) && (FlagsOf(g) & kWallFlag) != 0)) return false;
    return IsFlat(g) == IsFlat(q);
}

/// Bits 0 (leans on +x), 1 (on +y) and 2 (diagonally) of a graphic's support entry.
int32_t GetLeanMask(uint16_t graphic) {
    const CSuppInfoTable& table = GetSuppInfoTable();
    return (table.LeansPlusX(graphic) ? 1 : 0) | (table.LeansPlusY(graphic) ? 2 : 0) |
           (table.LeansDiagonal(graphic) ? 4 : 0);
}

/// The first component node matching the test, or null.
template <typename Test>
MultiComponentNode* FirstComponent(CItem& house, Test test) {
    if (house.multiComponents == nullptr) return nullptr;
    for (MultiComponentNode* node = house.multiComponents->first; node != nullptr; node = node->next) {
        if (node->object != nullptr && test(*node)) return node;
    }
    return nullptr;
}

DesignComponentRecord RecordOf(const MultiComponentNode& node) {
    return {node.object->graphic, node.object->hue, node.dx, node.dy, node.dz};
}

}  // namespace

bool CCustomHouseState::CanPlaceAt(int32_t x, int32_t y) {
    if (selectedGraphic < 0) return false;
    DesignBounds b;
    if (!GetDesignBounds(b)) return false;
    CItem* house = House();
    if (house == nullptr || house->multiComponents == nullptr) return false;
    const int32_t freeComponents = GetComponentLimit() - (componentCount - fixtureCount);

    if (toolMode == kToolPlaceStair) {
        const int32_t floor = GetCurrentFloor();
        return x >= b.minX + 1 && x <= b.maxX && y == b.maxY && (floor == 0 || floor == 1) && freeComponents > 0;
    }

    if (toolMode == kToolPlaceStaircase) {
        // 1. Not from the top storey: a staircase climbs to the storey above.
        if (GetCurrentFloor() >= GetDesignFloorCount()) return false;
        // 2. Every piece of it is a component (one of them replaces the floor it stands on).
        const auto definition = GetMultiDefinition(static_cast<uint32_t>(selectedGraphic));
        DesignBounds own;
        if (definition == nullptr || !ComputeMultiBounds(selectedGraphic, false, own)) return false;
        if (static_cast<int64_t>(definition->componentCount) - 1 >= freeComponents) return false;
        // 3. Strictly inside: off the first column and row, short of the front-steps row.
        const int32_t left = x + own.minX;
        const int32_t top = y + own.minY;
        const int32_t right = x + own.maxX;
        const int32_t bottom = y + own.maxY;
        if (left <= b.minX || top <= b.minY || right > b.maxX || bottom >= b.maxY) return false;
        // 4. No tall piece in the way of its steps.
        int32_t low = 0;
        int32_t high = 0;
        GetFloorZRange(-1, low, high);
        high += kStaircaseHeadroom;
        return FirstComponent(*house, [&](const MultiComponentNode& node) {
                   const int32_t cx = house->x + node.dx;
                   const int32_t cy = house->y + node.dy;
                   const int32_t cz = house->z + node.dz;
                   return cx >= left && cx <= right && cy >= top && cy <= bottom && cz >= low && cz <= high &&
                          node.object->GetHeight() > 1;
               }) == nullptr;
    }

    if (toolMode != kToolPlace && toolMode != kToolPlaceWall) return false;
    const auto graphic = static_cast<uint16_t>(selectedGraphic);
    // 1. Inside the design; the front-steps row takes only stair pieces.
    if (x < b.minX || x > b.maxX || y < b.minY || y > b.maxY - 1) return false;
    // 2-3. What stands in the cell at the player's level: a stair piece refuses; else the last floor (F)
    // and the last other piece (O).
    const int32_t level = g_player != nullptr ? g_player->z : house->z;
    const MultiComponentNode* floor = nullptr;
    const MultiComponentNode* other = nullptr;
    for (MultiComponentNode* node = house->multiComponents->first; node != nullptr; node = node->next) {
        if (node->object == nullptr) continue;
        if (house->x + node->dx != x || house->y + node->dy != y || house->z + node->dz != level) continue;
        const uint16_t standing = node->object->graphic;
        if (IsStairGraphic(standing)) return false;
        if (node->object->GetHeight() <= 1 && !IsRoof(standing)) {
            floor = node;
        } else {
            other = node;
        }
    }
    const bool fixture = IsFixture(graphic);
    // 4. A floor replaces a floor with no further test, even with the budget spent.
    if (floor != nullptr && IsFloorLike(floor->object->graphic) && IsFloorLike(graphic) &&
        IsFixture(floor->object->graphic) == fixture)
        return true;
    // 5-6. A piece replacing its like costs nothing; anything else needs room in its budget.
    const bool replaces = other != nullptr && !IsFloorLike(other->object->graphic) && !IsFloorLike(graphic) &&
                          IsFixture(other->object->graphic) == fixture;
    if (!replaces) {
        const bool room = fixture ? fixtureCount < GetFixtureLimit() : freeComponents > 0;
        if (!room) return false;
    }
    // 7. On the first column and row a piece must lean into the house.
    if (x != b.minX && y != b.minY) return true;
    const int32_t lean = GetLeanMask(graphic);
    if (x == b.minX && y == b.minY) return (lean & 4) != 0;
    if (x == b.minX) return (lean & 1) != 0;
    return (lean & 2) != 0;
}

void CCustomHouseState::ReplaceComponentsAt(CItem& house, int32_t x, int32_t y, int32_t z, uint16_t graphic,
                                            uint16_t hue, int32_t span) {
    // 1-2. Every displaced piece goes, one at a time: each removal re-places the house, so the walk starts
    // again from the first component.
    const auto displaced = [&](const MultiComponentNode& node) {
        if (node.dx != x || node.dy != y) return false;
        const uint16_t standing = node.object->graphic;
        const int32_t low = IsRoof(standing) ? z - 3 : z;
        return node.dz >= low && node.dz <= z + span - 1 && Conflicts(graphic, standing);
    };
    while (MultiComponentNode* node = FirstComponent(house, displaced)) {
        const int32_t before = CountComponents(*house.multiComponents);
        RemoveComponent(house.serial, RecordOf(*node));
        // A piece that cannot be removed (another hue under the same graphic) must not hold the walk.
        if (CountComponents(*house.multiComponents) == before) break;
    }
    // 3. The new piece.
    AddComponent(house.serial, {graphic, hue, static_cast<int16_t>(x), static_cast<int16_t>(y),
                                static_cast<int16_t>(z)});
}

void CCustomHouseState::AddStaircaseLocally(CItem& house, int32_t multiId, int32_t x, int32_t y, int32_t z) {
    if (multiId < 0 || !IsPlayerInsideDesign()) return;
    const auto definition = GetMultiDefinition(static_cast<uint32_t>(multiId));
    if (definition == nullptr) return;
    const int32_t span = toolMode == kToolPlaceStaircase ? 40 : 20;
    for (uint32_t i = 0; i < definition->componentCount; ++i) {
        uint16_t graphic = 0;
        int32_t position[3] = {};
        uint16_t value = 0;
        bool flag = false;
        if (!definition->GetComponent(i, graphic, position, value, flag, nullptr)) continue;
        ReplaceComponentsAt(house, x + position[0], y + position[1], z + position[2], graphic, 0, span);
    }
}

void CCustomHouseState::RemoveTallAt(int32_t x, int32_t y, bool includeFlat) {
    CItem* house = House();
    if (house == nullptr || house->multiComponents == nullptr) return;
    int32_t low = 0;
    int32_t high = 0;
    GetFloorZRange(-1, low, high);
    low -= house->z;
    high -= house->z;
    const auto matches = [&](const MultiComponentNode& node) {
        return node.dx == x && node.dy == y && node.dz >= low && node.dz <= high &&
               (includeFlat || node.object->GetHeight() > 1);
    };
    while (MultiComponentNode* node = FirstComponent(*house, matches)) {
        const int32_t before = CountComponents(*house->multiComponents);
        RemoveComponent(house->serial, RecordOf(*node));
        if (CountComponents(*house->multiComponents) == before) break;
    }
}

void CCustomHouseState::RemoveStairRun(CItem& house, const DesignComponentRecord& erased) {
    // 1. Only a stair piece has a run.
    int32_t kind = GetStairPieceKind(erased.graphic);
    if (kind < 0) return;
    // 2. How many steps above the storey's floor the erased piece stood.
    const int32_t floorZ = GetFloorLowZ(-1) - house.z;
    int32_t steps = (erased.z - floorZ) / kStairStep;
    // 3. A block piece: the direction comes from the piece stacked on it, up to three blocks high.
    int32_t probeZ = erased.z;
    while (kind == 0 && steps < 3) {
        probeZ += kStairStep;
        const CObj* above = FindComponentAt(house.x + erased.x, house.y + erased.y, house.z + probeZ, 0, false, true);
        if (above == nullptr || !IsStairGraphic(above->graphic)) return;
        kind = GetStairPieceKind(above->graphic);
        ++steps;
    }
    // 4. The run's four cells, from the erased piece's foot along its direction.
    int32_t x = erased.x;
    int32_t y = erased.y;
    int32_t dx = 0;
    int32_t dy = 0;
    switch (kind) {
        case 1: y += steps; dy = -1; break;
        case 2: x -= steps; dx = 1; break;
        case 3: y -= steps; dy = 1; break;
        case 4: x += steps; dx = -1; break;
        default: return;
    }
    // 5. Each cell cleared of the storey's tall pieces; on the first storey a blank floor takes their place.
    const bool firstStorey = GetCurrentFloor() == 1;
    for (int32_t i = 0; i < kStairRunCells; ++i, x += dx, y += dy) {
        RemoveTallAt(x, y, false);
        if (firstStorey) {
            AddComponent(house.serial, {kBlankFloorGraphic, 0, static_cast<int16_t>(x), static_cast<int16_t>(y),
                                        static_cast<int16_t>(floorZ)});
        }
    }
}
