// Tests of the facet map: land graphics and heights, corners and slopes, distances, lines of sight and the
// map-block check.
#include "world/facet_map.h"

#include <gtest/gtest.h>
#include <nettle/md5.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "net/wire_constants.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"
#include "world/world_object.h"
#include "world/world_objects.h"
#include "world/world_view.h"
#include "world_fixture.h"

namespace {

using TestSupport::IndexFileWriter;
using TestSupport::MapCell;
using TestSupport::MapPackageWriter;
using WorldTest::FacetFixture;
using WorldTest::PacketCatcher;

// Facet 4: 1448 x 1448 tiles, 181 blocks high, no strip.
constexpr int kFacet = 4;
// 1448 tiles / 8 tiles a block = 181.
constexpr int kBlocksHigh = 181;
constexpr uint16_t kGrass = 3;

// Blocks are numbered down the y axis first: tile (100, 100) is in block 12 * 181 + 12 = 2184.
int32_t BlockOf(int32_t x, int32_t y) { return (x >> 3) * kBlocksHigh + (y >> 3); }

/// Grass at altitude 0 in every block of the first package entry, with the altitudes given.
MapPackageWriter MapWithAltitudes(const std::map<std::pair<int, int>, int>& altitudes) {
    MapPackageWriter map(TestSupport::UniformMapBlock(kGrass, 0));
    // Blocks 0 to 4095 exist and later ones are missing unless a test sets them, so (700, 700), in
    // block 87 * 181 + 87 = 15834, has no land.
    map.Cover(0, 4095);
    // Keyed by block, so several tiles of one block leave one entry. That loses nothing: the entry
    // just tells where the block lies, and its cells are looked up in the full list of altitudes.
    std::map<int32_t, std::pair<int, int>> blocks;
    for (const auto& [tile, z] : altitudes)
        blocks[BlockOf(tile.first, tile.second)] = tile;
    for (const auto& [block, tile] : blocks) {
        // Clearing the low three bits gives the first tile of the block, as 105 becomes 104.
        const int baseX = tile.first & ~7;
        const int baseY = tile.second & ~7;
        map.SetBlock(
            block, TestSupport::MapBlock([&](int cx, int cy) {
                const auto found = altitudes.find({baseX + cx, baseY + cy});
                return MapCell{kGrass, static_cast<int8_t>(found != altitudes.end() ? found->second : 0)};
            }));
    }
    return map;
}

// Each test starts on the fixture's facet 0; those that need land of their own open facet 4 over
// it.
class FacetMapTest : public FacetFixture {};

TEST_F(FacetMapTest, LandGraphicsComeFromTheirBlockAndOutsideTheFacetReadAsMissing) {
    MapPackageWriter map = MapWithAltitudes({});
    // Every cell gets its own graphic, so a mix-up of x and y would show. Tile (99, 101) is cell
    // (3, 5) of the block that starts at (96, 96).
    map.SetBlock(BlockOf(100, 100), TestSupport::MapBlock([](int cx, int cy) {
                     return MapCell{uint16_t(0x100 + cy * 8 + cx), 0};
                 }));
    OpenFacet(kFacet, map, IndexFileWriter());
    EXPECT_EQ(GetMapState().mapWidth, 1448);
    EXPECT_EQ(GetLandGraphicAt(99, 101), 0x100 + 5 * 8 + 3);
    EXPECT_EQ(GetLandGraphicAt(50, 50), kGrass);
    // The first four points lie just outside an edge; (1000, 1000) is inside the facet, but its
    // block 22750 is not in the package.
    for (auto [x, y] :
         std::vector<std::pair<int, int>>{{-1, 0}, {1448, 0}, {0, -1}, {0, 1448}, {1000, 1000}}) {
        EXPECT_EQ(GetLandGraphicAt(x, y), kMissingLandGraphic) << x << ", " << y;
    }

    GetWorldBoundary().seasonLandTile.StandIn([](uint16_t graphic) -> uint16_t { return graphic + 1; });
    EXPECT_EQ(GetLandGraphicAt(50, 50), kGrass + 1) << "the season's substitution applies";
    // The marker for missing land does not go through the season's substitution, which would have
    // added 1 to it.
    EXPECT_EQ(GetLandGraphicAt(-1, 0), kMissingLandGraphic);
}

TEST_F(FacetMapTest, AltitudesWrapOnceAndPositionsFurtherOutHaveNone) {
    MapPackageWriter map = MapWithAltitudes({{{20, 5}, 9}});
    // The block of (1447, 5) lies in another package entry.
    map.SetBlock(BlockOf(1447, 5), TestSupport::MapBlock([](int cx, int cy) {
                     return MapCell{kGrass, static_cast<int8_t>(cx == 7 && cy == 5 ? -7 : 0)};
                 }));
    OpenFacet(kFacet, map, IndexFileWriter());
    EXPECT_EQ(GetLandZ(20, 5), 9);
    EXPECT_EQ(GetLandZ(20 + 1448, 5), 9);
    EXPECT_EQ(GetLandZ(20, 5 - 1448), 9);
    EXPECT_EQ(GetLandZ(1447, 5), -7);
    // One step left of the facet is its last column, 1447, so both reads must give the same
    // altitude.
    EXPECT_EQ(GetLandZ(-1, 5), -7);
    EXPECT_EQ(GetLandZ(20 + 2 * 1448, 5), 0) << "two facet widths out names no block";
    EXPECT_EQ(GetLandZ(-1 - 1448, 5), 0);
    EXPECT_EQ(GetLandZ(700, 700), 0) << "a missing block";
}

TEST_F(FacetMapTest, CornersAndFlatnessLookAtTheNeighbours) {
    OpenFacet(kFacet, MapWithAltitudes({{{105, 105}, 5}, {{1, 1}, 4}}), IndexFileWriter());
    // The corners come in the order top, right, bottom, left, and the bottom corner of (104, 104)
    // is the altitude of (105, 105).
    const int8_t* corners = GetLandCorners(104, 104);
    EXPECT_EQ(std::vector<int>(corners, corners + 4), (std::vector<int>{0, 0, 5, 0}));
    corners = GetLandCorners(-1, 3);
    EXPECT_EQ(std::vector<int>(corners, corners + 4), (std::vector<int>{0, 0, 0, 0})) << "outside the facet";
    // The square runs from one tile before the point to two after it: 101 to 104 here, which just
    // misses the raised tile, and 102 to 105 for the next point.
    EXPECT_TRUE(IsFlatAround(102, 102, 0));
    EXPECT_FALSE(IsFlatAround(103, 103, 0)) << "(105, 105) lies in the 4 x 4 square";
    // Flat means level with the altitude passed in, so ground at 0 fails when asked about 1.
    EXPECT_FALSE(IsFlatAround(102, 102, 1));
    // The tile (1, 1) at altitude 4 is in this square, but the reach past the edge settles the
    // answer first.
    EXPECT_TRUE(IsFlatAround(0, 0, 0)) << "a square reaching past the edge counts as flat";
}

// The direction follows from the signs of B - A and L - R. With both positive, as in {0, 0, 5, 4},
// it is 2; with B - A alone positive it is 1. Direction 0 is given for flat ground and also for
// {0, 4, 5, 0}, and the roughness tells those apart: 0 against 5 + 4 = 9.
TEST_F(FacetMapTest, SlopeDirectionsFollowTheCornerDifferences) {
    // Each case is one tile: its corners A (x, y), R (x + 1, y), B (x + 1, y + 1), L (x, y + 1).
    const struct {
        int a, r, b, l;
        int32_t direction;
    } cases[] = {
        {0, 0, 5, 0, 1}, {0, 0, 5, 4, 2}, {0, 4, 5, 0, 0}, {5, 0, 0, 0, 5}, {5, 0, 0, 4, 4},
        {5, 4, 0, 0, 6}, {0, 4, 0, 0, 7}, {0, 0, 0, 4, 3}, {0, 0, 0, 0, 0}, {0, 2, 2, 0, 0},
    };
    std::map<std::pair<int, int>, int> altitudes;
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        // Cases start three tiles apart and use two columns each, so no case writes a corner of
        // the next one.
        const int x = 40 + 3 * i;
        altitudes[{x, 40}] = cases[i].a;
        altitudes[{x + 1, 40}] = cases[i].r;
        altitudes[{x + 1, 41}] = cases[i].b;
        altitudes[{x, 41}] = cases[i].l;
    }
    OpenFacet(kFacet, MapWithAltitudes(altitudes), IndexFileWriter());
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(testing::Message() << "A " << c.a << " R " << c.r << " B " << c.b << " L " << c.l);
        // A sum of absolute values cannot be negative, so -1 shows a roughness that was not
        // written.
        int32_t roughness = -1;
        EXPECT_EQ(GetLandSlopeDirection(40 + 3 * i, 40, 2, &roughness), c.direction);
        EXPECT_EQ(roughness, std::abs(c.b - c.a) + std::abs(c.l - c.r));
    }
}

