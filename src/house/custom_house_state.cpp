// The house design in progress: storeys, bounds, limits, the design's lifetime, the view modes, the
// component counts and what the world asks of the design (see custom_house_state.h).
#include "house/custom_house_state.h"

#include <algorithm>
#include <cstdlib>

#include "assets/definitions/multi_collection.h"
#include "house/category_table.h"
#include "house/design_grid.h"
#include "house/design_requests.h"
#include "house/house_components_gump.h"
#include "house/magic_floor.h"
#include "net/target_cursor.h"
#include "render/frame_drawing.h"
#include "world/design_cache.h"
#include "world/item.h"
#include "world/multi.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/tile_data.h"

namespace {

// Keeps a house design consistent across the house's component list, the design cache, the grid,
// the counts and the placeholder floors. BeginCustomizing sets the serial, counts, bounds and
// grid; AddComponent and RemoveComponent then change the list and cache of the house they are
// given, but the counts, grid and placeholders only when that house is being designed. Storeys and
// view modes are measured from a base z taken from the house when first needed. The house is
// looked up by its serial at each use, so steps that need it must run before the serial is
// cleared.
CCustomHouseState* g_customHouse = nullptr;

/// The design window opens here when the server begins a design.
constexpr int32_t kDesignWindowX = 50;
constexpr int32_t kDesignWindowY = 50;
/// A flat tile (floor-like for the counts and placeholders) has a tile-data height below 2.
constexpr int32_t kFlatHeight = 2;

bool IsFlatGraphic(uint16_t graphic) { return GetStaticTileRecord(graphic).height < kFlatHeight; }

/// The view-mode table: the draw flags of flat components and of the others.
struct ViewModeFlags {
    uint64_t flat;
    uint64_t other;
};
// Indexed by the numbers kept in `floorViewModes`. Entry 0 must stay {0, 0}: it is the normal
// view, which a reset of the modes to 0 stands for.
constexpr std::array<ViewModeFlags, kViewModeCount> kViewModes = {{
    {0, 0},
    {0, kDesignDrawSeeThrough},
    {0, kDesignDrawHidden},
    {kDesignDrawSeeThrough, 0},
    {kDesignDrawHidden, 0},
    {kDesignDrawSeeThrough, kDesignDrawSeeThrough},
    {kDesignDrawHidden, kDesignDrawHidden},
}};

// Calls `visit` for each node that has an object; a null house or one without a component list is
// simply an empty walk. `next` is read after the visit, so `visit` must not remove the node it is
// given.
template <typename Visit>
void ForEachComponent(CItem* house, Visit visit) {
    if (house == nullptr || house->multiComponents == nullptr) return;
    for (MultiComponentNode* node = house->multiComponents->first; node != nullptr; node = node->next) {
        if (node->object != nullptr) visit(*node);
    }
}

}  // namespace

// The tables are made here because IsFixture and the stair lookups dereference them without a null
// test.
CCustomHouseState::CCustomHouseState() { ReadTables(); }

CCustomHouseState::~CCustomHouseState() {
    // Has to come first: it writes the saved hue back into the highlighted floor object, which
    // must still exist.
    RemoveHighlights();
    DeleteFloorObjects();
}

// Each assignment destroys the earlier table, so pointers or references to its rows do not survive
// a second read.
void CCustomHouseState::ReadTables() {
    const auto read = [](HouseCategory category) {
        return std::make_unique<CCustomHouseInfoTable>(HouseCategoryFileName(category), category);
    };
    wallsTable = read(HouseCategory::Walls);
    floorsTable = read(HouseCategory::Floors);
    doorsTable = read(HouseCategory::Doors);
    miscTable = read(HouseCategory::Misc);
    stairsTable = read(HouseCategory::Stairs);
    teleportersTable = read(HouseCategory::Teleporters);
    roofTable = read(HouseCategory::Roofs);
}

// Looked up afresh on each call, so no pointer to a deleted house is kept. Callers must expect
// nullptr even while a serial is set.
CItem* CCustomHouseState::House() const { return houseSerial != 0 ? FindObjBySerial(houseSerial) : nullptr; }

// ---- Storeys, bounds and limits ----

bool CCustomHouseState::IsThreeUnitOffsetTile(uint16_t graphic) {
    static constexpr std::array<uint16_t, 9> kGraphics = {1436, 1454, 1466, 1481, 1527, 9953, 9983, 10425, 10447};
    return std::find(kGraphics.begin(), kGraphics.end(), graphic) != kGraphics.end();
}

