// Tests of the land transitions: land classes, the neighbourhood mask and the edge tiles it picks.
#include "render/land_transition.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <map>
#include <utility>

#include "render/render_boundary.h"

namespace {

constexpr uint16_t kOffMap = 0x8001;

// The stand-in world: graphics by position, `g_fill` everywhere else.
std::map<std::pair<int32_t, int32_t>, uint16_t> g_land;
// At 0 a cell that a test doesn't list is neither a source nor a cell that clears its neighbours,
// so the listed cells alone decide the mask.
uint16_t g_fill = 0;

// Looks up with find instead of the map's index operator, which would insert a 0 entry for each
// cell asked for and hide g_fill from later lookups.
uint16_t LandAt(int32_t x, int32_t y) {
    const auto found = g_land.find({x, y});
    return found != g_land.end() ? found->second : g_fill;
}

// Puts LandAt behind the render boundary's land hook for one test. The hook, the map and the fill
// outlive the test object, so TearDown resets all three; a fill of 200 left behind would surround
// the next test's cells with sources.
class LandTransition : public ::testing::Test {
protected:
    void SetUp() override { GetRenderBoundary().landGraphicAt.StandIn(LandAt); }
    void TearDown() override {
        GetRenderBoundary().landGraphicAt.Reset();
        g_land.clear();
        g_fill = 0;
    }
};

TEST(LandTransitionRules, ClassesSourcesAndBlockers) {
    using C = LandTransitionClass;
    // Most rows sit at the edge of a range: 219 is a source of class One and 220 a blocker, 1029
    // is class Two and 1030 Excluded. Excluded and Other both count as blockers here, though the
    // mask treats them differently.
    const struct {
        uint16_t graphic;
        C landClass;
        bool source, blocker;
    } cases[] = {
        {2, C::Excluded, false, true},    {3, C::One, false, false},        {196, C::One, true, false},
        {200, C::One, true, false},       {219, C::One, true, false},       {220, C::Other, false, true},
        {150, C::Two, false, false},      {350, C::Two, true, false},       {1029, C::Two, false, false},
        {1030, C::Excluded, false, true}, {1350, C::Excluded, false, true}, {1351, C::Two, false, false},
        {240, C::Three, true, false},     {250, C::Three, true, false},     {1801, C::Three, false, false},
        {1723, C::One, true, false},      {16379, C::Two, false, false},    {16380, C::Other, false, true},
        {100, C::Other, false, true},     {kOffMap, C::Other, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.graphic);
        EXPECT_EQ(GetLandTransitionClass(c.graphic), c.landClass);
        EXPECT_EQ(IsTransitionSource(c.graphic), c.source);
        EXPECT_EQ(IsTransitionBlocker(c.graphic), c.blocker);
        // A source is replaced by 282 whatever its class; other graphics come back unchanged.
        EXPECT_EQ(ReplaceTransitionSource(c.graphic), c.source ? 282 : c.graphic);
    }
}

TEST(LandTransitionRules, AClassFourCellClearsItselfAndEveryCellOneStepAway) {
    // Cells are numbered row by row, 0 at the north-west; a block of sources around one class-4 cell
    // keeps only the cells more than one step from it.
    for (int blocker = 0; blocker < 9; ++blocker) {
        SCOPED_TRACE(blocker);
        uint16_t cells[9];
        for (uint16_t& cell : cells)
            cell = 200;
        // Graphic 100 is class Other, while the eight 200s around it are sources.
        cells[blocker] = 100;
        uint32_t expected = 0;
        // k / 3 is the row and k % 3 the column, so a cell stays when either differs by two. With
        // the blocker in cell 0, cells 2, 5, 6, 7 and 8 stay: 4 + 32 + 64 + 128 + 256 = 484. With
        // it in the centre nothing stays.
        for (int k = 0; k < 9; ++k)
            if (std::abs(k / 3 - blocker / 3) > 1 || std::abs(k % 3 - blocker % 3) > 1) expected |= 1U << k;
        EXPECT_EQ(GetLandTransitionMask(cells), expected);
    }
    // The one source is cell 6, bit value 64. Its neighbour to the north, cell 3, holds the
    // excluded 1350 and would clear it if excluded land acted like class Other.
    const uint16_t excludedAround[9] = {0, 1030, 2, 1350, 3, 0, 200, 0, 0};
    EXPECT_EQ(GetLandTransitionMask(excludedAround), 64U) << "excluded land clears nothing";
}

TEST(LandTransitionRules, TilesOfMasksAndTheirFamilies) {
    // Bit k stands for cell k, so 7 is the northern row, 73 (1 + 8 + 64) the western column, 292
    // the eastern and 448 the southern. A set centre bit gives 282, and 512 has no bit among the
    // nine cells, so it gives 0.
    const struct {
        uint32_t mask;
        uint16_t tile;
    } masks[] = {{0, 0},      {1, 1475},   {7, 1474},  {4, 1477},   {73, 1473},  {79, 1480},
                 {292, 1472}, {295, 1482}, {64, 1478}, {484, 1479}, {448, 1471}, {457, 1481},
                 {256, 1476}, {16, 282},   {511, 282}, {512, 0}};
    for (const auto& c : masks) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(TransitionTileForMask(c.mask), c.tile);
    }
    // The centre's graphic picks the family that replaces a tile: 1471 stays for centre 3, becomes
    // 904 for 150 and 278 for 248. The tiles 1470 and 1507 lie just outside the adjusted range and
    // pass through.
    const struct {
        uint16_t tile, centre, adjusted;
    } families[] = {
        {1471, 3, 1471},  {1471, 150, 904},   {1474, 150, 901},   {1482, 150, 908},  {1483, 150, 914},
        {1494, 150, 932}, {1495, 150, 917},   {1506, 150, 940},   {1507, 150, 1507}, {1470, 150, 1470},
        {282, 150, 282},  {1471, 248, 278},   {1478, 250, 273},   {1486, 251, 1863}, {1503, 249, 1885},
        {282, 251, 282},  {1471, 1801, 1861}, {1471, 1824, 1884}, {1471, 236, 278},  {282, 247, 275},
    };
    for (const auto& c : families) {
        SCOPED_TRACE(testing::Message() << c.tile << " for " << c.centre);
        EXPECT_EQ(AdjustTransitionTile(c.tile, c.centre), c.adjusted);
    }
}

