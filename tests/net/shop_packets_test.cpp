// Tests of the shop and bill windows through the packets: the stock (0x3C), its prices (0x74) and art 48
// (0x24) open a buy window with its bill; rows, hit bands and row texts; double clicks, Shift and the bill's
// buttons; the exact bills (0x3B, 0x9F) and the answers; stock changes; the gold of 0x11; a sale; and the
// whole purchase over the loopback test peer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "assets/legacy/localisation.h"
#include "frame/boundary_wiring.h"
#include "gumps/button_gump.h"
#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "net/game_connection.h"
#include "net/login_flow.h"
#include "server_windows/bill_gump.h"
#include "server_windows/shop_gump.h"
#include "support/localised_folder.h"
#include "support/shop_packet_bytes.h"
#include "support/status_packet_bytes.h"
#include "support/test_peer.h"
#include "world/container.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/property_cache.h"
#include "world/tile_data.h"
#include "world_packet_fixture.h"

namespace {

using TestSupport::Bytes;
using TestSupport::TestPeer;

constexpr uint32_t kVendor = 0x00000200;
constexpr uint32_t kStock = 0x40000D00;
constexpr uint32_t kResale = 0x40000D01;
constexpr uint32_t kDagger = 0x40000D10;
constexpr uint32_t kBread = 0x40000D11;
constexpr uint32_t kShield = 0x40000D20;
constexpr uint16_t kStockGraphic = 11000;
constexpr uint16_t kPlainGraphic = 0x0F52;

bool g_shift = false;

Bytes DeletePacket(uint32_t serial) {
    Bytes b = {0x1D};
    TestSupport::Put32(b, serial);
    return b;
}

/// The packets that open the vendor's buy window: its stock, the prices and art 48.
std::vector<Bytes> OpeningPackets(uint16_t daggers = 30) {
    return {TestSupport::ContainerContentsPacket({{kDagger, kPlainGraphic, 0, daggers, 0, 0, kStock, 0},
                                                  {kBread, kPlainGraphic, 0, 20, 1, 0, kStock, 0}}),
            TestSupport::ContainerContentsPacket({{kShield, kPlainGraphic, 0, 1, 0, 0, kResale, 0}}),
            TestSupport::VendorPricesPacket(kStock, {{12, "Dagger"}, {3, "bread"}}),
            TestSupport::VendorPricesPacket(kResale, {{320, "an old shield"}}),
            TestSupport::OpenGumpPacket(kVendor, 48)};
}

Bytes VendorPacket() {
    TestSupport::MobileFields m;
    m.serial = kVendor;
    m.x = 1001;
    m.y = 1000;
    return TestSupport::MobileIncomingPacket(0x78, m, {{kStock, kStockGraphic, 26, 0}, {kResale, kStockGraphic, 27, 0}});
}

class ShopPackets : public NetWorldTest::WorldPacketFixture {
protected:
    void SetUp() override {
        WorldPacketFixture::SetUp();
        WireShopWindows();
        SetTile(kStockGraphic, kTileFlagContainer);
        std::strcpy(EditStaticTileRecord(kPlainGraphic)->name, "dagger");
        g_shift = false;
        GetGumpBoundary().isShiftDown.StandIn([] { return g_shift; });
        g_loginChoices.characterName = "Bob";
        Dispatch(VendorPacket());
        ASSERT_NE(FindObjBySerial(kVendor), nullptr);
    }
    void TearDown() override {
        while (TopGumpList != nullptr) delete TopGumpList;
        g_loginChoices = LoginChoices();
        WorldPacketFixture::TearDown();
    }
    static CShopGump* Open(uint16_t daggers = 30) {
        for (const Bytes& packet : OpeningPackets(daggers)) Dispatch(packet);
        const std::vector<CShopGump*> shops = OpenShopWindows();
        return shops.empty() ? nullptr : shops.front();
    }
    /// A double click on a local point of the shop.
    static void DoubleClick(CShopGump* shop, int px, int py) {
        shop->OnLeftDown(px, py);
        shop->OnLeftUp(px, py);
        shop->OnLeftDown(px, py);
        shop->OnLeftUp(px, py);
    }
    /// Signs the bill frame by frame; the frames it took.
    static int Sign(CBillGump* bill) {
        bill->Accept();
        int frames = 0;
        while (bill->signing && frames < 100) {
            bill->Tick();
            ++frames;
        }
        return frames;
    }
    static size_t Contents(uint32_t serial) {
        return static_cast<size_t>(static_cast<CContainer*>(FindObjBySerial(serial))->CountContents());
    }
};

TEST_F(ShopPackets, StockPricesAndArtFortyEightOpenABuyWindowWithItsBill) {
    CShopGump* shop = Open();
    ASSERT_NE(shop, nullptr);
    EXPECT_STREQ(shop->kindName, "shop gump");
    EXPECT_FALSE(shop->SellMode());
    EXPECT_EQ(shop->x, 150);
    EXPECT_EQ(shop->y, 5);
    CBillGump* bill = shop->Bill();
    ASSERT_NE(bill, nullptr);
    EXPECT_STREQ(bill->kindName, "bill gump");
    EXPECT_EQ(bill->x, 150 + 170);
    EXPECT_EQ(bill->y, 5 + 214);
    EXPECT_EQ(ShopCompanionWindow(shop), bill);
    EXPECT_EQ(FindObjBySerial(kVendor)->attachedGump1, shop);
    // The layer-26 items in content order, then the layer-27 item.
    const std::vector<CShopGump::Row> rows = shop->Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].serial, kDagger);
    EXPECT_EQ(rows[1].serial, kBread);
    EXPECT_EQ(rows[2].serial, kShield);
    EXPECT_EQ(rows[2].layer, 27);
    EXPECT_EQ(ShopRowName(kDagger, shop->RowNameText(rows[0]), shop->RowPrice(rows[0])), u"Dagger at 12gp");
    EXPECT_TRUE(shop->hasSelection) << "the first row starts selected";
    EXPECT_EQ(shop->selected.serial, kDagger);
    // Bands of 44 + 18 from the list's top (58): y 120 is the first row's last, 121 the second's first.
    EXPECT_EQ(shop->RowAt(100, 120), 0);
    EXPECT_EQ(shop->RowAt(100, 121), 1);
    EXPECT_EQ(shop->RowAt(100, 57), -1) << "above the list";
    EXPECT_EQ(shop->RowAt(20, 100), -1) << "left of the list";
    EXPECT_EQ(shop->RowAt(100, 236), 2) << "the list's last line, in the third row's band";
    EXPECT_EQ(shop->RowAt(100, 237), -1) << "below the list";
    // The window shows the stock's serials to the property requests.
    EXPECT_TRUE(IsSerialInShopOrBillGump(kDagger));
    EXPECT_FALSE(IsSerialInShopOrBillGump(kShield)) << "only the layer-26 stock is offered by amount";
    // A second art 48 replaces the window.
    Dispatch(TestSupport::OpenGumpPacket(kVendor, 48));
    EXPECT_EQ(OpenShopWindows().size(), 1u);
}

