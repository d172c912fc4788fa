// Using and picking up world objects, and whether the player can see an object.
#include "world/object_actions.h"

#include <gtest/gtest.h>

#include <vector>

#include "world/container.h"
#include "world/drag_record.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"
#include "world/world_objects.h"
#include "world_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kItem = 0x40000000;
constexpr uint16_t kPlain = 0x0F00;
constexpr uint16_t kGold = 0x0EED;
constexpr uint16_t kBag = 0x0E75;
constexpr uint16_t kMap = 0x14EB;
constexpr uint16_t kWall = 0x0080;

// Builds the expected five bytes: the id, then the serial with its high byte first. Serial
// 0x40000101 with id 0x06 gives 06 40 00 01 01.
Bytes Request(uint8_t id, uint32_t serial) {
    return {id, static_cast<uint8_t>(serial >> 24), static_cast<uint8_t>(serial >> 16),
            static_cast<uint8_t>(serial >> 8), static_cast<uint8_t>(serial)};
}
// The amount follows the serial, also high byte first, so 25 is sent as 00 19.
Bytes PickUp(uint32_t serial, uint16_t amount) {
    Bytes bytes = Request(0x07, serial);
    bytes.push_back(static_cast<uint8_t>(amount >> 8));
    bytes.push_back(static_cast<uint8_t>(amount));
    return bytes;
}

// What the seams were asked.
struct Asked {
    std::vector<std::pair<int32_t, uint32_t>> scrollTargets;
    std::vector<uint32_t> amountWindows;
    std::vector<uint32_t> targetListRemovals;
    int pictures = 0;
    bool shift = false;
};
Asked g_asked;

class ObjectActions : public WorldTest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        g_asked = Asked();
        // Shift is read at the moment of the call, so a test can press it halfway through by
        // setting the flag.
        GetWorldBoundary().isShiftDown.StandIn([] { return g_asked.shift; });
        GetWorldBoundary().openAmountWindow.StandIn([](CItem& item) -> CGump* {
            g_asked.amountWindows.push_back(item.serial);
            return nullptr;
        });
        GetWorldBoundary().createDragPicture.StandIn([] { ++g_asked.pictures; });
        GetWorldBoundary().removeFromTargetLists.StandIn(
            [](CItem& item) { g_asked.targetListRemovals.push_back(item.serial); });
        GetWorldBoundary().startScrollTarget.StandIn([](int32_t kind, uint32_t serial) {
            g_asked.scrollTargets.push_back({kind, serial});
        });
        SetTile(kGold, kTileFlagStackable);
        SetTile(kBag, kTileFlagContainer);
        SetTile(kMap, kTileFlagMap);
        SetTile(kWall, kTileFlagImpassable, 20);
        // The last used objects outlive a test. One test expects the bandage serial to be 0 until
        // a bandage is used.
        ClearLastUsedObjects();
    }
    void TearDown() override {
        GetWorldBoundary().Reset();
        ClearDragRecord();
        WorldFixture::TearDown();
    }
    static CItem* Ground(uint32_t serial, uint16_t graphic, int x, int y, uint16_t amount = 1) {
        CItem* item = UpdateWorldObject(serial, graphic, 0, amount, x, y, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_NE(item, nullptr);
        return item;
    }

    // Gathers packets for the whole life of the test. A test clears the list before a step whose
    // packets it wants to see alone.
    WorldTest::PacketCatcher sent_;
};

