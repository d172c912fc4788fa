// The house design in progress: `CCustomHouseState`, the one global object that knows which house is being
// designed, the active tool, the storeys and their view modes, the component counts and limits, the design
// grid and the placeholder floors. The server's design messages, the design tools and the world model
// (drawing and walking, through its boundary table) all ask it. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "house/category_table.h"
#include "house/fwd.h"

class CObj;
class CItem;

/// One component as added or removed: the graphic, its hue and the position relative to the house object.
struct DesignComponentRecord {
    uint16_t graphic = 0;
    uint16_t hue = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
};

/// A hover highlight: a component at an absolute position drawn in a state hue.
struct PreviewStateRecord {
    uint16_t graphic = 0;
    uint16_t stateHue = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
};

/// Design bounds in absolute world coordinates (offsets while computed from a definition alone); all four
/// 0 means not yet computed.
struct DesignBounds {
    int32_t minX = 0;
    int32_t minY = 0;
    int32_t maxX = 0;
    int32_t maxY = 0;
    bool IsSet() const { return minX != 0 || minY != 0 || maxX != 0 || maxY != 0; }
    bool Contains(int32_t x, int32_t y) const { return x >= minX && x <= maxX && y >= minY && y <= maxY; }
};

/// The tile-data flag of roof tiles; their cut-off and placement heights are three units (or six) off.
inline constexpr uint64_t kHouseRoofFlag = 0x10000000;
/// `baseZ` before it is taken from the house object.
inline constexpr int32_t kUnknownBaseZ = -999;
/// The design tools (`toolMode`).
inline constexpr int32_t kToolOff = -1;
inline constexpr int32_t kToolPlace = 0;
inline constexpr int32_t kToolErase = 1;
inline constexpr int32_t kToolPlaceWall = 2;
inline constexpr int32_t kToolPlaceStaircase = 3;
inline constexpr int32_t kToolPlaceStair = 4;
inline constexpr int32_t kToolPick = 5;
inline constexpr int32_t kToolIdle = 6;
/// The blank floor tile laid where a flat piece of the first storey is erased; it is never erased itself.
inline constexpr uint16_t kBlankFloorGraphic = 12788;
/// The hue of an illegal component and of the placeholder under the pointer.
inline constexpr uint16_t kIllegalComponentHue = 43;
inline constexpr uint16_t kHighlightedFloorHue = 52;
/// The draw flags the view modes set on components.
inline constexpr uint64_t kDesignDrawHidden = 0x4;
inline constexpr uint64_t kDesignDrawSeeThrough = 0x8;
inline constexpr int32_t kViewModeCount = 7;
/// Storeys 1..4 above the ground level (storey 0).
inline constexpr int32_t kTopStorey = 4;

class CDrawItem;

class CCustomHouseState {
public:
    /// Start values; the seven category tables are read from their files.
    CCustomHouseState();
    ~CCustomHouseState();
    CCustomHouseState(const CCustomHouseState&) = delete;
    CCustomHouseState& operator=(const CCustomHouseState&) = delete;

