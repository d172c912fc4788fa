// Tests of the view: land and statics loading around the centre, grid scrolling, and moves across the
// wrap seam and in the non-wrapping strip.
#include "world/world_view.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "assets/legacy/data_file_table.h"
#include "frame/boundary_wiring.h"
#include "net/facet_table.h"
#include "render/frame_drawing.h"
#include "render/render_boundary.h"
#include "render/seasons.h"
#include "support/kzp_writer.h"
#include "support/world_list_check.h"
#include "world/cell_grid.h"
#include "world/facet_map.h"
#include "world/item.h"
#include "world/land_tile.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_object.h"
#include "world/world_boundary.h"
#include "world/world_objects.h"
#include "world_fixture.h"

namespace {

using TestSupport::IndexFileWriter;
using TestSupport::MapCell;
using TestSupport::MapPackageWriter;
using TestSupport::StaticRecord;
using TestSupport::TileDataWriter;
using WorldTest::FacetFixture;

// Tests that need a second land tile, told apart from this one by graphic alone, use kGrass + 1.
constexpr uint16_t kGrass = 3;
constexpr uint16_t kRock = 0x0E00;
constexpr uint16_t kBush = 0x0E01;

/// The land tile of the grid at a position, or null.
const CDrawItem* LandTileAt(int32_t x, int32_t y) {
    // A cell's chain can hold more than land, so entries that are not map tiles are passed over.
    // The position is compared as well, so a tile of another position sharing the cell would not
    // count as a match.
    for (const CDrawItem* item = CellHead(x, y); item != nullptr; item = item->nextInCell)
        if (item->IsMapTile() && item->x == x && item->y == y) return item;
    return nullptr;
}

// The tile must be a non-null map tile, as LandTileAt returns it. Stretched and flat land are
// different classes, each with its own graphic field, so the kind is tested before the cast.
uint16_t LandGraphicOf(const CDrawItem* tile) {
    if (tile->IsStretchedLand())
        return static_cast<uint16_t>(static_cast<const CStretchedLandObj*>(tile)->graphic);
    return static_cast<const CLandTileObj*>(tile)->graphic;
}

/// The map statics on the ground list as (x, y, graphic), with a count of duplicates.
struct StaticsOnGround {
    std::multiset<std::tuple<int, int, int>> all;
    size_t Duplicates() const {
        size_t duplicates = 0;
        // upper_bound jumps past all equal entries, so each distinct static is visited once and
        // adds its copies beyond the first. Three equal statics count as 2 duplicates.
        for (auto it = all.begin(); it != all.end(); it = all.upper_bound(*it))
            duplicates += all.count(*it) - 1;
        return duplicates;
    }
};
StaticsOnGround CollectStatics() {
    StaticsOnGround statics;
    // Dynamic objects share the ground list with the map's statics and are left out, so a placed
    // item or the player cannot change the counts.
    for (const CObj* o = GroundListHead; o != nullptr; o = o->groundNext)
        if (!o->IsDynamic()) statics.all.insert({o->x, o->y, o->graphic});
    return statics;
}

/// Two statics in every block from block (first, first) to (last, last) of a facet with the given blocks
/// high: a rock at (1, 2) and a bush at (5, 6) of the block.
IndexFileWriter StaticsEverywhere(int first, int last, int blocksHigh) {
    IndexFileWriter statics;
    for (int bx = first; bx <= last; ++bx)
        for (int by = first; by <= last; ++by)
            statics.Add(bx * blocksHigh + by, TestSupport::Statics({{kRock, 1, 2, 0}, {kBush, 5, 6, 0}}));
    return statics;
}

// Common ground of the view tests: it opens facets filled with known land and statics, and moves
// player and view together so that the tests can count what was loaded.
class WorldViewTest : public FacetFixture {
protected:
    /// Facet 4 (1448 x 1448, 181 blocks high, no strip): grass everywhere in the first package entry and
    /// statics in every block from 2 to 20.
    void OpenFacet4(const TileDataWriter* tiles = nullptr, MapPackageWriter map = DefaultMap()) {
        // Blocks 2 to 20 reach beyond the static windows of the walks around (100, 100), so each
        // block of a window has its two statics and the expected counts stay constant.
        OpenFacet(4, map, StaticsEverywhere(2, 20, 181), tiles);
    }
    static MapPackageWriter DefaultMap() {
        MapPackageWriter map(TestSupport::UniformMapBlock(kGrass, 0));
        // With 181 blocks to a column, these 4096 blocks include all of block columns 0 to 21,
        // which is x below 176.
        map.Cover(0, 4095);
        return map;
    }
    /// The player and the view one tile further by (dx, dy), as a walk step does it.
    void Step(int32_t dx, int32_t dy) {
        // The player moves first and the view follows by the same deltas. The position is read
        // anew at each step because crossing the wrap seam rewrites it.
        g_player->MoveToInWorld(g_player->x + dx, g_player->y + dy, 0);
        MoveView(dx, dy, 0);
    }
};

TEST_F(WorldViewTest, AStepLoadsOneColumnOfLandAndStaticsOnlyWhenTheWindowMoves) {
    OpenFacet4();
    PutPlayerAt(100, 100);
    EXPECT_EQ(CollectStatics().all.size(), 49u * 2) << "the 7 x 7 window of blocks";
    for (int step = 1; step <= 16; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        // Taken as a copy, so these figures stay as they were while the step adds to the counters.
        const ViewLoadStats before = GetViewLoadStats();
        int32_t windowBefore = 0;
        GetLastStaticsWindow(&windowBefore, nullptr);
        Step(1, 0);
        const ViewLoadStats& after = GetViewLoadStats();
        EXPECT_EQ(after.landTilesLoaded - before.landTilesLoaded, 37u) << "one column of 2 x 18 + 1 tiles";
        int32_t windowAfter = 0;
        GetLastStaticsWindow(&windowAfter, nullptr);
        const bool moved = windowAfter != windowBefore;
        // The window's left block is (centre - 18) >> 3. From centre 100 that is 82 >> 3 = 10; it
        // becomes 11 at centre 106 (step 6) and 12 at centre 114 (step 14), so 2 of the 16 steps
        // move the window.
        EXPECT_EQ(moved, ((GetViewCentreX() - 18) >> 3) != ((GetViewCentreX() - 1 - 18) >> 3));
        // A moved window brings in one column of 7 blocks; the 42 blocks that stay in it must not
        // be read again.
        EXPECT_EQ(after.staticsBlocksLoaded - before.staticsBlocksLoaded, moved ? 7u : 0u);
        const StaticsOnGround statics = CollectStatics();
        // The total holds at 98 even when the window moves, because the 14 statics of the column
        // left behind go as 14 new ones arrive.
        EXPECT_EQ(statics.all.size(), 49u * 2);
        EXPECT_EQ(statics.Duplicates(), 0u);
    }
    EXPECT_EQ(TestSupport::CheckWorldLists(), "");
}

TEST_F(WorldViewTest, WindowMovesNeverLoadABlockTwice) {
    OpenFacet4();
    PutPlayerAt(100, 100);
    // Back and forth, diagonally and around: every block of a window is remembered, all 49 of them.
    const struct {
        // From (100, 100) the legs end at (109, 100), (109, 109), (92, 92), (100, 92), (100, 84)
        // and (112, 96). The windows on the way stay inside blocks 2 to 20, where statics exist.
        int dx, dy, steps;
    } walk[] = {{1, 0, 9}, {0, 1, 9}, {-1, -1, 17}, {1, 0, 8}, {0, -1, 8}, {1, 1, 12}};
    for (const auto& leg : walk) {
        for (int i = 0; i < leg.steps; ++i) {
            Step(leg.dx, leg.dy);
            const StaticsOnGround statics = CollectStatics();
            // Both checks are needed: this one finds a block loaded twice, the next one a block
            // that is missing. They are asserts because one bad step would make the later ones
            // fail too.
            ASSERT_EQ(statics.Duplicates(), 0u) << "at " << GetViewCentreX() << ", " << GetViewCentreY();
            ASSERT_EQ(statics.all.size(), 49u * 2);
        }
    }
}

TEST_F(WorldViewTest, AMoveOf64TilesOrMoreClearsTheGrid) {
    OpenFacet4();
    PutPlayerAt(100, 100);
    EXPECT_EQ(GetLandTilePoolStats().live, 37u * 37u);
    // The cases build on each other: the first moves the centre from 100 to 164, the second goes
    // on from there to 184.
    const struct {
        int32_t distance;
        // For the move of 20, the tiles at x 146 to 182 were loaded around centre 164. The grid
        // around 184 begins at x 152, so 146 to 151 go and 31 columns stay; 183 to 202 come in,
        // which makes 51 = 37 + 14.
        uint32_t columns;  // of land tiles left in the grid
    } cases[] = {
        {64, 37},       // everything went; the new range was loaded
        {20, 37 + 14},  // 20 columns scrolled out on the left (6 of them held tiles), 20 came in
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        g_player->MoveToInWorld(g_player->x + c.distance, 100, 0);
        MoveView(c.distance, 0, 0);
        uint32_t tiles = 0;
        // Every cell is walked, not just the positions expected to hold land, so a tile left
        // behind anywhere in the grid is counted.
        for (const CDrawItem* head : WorldCellGrid) {
            for (const CDrawItem* item = head; item != nullptr; item = item->nextInCell) {
                if (!item->IsMapTile()) continue;
                ++tiles;
                EXPECT_LE(std::abs(item->x - GetViewCentreX()), 32)
                    << "only tiles of the grid's window are left";
            }
        }
        EXPECT_EQ(tiles, c.columns * 37);
        EXPECT_EQ(GetLandTilePoolStats().live, tiles)
            << "every tile that left the grid went back to its pool";
        ASSERT_NE(LandTileAt(GetViewCentreX() + 18, 100), nullptr);
    }
}

TEST_F(WorldViewTest, TilesBesideARiseAreStretchedWhenTheirGraphicHasATexture) {
    TileDataWriter tiles;
    tiles.Land(kGrass) = {0, 1, "grass"};
    tiles.Land(kGrass + 1) = {0, 0, "rock"};  // no texture
    MapPackageWriter map = DefaultMap();
    // Block (15, 15), entry 2730, whose first tile is (120, 120).
    const int block = (120 >> 3) * 181 + (120 >> 3);
    map.SetBlock(block, TestSupport::MapBlock([](int cx, int cy) {
                     // (120, 120) rises to 5; the tiles of x 126-127 are untextured rock with the same rise.
                     const int x = 120 + cx;
                     const int y = 120 + cy;
                     // One raised corner lies in the textured part and one in the untextured part,
                     // so both kinds of tile are tried beside the same height of 5.
                     const bool rise = (x == 120 && y == 120) || (x == 127 && y == 122);
                     return MapCell{static_cast<uint16_t>(cx >= 6 ? kGrass + 1 : kGrass),
                                    static_cast<int8_t>(rise ? 5 : 0)};
                 }));
    OpenFacet4(&tiles, map);
    PutPlayerAt(115, 115);
    const struct {
        const char* what;
        int x, y;
        // A tile takes its corners from itself and its east, south and south-east neighbours.
        // (118, 118) has four corners at 0 but touches the sloping (119, 119), so it is stretched
        // as well.
        bool stretched;
        // For (119, 119) the corners are 0, 0, 0 and 5, and the expected 1 equals 5 / 4 rounded
        // down. The untextured (126, 121) also has a corner at 5, yet keeps its own z of 0.
        int z;
    } cases[] = {
        {"equal corners beside a rising neighbour", 118, 118, true, 0},
        {"a corner that rises", 119, 119, true, 1},
        {"flat all around", 110, 110, false, 0},
        {"no texture: flat whatever the corners", 126, 121, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CDrawItem* tile = LandTileAt(c.x, c.y);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->IsStretchedLand(), c.stretched);
        EXPECT_EQ(tile->z, c.z);
    }
}

TEST_F(WorldViewTest, StaticRecordsBecomeObjectsByTheirTileData) {
    TileDataWriter tiles;
    tiles.Static(1) = {kTileFlagSurface, 0, 0, 0, 0, 0, 0, 0, "floor"};
    tiles.Static(0x0A0F) = {kTileFlagLightSource, 0, 7, 0, 0, 0, 0, 0, "lamp"};
    tiles.Static(8600) = {kTileFlagSurface, 0, 0, 0, 0, 0, 0, 0, "walkable marker"};
    tiles.Static(0x0A11) = {kTileFlagNoDraw, 0, 0, 0, 0, 0, 0, 0, "no-draw by its flag"};
    IndexFileWriter statics;
    // Block (12, 12) starts at tile (96, 96), so a record at cell (1, 0) appears at x 97. Cells
    // run from 0 to 7, which puts the records at x 8 and y -1 outside the block.
    statics.Add(12 * 181 + 12, TestSupport::Statics({{0xFFFF, 0, 0, 3},
                                                     {0x0A0F, 1, 0, 0, 0x4005},
                                                     {8636, 2, 0, 0},
                                                     {8600, 2, 1, 0},
                                                     {0x0A11, 3, 0, 0},
                                                     {0x0A12, 8, 0, 0},
                                                     {0x0A13, 4, -1, 0}}));
    OpenFacet(4, DefaultMap(), statics, &tiles);
    PutPlayerAt(100, 100);
    std::map<uint16_t, const CObj*> byGraphic;
    // Each record ends up with a graphic of its own, so no entry of the map replaces another.
    for (const CObj* o = GroundListHead; o != nullptr; o = o->groundNext)
        if (!o->IsDynamic()) byGraphic[o->graphic] = o;
    // Presence is asserted before the lookup, because operator[] on a missing graphic would insert
    // a null pointer and the next line would follow it.
    ASSERT_TRUE(byGraphic.count(1)) << "0xFFDC and above become graphic 1";
    EXPECT_EQ(byGraphic[1]->z, 3);
    ASSERT_TRUE(byGraphic.count(0x0A0F));
    const CObj* lamp = byGraphic[0x0A0F];
    EXPECT_EQ(lamp->direction, 7) << "a light's direction is its tile's light byte";
    EXPECT_EQ(lamp->hue, 0x4005);
    EXPECT_EQ(lamp->drawHue, 0x4005);
    EXPECT_EQ(lamp->x, 97);
    // The lamp is the one tile here with the light source flag, so it must be the head of the
    // light list.
    EXPECT_EQ(LightSourceList, lamp);
    EXPECT_FALSE(byGraphic.count(8636)) << "a listed no-draw graphic is skipped";
    EXPECT_TRUE(byGraphic.count(8600)) << "unless it is a surface";
    EXPECT_TRUE(byGraphic.count(0x0A11)) << "or carries the no-draw flag itself";
    EXPECT_FALSE(byGraphic.count(0x0A12)) << "a record outside its block is damaged";
    EXPECT_FALSE(byGraphic.count(0x0A13));
}

/// The world's statics with the renderer's seasons connected as at start-up; the season goes back after.
class SeasonStaticsTest : public WorldViewTest {
protected:
    // The season is saved before a test can change it, and both boundaries are emptied before the
    // wiring so that it starts from a known state.
    void SetUp() override {
        WorldViewTest::SetUp();
        season_ = GetSeason();
        GetWorldBoundary().Reset();
        GetRenderBoundary().Reset();
        WireWorldLighting();
    }
    // Emptying the boundaries again keeps this wiring out of the tests that follow. The base class
    // is torn down last, as it was set up first.
    void TearDown() override {
        SetSeason(season_);
        GetWorldBoundary().Reset();
        GetRenderBoundary().Reset();
        WorldViewTest::TearDown();
    }
    int32_t season_ = 1;
};

TEST_F(SeasonStaticsTest, StaticsTakeTheGraphicsOfTheSeasonTheyAreLoadedIn) {
    IndexFileWriter statics;
    statics.Add(12 * 181 + 12, TestSupport::Statics({{3204, 0, 0, 0}, {3239, 1, 0, 0}, {kRock, 2, 0, 0}}));
    // The season has to be set before the player is placed, since the graphics are replaced while
    // the blocks load.
    SetSeason(2);
    OpenFacet(4, DefaultMap(), statics);
    PutPlayerAt(100, 100);
    // In season 2, 3204 becomes 6946 and 3239 becomes 3144, while the rock has no replacement and
    // stays. Comparing whole sets also shows that nothing else reached the ground.
    const std::multiset<std::tuple<int, int, int>> fall = {{96, 96, 6946}, {97, 96, 3144}, {98, 96, kRock}};
    EXPECT_EQ(CollectStatics().all, fall);
}

TEST_F(WorldViewTest, WalkingAcrossTheSeamWrapsTheCentreAndShiftsEverythingWithoutDuplicates) {
    // Facet 0 wraps at 5120; its strip's first blocks hold statics of their own.
    constexpr int kBlocksHigh = 512;
    MapPackageWriter map(TestSupport::UniformMapBlock(kGrass, 0));
    map.Cover(0, 4 * kBlocksHigh);
    map.Cover(630 * kBlocksHigh, 645 * kBlocksHigh);
    IndexFileWriter statics;
    // The wrapping part ends with block column 639, as 640 * 8 = 5120. Columns 640 to 642 belong
    // to the strip and get bushes, so a bush in view means that the strip was read instead of the
    // wrapped columns 0 to 5.
    for (int bx : {0, 1, 2, 3, 4, 5, 630, 631, 632, 633, 634, 635, 636, 637, 638, 639, 640, 641, 642})
        for (int by = 8; by <= 20; ++by)
            statics.Add(bx * kBlocksHigh + by,
                        TestSupport::Statics({{static_cast<uint16_t>(bx >= 640 ? kBush : kRock), 1, 2, 0}}));
    OpenFacet(0, map, statics);
    const int32_t w = GetMapState().wrapWidth;
    PutPlayerAt(w - 4, 100);
    // An item at 5110, 6 tiles west of the centre, shows whether placed objects are shifted along
    // with the map.
    CItem* marker = UpdateWorldObject(0x40000001, 0x0C00, 0, 1, w - 10, 100, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(marker, nullptr);
    // Beyond the seam the view shows the wrapped blocks, as the land there does, not the strip's.
    for (const auto& s : CollectStatics().all)
        EXPECT_NE(std::get<2>(s), kBush) << std::get<0>(s);
    // Each block in reach has exactly one static, so the same number must be on the ground on
    // either side of the seam.
    const size_t count = CollectStatics().all.size();

    for (int i = 0; i < 8; ++i) {
        Step(1, 0);
        // From 5116 the fourth step reaches 5120, the wrap width, which becomes 0.
        if (i == 3) {
            EXPECT_EQ(GetViewCentreX(), 0) << "one step east of the last column is column 0";
        }
    }
    EXPECT_EQ(GetViewCentreX(), 4);
    // 5110 - 5120 = -10: objects west of the seam get negative positions, which keeps their
    // distance from the centre.
    EXPECT_EQ(marker->x, -10) << "placed items moved by the wrap width";
    EXPECT_EQ(g_player->x, 4);
    // This was column 5102 before the shift, within the 5098 to 5134 loaded at the start.
    EXPECT_NE(LandTileAt(-18, 100), nullptr) << "the tiles loaded beyond the seam moved with everything";
    StaticsOnGround after = CollectStatics();
    EXPECT_EQ(after.all.size(), count);
    EXPECT_EQ(after.Duplicates(), 0u);

    // Sixteen steps west from 4 cross the seam the other way: -12 becomes 5108, and the marker
    // returns to 5110.
    for (int i = 0; i < 16; ++i)
        Step(-1, 0);
    EXPECT_EQ(GetViewCentreX(), w - 12);
    EXPECT_EQ(marker->x, w - 10);
    after = CollectStatics();
    EXPECT_EQ(after.all.size(), count);
    EXPECT_EQ(after.Duplicates(), 0u);
    EXPECT_EQ(TestSupport::CheckWorldLists(), "");
}

TEST_F(WorldViewTest, TheStripShowsTheVoidTileOutsideItself) {
    constexpr int kBlocksHigh = 512;
    MapPackageWriter map(TestSupport::UniformMapBlock(kGrass, 0));
    map.Cover(0, 100);
    map.Cover(630 * kBlocksHigh, 645 * kBlocksHigh);
    map.Cover(890 * kBlocksHigh, 895 * kBlocksHigh + 511);
    // The strip's first block gets a graphic of its own, so at x 5120 the strip's land differs
    // from the wrapped land of block column 0.
    map.SetBlock(640 * kBlocksHigh + 12,
                 TestSupport::UniformMapBlock(kGrass + 1, 0));  // the strip's first block
    OpenFacet(0, map, IndexFileWriter());
    const int32_t w = GetMapState().wrapWidth;
    // The centre decides what a position shows. Tile w is strip land from w + 10 and wrapped grass
    // from w - 10, while w - 1 is void seen from the strip. In the east the strip ends at 896 * 8
    // = 7168, so 7167 is its last column.
    const struct {
        int32_t centre;
        int32_t x;
        uint16_t graphic;
    } cases[] = {
        {w + 10, w - 1, kVoidLandGraphic}, {w + 10, w, kGrass + 1}, {7160, 7167, kGrass},
        {7160, 7168, kVoidLandGraphic},    {w - 10, w, kGrass},  // in the wrapping region the same tile shows
                                                                 // the wrapped land
        {w - 10, w - 1, kGrass},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "centre " << c.centre << ", x " << c.x);
        PutPlayerAt(c.centre, 100);
        const CDrawItem* tile = LandTileAt(c.x, 100);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(LandGraphicOf(tile), c.graphic);
    }
}

TEST_F(WorldViewTest, AFacetOutsideTheTableIsRefusedAndAKnownOneTakesItsSizes) {
    OpenFacet4();
    PutPlayerAt(100, 100);
    for (int32_t facet : {6, 7, -1, 255}) {
        SCOPED_TRACE(facet);
        // 0 is returned both for a refusal and for the facet already in use, so the state is
        // checked as well.
        EXPECT_EQ(SetCurrentFacet(facet), 0);
        EXPECT_EQ(GetMapState().currentFacet, 4);
        EXPECT_EQ(GetMapState().blocksHigh, 181);
        EXPECT_EQ(GetCurrentFacet(), 4);
    }
    EXPECT_EQ(SetCurrentFacet(4), 0) << "the current facet changes nothing";
    EXPECT_NE(LandTileAt(100, 100), nullptr);
    EXPECT_EQ(SetCurrentFacet(2), 1);
    EXPECT_EQ(GetMapState().mapWidth, 2304);
    EXPECT_EQ(GetMapState().blocksHigh, 200);
    const CDrawItem* land = LandTileAt(100, 100);
    // No tile at all passes too: what counts is that facet 4's grass is no longer there.
    EXPECT_TRUE(land == nullptr || LandGraphicOf(land) != kGrass) << "the grid was emptied";
    EXPECT_TRUE(CollectStatics().all.empty()) << "and the statics of the old facet went with it";
}

TEST_F(WorldViewTest, StartUpForgetsTheViewCornerAndTheFacetExtent) {
    OpenFacet4();
    PutPlayerAt(100, 100);
    g_player->UpdateMovement();
    // The zeros below prove a reset only if both values were set beforehand.
    ASSERT_EQ(FacetExtent, 1448);
    ASSERT_NE(ViewCorner.x, 0);
    InitWorldViewState();
    EXPECT_EQ(FacetExtent, 0);
    EXPECT_EQ(ViewCorner.x, 0);
    EXPECT_EQ(ViewCorner.y, 0);
}

TEST_F(WorldViewTest, AFacetChangeRebuildsTheWorldAroundThePlayerWhileItHasAPosition) {
    // Facet 2's map is sand where facet 4's is grass; facet 2 has no statics.
    constexpr uint16_t kSand = kGrass + 1;
    MapPackageWriter sand(TestSupport::UniformMapBlock(kSand, 0));
    sand.Cover(0, 4095);
    // The file table row gives both the name of facet 2's map file and the folder name used for
    // the entries inside the package.
    const int row = GetFacetFileIdC(2);
    const std::map<std::string, std::string> facet2 = {
        {GetDataFileDesc(row)->fileName, TestSupport::BuildKzp(sand.Entries(GetPackageFolderName(row)))}};
    const struct {
        const char* what;
        bool inWorld;
    } cases[] = {
        {"the player stands in the world: the view is built again on the new facet", true},
        {"the player is not in the world (login, leaving): the grid stays empty", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened anew for each case, because the case before left facet 2 current.
        OpenFacet(4, DefaultMap(), StaticsEverywhere(2, 20, 181), nullptr, facet2);
        PutPlayerAt(100, 100);
        ASSERT_EQ(LandGraphicOf(LandTileAt(100, 100)), kGrass);
        // Taken out before the facet changes, since the change looks at whether the player is
        // placed to decide if the view is rebuilt.
        if (!c.inWorld) g_player->RemoveFromWorld();
        EXPECT_EQ(SetCurrentFacet(2), 1);
        const CDrawItem* land = LandTileAt(100, 100);
        EXPECT_TRUE(CollectStatics().all.empty());
        if (c.inWorld) {
            ASSERT_NE(land, nullptr);
            EXPECT_EQ(LandGraphicOf(land), kSand);
            // x 118 is the eastern edge of the range around 100, so more than the player's own
            // surroundings was rebuilt.
            EXPECT_NE(LandTileAt(100 + 18, 100), nullptr) << "the whole update range is loaded";
            EXPECT_EQ(GetViewCentreX(), 100);
            EXPECT_EQ(GetViewCentreY(), 100);
            EXPECT_NE(g_player->placed, 0) << "the player is back in its cell";
        } else {
            EXPECT_EQ(land, nullptr);
            EXPECT_EQ(g_player->placed, 0);
        }
    }
}

}  // namespace