void CCustomHouseState::EnsureBaseZ() {
    // Once known, the base is kept until SetToolMode switches the tool off. While the house cannot
    // be found it stays unknown and the next call tries again.
    if (baseZ != kUnknownBaseZ) return;
    if (const CItem* house = House()) baseZ = house->z;
}

void CCustomHouseState::GetFloorZRange(int32_t floor, int32_t& low, int32_t& high) {
    EnsureBaseZ();
    // -1 asks for the storey the player stands on.
    if (floor == -1) floor = GetCurrentFloor();
    if (baseZ == kUnknownBaseZ) {
        low = high = 0;
    } else if (floor <= 0) {
        low = baseZ;
        high = baseZ + 6;
    } else {
        // Storeys are 20 units high and start 7 above the base: storey 1 covers base + 7 to base +
        // 26, storey 2 base + 27 to base + 46. The ranges touch without overlapping, so a height
        // belongs to one storey only.
        low = baseZ + 20 * floor - 13;
        high = baseZ + 20 * floor + 6;
    }
}

int32_t CCustomHouseState::GetFloorLowZ(int32_t floor) {
    int32_t low = 0;
    int32_t high = 0;
    GetFloorZRange(floor, low, high);
    return low;
}

int32_t CCustomHouseState::GetCurrentFloor() {
    EnsureBaseZ();
    // Past this test the house exists, so EnsureBaseZ has found a base and the subtraction below
    // is meaningful.
    if (g_player == nullptr || !IsPlayerInsideDesign()) return 0;
    const int32_t d = g_player->z - baseZ;
    // The steps are those of GetFloorZRange: 7 to 26 above the base is storey 1, 27 to 46 storey
    // 2, 47 to 66 storey 3. Anything higher stays 4, whereas FloorOfZ gives 0 above 86.
    if (d <= 6) return 0;
    if (d < 27) return 1;
    if (d <= 46) return 2;
    if (d < 67) return 3;
    return 4;
}

int32_t CCustomHouseState::FloorOfZ(int32_t z) {
    EnsureBaseZ();
    const int32_t d = z - baseZ;
    if (d < 7 || d > 86) return 0;
    // With d = 26, 19 / 20 + 1 gives 1; with d = 27, 20 / 20 + 1 gives 2; the highest accepted
    // value, 86, gives 4.
    return (d - 7) / 20 + 1;
}

bool CCustomHouseState::IsWithinZRange(const CObj& object, int32_t low, int32_t high) {
    int32_t z = object.z;
    // Roof pieces can stand below the storey they belong to, as `roofZ` goes down to -3 and
    // AddComponent lowers the three-unit tiles by 3 more. Adding 3 or 6 undoes that: a piece laid
    // for base + 7 at roof height -3 stands at base + 4 and is still tested as base + 7, inside
    // storey 1.
    if ((GetItemTileDataFlags(static_cast<uint32_t>(object.TileGraphic())) & kHouseRoofFlag) != 0)
        z += IsThreeUnitOffsetTile(object.graphic) ? 6 : 3;
    return z >= low && z <= high;
}

bool CCustomHouseState::IsInCurrentFloorRange(const CObj& object) {
    int32_t low = 0;
    int32_t high = 0;
    GetFloorZRange(-1, low, high);
    return IsWithinZRange(object, low, high);
}

bool CCustomHouseState::ComputeMultiBounds(int32_t multiId, bool addFrontRow, DesignBounds& result) {
    // Must precede the cast, which would turn a negative id into a large valid-looking one.
    // `result` is written only on success.
    if (multiId < 0) return false;
    const auto definition = GetMultiDefinition(static_cast<uint32_t>(multiId));
    if (definition == nullptr || definition->componentCount == 0) return false;
    int32_t minimum[3] = {};
    int32_t maximum[3] = {};
    definition->GetBounds(minimum, maximum);
    result = {minimum[0], minimum[1], maximum[0], maximum[1] + (addFrontRow ? 1 : 0)};
    return true;
}

bool CCustomHouseState::GetDesignBoundsOf(const CItem& multi, DesignBounds& result) {
    if (multi.multiComponents == nullptr) return false;
    if (!ComputeMultiBounds(multi.multiComponents->multiNumber, true, result)) return false;
    // The definition's bounds are relative to the multi's origin; adding its position makes them
    // world coordinates, as Contains is asked with world positions.
    result.minX += multi.x;
    result.maxX += multi.x;
    result.minY += multi.y;
    result.maxY += multi.y;
    return true;
}