TEST_F(FacetMapTest, DistancesTakeTheShortWayRoundTheWrapAndNeverCrossIntoTheStrip) {
    // Facet 0 (the fixture's) wraps at 5120 of its 7168 tiles.
    const int32_t w = GetMapState().wrapWidth;
    ASSERT_EQ(w, 5120);
    // The direct way is 5112 tiles, the way round the edge 3 + 5 = 8.
    EXPECT_EQ(WorldTileDistance({5, 5}, {w - 3, 5}), 8);
    EXPECT_EQ(WorldTileDistance({5, 5}, {w + 3, 5}), 9999) << "the other point lies in the strip";
    // The distance is the larger of the two differences, here 7 in x against 2 in y.
    EXPECT_EQ(WorldTileDistance({w + 3, 5}, {w + 10, 7}), 7) << "the strip does not wrap";
    // Wrapping at 4096, the way from 4090 to 3 is 6 + 3 = 9, more than the 2 in x.
    EXPECT_EQ(WorldTileDistance({10, 4090}, {12, 3}), 9) << "y wraps too";
    EXPECT_EQ(WorldTileDistance({10, 10}, 14, 13), 4);
}

TEST_F(FacetMapTest, ALineOfSightStopsAtAGroundObjectWithAMaskedFlag) {
    OpenFacet(kFacet, MapWithAltitudes({}), IndexFileWriter());
    // The last argument is the height, so the wall fills 0 to 20 at its tile.
    SetTile(0x0B8F, kTileFlagImpassable, 20);
    CObj* wall = AllocStaticObj(0x0B8F);
    wall->MoveTo(110, 110, 0);
    EXPECT_FALSE(IsLineClear({105, 110}, 5, {115, 110}, 5, kTileFlagImpassable));
    // This line climbs from 0 to 10 and is at about 5 over the wall's tile, so it is blocked along
    // y as well.
    EXPECT_FALSE(IsLineClear({110, 105}, 0, {110, 115}, 10, kTileFlagImpassable));
    EXPECT_TRUE(IsLineClear({105, 110}, 5, {115, 110}, 5, kTileFlagSurface)) << "flags outside the mask pass";
    EXPECT_TRUE(IsLineClear({105, 110}, 25, {115, 110}, 25, kTileFlagImpassable)) << "above the wall";
    EXPECT_TRUE(IsLineClear({105, 111}, 5, {115, 111}, 5, kTileFlagImpassable));
    EXPECT_TRUE(IsLineClear({110, 110}, 5, {110, 110}, 5, kTileFlagImpassable)) << "the same point";
    // The end point holds the wall, yet the line is clear, because the tiles of the two ends are
    // not tested.
    EXPECT_TRUE(IsLineClear({109, 110}, 5, {110, 110}, 5, kTileFlagImpassable))
        << "no tile between neighbours";
}

