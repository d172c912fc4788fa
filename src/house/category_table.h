// The category tables of the house designer: every piece a design can use comes from a row of one of seven
// plain-text files (walls, floors, doors, stairs, misc, teleporters, roofs). The design state owns the seven
// tables; it counts fixtures with the doors and teleporters tables and recognises stair pieces with the
// stairs table.
#pragma once

#include <cstdint>
#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

/// The category numbers; the number selects a table's row class.
enum class HouseCategory : int32_t {
    Walls = 1,
    Floors = 2,
    Doors = 3,
    Stairs = 4,
    Misc = 5,
    Teleporters = 6,
    Roofs = 7,
};

/// The rows of one file in file order. A missing file leaves the table empty; a line with too few numbers
/// is skipped, and a file with such lines or with no rows at all leaves one warning in the log naming it.
/// Main thread only.
class CCustomHouseInfoTable {
public:
    /// A row: one set of related graphics and the server feature bits it needs. Each row class reads its
    /// own columns (whitespace-separated integers); columns missing at the end of a line stay 0.
    class CCustomHouseCategoryRowBase {
    public:
        virtual ~CCustomHouseCategoryRowBase() = default;
        /// Reads the line's columns; true when at least the row class's required number converted.
        virtual bool Parse(const char* line) = 0;

        int32_t id = 0;
        std::array<int32_t, 16> graphics{};
        int32_t featureMask = 0;

    protected:
        /// Reads integers into the columns in order until one does not convert; true when at least
        /// `required` did.
        static bool ParseColumns(const char* line, std::span<int32_t* const> columns, size_t required);
        /// The columns floors and teleporters share: `id`, `graphics` 0..15, `featureMask` (17 required).
        bool ParseIdSixteenGraphics(const char* line);
    };

    /// `group`, `id`, `nameCliloc`, `graphics` 0..7, `altGraphics` 0..5, `featureMask`.
    class CCustomHouseCategoryRowWalls : public CCustomHouseCategoryRowBase {
    public:
        bool Parse(const char* line) override;
        int32_t group = 0;
        int32_t nameCliloc = 0;
        std::array<int32_t, 6> altGraphics{};
    };
    /// `id`, `graphics` 0..15, `featureMask`.
    class CCustomHouseCategoryRowFloors : public CCustomHouseCategoryRowBase {
    public:
        bool Parse(const char* line) override;
    };
    /// `id`, `graphics` 0..7, `featureMask`.
    class CCustomHouseCategoryRowDoors : public CCustomHouseCategoryRowBase {
    public:
        bool Parse(const char* line) override;
    };
    /// `id`, the block piece (`graphics` 8), `graphics` 0..7, `stairMultis` 0..3, `featureMask`.
    class CCustomHouseCategoryRowStairs : public CCustomHouseCategoryRowBase {
    public:
        bool Parse(const char* line) override;
        /// The multi ids of the four whole staircases.
        std::array<int32_t, 4> stairMultis{};
    };
    /// `group`, `id`, `nameCliloc`, `graphics` 0..7, `featureMask`.
    class CCustomHouseCategoryRowMisc : public CCustomHouseCategoryRowBase {
    public:
        bool Parse(const char* line) override;
        int32_t group = 0;
        int32_t nameCliloc = 0;
    };
    /// `id`, `graphics` 0..15, `featureMask`.
    class CCustomHouseCategoryRowTeleporters : public CCustomHouseCategoryRowBase {
    public:
        bool Parse(const char* line) override;
    };
    /// `group`, `id`, `nameCliloc`, `graphics` 0..15, `featureMask`.
    class CCustomHouseCategoryRowRoof : public CCustomHouseCategoryRowBase {
    public:
        bool Parse(const char* line) override;
        int32_t group = 0;
        int32_t nameCliloc = 0;
    };

    /// An empty table of the category.
    explicit CCustomHouseInfoTable(HouseCategory category) : category_(category) {}
    /// Reads the file through the file manager: two header lines, then one row per line.
    CCustomHouseInfoTable(const char* fileName, HouseCategory category);
    CCustomHouseInfoTable(const CCustomHouseInfoTable&) = delete;
    CCustomHouseInfoTable& operator=(const CCustomHouseInfoTable&) = delete;

    /// Makes a row of the table's class from a line and appends it; false (nothing appended) when the line
    /// does not parse.
    bool AddLine(const char* line);
    /// Deletes every row.
    void Clear() { rows_.clear(); }

    HouseCategory Category() const { return category_; }
    const std::vector<std::unique_ptr<CCustomHouseCategoryRowBase>>& Rows() const { return rows_; }

    /// Whether any of the first `count` graphics of any row is the graphic (0 never matches).
    bool HoldsGraphic(int32_t graphic, size_t count) const;

private:
    HouseCategory category_;
    std::vector<std::unique_ptr<CCustomHouseCategoryRowBase>> rows_;
};

/// The cells of one page of a category: up to 16 graphics (0 for an empty cell), a localised-text number per
/// cell for the tooltip (0 for none) and the feature bits the shown row needs (0 for none).
struct HouseCategoryPage {
    static constexpr size_t kCells = 16;
    std::array<int32_t, kCells> graphics{};
    std::array<int32_t, kCells> tooltips{};
    int32_t featureMask = 0;
};

/// Where a graphic was found: category 1..7, the row's group (walls, misc and roofs; 0 otherwise), the
/// row's id, and whether it matched one of a wall row's alternates.
struct HouseCategoryMatch {
    int32_t category = 0;
    int32_t group = 0;
    int32_t rowId = 0;
    bool alternate = false;
};

/// The groups of a grouped table (walls, misc, roofs) shown on one overview page.
inline constexpr int32_t kHouseGroupsPerOverviewPage = 16;

/// The file of each category, by number 1..7 ("walls.txt" ... "roof.txt").
const char* HouseCategoryFileName(HouseCategory category);

/// A fixture (counted against the fixture limit): one of the eight graphics of a doors row or the sixteen
/// of a teleporters row.
bool IsFixture(const CCustomHouseInfoTable& doors, const CCustomHouseInfoTable& teleporters, int32_t graphic);
/// One of the sixteen graphics of any stairs row.
bool IsStairGraphic(const CCustomHouseInfoTable& stairs, int32_t graphic);
/// 0 for a stairs row's block piece, 1 to 4 for its `graphics` 0 to 3 (the four directions), -1 otherwise;
/// the first row that holds the graphic decides.
int32_t GetStairPieceKind(const CCustomHouseInfoTable& stairs, int32_t graphic);