bool CCustomHouseState::GetDesignBounds(DesignBounds& result) {
    // The bounds are computed once per design and kept until BeginCustomizing or ForgetDesign
    // clears them. On failure `result` is left as the caller made it.
    if (!bounds.IsSet()) {
        const CItem* house = House();
        if (house == nullptr || !GetDesignBoundsOf(*house, bounds)) return false;
    }
    result = bounds;
    return true;
}

int32_t CCustomHouseState::FloorCountFor(const DesignBounds& b) {
    const int32_t width = std::abs(b.maxX - b.minX) + 1;
    // No + 1 here, unlike the width: design bounds already include the extra front row. A 13 by 13
    // house thus gives 13 and 13 and gets three storeys; 14 on either side gives four.
    const int32_t depth = std::abs(b.maxY - b.minY);
    return width > 13 || depth > 13 ? 4 : 3;
}

int32_t CCustomHouseState::ComponentLimitFor(const DesignBounds& b) {
    // 64-bit: a damaged definition's bounds reach 65,536 a side.
    const int64_t w = std::abs(b.maxX - b.minX) + 1;
    const int64_t d = std::abs(b.maxY - b.minY);
    const int64_t f = FloorCountFor(b);
    const int64_t inner = (w - 1) * (d - 1);
    // T is F x inner x -0.25 truncated towards zero; C++ division truncates the same way.
    const int64_t t = -(f * inner / 4);
    // `t` is zero or negative, so subtracting it adds a quarter of the inner area per storey. For
    // w = 7, d = 7 and f = 3, `inner` is 36 and `t` is -27: 3 * (36 + 28 - 4) + 27 + 14 + 21 - 5 =
    // 237.
    const int64_t limit = f * (inner + 2 * (w + d) - 4) - t + 2 * d + 3 * w - 5;
    return static_cast<int32_t>(std::clamp<int64_t>(limit, INT32_MIN, INT32_MAX));
}

int32_t CCustomHouseState::GetDesignFloorCount() {
    DesignBounds b;
    return GetDesignBounds(b) ? FloorCountFor(b) : FloorCountFor(DesignBounds{});
}

int32_t CCustomHouseState::GetComponentLimit() {
    DesignBounds b;
    // The result is not tested: without bounds, `b` keeps its defaults and the limit is computed
    // from those.
    GetDesignBounds(b);
    return ComponentLimitFor(b);
}

// Whole-number division: a component limit of 237 allows 11 fixtures.
int32_t CCustomHouseState::GetFixtureLimit() { return GetComponentLimit() / 20; }

// The leading `::` picks the free function; without it the member would hide the function of the
// same name.
bool CCustomHouseState::IsFixture(uint16_t graphic) const { return ::IsFixture(*doorsTable, *teleportersTable, graphic); }
bool CCustomHouseState::IsStairGraphic(uint16_t graphic) const { return ::IsStairGraphic(*stairsTable, graphic); }
int32_t CCustomHouseState::GetStairPieceKind(uint16_t graphic) const {
    return ::GetStairPieceKind(*stairsTable, graphic);
}

void CCustomHouseState::AdjustRoofZ(int32_t delta) {
    roofZ = std::clamp(roofZ + delta, -3, 12);
    // In the placing modes the preview is begun again, so that it follows the new roof height.
    if (toolMode == kToolPlace || toolMode == kToolPlaceWall || toolMode == kToolPlaceStair) BeginComponentPreview();
    RebuildHouseComponentsPage();
}

int32_t CCustomHouseState::PlayerLevelDeltaPixels() {
    EnsureBaseZ();
    if (g_player == nullptr || baseZ == kUnknownBaseZ) return 0;
    return (g_player->z - baseZ) * 4;
}

// ---- The design's lifetime ----

void CCustomHouseState::RebuildGrid() {
    // There is no grid when the house gave no bounds, so callers may ask for a rebuild without
    // checking.
    if (grid != nullptr) grid->RebuildFromHouse(houseSerial);
}

