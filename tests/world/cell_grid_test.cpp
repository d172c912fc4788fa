// Tests of draw items and the world cell grid: ordered insertion, removal, clearing, the visiting order
// and the grid-wide passes.
#include "world/cell_grid.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "assets/legacy/allocation.h"
#include "render/back_buffer.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "world/draw_item.h"

namespace {

// Places simple draw items in the world grid and checks the cell lists, their links, the listed
// dirty rectangles and the drawing order. TestItem answers the grid's virtual questions from a
// Kind and a fixed rectangle, and records draws in a shared log and releases in a counter of its
// own. The grid, the view corner and the dirty list are global state, which the fixture puts back
// around its tests. Placing an item lists its rectangle, so tests empty the dirty list between
// arranging and acting, and the counts they check then belong to the step under test.
struct Kind {
    bool mapTile = false;
    bool bigPiece = false;
    bool dynamic = true;
    bool player = false;
    bool releasable = true;
};

/// A draw item with a fixed world rectangle that records its draws and releases.
class TestItem : public CDrawItem {
public:
    // Sets the tile position directly on the base; the item stays out of the grid until Place is
    // called.
    TestItem(std::string name, int16_t tileX, int16_t tileY, int16_t altitude, WorldRect rect, Kind kind = {})
        : name_(std::move(name)), rect_(rect), kind_(kind) {
        x = tileX;
        y = tileY;
        z = altitude;
    }

    void Draw(const ClipRect&) override { drawLog.push_back(name_); }
    // The area does not follow the tile position, so a test can choose cell and rectangle
    // independently.
    void ComputeScreenRect() override { screenRect = rect_; }
    // Only counts. Deleting here would leave the fixture's unique_ptr with a dangling pointer and
    // free the item twice.
    void Release() override { ++releases; }  // the test owns the item
    bool IsMapTile() const override { return kind_.mapTile; }
    bool IsBigMobComponent() const override { return kind_.bigPiece; }
    bool IsDynamic() const override { return kind_.dynamic; }
    bool IsPlayer() const override { return kind_.player; }
    bool CanReleaseWithCell() const override { return kind_.releasable; }

    const std::string& Name() const { return name_; }
    int releases = 0;
    // Shared by all items, so that it shows the order of draws between them. It keeps growing
    // until cleared.
    static std::vector<std::string> drawLog;

private:
    std::string name_;
    WorldRect rect_;
    Kind kind_;
};
std::vector<std::string> TestItem::drawLog;

constexpr WorldRect kSmallRect{100, 100, 144, 144};

class CellGridTest : public testing::Test {
protected:
    void SetUp() override {
        ResetCellGrid();
        ViewCorner = WorldPoint{};
        TestItem::drawLog.clear();
        EmptyDirtyList();
    }
    // The items go first, while the grid still links them, so that each can take itself out of its
    // cell. The dirty list is emptied last to catch whatever the earlier steps listed.
    void TearDown() override {
        items_.clear();
        ResetCellGrid();
        EmptyDirtyList();
    }

    // The fixture owns the item and the pointer stays good until items_ is cleared; growth of the
    // vector moves the unique_ptr, not the item. The item is not placed yet.
    TestItem* Make(std::string name, int16_t x, int16_t y, int16_t z, WorldRect rect = kSmallRect,
                   Kind kind = {}) {
        items_.push_back(std::make_unique<TestItem>(std::move(name), x, y, z, rect, kind));
        return items_.back().get();
    }

    /// The names of a cell's list from head to tail, checking the back links on the way.
    static std::vector<std::string> CellNames(int32_t x, int32_t y) {
        std::vector<std::string> names;
        // Starting from null also requires the head to have no predecessor.
        const CDrawItem* previous = nullptr;
        for (const CDrawItem* item = CellHead(x, y); item != nullptr; item = item->nextInCell) {
            // The cast to TestItem holds because these tests put nothing else in the grid.
            EXPECT_EQ(item->prevInCell, previous)
                << "back link of " << static_cast<const TestItem*>(item)->Name();
            names.push_back(static_cast<const TestItem*>(item)->Name());
            previous = item;
        }
        return names;
    }

    static void EmptyDirtyList() {
        // Drawing the list empties it; without a back buffer nothing is drawn.
        DrawWorldDirtyRects();
    }

