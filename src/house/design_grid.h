// The design grid: the components of the house being designed laid out in cells, level by level, with
// which floor tiles, roof tiles and other objects are carried. The design state makes one when a design
// begins and rebuilds it after every change; its answers decide whether the design may be committed and
// which components the world draws in the illegal hue.
#pragma once

#include <array>
#include <cstdint>
#include <span>

class CSuppInfoTable;
struct DesignEntry;

/// One cell of one level. The support flags are worked out by the level passes; the tiles and the two
/// blocked flags come from the components.
struct HouseDesignCell {
    uint8_t processed = 0;      ///< the support spread of this level has handled the cell
    uint8_t directSupport = 0;  ///< carried directly (all of level 0; a cell above a carrying object)
    uint8_t floorReach = 0;     ///< a floor tile here is carried through a run of floor tiles
    uint8_t roofReach = 0;      ///< a roof tile here is carried through a run of roof tiles or a neighbour
    uint8_t floorOk = 0;
    uint8_t roofOk = 0;
    int8_t objectOk = 0;  ///< 0 not legal, 1 legal in its own right, 2 attached to a neighbour that is 1
    int32_t floorTile = 0;
    int32_t objectTile = 0;
    int32_t roofTile = 0;
    uint8_t floorBlocked = 0;   ///< a tall standable tile below reaches into this cell
    uint8_t objectBlocked = 0;  ///< no object here can be legal
};

/// A cell address: x and y 0..31, level 0..3.
struct DesignCellIndex {
    int32_t x = 0;
    int32_t y = 0;
    int32_t level = 0;
    bool operator==(const DesignCellIndex&) const = default;
};

/// Whether a position given to `MapToCell` is absolute or relative to the house object.
enum class DesignPosition { Relative, Absolute };

/// The first fault `ValidateLevel` finds in a level.
enum class DesignFault { None, IllegalObject, IllegalFloor, IllegalRoof, Unusable };

/// The grid of one design. It is usable only when width and height are 1..32 and the level count 1..4;
/// every pass does nothing on a grid that is not, and such a grid is never valid. A fixed array of cells,
/// so a rebuild allocates nothing; create it on the heap (it is about 115 kB). Main thread only.
class HouseDesignGrid {
public:
    static constexpr int32_t kSize = 32;
    static constexpr int32_t kLevels = 4;
    /// The longest run of floor (or roof) tiles a reach walks between carried cells.
    static constexpr int32_t kMaxReach = 18;
    /// Hue and font of the messages `IsValid` shows.
    static constexpr uint16_t kMessageHue = 946;
    static constexpr uint16_t kMessageFont = 1;

    /// Stores the house position, the design bounds (absolute) and the level count, clears a usable grid
    /// and reads "suppinfo.txt" again into the program's support table.
    HouseDesignGrid(int32_t houseX, int32_t houseY, int32_t houseZ, int32_t minX, int32_t maxX, int32_t minY,
                    int32_t maxY, int32_t floors);

    bool IsUsable() const;
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t Floors() const { return floors_; }

    /// The cell of a component position; false outside the grid (x or y outside 0..31, or a relative z
    /// below the first level). The level comes from the relative z, roof tiles three (or six) units lower.
    bool MapToCell(uint16_t graphic, int32_t x, int32_t y, int32_t z, DesignPosition kind,
                   DesignCellIndex& cell) const;
    /// The cell at (x, y, level), which must be in 0..31 and 0..3.
    const HouseDesignCell& Cell(int32_t x, int32_t y, int32_t level) const;

    /// Empties the tiles and blocked flags of every cell (all 32 x 32 x 4, so nothing recorded outside
    /// the bounds or above the top storey outlives a rebuild).
    void Clear();
    /// Records one component at a position relative to the house; outside the grid it is ignored.
    void AddTile(int32_t x, int32_t y, int32_t z, uint16_t graphic);
    /// Clears the grid, adds the house's components and runs the level passes; a serial that names no
    /// house with a component list leaves the grid as it was.
    void RebuildFromHouse(uint32_t houseSerial);
    /// The same over a list of components (graphic and offsets from the house; the hue is not read).
    /// Serves tests: a grid without a house in the world.
    void RebuildFromComponents(std::span<const DesignEntry> components);
    /// Runs the passes of every level in use, from level 0 up, over the tiles recorded so far.
    void ProcessLevels();

    /// True when every level in use passes `ValidateLevel`; shows the first fault's message as a system
    /// line (none for an unusable grid).
    bool IsValid() const;
    /// The first fault of a level (cells x outer, y inner; object, then floor, then roof). A level at or
    /// above the level count passes; an unusable grid gives `Unusable`.
    DesignFault ValidateLevel(int32_t level) const;
    /// Whether one placed component (absolute position) is legal: a position outside the grid, or a tile
    /// that is none of its cell's three tiles, is.
    bool IsComponentLegal(uint16_t graphic, int32_t x, int32_t y, int32_t z) const;
    /// Whether a floor at this position (relative to the house) can never be legal: its cell lies in the
    /// grid's first column or first row. Below the first level (the foundation) it is outside the grid.
    bool FloorNeverLegalAt(int32_t x, int32_t y, int32_t z) const;

    // The passes of one level, in the order `ProcessLevels` runs them.
    void ResetLevelSupport(int32_t level);
    void MarkObjectSupport(int32_t level);
    void SpreadSupport(int32_t level);
    void MarkFloorsOk(int32_t level);
    void MarkRoofsOk(int32_t level);
    void MarkObjectsOkDirect(int32_t level);
    void MarkObjectsOkAttached(int32_t level, int8_t mark);

private:
    HouseDesignCell& At(int32_t x, int32_t y, int32_t level);
    /// Which run a reach walks: floor tiles (carried by `floorReach`) or roof tiles (by `roofReach`).
    enum class RunKind { Floor, Roof };
    void MarkSupportAround(int32_t x, int32_t y, int32_t level);
    /// Walks from (x, y) towards (dx, dy) over tiles of the run's kind, at most `kMaxReach` steps; at the
    /// first carried cell the cells walked become carried and the walk succeeds.
    bool Reach(int32_t x, int32_t y, int32_t level, int32_t dx, int32_t dy, RunKind kind);
    /// The reach towards (0, +1), (+1, 0), (-1, 0) and (0, -1), all four; true when any succeeded.
    bool ReachAllSides(int32_t x, int32_t y, int32_t level, RunKind kind);
    bool PassesEdgeRule(int32_t x, int32_t y, int32_t graphic) const;
    bool FloorOkAt(int32_t x, int32_t y, int32_t level) const;

    std::array<HouseDesignCell, kSize * kSize * kLevels> cells_{};
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t floors_ = 0;
    int32_t houseX_ = 0;
    int32_t houseY_ = 0;
    int32_t houseZ_ = 0;
    int32_t minX_ = 0;
    int32_t maxX_ = 0;
    int32_t minY_ = 0;
    int32_t maxY_ = 0;
};

/// The message a fault shows ("Illegal Object!", ...); null for none and for an unusable grid.
const char* DesignFaultText(DesignFault fault);