TEST_F(ShopPackets, DoubleClicksShiftAndTheBillButtonsSetTheQuantitiesAndTheTotal) {
    CShopGump* shop = Open();
    ASSERT_NE(shop, nullptr);
    CBillGump* bill = shop->Bill();
    // Twelve double clicks on the stack of 30 at 12: nine of 1, three of 2.
    for (int i = 0; i < 12; ++i) DoubleClick(shop, 100, 80);
    EXPECT_EQ(shop->FindBillQuantity(kDagger), 15);
    EXPECT_EQ(bill->total, 180u);
    EXPECT_EQ(shop->RowAt(100, 80), 0);
    // A single press is no double click.
    shop->OnLeftDown(100, 130);
    shop->OnLeftUp(100, 130);
    EXPECT_EQ(shop->FindBillQuantity(kBread), 0);
    EXPECT_EQ(shop->selected.serial, kBread) << "but it selects the row";
    // Shift takes the whole stack; the resale item stays at 1.
    shop->OnLeftUp(0, 0);
    g_shift = true;
    DoubleClick(shop, 100, 130);
    EXPECT_EQ(shop->FindBillQuantity(kBread), 20);
    g_shift = false;
    DoubleClick(shop, 100, 190);
    DoubleClick(shop, 100, 190);
    EXPECT_EQ(shop->FindBillQuantity(kShield), 1);
    EXPECT_EQ(bill->total, 180u + 20 * 3 + 320);
    // The bill's plus and minus carry the line's item; each press starts the step at 1 again.
    CButtonGump* plus = bill->PlusButtonOf(kDagger);
    CButtonGump* minus = bill->MinusButtonOf(kDagger);
    ASSERT_NE(plus, nullptr);
    ASSERT_NE(minus, nullptr);
    EXPECT_EQ(plus->x, CBillGump::kListRight - 42);
    EXPECT_EQ(minus->x, CBillGump::kListRight - 22);
    EXPECT_EQ(plus->y, CBillGump::kListTop + 10);
    plus->OnLeftDown(2, 2);
    plus->OnLeftUp(2, 2);
    EXPECT_EQ(shop->FindBillQuantity(kDagger), 16);
    minus->OnLeftDown(2, 2);
    minus->OnLeftUp(2, 2);
    EXPECT_EQ(shop->FindBillQuantity(kDagger), 15);
    ASSERT_NE(bill->PlusButtonOf(kBread), nullptr);
    EXPECT_EQ(bill->PlusButtonOf(kBread)->y, CBillGump::kListTop + 10 + 35);
    // While signing, nothing changes but clearing.
    bill->Accept();
    plus->OnLeftDown(2, 2);
    plus->OnLeftUp(2, 2);
    DoubleClick(shop, 100, 80);
    EXPECT_EQ(shop->FindBillQuantity(kDagger), 15);
}