    std::vector<std::unique_ptr<TestItem>> items_;
};

using Names = std::vector<std::string>;

TEST(CellDrawOrder, HoldsTheViewDiamondDiagonalByDiagonal) {
    ASSERT_EQ(CellDrawOrder.count, 2565);
    // An offset packs a cell as dy * 64 + dx: 1984 unpacks to dx 0, dy 31.
    auto cell = [](int i) { return std::pair{CellDrawOrder.offsets[i] % 64, CellDrawOrder.offsets[i] / 64}; };
    EXPECT_EQ(cell(0), (std::pair{0, 31}));
    // The last diagonal has the sum 63 + 34 = 97, and dx cannot exceed 63.
    EXPECT_EQ(cell(CellDrawOrder.count - 1), (std::pair{63, 34}));
    std::set<int> seen;
    for (int i = 0; i < CellDrawOrder.count; ++i) {
        const auto [dx, dy] = cell(i);
        SCOPED_TRACE(testing::Message() << "entry " << i << " (" << dx << ", " << dy << ")");
        // The insertion reports false for an offset already seen, so this rules out duplicates.
        EXPECT_TRUE(seen.insert(CellDrawOrder.offsets[i]).second);
        EXPECT_LE(std::abs(dx - dy), 39);
        EXPECT_GE(dx + dy, 31);
        EXPECT_LE(dx + dy, 97);
        if (i > 0) {
            const auto [px, py] = cell(i - 1);
            // Strict order: a smaller dx + dy first, and along one diagonal a smaller dx first.
            EXPECT_TRUE(px + py < dx + dy || (px + py == dx + dy && px < dx))
                << "after (" << px << ", " << py << ")";
        }
    }
    // Every cell of the diamond is there: count the diamond independently.
    int diamond = 0;
    for (int dy = 0; dy < 64; ++dy)
        for (int dx = 0; dx < 64; ++dx)
            if (std::abs(dx - dy) <= 39 && dx + dy >= 31 && dx + dy <= 97) ++diamond;
    // The entries are distinct and inside the diamond, so equal counts prove that no cell is
    // missing.
    EXPECT_EQ(diamond, CellDrawOrder.count);
}

TEST_F(CellGridTest, OrderedInsertionKeepsEachCellBackToFront) {
    struct Placement {
        const char* name;
        int16_t z;
        Kind kind;
    };
    struct Case {
        const char* what;
        std::vector<Placement> placements;
        Names expected;
    } const cases[] = {
        {"ascending altitude whatever the placing order",
         {{"high", 10, {}}, {"low", -5, {}}, {"middle", 3, {}}},
         {"low", "middle", "high"}},
        {"equal keys: first placed is drawn first",
         {{"first", 0, {}}, {"second", 0, {}}},
         {"first", "second"}},
        {"a map tile goes before objects of its key, after map tiles placed earlier",
         {{"object", 0, {}}, {"tile1", 0, {.mapTile = true}}, {"tile2", 0, {.mapTile = true}}},
         {"tile1", "tile2", "object"}},
        {"a big-figure piece goes to the tail even when lower",
         {{"a", 5, {}}, {"b", 7, {}}, {"piece", -20, {.bigPiece = true}}},
         {"a", "b", "piece"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All placements share one cell, so altitude, kind and placing order alone decide the
        // result.
        for (const Placement& p : c.placements)
            Make(p.name, 7, 9, p.z, kSmallRect, p.kind)->Place();
        EXPECT_EQ(CellNames(7, 9), c.expected);
        // This also gives the next case an empty cell to start from.
        items_.clear();  // destruction takes each item out of its cell
        EXPECT_EQ(CellHead(7, 9), nullptr);
    }
}

TEST_F(CellGridTest, PlacingSetsKeysWrapsTheCellAndListsTheRectangle) {
    // The extent enters the sort column as x + extent - y, here 70 + 100 - 200 = -30. A value
    // other than zero makes its part visible.
    FacetExtent = 100;
    ViewCorner = WorldPoint{40, 60};
    TestItem* item = Make("item", 70, 200, 5, WorldRect{100, 100, 150, 180});
    EXPECT_TRUE(item->IsHidden()) << "an unplaced item counts as hidden";
    item->Place();
    EXPECT_EQ(item->placed, 1);
    EXPECT_FALSE(item->IsHidden());
    EXPECT_EQ(item->sortColumn, 70 + 100 - 200);
    EXPECT_EQ(item->sortRow, 270);
    EXPECT_EQ(item->sortZ, 5);
    // The grid is 64 cells wide and wraps: 70 falls in column 6 and 200 in row 8.
    EXPECT_EQ(CellHead(70 & 63, 200 & 63), item);
    ASSERT_EQ(GetDirtyRectCount(), 1);
    const ClipRect dirty = GetDirtyRect(0);
    // The listed rectangle is relative to the view corner: left 100 - 40 = 60, top 100 - 60 = 40,
    // right 150 - 40 = 110, bottom 180 - 60 = 120.
    EXPECT_EQ((std::vector{dirty.left, dirty.top, dirty.right, dirty.bottom}),
              (std::vector{60, 40, 110, 120}));

    // Placing again re-files the item instead of linking it twice.
    Make("other", 70, 200, 5)->Place();
    // Both items have equal keys, so the one filed again goes behind the other. A second link
    // instead would show the name twice or break a back link.
    item->Place();
    EXPECT_EQ(CellNames(70, 200), (Names{"other", "item"}));
    // Put back by hand, so that this extent does not shift the sort columns of later tests.
    FacetExtent = 0;
}

TEST_F(CellGridTest, UnplaceUnlinksFromAnyPositionEvenAfterAMove) {
    TestItem* a = Make("a", 3, 3, 0);
    TestItem* b = Make("b", 3, 3, 1);
    TestItem* c = Make("c", 3, 3, 2);
    for (TestItem* item : {a, b, c})
        item->Place();
    // Placing listed three areas; without this the count below would not show what Unplace adds.
    EmptyDirtyList();

    // Taking out the middle item must join both neighbours, forward and back; CellNames checks the
    // two directions.
    b->Unplace();  // the middle
    EXPECT_EQ(CellNames(3, 3), (Names{"a", "c"}));
    EXPECT_EQ(b->placed, 0);
    EXPECT_EQ(b->nextInCell, nullptr);
    EXPECT_EQ(GetDirtyRectCount(), 1) << "a shown item lists its area when it goes";
    b->Unplace();  // again: nothing
    EXPECT_EQ(CellNames(3, 3), (Names{"a", "c"}));

    // The head moved while placed: its old cell is found by searching every head.
    a->x = 40;
    a->y = 41;
    a->Unplace();
    EXPECT_EQ(CellNames(3, 3), (Names{"c"}));
    EXPECT_EQ(CellHead(40, 41), nullptr);
}

TEST_F(CellGridTest, DestroyedItemsLeaveTheirCellAndStopBeingValid) {
    // Made with new instead of Make, because the test itself has to end the item's life.
    auto* item = new TestItem("item", 1, 2, 0, kSmallRect);
    EXPECT_TRUE(IsValidObject(item));
    EXPECT_EQ(item->validMarker, kLiveObjectMarker);
    item->Place();
    // Kept as a plain address to ask about after the deletion; the item must not be read through
    // it.
    const void* address = item;
    delete item;
    EXPECT_EQ(CellHead(1, 2), nullptr);
    EXPECT_FALSE(IsValidObject(address));
}

TEST_F(CellGridTest, InvalidateListsOnlyPlacedItems) {
    TestItem* item = Make("item", 1, 1, 0);
    item->Invalidate();
    EXPECT_EQ(GetDirtyRectCount(), 0);
    item->Place();
    // Place lists the area itself, so the list must be empty again before Invalidate is counted.
    EmptyDirtyList();
    item->Invalidate();
    EXPECT_EQ(GetDirtyRectCount(), 1);
}

TEST_F(CellGridTest, ClearCellReleasesDynamicItemsAndKeepsStatics) {
    // The five items differ in one property or two each, and the rising altitudes fix their order
    // in the cell.
    TestItem* tile = Make("tile", 5, 6, 0, kSmallRect, {.mapTile = true, .dynamic = false});
    TestItem* fixedStatic = Make("static", 5, 6, 1, kSmallRect, {.dynamic = false});
    TestItem* item = Make("item", 5, 6, 2);
    TestItem* piece = Make("piece", 5, 6, 3, kSmallRect, {.bigPiece = true});
    TestItem* kept = Make("multi owner", 5, 6, 4, kSmallRect, {.releasable = false});
    for (TestItem* i : {tile, fixedStatic, item, piece, kept})
        i->Place();
    EmptyDirtyList();

    // Both coordinates wrap to the same cell: 69 & 63 is 5 and -58 & 63 is 6.
    ClearCell(5 + 64, 6 - 64);  // any position of the cell
    // Not being dynamic is not enough to stay: the map tile is not dynamic either, yet it goes.
    EXPECT_EQ(CellNames(5, 6), (Names{"static"}));
    EXPECT_EQ(GetDirtyRectCount(), 0) << "cleared items list nothing";
    // Items that are taken out but not released live on, so their links must be cleared as well; a
    // stale link would lead back into the cell's list.
    for (TestItem* i : {tile, item, piece, kept}) {
        SCOPED_TRACE(i->Name());
        EXPECT_EQ(i->placed, 0);
        EXPECT_EQ(i->nextInCell, nullptr);
        EXPECT_EQ(i->prevInCell, nullptr);
    }
    EXPECT_EQ(tile->releases, 1);
    EXPECT_EQ(item->releases, 1);
    EXPECT_EQ(piece->releases, 0) << "a piece belongs to its figure";
    EXPECT_EQ(kept->releases, 0);
    EXPECT_EQ(fixedStatic->releases, 0);
}

TEST_F(CellGridTest, ClearingThePlayersCellPlacesThePlayerAgainAndRedrawsTheView) {
    SetScreenSize(640, 480);
    CreateBackBuffer();
    DrawWorldDirtyRects();
    TestItem* player = Make("player", 10, 10, 0, kSmallRect, {.player = true});
    TestItem* item = Make("item", 10, 10, 0);
    player->Place();
    item->Place();
    EmptyDirtyList();

    // Both items stand in column 10, so one clear reaches them together: the ordinary item is
    // released, while the player is linked again.
    ClearCellColumn(10);
    EXPECT_EQ(CellNames(10, 10), (Names{"player"}));
    EXPECT_EQ(player->placed, 1);
    EXPECT_EQ(player->releases, 0);
    EXPECT_EQ(item->releases, 1);
    EXPECT_TRUE(IsWorldViewInvalidated());
    // Freed here because the fixture's EmptyDirtyList counts on having no back buffer to draw
    // into.
    FreeBackBufferDib();
}

TEST_F(CellGridTest, RowColumnAndGridClearsReachTheirCells) {
    TestItem* inRow = Make("row", 20, 7, 0);
    TestItem* inColumn = Make("column", 9, 30, 0);
    TestItem* elsewhere = Make("elsewhere", 21, 31, 0);
    for (TestItem* i : {inRow, inColumn, elsewhere})
        i->Place();
    // The row wraps too: 135 & 63 is 7. A row fixes y and a column fixes x, so the item at (21,
    // 31) is touched by neither call.
    ClearCellRow(7 + 128);
    ClearCellColumn(9);
    EXPECT_EQ(inRow->placed, 0);
    EXPECT_EQ(inColumn->placed, 0);
    EXPECT_EQ(elsewhere->placed, 1);
    ClearAllCells();
    EXPECT_EQ(elsewhere->placed, 0);
}

TEST_F(CellGridTest, WorldPassDrawsTouchingItemsInCellOrder) {
    // With this corner the rows pass the edge of the grid: 60 + 20 = 80 is stored in row 16, so
    // the pass has to wrap while keeping the order relative to the corner.
    GridCorner = CellPoint{10, 60};
    // Cells relative to the corner: a on diagonal 40, b and c share diagonal 50 (b has the smaller dx),
    // d lies outside the view diamond (diagonal 20).
    Make("c", 10 + 30, 60 + 20, 0)->Place();
    Make("b", 10 + 25, 60 + 25, 0)->Place();
    Make("a", 10 + 20, 60 + 20, 0)->Place();
    Make("d", 10 + 10, 60 + 10, 0)->Place();
    Make("a2", 10 + 20, 60 + 20, 1)->Place();
    // Touching: the rectangle's edges count; this one ends exactly at the left of the drawn area.
    Make("edge", 10 + 30, 60 + 30, 0, WorldRect{0, 0, 100, 100})->Place();
    // Its cell is visited, but its rectangle lies beyond the drawn area.
    Make("away", 10 + 30, 60 + 31, 0, WorldRect{400, 400, 450, 450})->Place();
    auto* hidden = Make("hidden", 10 + 31, 60 + 31, 0);
    hidden->Place();
    hidden->placed = 0;  // placed but counting as hidden

    ViewCorner = WorldPoint{50, 50};
    // The rectangle is relative to the view, so adding the corner (50, 50) gives the world area.
    DrawWorldObjectsInRect(ClipRect{50, 50, 150, 150});  // world 100..200
    EXPECT_EQ(TestItem::drawLog, (Names{"a", "a2", "b", "c", "edge"}));
    // Matches the item's real state again, still linked in its cell, before the fixture destroys
    // it.
    hidden->placed = 1;
}

// The pass keeps its list of occupied cells between passes: a cell that fills, a grid corner that moves and a
// reset grid must each be seen by the next pass.
TEST_F(CellGridTest, WorldPassFollowsCellsThatFillAndAGridThatMoves) {
    const ClipRect everything{0, 0, 1000, 1000};
    Make("a", 40, 40, 0)->Place();
    DrawWorldObjectsInRect(everything);
    EXPECT_EQ(TestItem::drawLog, (Names{"a"}));

    // Placed after a but drawn before it: its diagonal is 25 + 25 = 50 against 80.
    TestItem* b = Make("b", 25, 25, 0);
    b->Place();  // an empty cell fills
    // The log gathers over passes, so it is cleared to show one pass alone.
    TestItem::drawLog.clear();
    DrawWorldObjectsInRect(everything);
    EXPECT_EQ(TestItem::drawLog, (Names{"b", "a"}));

    b->Unplace();  // and empties again
    // One cell empties and another fills between two passes, so the number of occupied cells stays
    // the same; a list checked by count alone would miss the change.
    Make("c", 30, 30, 0)->Place();
    TestItem::drawLog.clear();
    DrawWorldObjectsInRect(everything);
    EXPECT_EQ(TestItem::drawLog, (Names{"c", "a"}));

    // From corner (20, 20), c lies on diagonal 20, outside the view's diamond, and a on diagonal 40.
    GridCorner = CellPoint{20, 20};
    TestItem::drawLog.clear();
    DrawWorldObjectsInRect(everything);
    EXPECT_EQ(TestItem::drawLog, (Names{"a"}));

    ResetCellGrid();
    // From a corner at (0, 0) this cell is on diagonal 40, but from (20, 20) it would be on
    // diagonal 0 and not drawn. Seeing d alone shows that the corner and the old cells are both
    // gone.
    Make("d", 20, 20, 0)->Place();
    TestItem::drawLog.clear();
    DrawWorldObjectsInRect(everything);
    EXPECT_EQ(TestItem::drawLog, (Names{"d"}));
}

TEST_F(CellGridTest, RangeTransitionsListItemsWhoseRangeStateChanged) {
    // The two ranges reach 5 tiles round (20, 20) and round (26, 26). This item is 10 tiles from
    // the first centre and 4 from the second, so its state changes.
    TestItem* entering = Make("entering", 30, 30, 0, WorldRect{10, 10, 20, 20});
    // 1 tile from one centre and 5 from the other: in range both times, because the limit itself
    // counts.
    TestItem* staying = Make("staying", 21, 21, 0, WorldRect{30, 10, 40, 20});
    // 25 and 19 tiles away, out of range both times, so it is listed with force only.
    TestItem* outside = Make("outside", 45, 45, 0, WorldRect{50, 10, 60, 20});
    // Its range state changes like that of the entering item, but its rectangle is far outside the
    // view.
    TestItem* offView = Make("off view", 30, 31, 0, WorldRect{5000, 5000, 5010, 5010});
    GridCorner = CellPoint{0, 0};
    for (TestItem* i : {entering, staying, outside, offView})
        i->Place();

    // The rectangles have different left edges, so a left edge names its item; the set makes the
    // listing order irrelevant.
    auto listed = [] {
        std::set<int32_t> lefts;
        for (int i = 0; i < GetDirtyRectCount(); ++i)
            lefts.insert(GetDirtyRect(i).left);
        return lefts;
    };
    EmptyDirtyList();
    RefreshRangeTransitions(20, 20, 5, 26, 26, 5, false);
    EXPECT_EQ(listed(), (std::set<int32_t>{10}));
    EmptyDirtyList();
    RefreshRangeTransitions(20, 20, 5, 26, 26, 5, true);
    EXPECT_EQ(listed(), (std::set<int32_t>{10, 50})) << "with force, items out of range now are listed too";
}

TEST_F(CellGridTest, InvalidateLandTilesOfListsMatchingMapTiles) {
    // Without a facet loaded every position reads as outside the map (0x8001).
    Make("tile", 2, 2, 0, WorldRect{0, 0, 44, 44}, {.mapTile = true})->Place();
    Make("object", 3, 3, 0, WorldRect{100, 0, 144, 44})->Place();
    EmptyDirtyList();
    InvalidateLandTilesOf(0x0003);
    EXPECT_EQ(GetDirtyRectCount(), 0);
    // The object's position reads as 0x8001 too, so a single entry shows that being a map tile is
    // also required.
    InvalidateLandTilesOf(0x8001);
    ASSERT_EQ(GetDirtyRectCount(), 1);
    EXPECT_EQ(GetDirtyRect(0).left, 0);
}

TEST(DrawItemRules, SortKeysCellShiftsAndAngles) {
    EXPECT_EQ(LandTileSortZ(10), 9);
    EXPECT_EQ(StretchedLandSortZ(7), 6);
    // The background bit 0x1 takes one off and a height other than zero adds one, as the next two
    // lines show separately.
    EXPECT_EQ(ObjSortZ(10, 0x1, 5), 10) << "background with height: the two adjustments cancel";
    EXPECT_EQ(ObjSortZ(10, 0x1, 0), 9);
    EXPECT_EQ(ObjSortZ(10, 0x0, 3), 11);
    EXPECT_EQ(CorpseSortZ(-3), -2);
    EXPECT_EQ(MobileSortZ(4, 0), 4);
    EXPECT_EQ(MobileSortZ(4, 16), 5);

    // e = right - centre + 22: 44 or less gives 0, then whole tile widths.
    EXPECT_EQ(ComputeCellOffset(1000 + 22, 1000), 0);
    EXPECT_EQ(ComputeCellOffset(1000 + 23, 1000), 1);
    EXPECT_EQ(ComputeCellOffset(1000 + 66, 1000), 2);

    struct Shift {
        int dx, dy;
    };
    // Both tables are indexed by direction. The functions change x and y in place, so the start
    // values are set again before the second call.
    const Shift moving[8] = {{0, 1}, {0, 1}, {0, 0}, {0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 1}};
    const Shift walking[8] = {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 1}, {0, 0}, {0, 0}};
    for (int direction = 0; direction < 8; ++direction) {
        SCOPED_TRACE(testing::Message() << "direction " << direction);
        int32_t x = 100;
        int32_t y = 200;
        ShiftCellForMovingMobile(direction, x, y);
        EXPECT_EQ(x - 100, moving[direction].dx);
        EXPECT_EQ(y - 200, moving[direction].dy);
        x = 100;
        y = 200;
        ShiftCellForWalkingPlayer(direction, x, y);
        EXPECT_EQ(x - 100, walking[direction].dx);
        EXPECT_EQ(y - 200, walking[direction].dy);
    }

    EXPECT_EQ(RadiansToAngle256(3.14152), 128);
    EXPECT_EQ(RadiansToAngle256(3.14159 / 2), 64) << "the divisor makes pi / 2 a little over 64";
    EXPECT_EQ(RadiansToAngle256(-0.02), 0) << "truncated toward zero";
    // A radian is about 40.7 steps of 256, so this cuts to -40 where rounding down would give -41.
    EXPECT_EQ(RadiansToAngle256(-1.0), -40);
    // The scaled value is far beyond any integer type, and the result is fixed at 0.
    EXPECT_EQ(RadiansToAngle256(1e300), 0);
}

}  // namespace