    // ---- Storeys, bounds and limits ----
    /// The nine roof graphics whose cut-off height is z + 6 instead of z + 3.
    static bool IsThreeUnitOffsetTile(uint16_t graphic);
    /// The z range of a storey (0..4, or -1 for the current one); 0..0 while no house gives the base.
    void GetFloorZRange(int32_t floor, int32_t& low, int32_t& high);
    int32_t GetFloorLowZ(int32_t floor);
    /// The storey the player stands on: 0 unless design mode is active for the player.
    int32_t GetCurrentFloor();
    /// The storey 1..4 of an absolute z, else 0.
    int32_t FloorOfZ(int32_t z);
    /// Whether the object's cut-off height (z, or z + 3 for a roof tile, z + 6 for the nine) is in range.
    static bool IsWithinZRange(const CObj& object, int32_t low, int32_t high);
    /// The same with the current storey's range. The client never calls it: every tool and view mode
    /// tests a range it was given.
    bool IsInCurrentFloorRange(const CObj& object);
    /// The offsets a multi definition spans, with one row more on the +y side unless asked not to; false
    /// without a definition or components.
    static bool ComputeMultiBounds(int32_t multiId, bool addFrontRow, DesignBounds& bounds);
    /// The bounds of the house being designed (computed once, then cached); false without them.
    bool GetDesignBounds(DesignBounds& bounds);
    /// The bounds of any multi item, from its own definition, not cached.
    static bool GetDesignBoundsOf(const CItem& multi, DesignBounds& bounds);
    /// 4 when the design is more than 13 wide or deep, else 3.
    static int32_t FloorCountFor(const DesignBounds& bounds);
    static int32_t ComponentLimitFor(const DesignBounds& bounds);
    int32_t GetDesignFloorCount();
    int32_t GetComponentLimit();
    int32_t GetFixtureLimit();
    int32_t GetCostFigure() const { return componentCount * 500; }
    bool IsFixture(uint16_t graphic) const;
    bool IsStairGraphic(uint16_t graphic) const;
    int32_t GetStairPieceKind(uint16_t graphic) const;

    // ---- Category pages (the pieces a design offers, read from the category tables) ----
    /// With a group, the rows of that group; with -1, the overview pages (one per 16 named groups).
    int32_t CountWallRows(int32_t group) const;
    int32_t CountMiscRows(int32_t group) const;
    int32_t CountRoofRows(int32_t group) const;
    /// A wall row's 8 graphics (with its alternates when asked), or with group -1 overview page `rowId`
    /// (16 cells, each the group's fifth graphic with the group's name as its tooltip).
    HouseCategoryPage GetWallsPage(int32_t group, int32_t rowId, bool alternates) const;
    /// A misc row's 8 graphics; with group -1 an overview page.
    HouseCategoryPage GetMiscPage(int32_t group, int32_t rowId) const;
    /// A roof row's 16 graphics with a tooltip number per cell; with group -1 an overview page.
    HouseCategoryPage GetRoofPage(int32_t group, int32_t rowId) const;
    /// The row with the id of floors (2, 16 graphics), doors (3, 8), stairs (4, 16) or teleporters (6, 16).
    HouseCategoryPage GetPlainPage(int32_t rowId, int32_t category) const;
    /// The rows of floors, doors, stairs or teleporters (2, 3, 4, 6); 0 for another category.
    int32_t GetRowCount(int32_t category) const;
    /// The stairs page of a row: mode 0 the pieces, mode 1 the staircase multis in cells 4..7.
    HouseCategoryPage GetStairsPage(int32_t rowId, int32_t mode) const;
    /// The staircase multi behind a cell (0..15) of the stairs row's page; 0 elsewhere.
    int32_t GetStairMultiAt(int32_t cell, int32_t rowId) const;
    /// The first row (categories 1..7 in order, rows in file order) that shows the graphic; false for none.
    bool FindCategoryOf(int32_t graphic, HouseCategoryMatch& match) const;

    /// 1..6 for `roofZ` -3..12.
    int32_t GetRoofLevelNumber() const { return (roofZ + 3) / 3 + 1; }
    void AdjustRoofZ(int32_t delta);
    void SetRoofMode(bool on) { roofMode = on; }
    /// How far the pointer is lowered before it names a world cell: the player's height above the base,
    /// four pixels a unit, so that it addresses the storey the player stands on.
    int32_t PlayerLevelDeltaPixels();

    // ---- The design's lifetime and tools ----
    void BeginCustomizing(uint32_t serial);
    void EndDesign();
    /// Run when the design window goes: forgets the design and tells the server the window closed.
    void CloseDesign();
    void SetToolMode(int32_t mode);
    void SelectFloor(int32_t floor);
    void CycleFloorView(int32_t floor);
    void RefreshFloorView();
    void RecountComponents();
    /// True when the counts differ from those last shown, which then follow them.
    bool CountsChanged();
    /// Both change the component list and the cached design of any house; the roof height, the counts, the
    /// grid and the placeholders follow only for the house being designed while design mode is on.
    void AddComponent(uint32_t serial, DesignComponentRecord record);
    void RemoveComponent(uint32_t serial, DesignComponentRecord record);