void CCustomHouseState::BeginCustomizing(uint32_t serial) {
    // A window still open from an earlier design goes first: destroying it later would forget the grid
    // and counts made below.
    CloseHouseComponentsGump();
    // 1. The category tables are read again, so edited files take effect (the state that holds them may
    //    have been made long before, by the world's first question about a design).
    ReadTables();
    // 2. The house, with fresh counts and bounds.
    houseSerial = serial;
    componentCount = fixtureCount = 0;
    // Real counts are not negative, so -1 makes the next CountsChanged report a change even when
    // both counts are 0.
    shownComponentCount = shownFixtureCount = -1;
    bounds = {};
    grid.reset();
    // 3-4. The grid, when the house's definition gives bounds.
    DesignBounds b;
    CItem* house = House();
    // A house that is missing or has no bounds gets no grid and zero counts, but the window below
    // still opens.
    if (house != nullptr && house->multiComponents != nullptr && GetDesignBounds(b)) {
        grid = std::make_unique<HouseDesignGrid>(house->x, house->y, house->z, b.minX, b.maxX, b.minY, b.maxY,
                                                 FloorCountFor(b));
        // 5. Counts and grid from the components.
        RecountComponents();
        RebuildGrid();
    }
    // 6. The design window.
    OpenHouseComponentsGump(kDesignWindowX, kDesignWindowY);
    // 7. The placeholders, and the whole view redrawn.
    RebuildPlaceholderFloors();
    InvalidateWorldView();
}

// Drops the design's data on this side only: it closes no window, sends nothing and leaves the
// tool mode alone. EndDesign and CloseDesign add those steps.
void CCustomHouseState::ForgetDesign() {
    houseSerial = 0;
    componentCount = fixtureCount = 0;
    shownComponentCount = shownFixtureCount = -1;
    bounds = {};
    grid.reset();
    DeleteFloorObjects();
    InvalidateWorldView();
}

void CCustomHouseState::EndDesign() {
    CloseHouseComponentsGump();
    ForgetDesign();
}

void CCustomHouseState::CloseDesign() {
    ForgetDesign();
    // The server is told only while there is a player.
    if (g_player != nullptr) SendDesignClosed();
}

void CCustomHouseState::SetToolMode(int32_t mode) {
    toolMode = mode;
    if (mode != kToolOff) return;
    // Needs the house, which is found through `houseSerial`, so it must run before the serial is
    // set to 0 below. Otherwise components would stay see-through or hidden after the design.
    ClearComponentDrawFlags();
    RemoveHighlights();
    EndTargetCursor();
    houseSerial = 0;
    baseZ = kUnknownBaseZ;
    selectedGraphic = -1;
}

void CCustomHouseState::RemoveHighlights() {
    previewStates.clear();
    // `savedHue` has a meaning only while this pointer is set. Clearing the pointer afterwards
    // makes a second call harmless and keeps an old hue from being written again.
    if (highlightedFloorObject != nullptr) {
        highlightedFloorObject->drawHue = savedHue;
        highlightedFloorObject->Invalidate();
        highlightedFloorObject = nullptr;
    }
}

// ---- Storeys and view modes ----

void CCustomHouseState::ClearComponentDrawFlags() {
    ForEachComponent(House(), [](MultiComponentNode& node) {
        node.object->drawFlags = 0;
        node.object->Invalidate();
    });
}

void CCustomHouseState::SelectFloor(int32_t floor) {
    if (floor < 1 || floor > kTopStorey) return;
    SendDesignRequest(kDesignSelectFloor, {static_cast<uint32_t>(floor)});
    // The stored modes and the components' draw flags are reset together, so that the next
    // CycleFloorView starts from what is on screen.
    floorViewModes = {};
    ClearComponentDrawFlags();
}

void CCustomHouseState::SetDrawFlagsInRange(int32_t low, int32_t high, uint64_t flatFlags, uint64_t otherFlags) {
    ForEachComponent(House(), [&](MultiComponentNode& node) {
        CObj& object = *node.object;
        if (!IsWithinZRange(object, low, high)) return;
        // The flags are replaced, not combined, so mode 0 brings the normal drawing back.
        // Components outside the range keep theirs.
        object.drawFlags = object.GetHeight() < kFlatHeight ? flatFlags : otherFlags;
        object.Invalidate();
    });
}

void CCustomHouseState::ApplyViewMode(int32_t floor) {
    int32_t low = 0;
    int32_t high = 0;
    GetFloorZRange(floor, low, high);
    // `floor` must be 1 to kTopStorey, which both callers ensure; -1 for the current storey is not
    // allowed here, because it is used as an index.
    const ViewModeFlags& flags = kViewModes[static_cast<size_t>(floorViewModes[static_cast<size_t>(floor - 1)])];
    SetDrawFlagsInRange(low, high, flags.flat, flags.other);
}

