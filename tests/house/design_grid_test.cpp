// The design grid: where components fall in the grid, and which of them the level passes find carried,
// shown on small designs drawn as text.
#include "house/design_grid.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/definitions/multi_collection.h"
#include "base/call_report.h"
#include "house/support_table.h"
#include "support/house_text_writers.h"
#include "world/item.h"
#include "world/multi.h"
#include "world/tile_data.h"
#include "world/world_objects.h"
#include "world_fixture.h"
#include "house_data_folder.h"

namespace {

// The fixture's tiles. Heights and flags are what the grid reads from the tile data.
constexpr uint16_t kFloor = 0x0500;      // height 0, standable
constexpr uint16_t kTallStep = 0x0501;   // height 10, standable: a tall standable tile
constexpr uint16_t kCarrier = 0x0502;    // a wall that stands alone and carries the cell above
constexpr uint16_t kLeanWall = 0x0503;   // stands alone, leans on x + 1
constexpr uint16_t kRoof = 0x0504;       // a roof tile
constexpr uint16_t kChainA = 0x0505;     // stands alone, +x connector
constexpr uint16_t kChainB = 0x0506;     // -x and +x connectors
constexpr uint16_t kChainC = 0x0507;     // -x connector
constexpr uint16_t kBlockingFloor = 6175;
constexpr uint16_t kOffsetRoof = 1436;   // one of the roofs that begin their levels six units lower

constexpr uint64_t kSurface = 0x200;
constexpr uint64_t kWallFlag = 0x10;
constexpr uint64_t kRoofFlag = 0x10000000;

constexpr int32_t kHouseX = 1000;
constexpr int32_t kHouseY = 1000;
constexpr int32_t kLevelZ[] = {7, 27, 47, 67};

std::vector<TestSupport::SuppInfoLine> FixtureSupport() {
    return {
        {.name = "carrier", .graphic = kCarrier, .standsAlone = 1, .supportsAbove = 1},
        {.name = "lean_wall", .graphic = kLeanWall, .standsAlone = 1, .leansPlusX = 1},
        {.name = "chain_a", .graphic = kChainA, .standsAlone = 1, .connectPlusX1 = 1},
        {.name = "chain_b", .graphic = kChainB, .connectPlusX1 = 1, .connectMinusX1 = 1},
        {.name = "chain_c", .graphic = kChainC, .connectMinusX1 = 1},
    };
}

/// What a character of a drawn level stands for; '.' is an empty cell.
const std::map<char, std::vector<uint16_t>>& Legend() {
    static const std::map<char, std::vector<uint16_t>> legend = {
        {'f', {kFloor}},
        {'T', {kTallStep}},
        {'C', {kCarrier}},
        {'L', {kLeanWall}},
        {'r', {kRoof}},
        {'R', {kFloor, kRoof}},
        {'a', {kChainA}},
        {'b', {kChainB}},
        {'c', {kChainC}},
        {'6', {kBlockingFloor}},
        {'&', {kBlockingFloor, kCarrier}},
        {'%', {kTallStep, kCarrier}},
    };
    return legend;
}

using Level = std::vector<std::string>;  // rows of y, characters of x

/// The grid's verdict on a level drawn as the level was: 'o' where every tile of the cell is legal, 'x'
/// where one is not, '.' where the cell is empty.
Level Verdict(const HouseDesignGrid& grid, int32_t level) {
    Level rows(static_cast<size_t>(grid.Height()), std::string(static_cast<size_t>(grid.Width()), '.'));
    for (int32_t y = 0; y < grid.Height(); ++y) {
        for (int32_t x = 0; x < grid.Width(); ++x) {
            const HouseDesignCell& c = grid.Cell(x, y, level);
            if (c.floorTile == 0 && c.objectTile == 0 && c.roofTile == 0) continue;
            const bool illegal = (c.floorTile != 0 && c.floorOk == 0) || (c.objectTile != 0 && c.objectOk == 0) ||
                                 (c.roofTile != 0 && c.roofOk == 0);
            rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = illegal ? 'x' : 'o';
        }
    }
    return rows;
}

/// The components of drawn levels, placed relative to a house whose design bounds start at the house.
std::vector<DesignEntry> Components(const std::vector<Level>& levels) {
    std::vector<DesignEntry> entries;
    for (size_t level = 0; level < levels.size(); ++level) {
        for (size_t y = 0; y < levels[level].size(); ++y) {
            for (size_t x = 0; x < levels[level][y].size(); ++x) {
                const auto found = Legend().find(levels[level][y][x]);
                if (found == Legend().end()) continue;
                for (uint16_t graphic : found->second) {
                    entries.push_back({graphic, 0, static_cast<int16_t>(x), static_cast<int16_t>(y),
                                       static_cast<int16_t>(kLevelZ[level])});
                }
            }
        }
    }
    return entries;
}

std::vector<CallReport>& Calls() {
    static std::vector<CallReport> calls;
    return calls;
}

/// A world with the fixture's tiles, and a working folder whose "suppinfo.txt" holds the fixture's support
/// table (each grid reads it when it is made).
class DesignGridTest : public WorldTest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        folder_ = std::make_unique<HouseTest::HouseDataFolder>();
        folder_->Write(kSuppInfoFileName, TestSupport::SuppInfoText(FixtureSupport()));
        SetTile(kFloor, kSurface, 0);
        SetTile(kTallStep, kSurface, 10);
        SetTile(kCarrier, kWallFlag, 20);
        SetTile(kLeanWall, kWallFlag, 20);
        SetTile(kChainA, kWallFlag, 20);
        SetTile(kChainB, kWallFlag, 20);
        SetTile(kChainC, kWallFlag, 20);
        SetTile(kRoof, kRoofFlag, 3);
        SetTile(kOffsetRoof, kRoofFlag, 3);
        SetTile(kBlockingFloor, 0, 0);
        Calls().clear();
        SetCallReportObserver([](const CallReport& call) { Calls().push_back(call); });
    }
    void TearDown() override {
        SetCallReportObserver(nullptr);
        folder_.reset();
        GetSuppInfoTable().Clear();
        WorldFixture::TearDown();
    }

    /// A grid over drawn levels (all the same size), house at (1000, 1000, 0), bounds from the house on.
    static std::unique_ptr<HouseDesignGrid> GridOf(const std::vector<Level>& levels, int32_t floors) {
        const auto width = static_cast<int32_t>(levels.front().front().size());
        const auto height = static_cast<int32_t>(levels.front().size());
        auto grid = std::make_unique<HouseDesignGrid>(kHouseX, kHouseY, 0, kHouseX, kHouseX + width - 1, kHouseY,
                                                      kHouseY + height - 1, floors);
        const std::vector<DesignEntry> entries = Components(levels);
        grid->RebuildFromComponents(entries);
        return grid;
    }

    /// The texts of the system lines shown since the last call.
    static std::vector<std::string> TakeMessages() {
        std::vector<std::string> texts;
        for (const CallReport& call : Calls()) {
            if (call.name != "ShowSystemMessage") continue;
            EXPECT_EQ(call.args, (std::vector<int64_t>{946, 1})) << call.text;
            texts.push_back(call.text);
        }
        Calls().clear();
        return texts;
    }

    std::unique_ptr<HouseTest::HouseDataFolder> folder_;
};

