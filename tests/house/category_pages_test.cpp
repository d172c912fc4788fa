// The design window's pages as the category tables give them, read from their files.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "house/category_table.h"
#include "house/custom_house_state.h"
#include "support/house_text_writers.h"
#include "house_data_folder.h"

namespace {

using Rows = std::vector<std::vector<int32_t>>;
using Cells8 = std::array<int32_t, 8>;
using Cells16 = std::array<int32_t, 16>;
// Value-initialised, so all sixteen cells are 0, the number a page holds in a cell with nothing to
// show.
constexpr Cells16 kEmpty{};

/// The seven category files in a folder of the test's own, read by a fresh design state.
class CategoryPages : public testing::Test {
protected:
    // The design state is shared by the whole process. Freeing it here keeps one test's tables
    // from being found by the next, whose folder holds other files.
    void TearDown() override { FreeCustomHouseState(); }

    // Call this before Read: the tables are taken from the folder when the state is made, so rows
    // written later stay unseen. A category that is not written has no file here, and some tests
    // count on that.
    void Write(HouseCategory category, const Rows& rows) {
        folder_.Write(HouseCategoryFileName(category), TestSupport::HouseCategoryText(rows));
    }
    /// The state reads its tables when it is made.
    static const CCustomHouseState& Read() {
        // Without this, a state made earlier would be handed back with the tables it read then,
        // and the rows just written would go untested.
        FreeCustomHouseState();
        return GetCustomHouseState();
    }
    // A wall row fills eight of a page's sixteen cells, so the wall tests compare the first half
    // alone.
    static Cells8 First8(const HouseCategoryPage& page) {
        Cells8 cells{};
        for (size_t i = 0; i < cells.size(); ++i) cells[i] = page.graphics[i];
        return cells;
    }