/// The digest nibble the check compares for a block.
uint8_t DigestNibble(int32_t block, const std::string& bytes) {
    md5_ctx context;
    md5_init(&context);
    md5_update(&context, bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
    uint8_t digest[MD5_DIGEST_SIZE];
    md5_digest(&context, sizeof digest, digest);
    // Even blocks take their nibble from byte 2 of the digest and odd blocks from byte 4, which is
    // why the test below needs failing and matching blocks of both kinds.
    return (block % 2 == 0 ? digest[2] : digest[4]) & 0x0F;
}

/// A grass block whose header bytes (which the map reader does not use) make its digest nibble match, or
/// not match, the block's entry in the check table.
std::string BlockForCheck(int32_t block, bool matching) {
    std::string bytes = TestSupport::UniformMapBlock(kGrass, 2);
    // Tries header bytes until the digest fits. About one try in 16 matches a given nibble and the
    // others do not, so either request ends after a few rounds.
    for (uint32_t salt = 0;; ++salt) {
        bytes[0] = static_cast<char>(salt);
        bytes[1] = static_cast<char>(salt >> 8);
        // Comparing the result with the flag lets one loop serve both requests.
        if ((DigestNibble(block, bytes) == Wire::MapBlockCheckEntry(block)) == matching) return bytes;
    }
}

TEST_F(FacetMapTest, TheMapBlockCheckReportsEachFailingBlockOnceAndMatchingBlocksNever) {
    // Two pairs of an even and an odd block: in the first the even block fails, in the second the odd one.
    const int32_t evenFails = BlockOf(96, 96);
    const int32_t oddMatches = BlockOf(96, 104);
    const int32_t evenMatches = BlockOf(96, 112);
    const int32_t oddFails = BlockOf(96, 120);
    ASSERT_EQ(evenFails % 2, 0);
    ASSERT_EQ(oddFails % 2, 1);
    MapPackageWriter map = MapWithAltitudes({});
    const std::map<int32_t, std::string> blocks = {{evenFails, BlockForCheck(evenFails, false)},
                                                   {oddMatches, BlockForCheck(oddMatches, true)},
                                                   {evenMatches, BlockForCheck(evenMatches, true)},
                                                   {oddFails, BlockForCheck(oddFails, false)}};
    for (const auto& [block, bytes] : blocks)
        map.SetBlock(block, bytes);
    OpenFacet(kFacet, map, IndexFileWriter());

    PacketCatcher catcher;
    // This read loads a failing block while the check is off, so the block must still be reported
    // when it is read later.
    EXPECT_EQ(GetLandZ(96, 96), 2);
    EXPECT_TRUE(catcher.packets.empty()) << "the check is off until the server asks for it";
    EnableMapBlockCheck();
    // The three tiles for each y lie in the same block, so each block is read three times with the
    // check on.
    for (int i = 0; i < 3; ++i)
        for (int y : {96, 104, 112, 120})
            EXPECT_EQ(GetLandZ(97 + i, y + i), 2);
    ASSERT_EQ(catcher.packets.size(), 2u) << "one report for each failing block, however often it is read";
    const int32_t failing[] = {evenFails, oddFails};
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(failing[n]);
        const std::vector<uint8_t>& packet = catcher.packets[n];
        // Seven bytes of header and the 196 bytes of a map block: 4 of block header and 64 cells
        // of 3 bytes.
        ASSERT_EQ(packet.size(), 203u);
        EXPECT_EQ(packet[0], 0xC5);
        // The block number is sent with its highest byte first.
        EXPECT_EQ(packet[1] << 24 | packet[2] << 16 | packet[3] << 8 | packet[4], failing[n]);
        EXPECT_EQ(packet[5], 0);
        EXPECT_EQ(packet[6], 0);
        EXPECT_EQ(std::string(packet.begin() + 7, packet.end()), blocks.at(failing[n]));
    }
    // A checked block stays checked for the life of the program.
    catcher.packets.clear();
    // Emptying the caches makes the block load again, which shows that the record of checked
    // blocks is kept apart from them. Any other test that reads these blocks with the check on,
    // earlier in the same process, would use up their reports.
    ResetMapCaches();
    EXPECT_EQ(GetLandZ(96, 96), 2);
    EXPECT_TRUE(catcher.packets.empty());
}

}  // namespace