// ---- Where a component falls ----

TEST_F(DesignGridTest, MapToCellTakesTheLevelFromTheRelativeHeightRoofsLower) {
    // The house of the examples: at (1000, 1000, 0), bounds from 997.
    const HouseDesignGrid grid(1000, 1000, 0, 997, 1004, 997, 1005, 3);
    EXPECT_EQ(grid.Width(), 8);
    EXPECT_EQ(grid.Height(), 9) << "the grid counts both end rows";
    struct Case {
        const char* what;
        uint16_t graphic;
        int32_t x, y, z;
        DesignPosition kind;
        bool inGrid;
        DesignCellIndex cell;
    };
    const Case cases[] = {
        {"the corner offset, first level", kFloor, -3, -3, 7, DesignPosition::Relative, true, {0, 0, 0}},
        {"the same corner given absolute", kFloor, 997, 997, 7, DesignPosition::Absolute, true, {0, 0, 0}},
        {"the foundation is below the grid", kFloor, 0, 0, 6, DesignPosition::Relative, false, {}},
        {"a floor at 26 is on level 0", kFloor, 1, 1, 26, DesignPosition::Relative, true, {4, 4, 0}},
        {"a floor at 27 is on level 1", kFloor, 1, 1, 27, DesignPosition::Relative, true, {4, 4, 1}},
        {"a wall at 24 is on level 0", kCarrier, 0, 0, 24, DesignPosition::Relative, true, {3, 3, 0}},
        {"a roof at 24 is on level 1", kRoof, 0, 0, 24, DesignPosition::Relative, true, {3, 3, 1}},
        {"a roof at 23 is on level 0", kRoof, 0, 0, 23, DesignPosition::Relative, true, {3, 3, 0}},
        {"an offset roof at 21 is on level 1", kOffsetRoof, 0, 0, 21, DesignPosition::Relative, true, {3, 3, 1}},
        {"an offset roof at 20 is on level 0", kOffsetRoof, 0, 0, 20, DesignPosition::Relative, true, {3, 3, 0}},
        {"a roof at 3 is below the grid", kRoof, 0, 0, 3, DesignPosition::Relative, false, {}},
        {"a roof at 4 is on level 0", kRoof, 0, 0, 4, DesignPosition::Relative, true, {3, 3, 0}},
        {"a floor at 67 is on level 3", kFloor, 0, 0, 67, DesignPosition::Relative, true, {3, 3, 3}},
        {"an offset roof at 61 is on level 3", kOffsetRoof, 0, 0, 61, DesignPosition::Relative, true, {3, 3, 3}},
        {"cell x 31 is the last in the grid", kFloor, 28, 0, 7, DesignPosition::Relative, true, {31, 3, 0}},
        {"cell x 32 is outside", kFloor, 29, 0, 7, DesignPosition::Relative, false, {}},
        {"west of the bounds is outside", kFloor, -4, 0, 7, DesignPosition::Relative, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesignCellIndex cell{-1, -1, -1};
        EXPECT_EQ(grid.MapToCell(c.graphic, c.x, c.y, c.z, c.kind, cell), c.inGrid);
        if (c.inGrid) {
            EXPECT_EQ(cell, c.cell);
        }
    }
}

// ---- The level passes, on drawn designs ----

struct DrawnCase {
    const char* what;
    int32_t floors;
    std::vector<Level> levels;
    std::vector<Level> verdicts;
    const char* message;  // the system line IsValid shows; null when the design is valid
};

TEST_F(DesignGridTest, DrawnDesignsAreJudgedCellByCell) {
    const DrawnCase cases[] = {
        {"an empty design is legal", 2, {{"....", "....", "...."}}, {{"....", "....", "...."}}, nullptr},
        {"floors in column 0 and row 0 are never legal",
         1,
         {{"ff..", "ff..", "...."}},
         {{"xx..", "xo..", "...."}},
         "Illegal Floor!"},
        {"a run of floors bridging 18 steps between carried cells is carried",
         2,
         {{".......................", ".C...................C."},
          {".......................", ".fffffffffffffffffffff."}},
         {{".......................", ".o...................o."},
          {".......................", ".ooooooooooooooooooooo."}},
         nullptr},
        {"19 steps apart, the middle of the run is not carried",
         2,
         {{"........................", ".C....................C."},
          {"........................", ".ffffffffffffffffffffff."}},
         {{"........................", ".o....................o."},
          {"........................", ".ooxxxxxxxxxxxxxxxxxxoo."}},
         "Illegal Floor!"},
        {"carried at one end only, a run is carried one cell beyond the carrier",
         2,
         {{"........", ".C......"}, {"........", ".fffff.."}},
         {{"........", ".o......"}, {"........", ".ooxxx.."}},
         "Illegal Floor!"},
        {"in column 0 a wall must lean on x + 1, in row 0 on y + 1",
         1,
         {{"..L.", "C...", "L..."}},
         {{"..x.", "x...", "o..."}},
         "Illegal Object!"},
        {"an object attached to an attached object is not carried",
         1,
         {{".....", "..abc"}},
         {{".....", "..oox"}},
         "Illegal Object!"},
        {"a tall standable tile on the top level is an illegal floor", 1, {{"...", ".T."}}, {{"...", ".x."}},
         "Illegal Floor!"},
        {"below the top a tall standable tile blocks its own object and the floor above",
         2,
         {{"......", ".T%...", "..C..."}, {"......", ".f....", "..f..."}},
         {{"......", ".ox...", "..o..."}, {"......", ".x....", "..o..."}},
         "Illegal Object!"},
        {"the blocking floors carry no object in their cell",
         1,
         {{"....", ".6&C"}},
         {{"....", ".oxo"}},
         "Illegal Object!"},
        {"roofs: any on level 0; above, around a carried roof, over a legal floor",
         2,
         {{"r.......", "........", "..C.....", "........", "......C."},
          {"........", ".rrr....", ".rrrr...", ".rrr....", ".....Rf."}},
         {{"o.......", "........", "..o.....", "........", "......o."},
          {"........", ".ooo....", ".ooox...", ".ooo....", ".....oo."}},
         "Illegal Roof!"},
    };
    for (const DrawnCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto grid = GridOf(c.levels, c.floors);
        for (size_t level = 0; level < c.verdicts.size(); ++level) {
            EXPECT_EQ(Verdict(*grid, static_cast<int32_t>(level)), c.verdicts[level]) << "level " << level;
        }
        EXPECT_EQ(grid->IsValid(), c.message == nullptr);
        EXPECT_EQ(TakeMessages(), c.message == nullptr ? std::vector<std::string>{}
                                                        : std::vector<std::string>{c.message});
    }
}

TEST_F(DesignGridTest, AttachmentMarksTheAttachedObjectTwoAndGoesNoFurther) {
    const auto grid = GridOf({{".....", "..abc"}}, 1);
    EXPECT_EQ(grid->Cell(2, 1, 0).objectOk, 1);
    EXPECT_EQ(grid->Cell(3, 1, 0).objectOk, 2);
    EXPECT_EQ(grid->Cell(4, 1, 0).objectOk, 0);
}

TEST_F(DesignGridTest, TheFirstFaultInScanOrderIsTheOneShown) {
    // An illegal floor at x 0 and an illegal object further on: x is the outer loop, so the floor is found
    // first; within one cell the object comes first.
    auto grid = GridOf({{"....", "f.c."}}, 1);
    EXPECT_FALSE(grid->IsValid());
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Illegal Floor!"});
    grid = GridOf({{"....", ".&.."}}, 1);  // blocked object over a legal floor in one cell
    EXPECT_EQ(grid->ValidateLevel(0), DesignFault::IllegalObject);
}

TEST_F(DesignGridTest, WithoutTheSupportFileEveryObjectIsIllegal) {
    folder_->Remove(kSuppInfoFileName);
    const auto grid = GridOf({{"....", ".Cf.", "...."}}, 1);
    EXPECT_EQ(GetSuppInfoTable().Size(), 0u);
    EXPECT_EQ(Verdict(*grid, 0), (Level{"....", ".xo.", "...."}));
    EXPECT_FALSE(grid->IsValid());
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Illegal Object!"});
}

TEST_F(DesignGridTest, AGridLargerThan32OrWithoutLevelsIsNeverValidAndSaysNothing) {
    const int32_t bounds[][3] = {{32, 32, 1}, {33, 1, 1}, {1, 33, 1}, {4, 4, 0}, {4, 4, 5}};
    for (const auto& b : bounds) {
        SCOPED_TRACE(testing::Message() << b[0] << " x " << b[1] << ", " << b[2] << " levels");
        HouseDesignGrid grid(kHouseX, kHouseY, 0, kHouseX, kHouseX + b[0] - 1, kHouseY, kHouseY + b[1] - 1, b[2]);
        grid.AddTile(1, 1, 7, kCarrier);
        grid.ProcessLevels();
        const bool usable = b[0] <= 32 && b[1] <= 32 && b[2] >= 1 && b[2] <= 4;
        EXPECT_EQ(grid.IsUsable(), usable);
        EXPECT_EQ(grid.IsValid(), usable);
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    }
}

// ---- The grid of a house in the world ----

TEST_F(DesignGridTest, RebuildFromHouseReadsTheHousesComponentsAndIsComponentLegalAnswersByPosition) {
    constexpr uint32_t kHouse = 0x40000200;
    constexpr uint16_t kHouseMulti = 0x0070;
    auto definition = std::make_shared<KZMultiCollection>(kHouseMulti, 1);
    definition->SetComponent(0, 1, 0, 0, 0, false, false, {}, nullptr);
    definition->componentCount = 1;
    AddMultiDefinition(kHouseMulti, definition);
    CItem* house = UpdateWorldObject(kHouse, kHouseMulti, 0, 1, kHouseX, kHouseY, 0, 0, 0, 0, 0,
                                     kWorldObjectKindMulti, 0);
    ASSERT_NE(house, nullptr);
    // The house item, a floor in the corner cell (never legal), a legal floor and a wall beside it, and a
    // floor above the third and top storey.
    const DesignEntry design[] = {{1, 0, 0, 0, 0},
                                  {kFloor, 0, -3, -3, 7},
                                  {kFloor, 0, 1, 1, 7},
                                  {kCarrier, 0, 2, 1, 7},
                                  {kFloor, 0, 1, 1, 67}};
    BuildMultiFromDesign(*house, design, 5);

    HouseDesignGrid grid(kHouseX, kHouseY, 0, kHouseX - 3, kHouseX + 4, kHouseY - 3, kHouseY + 5, 3);
    grid.RebuildFromHouse(kHouse);
    EXPECT_FALSE(grid.IsComponentLegal(kFloor, 997, 997, 7)) << "the corner cell holds no legal floor";
    EXPECT_TRUE(grid.IsComponentLegal(kFloor, 1001, 1001, 7));
    EXPECT_TRUE(grid.IsComponentLegal(kCarrier, 1002, 1001, 7));
    EXPECT_TRUE(grid.IsComponentLegal(kRoof, 1001, 1001, 7)) << "not a tile of the cell";
    EXPECT_TRUE(grid.IsComponentLegal(kFloor, 997, 997, 0)) << "the foundation is outside the grid";

    // A serial without a house leaves the grid as it was.
    grid.RebuildFromHouse(0x40000999);
    EXPECT_FALSE(grid.IsComponentLegal(kFloor, 997, 997, 7));
    EXPECT_FALSE(grid.IsComponentLegal(kFloor, 1001, 1001, 67)) << "no storey carries it";
    // Components removed from the house are gone after the next rebuild, above the top storey too.
    ASSERT_TRUE(RemoveComponent(*house->multiComponents, kFloor, 0, -3, -3, 7));
    ASSERT_TRUE(RemoveComponent(*house->multiComponents, kFloor, 0, 1, 1, 67));
    grid.RebuildFromHouse(kHouse);
    EXPECT_TRUE(grid.IsValid());
    EXPECT_TRUE(grid.IsComponentLegal(kFloor, 1001, 1001, 67));
    ClearMultiDefinitions();
}

}  // namespace