    // ---- What the world asks ----
    bool IsPlayerInsideDesign();
    bool ShouldHideObject(const CObj& object);
    /// The hue a component is drawn in, or -1 for its own.
    int32_t GetComponentState(const CObj& object);
    /// The first multi whose design bounds hold the point; null for none.
    static CItem* FindHouseAt(int32_t x, int32_t y);
    /// The first component of the house being designed at an absolute position, optionally of a graphic,
    /// optionally only a tall one (height above 1); null for none.
    CObj* FindComponentAt(int32_t x, int32_t y, int32_t z, uint16_t graphic, bool matchGraphic, bool tallOnly);
    static bool IsComponentOfHouse(const CItem& house, const CObj& object);
    /// The house being designed when it exists; null otherwise.
    CItem* House() const;

    // ---- Requests to the server and the tools' clicks ----
    void RequestBackup();
    void RequestRestore();
    void RequestSynch();
    void RequestClear();
    void RequestRevert();
    /// Sends the commit only when the grid accepts the design.
    void RequestCommit();
    /// Places the selected piece at the cell under the pointer.
    void PlaceSelected(CItem& house);
    void PlaceSelectedAt(CItem& house, int32_t cellX, int32_t cellY);
    void PlaceStaircase(CItem& house);
    void PlaceStaircaseAt(CItem& house, int32_t cellX, int32_t cellY);
    void EraseAt(CItem& house, CObj* object);
    void PickComponent(CObj* object);
    void ArmEraseTool();
    void ArmPickTool();
    void EndPreview();
    /// The refreshes after the server's new revision and new design data of a house.
    void OnDesignRevision(uint32_t serial);
    void OnDesignData(uint32_t serial);

    // ---- Placeholder floors ----
    void RebuildPlaceholderFloors();
    void AddFloorObject(int32_t x, int32_t y, int32_t z);
    void RemoveFloorObjectAt(int32_t x, int32_t y, int32_t z);
    void DeleteFloorObjects();
    /// Placeholders above the player's head leave the drawing; those at or below come back.
    void RefreshFloorObjectsByHeight();

    // ---- Placement rules and hover preview ----
    /// Whether the selected piece may go at the world cell (x, y) with the current tool: walls and single
    /// pieces inside the design and leaning on its open sides, single stair pieces on the front-steps row,
    /// whole staircases strictly inside and clear of tall pieces. False without a selection.
    bool CanPlaceAt(int32_t x, int32_t y);
    /// The hover under the pointer: the components the selected piece would replace (or erase) get
    /// highlight hues and the ghost turns 38 where the piece may not go. Called unforced as the pointer
    /// moves over the world, forced after a refused click; a pointer resting on one cell costs nothing.
    void UpdateHover(bool forced);
    /// The placing tools' hover at a world cell, and the erase tool's at a draw item (null: none).
    void UpdateHoverAtCell(int32_t x, int32_t y, bool forced);
    void UpdateEraseHover(const CDrawItem* item);
    /// Arms tools 0, 2 and 4 (the selected graphic as a one-piece ghost, at `roofZ` in roof mode) and
    /// tool 3 (the selected staircase multi as the ghost), with the design target cursor.
    void BeginComponentPreview();
    void BeginStairsPreview();
    /// The current storey's placeholder at the world cell is drawn in hue 52; the one before gets its hue
    /// back.
    void HighlightFloorObject(int32_t x, int32_t y);
    /// Applies a placement locally: the pieces of the new one's class (flat or tall) at the house-relative
    /// position within `span` units above it go, then the piece is added.
    void ReplaceComponentsAt(CItem& house, int32_t x, int32_t y, int32_t z, uint16_t graphic, uint16_t hue,
                             int32_t span);
    /// Applies a whole staircase (multi id) locally at the house-relative position.
    void AddStaircaseLocally(CItem& house, int32_t multiId, int32_t x, int32_t y, int32_t z);
    /// After a stair piece (house-relative record) was erased: the rest of its four-cell run goes too.
    void RemoveStairRun(CItem& house, const DesignComponentRecord& erased);
    /// Removes the tall components (and the flat ones when asked) of the current storey at a house-relative
    /// cell.
    void RemoveTallAt(int32_t x, int32_t y, bool includeFlat);

