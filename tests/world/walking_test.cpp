// Tests of walking: the walkability test on small fixture cells, the walk queue's requests and answers, and
// the step ticks with their scroll offsets, drawing heights and view corner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/call_report.h"
#include "render/display_tables.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "world/cell_grid.h"
#include "world/facet_map.h"
#include "world/item.h"
#include "world/land_tile.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/walk_queue.h"
#include "world/walkability.h"
#include "world/walking.h"
#include "world/world_boundary.h"
#include "world/world_object.h"
#include "world/world_objects.h"
#include "world/world_options.h"
#include "world/world_view.h"
#include "world_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Drives walking from the tile test through the request queue to the drawn step, and compares each
// stage with fixed numbers. A test builds its obstacles from statics and mobiles on grass, asks
// for steps, plays the server's answers and advances the ticks by hand. Sent packets, sounds and
// call reports are caught on the way for the test to read. A step leaves the queue once it has
// been both shown and confirmed, in either order, and tests rely on this to make room for the
// next. The queue, options and step timings are global state, so SetUp brings them to known
// values.
constexpr int32_t kX = 1000;
constexpr int32_t kY = 1000;
constexpr uint16_t kBody = 400;
// Screen directions of the world directions north and north-east.
constexpr int32_t kScreenNorth = 1;
constexpr int32_t kScreenNorthEast = 2;
// A screen direction is the world direction plus one, and (screen + 7) & 7 leads back: east is 3
// on screen, and (3 + 7) & 7 = 2 in the world.
constexpr int32_t kScreenEast = 3;

// The flags and heights behind these graphics come from the SetTile calls in SetUp. The fixture's
// tile data starts zeroed, so without those calls the statics would have no flags that carry or
// block a walker.
constexpr uint32_t kFloorGraphic = 0x0500;   // surface only
constexpr uint32_t kStairGraphic = 0x0501;   // surface and bridge
constexpr uint32_t kWallGraphic = 0x0502;    // impassable
constexpr uint32_t kDoorGraphic = 0x0503;    // impassable door
constexpr uint32_t kHoverGraphic = 0x0504;   // a hover surface
constexpr uint32_t kHeavyGraphic = 0x0505;   // impassable, weight 100
constexpr uint32_t kTurnedStair = 0x0506;    // a stair turned right (flag 0x40000000)

std::vector<CallReport> g_calls;
std::vector<int32_t> g_sounds;

class WalkingTest : public WorldTest::FacetFixture {
protected:
    void SetUp() override {
        FacetFixture::SetUp();
        StandOnGrass();
        g_calls.clear();
        g_sounds.clear();
        SetCallReportObserver([](const CallReport& call) { g_calls.push_back(call); });
        GetWorldBoundary().playSound.StandIn(
            [](int32_t sound, const CMobile*) { g_sounds.push_back(sound); });
        ResetWalkState();
        ClearWalkResyncSent();
        AvoidObstacles = false;
        AlwaysRun = false;
        KeyboardRunState = 0;
        g_player->SetBody(kBody);
        g_player->direction = 0;
        // Stamina equal to its maximum lets the player walk through mobiles, so they block only
        // where a test lowers it.
        g_player->stamina = g_player->maxStamina = 50;
        // A walking step lasts four ticks and a running step two. Tests that count ticks or scroll
        // offsets depend on these values unless they set their own.
        SetTiming(4, 2);
        SetTile(kFloorGraphic, kTileFlagSurface, 6);
        SetTile(kStairGraphic, kTileFlagSurface | kTileFlagBridge, 10);
        SetTile(kWallGraphic, kTileFlagImpassable, 10);
        SetTile(kDoorGraphic, kTileFlagImpassable | kWalkDoor, 20);
        SetTile(kHoverGraphic, kWalkHoverSurface, 0);
        SetTile(kHeavyGraphic, kTileFlagImpassable, 10);
        // SetTile writes flags and height only, so the weight goes straight into the record. It is
        // what sets this graphic apart from the plain wall, which has the same flags and height.
        EditStaticTileRecord(kHeavyGraphic)->weight = 100;
        SetTile(kTurnedStair, kTileFlagSurface | kTileFlagBridge | 0x40000000ull, 10);
    }
    void TearDown() override {
        ResetWalkState();
        // The observer and the two sources are held outside the fixture. Left in place, they would
        // feed this test's random numbers and clock to the tests that follow.
        SetCallReportObserver(nullptr);
        SetWalkRandomSource(nullptr);
        SetMovementClockSource(nullptr);
        AnimInfoTable[kBody] = AnimInfo{};
        AnimInfoTable[401] = AnimInfo{};
        FacetFixture::TearDown();
    }

    static void SetTiming(int8_t walk, int8_t run, uint16_t body = kBody) { AnimInfoTable[body] = {walk, run}; }

