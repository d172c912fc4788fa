// The overview map over a fixture facet: slope classes and their shading, statics with their height and hue,
// a tree top over what lies under it, a waypoint, the turned picture and the blinking dot, a rebuild per tile
// moved and none standing still, the colour table missing, the double click that opens the large one (also
// with frames passing while the button is down) and the drag that keeps the radar on the screen.
#include "game_windows/radar_gump.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "assets/legacy/data_file_table.h"
#include "base/time_source.h"
#include "gumps/gump_bitmaps.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/label_cache.h"
#include "gumps/mouse_input.h"
#include "gumps/standard_gumps.h"
#include "render/cursor.h"
#include "render/hues/hues.h"
#include "render/light_level.h"
#include "support/interface_writers.h"
#include "world/player.h"
#include "world/world_boundary.h"
#include "world_fixture.h"

namespace {

using TestSupport::MapCell;
using TestSupport::StaticRecord;

// Facet 4: 1448 x 1448 tiles, 181 blocks high, wrapping everywhere. The player stands at (1000, 1000), so
// the small radar (100 x 100: 50 x 50 tiles) shows (975, 975)-(1024, 1024).
constexpr int kFacet = 4;
constexpr int kBlocksHigh = 181;
constexpr int32_t kCornerX = 975;
constexpr int32_t kCornerY = 975;
constexpr int32_t kTiles = 50;

constexpr uint16_t kGrass = 3;
constexpr uint16_t kGrassColour = 20 << 10 | 20 << 5 | 20;
constexpr uint16_t kGreyLand = 2;
// Statics: a tree (foliage, 20 high), a plain stone 10 high, a bright one with a full red, a hued one.
constexpr uint16_t kTree = 0x0CCA;
constexpr uint16_t kTreeColour = 2 << 10 | 12 << 5 | 2;
constexpr uint16_t kStone = 0x0100;
constexpr uint16_t kStoneColour = 10 << 10 | 10 << 5 | 10;
constexpr uint16_t kRedStone = 0x0101;
constexpr uint16_t kRedStoneColour = 31 << 10 | 10 << 5 | 5;
constexpr uint16_t kLowStone = 0x0102;
constexpr uint16_t kHuedHue = 0x21;
constexpr uint16_t kHueRampColour = 3 << 10 | 27 << 5 | 30;
constexpr uint16_t kWaypointColour = 31 << 10 | 1 << 5 | 1;
constexpr uint16_t kWindow = 0x421;
constexpr uint16_t kTop = 0x8000;

int32_t BlockOf(int32_t x, int32_t y) { return (x >> 3) * kBlocksHigh + (y >> 3); }

/// Corner heights by tile; everything else lies at 0.
struct Height {
    int32_t x, y, z;
};
// Tile (990, 990): corners (a, b, c, d) = (0, 6, 3, 3); tile (1010, 990): (10, 0, 0, 8); tile (990, 1010):
// (0, 20, 20, 0).
constexpr Height kHeights[] = {{991, 991, 6}, {990, 991, 3}, {991, 990, 3}, {1010, 990, 10}, {1011, 990, 8},
                               {991, 1011, 20}, {990, 1011, 20}};

TestSupport::MapPackageWriter FixtureMap() {
    TestSupport::MapPackageWriter map(TestSupport::UniformMapBlock(kGrass, 0));
    map.Cover(BlockOf(kCornerX - 8, kCornerY - 8), BlockOf(kCornerX + kTiles + 8, kCornerY + kTiles + 8));
    for (int32_t bx = kCornerX / 8 - 1; bx <= (kCornerX + kTiles) / 8 + 1; ++bx) {
        for (int32_t by = kCornerY / 8 - 1; by <= (kCornerY + kTiles) / 8 + 1; ++by) {
            map.SetBlock(bx * kBlocksHigh + by, TestSupport::MapBlock([bx, by](int cx, int cy) {
                             const int32_t x = bx * 8 + cx;
                             const int32_t y = by * 8 + cy;
                             int8_t z = 0;
                             for (const Height& h : kHeights)
                                 if (h.x == x && h.y == y) z = static_cast<int8_t>(h.z);
                             // Tile (1020, 1020) is land 2, grey whatever the table says.
                             return MapCell{x == 1020 && y == 1020 ? kGreyLand : kGrass, z};
                         }));
        }
    }
    return map;
}

/// The statics: a tree at (1000, 1010) with a stone under its top drawn before it and a low stone after
/// it; the stones at (980, 980), (981, 980) and the hued one at (982, 980).
TestSupport::IndexFileWriter FixtureStatics() {
    TestSupport::IndexFileWriter statics;
    statics.Add(BlockOf(1000, 1010), TestSupport::Statics({{kStone, 1, 1, 40, 0},   // (1001, 1009), high
                                                           {kTree, 0, 2, 0, 0},     // (1000, 1010)
                                                           {kLowStone, 0, 3, 0, 0}}));  // (1000, 1011)
    statics.Add(BlockOf(980, 980), TestSupport::Statics({{kStone, 4, 4, 0, 0},
                                                         {kRedStone, 5, 4, 0, 0},
                                                         {kStone, 6, 4, 0, kHuedHue}}));
    return statics;
}

TestSupport::TileDataWriter FixtureTiles() {
    TestSupport::TileDataWriter tiles;
    tiles.Static(kTree) = {0x20000, 255, 0, 1, 0, 0, 0, 20, "tree"};
    tiles.Static(kStone) = {0, 255, 0, 1, 0, 0, 0, 10, "stone"};
    tiles.Static(kRedStone) = {0, 255, 0, 1, 0, 0, 0, 10, "red stone"};
    tiles.Static(kLowStone) = {0, 255, 0, 1, 0, 0, 0, 1, "low stone"};
    return tiles;
}

std::string FixtureColours() {
    std::string bytes((16384 + 65500) * 2, '\0');
    auto put = [&bytes](size_t index, uint16_t colour) {
        bytes[index * 2] = static_cast<char>(colour & 0xFF);
        bytes[index * 2 + 1] = static_cast<char>(colour >> 8);
    };
    put(kGrass, kGrassColour);
    put(kGreyLand, 0x1234);
    put(16384 + kTree, kTreeColour);
    put(16384 + kStone, kStoneColour);
    put(16384 + kRedStone, kRedStoneColour);
    put(16384 + kLowStone, kStoneColour);
    return bytes;
}

/// The backgrounds: all window, so the whole turned image shows; the waypoint a 3 x 3 square.
std::string FixtureGumpArt() {
    std::vector<TestSupport::KzpEntry> gumps;
    auto add = [&gumps](int32_t art, int w, int h, uint16_t colour) {
        char name[kPackedNameSize];
        BuildPackedRecordName(kGumpArtRow, art, name);
        gumps.push_back({name, TestSupport::BuildGumpArt(w, h, [colour](int, int) { return colour; })});
    };
    add(CRadarGump::kSmallArt, 100, 100, kWindow);
    add(CRadarGump::kLargeArt, 200, 200, kWindow);
    add(CRadarGump::kWaypointArt, 3, 3, kWaypointColour);
    return TestSupport::BuildKzp(gumps);
}

uint32_t g_now = 0;

class Radar : public WorldTest::FacetFixture {
protected:
    void SetUp() override {
        FacetFixture::SetUp();
        saved_ = g_timeSource;
        g_now = 10000;
        g_timeSource = [] { return g_now; };
        ResetLightLevels();
        ClearObjectLabels();
        std::memset(&g_hueTable[kHuedHue - 1], 0, sizeof(HueEntry));
        g_hueTable[kHuedHue - 1].colours[10] = kHueRampColour;
        GetGumpBoundary().createRadarGump.StandIn(CreateRadarGump);
    }
    void TearDown() override {
        CloseRadarGump();
        ClearObjectLabels();
        std::memset(&g_hueTable[kHuedHue - 1], 0, sizeof(HueEntry));
        g_timeSource = saved_;
        FacetFixture::TearDown();
    }
    void OpenFixture(bool withColours = true) {
        const TestSupport::TileDataWriter tiles = FixtureTiles();
        std::map<std::string, std::string> extra = {{GetDataFileDesc(kGumpArtRow)->fileName, FixtureGumpArt()}};
        if (withColours) extra["radarcol.mul"] = FixtureColours();
        OpenFacet(kFacet, FixtureMap(), FixtureStatics(), &tiles, extra);
        PutPlayerAt(1000, 1000);
    }
    static CRadarGump* OpenSmall() {
        CGump* radar = CreateRadarGump(CRadarGump::kSmallArt);
        CGump::Attach(radar, nullptr);
        return static_cast<CRadarGump*>(radar);
    }
    static uint16_t Tile(const CRadarGump& radar, int32_t x, int32_t y) {
        return radar.tiles[static_cast<size_t>(y - radar.cornerY) * radar.tileW + (x - radar.cornerX)];
    }
    static uint8_t Z(const CRadarGump& radar, int32_t x, int32_t y) {
        return radar.zBuffer[static_cast<size_t>(y - radar.cornerY) * radar.tileW + (x - radar.cornerX)];
    }
    /// The land or static colour as the radar stores it at light 0.
    static uint16_t Stored(uint16_t colour) { return static_cast<uint16_t>(ShadeColor555(colour) | kTop); }

