// The house designer's text tables: the support table ("suppinfo.txt") and the category rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "house/category_table.h"
#include "house/support_table.h"
#include "support/house_text_writers.h"
#include "house_data_folder.h"

namespace {

/// A working folder of the test's own; the program's support table is emptied afterwards.
class HouseTablesTest : public testing::Test {
protected:
    // The support table is one shared object that LoadSuppInfo fills, so records left behind would
    // reach the next test. GoogleTest runs TearDown even after a failed ASSERT has ended the test
    // body.
    void TearDown() override { GetSuppInfoTable().Clear(); }

    // GoogleTest builds a new fixture object for each test, and the folder with it. The loaders
    // take bare file names and find what was written here.
    HouseTest::HouseDataFolder folder_;
};

// ---- The support table ----

TEST_F(HouseTablesTest, SuppInfoLinesNeedAllSixteenFieldsAndABoundedOneWordName) {
    // Fifteen numbers: the graphic 300, five ones and nine zeros. The column numbers further down
    // count from 300 as column 1, leaving the name out. With its leading space the text can follow
    // any name; alone it is one field short.
    const std::string tail15 = " 300 0 1 0 0 1 0 0 0 1 0 1 0 1 0";
    struct Case {
        const char* what;
        std::string line;
        bool parses;
    };
    // Built in steps: g++ 12 misreads a concatenated temporary here as an out-of-bounds copy.
    std::string name63(63, 'n');
    name63 += tail15;
    std::string name64(60, 'n');
    // 60 + 4 makes 64 characters. A reader that stopped the name after 63 would leave the "4" to
    // be read as the graphic, with enough numbers behind it for the line to pass.
    name64 += "1234";
    name64 += tail15;
    const Case cases[] = {
        {"a full line", "wall" + tail15, true},
        {"fourteen numbers", "wall 300 0 1 0 0 1 0 0 0 1 0 1 0 1", false},
        {"a word among the numbers", "wall 300 0 1 0 0 1 0 0 zero 1 0 1 0 1 0", false},
        {"no name", tail15, false},
        {"a name of 63 characters", name63, true},
        // Its 64th character onwards must not be taken for the graphic.
        {"a name of 64 characters ending in digits", name64, false},
        {"an empty line", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t graphic = 0;
        SuppInfoRecord record;
        ASSERT_EQ(ParseSuppInfoLine(c.line.c_str(), graphic, record), c.parses);
        // What a refused line leaves in graphic and record is not checked, so callers should not
        // rely on it.
        if (!c.parses) continue;
        EXPECT_EQ(graphic, 300);
        // Column 3 stands alone, 6 is +x first, 10 -x first, 12 carries, 14 leans on y + 1.
        EXPECT_EQ(record.standsAlone, 1);
        EXPECT_EQ(record.connectPlusX1, 1);
        EXPECT_EQ(record.connectMinusX1, 1);
        EXPECT_EQ(record.supportsAbove, 1);
        EXPECT_EQ(record.leansPlusY, 1);
        // The nine columns that are zero in the line. A one stored in the wrong field shows up
        // here even when the five checks above pass.
        EXPECT_EQ(record.unused + record.connectMinusY1 + record.connectMinusY2 + record.connectPlusX2 +
                      record.connectPlusY1 + record.connectPlusY2 + record.connectMinusX2 + record.leansPlusX +
                      record.leansDiagonal,
                  0);
    }
}

TEST_F(HouseTablesTest, LoadSuppInfoSkipsTwoHeadersKeepsTheFirstRecordOfAGraphicAndReloads) {
    // The two records of graphic 10 set different flags, so the checks on StandsAlone and
    // SupportsAbove tell which of them was kept.
    std::string text = TestSupport::SuppInfoText({
        {.name = "first", .graphic = 10, .standsAlone = 1},
        {.name = "again", .graphic = 10, .supportsAbove = 1},
        {.name = "lean", .graphic = 11, .leansDiagonal = 2},
    });
    // A header that would parse is still a header; an overlong line keeps its first 255 characters only.
    text.insert(0, "header 12 0 1 0 0 0 0 0 0 0 0 0 0 0 0\n");
    // The first record takes 35 characters and the padding 260, so "tail" starts at character 296,
    // past the limit of 255. If the rest of the line came back as a line of its own, graphic 14
    // would get a record.
    text += "long 13 0 1 0 0 0 0 0 0 0 0 0 0 0 0" + std::string(260, ' ') +
            "tail 14 0 1 0 0 0 0 0 0 0 0 0 0 0 0\n";
    folder_.Write(kSuppInfoFileName, text);
    ASSERT_TRUE(LoadSuppInfo());
    // The reference is taken once and used across both loads: loading refills the same object, so
    // the checks after the second load see its result.
    const CSuppInfoTable& table = GetSuppInfoTable();
    EXPECT_TRUE(table.StandsAlone(10));
    EXPECT_FALSE(table.SupportsAbove(10)) << "the first record of a graphic stays";
    EXPECT_TRUE(table.LeansDiagonal(11)) << "any non-zero column sets its flag";
    EXPECT_EQ(table.Find(12), nullptr) << "the second header line";
    EXPECT_TRUE(table.StandsAlone(13));
    EXPECT_EQ(table.Find(14), nullptr) << "the part of a line past 255 characters";
    // Graphics 10, 11 and 13. The repeated 10, the header's 12 and the cut-off 14 add nothing.
    EXPECT_EQ(table.Size(), 3u);

    // Read again on every load: a missing file leaves the table empty.
    folder_.Remove(kSuppInfoFileName);
    // A failed load must report false and also drop the three records of the load before it, or
    // stale flags would go on answering.
    EXPECT_FALSE(LoadSuppInfo());
    EXPECT_EQ(table.Size(), 0u);
    // Asking for a flag of a graphic without a record is allowed and answers false.
    EXPECT_FALSE(table.StandsAlone(10));
}

TEST_F(HouseTablesTest, ConnectsPairsASidesConnectorWithTheNeighboursOppositeOne) {
    // A table of the test's own, filled through Insert, so neither a file nor the shared table
    // plays a part.
    CSuppInfoTable table;
    // Starts from a new record on each call, so a flag set for one graphic cannot carry over to
    // the next.
    const auto add = [&](int32_t graphic, auto set) {
        SuppInfoRecord record;
        set(record);
        table.Insert(graphic, record);
    };
    add(1, [](SuppInfoRecord& r) { r.connectPlusX1 = 1; });
    add(2, [](SuppInfoRecord& r) { r.connectMinusX1 = 1; });
    add(3, [](SuppInfoRecord& r) { r.connectMinusX2 = 1; });
    // Graphics 4 and 5 match on both y sides, but through different connectors. At dy 1 the +y
    // second of 4 meets the -y second of 5; at dy -1 the -y first of 4 meets the +y first of 5.
    add(4, [](SuppInfoRecord& r) { r.connectPlusY2 = 1; r.connectMinusY1 = 1; });
    add(5, [](SuppInfoRecord& r) { r.connectMinusY2 = 1; r.connectPlusY1 = 1; });
    struct Case {
        int32_t graphic, neighbour, dx, dy;
        bool connects;
    };
    // dx and dy lead from the graphic to its neighbour. Swapping the two graphics therefore needs
    // the sign turned as well, as the first two cases show.
    const Case cases[] = {
        {1, 2, 1, 0, true},   // +x first meets -x first
        {2, 1, -1, 0, true},  // and the other way round
        {1, 2, -1, 0, false}, // the wrong side
        {1, 3, 1, 0, false},  // first against second
        {4, 5, 0, 1, true},   // +y second meets -y second
        {4, 5, 0, -1, true},  // -y first meets +y first
        {1, 2, 1, 1, false},  // not a side neighbour
        {1, 9, 1, 0, false},  // a neighbour without a record
        {0, 2, 1, 0, false},  // graphic 0 has no record
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.graphic << " to " << c.neighbour << " at " << c.dx << "," << c.dy);
        EXPECT_EQ(table.Connects(c.graphic, c.neighbour, c.dx, c.dy), c.connects);
    }
}

// ---- The category rows ----

TEST_F(HouseTablesTest, EachRowClassReadsItsColumnsAndNeedsItsMinimumCount) {
    std::vector<int32_t> counting(20);
    // The values run from 100 to 119 without repeats, so a value found in a field tells which
    // column it came from.
    for (size_t i = 0; i < counting.size(); ++i) counting[i] = static_cast<int32_t>(100 + i);
    // Joins the first n values with single spaces: first(3) gives "100 101 102".
    const auto first = [&](size_t n) {
        std::string line;
        for (size_t i = 0; i < n; ++i) line += (i == 0 ? "" : " ") + std::to_string(counting[i]);
        return line;
    };
    struct Case {
        HouseCategory category;
        size_t columns;  // the full line
        // The fewest numbers AddLine accepts. It is one below the full line except for roofs,
        // which may lack two.
        size_t required;
    };
    const Case cases[] = {
        {HouseCategory::Walls, 18, 17},  {HouseCategory::Floors, 18, 17}, {HouseCategory::Doors, 10, 9},
        {HouseCategory::Stairs, 15, 14}, {HouseCategory::Misc, 12, 11},   {HouseCategory::Teleporters, 18, 17},
        {HouseCategory::Roofs, 20, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(HouseCategoryFileName(c.category));
        CCustomHouseInfoTable table(c.category);
        EXPECT_FALSE(table.AddLine(first(c.required - 1).c_str())) << "one column short";
        EXPECT_TRUE(table.AddLine(first(c.required).c_str()));
        EXPECT_TRUE(table.AddLine(first(c.columns).c_str()));
        // Two rows after three calls: the refused line left no partial row behind. ASSERT, because
        // the rows are indexed next.
        ASSERT_EQ(table.Rows().size(), 2u);
        EXPECT_EQ(table.Rows()[0]->featureMask, 0) << "missing columns stay 0";
        // For walls the full line has 18 columns, so the mask is counting[17], which is 117.
        EXPECT_EQ(table.Rows()[1]->featureMask, counting[c.columns - 1]) << "the last column";
    }
}

TEST_F(HouseTablesTest, RowColumnsLandInTheirFields) {
    CCustomHouseInfoTable walls(HouseCategory::Walls);
    // Eighteen numbers: group, id, name, eight graphics (10 to 17), six alternative graphics (20
    // to 25) and the feature mask.
    ASSERT_TRUE(walls.AddLine("3 7 1061000 10 11 12 13 14 15 16 17 20 21 22 23 24 25 64"));
    // static_cast checks nothing at run time. It is valid because the table was built for Walls;
    // the row class named here must match the table's category.
    const auto& wall = static_cast<const CCustomHouseInfoTable::CCustomHouseCategoryRowWalls&>(*walls.Rows()[0]);
    EXPECT_EQ(wall.group, 3);
    EXPECT_EQ(wall.id, 7);
    EXPECT_EQ(wall.nameCliloc, 1061000);
    EXPECT_EQ(wall.graphics[7], 17);
    // A wall line fills eight graphics, so the ninth slot has to stay 0 and not pick up the 20
    // that follows in the line.
    EXPECT_EQ(wall.graphics[8], 0);
    EXPECT_EQ(wall.altGraphics[5], 25);
    EXPECT_EQ(wall.featureMask, 64);

    CCustomHouseInfoTable stairs(HouseCategory::Stairs);
    // A stairs line has no group or name column in front: its first number is the id. The second
    // goes to graphics[8], the next eight to graphics[0] to [7], then come four multis and the
    // mask.
    ASSERT_TRUE(stairs.AddLine("2 90 80 81 82 83 84 85 86 87 500 501 502 503 8"));
    const auto& stair = static_cast<const CCustomHouseInfoTable::CCustomHouseCategoryRowStairs&>(*stairs.Rows()[0]);
    EXPECT_EQ(stair.id, 2);
    EXPECT_EQ(stair.graphics[8], 90) << "the block piece comes before the directions";
    EXPECT_EQ(stair.graphics[0], 80);
    EXPECT_EQ(stair.graphics[7], 87);
    EXPECT_EQ(stair.stairMultis[3], 503);
    EXPECT_EQ(stair.featureMask, 8);

    CCustomHouseInfoTable roofs(HouseCategory::Roofs);
    // Three leading numbers, then sixteen graphics from 30 to 45, which puts 45 at index 15, and
    // one mask: the full twenty columns.
    ASSERT_TRUE(roofs.AddLine("1 0 1062000 30 31 32 33 34 35 36 37 38 39 40 41 42 43 44 45 2"));
    const auto& roof = static_cast<const CCustomHouseInfoTable::CCustomHouseCategoryRowRoof&>(*roofs.Rows()[0]);
    EXPECT_EQ(roof.group, 1);
    EXPECT_EQ(roof.nameCliloc, 1062000);
    EXPECT_EQ(roof.graphics[15], 45);
    EXPECT_EQ(roof.featureMask, 2);
}

TEST_F(HouseTablesTest, AFileSkipsTwoHeadersAndShortLinesAndAMissingFileIsEmpty) {
    folder_.Write("doors.txt", TestSupport::HouseCategoryText({{0, 1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3}, {2, 9}}));
    // The writer's two header lines, then three rows: one too short.
    CCustomHouseInfoTable doors(HouseCategoryFileName(HouseCategory::Doors), HouseCategory::Doors);
    ASSERT_EQ(doors.Rows().size(), 1u);
    // The first row has nine numbers, just the minimum for doors. After the leading 0 come the
    // graphics 1 to 8, so the last slot holds 8.
    EXPECT_EQ(doors.Rows()[0]->graphics[7], 8);
    // Nothing wrote this file. The constructor has no result to report that with, so an empty
    // table is what the caller gets to see.
    CCustomHouseInfoTable missing(HouseCategoryFileName(HouseCategory::Misc), HouseCategory::Misc);
    EXPECT_TRUE(missing.Rows().empty());
}

TEST_F(HouseTablesTest, ADamagedTableKeepsItsGoodRowsAndIsNamedInOneWarning) {
    const std::string doors = TestSupport::HouseCategoryText({{0, 1, 2, 3, 4, 5, 6, 7, 8}});
    const std::string supports =
        TestSupport::SuppInfoText({{.name = "wall", .graphic = 10, .standsAlone = 1}});
    const struct {
        const char* name;
        const char* file;
        std::string text;
        const char* what;  // in the warning; empty: no warning
        size_t rows;
    } cases[] = {
        {"whole doors with a blank line", "doors.txt", doors + "\n", "", 1},
        {"doors with a short row", "doors.txt", doors + "1 2 3\n", "line 4 holds too few numbers for a row",
         1},
        {"doors with two rows of bytes", "doors.txt", doors + "\x01\xff\n" + "0 1 2 3 4 5 6 7 9\n" + "abc\n",
         "line 4 holds too few numbers for a row; 2 lines are skipped in all", 2},
        {"doors cut inside the headers", "doors.txt", "Category table\n", "it holds no rows", 0},
        {"a whole support table", "suppinfo.txt", supports, "", 1},
        {"a support table cut inside a line", "suppinfo.txt", supports + "floor 11 0 1",
         "line 4 is not a name and 15 numbers", 1},
        {"a support table of headers only", "suppinfo.txt", "Name\n---\n", "it holds no records", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases share file names, so each one replaces the text of the case before. The support
        // table is reloaded as well, and its size counts the current file's records alone.
        folder_.Write(c.file, c.text);
        testing::internal::CaptureStderr();
        size_t rows = 0;
        if (std::string(c.file) == kSuppInfoFileName) {
            ASSERT_TRUE(LoadSuppInfo());
            rows = GetSuppInfoTable().Size();
        } else {
            // The table is a temporary that lives until the end of this statement; the count is
            // copied out before it goes.
            rows = CCustomHouseInfoTable(c.file, HouseCategory::Doors).Rows().size();
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(rows, c.rows);
        const std::string kind =
            std::string(c.file) == kSuppInfoFileName ? "support table " : "house category table ";
        // The whole output is compared, so a second warning, or any output for an undamaged file,
        // fails the case.
        EXPECT_EQ(err, *c.what == 0 ? std::string()
                                    : "warning: The " + kind + (folder_.Path() / c.file).string() +
                                          " is damaged: " + c.what + "\n");
    }
}

TEST_F(HouseTablesTest, FixturesAndStairPiecesAreFoundInTheirTables) {
    CCustomHouseInfoTable doors(HouseCategory::Doors);
    ASSERT_TRUE(doors.AddLine("0 1 2 3 4 5 6 7 8 16"));
    CCustomHouseInfoTable teleporters(HouseCategory::Teleporters);
    // Seventeen numbers: a leading 0 and sixteen graphics, with the optional mask left out.
    ASSERT_TRUE(teleporters.AddLine("0 101 102 103 104 105 106 107 108 109 110 111 112 113 114 115 116"));
    CCustomHouseInfoTable stairs(HouseCategory::Stairs);
    // Row 0: block 90, directions 80..83, more pieces 84..87; row 1 repeats 81 as its block piece.
    ASSERT_TRUE(stairs.AddLine("0 90 80 81 82 83 84 85 86 87 500 501 502 503"));
    ASSERT_TRUE(stairs.AddLine("1 81 70 71 72 73 0 0 0 0 0 0 0 0"));
    struct Case {
        int32_t graphic;
        bool fixture;
        bool stair;
        // 0 for the block piece, 1 to 4 for graphics[0] to [3], otherwise -1. As graphic 84 shows,
        // -1 does not mean that the graphic is no stair; IsStairGraphic answers that.
        int32_t kind;
    };
    // Graphic 81 is graphics[1] of row 0, which gives kind 2; row 1 alone would give 0. Graphic 73
    // is missing from row 0, so the search goes on to row 1, where index 3 gives kind 4.
    const Case cases[] = {
        {8, true, false, -1},     // the eighth door graphic
        {16, false, false, -1},   // a door row's feature mask is no graphic
        {116, true, false, -1},   // the sixteenth teleporter graphic
        {90, false, true, 0},     // a block piece
        {80, false, true, 1},     // graphics 0 to 3: the four directions
        {83, false, true, 4},
        {84, false, true, -1},    // a stair graphic of no kind
        {81, false, true, 2},     // the first row decides
        {73, false, true, 4},
        {0, false, false, -1},    // 0 never matches, though rows hold it
        {500, false, false, -1},  // staircase multis are no graphics
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.graphic);
        EXPECT_EQ(IsFixture(doors, teleporters, c.graphic), c.fixture);
        EXPECT_EQ(IsStairGraphic(stairs, c.graphic), c.stair);
        EXPECT_EQ(GetStairPieceKind(stairs, c.graphic), c.kind);
    }
}

}  // namespace