TEST_F(ShopPackets, ASignedBillSendsItsLinesAndTheAnswersCloseOrReopenTheShop) {
    CShopGump* shop = Open();
    ASSERT_NE(shop, nullptr);
    CBillGump* bill = shop->Bill();
    for (int i = 0; i < 12; ++i) DoubleClick(shop, 100, 80);
    DoubleClick(shop, 100, 190);
    EXPECT_EQ(Sign(bill), 1) << "without a font the name takes 2 pixels";
    ASSERT_EQ(packets_.packets.size(), 1u);
    EXPECT_EQ(packets_.packets[0], (Bytes{0x3B, 0x00, 0x16, 0x00, 0x00, 0x02, 0x00, 0x02, 0x1A, 0x40, 0x00,
                                         0x0D, 0x10, 0x00, 0x0F, 0x1B, 0x40, 0x00, 0x0D, 0x20, 0x00, 0x01}));
    EXPECT_TRUE(shop->awaitingAnswer);
    // Awaiting, the stock's changes leave the bill alone.
    Dispatch(DeletePacket(kDagger));
    shop->Tick();
    EXPECT_EQ(shop->FindBillQuantity(kDagger), 15);
    EXPECT_TRUE(SystemLines().empty());
    // 1: editable again, the lines checked against the stock once more.
    Dispatch(TestSupport::BuyAnswerPacket(kVendor, 1));
    EXPECT_FALSE(shop->awaitingAnswer);
    EXPECT_FALSE(bill->signing);
    EXPECT_EQ(shop->FindBillQuantity(kDagger), 0);
    EXPECT_EQ(SystemLines(), (std::vector<std::string>{"Item removed from shopping list."}));
    EXPECT_EQ(bill->total, 320u);
    // 0: both windows close, and the stock containers are emptied.
    Dispatch(TestSupport::BuyAnswerPacket(kVendor, 0));
    EXPECT_TRUE(OpenShopWindows().empty());
    EXPECT_EQ(TopGumpList, nullptr) << "the bill closed with the shop";
    EXPECT_EQ(Contents(kStock), 0u);
    EXPECT_EQ(Contents(kResale), 0u);
}

