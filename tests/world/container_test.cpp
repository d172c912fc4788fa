// Tests of the item classes that hold state: map pins and the map's use, both spellbook forms, the top of a
// tile, and placement ghosts.
#include <gtest/gtest.h>

#include <vector>

#include "net/feature_flags.h"
#include "world/container.h"
#include "world/map_item.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/preview_object.h"
#include "world/spellbook.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"
#include "world/world_objects.h"
#include "world_fixture.h"

namespace {

using WorldTest::PacketCatcher;
using WorldTest::WorldFixture;

// Makes world objects, mostly through UpdateWorldObject, and checks what their own classes add:
// pin lists, packets sent on use, spell numbers, tile heights and the list of ghosts. SetTile
// supplies the flags and heights that these results depend on, and the objects stand near (1001,
// 1001) on the fixture's flat map. Feature flags are global, so they are reset after each test
// here.
constexpr uint32_t kItem = 0x40000000;
constexpr uint16_t kMapGraphic = 0x14EB;

class ContainerTest : public WorldFixture {
protected:
    void TearDown() override {
        FeatureFlagsInternal::ResetForTests();
        WorldFixture::TearDown();
    }

    // The tile flag is set before the object is made, so that it comes out as a map item. The cast
    // is not checked at run time, and a failed EXPECT only records the failure and goes on.
    static CMapItem* Map() {
        SetTile(kMapGraphic, kTileFlagMap);
        CItem* map = UpdateWorldObject(kItem | 1, kMapGraphic, 0, 1, 1001, 1001, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_TRUE(map != nullptr && map->IsMapItem());
        return static_cast<CMapItem*>(map);
    }
    static std::vector<std::pair<int, int>> Pins(const CMapItem& map) {
        std::vector<std::pair<int, int>> pins;
        for (const CMapItem::Pin& pin : map.pins)
            pins.emplace_back(pin.x, pin.y);
        return pins;
    }
};

TEST_F(ContainerTest, PinCommandsEditTheListAndIgnoreIndexesWithoutAPin) {
    CMapItem* map = Map();
    using PinList = std::vector<std::pair<int, int>>;
    // The steps run on one map, so a row starts from the previous row's result and their order
    // matters. Command 1 appends whatever the index, 2 inserts before the index, 3 replaces, 4
    // removes, 5 empties the list, and 6 changes nothing. Inserting at 3 into three pins appends,
    // while 5 into four is ignored.
    const struct {
        int32_t command, index;
        uint16_t x, y;
        PinList after;
    } steps[] = {
        {1, 0, 10, 10, {{10, 10}}},
        {1, 9, 20, 20, {{10, 10}, {20, 20}}},
        {2, 0, 5, 5, {{5, 5}, {10, 10}, {20, 20}}},
        {2, 3, 30, 30, {{5, 5}, {10, 10}, {20, 20}, {30, 30}}},
        {2, 5, 99, 99, {{5, 5}, {10, 10}, {20, 20}, {30, 30}}},
        {3, 1, 11, 12, {{5, 5}, {11, 12}, {20, 20}, {30, 30}}},
        {3, 4, 99, 99, {{5, 5}, {11, 12}, {20, 20}, {30, 30}}},
        {3, -1, 99, 99, {{5, 5}, {11, 12}, {20, 20}, {30, 30}}},
        {4, 0, 0, 0, {{11, 12}, {20, 20}, {30, 30}}},
        {4, 3, 0, 0, {{11, 12}, {20, 20}, {30, 30}}},
        {6, 0, 1, 1, {{11, 12}, {20, 20}, {30, 30}}},
        {5, 0, 0, 0, {}},
        {4, 0, 0, 0, {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "command " << step.command << " index " << step.index);
        map->EditPins(step.command, step.index, step.x, step.y);
        EXPECT_EQ(Pins(*map), step.after);
    }
}

TEST_F(ContainerTest, UsingAMapRaisesItsCourseGumpOrAsksTheServer) {
    CMapItem* map = Map();
    PacketCatcher catcher;
    map->Use();
    ASSERT_EQ(catcher.packets.size(), 1u);
    // The command byte is followed by the object's serial, kItem | 1, highest byte first.
    EXPECT_EQ(catcher.packets[0], (std::vector<uint8_t>{0x06, 0x40, 0, 0, 1}));
    // Returning true reports the use as handled, so the packet count stays at 1.
    GetWorldBoundary().raiseCourseGump.StandIn([](CMapItem&) { return true; });
    map->Use();
    EXPECT_EQ(catcher.packets.size(), 1u);
}

TEST_F(ContainerTest, SpellbooksCountTheirSpellsInTheirForm) {
    CItem* object = UpdateWorldObject(kItem | 2, 3643, 0, 1, 1001, 1001, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_TRUE(object != nullptr && object->IsSpellbook());
    auto* book = static_cast<CSpellbook*>(object);
    // The array differs from the scrolls in both length and values, so an answer shows which form
    // it came from.
    book->spells = {7, 9};
    // Added out of order as 5, 1, 3, while the checks below find 1 first and 5 last: spells are
    // read in ascending order.
    for (uint16_t amount : {5, 1, 3})
        AddObjectToContainer(kItem | (10 + amount), 0x1F2E, 0, amount, 0, 0, kItem | 2, 0);
    // The older form: the scrolls inside, by amount.
    EXPECT_EQ(book->GetSpellCount(), 3);
    EXPECT_EQ(book->GetSpellAt(0), 1);
    EXPECT_EQ(book->GetSpellAt(2), 5);
    EXPECT_EQ(book->GetSpellAt(3), -1);
    EXPECT_EQ(book->GetSpellAt(-1), -1);
    // The newer form: the array.
    SetCharacterListFlags(0x20);
    EXPECT_EQ(book->GetSpellCount(), 2);
    EXPECT_EQ(book->GetSpellAt(1), 9);
    EXPECT_EQ(book->GetSpellAt(2), -1) << "the index equal to the length";
}

TEST_F(ContainerTest, TheTopOfATileIsTheHighestObjectThatIsShownThere) {
    EXPECT_EQ(GetTopZAt(1003, 1003), 0) << "an empty tile of a flat map";
    SetTile(0x0C00, 0, 5);
    SetTile(0x0C01, 0, 12);
    UpdateWorldObject(kItem | 3, 0x0C00, 0, 1, 1003, 1003, 10, 0, 0, 0, 0, 0, 0);
    // The top is altitude plus tile height: 10 + 5 = 15, and for the next object 20 + 12 = 32.
    EXPECT_EQ(GetTopZAt(1003, 1003), 15);
    CItem* high = UpdateWorldObject(kItem | 4, 0x0C01, 0, 1, 1003, 1003, 20, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(GetTopZAt(1003, 1003), 32);
    high->Unplace();  // hidden
    // The hidden object still exists but no longer counts, so the lower one is the top again.
    EXPECT_EQ(GetTopZAt(1003, 1003), 15);
    EXPECT_EQ(GetTopZAt(1004, 1003), 0);
    UpdateWorldObject(kItem | 5, 0x0C00, 0, 1, 1005, 1005, -127, 0, 0, 0, 0, 0, 0);
    // With the height at 0 the result comes from the altitude alone.
    SetTile(0x0C00, 0, 0);
    EXPECT_EQ(GetTopZAt(1005, 1005), 0) << "-127 is taken as 0";
}

TEST_F(ContainerTest, GhostsLieOnTheTopOfTheirTileAndLeaveTheirListWhenDeleted) {
    SetTile(0x0C00, 0, 7);
    // Altitude 0 plus height 7 makes the top on which the first ghost must lie.
    UpdateWorldObject(kItem | 6, 0x0C00, 0, 1, 1002, 1002, 0, 0, 0, 0, 0, 0, 0);
    // The constructor links the ghost at the head of the list and places it, so the newest comes
    // first.
    auto* first = new CPreviewObj(0x0C01, 1002, 1002, 0x0021, 1);
    auto* second = new CPreviewObj(0x0C02, 1003, 1002, 0, 1);
    EXPECT_EQ(PreviewListHead, second);
    EXPECT_EQ(second->previewNext, first);
    EXPECT_EQ(first->z, 7);
    EXPECT_EQ(first->drawHue, 0x0021);
    EXPECT_TRUE(first->IsPreview());
    EXPECT_EQ(first->detached, 0);
    EXPECT_NE(first->placed, 0);
    EXPECT_EQ(GetDrawItemSerial(*first), 0u);
    // Releasing the head must move the list on to the older ghost, and releasing the last must
    // leave it null. Neither pointer is used after its release.
    second->Release();
    EXPECT_EQ(PreviewListHead, first);
    first->Release();
    EXPECT_EQ(PreviewListHead, nullptr);
}

}  // namespace