void CCustomHouseState::CycleFloorView(int32_t floor) {
    if (floor < 1 || floor > kTopStorey) return;
    int32_t& mode = floorViewModes[static_cast<size_t>(floor - 1)];
    // Wraps after the last mode back to 0, which keeps the value a valid index into kViewModes.
    mode = (mode + 1) % kViewModeCount;
    ApplyViewMode(floor);
}

void CCustomHouseState::RefreshFloorView() {
    // Applies the stored modes again without changing them. The ground level, below storey 1, is
    // not touched.
    for (int32_t floor = 1; floor <= kTopStorey; ++floor) ApplyViewMode(floor);
}

// ---- Counts and components ----

void CCustomHouseState::RecountComponents() {
    componentCount = fixtureCount = 0;
    shownComponentCount = shownFixtureCount = -1;
    ForEachComponent(House(), [this](MultiComponentNode& node) {
        const uint16_t graphic = node.object->graphic;
        // Graphics 0 and 1 are left out of both totals here.
        if (graphic <= 1) return;
        ++componentCount;
        if (IsFixture(graphic)) ++fixtureCount;
    });
}

bool CCustomHouseState::CountsChanged() {
    // Each change is reported once: a true result also records the counts as shown, so the caller
    // has to update the display then.
    if (componentCount == shownComponentCount && fixtureCount == shownFixtureCount) return false;
    shownComponentCount = componentCount;
    shownFixtureCount = fixtureCount;
    return true;
}

bool CCustomHouseState::IsDesigning(uint32_t serial) const {
    // The test for 0 is needed because `houseSerial` is 0 when there is no design; without it
    // serial 0 would match.
    return serial != 0 && serial == houseSerial && toolMode != kToolOff;
}

void CCustomHouseState::AddComponent(uint32_t serial, DesignComponentRecord record) {
    // 1-2. The house and its list; the same graphic already at the position adds nothing.
    CItem* house = FindObjBySerial(serial);
    if (house == nullptr || house->multiComponents == nullptr) return;
    CMultiComponentList& list = *house->multiComponents;
    // Returning here also keeps a repeated record from raising the counts twice.
    if (FindComponent(list, record.x, record.y, record.z, record.graphic) != nullptr) return;
    // A change to another house, or one outside design mode, is only drawn and cached: the roof height,
    // counts, grid and placeholders are the design's.
    const bool designing = IsDesigning(serial);
    // 3-5. In roof mode the piece goes at the roof height; the record keeps its own z. The blank floor is
    // never a roof piece: laid where a floor was erased, it takes that floor's place, as the server lays it.
    int16_t z = record.z;
    // With a record z of 7 and a roof height of 3 the piece goes to 10, or to 7 when it is a
    // three-unit tile.
    if (designing && roofMode && record.graphic != kBlankFloorGraphic)
        z = static_cast<int16_t>(z + roofZ - (IsThreeUnitOffsetTile(record.graphic) ? 3 : 0));
    MultiComponentNode* added = AddComponentObject(*house, record.graphic, record.hue, record.x, record.y, z);
    // The cache gets the adjusted `z`, the same as the component list, so both describe the piece
    // where it stands.
    AddDesignComponent(serial, DesignEntry{record.graphic, record.hue, record.x, record.y, z});
    // 6. A floor takes its cell's placeholder away.
    if (designing && IsFlatGraphic(record.graphic))
        RemoveFloorObjectAt(house->x + record.x, house->y + record.y, house->z + record.z);
    // 7-9. Drawn (the rest of the house stands where it stood), counted, and the grid follows.
    PlaceAddedComponent(*house, *added);
    if (!designing) return;
    ++componentCount;
    if (IsFixture(record.graphic)) ++fixtureCount;
    RebuildGrid();
}