TEST_F(ShopPackets, StockChangesReachTheBillWithASystemLine) {
    CShopGump* shop = Open();
    ASSERT_NE(shop, nullptr);
    for (int i = 0; i < 12; ++i) DoubleClick(shop, 100, 80);
    // The server replaces the dagger with a smaller stack: the line is lowered, not dropped.
    Dispatch(TestSupport::ItemIntoContainerPacket({kDagger, kPlainGraphic, 0, 6, 0, 0, kStock, 0}));
    shop->Tick();
    EXPECT_EQ(shop->FindBillQuantity(kDagger), 6);
    EXPECT_EQ(shop->Bill()->total, 0u) << "the new stack came without its price";
    // A deleted item leaves the bill.
    DoubleClick(shop, 100, 130);
    const uint16_t breads = shop->FindBillQuantity(kBread);
    ASSERT_GT(breads, 0);
    Dispatch(DeletePacket(kBread));
    EXPECT_EQ(shop->FindBillQuantity(kBread), breads) << "not before the next frame";
    shop->Tick();
    EXPECT_EQ(shop->FindBillQuantity(kBread), 0);
    ASSERT_EQ(SystemLines().size(), 2u);
    EXPECT_EQ(SystemLines()[0], "dagger dropped to quantity (6).");
    EXPECT_EQ(SystemLines()[1], "Item removed from shopping list.");
}

TEST_F(ShopPackets, TheStatusGoldReachesTheBillWholeAndRightClicksCloseBothWindows) {
    CShopGump* shop = Open();
    ASSERT_NE(shop, nullptr);
    TestSupport::StatusFields f;
    f.serial = NetWorldTest::kPlayerSerial;
    f.name = "Bob";
    f.version = 1;
    f.gold = 70000;
    Dispatch(TestSupport::StatusPacket(f));
    EXPECT_EQ(shop->playerGold, 70000u) << "not its low 16 bits (4,464)";
    // Another mobile's status leaves it.
    f.serial = kVendor;
    f.gold = 5;
    Dispatch(TestSupport::StatusPacket(f));
    EXPECT_EQ(shop->playerGold, 70000u);
    shop->Bill()->OnRightUp(5, 5);
    EXPECT_EQ(TopGumpList, nullptr);
    // A shop opened after the status starts with the gold it reported.
    shop = Open();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->playerGold, 70000u);
    shop->OnRightUp(5, 5);
    EXPECT_EQ(TopGumpList, nullptr);
    EXPECT_EQ(FindObjBySerial(kVendor)->attachedGump1, nullptr);
}

TEST_F(ShopPackets, ASaleListsTheOfferAndSendsTheSellBill) {
    Dispatch(TestSupport::SellListPacket(kVendor, {{0x40000D30, 0x0F52, 0, 7, 4, "stones", {}},
                                                   {0x40000D31, 0x0F52, 0, 1, 9, "a pouch", {}}}));
    const std::vector<CShopGump*> shops = OpenShopWindows();
    ASSERT_EQ(shops.size(), 1u);
    CShopGump* shop = shops[0];
    EXPECT_TRUE(shop->SellMode());
    EXPECT_EQ(shop->x, 100);
    EXPECT_EQ(shop->y, 0);
    ASSERT_NE(shop->Bill(), nullptr);
    EXPECT_EQ(TopGumpList, shop->Bill()) << "the bill in front";
    EXPECT_EQ(shop->FindOfferedAmount(0x40000D30), 7u);
    for (int i = 0; i < 5; ++i) DoubleClick(shop, 100, 80);
    EXPECT_EQ(shop->Bill()->total, 20u);
    Sign(shop->Bill());
    ASSERT_EQ(packets_.packets.size(), 1u);
    EXPECT_EQ(packets_.packets[0],
              (Bytes{0x9F, 0x00, 0x0F, 0x00, 0x00, 0x02, 0x00, 0x00, 0x01, 0x40, 0x00, 0x0D, 0x30, 0x00, 0x05}));
    Dispatch(TestSupport::BuyAnswerPacket(kVendor, 0));
    EXPECT_EQ(TopGumpList, nullptr);
}