    std::unique_ptr<HouseDesignGrid> grid;
    std::unique_ptr<CCustomHouseInfoTable> wallsTable;
    std::unique_ptr<CCustomHouseInfoTable> floorsTable;
    std::unique_ptr<CCustomHouseInfoTable> doorsTable;
    std::unique_ptr<CCustomHouseInfoTable> miscTable;
    std::unique_ptr<CCustomHouseInfoTable> stairsTable;
    std::unique_ptr<CCustomHouseInfoTable> teleportersTable;
    std::unique_ptr<CCustomHouseInfoTable> roofTable;
    int32_t toolMode = kToolOff;
    int32_t selectedGraphic = -1;
    int32_t baseZ = kUnknownBaseZ;
    std::array<int32_t, kTopStorey> floorViewModes{};
    uint32_t houseSerial = 0;
    std::vector<PreviewStateRecord> previewStates;
    /// Owned; each is deleted through `DeleteFloorObjects` or `RemoveFloorObjectAt`.
    std::vector<CMultiMagicFloorObj*> floorObjects;
    CMultiMagicFloorObj* highlightedFloorObject = nullptr;
    uint16_t savedHue = 81;
    int32_t componentCount = 0;
    int32_t fixtureCount = 0;
    int32_t shownComponentCount = -1;
    int32_t shownFixtureCount = -1;
    int32_t roofZ = 0;
    bool roofMode = false;
    DesignBounds bounds;
    /// What the last hover looked at: a world cell (placing tools) or a draw item (the erase tool). The
    /// item is only compared, never followed: with its graphic and position, so that a new item made where
    /// a freed one was is not taken for it.
    int32_t lastHoverX = -1;
    int32_t lastHoverY = -1;
    struct HoveredItem {
        const CDrawItem* item = nullptr;
        int32_t graphic = -1;
        int32_t x = 0;
        int32_t y = 0;
        int32_t z = 0;
        bool operator==(const HoveredItem&) const = default;
    } lastHoverItem;

private:
    void ReadTables();
    /// Takes `baseZ` from the house when it is still unknown.
    void EnsureBaseZ();
    /// Forgets the house, counts, bounds, grid and placeholders (the shared part of ending a design).
    void ForgetDesign();
    void ApplyViewMode(int32_t floor);
    void ClearComponentDrawFlags();
    void RemoveHighlights();
    void RebuildGrid();
    /// True for the house being designed while design mode is on.
    bool IsDesigning(uint32_t serial) const;
    /// The flags of the house's components in a storey's range, by the storey's view mode.
    void SetDrawFlagsInRange(int32_t low, int32_t high, uint64_t flatFlags, uint64_t otherFlags);
};

/// The program's one design state, made on first use (which reads the category tables).
CCustomHouseState& GetCustomHouseState();
/// Exit-time clean-up (tests also start afresh with it): frees the tables, grid, highlights and placeholders.
void FreeCustomHouseState();

/// The completion of the target cursor while a design tool is armed.
void DesignClickCallback(CObj* clicked);
/// Placeholders and components shown or hidden by the player's height (after a step or a new revision).
void RefreshMultiComponentsByHeight();
/// The design tool's cursor is up and its tool acts on presses (tools 0, 2 and 4).
bool DesignToolActsOnPress();