TEST_F(ObjectActions, UsingSendsTheUseRequestExceptForScrollsWhichWaitForATarget) {
    // Graphics 3826 and 3834 lie just outside the scroll range and are used in the ordinary way.
    // Within it the kind does not follow the number: 3831 and 3832 take 2, but 3833 takes 0 like
    // 3829 and 3830.
    const struct {
        uint16_t graphic;
        int32_t targetKind;  // -1: the use request goes out
    } cases[] = {{899, 2},  {3831, 2}, {3832, 2}, {3827, 1}, {3828, 1}, {3829, 0},
                 {3830, 0}, {3833, 0}, {3826, -1}, {3834, -1}, {kPlain, -1}, {kMap, -1}};
    uint32_t serial = kItem | 0x100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.graphic);
        sent_.packets.clear();
        g_asked.scrollTargets.clear();
        // Each case gets a new serial, so a leftover from the case before cannot pass for this
        // one's last used object.
        CItem* item = Ground(++serial, c.graphic, 1001, 1000);
        UseObject(item);
        if (c.targetKind < 0) {
            EXPECT_EQ(sent_.packets, std::vector<Bytes>{Request(0x06, serial)});
            EXPECT_TRUE(g_asked.scrollTargets.empty());
        } else {
            EXPECT_TRUE(sent_.packets.empty());
            EXPECT_EQ(g_asked.scrollTargets, (std::vector<std::pair<int32_t, uint32_t>>{{c.targetKind, serial}}));
        }
        // The last used object is noted on both paths, even when a scroll is still waiting for its
        // target and nothing was sent.
        EXPECT_EQ(GetLastUsedObjects().serial, serial);
        EXPECT_EQ(GetLastUsedObjects().graphic, c.graphic);
    }
    EXPECT_EQ(GetLastUsedObjects().bandageSerial, 0u);
    CItem* bandage = Ground(kItem | 0x200, kBandageGraphic, 1001, 1000);
    UseObject(bandage);
    EXPECT_EQ(GetLastUsedObjects().bandageSerial, kItem | 0x200);

    // A static is no server object, and nothing is nothing.
    sent_.packets.clear();
    // A static leaves the last used object as it was, so the bandage is still there at the end.
    CObj* rock = AllocStaticObj(kPlain);
    UseObject(rock);
    rock->Release();
    UseObject(nullptr);
    EXPECT_TRUE(sent_.packets.empty());
    EXPECT_EQ(GetLastUsedObjects().serial, kItem | 0x200);
}

TEST_F(ObjectActions, AStackAsksForTheAmountUnlessShiftOrAnAmountSaysHowMuch) {
    CItem* stack = Ground(kItem | 1, kGold, 1001, 1000, 100);
    // Amount 0 means that none was chosen yet. With a stack of 100 and no Shift, that leads to the
    // question instead of a packet.
    PickUpObject(stack, 0);
    EXPECT_EQ(g_asked.amountWindows, std::vector<uint32_t>{kItem | 1});
    EXPECT_TRUE(sent_.packets.empty());
    EXPECT_EQ(FindObjBySerial(kItem | 1), stack) << "the stack stays until an amount is chosen";
    EXPECT_FALSE(IsHoldingObject());

    // The whole stack of 100 leaves the world although only 25 were asked for.
    PickUpObject(stack, 25);
    EXPECT_EQ(sent_.packets, std::vector<Bytes>{PickUp(kItem | 1, 25)});
    EXPECT_EQ(FindObjBySerial(kItem | 1), nullptr) << "the picked item leaves the world at once";
    EXPECT_EQ(g_asked.pictures, 1);
    EXPECT_TRUE(IsHoldingObject());
    EXPECT_TRUE(g_dragPending);

    sent_.packets.clear();
    g_asked.shift = true;
    CItem* other = Ground(kItem | 2, kGold, 1002, 1001, 7);
    // Amount 0 with Shift held is turned into the item's own amount, so the packet carries 7.
    PickUpObject(other, 0);
    EXPECT_EQ(sent_.packets, std::vector<Bytes>{PickUp(kItem | 2, 7)}) << "Shift takes the whole stack";
    EXPECT_EQ(g_asked.amountWindows.size(), 1u);
    // The record holds what puts the item back if the server refuses.
    EXPECT_TRUE(g_dragRecord.active);
    EXPECT_EQ(g_dragRecord.serial, kItem | 2);
    EXPECT_EQ(g_dragRecord.graphic, kGold);
    EXPECT_EQ(g_dragRecord.amount, 7);
    EXPECT_EQ(g_dragRecord.x, 1002);
    EXPECT_EQ(g_dragRecord.y, 1001);
    EXPECT_EQ(g_dragRecord.tileFlags, kTileFlagStackable);
    EXPECT_FALSE(g_dragRecord.inContainer);
    EXPECT_FALSE(g_dragRecord.worn);
    // The first stack appears twice because the target lists are told even by the call that only
    // opened the amount window.
    EXPECT_EQ(g_asked.targetListRemovals, (std::vector<uint32_t>{kItem | 1, kItem | 1, kItem | 2}));
}

