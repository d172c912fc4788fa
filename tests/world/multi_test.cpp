// Multis (component lists from a definition or a design), the house design cache with its file, and the
// moving multis' steps.
#include "world/multi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/definitions/multi_collection.h"
#include "support/test_support.h"
#include "world/design_cache.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/multi_move.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/walk_queue.h"
#include "world/world_objects.h"
#include "world/world_options.h"
#include "world/world_view.h"
#include "world_fixture.h"

namespace fs = std::filesystem;

namespace {

// Checks multis against one boat definition that the fixture registers before each test. An item
// created with the multi kind takes component 0 as its own graphic and keeps the rest on a linked
// list, which the tests read back after building, hueing, placing and moving. Cached designs, kept
// in front-to-back order, can replace those components. The definitions, the cache, the move
// manager and HouseCacheSize outlive a single test, so SetUp and TearDown clear or restore them.
constexpr uint32_t kHouse = 0x40000100;
constexpr uint16_t kBoatMulti = 0x0010;
constexpr uint16_t kMissingMulti = 0x0777;

/// A boat of six components: the multi item (component 0), two plain ones, one that starts hidden (its
/// flag, byte B), and two slots never set: unreadable components, which repeat the last one read at the
/// multi's own position.
std::shared_ptr<KZMultiCollection> FixtureBoat() {
    auto boat = std::make_shared<KZMultiCollection>(kBoatMulti, 4);
    // The numbers after the graphic are x, y and z offsets from the multi. They run from -2 to 3
    // in x and from 0 to 2 in y, which gives the radius and the covered tiles expected below.
    boat->SetComponent(0, 0x3E4E, 0, 0, 0, false, false, {}, nullptr);
    boat->SetComponent(1, 0x3E50, -2, 0, 0, false, false, {}, nullptr);
    boat->SetComponent(2, 0x3E51, 3, 1, 0, false, false, {}, nullptr);
    boat->SetComponent(3, 0x3E53, 1, 2, 5, true, false, {}, nullptr);
    boat->componentCount = 6;  // two more than it holds: those cannot be read
    return boat;
}

// Follows the list in component order. Component 0 is absent from the result because the multi
// item itself carries its graphic.
std::vector<uint16_t> Graphics(const CItem& multi) {
    std::vector<uint16_t> graphics;
    for (const MultiComponentNode* node = multi.multiComponents->first; node != nullptr; node = node->next)
        graphics.push_back(node->object->graphic);
    return graphics;
}

class MultiTest : public WorldTest::WorldFixture {
protected:
    // The definition has to be registered before a test creates a multi, because the components
    // are already built when UpdateWorldObject returns.
    void SetUp() override {
        WorldFixture::SetUp();
        ClearMultiDefinitions();
        AddMultiDefinition(kBoatMulti, FixtureBoat());
        GetMultiMoveManager().Clear();
        GetDesignCache().clear();
        savedLimit_ = HouseCacheSize;
    }
    void TearDown() override {
        HouseCacheSize = savedLimit_;
        GetDesignCache().clear();
        GetMultiMoveManager().Clear();
        WorldFixture::TearDown();
        ClearMultiDefinitions();
    }
    // The kind argument makes this a multi: number, passed where a graphic would go, is then
    // looked up among the definitions.
    static CItem* Multi(uint32_t serial, uint16_t number, int32_t x, int32_t y, int8_t z = 0) {
        return UpdateWorldObject(serial, number, 0, 1, x, y, z, 0, 0, 0, 0, kWorldObjectKindMulti, 0);
    }
    int32_t savedLimit_ = 0;
};

TEST_F(MultiTest, ADefinitionBuildsAnObjectPerComponentAndHidesFlaggedOnesFromHues) {
    CItem* boat = Multi(kHouse, kBoatMulti, 1003, 1000);
    ASSERT_NE(boat, nullptr);
    ASSERT_NE(boat->multiComponents, nullptr);
    EXPECT_EQ(boat->graphic, 0x3E4E);
    // Six components less component 0 leave five. The two unreadable ones repeat 0x3E53, the last
    // one read, so it appears three times.
    EXPECT_EQ(Graphics(*boat), (std::vector<uint16_t>{0x3E50, 0x3E51, 0x3E53, 0x3E53, 0x3E53}));
    EXPECT_EQ(boat->multiComponents->last->dx, 0) << "an unreadable component lies at the multi";
    const MultiComponentNode* hidden = boat->multiComponents->first->next->next;
    EXPECT_EQ(hidden->shown, 0);
    // The radius equals the largest offset on one axis, the x offset 3 of 0x3E51.
    EXPECT_EQ(boat->multiComponents->radius, 3);
    EXPECT_EQ(boat->multiComponents->needsPlacing, 1);
    // Placed around the multi, and marked as components.
    const CObj& first = *boat->multiComponents->first->object;
    // The x offset -2 from the multi at 1003 gives 1001.
    EXPECT_EQ(first.x, 1001);
    EXPECT_EQ(first.y, 1000);
    EXPECT_TRUE(first.HasObjFlag1());
    EXPECT_EQ(first.multiOwner, boat);
    EXPECT_EQ(hidden->object->z, 5);
    // A hue reaches the shown components only.
    SetMultiHue(*boat, 33);
    EXPECT_EQ(boat->multiComponents->first->object->hue, 33);
    EXPECT_EQ(hidden->object->hue, 0);
    EXPECT_TRUE(IsMultiLoadedAs(*boat, kBoatMulti, 0));
    EXPECT_FALSE(IsMultiLoadedAs(*boat, kBoatMulti + 1, 0));
}

TEST_F(MultiTest, AMissingDefinitionLeavesTheItemAlone) {
    CItem* lone = Multi(kHouse, kMissingMulti, 1002, 1001);
    ASSERT_NE(lone, nullptr);
    // Without a definition the item still enters the world at its position, but has no component
    // list, so code that walks components must allow for null.
    EXPECT_EQ(lone->multiComponents, nullptr);
    EXPECT_EQ(lone->x, 1002);
    EXPECT_EQ(lone->detached, 0);
}

TEST_F(MultiTest, PlacingHandsTheCoveredTilesToTheMoveManager) {
    CItem* boat = Multi(kHouse, kBoatMulti, 1003, 1000);
    // The record has to exist before placing, since the bounds are read from it afterwards.
    ASSERT_NE(GetMultiMoveManager().FindOrCreate(kHouse), nullptr);
    PlaceComponents(*boat, 1010, 1010, 0);
    const CMultiMoveClientLegacy* record = GetMultiMoveManager().Find(kHouse);
    // Offsets -2 to 3 around x 1010 give 1008 to 1013. The y bound 1012 comes from the hidden
    // component at offset 2, so hidden components count towards the covered tiles too.
    EXPECT_EQ(record->minX, 1008);
    EXPECT_EQ(record->maxX, 1013);
    EXPECT_EQ(record->minY, 1010);
    EXPECT_EQ(record->maxY, 1012);
}

TEST_F(MultiTest, ComponentListOperations) {
    CItem* boat = Multi(kHouse, kBoatMulti, 1003, 1000);
    CMultiComponentList& list = *boat->multiComponents;
    EXPECT_NE(FindComponent(list, 3, 1, 0, 0x3E51), nullptr);
    EXPECT_EQ(FindComponent(list, 3, 1, 0, 0x3E50), nullptr);
    // Removal compares the hue as well as graphic and offsets, so hue 5 leaves the unhued
    // component in place and the next call removes it.
    EXPECT_FALSE(RemoveComponent(list, 0x3E51, 5, 3, 1, 0));  // another hue
    EXPECT_TRUE(RemoveComponent(list, 0x3E51, 0, 3, 1, 0));
    EXPECT_EQ(CountComponents(list), 4);
    // Removal by offset ignores the graphic. Only 0x3E50 stands at -2, 0, 0, which leaves the
    // hidden component and the two unreadable ones.
    RemoveComponentsAt(list, -2, 0, 0);
    EXPECT_EQ(Graphics(*boat), (std::vector<uint16_t>{0x3E53, 0x3E53, 0x3E53}));
}

TEST_F(MultiTest, ADesignReplacesTheDefinitionsComponents) {
    CItem* house = Multi(kHouse, kBoatMulti, 1003, 1000);
    // An entry holds graphic, hue and the x, y and z offsets. The first one becomes the item's own
    // graphic, so three entries give two listed components, while multiNumber still names the
    // definition.
    const DesignEntry design[] = {{1, 0, 0, 0, 0}, {0x0064, 7, 1, 1, 0}, {0x0065, 0, -1, 0, 7}};
    BuildMultiFromDesign(*house, design, 3);
    EXPECT_EQ(house->graphic, 1);
    EXPECT_EQ(house->multiComponents->multiNumber, kBoatMulti);
    EXPECT_EQ(Graphics(*house), (std::vector<uint16_t>{0x0064, 0x0065}));
    EXPECT_EQ(house->multiComponents->first->object->hue, 7);
    EXPECT_EQ(house->multiComponents->last->object->z, 7);
}

// ---- The design cache ----

CachedDesign Design(uint32_t serial, int32_t age, int16_t x = 100, int16_t y = 200) {
    CachedDesign design;
    design.serial = serial;
    design.age = age;
    design.revision = 3;
    design.x = x;
    design.y = y;
    design.entries = {{1, 0, 0, 0, 0}, {0x0064, 0, 1, 2, 0}};
    return design;
}

TEST_F(MultiTest, EvictionSparesTheMostRecentTenthAndTakesTheLowestAgeTheLaterOnATie) {
    // A tenth of 25, rounded down, is 2, so the front two are spared despite their low age. Each
    // serial is age times 100 plus the cache size before the add, which tells equal ages apart: of
    // 402 and 400, both aged 4, the later 400 is dropped.
    HouseCacheSize = 25;
    // Front to back: ages 1, 1 (the two spared), then 9, 4, 7, 4.
    for (int32_t age : {4, 7, 4, 9, 1, 1}) AddCachedDesign(Design(static_cast<uint32_t>(age * 100 + GetDesignCache().size()), age), true);
    TrimMultiCache(UINT32_MAX);
    std::vector<uint32_t> serials;
    for (const CachedDesign& design : GetDesignCache()) serials.push_back(design.serial);
    EXPECT_EQ(serials, (std::vector<uint32_t>{105, 104, 903, 402, 701}));
    // Past the limit the cache shrinks itself.
    HouseCacheSize = 3;
    ShrinkMultiCacheToLimit();
    EXPECT_EQ(GetDesignCache().size(), 3u);
    // The front design stays although its age of 1 is the lowest in the cache.
    EXPECT_EQ(GetDesignCache().front().serial, 105u);
}

TEST_F(MultiTest, UsesAgeAndMoveToTheFrontAndAMovedHouseIsNotFound) {
    CItem* house = Multi(kHouse, kBoatMulti, 1001, 1000);
    ASSERT_NE(house, nullptr);
    // The stored position must equal the house's own, 1001, 1000, or the lookups below would find
    // nothing.
    AddCachedDesign(Design(kHouse, 48, 1001, 1000), true);
    AddCachedDesign(Design(7, 1), true);
    // Design 7 was added in front of the house, so the lookups have to bring the house forward.
    // Sixty uses from age 48 also run into the upper limit, where the age stops rising.
    for (int i = 0; i < 60; ++i) ASSERT_NE(FindCachedDesign(kHouse), nullptr);
    EXPECT_EQ(GetDesignCache().front().serial, kHouse);
    EXPECT_EQ(GetDesignCache().front().age, kMostDesignAge);
    // One tile is enough: the cached design still says x 1001, so it no longer matches the house.
    house->MoveToInWorld(1002, 1000, 0);
    EXPECT_EQ(FindCachedDesign(kHouse), nullptr);
}

TEST_F(MultiTest, DesignComponentsAreAddedAndRemovedWithTheRevision) {
    Multi(kHouse, kBoatMulti, 1001, 1000);
    CachedDesign design = Design(kHouse, 1, 1001, 1000);
    design.entries = {{1, 0, 0, 0, 0}, {2, 0, 1, 0, 0}, {3, 0, 2, 0, 0}, {4, 0, 3, 0, 0}, {5, 0, 4, 0, 0}};
    AddCachedDesign(design, true);
    RemoveDesignComponent(kHouse, {3, 0, 2, 0, 0});
    // This reference is read again after AddDesignComponent, which relies on the cached design
    // staying where it is in memory while its entries change.
    const CachedDesign& stored = GetDesignCache().front();
    ASSERT_EQ(stored.entries.size(), 4u);
    // Entries after the removed one move up without reordering, so graphic 4 takes index 2. Each
    // change raises the revision by one, from 3 to 4 and then 5.
    EXPECT_EQ(stored.entries[2].graphic, 4);
    EXPECT_EQ(stored.revision, 4u);
    AddDesignComponent(kHouse, {9, 0, 0, 1, 0});
    EXPECT_EQ(stored.entries.back().graphic, 9);
    EXPECT_EQ(stored.revision, 5u);
}

TEST_F(MultiTest, TheCacheFileRoundTripsAndEachSaveLowersTheAges) {
    TestSupport::TempDir dir;
    const fs::path saved = fs::current_path();
    // The cache file is written and read by its bare name, so the working directory decides where
    // it lies.
    fs::current_path(dir.Path());
    CachedDesign design = Design(kHouse, 10, 100, -5);
    design.entries.push_back({0xFFFF, 0x8001, -3, 4, -20});
    AddCachedDesign(design, true);
    AddCachedDesign(Design(7, 1), false);
    // Each save lowers the ages before writing them. Three saves take the house from 10 to 7 and
    // design 7 from 1 to -2, so an age may go below zero.
    WriteMultiCache();
    WriteMultiCache();
    WriteMultiCache();
    const std::string text = TestSupport::ReadFile(dir.Path() / kMultiCacheFileName);
    EXPECT_EQ(text.rfind(" ver 5\n", 0), 0u);
    // The header line gives serial 0x40000100 in decimal, revision 3, three entries, x 100, y -5,
    // a zero and finally the age 7.
    EXPECT_NE(text.find("1073742080\t3\t3\t100\t-5\t0\t7\n"), std::string::npos) << text;
    EXPECT_NE(text.find("65535\t32769\t-3\t4\t-20\n"), std::string::npos) << text;
    GetDesignCache().clear();
    ReadMultiCache();
    // The directory is restored before the ASSERT below, which would leave the test at once on
    // failure and strand later tests in the temporary directory.
    fs::current_path(saved);
    ASSERT_EQ(GetDesignCache().size(), 2u);
    const CachedDesign& read = GetDesignCache().front();
    EXPECT_EQ(read.serial, kHouse);
    EXPECT_EQ(read.age, 7);
    EXPECT_EQ(read.y, -5);
    EXPECT_EQ(read.entries.back(), (DesignEntry{0xFFFF, 0x8001, -3, 4, -20}));
    EXPECT_EQ(GetDesignCache().back().age, -2);
}

TEST_F(MultiTest, TheReaderKeepsToItsRules) {
    // The third header number says how many entry lines follow. A design enters the cache only
    // once that many have been read, so a count of 3 with one line gives none.
    const struct {
        const char* name;
        const char* text;
        size_t designs;
    } cases[] = {
        {"an old version loads nothing", " ver 4\n5\t1\t1\t0\t0\t0\t1\n1\t0\t0\t0\t0\n", 0},
        {"no version line: seven-number headers", "5\t1\t1\t0\t0\t0\t1\n1\t0\t0\t0\t0\n", 1},
        {"a header without age takes age 1", " ver 5\n5\t1\t1\t0\t0\t0\n1\t0\t0\t0\t0\n", 1},
        {"a design cut off at the end is dropped", " ver 5\n5\t1\t3\t0\t0\t0\t1\n1\t0\t0\t0\t0\n", 0},
        {"a corrupt count asks for nothing up front", " ver 5\n5\t1\t4000000000\t0\t0\t0\t1\n1\t0\t0\t0\t0\n", 0},
        {"lines without numbers are skipped", " ver 5\n5\t1\t1\t0\t0\t0\t1\nxx\n1\t0\t0\t0\t0\n", 1},
        {"a later old version stops but keeps what was read",
         "5\t1\t1\t0\t0\t0\t1\n1\t0\t0\t0\t0\n ver 3\n6\t1\t1\t0\t0\t0\t1\n1\t0\t0\t0\t0\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GetDesignCache().clear();
        ReadMultiCacheText(c.text);
        EXPECT_EQ(GetDesignCache().size(), c.designs);
    }
    GetDesignCache().clear();
    // Six numbers are accepted without a version line too, and the missing age again becomes 1.
    ReadMultiCacheText("9\t2\t1\t1\t2\t3\n1\t0\t0\t0\t0\n");
    ASSERT_EQ(GetDesignCache().size(), 1u);
    EXPECT_EQ(GetDesignCache().front().age, 1);
}

// ---- Moving multis ----

TEST_F(MultiTest, StepOffsetsByDirectionAndTime) {
    // Here m is the time elapsed in a step of 250. Direction 2 shrinks from 22 to 0, as 22 * (250
    // - 125) / 250 = 11, while direction 0 grows from 0, as 22 * 249 / 250 = 21 after truncation.
    // Odd directions cover twice the distance along one screen axis, so they stand at 22 halfway.
    const struct {
        uint8_t direction;
        int32_t m;
        int32_t x;
        int32_t y;
    } cases[] = {
        {2, 125, 11, 11},  {0, 125, -11, 11}, {3, 125, 0, 22},  {4, 125, -11, 11}, {6, 125, 11, 11},
        {7, 125, 0, 22},   {1, 125, -22, 0},  {5, 125, 22, 0},  {2, 0, 22, 22},    {0, 0, 0, 0},
        {2, 249, 0, 0},    {0, 249, -21, 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << int(c.direction) << " m " << c.m);
        int32_t ox = 0;
        int32_t oy = 0;
        MultiStepOffset(c.direction, c.m, 250, ox, oy);
        EXPECT_EQ(ox, c.x);
        EXPECT_EQ(oy, c.y);
    }
    EXPECT_EQ(MultiStepTime(4), 250u);
    EXPECT_EQ(MultiStepTime(1), 1000u);
    EXPECT_EQ(MultiStepTime(2), 1000u);
    EXPECT_EQ(MultiStepTime(0), 0u);
    EXPECT_EQ(MultiStepTime(200), 250u);  // faster than the table: as 4
}

TEST_F(MultiTest, EastStepsMoveAtTheStartNorthStepsAtTheEnd) {
    CItem* boat = Multi(kHouse, kBoatMulti, 1003, 1000);
    CMultiMoveManagerClientLegacy& manager = GetMultiMoveManager();
    // East: on the new tile at once, drawn back by the offset.
    ASSERT_TRUE(manager.OnMultiMovePacket(kHouse, 4, 2, 2, 1004, 1000, 0, {}));
    // Speed 4 gives a step of 250, so 125 is exactly half of it and the offset is 11.
    manager.MultiMoveUpdateAll(125);
    EXPECT_EQ(boat->x, 1004);
    EXPECT_EQ(boat->extraDrawOffsetX, 11);
    EXPECT_EQ(boat->multiComponents->first->object->x, 1002);
    manager.MultiMoveUpdateAll(125);
    EXPECT_EQ(boat->extraDrawOffsetX, 0);
    // A finished step leaves its record in the manager with speed 0.
    EXPECT_EQ(manager.Find(kHouse)->speed, 0);
    // North: the old tile until the step ends.
    ASSERT_TRUE(manager.OnMultiMovePacket(kHouse, 4, 0, 0, 1004, 999, 0, {}));
    manager.MultiMoveUpdateAll(125);
    EXPECT_EQ(boat->y, 1000);
    EXPECT_EQ(boat->extraDrawOffsetX, -11);
    EXPECT_EQ(boat->extraDrawOffsetY, 11);
    // A new packet mid-step snaps the old step first.
    ASSERT_TRUE(manager.OnMultiMovePacket(kHouse, 2, 0, 0, 1004, 998, 0, {}));
    // The interrupted step is completed to its target 999, not to the 998 of the new packet, whose
    // own northward move comes only at its end.
    EXPECT_EQ(boat->y, 999);
    EXPECT_EQ(boat->extraDrawOffsetY, 0);
    EXPECT_EQ(boat->multiComponents->first->object->y, 999);
}

TEST_F(MultiTest, ACarriedMobileAndThePlayersQueuedStepMoveWithTheShip) {
    CItem* boat = Multi(kHouse, kBoatMulti, 1003, 1000);
    ASSERT_NE(boat, nullptr);
    CItem* sailor = UpdateWorldObject(0x00000123, 400, 0, 0, 1004, 1001, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(sailor, nullptr);
    ASSERT_TRUE(sailor->IsMobile());
    // The player stands on the deck with one queued move north.
    PutPlayerAt(1003, 1001);
    WalkQueue& queue = GetWalkQueue();
    queue.count = 1;
    queue.shownIndex = 0;
    // The queued target 1003, 1000 is given in world coordinates, so it would point off its deck
    // tile once the ship moves unless it is shifted too.
    queue.steps[0] = WalkStep{0, 0, 1, 0, 0, 0, 1003, 1000, 0};
    CMultiMoveManagerClientLegacy& manager = GetMultiMoveManager();
    const std::vector<CarriedObject> load = {{WorldTest::kPlayerSerial, 1004, 1001, 0}, {0x00000123, 1005, 1001, 0},
                                             {0x40009999, 1, 1, 0}};
    ASSERT_TRUE(manager.OnMultiMovePacket(kHouse, 2, 2, 2, 1004, 1000, 0, load));
    const CMultiMoveClientLegacy& record = *manager.Find(kHouse);
    // Absent objects at the front, mobiles at the end; the player's carried place took its queued step.
    ASSERT_EQ(record.carried.size(), 3u);
    EXPECT_EQ(record.carried.front().serial, 0x40009999u);
    EXPECT_EQ(record.carried.back().serial, 0x00000123u);
    // The view already follows the player when the packet arrives, before any update has run.
    EXPECT_EQ(GetViewCentreX(), 1004);
    manager.MultiMoveUpdateAll(500);
    // The queued step's target moved once with the ship; the player stands on it.
    EXPECT_EQ(queue.steps[0].x, 1004);
    EXPECT_EQ(g_player->x, 1004);
    EXPECT_EQ(g_player->y, 1000);
    EXPECT_EQ(sailor->x, 1005);
    EXPECT_EQ(sailor->extraDrawOffsetX, 11);
    manager.MultiMoveUpdateAll(500);
    EXPECT_EQ(queue.steps[0].x, 1004);
    EXPECT_EQ(sailor->extraDrawOffsetX, 0);
    // The record still lists its carried objects after the step has ended.
    EXPECT_EQ(GetMultiMoveManager().FindMovingMultiHolding(*sailor), &record);
    // The walk queue is shared, so the step is withdrawn before it can reach another test.
    queue.count = 0;
    // A multi that is gone creates nothing.
    EXPECT_FALSE(manager.OnMultiMovePacket(0x40005555, 2, 2, 2, 1, 1, 0, {}));
    EXPECT_EQ(manager.Count(), 1u);
}

}  // namespace