    static CObj* Static(uint32_t graphic, int32_t x, int32_t y, int32_t z) {
        CObj* object = AllocStaticObj(static_cast<uint16_t>(graphic));
        object->MoveTo(x, y, z);
        return object;
    }

    // Makes the mobile with the world's own update call. Serials here are small, such as 0x100,
    // while the items in these tests use serials from 0x40000000 up. The cast is valid only for an
    // object that passes the IsMobile check before it.
    static CMobile* MobileAt(uint32_t serial, int32_t x, int32_t y, uint16_t body = kBody) {
        CItem* made = UpdateWorldObject(serial, body, 0, 0, x, y, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_TRUE(made != nullptr && made->IsMobile());
        return static_cast<CMobile*>(made);
    }

    /// The walk requests (0x02) sent so far.
    std::vector<Bytes> Sent(uint8_t id) const {
        std::vector<Bytes> out;
        // Selects by the first byte, the packet id, and keeps the sending order. The same helper
        // therefore also finds resyncs (0x22), steering (0xBF) and clock reports (0xF1).
        for (const Bytes& packet : packets_.packets)
            if (!packet.empty() && packet[0] == id) out.push_back(packet);
        return out;
    }

    // Advances one tick and returns the frame reached within the current step. Zero means that the
    // step has ended, which lets a loop run until then.
    static int32_t Tick() {
        AdvancePlayerStep();
        return GetWalkQueue().stepFrame;
    }

    static std::vector<std::string> OverheadTexts() {
        std::vector<std::string> texts;
        for (const CallReport& call : g_calls)
            if (call.name == "ShowObjectOverheadText") texts.push_back(call.text);
        return texts;
    }

    // Registers itself as the main packet target when constructed, so it already catches during
    // SetUp. The framework builds a new fixture object for each test, so the list starts empty.
    WorldTest::PacketCatcher packets_;
};

// ---- Walkability ----

struct TargetCase {
    const char* name;
    std::vector<std::pair<uint32_t, int32_t>> objects;  // graphic, z at the target (kX, kY - 1)
    // Height the walker comes from. The z values of the objects are absolute, not relative to it.
    int32_t z;
    bool passes;
    // Each case that does not pass expects -128 here, not the height the walker came from.
    int32_t newZ;
    bool door;
};

TEST_F(WalkingTest, TheTargetTestFindsTheSurfaceInReachUnderEnoughRoom) {
    // A bridge piece is stood on at half its height, 0 + 10 / 2 = 5, while the plain surface
    // counts with its full 6 and is too high from 0. The pairs 15 and 16 for the wall and 3 and 4
    // for the door sit on either side of a limit, so a shift by one in the comparison fails a
    // case.
    const std::vector<TargetCase> cases = {
        {"flat land at 0", {}, 0, true, 0, false},
        {"a surface without the bridge flag, top 6, is out of reach", {{kFloorGraphic, 0}}, 0, false, -128, false},
        {"a stair piece at 0, height 10, is climbed to its top", {{kStairGraphic, 0}}, 0, true, 5, false},
        {"an obstacle 15 above the land blocks it", {{kWallGraphic, 15}}, 0, false, -128, false},
        {"an obstacle 16 above the land is passed under", {{kWallGraphic, 16}}, 0, true, 0, false},
        {"a door 3 above is reported", {{kDoorGraphic, 3}}, 0, false, -128, true},
        {"a door 4 above is not", {{kDoorGraphic, 4}}, 0, false, -128, false},
        {"from 20 up the land lies below the reach", {}, 20, true, 0, false},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CObj*> made;
        for (const auto& [graphic, z] : c.objects) made.push_back(Static(graphic, kX, kY - 1, z));
        const WalkTargetResult result = CheckWalkTarget(kX, kY - 1, c.z, 0);
        EXPECT_EQ(result.passes, c.passes);
        EXPECT_EQ(result.newZ, c.newZ);
        EXPECT_EQ(result.doorNear, c.door);
        // The cases share one tile, so each must clear its statics before the next one is tested.
        for (CObj* object : made) object->Release();
    }
}

TEST_F(WalkingTest, NobodyStepsPastTheEdgeOfTheMap) {
    // Grass in the map's package entries around the start (tiles 896-1087 east and west) and in the first
    // one (tiles 0-63); past them, and past the facet's west edge (which wraps to tiles that no block
    // covers), the land is the missing block's, which holds nobody up.
    TestSupport::MapPackageWriter map = TestSupport::UniformLandAround(0, kX, kY, TestSupport::kGrassLand);
    map.Cover(0, 0);
    OpenFacet(0, map, TestSupport::IndexFileWriter());
    const struct {
        const char* name;
        int32_t x;
        int32_t direction;
        bool passes;
    } cases[] = {
        {"west on the grass", 1000, 6, true},
        {"east onto the last tile of grass", 1086, 2, true},
        {"east past it", 1087, 2, false},
        {"west off the facet's edge", 0, 6, false},
        {"east from the edge", 0, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PutPlayerAt(c.x, kY);
        g_player->direction = c.direction;
        int32_t direction = c.direction;
        // Starts at a value no case expects, so that the later check for 0 proves the call wrote
        // the height.
        int32_t newZ = -1;
        bool door = false;
        EXPECT_EQ(CheckStepDirection(direction, newZ, true, door, false), c.passes);
        if (c.passes) {
            EXPECT_EQ(newZ, 0);
        }
    }
}

TEST_F(WalkingTest, WalkerModesDecideWhatBlocks) {
    CObj* door = Static(kDoorGraphic, kX, kY - 1, 0);
    EXPECT_FALSE(CheckWalkTarget(kX, kY - 1, 0, 0).passes) << "a living walker is stopped by a door";
    g_player->ghostOverride = 1;
    ASSERT_TRUE(g_player->IsGhost());
    EXPECT_TRUE(CheckWalkTarget(kX, kY - 1, 0, 0).passes) << "a ghost walks through doors";
    door->Release();
    CObj* heavy = Static(kHeavyGraphic, kX, kY - 1, 0);
    // The door and this static are both impassable. The ghost passes the first because of its door
    // flag; the weight of 100 keeps the second closed to it.
    EXPECT_FALSE(CheckWalkTarget(kX, kY - 1, 0, 0).passes) << "but not through a static wall";
    heavy->Release();
    g_player->ghostOverride = 0;

    // A flying walker lands on a hover surface within 25 of its z.
    g_player->statusFlags = CItem::kStatusFlying;
    // 25 is the last height in reach from z 0. The static is then moved to 26, where the same call
    // falls back to the land at 0.
    CObj* hover = Static(kHoverGraphic, kX, kY - 1, 25);
    EXPECT_EQ(GetWalkerMode(), WalkerMode::Flying);
    WalkTargetResult result = CheckWalkTarget(kX, kY - 1, 0, 0);
    EXPECT_TRUE(result.passes);
    EXPECT_EQ(result.newZ, 25);
    hover->MoveTo(kX, kY - 1, 26);
    EXPECT_EQ(CheckWalkTarget(kX, kY - 1, 0, 0).newZ, 0) << "26 up is out of hover reach: the land";
    hover->Release();
    g_player->statusFlags = 0;
}

TEST_F(WalkingTest, MobilesBlockOnlyALivingWalkerShortOfStaminaOnTheFirstFacet) {
    CMobile* other = MobileAt(0x100, kX, kY - 1);
    EXPECT_TRUE(CheckWalkTarget(kX, kY - 1, 0, 0).passes) << "full stamina walks through";
    // The maximum stays 50, so 49 is the smallest possible shortage. It also stays in force for
    // the rest of the test.
    g_player->stamina = 49;
    EXPECT_FALSE(CheckWalkTarget(kX, kY - 1, 0, 0).passes) << "one point less is blocked";
    other->ghostOverride = 1;
    EXPECT_TRUE(CheckWalkTarget(kX, kY - 1, 0, 0).passes) << "a ghost mobile never blocks";
    other->ghostOverride = 0;
    g_player->ghostOverride = 1;
    EXPECT_TRUE(CheckWalkTarget(kX, kY - 1, 0, 0).passes) << "a ghost player is never blocked by mobiles";
    g_player->ghostOverride = 0;
    // Another facet: mobiles never block (the facet change released the mobile; a new one stands there).
    OpenFacet(1, TestSupport::UniformLandAround(1, kX, kY, TestSupport::kGrassLand), TestSupport::IndexFileWriter());
    ASSERT_EQ(GetMapState().currentFacet, 1);
    PutPlayerAt(kX, kY);
    MobileAt(0x101, kX, kY - 1);
    // Stamina is still 49, which blocked the same step on facet 0, so passing here is due to the
    // facet and not to full stamina.
    EXPECT_TRUE(CheckWalkTarget(kX, kY - 1, 0, 0).passes);
    TileObstacleList list;
    CollectTileObstacles(list, kX, kY - 1, WalkerMode::Walking);
    // An entry made for a mobile has a null object, while entries for land and statics point to
    // theirs. A null would therefore betray a collected mobile.
    for (int32_t i = 0; i < list.count; ++i) EXPECT_NE(list.entries[i].object, nullptr) << "no mobile entry";
}

TEST_F(WalkingTest, TheListStopsAt256EntriesWithTheMobilesAndTheCeilingComesOnTop) {
    std::vector<CObj*> made;
    // 250 statics and 10 mobiles already come to 260 entries, so the collection has to stop at 256
    // with some of the mobiles left out.
    for (int i = 0; i < 250; ++i) made.push_back(Static(kStairGraphic, kX, kY - 1, 100));
    std::vector<CMobile*> mobiles;
    for (uint32_t i = 0; i < 10; ++i) mobiles.push_back(MobileAt(0x200 + i, kX, kY - 1));
    // With full stamina the mobiles would not be collected and the list would stay below its
    // limit.
    g_player->stamina = 1;
    TileObstacleList list;
    EXPECT_EQ(CollectTileObstacles(list, kX, kY - 1, WalkerMode::Walking), 256);
    EXPECT_EQ(list.entries[255].object, nullptr) << "the last entries are mobiles";
    // The ceiling is the 257th entry: the test still runs within the list.
    EXPECT_FALSE(CheckWalkTarget(kX, kY - 1, 0, 0).passes) << "the mobiles block the land";
    for (CObj* object : made) object->Release();
}

TEST_F(WalkingTest, LandAltitudeTowardEachDirectionComesFromTheCorners) {
    const int8_t corners[4] = {0, 10, 20, 30};
    CStretchedLandObj* land = AllocStretchedLandTile(3, 5, 5, 15, corners);
    // The corners run top, right, bottom, left. A diagonal direction reads one corner, a straight
    // one the mean of two neighbours: direction 0 gives (0 + 10) / 2 = 5, direction 1 the right
    // corner's 10, direction 2 (10 + 20) / 2 = 15, and direction 6 (30 + 0) / 2 = 15.
    const int32_t expected[8] = {5, 10, 15, 20, 25, 30, 15, 0};
    for (int32_t d = 0; d < 8; ++d) EXPECT_EQ(GetLandZTowards(*land, d), expected[d]) << "direction " << d;
    land->Release();
}

TEST_F(WalkingTest, AStretchedTileStandsAtTheAverageOfItsFlatterDiagonal) {
    // The diagonal with the smaller height difference decides. In the first case top and bottom
    // differ by 20 and the sides by 200, so the result is (10 + 30) / 2 = 20. In the last, top and
    // bottom differ by 255, which a signed byte would turn into -1 and wrongly prefer; the sides
    // differ by 2 and give (5 + 7) / 2 = 6.
    const struct {
        const char* name;
        int8_t corners[4];  // top, right, bottom, left
        int32_t top;
    } cases[] = {
        {"top-bottom flatter", {10, -100, 30, 100}, 20},
        {"left-right flatter", {0, 0, 6, 0}, 0},
        {"a tie takes top-bottom", {0, 10, 20, 30}, 10},
        {"differences taken beyond a byte", {-128, 5, 127, 7}, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CStretchedLandObj* land = AllocStretchedLandTile(3, 5, 5, 15, c.corners);
        EXPECT_EQ(land->GetTopZ(), c.top);
        land->Release();
    }
}

TEST_F(WalkingTest, ADiagonalPastABlockedTileTurnsTowardTheFreeSideThenMovesThere) {
    g_player->direction = 1;  // north-east
    // The wall stands on the diagonal's target tile itself, while the tile to the east stays free.
    CObj* wall = Static(kWallGraphic, kX + 1, kY - 1, 0);
    RequestWalk(kScreenNorthEast, 0, 1);
    RequestWalk(kScreenNorthEast, 0, 1);
    const WalkQueue& queue = GetWalkQueue();
    ASSERT_EQ(queue.count, 2);
    // A direction that differs from facingBefore marks a turn, which does not change the tile. The
    // second request finds the player already facing east, so it becomes a move.
    EXPECT_EQ(queue.steps[0].direction, 2) << "a turn east";
    EXPECT_EQ(queue.steps[0].facingBefore, 1);
    EXPECT_EQ(queue.steps[1].direction, 2) << "then a move east";
    EXPECT_EQ(queue.steps[1].facingBefore, 2);
    EXPECT_EQ(queue.steps[1].x, kX + 1);
    EXPECT_EQ(queue.steps[1].y, kY);
    wall->Release();
}

// ---- Requests and answers ----

TEST_F(WalkingTest, ATurnFirstThenAMoveWithTheSequencesAndKeysInOrder) {
    g_player->direction = 6;  // west
    // The leading 0 is not sent: the first request carries 7, the second 9. With both used up, the
    // third carries 0.
    const uint32_t keys[5] = {0, 7, 9, 0, 0};
    StoreFastWalkKeys(keys);
    WalkCommand(kScreenNorth, 0);
    WalkCommand(kScreenNorth, 0);
    WalkCommand(kScreenNorth, 0);
    const std::vector<Bytes> sent = Sent(0x02);
    ASSERT_EQ(sent.size(), 3u);
    // Layout: id, direction, sequence, then the key in four bytes with the highest first. The turn
    // is sent in the same form as a move, with the new direction 0.
    EXPECT_EQ(sent[0], (Bytes{0x02, 0x00, 0x00, 0, 0, 0, 7}));
    EXPECT_EQ(sent[1], (Bytes{0x02, 0x00, 0x01, 0, 0, 0, 9}));
    EXPECT_EQ(sent[2], (Bytes{0x02, 0x00, 0x02, 0, 0, 0, 0}));
    EXPECT_EQ(GetWalkQueue().steps[0].facingBefore, 6) << "the first is a turn";
}

TEST_F(WalkingTest, AFifthUnansweredRequestDoesNothing) {
    for (int i = 0; i < 5; ++i) RequestWalk(kScreenNorth, 0, 1);
    EXPECT_EQ(Sent(0x02).size(), 4u);
    EXPECT_EQ(GetWalkQueue().count, 4);
    KeyboardRunState = 1;
    ResetWalkState();
    RequestWalk(kScreenNorth, 1, 1);
    ASSERT_EQ(Sent(0x02).size(), 5u);
    // Running sets bit 0x80 in the direction byte, so north at a run is 0x80 | 0.
    EXPECT_EQ(Sent(0x02)[4], (Bytes{0x02, 0x80, 0x00, 0, 0, 0, 0})) << "a reset starts at 0; running";
}

TEST_F(WalkingTest, SequencesRunFrom0To255ThenFrom1) {
    std::vector<uint8_t> sequences;
    // 256 steps use up the sequences 0 to 255, and two more show where the count goes on. It
    // returns to 1, so 0 stays the mark of the first step after a reset.
    for (int i = 0; i < 258; ++i) {
        RequestWalk(kScreenNorth, 0, 1);
        ASSERT_EQ(GetWalkQueue().count, 1) << "step " << i;
        const uint8_t sequence = GetWalkQueue().steps[0].sequence;
        sequences.push_back(sequence);
        ConfirmWalk(sequence);  // confirmed before shown: removed when shown
        while (GetWalkQueue().count != 0) AdvancePlayerStep();
    }
    EXPECT_EQ(sequences[0], 0);
    EXPECT_EQ(sequences[255], 255);
    EXPECT_EQ(sequences[256], 1);
    EXPECT_EQ(sequences[257], 2);
    EXPECT_EQ(g_player->y, kY - 258);
    EXPECT_EQ(GetViewCentreY(), kY - 258) << "each confirmed move moved the confirmed position";
    EXPECT_TRUE(Sent(0x22).empty());
}

TEST_F(WalkingTest, ConfirmingTheSecondShownStepFirstResyncsOnceAndBlocksUntilTheServerPlacesThePlayer) {
    RequestWalk(kScreenNorth, 0, 1);
    RequestWalk(kScreenNorth, 0, 1);
    while (GetWalkQueue().shownIndex < 2) AdvancePlayerStep();
    // Sequence 0 is still waiting at the front of the queue, so an answer for 1 does not match the
    // step that is due.
    ConfirmWalk(1);
    EXPECT_EQ(Sent(0x22), (std::vector<Bytes>{{0x22, 0x00, 0x00}}));
    EXPECT_EQ(GetWalkQueue().count, 0);
    RequestWalk(kScreenNorth, 0, 1);
    EXPECT_EQ(Sent(0x02).size(), 2u) << "blocked";
    // A denial unblocks but leaves the resync flag: a later resync sends nothing.
    ResetPlayerPosition(0, kX, kY - 2, 0);
    RequestWalk(kScreenNorth, 0, 1);
    ASSERT_EQ(Sent(0x02).size(), 3u);
    EXPECT_EQ(Sent(0x02)[2][2], 0) << "sequence 0 after the denial";
    // The waiting step has sequence 0, so 77 cannot match and calls for a resync.
    ConfirmWalk(77);
    EXPECT_EQ(Sent(0x22).size(), 1u);
    // The player update clears the flag.
    ClearWalkBlocked();
    ResetPlayerPosition(-1, -1, -1, -1);
    ClearWalkResyncSent();
    RequestWalk(kScreenNorth, 0, 1);
    ConfirmWalk(77);
    EXPECT_EQ(Sent(0x22).size(), 2u);
}

TEST_F(WalkingTest, AConfirmedStepNotYetShownStaysUntilItIsShown) {
    RequestWalk(kScreenNorth, 0, 1);
    ConfirmWalk(0);
    ASSERT_EQ(GetWalkQueue().count, 1);
    EXPECT_EQ(GetWalkQueue().steps[0].confirmed, 1);
    EXPECT_EQ(GetViewCentreY(), kY - 1) << "the confirmed position moved";
    EXPECT_EQ(g_player->y, kY) << "the player has not";
    // Four ticks are one full walking step with the timing from SetUp. The step is already
    // confirmed, so it leaves the queue as soon as it ends.
    for (int i = 0; i < 4; ++i) AdvancePlayerStep();
    EXPECT_EQ(GetWalkQueue().count, 0);
    EXPECT_EQ(g_player->y, kY - 1);
}

TEST_F(WalkingTest, AnOrderedStepWithAFullQueueResyncsThenQueuesItConfirmedAndUnsent) {
    for (int i = 0; i < 4; ++i) RequestWalk(kScreenNorth, 0, 1);
    // Four unanswered requests fill the queue, so the ordered step has no room until the resync
    // has emptied it.
    ServerWalk(0);
    EXPECT_EQ(Sent(0x22).size(), 1u);
    const WalkQueue& queue = GetWalkQueue();
    ASSERT_EQ(queue.count, 1) << "the resync emptied the queue; the ordered step went in";
    EXPECT_EQ(queue.steps[0].confirmed, 1);
    EXPECT_EQ(Sent(0x02).size(), 4u);
}

// ---- Ticks ----

TEST_F(WalkingTest, ScrollOffsetsOfAStepAndATurn) {
    struct Case {
        int32_t screenDirection;
        std::vector<std::pair<int32_t, int32_t>> offsets;
    };
    // The offset grows with the share of the step done, rounded down. North covers 22 pixels on
    // both axes: 22 * 1 / 4 = 5, then 11, then 16. North-east covers 44 across: 11, 22, 33. On the
    // fourth tick the player stands on the new tile and the offset is 0 again.
    const std::vector<Case> cases = {
        {kScreenNorth, {{5, -5}, {11, -11}, {16, -16}, {0, 0}}},
        {kScreenNorthEast, {{11, 0}, {22, 0}, {33, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenDirection);
        // The player must already face the way it goes, or the request would be a one-tick turn
        // instead of a step.
        g_player->direction = static_cast<uint8_t>((c.screenDirection + 7) & 7);
        RequestWalk(c.screenDirection, 0, 1);
        for (const auto& [x, y] : c.offsets) {
            AdvancePlayerStep();
            int32_t sx = 0;
            int32_t sy = 0;
            GetWalkScrollOffset(&sx, &sy);
            EXPECT_EQ(sx, x);
            EXPECT_EQ(sy, y);
        }
        // Confirming the shown step removes it, so the next case finds its own step at index 0.
        ConfirmWalk(GetWalkQueue().steps[0].sequence);
    }
    // A turn takes one tick.
    RequestWalk(kScreenEast, 0, 1);
    AdvancePlayerStep();
    EXPECT_EQ(g_player->direction, 2);
    EXPECT_EQ(GetWalkQueue().shownIndex, 1);
}

TEST_F(WalkingTest, AMountHalvesTheStepTicksRoundingDown) {
    SetTiming(5, 3);
    CItem* horse = UpdateWorldObject(0x40000100, 16031, 0, 1, kX, kY, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(horse, nullptr);
    ASSERT_TRUE(CMobile::Equip(horse, g_player, CMobile::kMountLayer));
    // Mounted running takes 3 / 2 = 1 tick and walking 5 / 2 = 2.
    EXPECT_EQ(GetStepFrames(1), 1);
    EXPECT_EQ(GetStepFrames(0), 2);
}

TEST_F(WalkingTest, AStepIsTimedByTheRunStateOfTheStepBeforeIt) {
    SetTiming(5, 3);
    // The timing of a step is the run state of the step before it.
    RequestWalk(kScreenNorth, 1, 1);
    RequestWalk(kScreenNorth, 1, 1);
    int ticks = 0;
    while (GetWalkQueue().shownIndex < 1) ++ticks, AdvancePlayerStep();
    // After a reset the run state is walking, so the first step takes the 5 ticks of the walk
    // entry. Once shown, it leaves currentRun at 1, and the second takes 3.
    EXPECT_EQ(ticks, 5) << "the first running step is timed as a walk";
    EXPECT_EQ(GetWalkQueue().currentRun, 1);
    ticks = 0;
    while (GetWalkQueue().shownIndex < 2) ++ticks, AdvancePlayerStep();
    EXPECT_EQ(ticks, 3);
}

TEST_F(WalkingTest, FallsLengthenTheStepAndDrawTheDescent) {
    SetTiming(6, 2);
    SetTiming(6, 2, 401);
    // A fixed random value makes the outcome of the falls the same on each run.
    SetWalkRandomSource([] { return uint32_t{2}; });
    struct Case {
        int32_t drop;
        uint16_t body;
        std::vector<int32_t> drawZ;  // after each tick
        std::vector<int32_t> sounds;
        bool ouch;
    };
    // A drop of 20 takes 8 ticks instead of 6: two at the old height, then six that sink by 20 * k
    // / 6 rounded down, so 20 - 3 = 17, 20 - 6 = 14 and so on to 0. A drop of 22 takes 10, with
    // eight sinking ticks. A drop of 10 keeps the 6 ticks and goes down at once on the third.
    const std::vector<Case> cases = {
        {20, kBody, {20, 20, 17, 14, 10, 7, 4, 0}, {}, false},
        {22, kBody, {22, 22, 20, 17, 14, 11, 9, 6, 3, 0}, {342}, true},
        {22, 401, {22, 22, 20, 17, 14, 11, 9, 6, 3, 0}, {333}, true},
        {10, kBody, {10, 10, 0, 0, 0, 0}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.drop) + " body " + std::to_string(c.body));
        g_calls.clear();
        g_sounds.clear();
        g_player->SetBody(c.body);
        PutPlayerAt(kX, kY, c.drop);
        g_player->direction = 0;
        // The step of the case before was shown but never confirmed, so it would still be in the
        // queue.
        ResetWalkState();
        RequestWalk(kScreenNorth, 0, 1);
        ASSERT_EQ(GetWalkQueue().count, 1);
        std::vector<int32_t> drawZ;
        for (size_t i = 0; i < c.drawZ.size(); ++i) {
            AdvancePlayerStep();
            drawZ.push_back(GetPlayerDrawZ());
        }
        EXPECT_EQ(drawZ, c.drawZ);
        EXPECT_EQ(GetWalkQueue().shownIndex, 1) << "the step ended on the last tick";
        EXPECT_EQ(g_sounds, c.sounds);
        EXPECT_EQ(OverheadTexts(), c.ouch ? std::vector<std::string>{"ouch!"} : std::vector<std::string>{});
    }
}

TEST_F(WalkingTest, AStairTurnedRightIsClimbedInPhasesAndTheViewFollows) {
    g_player->direction = 2;  // east
    Static(kTurnedStair, kX + 1, kY, 0);
    RequestWalk(kScreenEast, 0, 1);
    ASSERT_EQ(GetWalkQueue().count, 1);
    // The stair is 10 high and starts at 0, so the player ends at half its height.
    ASSERT_EQ(GetWalkQueue().steps[0].z, 5);
    std::vector<int32_t> drawZ;
    for (int i = 0; i < 4; ++i) {
        AdvancePlayerStep();
        drawZ.push_back(g_player->drawZ);
    }
    EXPECT_EQ(drawZ, (std::vector<int32_t>{0, 0, 2, 5}));
    // The view corner keeps the player's tile and scroll at the centre of the game view.
    const int32_t mapWidth = GetMapState().mapWidth;
    // A tile is 22 pixels to each side of its centre line on both axes, and one unit of height
    // lifts the picture by 4 pixels, so z 5 moves the corner up by 20.
    EXPECT_EQ(ViewCorner.x, (kX + 1 + mapWidth - kY) * 22 - GetGameViewHalfWidth() + 1);
    EXPECT_EQ(ViewCorner.y, (kX + 1 + kY) * 22 - 5 * 4 - GetGameViewHalfHeight() + 23);
    RequestWalk(kScreenEast, 0, 1);
    AdvancePlayerStep();
    EXPECT_EQ(g_player->drawZ, 8) << "leaving the stair top eastward";
    // One of four ticks has passed, so the scroll adds 22 / 4 = 5 on both axes. The drawn height 8
    // counts in the vertical corner as 8 * 4 = 32.
    EXPECT_EQ(ViewCorner.x, (kX + 1 + mapWidth - kY) * 22 + 5 - GetGameViewHalfWidth() + 1);
    EXPECT_EQ(ViewCorner.y, (kX + 1 + kY) * 22 + 5 - 8 * 4 - GetGameViewHalfHeight() + 23);
}

TEST_F(WalkingTest, MidStepThePlayerIsFiledAfterTheStairItClimbsOnto) {
    g_player->direction = 2;  // east
    const CObj* stair = Static(kStairGraphic, kX + 1, kY, 0);
    // Follows the cell's chain from its head. The order of the result is the order of drawing, so
    // comparing two positions tells which item is painted first.
    const auto cellOf = [](int32_t x, int32_t y) {
        std::vector<const CDrawItem*> items;
        for (const CDrawItem* item = CellHead(x, y); item != nullptr; item = item->nextInCell) items.push_back(item);
        return items;
    };
    const auto holds = [](const std::vector<const CDrawItem*>& items, const CDrawItem* wanted) {
        return std::find(items.begin(), items.end(), wanted) != items.end();
    };
    RequestWalk(kScreenEast, 0, 1);
    ASSERT_EQ(GetWalkQueue().count, 1);
    // Frame 1 leaves the step unfinished: the player's tile is still the old one, while its place
    // in the grid has already changed.
    ASSERT_EQ(Tick(), 1);
    ASSERT_EQ(g_player->x, kX) << "the step is still being shown";
    // The figure goes with the cell ahead, after the stair there, so the stair is painted first.
    const std::vector<const CDrawItem*> ahead = cellOf(kX + 1 + g_player->cellOffset, kY - g_player->cellOffset);
    ASSERT_TRUE(holds(ahead, stair));
    ASSERT_TRUE(holds(ahead, g_player));
    EXPECT_LT(std::find(ahead.begin(), ahead.end(), stair), std::find(ahead.begin(), ahead.end(), g_player));
    EXPECT_FALSE(holds(cellOf(kX + g_player->cellOffset, kY - g_player->cellOffset), g_player));
    // Standing on the stair after the step the player is filed at its own tile, still after the stair.
    while (Tick() != 0) {
    }
    ASSERT_EQ(g_player->x, kX + 1);
    const std::vector<const CDrawItem*> onStair = cellOf(kX + 1 + g_player->cellOffset, kY - g_player->cellOffset);
    EXPECT_TRUE(holds(onStair, g_player));
}

TEST_F(WalkingTest, AStepTableValueBelowOneStillGivesOneTickSteps) {
    SetTiming(1, 1);
    CItem* horse = UpdateWorldObject(0x40000100, 16031, 0, 1, kX, kY, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_TRUE(CMobile::Equip(horse, g_player, CMobile::kMountLayer));
    // 1 / 2 rounds down to 0, a step length that could not serve as a divisor for the scroll
    // offset.
    EXPECT_EQ(GetStepFrames(0), 0);
    RequestWalk(kScreenNorth, 0, 1);
    AdvancePlayerStep();
    EXPECT_EQ(GetWalkQueue().shownIndex, 1) << "the step ends on its first tick";
    SetTiming(-3, -3);
    // The negative entry is treated as a step of one tick, so frame 1 covers the whole tile: 22 *
    // 1 / 1 = 22.
    SetWalkScrollOffset(0, 1);
    int32_t sx = 0;
    GetWalkScrollOffset(&sx, nullptr);
    EXPECT_EQ(sx, 22);
}

// ---- Clock ----

uint64_t g_clock = 0;

TEST_F(WalkingTest, TheClockCheckReportsOnceWhenTheServerIsASecondOff) {
    // The source reads the global on each call, so the test moves time by assigning g_clock.
    SetMovementClockSource([] { return g_clock; });
    // The values give 1000 + 1000 - 500 = 1500 to compare with. A clock of 2499 is 999 away and
    // stays silent; 2500 is exactly 1000 away and is reported.
    g_clock = 2499;
    OnClockSync(1000, 1000, 500);
    EXPECT_TRUE(Sent(0xF1).empty());
    g_clock = 2500;
    OnClockSync(1000, 1000, 500);
    // The report carries the local clock in eight bytes, highest first: 0x09C4 is 2500.
    EXPECT_EQ(Sent(0xF1), (std::vector<Bytes>{{0xF1, 0, 0, 0, 0, 0, 0, 0x09, 0xC4}}));
    // Values that overflow a signed sum are added modulo 2^64.
    g_clock = 0x7FFFFFFFFFFFFFFFull;
    OnClockSync(0x7FFFFFFFFFFFFFFFull, 0x7FFFFFFFFFFFFFFFull, 0x7FFFFFFFFFFFFFFFull);
    EXPECT_EQ(Sent(0xF1).size(), 1u) << "the difference is 0";
}

// ---- Steering ----

TEST_F(WalkingTest, SteeringSendsOncePerDirectionAndSpeedAndStopsWithTheLastDirection) {
    // A serial other than zero means the player is piloting, which turns steps into steering
    // packets.
    PilotedMultiSerial = 0x40000999;
    WalkCommand(kScreenNorth, 0);
    EXPECT_TRUE(Sent(0x02).empty() && Sent(0xBF).empty()) << "keys do nothing while piloting";
    WalkOrFollowStep(kScreenNorth, 0);
    // Same direction and speed as the call before, so nothing is sent. Four calls with the stop
    // give three packets.
    WalkOrFollowStep(kScreenNorth, 0);
    WalkOrFollowStep(kScreenNorth, 1);
    StopSteeringMulti();
    const std::vector<Bytes> sent = Sent(0xBF);
    ASSERT_EQ(sent.size(), 3u);
    // The length 0x000C counts these nine bytes and the three added below. The last four here are
    // the player's serial 0x00000ABC. The added bytes are the direction twice, 0 for north, and
    // the speed: 1 walking, 2 running, 0 stopped.
    const Bytes head = {0xBF, 0x00, 0x0C, 0x00, 0x33, 0x00, 0x00, 0x0A, 0xBC};
    EXPECT_EQ(sent[0], [&] { Bytes b = head; b.insert(b.end(), {0, 0, 1}); return b; }());
    EXPECT_EQ(sent[1], [&] { Bytes b = head; b.insert(b.end(), {0, 0, 2}); return b; }());
    EXPECT_EQ(sent[2], [&] { Bytes b = head; b.insert(b.end(), {0, 0, 0}); return b; }());
    // While this global is set, WalkCommand sends no walk requests, so the test puts it back
    // itself.
    PilotedMultiSerial = 0;
}

}  // namespace