    TimeSourceFn saved_ = nullptr;
};

TEST(RadarRules, SlopeClassesAndTheirIntensities) {
    const struct {
        int a, b, c, d;
        int32_t slopeClass, factor;
    } cases[] = {
        {0, 6, 3, 3, 1, 880},     // down towards the bottom corner, sides level
        {10, 0, 0, 8, 6, 1360},   // towards the top corner, the right side higher
        {0, 20, 20, 0, 2, 600},   // steepness 40 held to 20
        {0, 0, 0, 5, 7, 1100},    // the right corner alone
        {0, 0, 5, 0, 3, 900},     // the left corner alone
        {8, 0, 4, 0, 4, 760},     // towards the top, the left side higher
        {8, 0, 0, 0, 5, 1160},    // the top corner alone
        {0, 2, 0, 2, 0, 1000},    // within the threshold
        {0, 5, 0, 2, 0, 1000},    // down, but the sides slope the other way
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "," << c.b << "," << c.c << "," << c.d);
        int32_t steepness = 0;
        const int32_t slopeClass = RadarSlopeClass(c.a, c.b, c.c, c.d, &steepness);
        EXPECT_EQ(slopeClass, c.slopeClass);
        EXPECT_EQ(RadarSlopeFactor(slopeClass, steepness), c.factor);
    }
    // A static 10 high would brighten to 1600 per mille; a colour with a full component cannot brighten.
    EXPECT_EQ(RadarHeightFactor(10), 1600);
    EXPECT_EQ(RadarHeightFactor(20), 1000);
    EXPECT_EQ(AdjustColor555(kRedStoneColour, RadarHeightFactor(10)), kRedStoneColour);
    EXPECT_TRUE(IsRadarBrightGraphic(4974));
    EXPECT_FALSE(IsRadarBrightGraphic(13421));
}