TEST_F(LandTransition, EdgeTileOfACellFromTheWorldAroundIt) {
    // Offsets are x, then y, with y growing to the south. A source to the west alone is cell 3,
    // and a class One centre then gets 1473, the tile of the whole western column. When no source
    // is left, the result is the centre's own graphic.
    const struct {
        const char* what;
        uint16_t centre;
        std::map<std::pair<int32_t, int32_t>, uint16_t> around;  // offsets from the centre
        uint16_t tile;
    } cases[] = {
        {"grass with dirt to the west", 3, {{{-1, 0}, 200}}, 1473},
        {"class 1 with dirt to the west", 130, {{{-1, 0}, 200}}, 1473},
        {"class 2 with dirt to the west", 150, {{{-1, 0}, 200}}, 902},
        {"class 3 (1801) with dirt to the west", 1801, {{{-1, 0}, 200}}, 1861},
        {"a class-3 source (240) fixes its own tile", 240, {{{-1, 0}, 200}}, 305},
        {"a source centre of 248-251 has no edge of its own", 250, {{{-1, 0}, 200}}, 282},
        {"water at the north-west clears the dirt", 3, {{{-1, 0}, 200}, {{-1, -1}, 100}}, 3},
        {"a blocker keeps its graphic", 100, {{{-1, 0}, 200}}, 100},
        {"no source around", 3, {{{1, 1}, 150}}, 3},
        {"dirt to the east, class 2", 150, {{{1, 0}, 200}}, 903},
        {"dirt north and west", 3, {{{0, -1}, 200}, {{-1, 0}, 200}}, 1480},
        {"dirt at the south-east, class 2 (1351)", 1351, {{{1, 1}, 200}}, 910},
    };
    // The two coordinates differ, so a lookup with x and y swapped would miss the listed cells.
    constexpr int32_t kX = 50, kY = 70;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, neighbours from the case before would stay and change the mask.
        g_land.clear();
        g_land[{kX, kY}] = c.centre;
        for (const auto& [offset, graphic] : c.around)
            g_land[{kX + offset.first, kY + offset.second}] = graphic;
        EXPECT_EQ(ComputeLandTransitionTile(kX, kY), c.tile);
    }
}

TEST_F(LandTransition, CellsOffTheMapOrBeyondTheCoordinatesBlock) {
    // The world answers 0x8001 west of x 0: dirt to the north is next to it and is cleared.
    g_land = {{{0, 5}, 3}, {{0, 4}, 200}, {{-1, 4}, kOffMap}, {{-1, 5}, kOffMap}, {{-1, 6}, kOffMap}};
    // The cells at x -1 are within one step of the dirt at (0, 4), so its bit is cleared and the
    // grass keeps graphic 3.
    EXPECT_EQ(ComputeLandTransitionTile(0, 5), 3);
    // All dirt: inside, every cell is a source (282); at the last x the cells past it are off every map, so
    // only the western column stays (mask 73).
    g_land.clear();
    g_fill = 200;
    EXPECT_EQ(ComputeLandTransitionTile(10, 10), 282);
    // The column at x + 1 would overflow. It blocks, which clears the centre and eastern columns,
    // and the western one, two steps away, gives 1 + 8 + 64 = 73.
    EXPECT_EQ(ComputeLandTransitionTile(INT32_MAX, 10), 1473);
    EXPECT_EQ(ComputeLandTransitionTile(10, INT32_MIN), 1471) << "only the southern row stays (mask 448)";
}

}  // namespace
