// The minimised-window grid: cells by screen size, and minimise, restore and destroy over several windows.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "frontend/minimized_gumps.h"
#include "frame/boundary_wiring.h"
#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_options.h"
#include "gumps/gump_seams.h"
#include "render/back_buffer.h"

namespace {

using Cell = std::pair<int, int>;

// Screen size, AutoArrangeMinimized, the slot table, the gump boundary and the seams are shared
// state that outlives a test. SetUp therefore saves the first two and clears the rest, and
// TearDown clears again before putting the saved values back. Each test starts from an empty table
// at 800 x 600 with arranging on.
class MinimizedGumps : public testing::Test {
protected:
    void SetUp() override {
        savedWidth_ = GetScreenWidth();
        savedHeight_ = GetScreenHeight();
        savedArrange_ = AutoArrangeMinimized;
        AutoArrangeMinimized = true;
        SetScreenSize(800, 600);
        ClearMinimizedSlots();
        GetGumpBoundary().Reset();
        ResetGumpSeams();
        // Comes after the resets, so that the boundary links used below, such as minimizeGump, are
        // in place when the test body runs.
        WireMinimizedGumps();
    }
    void TearDown() override {
        ClearMinimizedSlots();
        GetGumpBoundary().Reset();
        ResetGumpSeams();
        AutoArrangeMinimized = savedArrange_;
        SetScreenSize(savedWidth_, savedHeight_);
    }
    // Copies only the first count entries, in table order, so comparisons check the order of the
    // entries as well as their presence.
    static std::vector<Cell> Table() {
        const MinimizedSlotTable& table = GetMinimizedSlotTable();
        std::vector<Cell> cells;
        for (int i = 0; i < table.count; ++i) cells.emplace_back(table.x[i], table.y[i]);
        return cells;
    }
    int savedWidth_ = 0;
    int savedHeight_ = 0;
    bool savedArrange_ = true;
};

TEST_F(MinimizedGumps, CellsFillTheGridColumnByColumnAndStopWhenItIsFull) {
    // Cells start at (16, 16) and step 64 down and 96 across. At 800 x 600 that gives 8 rows, the
    // last at 16 + 7 * 64 = 464, and 7 columns, the last at 16 + 6 * 96 = 592. The ninth cell,
    // (112, 16), shows the wrap to the next column.
    struct Case {
        int width, height;
        int cells;
        std::vector<Cell> first;
        Cell last;
    } cases[] = {
        {800, 600, 7 * 8, {{16, 16}, {16, 80}, {16, 144}, {16, 208}, {16, 272}, {16, 336}, {16, 400}, {16, 464},
                           {112, 16}}, {592, 464}},
        {640, 480, 6 * 6, {{16, 16}, {16, 80}, {16, 144}, {16, 208}, {16, 272}, {16, 336}, {112, 16}}, {496, 336}},
        {1024, 768, 10 * 11, {{16, 16}, {16, 80}}, {880, 656}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // Entries left from the previous size would count as taken and make the new grid come out
        // short.
        ClearMinimizedSlots();
        SetScreenSize(c.width, c.height);
        std::vector<Cell> given;
        int32_t x = -1;
        int32_t y = -1;
        while (AllocMinimizedSlot(&x, &y)) given.emplace_back(x, y);
        // Must be fatal: the checks below read given.back() and a prefix of given, which need that
        // many elements.
        ASSERT_EQ(static_cast<int>(given.size()), c.cells);
        EXPECT_EQ(std::vector<Cell>(given.begin(), given.begin() + static_cast<long>(c.first.size())), c.first);
        EXPECT_EQ(given.back(), c.last);
        // The capacity stays a multiple of eight even when the count is not: the 36 cells of 640 x
        // 480 need room for at least 40.
        EXPECT_EQ(GetMinimizedSlotTable().capacity % 8, 0);
        // A full grid records nothing and leaves the outputs alone.
        EXPECT_EQ(Cell(x, y), c.last);
        EXPECT_EQ(GetMinimizedSlotTable().count, c.cells);
    }
    ClearMinimizedSlots();
    // Too narrow for even one column, so the very first request fails although the table is empty.
    SetScreenSize(128, 600);
    int32_t x = 7;
    int32_t y = 9;
    EXPECT_FALSE(AllocMinimizedSlot(&x, &y));
    EXPECT_EQ(Cell(x, y), Cell(7, 9));
    EXPECT_TRUE(Table().empty());
}

TEST_F(MinimizedGumps, FreeingRemovesTheFirstEqualEntryKeepsTheOrderAndIgnoresUnknownCells) {
    int32_t x = 0;
    int32_t y = 0;
    for (int i = 0; i < 3; ++i) AllocMinimizedSlot(&x, &y);
    // No entry has these coordinates, so the table must stay as it was.
    FreeMinimizedSlot(300, 300);
    EXPECT_EQ(Table(), (std::vector<Cell>{{16, 16}, {16, 80}, {16, 144}}));
    FreeMinimizedSlot(16, 80);
    EXPECT_EQ(Table(), (std::vector<Cell>{{16, 16}, {16, 144}}));
    // The search starts again from the top of the grid, so it finds the gap at (16, 80) before the
    // unused (16, 208).
    ASSERT_TRUE(AllocMinimizedSlot(&x, &y));
    EXPECT_EQ(Cell(x, y), Cell(16, 80)) << "the freed cell is the first free one again";
}

TEST_F(MinimizedGumps, MinimiseRestoreMinimiseAndDestroyOverThreeWindows) {
    auto* a = new CGump(300, 200, 0, nullptr, 0, 50, 40);
    auto* b = new CGump(400, 250, 0, nullptr, 0, 50, 40);
    auto* c = new CGump(500, 300, 0, nullptr, 0, 50, 40);
    for (CGump* g : {a, b, c}) CGump::Attach(g, nullptr);

    // A takes the first cell and moves there.
    a->Minimize();
    EXPECT_EQ(Cell(a->x, a->y), Cell(16, 16));
    EXPECT_EQ(a->minimized, 1);
    EXPECT_EQ(Cell(a->restoreX, a->restoreY), Cell(300, 200));
    EXPECT_EQ(Table(), (std::vector<Cell>{{16, 16}}));

    // Restored, A goes back and frees the cell but keeps its coordinates; B takes the cell meanwhile.
    a->x = 20;  // moved while minimised: the next minimise goes back there
    a->Maximize();
    EXPECT_EQ(Cell(a->x, a->y), Cell(300, 200));
    EXPECT_EQ(a->minimized, 0);
    // These coordinates are only a memory now; the empty table shows that A no longer holds the
    // cell.
    EXPECT_EQ(Cell(a->minimizedCellX, a->minimizedCellY), Cell(16, 16));
    EXPECT_TRUE(Table().empty());
    b->Minimize();
    EXPECT_EQ(Cell(b->x, b->y), Cell(16, 16));

    // A minimises again to its remembered spot without a new cell.
    a->Minimize();
    // The x of 20 is where A was moved to, and the y of 16 is still that of its old cell. The
    // single table entry belongs to B.
    EXPECT_EQ(Cell(a->x, a->y), Cell(20, 16));
    EXPECT_EQ(Table(), (std::vector<Cell>{{16, 16}}));

    // Destroying A leaves B's entry for the same cell alone; C gets the next cell.
    delete a;
    // A still remembers (16, 16), and entries are matched by coordinates alone, so freeing it on
    // destruction without checking that A holds it would remove B's entry.
    EXPECT_EQ(Table(), (std::vector<Cell>{{16, 16}}));
    c->Minimize();
    EXPECT_EQ(Cell(c->x, c->y), Cell(16, 80));
    EXPECT_EQ(Table(), (std::vector<Cell>{{16, 16}, {16, 80}}));

    // Destroying B and C, which hold their cells, empties the table.
    delete b;
    EXPECT_EQ(Table(), (std::vector<Cell>{{16, 80}}));
    delete c;
    EXPECT_TRUE(Table().empty());
}

TEST_F(MinimizedGumps, WithoutArrangingANewWindowMinimisesToItsStoredSpotAndTheCompanionFollows) {
    AutoArrangeMinimized = false;
    auto* window = new CGump(300, 200, 0, nullptr, 0, 50, 40);
    auto* companion = new CGump(10, 10, 0, nullptr, 0, 20, 20);
    // With arranging off this stored spot is used as it stands, so it is set here to make the
    // expected position known.
    window->minimizedX = window->minimizedY = 0;
    companion->minimized = 0;
    // Starts at neither 0 nor 1, so the 0 expected below proves that the call wrote the
    // companion's earlier state.
    uint8_t companionWasMinimized = 7;
    window->MinimizeWithChild(companion, companionWasMinimized);
    EXPECT_EQ(Cell(window->x, window->y), Cell(0, 0));
    EXPECT_EQ(window->minimized, 1);
    EXPECT_EQ(companionWasMinimized, 0);
    EXPECT_EQ(companion->minimized, 1);
    EXPECT_TRUE(Table().empty());
    // The framework's minimise link is the same operation.
    window->Maximize();
    // Maximize ran first, so the flag can only be 1 again if the link itself minimised the window.
    GetGumpBoundary().minimizeGump(window);
    EXPECT_EQ(window->minimized, 1);
    delete companion;
    delete window;
}

}  // namespace