TEST_F(Radar, LandSlopesStaticsTreeTopsAndWaypointsMakeTheTileImage) {
    OpenFixture();
    ObjectLabel mark;
    mark.serial = 0x40000200;
    mark.kind = kLabelMessageKind;
    mark.values[1] = 1015;  // y
    mark.values[2] = 985;   // x
    mark.values[3] = kFacet;
    StoreObjectLabel(mark);
    CRadarGump* radar = OpenSmall();
    ASSERT_EQ(radar->tileW, kTiles);
    EXPECT_EQ(radar->cornerX, kCornerX);
    EXPECT_EQ(radar->cornerY, kCornerY);
    const struct {
        const char* name;
        int32_t x, y;
        uint16_t expected;
    } pixels[] = {
        {"flat grass", 1000, 1000, Stored(kGrassColour)},
        {"slope class 1 darkens to 880", 990, 990, Stored(AdjustColor555(kGrassColour, 880))},
        {"slope class 6 brightens to 1360", 1010, 990, Stored(AdjustColor555(kGrassColour, 1360))},
        {"slope class 2, steepness held, darkens to 600", 990, 1010, Stored(AdjustColor555(kGrassColour, 600))},
        {"land 2 is grey", 1020, 1020, Stored(30 << 10 | 30 << 5 | 30)},
        {"a stone 10 high brightens to 1600", 980, 980, Stored(AdjustColor555(kStoneColour, 1600))},
        {"a full red cannot brighten", 981, 980, Stored(kRedStoneColour)},
        {"a hue takes its ramp's colour at the red level", 982, 980, Stored(AdjustColor555(kHueRampColour, 1600))},
        {"the tree top's centre", 1000, 1010, Stored(kTreeColour)},
        {"the waypoint, 5 up and left of its place", 980, 1010, kWaypointColour},
    };
    for (const auto& p : pixels) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(Tile(*radar, p.x, p.y), p.expected);
    }
    // The tree top covers its 17 pixels, the high stone drawn before it too; the low stone after it stays
    // under it.
    const RadarOffset* blob = kRadarCanopies[(1000 + 1010 + 20 + kTree) % 3];
    for (int i = 0; i < 17; ++i) {
        EXPECT_EQ(Z(*radar, 1000 + blob[i].dx, 1010 + blob[i].dy), 255) << i;
        EXPECT_EQ(Tile(*radar, 1000 + blob[i].dx, 1010 + blob[i].dy),
                  Stored(AdjustColor555(kTreeColour, 1000 + 200 * (blob[i].dy - blob[i].dx))))
            << i;
    }
}