TEST_F(ObjectActions, APickUpRemembersItsContainerOrWearerAndNeverTakesAMount) {
    CItem* bag = Ground(kItem | 0x10, kBag, 1001, 1000);
    ASSERT_TRUE(bag->IsContainer());
    CItem* inside = AddObjectToContainer(kItem | 0x11, kPlain, 0, 1, 30, 40, bag->serial, 0);
    ASSERT_NE(inside, nullptr);
    // The graphic is not stackable, so amount 0 picks the item up directly.
    PickUpObject(inside, 0);
    EXPECT_TRUE(g_dragRecord.inContainer);
    EXPECT_EQ(g_dragRecord.containerSerial, kItem | 0x10);
    // For an item in a container the record keeps the place inside it, here x 30, not the bag's x
    // of 1001 in the world.
    EXPECT_EQ(g_dragRecord.x, 30);
    EXPECT_EQ(static_cast<CContainer*>(bag)->CountContents(), 0);

    CItem* shirt = CreateWornItem(kItem | 0x12, kPlain, 0);
    ASSERT_TRUE(CMobile::Equip(shirt, g_player, 5));
    PickUpObject(shirt, 0);
    EXPECT_TRUE(g_dragRecord.worn);
    EXPECT_EQ(g_dragRecord.wearerSerial, g_player->serial);
    EXPECT_EQ(g_dragRecord.layer, 5);
    // The worn item is taken off at once, without waiting for an answer, so the record's wearer
    // and layer are what is left to tell where it was.
    EXPECT_EQ(g_player->GetEquipment(5), nullptr);

    sent_.packets.clear();
    CItem* horse = CreateWornItem(kItem | 0x13, kPlain, 0);
    ASSERT_TRUE(CMobile::Equip(horse, g_player, kMountLayer));
    // The mount layer is refused before anything changes: no packet, no unequipping, and the
    // record still describes the shirt.
    PickUpObject(horse, 0);
    EXPECT_TRUE(sent_.packets.empty()) << "a mount is never picked up";
    EXPECT_EQ(g_player->GetEquipment(kMountLayer), horse);
    EXPECT_EQ(g_dragRecord.serial, kItem | 0x12) << "the record is untouched";
}

TEST_F(ObjectActions, ThePlayerSeesWithinTwoTilesInLineOfSightAndThroughContainersOutermostPlace) {
    // The player stands at 1000, 1000, so x 1002 is the last tile within reach and x 1003 the
    // first beyond it.
    CItem* near = Ground(kItem | 0x20, kPlain, 1002, 1000);
    CItem* far = Ground(kItem | 0x21, kPlain, 1003, 1000);
    CItem* hidden = Ground(kItem | 0x22, kPlain, 1000, 1002);
    CItem* wall = Ground(kItem | 0x23, kWall, 1000, 1001);  // between the player and `hidden`
    CItem* bag = Ground(kItem | 0x24, kBag, 1001, 1001);
    // The 10, 10 is a place inside the bag. Measured as world coordinates it would be far out of
    // range, so the check has to use the bag's own tile.
    CItem* inBag = AddObjectToContainer(kItem | 0x25, kPlain, 0, 1, 10, 10, bag->serial, 0);
    // This bag lies at x 997, three tiles away, and its contents are out of reach with it.
    CItem* farBag = Ground(kItem | 0x26, kBag, 997, 1000);
    CItem* inFarBag = AddObjectToContainer(kItem | 0x27, kPlain, 0, 1, 10, 10, farBag->serial, 0);
    CItem* pack = CreateWornItem(kItem | 0x28, kBag, 0);
    ASSERT_TRUE(CMobile::Equip(pack, g_player, 21));
    // The pack is worn and so has no tile of its own to go by; its contents count as being where
    // the wearer is.
    CItem* inPack = AddObjectToContainer(kItem | 0x29, kPlain, 0, 1, 10, 10, pack->serial, 0);
    ASSERT_NE(inBag, nullptr);
    ASSERT_NE(inFarBag, nullptr);
    ASSERT_NE(inPack, nullptr);
    const struct {
        const char* what;
        const CObj* object;
        bool seen;
    } cases[] = {
        {"two tiles away", near, true},
        {"three tiles away", far, false},
        {"behind an impassable item", hidden, false},
        {"in a bag beside the player", inBag, true},
        {"in a bag three tiles away", inFarBag, false},
        {"in the player's backpack", inPack, true},
        {"the player", g_player, true},
        {"nothing", nullptr, false},
    };
    for (const auto& c : cases) EXPECT_EQ(CanPlayerSeeObject(c.object), c.seen) << c.what;
    // Sight is worked out anew from the items now in the world, so removing the wall opens the
    // line to the same object.
    wall->Release();
    EXPECT_TRUE(CanPlayerSeeObject(hidden)) << "with the wall gone";
}

}  // namespace