    HouseTest::HouseDataFolder folder_;
};

/// A named or plain wall row: group, id, name, graphics 0..7, alternates 0..5.
std::vector<int32_t> WallRow(int32_t group, int32_t id, int32_t name, int32_t firstGraphic,
                             std::array<int32_t, 6> alternates = {}) {
    // The columns must stay in this order, as the row is written out by position: 3 leading
    // numbers, 8 graphics and 6 alternates make 17.
    std::vector<int32_t> row = {group, id, name};
    for (int32_t i = 0; i < 8; ++i) row.push_back(firstGraphic + i);
    row.insert(row.end(), alternates.begin(), alternates.end());
    return row;
}

TEST_F(CategoryPages, WallAlternatesReplaceTheirCellsOnlyWhenAskedAndSet) {
    // The three rows share graphics 100..107 and differ in their alternates, so a cell outside
    // that range shows which alternate was taken: 204, for instance, is alternate 4.
    Write(HouseCategory::Walls, {WallRow(0, 0, 1061000, 100, {0, 201, 0, 0, 0, 0}),
                                 WallRow(0, 1, 0, 100, {200, 201, 202, 203, 204, 205}),
                                 WallRow(0, 2, 0, 100, {0, 0, 207, 0, 0, 0})});
    const CCustomHouseState& state = Read();
    struct Case {
        int32_t rowId;
        bool alternates;
        Cells8 cells;
    };
    // The rows differ in whether alternate 0 is set. Row 2 leaves it 0 but sets alternate 2, so
    // 207 lands in cell 5 and the other seven cells keep their own graphics. Row 0 is asked for
    // both ways, to show that set alternates stay out until requested.
    const Case cases[] = {
        {0, false, {100, 101, 102, 103, 104, 105, 106, 107}},
        // Without a first alternate only cells 1 and 5 may take theirs (alternates 1 and 2).
        {0, true, {100, 201, 102, 103, 104, 105, 106, 107}},
        {2, true, {100, 101, 102, 103, 104, 207, 106, 107}},
        // With one, six cells take alternates 0, 1, 4, 2, 3, 5; cells 3 and 7 never change.
        {1, true, {200, 201, 204, 103, 202, 203, 205, 107}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.rowId << (c.alternates ? " with" : " without"));
        EXPECT_EQ(First8(state.GetWallsPage(0, c.rowId, c.alternates)), c.cells);
    }
}

TEST_F(CategoryPages, StairsPageLaysOutStaircasesAboveAndPiecesBelow) {
    // Row 3: block 90, graphics 80..87, staircases only in directions 0 and 2.
    Write(HouseCategory::Stairs, {{3, 90, 80, 81, 82, 83, 84, 85, 86, 87, 500, 0, 502, 0, 8}});
    const CCustomHouseState& state = Read();
    const HouseCategoryPage pieces = state.GetStairsPage(3, 0);
    // Cells 4 to 7 stand for directions 0 to 3 and show graphics 0 to 3, but just where the
    // direction has a multi: 80 and 82 appear, 81 and 83 do not. Below, cells 10 to 13 hold
    // graphics 4 to 7, cell 14 the block, and cell 15 repeats graphic 0.
    const std::array<int32_t, 16> expected = {0, 0, 0, 0, 80, 0, 82, 0, 0, 0, 84, 85, 86, 87, 90, 80};
    EXPECT_EQ(pieces.graphics, expected);
    EXPECT_EQ(pieces.featureMask, 8);

    // Mode 1 puts the multi numbers in the same upper cells and leaves the lower row empty.
    const std::array<int32_t, 16> multis = {0, 0, 0, 0, 500, 0, 502, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(state.GetStairsPage(3, 1).graphics, multis);
    EXPECT_EQ(state.GetStairMultiAt(4, 3), 500);
    EXPECT_EQ(state.GetStairMultiAt(6, 3), 502);
    // Cell 5 is direction 1, which has no staircase; cell 12 holds a single piece; 16 and -1 lie
    // outside the page. All must answer 0 instead of reading past the four multis.
    for (const int32_t cell : {5, 12, 16, -1}) EXPECT_EQ(state.GetStairMultiAt(cell, 3), 0) << cell;
    EXPECT_EQ(state.GetStairsPage(3, 2).graphics, kEmpty) << "an unknown mode";
    EXPECT_EQ(state.GetStairsPage(4, 0).graphics, kEmpty) << "an unknown row";
}

TEST_F(CategoryPages, OverviewPagesHoldSixteenNamedGroupsEachAndGroupPagesTheirRows) {
    Rows walls;
    // 17 groups of one named row (graphic 4 of group g is 1000 + 10g + 4), group 3 with a second row.
    for (int32_t g = 0; g < 17; ++g) walls.push_back(WallRow(g, 0, 1062000 + g, 1000 + 10 * g));
    // This row has no name, so it adds to group 3's own count without taking another cell of the
    // overview.
    walls.push_back(WallRow(3, 1, 0, 5000));
    Write(HouseCategory::Walls, walls);
    const CCustomHouseState& state = Read();

    // Group -1 asks for the overview. Its count is in pages, not rows: 17 named groups at 16 a
    // page need 2.
    EXPECT_EQ(state.CountWallRows(-1), 2);
    EXPECT_EQ(state.CountWallRows(3), 2);
    EXPECT_EQ(state.CountWallRows(16), 1);
    EXPECT_EQ(state.CountWallRows(17), 0);
    const HouseCategoryPage second = state.GetWallsPage(-1, 1, false);
    // The seventeenth group is g = 16, so its fifth graphic is 1000 + 160 + 4 = 1164. The cell
    // after it is 0 because no group is left.
    EXPECT_EQ(second.graphics[0], 1164) << "page 2 begins with the seventeenth group";
    EXPECT_EQ(second.tooltips[0], 1062016);
    EXPECT_EQ(second.graphics[1], 0);
    const HouseCategoryPage first = state.GetWallsPage(-1, 0, false);
    EXPECT_EQ(first.graphics[15], 1154);
    // With two pages the valid indexes are 0 and 1. Any of these, negative or too high, falls back
    // to the first page instead of giving an empty one.
    for (const int32_t outside : {-3, 2, 40}) {
        EXPECT_EQ(state.GetWallsPage(-1, outside, false).graphics, first.graphics) << "page " << outside;
    }
    // Inside a group the second argument is a row id, so 1 finds the unnamed row that the overview
    // leaves out.
    EXPECT_EQ(state.GetWallsPage(3, 1, false).graphics[0], 5000);
    // Misc and roofs page the same way; an absent file gives no pages.
    EXPECT_EQ(state.CountMiscRows(-1), 0);
    // Nothing was written for misc in this folder, so the category has no rows and its overview is
    // blank.
    EXPECT_EQ(state.GetMiscPage(-1, 0).graphics, kEmpty);
}

TEST_F(CategoryPages, RoofCellsCarryTheirGroupsTooltipNumbers) {
    Rows roofs;
    // Every row made here carries the same graphics, 3000 to 3015. Differences between the tooltip
    // numbers below therefore come from group, row and cell, not from the pictures. Row 0 alone is
    // named, which gives each group one overview cell.
    const auto roofRow = [](int32_t group, int32_t id) {
        std::vector<int32_t> row = {group, id, id == 0 ? 1063000 + group : 0};
        for (int32_t i = 0; i < 16; ++i) row.push_back(3000 + i);
        return row;
    };
    for (int32_t g = 0; g < 20; ++g) {
        roofs.push_back(roofRow(g, 0));
        roofs.push_back(roofRow(g, 1));
    }
    // Only 18 numbers: the last graphic and the feature mask stay 0. 17 are not a row.
    roofs.push_back({20, 0, 1063999, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    // Three leading numbers and 14 graphics make 17, one short of the least a roof row needs. The
    // whole row is dropped, so group 21 does not exist even though this row names it.
    roofs.push_back({21, 0, 1063998, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
    Write(HouseCategory::Roofs, roofs);
    const CCustomHouseState& state = Read();
    struct Case {
        int32_t group, rowId, cell, number;
    };
    // A 0 marks a cell that has a graphic but no text of its own, such as cell 15 of group 0. Row
    // 1 of group 0 has none at cell 0 either, while row 1 of groups 7 and 8 has some.
    const Case cases[] = {
        {0, 0, 0, 1070640},  {0, 0, 14, 1070654}, {0, 0, 15, 0},        {15, 0, 13, 1070653},
        {6, 0, 10, 1070650}, {6, 0, 11, 1070652}, {7, 1, 2, 1070659},   {7, 1, 3, 0},
        {9, 0, 5, 1070665},  {9, 0, 7, 1070681},  {9, 0, 8, 1070666},   {13, 0, 15, 1070673},
        {8, 1, 2, 1070674},  {8, 1, 10, 1070677}, {8, 1, 5, 0},         {0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "group " << c.group << " row " << c.rowId << " cell " << c.cell);
        EXPECT_EQ(state.GetRoofPage(c.group, c.rowId).tooltips[static_cast<size_t>(c.cell)], c.number);
    }
    // Every number the groups give lies in the roof texts' range.
    for (int32_t g = 0; g < 20; ++g) {
        for (int32_t id = 0; id < 2; ++id) {
            for (const int32_t number : state.GetRoofPage(g, id).tooltips) {
                EXPECT_TRUE(number == 0 || (number >= 1070640 && number <= 1070689)) << g << "/" << id;
            }
        }
    }
    // Group 20's short row counts and group 21's does not. That makes 21 named groups, hence two
    // overview pages.
    EXPECT_EQ(state.CountRoofRows(20), 1);
    EXPECT_EQ(state.CountRoofRows(21), 0);
    EXPECT_EQ(state.CountRoofRows(-1), 2) << "21 named groups";
    // The short row's 15 graphics fill cells 0 to 14, so the last cell has nothing to take.
    EXPECT_EQ(state.GetRoofPage(20, 0).graphics[15], 0);
}

TEST_F(CategoryPages, FindCategoryOfSearchesTheCategoriesInOrder) {
    // Graphic 300 stands in the last alternate column, so finding it must also report that the
    // match is an alternate.
    Write(HouseCategory::Walls, {WallRow(2, 5, 0, 100, {0, 0, 0, 0, 0, 300})});
    Write(HouseCategory::Floors, {{4, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}});
    // 40 is both the third door and a stair piece: doors are searched first.
    Write(HouseCategory::Doors, {{7, 38, 39, 40, 41, 42, 43, 44, 45}});
    // Here 60 is the block, 40 and 51 to 57 are the pieces, and 500 is a staircase multi. A multi
    // number is not a graphic, so searching for 500 must find nothing.
    Write(HouseCategory::Stairs, {{1, 60, 40, 51, 52, 53, 54, 55, 56, 57, 500, 0, 0, 0}});
    Write(HouseCategory::Misc, {{1, 2, 1061100, 70, 71, 72, 73, 74, 75, 76, 77}});
    Write(HouseCategory::Teleporters, {{0, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95}});
    Write(HouseCategory::Roofs, {{3, 1, 0, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124,
                                  125}});
    const CCustomHouseState& state = Read();
    struct Case {
        int32_t graphic;
        bool found;
        HouseCategoryMatch match;
    };
    // Each match gives category, group, row id and the alternate flag, with group 0 for categories
    // that have no groups. Searching for 0 must fail even though unused columns hold 0, or an
    // empty cell would count as a piece.
    const Case cases[] = {
        {104, true, {1, 2, 5, false}},   {300, true, {1, 2, 5, true}},   {25, true, {2, 0, 4, false}},
        {40, true, {3, 0, 7, false}},    {60, true, {4, 0, 1, false}},   {57, true, {4, 0, 1, false}},
        {77, true, {5, 1, 2, false}},    {95, true, {6, 0, 0, false}},   {125, true, {7, 3, 1, false}},
        {500, false, {}},                {0, false, {}},                 {70000, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.graphic);
        HouseCategoryMatch match;
        ASSERT_EQ(state.FindCategoryOf(c.graphic, match), c.found);
        // A failed search promises nothing about the match, so its fields are compared just for
        // graphics that were found.
        if (!c.found) continue;
        EXPECT_EQ(match.category, c.match.category);
        EXPECT_EQ(match.group, c.match.group);
        EXPECT_EQ(match.rowId, c.match.rowId);
        EXPECT_EQ(match.alternate, c.match.alternate);
    }
}

TEST_F(CategoryPages, PlainPagesShowTheirRowAndAGraphicOutsideTheArtRangeIsAnEmptyCell) {
    // The second row tests the limits of the art range: 70000, -5 and 65536 lie outside it and
    // give empty cells, while 65535 is the highest number kept. The bad cells do not spoil the
    // row, whose mask of 64 is still read.
    Write(HouseCategory::Floors, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
                                  {1, 70000, -5, 65535, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 65536, 64}});
    Write(HouseCategory::Doors, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 16}});
    const CCustomHouseState& state = Read();
    EXPECT_EQ(state.GetRowCount(2), 2);
    EXPECT_EQ(state.GetRowCount(3), 1);
    // No stairs file was written, so category 4 has no rows.
    EXPECT_EQ(state.GetRowCount(4), 0);
    EXPECT_EQ(state.GetRowCount(5), 0) << "misc is grouped";
    const HouseCategoryPage odd = state.GetPlainPage(1, 2);
    EXPECT_EQ(odd.graphics[0], 0);
    EXPECT_EQ(odd.graphics[1], 0);
    EXPECT_EQ(odd.graphics[2], 65535);
    EXPECT_EQ(odd.graphics[15], 0);
    EXPECT_EQ(odd.featureMask, 64);
    HouseCategoryMatch match;
    // 70000 cut to 16 bits is 4464, a number that no row here contains. Finding it would mean the
    // column was narrowed before its range was checked.
    EXPECT_FALSE(state.FindCategoryOf(70000 & 0xFFFF, match)) << "a wrapped column must not match";
    const HouseCategoryPage doors = state.GetPlainPage(0, 3);
    EXPECT_EQ(doors.graphics[7], 8);
    // In a doors row the mask follows the eighth graphic directly. If sixteen graphics were read,
    // as for floors, the 16 would turn up in cell 8 and the mask would be lost.
    EXPECT_EQ(doors.graphics[8], 0) << "a doors page has eight cells";
    EXPECT_EQ(doors.featureMask, 16);
    EXPECT_EQ(state.GetPlainPage(0, 1).graphics, kEmpty) << "walls are no plain page";
}

}  // namespace