TEST_F(Radar, ThePictureTurnsTheTilesAndTheDotBlinksEveryFifthFrame) {
    OpenFixture();
    CRadarGump* radar = OpenSmall();
    const GumpSurface& picture = *radar->surfaces[0].surface;
    // Tile row 3 runs on the diagonals from (46, 6) and (46, 7); tile 0 of a row is not drawn.
    for (int k = 1; k < 40; ++k) {
        SCOPED_TRACE(k);
        const uint16_t tile = radar->tiles[static_cast<size_t>(3) * kTiles + k];
        EXPECT_EQ(picture.At(46 + k, 6 + k), tile);
        EXPECT_EQ(picture.At(46 + k, 7 + k), tile);
    }
    EXPECT_EQ(picture.At(46, 6), kWindow);
    // The dot shows at once, and toggles every fifth frame.
    const uint16_t under = radar->savedCentrePixel;
    std::vector<bool> white;
    for (int frame = 0; frame <= 10; ++frame) {
        white.push_back(picture.At(50, 50) == 0x7FFF);
        radar->BlinkPlayer();
    }
    EXPECT_EQ(white, (std::vector<bool>{true, true, true, true, true, false, false, false, false, false, true}));
    radar->BlinkPlayer();
    radar->BlinkPlayer();
    radar->BlinkPlayer();
    radar->BlinkPlayer();
    EXPECT_EQ(picture.At(50, 50), under);
}

TEST_F(Radar, EachTileMovedRebuildsOnceAndStandingStillNever) {
    OpenFixture();
    CRadarGump* radar = OpenSmall();
    const uint32_t opened = radar->rebuildCount;
    // The frame pass: nothing changed, nothing rebuilt, however long it waits.
    for (int frame = 0; frame < 5; ++frame) {
        g_now += 400;
        RadarTick();
    }
    EXPECT_EQ(radar->rebuildCount, opened);
    // Each move, however often the world announces it, rebuilds once at the next due frame.
    GetWorldBoundary().rebuildRadar.StandIn(RebuildRadarGump);
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        PutPlayerAt(1000 + step, 1000);
        RebuildRadarGump();
        for (int frame = 0; frame < 3; ++frame) {
            g_now += 300;
            RadarTick();
        }
        EXPECT_EQ(radar->rebuildCount, opened + static_cast<uint32_t>(step));
        // The corner follows the player, so the statics stay on their land.
        EXPECT_EQ(radar->cornerX, kCornerX + step);
        EXPECT_EQ(Tile(*radar, 980, 980), Stored(AdjustColor555(kStoneColour, 1600)));
    }
    GetWorldBoundary().rebuildRadar.StandIn(nullptr);
    // Two moves within half a second: the second shows when the half second is over.
    g_now += 1000;
    PutPlayerAt(1010, 1000);
    RadarTick();
    PutPlayerAt(1011, 1000);
    g_now += 100;
    RadarTick();
    EXPECT_EQ(radar->rebuildCount, opened + 4);
    g_now += 400;
    RadarTick();
    EXPECT_EQ(radar->rebuildCount, opened + 5);
    EXPECT_EQ(radar->cornerX, 1011 - kTiles / 2);
    // The light changes the picture too.
    g_now += 500;
    SetGlobalLightLevel(12);
    RadarTick();
    EXPECT_EQ(radar->rebuildCount, opened + 6);
}