void CCustomHouseState::RemoveComponent(uint32_t serial, DesignComponentRecord record) {
    CItem* house = FindObjBySerial(serial);
    if (house == nullptr || house->multiComponents == nullptr) return;
    // The piece must match in graphic, hue and position. When none does, nothing else happens, so
    // the counts cannot drop for a piece that was not there.
    if (!::RemoveComponent(*house->multiComponents, record.graphic, record.hue, record.x, record.y, record.z)) return;
    RemoveDesignComponent(serial, DesignEntry{record.graphic, record.hue, record.x, record.y, record.z});
    const bool designing = IsDesigning(serial);
    // A floor gone from the house being designed leaves its placeholder; outside the design there is none
    // to own it.
    if (designing && IsFlatGraphic(record.graphic))
        AddFloorObject(house->x + record.x, house->y + record.y, house->z + record.z);
    // Places the whole house again at its own position, whereas AddComponent places just the new
    // piece.
    PlaceComponents(*house, house->x, house->y, house->z);
    if (!designing) return;
    --componentCount;
    if (IsFixture(record.graphic)) --fixtureCount;
    RebuildGrid();
}

// ---- What the world asks ----

bool CCustomHouseState::IsPlayerInsideDesign() {
    const CItem* house = House();
    if (house == nullptr || g_player == nullptr) return false;
    // The position is tested only when the component list has an owner and bounds can be had;
    // otherwise the tool mode alone decides.
    if (house->multiComponents != nullptr && house->multiComponents->owner != nullptr) {
        DesignBounds b;
        if (GetDesignBounds(b) && !b.Contains(g_player->x, g_player->y)) return false;
    }
    return toolMode != kToolOff;
}

bool CCustomHouseState::IsComponentOfHouse(const CItem& house, const CObj& object) {
    return object.HasObjFlag1() && object.multiOwner == &house;
}

bool CCustomHouseState::ShouldHideObject(const CObj& object) {
    if (object.IsPreview() || !IsPlayerInsideDesign()) return false;
    // No null test is needed: IsPlayerInsideDesign returned true, so both the house and the player
    // exist.
    const CItem* house = House();
    // With the player at z 27, a foreign object at 33 is hidden and one at 32 stays. The house's
    // own components are left to the view modes.
    return !IsComponentOfHouse(*house, object) && object.z > g_player->z + 5;
}

int32_t CCustomHouseState::GetComponentState(const CObj& object) {
    if (houseSerial == 0 || toolMode == kToolOff) return -1;
    // Preview records go first, so a previewed piece shows its recorded hue and the grid is not
    // asked about it. -1 means that no special hue applies.
    for (const PreviewStateRecord& record : previewStates) {
        if (record.graphic == object.graphic && record.x == object.x && record.y == object.y && record.z == object.z)
            return record.stateHue;
    }
    if (grid != nullptr && !grid->IsComponentLegal(object.graphic, object.x, object.y, object.z))
        return kIllegalComponentHue;
    return -1;
}

CItem* CCustomHouseState::FindHouseAt(int32_t x, int32_t y) {
    for (CItem* item = ObjectListHead; item != nullptr; item = item->objectNext) {
        if (item->multiComponents == nullptr) continue;
        DesignBounds b;
        // The bounds include the front row, so a spot just in front of a house counts as part of
        // it. Where bounds overlap, the first item in the object list wins.
        if (GetDesignBoundsOf(*item, b) && b.Contains(x, y)) return item;
    }
    return nullptr;
}

CObj* CCustomHouseState::FindComponentAt(int32_t x, int32_t y, int32_t z, uint16_t graphic, bool matchGraphic,
                                         bool tallOnly) {
    CItem* house = House();
    CObj* found = nullptr;
    ForEachComponent(house, [&](MultiComponentNode& node) {
        // The walk cannot be stopped early, so once a match is found the remaining visits return
        // at once and the first match is kept.
        if (found != nullptr) return;
        const CObj& object = *node.object;
        // Compares the house position plus the node's offset, not the object's own coordinates.
        // `house` is not null here, since a null house gives no visits.
        if (house->x + node.dx != x || house->y + node.dy != y || house->z + node.dz != z) return;
        if (matchGraphic && object.graphic != graphic) return;
        if (tallOnly && object.GetHeight() <= 1) return;
        found = node.object;
    });
    return found;
}

// ---- The one state ----

CCustomHouseState& GetCustomHouseState() {
    // The first call reads the seven category files, because the constructor does.
    if (g_customHouse == nullptr) g_customHouse = new CCustomHouseState();
    return *g_customHouse;
}

void FreeCustomHouseState() {
    ForgetHouseComponentsGump();
    delete g_customHouse;
    // Lets a later GetCustomHouseState make a new state; references obtained before this call are
    // no longer valid.
    g_customHouse = nullptr;
}
