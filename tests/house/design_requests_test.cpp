// The design requests (0xD7 sub-commands) as the tools and buttons send them, the server's design messages
// (0xBF 0x20, 0x1D, 0xD8) as the handlers apply them, and the placeholder floors.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "house/magic_floor.h"
#include "house/design_grid.h"
#include "house_data_folder.h"
#include "house_fixture.h"
#include "support/house_packet_bytes.h"
#include "support/house_text_writers.h"
#include "world/design_cache.h"
#include "world/multi.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/world_objects.h"

namespace {

using namespace HouseTest;
using TestSupport::Bytes;


/// 0xBF 0x20: house serial, type, graphic, x, y, z.
Bytes DesignChange(uint32_t serial, uint8_t type, uint16_t graphic, int16_t x, int16_t y, int8_t z) {
    Bytes b{0xBF, 0, 0, 0x00, 0x20};
    TestSupport::Put32(b, serial);
    b.push_back(type);
    TestSupport::Put16(b, graphic);
    TestSupport::Put16(b, static_cast<uint16_t>(x));
    TestSupport::Put16(b, static_cast<uint16_t>(y));
    b.push_back(static_cast<uint8_t>(z));
    return TestSupport::Close(b);
}

/// 0xBF 0x1D: house serial, revision.
Bytes DesignRevision(uint32_t serial, uint32_t revision) {
    Bytes b{0xBF, 0, 0, 0x00, 0x1D};
    TestSupport::Put32(b, serial);
    TestSupport::Put32(b, revision);
    return TestSupport::Close(b);
}

class DesignRequests : public HouseFixture {
protected:
    void SetUp() override {
        HouseFixture::SetUp();
        // The requests carry the player's serial; 0x1234 as in the written examples.
        SetItemSerial(g_player, 0x1234);
    }
    void TearDown() override {
        SetItemSerial(g_player, NetWorldTest::kPlayerSerial);
        HouseFixture::TearDown();
    }
    static size_t PlaceholdersAt(int32_t x, int32_t y, int32_t z) {
        return static_cast<size_t>(std::count_if(State().floorObjects.begin(), State().floorObjects.end(),
                                                 [&](const CMultiMagicFloorObj* floor) {
                                                     return floor->homeX == x && floor->homeY == y && floor->homeZ == z;
                                                 }));
    }
    size_t InWorldPlaceholders() const {
        size_t n = 0;
        for (const CMultiMagicFloorObj* floor : State().floorObjects) n += floor->detached == 0 ? 1 : 0;
        return n;
    }
};

TEST_F(DesignRequests, EachSubCommandHasItsBytes) {
    CItem* house = BeginDesign();
    ASSERT_NE(house, nullptr);
    CCustomHouseState& state = State();
    struct Case {
        const char* what;
        std::function<void()> act;
        Bytes bytes;
    };
    const Case cases[] = {
        {"Backup", [&] { state.RequestBackup(); }, {0xD7, 0x00, 0x0A, 0x00, 0x00, 0x12, 0x34, 0x00, 0x02, 0x0A}},
        {"Restore", [&] { state.RequestRestore(); }, {0xD7, 0x00, 0x0A, 0x00, 0x00, 0x12, 0x34, 0x00, 0x03, 0x0A}},
        {"Commit of an empty (legal) design", [&] { state.RequestCommit(); },
         {0xD7, 0x00, 0x0A, 0x00, 0x00, 0x12, 0x34, 0x00, 0x04, 0x0A}},
        {"erase 0x41 at (-1, 2, 7)",
         [&] {
             Add(0x41, -1, 2, 7);
             state.toolMode = kToolErase;
             state.EraseAt(*house, ComponentAt(-1, 2, 7, 0x41));
         },
         {0xD7, 0x00, 0x1E, 0x00, 0x00, 0x12, 0x34, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x41, 0x00, 0xFF, 0xFF,
          0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x07, 0x0A}},
        {"place 100 at (1, 2)",
         [&] {
             state.toolMode = kToolPlace;
             state.selectedGraphic = 100;
             state.PlaceSelectedAt(*house, 1001, 1002);
         },
         {0xD7, 0x00, 0x19, 0x00, 0x00, 0x12, 0x34, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00, 0x64, 0x00, 0x00, 0x00,
          0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x02, 0x0A}},
        {"staircase 500 at (-2, 3)",
         [&] {
             AddMultiDefinition(500, SquareMulti(500, 1, 0));
             state.toolMode = kToolPlaceStaircase;
             state.selectedGraphic = 500;
             state.PlaceStaircaseAt(*house, 998, 1003);
         },
         {0xD7, 0x00, 0x19, 0x00, 0x00, 0x12, 0x34, 0x00, 0x0D, 0x00, 0x00, 0x00, 0x01, 0xF4, 0x00, 0xFF, 0xFF,
          0xFF, 0xFE, 0x00, 0x00, 0x00, 0x00, 0x03, 0x0A}},
        {"Synch", [&] { state.RequestSynch(); }, {0xD7, 0x00, 0x0A, 0x00, 0x00, 0x12, 0x34, 0x00, 0x0E, 0x0A}},
        {"the design's acknowledgement",
         [&] { Dispatch(TestSupport::HouseDesignPacket(0, 1, kHouse, 2, 0, {})); },
         {0xD7, 0x00, 0x0A, 0x00, 0x00, 0x12, 0x34, 0x00, 0x0F, 0x0A}},
        {"Clear", [&] { state.RequestClear(); }, {0xD7, 0x00, 0x0A, 0x00, 0x00, 0x12, 0x34, 0x00, 0x10, 0x0A}},
        {"storey 3", [&] { state.SelectFloor(3); },
         {0xD7, 0x00, 0x0F, 0x00, 0x00, 0x12, 0x34, 0x00, 0x12, 0x00, 0x00, 0x00, 0x00, 0x03, 0x0A}},
        {"roof 1436 with roofZ 0 goes at -3",
         [&] {
             state.toolMode = kToolPlace;
             state.roofMode = true;
             state.selectedGraphic = 1436;
             state.PlaceSelectedAt(*house, 1000, 1001);
             state.roofMode = false;
         },
         {0xD7, 0x00, 0x1E, 0x00, 0x00, 0x12, 0x34, 0x00, 0x13, 0x00, 0x00, 0x00, 0x05, 0x9C, 0x00, 0x00, 0x00,
          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFD, 0x0A}},
        {"erase a roof tile at (2, 2, 4)",
         [&] {
             Add(kRoof, 2, 2, 4);
             state.toolMode = kToolErase;
             state.EraseAt(*house, ComponentAt(2, 2, 4, kRoof));
         },
         {0xD7, 0x00, 0x1E, 0x00, 0x00, 0x12, 0x34, 0x00, 0x14, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00,
          0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x04, 0x0A}},
        {"Revert", [&] { state.RequestRevert(); }, {0xD7, 0x00, 0x0A, 0x00, 0x00, 0x12, 0x34, 0x00, 0x1A, 0x0A}},
        {"the window closed", [&] { state.CloseDesign(); },
         {0xD7, 0x00, 0x0A, 0x00, 0x00, 0x12, 0x34, 0x00, 0x0C, 0x0A}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        packets_.packets.clear();
        c.act();
        ASSERT_EQ(packets_.packets.size(), 1u);
        EXPECT_EQ(packets_.packets[0], c.bytes);
    }
}

TEST_F(DesignRequests, CommitIsRefusedWithoutALegalGrid) {
    BeginDesign();
    Add(kFloor, -3, -3, 7);  // the grid's cell (0, 0, 0): never a legal floor
    State().RequestCommit();
    State().grid.reset();  // a house without a definition has no grid: nothing says it is legal
    State().RequestCommit();
    EXPECT_TRUE(SentSubCommands().empty());
    EXPECT_EQ(SystemLines(), (std::vector<std::string>{"Illegal Floor!", "House not legal, not committing!",
                                                        "House not legal, not committing!"}));
    const CallReport* line = LastCall("ShowSystemMessage");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->args, (std::vector<int64_t>{946, 1}));
}

TEST_F(DesignRequests, ErasingKeepsTheBlankFloorAndLaysItOnTheFirstStorey) {
    CItem* house = BeginDesign();
    State().toolMode = kToolErase;
    Add(kBlankFloorGraphic, 1, 1, 7);
    State().EraseAt(*house, ComponentAt(1, 1, 7, kBlankFloorGraphic));
    EXPECT_TRUE(SentSubCommands().empty());
    // The player on storey 1: a floor erased there leaves the blank floor in its place.
    MovePlayer(kHouseX, kHouseY, 7);
    Add(kFloor, 2, 1, 7);
    State().EraseAt(*house, ComponentAt(2, 1, 7, kFloor));
    EXPECT_EQ(SentSubCommands(), std::vector<uint16_t>{5});
    EXPECT_EQ(ComponentAt(2, 1, 7, kFloor), nullptr);
    EXPECT_NE(ComponentAt(2, 1, 7, kBlankFloorGraphic), nullptr);
    // A wall is not flat, and a piece of another storey's range is not erased from here.
    Add(kWall, 3, 1, 7);
    Add(kWall, 3, 1, 27);
    State().EraseAt(*house, ComponentAt(3, 1, 7, kWall));
    State().EraseAt(*house, ComponentAt(3, 1, 27, kWall));
    EXPECT_EQ(SentSubCommands(), (std::vector<uint16_t>{5, 5}));
    EXPECT_EQ(ComponentAt(3, 1, 7, kBlankFloorGraphic), nullptr);
    EXPECT_NE(ComponentAt(3, 1, 27, kWall), nullptr);
    State().EraseAt(*house, nullptr);
    EXPECT_EQ(SentSubCommands().size(), 2u);
}

// The roof height belongs to the roof page's pieces: the blank floor that an erase lays on the first storey
// goes in the erased piece's place with the roof page open and the roof raised, where the server's design
// (as Synch brings it) has it too.
TEST_F(DesignRequests, ErasingOnTheRoofPageLaysTheBlankFloorWhereTheServersDesignHasIt) {
    CItem* house = BeginDesign();
    MovePlayer(kHouseX, kHouseY, 7);
    Add(kFloor, 2, 1, 7);
    struct Erased {
        uint16_t graphic;
        int16_t x, y, z;
    };
    const Erased erased[] = {{kFloor, 2, 1, 7}, {kFoundationTile, 2, 2, 0}};
    State().SetRoofMode(true);
    State().AdjustRoofZ(3);
    State().AdjustRoofZ(3);
    ASSERT_EQ(State().roofZ, 6);
    State().toolMode = kToolErase;
    std::map<std::pair<int16_t, int16_t>, int32_t> localZ;
    for (const Erased& e : erased) {
        CObj* piece = ComponentAt(e.x, e.y, e.z, e.graphic);
        ASSERT_NE(piece, nullptr) << e.graphic;
        DesignClickCallback(piece);
        const CObj* blank = ComponentAt(e.x, e.y, e.z, kBlankFloorGraphic);
        ASSERT_NE(blank, nullptr) << e.graphic;
        EXPECT_EQ(blank->z, house->z + e.z) << e.graphic;
        localZ[{e.x, e.y}] = blank->z;
    }
    EXPECT_EQ(SentSubCommands(), (std::vector<uint16_t>{5, 5}));
    // The server's copy: the same cells with the blank floor at the erased pieces' offsets.
    Bytes list;
    for (const Erased& e : erased) TestSupport::PutDesignEntry(list, kBlankFloorGraphic, e.x, e.y, e.z);
    Dispatch(TestSupport::HouseDesignPacket(0, 0, kHouse, 2, 2, list));
    for (const Erased& e : erased) {
        const CObj* blank = ComponentAt(e.x, e.y, e.z, kBlankFloorGraphic);
        ASSERT_NE(blank, nullptr) << e.graphic;
        EXPECT_EQ(blank->z, (localZ[{e.x, e.y}])) << e.graphic;
        EXPECT_EQ(blank->x, house->x + e.x);
        EXPECT_EQ(blank->y, house->y + e.y);
    }
}

// A floor erased on the first storey leaves the blank floor in its place, but not in the design's first
// column or row, where no floor is legal: a blank floor there could never be erased and would hold every
// Commit back. The foundation's own tiles lie below the first storey, outside that rule.
TEST_F(DesignRequests, ErasingAFloorLaysNoBlankFloorWhereNoFloorIsLegal) {
    BeginDesign();
    MovePlayer(kHouseX, kHouseY, 7);
    State().toolMode = kToolErase;
    const struct {
        const char* where;
        uint16_t graphic;
        int16_t x, y, z;
        bool blank;
    } cases[] = {
        {"a floor on the north row", kFloor, 0, -3, 7, false},
        {"a floor in the west column", kFloor, -3, 1, 7, false},
        {"a floor in the north-west corner", kFloor, -3, -3, 7, false},
        {"a floor inside", kFloor, 1, 1, 7, true},
        {"a floor on the front-steps row", kFloor, 1, 5, 7, true},
        {"the foundation's tile on the north row", kFoundationTile, 1, -3, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        if (c.graphic == kFloor) Add(kFloor, c.x, c.y, c.z);
        CObj* piece = ComponentAt(c.x, c.y, c.z, c.graphic);
        ASSERT_NE(piece, nullptr);
        DesignClickCallback(piece);
        EXPECT_EQ(ComponentAt(c.x, c.y, c.z, c.graphic), nullptr);
        EXPECT_EQ(ComponentAt(c.x, c.y, c.z, kBlankFloorGraphic) != nullptr, c.blank);
        // Nor does a placeholder stand in for it: the first storey has none.
        EXPECT_EQ(PlaceholdersAt(kHouseX + c.x, kHouseY + c.y, c.z), 0u);
    }
    // What is left can be committed at once.
    State().RequestCommit();
    EXPECT_EQ(SentSubCommands(), (std::vector<uint16_t>{5, 5, 5, 5, 5, 5, 4}));
    EXPECT_TRUE(SystemLines().empty());
}

TEST_F(DesignRequests, PlacingTheSamePieceWhereItStandsSendsNothing) {
    CItem* house = BeginDesign();
    Add(100, 1, 2, 0);
    State().toolMode = kToolPlace;
    State().selectedGraphic = 100;
    State().PlaceSelectedAt(*house, 1001, 1002);
    State().selectedGraphic = -1;
    State().PlaceSelectedAt(*house, 1001, 1003);
    EXPECT_TRUE(SentSubCommands().empty());
}

TEST_F(DesignRequests, AClickWithoutTheHouseEndsTheDesignForTheWorld) {
    BeginDesign();
    State().houseSerial = 0x40004444;
    DesignClickCallback(nullptr);
    EXPECT_EQ(State().houseSerial, 0u);
    EXPECT_TRUE(SentSubCommands().empty());
}

TEST_F(DesignRequests, TheServersMessagesDriveTheDesign) {
    ASSERT_NE(MakeHouse(), nullptr);
    // Type 4 begins; again while designing, the open window closes first (one 12) and the new design stands.
    Dispatch(DesignChange(kHouse, 4, 0, 0, 0, 0));
    EXPECT_EQ(State().houseSerial, kHouse);
    EXPECT_EQ(State().toolMode, kToolIdle);
    Dispatch(DesignChange(kHouse, 4, 0, 0, 0, 0));
    EXPECT_EQ(SentSubCommands(), std::vector<uint16_t>{12});
    ASSERT_NE(State().grid, nullptr);
    const int32_t start = State().componentCount;
    EXPECT_EQ(start, 63);
    // Type 1 twice at one place counts once; a flat piece on storey 2 takes its placeholder.
    Dispatch(DesignChange(kHouse, 1, kFloor, 1, 1, 27));
    Dispatch(DesignChange(kHouse, 1, kFloor, 1, 1, 27));
    EXPECT_EQ(State().componentCount, start + 1);
    EXPECT_EQ(State().floorObjects.size(), 97u);
    // Type 2 removes it and brings the placeholder back in the storey's hue.
    Dispatch(DesignChange(kHouse, 2, kFloor, 1, 1, 27));
    EXPECT_EQ(State().componentCount, start);
    ASSERT_EQ(State().floorObjects.size(), 98u);
    EXPECT_EQ(State().floorObjects.back()->drawHue, 81);
    // Type 3 clears a position without touching the counts.
    Dispatch(DesignChange(kHouse, 1, kWall, 2, 2, 7));
    Dispatch(DesignChange(kHouse, 1, kFloor, 2, 2, 7));
    Dispatch(DesignChange(kHouse, 3, 0, 2, 2, 7));
    EXPECT_EQ(ComponentAt(2, 2, 7, kWall), nullptr);
    EXPECT_EQ(ComponentAt(2, 2, 7, kFloor), nullptr);
    EXPECT_EQ(State().componentCount, start + 2);
    // A new design recounts and rebuilds the placeholders: one floor on storey 2 leaves 97.
    Bytes list;
    TestSupport::PutDesignEntry(list, kFloor, 1, 1, 27);
    TestSupport::PutDesignEntry(list, kWall, 2, 2, 7);
    Dispatch(TestSupport::HouseDesignPacket(0, 0, kHouse, 7, 2, list));
    EXPECT_EQ(State().componentCount, 2);
    EXPECT_EQ(State().floorObjects.size(), 97u);
    // A revision of another house changes nothing here; an equal revision of this one is applied.
    State().floorViewModes[1] = 6;
    Dispatch(DesignRevision(0x40000777, 7));
    EXPECT_EQ(ComponentAt(1, 1, 27, kFloor)->drawFlags, 0u);
    Dispatch(DesignRevision(kHouse, 7));
    EXPECT_EQ(ComponentAt(1, 1, 27, kFloor)->drawFlags, 4u);
    // Type 5 ends: the window goes (one more 12) and the design is forgotten.
    Dispatch(DesignChange(kHouse, 5, 0, 0, 0, 0));
    EXPECT_EQ(SentSubCommands(), (std::vector<uint16_t>{12, 12}));
    EXPECT_EQ(State().houseSerial, 0u);
    EXPECT_EQ(State().grid, nullptr);
    EXPECT_TRUE(State().floorObjects.empty());
}

// The category tables are read again as each design begins: the design state that holds them is made by the
// world's first question about a design, often long before, and a file edited since then takes effect at the
// server's next begin message, and again at the one after.
TEST_F(DesignRequests, EachBeginReadsTheCategoryFilesAgain) {
    HouseDataFolder folder;
    ASSERT_NE(MakeHouse(), nullptr);
    EXPECT_FALSE(State().IsPlayerInsideDesign());  // the state is made here, with no floors file yet
    const auto floorsRow = [](int32_t first) {
        std::vector<int32_t> row{0};
        for (int32_t i = 0; i < 16; ++i) row.push_back(first + i);
        return TestSupport::HouseCategoryText({row});
    };
    HouseCategoryMatch match;
    const struct {
        const char* when;
        int32_t first;  // the floors row's first graphic
    } designs[] = {{"the first design", kFloor}, {"the next design, the file edited", kFloor + 0x10}};
    for (const auto& d : designs) {
        SCOPED_TRACE(d.when);
        folder.Write("floors.txt", floorsRow(d.first));
        Dispatch(DesignChange(kHouse, 4, 0, 0, 0, 0));
        ASSERT_TRUE(State().FindCategoryOf(d.first, match));
        EXPECT_EQ(match.category, static_cast<int32_t>(HouseCategory::Floors));
        Dispatch(DesignChange(kHouse, 5, 0, 0, 0, 0));
    }
    EXPECT_FALSE(State().FindCategoryOf(kFloor, match));
}

// The server's changes to a house other than the one being designed, or made while no design is on, change
// that house's pieces only: the design's counts, placeholders and roof height stay out of it.
TEST_F(DesignRequests, ChangesOutsideTheDesignTouchOnlyTheirHouse) {
    constexpr uint32_t kNeighbour = 0x40000F0B;
    CItem* neighbour = UpdateWorldObject(kNeighbour, kFoundationMulti, 0, 1, kHouseX + 20, kHouseY, 0, 0, 0, 0, 0,
                                         kWorldObjectKindMulti, 0);
    ASSERT_NE(neighbour, nullptr);
    BeginDesign();
    const int32_t start = State().componentCount;
    Dispatch(DesignChange(kNeighbour, 1, kFloor, 1, 1, 27));
    EXPECT_NE(FindComponent(*neighbour->multiComponents, 1, 1, 27, kFloor), nullptr);
    EXPECT_EQ(State().componentCount, start);
    Dispatch(DesignChange(kNeighbour, 2, kFloor, 1, 1, 27));
    EXPECT_EQ(FindComponent(*neighbour->multiComponents, 1, 1, 27, kFloor), nullptr);
    EXPECT_EQ(State().componentCount, start);
    EXPECT_EQ(State().floorObjects.size(), 98u);
    // The design ended with the roof page open: a piece added keeps its height, a floor taken away leaves
    // no placeholder behind.
    State().roofMode = true;
    State().roofZ = 6;
    Dispatch(DesignChange(kHouse, 5, 0, 0, 0, 0));
    Dispatch(DesignChange(kHouse, 1, kFloor, 2, 2, 27));
    EXPECT_NE(ComponentAt(2, 2, 27, kFloor), nullptr);
    Dispatch(DesignChange(kHouse, 2, kFloor, 2, 2, 27));
    EXPECT_EQ(ComponentAt(2, 2, 27, kFloor), nullptr);
    EXPECT_TRUE(State().floorObjects.empty());
    EXPECT_EQ(State().componentCount, 0);
}

TEST_F(DesignRequests, PlaceholdersFillTheUpperStoreysInside) {
    BeginDesign();
    const std::vector<CMultiMagicFloorObj*>& floors = State().floorObjects;
    ASSERT_EQ(floors.size(), 98u);
    int onTwo = 0;
    int onThree = 0;
    for (const CMultiMagicFloorObj* floor : floors) {
        EXPECT_GE(floor->homeX, 998);
        EXPECT_LE(floor->homeX, 1004);
        EXPECT_GE(floor->homeY, 998);
        EXPECT_LE(floor->homeY, 1004);
        EXPECT_EQ(floor->graphic, kMagicFloorGraphic);
        if (floor->homeZ == 27 && floor->drawHue == 81) ++onTwo;
        if (floor->homeZ == 47 && floor->drawHue == 86) ++onThree;
    }
    EXPECT_EQ(onTwo, 49);
    EXPECT_EQ(onThree, 49);
    // Above the player's head they are out of the world; climbing to storey 2 brings that storey's back.
    EXPECT_EQ(InWorldPlaceholders(), 0u);
    MovePlayer(kHouseX, kHouseY, 27);
    RefreshMultiComponentsByHeight();
    EXPECT_EQ(InWorldPlaceholders(), 49u);
    MovePlayer(kHouseX, kHouseY, 0);
    RefreshMultiComponentsByHeight();
    EXPECT_EQ(InWorldPlaceholders(), 0u);
}

// Every storey from 2 to the top gets the same grid, inset from the bounds: not the first column or row,
// not the front-steps row. A design more than 13 wide has a fourth storey whose grid is the same.
TEST_F(DesignRequests, EveryUpperStoreyUpToTheTopGetsTheSameInsetGrid) {
    constexpr uint16_t kWideMulti = 0x13EE;
    AddMultiDefinition(kWideMulti, SquareMulti(kWideMulti, 15, -7));
    struct Storey {
        int32_t z;
        uint16_t hue;
    };
    const struct {
        uint16_t multi;
        int32_t first;  // the first placeholder column and row (the bounds' first plus one)
        int32_t last;   // the last column, and the last row (the front-steps row is one further)
        std::vector<Storey> storeys;
    } cases[] = {
        {kFoundationMulti, 998, 1004, {{27, 81}, {47, 86}}},
        {kWideMulti, 994, 1007, {{27, 81}, {47, 86}, {67, 91}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.multi);
        BeginDesign(0, c.multi);
        std::map<int32_t, std::set<std::pair<int32_t, int32_t>>> cellsByZ;
        for (const CMultiMagicFloorObj* floor : State().floorObjects) {
            cellsByZ[floor->homeZ].insert({floor->homeX, floor->homeY});
            const auto storey = std::find_if(c.storeys.begin(), c.storeys.end(),
                                             [floor](const Storey& s) { return s.z == floor->homeZ; });
            ASSERT_NE(storey, c.storeys.end()) << "a placeholder at z " << floor->homeZ;
            EXPECT_EQ(floor->drawHue, storey->hue);
        }
        std::set<std::pair<int32_t, int32_t>> grid;
        for (int32_t x = c.first; x <= c.last; ++x)
            for (int32_t y = c.first; y <= c.last; ++y) grid.insert({x, y});
        ASSERT_EQ(cellsByZ.size(), c.storeys.size());
        for (const Storey& storey : c.storeys) EXPECT_EQ(cellsByZ[storey.z], grid) << "z " << storey.z;
        EXPECT_EQ(State().floorObjects.size(), grid.size() * c.storeys.size());
        State().EndDesign();
    }
}

TEST_F(DesignRequests, ADamagedDefinitionGetsNoPlaceholders) {
    MakeHouse(0, kDamagedMulti);
    MovePlayer(kHouseX, kHouseY, 0);
    State().BeginCustomizing(kHouse);
    EXPECT_TRUE(State().floorObjects.empty());
    State().RequestCommit();
    EXPECT_TRUE(SentSubCommands().empty());
}

}  // namespace