TEST_F(Radar, WithoutTheColourTableTheLandIsBlackButLandTwoStaysGrey) {
    OpenFixture(false);
    CRadarGump* radar = OpenSmall();
    EXPECT_EQ(Tile(*radar, 1000, 1000), kTop);
    EXPECT_EQ(Tile(*radar, 1020, 1020), Stored(30 << 10 | 30 << 5 | 30));
}

TEST_F(Radar, WithTheDrawEverythingFlagLandTwoTakesItsTableColour) {
    OpenFixture();
    DrawAllGraphics = true;
    CRadarGump* radar = OpenSmall();
    const uint16_t landTwo = Tile(*radar, 1020, 1020);
    DrawAllGraphics = false;
    EXPECT_EQ(landTwo, Stored(0x1234));
}

TEST_F(Radar, ADoubleClickOpensTheLargeRadarAtItsPlaceAndARightClickCloses) {
    OpenFixture();
    CRadarGump* radar = OpenSmall();
    radar->x = 30;
    radar->y = 40;
    radar->OnLeftDown(10, 10);
    radar->OnLeftUp(10, 10);
    EXPECT_EQ(GetRadarGump(), radar) << "one click does nothing";
    radar->OnLeftDown(10, 10);
    radar->OnLeftUp(10, 10);
    CRadarGump* large = GetRadarGump();
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->artId, CRadarGump::kLargeArt);
    EXPECT_EQ(large->tileW, 100);
    EXPECT_EQ(large->x, 30);
    EXPECT_EQ(large->y, 40);
    EXPECT_EQ(TopGumpList, large);
    EXPECT_EQ(large->next, nullptr);
    // Asked for again, the large one gives the small one back, whichever number is asked.
    CGump* small = OpenGumpByArtId(nullptr, CRadarGump::kLargeArt, 0, 0, 0);
    ASSERT_EQ(small, GetRadarGump());
    EXPECT_EQ(small->artId, CRadarGump::kSmallArt);
    EXPECT_EQ(small->x, 30);
    EXPECT_EQ(small->next, nullptr);
    GetRadarGump()->OnRightUp(10, 10);
    EXPECT_EQ(GetRadarGump(), nullptr);
    EXPECT_EQ(TopGumpList, nullptr);
}

// Through the pointer's own path, with frames between press and release as a hand gives them, from where a
// new radar opens: at (0, 0), closer to the corner than a drag may leave it.
TEST_F(Radar, TheFirstDoubleClickSwapsItsSizeWhereItLiesAndADragKeepsItOnTheScreen) {
    struct Case {
        const char* name;
        int releaseX;  ///< where the pointer goes before each release (pressed at 50, 50)
        int32_t art;   ///< the radar afterwards
        int32_t x;
        int32_t y;
    };
    const Case cases[] = {
        {"a double click, the pointer still", 50, CRadarGump::kLargeArt, 0, 0},
        {"a double click, the pointer 4 pixels off", 54, CRadarGump::kLargeArt, 0, 0},
        {"a drag: the radar keeps 160 pixels on the screen", 70, CRadarGump::kSmallArt, 160 - 100, 160 - 100},
    };
    OpenFixture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloseRadarGump();
        CRadarGump* radar = OpenSmall();
        ASSERT_EQ(radar->x, 0);
        for (int press = 0; press < 2; ++press) {
            OnLeftMouseDown(50, 50);
            UpdateMouseHover();
            SetMousePosition(c.releaseX, 50);
            UpdateMouseHover();
            UpdateMouseHover();
            OnLeftMouseUp(c.releaseX, 50);
            UpdateMouseHover();
            g_now += 100;
        }
        CRadarGump* after = GetRadarGump();
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->artId, c.art);
        EXPECT_EQ(after->x, c.x);
        EXPECT_EQ(after->y, c.y);
    }
}

}  // namespace
