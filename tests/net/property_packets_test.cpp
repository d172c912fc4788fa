// The property-list packets (0xD6, 0xDC, 0xBF 0x10), the context menu's entry message (0xBF 0x14) and the
// moving multi step (0xF6) through the dispatch table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/definitions/multi_collection.h"
#include "gumps/context_menu.h"
#include "gumps/html_box.h"
#include "net/feature_flags.h"
#include "net/login_flow.h"
#include "server_windows/bill_gump.h"
#include "server_windows/shop_gump.h"
#include "support/property_packet_bytes.h"
#include "world/item.h"
#include "world/multi.h"
#include "world/multi_move.h"
#include "world/property_cache.h"
#include "world/property_requests.h"
#include "world/world_objects.h"
#include "world_packet_fixture.h"

namespace {

using TestSupport::Bytes;

// In the request bytes checked further down this serial appears high byte first, as 0x40, 0x00,
// 0x00, 0x10.
constexpr uint32_t kItem = 0x40000010;
constexpr uint32_t kShip = 0x40000020;

class PropertyPackets : public NetWorldTest::WorldPacketFixture {
protected:
    // The cache, the request queue and the feature flags are global and outlive a test, so each
    // test starts by emptying them. The item is placed last, once the base fixture has set up the
    // world.
    void SetUp() override {
        WorldPacketFixture::SetUp();
        GetPropertyCache().Clear();
        GetPropertyRequestQueue() = PropertyRequestQueue();
        GetPropertyRequestQueue().reset = false;
        FeatureFlagsInternal::ResetForTests();
        UpdateWorldObject(kItem, 0x0F00, 0, 1, 1001, 1000, 0, 0, 0, 0, 0, 0, 0);
    }
    // Undoes the global state while the fixture is still up. The multi definitions are cleared
    // last, after the fixture's own teardown.
    void TearDown() override {
        CloseContextMenu();
        GetPropertyCache().Clear();
        GetPropertyRequestQueue() = PropertyRequestQueue();
        GetMultiMoveManager().Clear();
        FeatureFlagsInternal::ResetForTests();
        WorldPacketFixture::TearDown();
        ClearMultiDefinitions();
    }
    // Gives the entry numbers in list order. A serial with no cached list gives an empty result,
    // the same as a list without entries.
    static std::vector<uint32_t> Numbers(uint32_t serial) {
        std::vector<uint32_t> numbers;
        if (const PropertyList* list = GetPropertyCache().Find(serial))
            for (const PropertyEntry& entry : list->entries) numbers.push_back(entry.number);
        return numbers;
    }
};

TEST_F(PropertyPackets, AListReplacesTheCachedOneAndLeavesTheQueue) {
    // Seeds an entry the packet does not contain. If the handler appended instead of replacing,
    // 999 would still be among the numbers.
    GetPropertyCache().AddPropertyEntry(kItem, 1, 999, u"");
    QueuePropertyListRequest(kItem);
    Dispatch(TestSupport::PropertyListPacket(kItem, 7, {{1000001, u""}, {1000002, u"5\tx"}}));
    EXPECT_EQ(Numbers(kItem), (std::vector<uint32_t>{1000001, 1000002}));
    EXPECT_EQ(GetPropertyCache().Find(kItem)->revision, 7);
    EXPECT_EQ(GetPropertyCache().Find(kItem)->entries[1].arguments, u"5\tx");
    // The list is the answer to the waiting request, so the request must be gone or it would be
    // asked again.
    EXPECT_TRUE(GetPropertyRequestQueue().requests.empty());
}

/// The texts of a bill's shown line names, top down.
std::vector<std::u16string> BillNames(const CBillGump& bill) {
    // Inserting at the front reverses the child order, which turns the gump's list into top-down
    // order. The kind name is checked before the cast because a bill has other children too.
    std::vector<std::u16string> names;
    for (CGump* child = bill.firstChild; child != nullptr; child = child->next)
        if (child->visible != 0 && std::string(child->kindName) == "HTMLBox")
            names.insert(names.begin(), static_cast<HTMLBox*>(child)->text.c_str());
    return names;
}

TEST_F(PropertyPackets, AListRenamesTheLineOfASellBill) {
    auto* shop = new CShopGump(0, 0, nullptr, {{kItem, 0x0F00, 0, 2, 4, "dagger"}});
    CGump::Attach(shop, nullptr);
    // Puts one piece of row 0 on the bill, so there is a line to rename.
    shop->AdjustSellQuantity(0, 1);
    ASSERT_NE(shop->Bill(), nullptr);
    ASSERT_EQ(BillNames(*shop->Bill()), std::vector<std::u16string>{u"dagger at 4gp"});
    Dispatch(TestSupport::PropertyListPacket(kItem, 7, {{1000001, u""}}));
    // The expected text is built after the list is cached, so it contains the list's title.
    const std::u16string titled = ShopRowName(kItem, "dagger", 4);
    // Guards the next check: if the list had not changed the name, an untouched bill line would
    // match as well.
    EXPECT_NE(titled, u"dagger at 4gp");
    EXPECT_EQ(BillNames(*shop->Bill()), std::vector<std::u16string>{titled}) << "the bill shows the list's title";
    delete shop;
}

TEST_F(PropertyPackets, ANewerFormatIsIgnoredAndLongArgumentsAreCut) {
    // The last argument is the packet's format number. With 2 the whole packet is dropped and no
    // list is cached.
    Dispatch(TestSupport::PropertyListPacket(kItem, 7, {{1000001, u""}}, 2));
    EXPECT_EQ(GetPropertyCache().Find(kItem), nullptr);
    const std::u16string longText(600, u'a');
    Dispatch(TestSupport::PropertyListPacket(kItem, 7, {{1000001, longText}}));
    // The 600 characters are cut to 511 and the entry is kept, so an overlong argument does not
    // cost the list.
    EXPECT_EQ(GetPropertyCache().Find(kItem)->entries[0].arguments.size(), 511u);
}

TEST_F(PropertyPackets, EveryTruncationOfAListIsSafe) {
    const Bytes whole = TestSupport::PropertyListPacket(kItem, 3, {{1000001, u"ab"}, {1000002, u"cd"}});
    // Starts at 3 bytes, the id and the two length bytes, and stops one short of the whole packet.
    for (size_t size = 3; size < whole.size(); ++size) {
        Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        // The length field is rewritten to the cut size, so the packet agrees with itself and the
        // handler's own reads meet the early end. A cut of 20 bytes gets 0 and 20 here.
        cut[1] = static_cast<uint8_t>(size >> 8);
        cut[2] = static_cast<uint8_t>(size);
        Dispatch(cut);
        // The cache is not emptied between rounds, so this bounds what may be left after any cut:
        // never more than the two entries of the whole list.
        EXPECT_LE(GetPropertyCache().GetPropertyEntryCount(kItem), 2) << size;
    }
}

TEST_F(PropertyPackets, RevisionNoticesSetOrClearTheBatchFlag) {
    // No list is cached for the item, so the notice's revision cannot match and a request is
    // queued. This form also turns the batch flag on.
    Dispatch(TestSupport::PropertyRevisionPacket(kItem, 2));
    EXPECT_TRUE(GetPropertyRequestQueue().batch);
    EXPECT_EQ(GetPropertyRequestQueue().requests.count(kItem), 1u);
    // The general-information form counts only with feature bit 5.
    GetPropertyRequestQueue().requests.clear();
    Dispatch(TestSupport::GeneralPropertyNoticePacket(kItem, 3));
    // Still true from the first notice: without the feature bit the general form is ignored, so it
    // neither queues a request nor touches the flag.
    EXPECT_TRUE(GetPropertyRequestQueue().batch);
    EXPECT_TRUE(GetPropertyRequestQueue().requests.empty());
    // 0x20 is 1 << 5, the feature bit the general form needs. The same notice now queues the item
    // and turns batch off.
    SetCharacterListFlags(0x20);
    Dispatch(TestSupport::GeneralPropertyNoticePacket(kItem, 3));
    EXPECT_FALSE(GetPropertyRequestQueue().batch);
    EXPECT_EQ(GetPropertyRequestQueue().requests.count(kItem), 1u);
    // An equal revision asks nothing.
    GetPropertyRequestQueue().requests.clear();
    // Caches revision 3, so the notice after it names a revision that is already held.
    Dispatch(TestSupport::PropertyListPacket(kItem, 3, {{1000001, u""}}));
    Dispatch(TestSupport::PropertyRevisionPacket(kItem, 3));
    EXPECT_TRUE(GetPropertyRequestQueue().requests.empty());
}

TEST_F(PropertyPackets, ALateAnswerStillFillsTheCache) {
    // The request is sent in the world, so the flag is set for this test and put back below, as
    // the login flow is global.
    GetLoginFlow().inWorld = true;
    QueuePropertyListRequest(kItem);
    BuildPropertyListRequests();
    ASSERT_EQ(packets_.packets.size(), 1u);
    // With the queue emptied, the list arrives unasked as far as the queue knows. The handler must
    // store it all the same.
    GetPropertyRequestQueue().requests.clear();  // expired meanwhile
    Dispatch(TestSupport::PropertyListPacket(kItem, 1, {{1000001, u""}}));
    GetLoginFlow().inWorld = false;
    EXPECT_EQ(GetPropertyCache().GetPropertyEntryCount(kItem), 1);
}

TEST_F(PropertyPackets, TheContextMenuAnswersOnlyTheSerialAskedAbout) {
    SetCharacterListFlags(0x08);
    RequestContextMenu(kItem);
    ASSERT_EQ(packets_.packets.size(), 1u);
    // The id, the length 9, the subcommand 0x0013 and the serial: 1 + 2 + 2 + 4 = 9 bytes.
    EXPECT_EQ(packets_.packets[0], (Bytes{0xBF, 0x00, 0x09, 0x00, 0x13, 0x40, 0x00, 0x00, 0x10}));
    // An answer for another serial must open nothing, and it must not use up the request, since
    // the right answer still works below.
    Dispatch(TestSupport::ContextMenuPacket(kItem + 1, {{1, 10, 0, 0}}));
    EXPECT_EQ(GetContextMenu(), nullptr);
    Dispatch(TestSupport::ContextMenuPacket(kItem, {{1, 10, 0, 0}, {2, 11, 0x21, 0x0481}, {3, 12, 0x84, 0}}));
    ASSERT_NE(GetContextMenu(), nullptr);
    const auto& entries = GetContextMenuEntries();
    ASSERT_EQ(entries.size(), 3u);
    // The packet carries the small number 10, and the entry holds 3000000 + 10.
    EXPECT_EQ(entries[0].number, 3000010);
    EXPECT_EQ(entries[1].hue, 0x0481);
    EXPECT_EQ(entries[2].tag, 3);
    // Showing the menu does not end the request; it still counts as pending while the menu is
    // open.
    EXPECT_TRUE(IsContextMenuPending());
    // Without the server's flag nothing is asked.
    CloseContextMenu();
    SetCharacterListFlags(0);
    RequestContextMenu(kItem);
    // Still the one packet from the first request, so the second call sent nothing.
    EXPECT_EQ(packets_.packets.size(), 1u);
}

TEST_F(PropertyPackets, AShipStepPassesFacingThenDirection) {
    auto ship = std::make_shared<KZMultiCollection>(0x40, 2);
    ship->SetComponent(0, 0x3E4E, 0, 0, 0, false, false, {}, nullptr);
    ship->SetComponent(1, 0x3E50, 1, 0, 0, false, false, {}, nullptr);
    // The definition is registered before the object that uses it, under the same 0x40 that
    // UpdateWorldObject gets as its graphic.
    AddMultiDefinition(0x40, ship);
    ASSERT_NE(UpdateWorldObject(kShip, 0x40, 0, 1, 1002, 1002, 0, 0, 0, 0, 0, kWorldObjectKindMulti, 0), nullptr);
    // Facing 6 and direction 2 differ so that swapping them would show in the record.
    Dispatch(TestSupport::MovingMultiPacket(kShip, 2, 6, 2, 1003, 1002, 0, {{kItem, 1002, 1000, 0}}));
    const CMultiMoveClientLegacy* record = GetMultiMoveManager().Find(kShip);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->facing, 6);
    EXPECT_EQ(record->direction, 2);
    EXPECT_EQ(record->speed, 2);
    ASSERT_EQ(record->carried.size(), 1u);
    // A count past the packet's end drops it whole.
    Bytes lying = TestSupport::MovingMultiPacket(kShip, 4, 0, 0, 1, 1, 0, {});
    // With nothing carried the packet ends in its count, so the last byte now claims five entries
    // that are not there.
    lying[lying.size() - 1] = 5;
    Dispatch(lying);
    // The bad packet carried speed 4. The record keeps 2, so nothing was applied before the count
    // was found wrong.
    EXPECT_EQ(GetMultiMoveManager().Find(kShip)->speed, 2);
}

}  // namespace