TEST_F(ShopPackets, RowTextsFollowThePropertyTitleAndTheLanguage) {
    TestSupport::LocalisedFolder texts;
    texts.Open({{1000001, "dagger"}, {1000002, "bread"}});
    ASSERT_NE(Open(), nullptr);
    GetPropertyCache().Clear();
    GetPropertyCache().AddPropertyEntry(kDagger, 1, 1000001, u"");
    const struct {
        const char* name;
        const char* language;
        uint32_t serial;
        const char* text;
        const char16_t* expected;
        const char16_t* measured;
    } cases[] = {
        {"plain name, English", "enu", kBread, "Dagger", u"Dagger at 12gp", u"Dagger at 12 gp"},
        {"plain name, German", "deu", kBread, "Dagger", u"Dagger at 12gp", u"Dagger at 12 gp"},
        {"property title, English", "enu", kDagger, "x", u"Dagger at 12gp", u"x at 12 gp"},
        {"property title, German", "deu", kDagger, "x", u"Dagger : 12", u"x at 12 gp"},
        {"a localised number, German", "deu", kBread, "1000002", u"bread : 12", u"bread : 12"},
        {"a localised number, English", "ENU", kBread, "1000002", u"bread at 12gp", u"bread at 12 gp"},
        {"no name measures a blank", "enu", kBread, "", u" at 12gp", u"  at 12 gp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetLanguageCode(c.language);
        EXPECT_EQ(ShopRowName(c.serial, c.text, 12), std::u16string(c.expected));
        EXPECT_EQ(ShopRowMeasureText(c.text, 12, nullptr), std::u16string(c.measured));
    }
    SetLanguageCode("enu");
    GetPropertyCache().Clear();
}

// The whole purchase over the loopback peer: the server opens the shop, the client's bill arrives in its
// bytes, the server's gold and answer close the windows.
class ShopPeer : public ShopPackets {
protected:
    void SetUp() override {
        ShopPackets::SetUp();
        TestSupport::OpenGameSocketForPeer();
    }
    void TearDown() override {
        ShutdownClientSocket();
        ShopPackets::TearDown();
    }
};

TEST_F(ShopPeer, TheServerOpensTheShopTakesTheBillAndClosesIt) {
    TestSupport::StatusFields gold;
    gold.serial = NetWorldTest::kPlayerSerial;
    gold.name = "Bob";
    gold.version = 1;
    gold.gold = 1250 - 180;
    TestPeer peer(TestPeer::Role::GameServer);
    peer.Accept().ReadPreamble();
    for (const Bytes& packet : OpeningPackets()) peer.Send(packet);
    peer.WaitForRelease()
        .Expect({0x3B, 0x00, 0x0F, 0x00, 0x00, 0x02, 0x00, 0x02, 0x1A, 0x40, 0x00, 0x0D, 0x10, 0x00, 0x0F})
        .Send(TestSupport::StatusPacket(gold))
        .Send(TestSupport::BuyAnswerPacket(kVendor, 0));
    ASSERT_TRUE(TestSupport::ConnectGameSocketToPeer(peer));
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([] { return !OpenShopWindows().empty(); })) << peer.Failure();
    CShopGump* shop = OpenShopWindows().front();
    for (int i = 0; i < 12; ++i) DoubleClick(shop, 100, 80);
    peer.Release();
    Sign(shop->Bill());
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([] { return OpenShopWindows().empty(); })) << peer.Failure();
    // The answer closed both windows and left nothing open. Checked before the peer ends: its close may
    // reach the client first and rightly bring up "Connection lost".
    EXPECT_EQ(TopGumpList, nullptr);
    TestSupport::FinishPeer(peer);
}

}  // namespace
