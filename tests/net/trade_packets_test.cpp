// Tests of the secure trade packet: 0x6F through the dispatch table opens, drives and closes the trade
// window; the ignored partner's cancel; the exact request bytes; packets cut short; the window's hold on
// its partner and containers by serial (a second trade with one partner, a partner released while open).
#include <gtest/gtest.h>

#include <locale>
#include <optional>
#include <string>
#include <vector>

#include "base/number_grouping.h"
#include "frame/boundary_wiring.h"
#include "game_windows/map_gump.h"
#include "gumps/gump.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "gumps/gump_seams.h"
#include "gumps/input_control.h"
#include "gumps/mouse_input.h"
#include "gumps/toggle_control.h"
#include "net/game_connection.h"
#include "net/login_flow.h"
#include "net/word_lists.h"
#include "platform/clock.h"
#include "render/cursor.h"
#include "render/game_view.h"
#include "server_windows/drag_gump.h"
#include "server_windows/container_gump.h"
#include "server_windows/trade_gump.h"
#include "support/test_peer.h"
#include "support/trade_packet_bytes.h"
#include "world/container.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"
#include "world/world_objects.h"
#include "world_packet_fixture.h"

namespace {

using TestSupport::Bytes;
using TestSupport::SecureTradePacket;
using TestSupport::TestPeer;

constexpr uint32_t kPartner = 0x00000200;
constexpr uint32_t kOther = 0x00000300;
constexpr uint32_t kMine = 0x40000F00;
constexpr uint32_t kTheirs = 0x40000F01;
constexpr uint32_t kBackpack = 0x40000104;
constexpr uint16_t kBag = 0x0E75;

/// Numeric punctuation that groups by three with a full stop.
class DotGrouping : public std::numpunct<char> {
protected:
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

Bytes TradeRequestBytes(uint8_t action, uint32_t container, uint32_t first, uint32_t second) {
    Bytes b = {0x6F, 0x00, 0x11, action};
    TestSupport::Put32(b, container);
    TestSupport::Put32(b, first);
    TestSupport::Put32(b, second);
    b.push_back(0);
    return b;
}

// The world view as the pointer meets it: coins left of x 200, the trader right of it.
CDrawItem* g_coinsSpot = nullptr;
CDrawItem* g_traderSpot = nullptr;
CDrawItem* PickSpot(int32_t x, int32_t, bool, bool) { return x < 200 ? g_coinsSpot : g_traderSpot; }
CObj* PickSpotObject(int32_t x, int32_t y, bool) { return static_cast<CObj*>(PickSpot(x, y, false, false)); }
uint32_t SerialOfSpot(const CDrawItem& item) { return GetDrawItemSerial(item); }
uint32_t g_clockMs = 1000;
uint32_t ClockMs() { return g_clockMs; }
const Platform::ClockOverride kPointerClock{ClockMs, nullptr, nullptr};

std::vector<CTradeGump*> TradeWindows() {
    std::vector<CTradeGump*> windows;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
        if (gump->IsTradeGump()) windows.push_back(static_cast<CTradeGump*>(gump));
    return windows;
}

class TradePackets : public NetWorldTest::WorldPacketFixture {
protected:
    void SetUp() override {
        WorldPacketFixture::SetUp();
        WireContainerWindows();
        WireTradeWindows();
        SetTile(kBag, kTileFlagContainer);
        g_loginChoices.characterName = "Bob";
        GetIgnoreList().clear();
        AddMobile(kPartner);
        AddMobile(kOther);
        Dispatch(
            TestSupport::ItemIntoContainerPacket({kMine, kBag, 0, 1, 0, 0, NetWorldTest::kPlayerSerial, 0}));
        Dispatch(TestSupport::ItemIntoContainerPacket({kTheirs, kBag, 0, 1, 0, 0, kPartner, 0}));
    }
    void TearDown() override {
        while (TopGumpList != nullptr)
            delete TopGumpList;
        GetIgnoreList().clear();
        ResetNumberGroupingLocale();
        g_loginChoices = LoginChoices();
        WorldPacketFixture::TearDown();
    }
    static void AddMobile(uint32_t serial) {
        TestSupport::MobileFields m;
        m.serial = serial;
        m.x = 1001;
        m.y = 1000;
        Dispatch(TestSupport::MobileIncomingPacket(0x78, m, {}));
        ASSERT_NE(FindObjBySerial(serial), nullptr);
    }
    static CMobile* Mobile(uint32_t serial) { return static_cast<CMobile*>(FindObjBySerial(serial)); }
    CTradeGump* Open(const std::optional<std::string>& name = std::string("Orla")) {
        Dispatch(SecureTradePacket(0, kPartner, kMine, kTheirs, name));
        const std::vector<CTradeGump*> windows = TradeWindows();
        return windows.empty() ? nullptr : windows.front();
    }
};

TEST_F(TradePackets, ActionZeroOpensATradeWithAMobileOnly) {
    // Not a mobile, or nothing at all: no window.
    Dispatch(SecureTradePacket(0, kMine, kMine, kTheirs, std::string("Orla")));
    Dispatch(SecureTradePacket(0, 0x00000999, kMine, kTheirs, std::string("Orla")));
    EXPECT_TRUE(TradeWindows().empty());

    CTradeGump* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(window->kindName, "trade gump");
    EXPECT_EQ(window->PartnerSerial(), kPartner);
    EXPECT_EQ(window->MyContainerSerial(), kMine);
    EXPECT_EQ(window->TheirContainerSerial(), kTheirs);
    EXPECT_EQ(window->PartnerName(), "Orla");
    EXPECT_EQ(Mobile(kPartner)->tradeWindow, window);
    EXPECT_FALSE(window->CloseWithAll());
    // The partner's toggle only shows; the amounts start at 0; the offers are editable numbers.
    ASSERT_NE(window->TheirAccept(), nullptr);
    EXPECT_NE(window->TheirAccept()->disabled, 0);
    EXPECT_EQ(window->MyAccept()->disabled, 0);
    for (CInputControl* text :
         {window->GoldText(), window->PlatinumText(), window->TheirGold(), window->TheirPlatinum()}) {
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text, "0");
        EXPECT_NE(text->locked, 0);
        EXPECT_EQ(text->maxLength, 11);
    }
    for (CInputControl* offer : {window->GoldOffer(), window->PlatinumOffer()}) {
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->kind, CInputControl::kNumber);
        EXPECT_EQ(offer->maxLength, 999999999);
        EXPECT_EQ(offer->locked, 0);
    }
    EXPECT_TRUE(packets_.packets.empty());
}

TEST_F(TradePackets, WithoutANameTheServerIsAskedAndItsAnswerNamesThePartner) {
    CTradeGump* window = Open(std::nullopt);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->PartnerName(), "");
    ASSERT_EQ(packets_.packets.size(), 1u);
    EXPECT_EQ(packets_.packets[0], (Bytes{0x98, 0x00, 0x07, 0x00, 0x00, 0x02, 0x00}));
    Dispatch(TestSupport::NameAnswerPacket(kPartner, "Orla of the Dunes"));
    EXPECT_EQ(window->PartnerName(), "Orla of the Dunes");
    // A name the window was given stays.
    Dispatch(TestSupport::NameAnswerPacket(kPartner, "Someone else"));
    EXPECT_EQ(window->PartnerName(), "Orla of the Dunes");
}

TEST_F(TradePackets, AnIgnoredPartnerIsCancelledAtOnce) {
    GetIgnoreList().push_back({"Orla", kPartner});
    EXPECT_EQ(Open(), nullptr);
    ASSERT_EQ(packets_.packets.size(), 1u);
    EXPECT_EQ(packets_.packets[0], TradeRequestBytes(1, kMine, 0, 0));
    EXPECT_EQ(packets_.packets[0],
              (Bytes{0x6F, 0x00, 0x11, 0x01, 0x40, 0x00, 0x0F, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0x00}));
}

TEST_F(TradePackets, AmountsAreShownGroupedAndTheBalancesKept) {
    SetNumberGroupingLocale(std::locale(std::locale::classic(), new DotGrouping));
    CTradeGump* window = Open();
    ASSERT_NE(window, nullptr);
    // Either side's trade container finds the window.
    Dispatch(SecureTradePacket(4, kMine, 1000000, 12));
    Dispatch(SecureTradePacket(3, kTheirs, 25000, 4294967295u));
    EXPECT_EQ(window->GoldText()->text, "1.000.000");
    EXPECT_EQ(window->PlatinumText()->text, "12");
    EXPECT_EQ(window->goldBalance, 1000000u);
    EXPECT_EQ(window->platinumBalance, 12u);
    EXPECT_EQ(window->TheirGold()->text, "25.000");
    EXPECT_EQ(window->TheirPlatinum()->text, "4.294.967.295");

    // Accept states: either on locks both offers; the toggles show what the server says.
    const struct {
        uint32_t mine;
        uint32_t theirs;
        bool locked;
    } states[] = {{1, 0, true}, {0, 7, true}, {0, 0, false}, {1, 1, true}};
    for (const auto& s : states) {
        SCOPED_TRACE(testing::Message() << s.mine << " " << s.theirs);
        Dispatch(SecureTradePacket(2, kMine, s.mine, s.theirs));
        EXPECT_EQ(window->MyAccept()->isOn, s.mine != 0 ? 1 : 0);
        EXPECT_EQ(window->TheirAccept()->isOn, s.theirs != 0 ? 1 : 0);
        EXPECT_EQ(window->GoldOffer()->locked, s.locked ? 1 : 0);
        EXPECT_EQ(window->PlatinumOffer()->locked, s.locked ? 1 : 0);
    }
    // A container of no trade, and an unknown action, change nothing.
    Dispatch(SecureTradePacket(4, kBackpack, 5, 5));
    Dispatch(SecureTradePacket(9, kMine, 5, 5));
    EXPECT_EQ(window->GoldText()->text, "1.000.000");
    EXPECT_EQ(TradeWindows().size(), 1u);
    EXPECT_TRUE(packets_.packets.empty());
}

TEST_F(TradePackets, ActionOneClosesTheWindowAndReleasesOnlyTheTradeContainers) {
    // A server that names the player's worn backpack as a trade container does not take it away.
    Dispatch(TestSupport::WornItemPacket(kBackpack, kBag, 0, 21, NetWorldTest::kPlayerSerial, 0));
    ASSERT_NE(FindObjBySerial(kBackpack), nullptr);
    Dispatch(SecureTradePacket(0, kOther, kBackpack, kTheirs, std::string("Tam")));
    Open();
    ASSERT_EQ(TradeWindows().size(), 2u);
    Dispatch(SecureTradePacket(1, kBackpack, 0, 0));
    Dispatch(SecureTradePacket(1, kMine, 0, 0));
    EXPECT_TRUE(TradeWindows().empty());
    EXPECT_EQ(FindObjBySerial(kMine), nullptr);
    EXPECT_EQ(FindObjBySerial(kTheirs), nullptr);
    EXPECT_NE(FindObjBySerial(kBackpack), nullptr);
    EXPECT_EQ(Mobile(kPartner)->tradeWindow, nullptr);
    EXPECT_EQ(Mobile(kOther)->tradeWindow, nullptr);
}

TEST_F(TradePackets, EveryTruncationOfAPacketIsDroppedWhole) {
    const Bytes named = SecureTradePacket(0, kPartner, kMine, kTheirs, std::string("Orla"));
    const Bytes plain = SecureTradePacket(0, kPartner, kMine, kTheirs);
    for (const Bytes& whole : {named, plain}) {
        for (size_t n = 3; n < whole.size(); ++n) {
            SCOPED_TRACE(n);
            Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
            TestSupport::Close(cut);
            Dispatch(cut);
            EXPECT_TRUE(TradeWindows().empty());
        }
    }
    EXPECT_TRUE(packets_.packets.empty());
}

TEST_F(TradePackets, ASecondTradeWithOnePartnerAndThePartnersReleaseLeaveNothingDangling) {
    CTradeGump* first = Open();
    Dispatch(
        TestSupport::ItemIntoContainerPacket({kMine + 2, kBag, 0, 1, 0, 0, NetWorldTest::kPlayerSerial, 0}));
    Dispatch(SecureTradePacket(0, kPartner, kMine + 2, kTheirs + 2, std::string("Orla")));
    ASSERT_EQ(TradeWindows().size(), 2u);
    CTradeGump* second = TradeWindows().front();
    ASSERT_NE(second, first);
    EXPECT_EQ(Mobile(kPartner)->tradeWindow, second);

    // The older window goes: the link still names the newer one. The same trade opened again is raised.
    Dispatch(SecureTradePacket(1, kMine, 0, 0));
    EXPECT_EQ(Mobile(kPartner)->tradeWindow, second);
    CGump::Attach(new CGump(0, 0, 0, nullptr, 0, 10, 10), nullptr);
    Dispatch(SecureTradePacket(0, kPartner, kMine + 2, kTheirs + 2, std::string("Orla")));
    ASSERT_EQ(TradeWindows().size(), 1u);
    EXPECT_EQ(TopGumpList, second) << "raised above the window opened after it";

    // The partner goes: every trade with it closes; the world keeps no link to a closed window.
    Mobile(kPartner)->Release();
    EXPECT_TRUE(TradeWindows().empty());
    EXPECT_EQ(FindObjBySerial(kMine + 2), nullptr);

    // Without the world's notice a window outlives its partner and still works by serial.
    GetWorldBoundary().closeMobileWindows.StandIn(nullptr);
    Dispatch(SecureTradePacket(0, kOther, kBackpack, kTheirs, std::string("Tam")));
    CTradeGump* orphan = TradeWindows().front();
    Mobile(kOther)->Release();
    ASSERT_EQ(TradeWindows().size(), 1u);
    Dispatch(SecureTradePacket(2, kBackpack, 1, 1));
    Dispatch(SecureTradePacket(3, kBackpack, 5, 5));
    Dispatch(TestSupport::NameAnswerPacket(kOther, "Tam"));
    orphan->OnRightUp(1, 1);  // no view of the player's: closes at once
    EXPECT_TRUE(TradeWindows().empty());
}

TEST_F(TradePackets, AcceptingAsksTheServerAndTheToggleWaitsForItsAnswer) {
    CTradeGump* window = Open();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->MyView(), nullptr);
    CToggleControl* accept = window->MyAccept();

    // A click asks to accept: the toggle goes back off and the offers lock until the server answers.
    accept->OnLeftUp(2, 2);
    ASSERT_EQ(packets_.packets.size(), 1u);
    EXPECT_EQ(packets_.packets[0], TradeRequestBytes(2, kMine, 1, 0));
    EXPECT_EQ(accept->isOn, 0);
    EXPECT_NE(window->GoldOffer()->locked, 0);
    EXPECT_NE(window->PlatinumOffer()->locked, 0);
    Dispatch(SecureTradePacket(2, kMine, 1, 0));
    EXPECT_EQ(accept->isOn, 1);

    // A click on an accepted trade withdraws: the toggle stays on, the offers open again.
    accept->OnLeftUp(2, 2);
    ASSERT_EQ(packets_.packets.size(), 2u);
    EXPECT_EQ(packets_.packets[1], TradeRequestBytes(2, kMine, 0, 0));
    EXPECT_EQ(accept->isOn, 1);
    EXPECT_EQ(window->GoldOffer()->locked, 0);

    // Without a game connection nothing goes and nothing changes.
    Dispatch(SecureTradePacket(2, kMine, 0, 0));
    SetMainPacketTarget(nullptr);
    accept->OnLeftUp(2, 2);
    SetMainPacketTarget(&packets_);
    EXPECT_EQ(packets_.packets.size(), 2u);
    EXPECT_EQ(accept->isOn, 0);
    EXPECT_EQ(window->GoldOffer()->locked, 0);
}

TEST_F(TradePackets, AnOfferGoesWhenItsEditIsCommittedLimitedByTheBalances) {
    CTradeGump* window = Open();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->MyView(), nullptr);
    Dispatch(SecureTradePacket(4, kMine, 100, 5));
    CInputControl* gold = window->GoldOffer();
    CInputControl* platinum = window->PlatinumOffer();
    const struct {
        int32_t gold;
        int32_t platinum;
        uint32_t sentGold;
        uint32_t sentPlatinum;
    } cases[] = {
        {500, 4, 500, 4},               // platinum below its balance: gold stays
        {500, 5, 100, 5},               // platinum at its balance: gold is lowered
        {500, 7, 100, 5},               // both lowered
        {1000000000, 0, 999999999, 0},  // the highest offer
        {60, 2, 60, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gold << ", " << c.platinum);
        packets_.packets.clear();
        platinum->value = c.platinum;
        gold->value = c.gold;
        // Typing reports each key while the field has the focus: nothing goes yet.
        SetFocusGump(gold);
        window->OnChildKey(gold);
        EXPECT_TRUE(packets_.packets.empty());
        // The commit (here by Enter) sends the offer as lowered and shows it.
        window->OnEnter();
        ASSERT_EQ(packets_.packets.size(), 1u);
        EXPECT_EQ(packets_.packets[0], TradeRequestBytes(3, kMine, c.sentGold, c.sentPlatinum));
        EXPECT_EQ(gold->value, static_cast<int32_t>(c.sentGold));
        EXPECT_EQ(platinum->value, static_cast<int32_t>(c.sentPlatinum));
    }
    // Tab commits too and moves the focus to the other field.
    packets_.packets.clear();
    SetFocusGump(gold);
    window->OnTab();
    EXPECT_EQ(FocusGump, platinum);
    EXPECT_EQ(packets_.packets.size(), 1u);
    window->OnTab();
    EXPECT_EQ(FocusGump, gold);
    CommitFocusGump();

    // While the player has accepted, no offer goes.
    Dispatch(SecureTradePacket(2, kMine, 1, 0));
    packets_.packets.clear();
    window->OnChildKey(gold);
    EXPECT_TRUE(packets_.packets.empty());
}

TEST_F(TradePackets, ARightClickAsksToCancelAndTheServerClosesTheWindow) {
    CTradeGump* window = Open();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->MyView(), nullptr);
    window->OnRightUp(5, 5);
    ASSERT_EQ(TradeWindows().size(), 1u);
    ASSERT_EQ(packets_.packets.size(), 1u);
    EXPECT_EQ(packets_.packets[0], TradeRequestBytes(1, kMine, 0, 0));
    Dispatch(SecureTradePacket(1, kMine, 0, 0));
    EXPECT_TRUE(TradeWindows().empty());
}

TEST_F(TradePackets, TheViewsShowTheTradeContainersAndOneThatClosesWithItsContainerIsNotUsedAgain) {
    CTradeGump* window = Open();
    ASSERT_NE(window, nullptr);
    auto* mine = static_cast<CContainerGump*>(window->MyView());
    auto* theirs = static_cast<CContainerGump*>(window->TheirView());
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(mine->ContainerSerial(), kMine);
    EXPECT_EQ(theirs->ContainerSerial(), kTheirs);
    EXPECT_EQ(mine->OwningWindow(), window);
    EXPECT_FALSE(mine->IsPartnerView());
    EXPECT_TRUE(theirs->IsPartnerView());
    EXPECT_NE(mine->hitEverywhere, 0);
    EXPECT_EQ(mine->BackgroundArt(), 82);
    EXPECT_EQ(static_cast<CContainer*>(FindObjBySerial(kMine))->openWindow, mine);

    // The server releases the player's trade container: its view closes with it, and the window neither
    // uses the view again nor asks for anything that needs it; a right click then closes it at once.
    FindObjBySerial(kMine)->Release();
    EXPECT_EQ(window->MyView(), nullptr);
    window->MyAccept()->OnLeftUp(2, 2);
    window->GoldOffer()->value = 10;
    window->OnChildKey(window->GoldOffer());
    EXPECT_TRUE(packets_.packets.empty());
    EXPECT_EQ(window->MyAccept()->isOn, 0);
    window->OnRightUp(3, 3);
    EXPECT_TRUE(TradeWindows().empty());
    EXPECT_TRUE(packets_.packets.empty());
    EXPECT_EQ(FindObjBySerial(kTheirs), nullptr);
}

TEST_F(TradePackets, TooltipsCoverTheAmountsWithExclusiveBounds) {
    CTradeGump* window = Open();
    ASSERT_NE(window, nullptr);
    window->tooltipId = 4242;
    const struct {
        int x;
        int y;
        int32_t id;
    } cases[] = {
        {14, 63, 1156203},   {13, 63, 4242},      {92, 81, 1156203},  {93, 70, 4242},    {14, 62, 4242},
        {149, 63, 1156204},  {227, 81, 1156204},  {228, 70, 4242},    {6, 186, 1156205}, {6, 204, 1156205},
        {6, 205, 4242},      {6, 206, 1156206},   {84, 224, 1156206}, {85, 210, 4242},   {231, 186, 1156207},
        {231, 206, 1156208}, {309, 224, 1156208}, {310, 224, 4242},   {231, 225, 4242},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(window->TooltipIdAt(c.x, c.y), c.id);
    }
    // The window's own id of -1 or -123 shows nothing.
    for (int32_t none : {-1, -123}) {
        window->tooltipId = none;
        EXPECT_TRUE(window->GetTooltipText(13, 63).IsEmpty());
    }
}

// ---- Over the loopback test peer ----

class TradePeer : public TradePackets {
protected:
    void SetUp() override {
        TradePackets::SetUp();
        SetNumberGroupingLocale(std::locale(std::locale::classic(), new CommaGrouping));
        TestSupport::OpenGameSocketForPeer();
    }
    void TearDown() override {
        ShutdownClientSocket();
        TradePackets::TearDown();
    }
    static void Connect(TestPeer& peer) { ASSERT_TRUE(TestSupport::ConnectGameSocketToPeer(peer)); }
    /// Numeric punctuation that groups by three with a comma.
    class CommaGrouping : public std::numpunct<char> {
    protected:
        char do_thousands_sep() const override { return ','; }
        std::string do_grouping() const override { return "\3"; }
    };
};

TEST_F(TradePeer, ATradeOpensIsAcceptedWithdrawnOfferedAndCancelledOverTheWire) {
    TestPeer peer(TestPeer::Role::GameServer);
    peer.Accept().ReadPreamble();
    peer.Send(SecureTradePacket(0, kPartner, kMine, kTheirs, std::string("Orla")))
        .Send(SecureTradePacket(4, kMine, 100, 5))
        .Send(SecureTradePacket(3, kTheirs, 25000, 3));
    peer.Expect(TradeRequestBytes(2, kMine, 1, 0)).Send(SecureTradePacket(2, kMine, 1, 1));
    peer.Expect(TradeRequestBytes(2, kMine, 0, 0)).Send(SecureTradePacket(2, kMine, 0, 0));
    peer.Expect(TradeRequestBytes(3, kMine, 100, 5));
    peer.Expect(TradeRequestBytes(1, kMine, 0, 0)).Send(SecureTradePacket(1, kMine, 0, 0));
    Connect(peer);

    CTradeGump* window = nullptr;
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([&] {
        window = TradeWindows().empty() ? nullptr : TradeWindows().front();
        return window != nullptr && window->TheirGold()->text == "25,000";
    }));
    EXPECT_EQ(window->PartnerName(), "Orla");
    EXPECT_EQ(window->goldBalance, 100u);
    ASSERT_NE(window->MyView(), nullptr);

    // Accept: both toggles come on with the server's answer.
    window->MyAccept()->OnLeftUp(2, 2);
    EXPECT_EQ(window->MyAccept()->isOn, 0);
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([&] { return window->MyAccept()->isOn == 1; }));
    EXPECT_EQ(window->TheirAccept()->isOn, 1);
    // Withdraw: both toggles go off with the server's answer, and the offers open again.
    window->MyAccept()->OnLeftUp(2, 2);
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([&] { return window->MyAccept()->isOn == 0; }));
    EXPECT_EQ(window->TheirAccept()->isOn, 0);
    EXPECT_EQ(window->GoldOffer()->locked, 0);

    // An offer above the gold balance, with platinum at its own, goes out lowered.
    window->GoldOffer()->value = 500;
    window->PlatinumOffer()->value = 5;
    SetFocusGump(window->GoldOffer());
    window->OnEnter();
    // Cancel: the window stays until the server closes it.
    window->OnRightUp(5, 5);
    EXPECT_EQ(TradeWindows().size(), 1u);
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([] { return TradeWindows().empty(); }));
    TestSupport::FinishPeer(peer);
}

TEST_F(TradePeer, CoinsDraggedOffTheGroundAndReleasedOverTheTraderOpenTheTrade) {
    constexpr uint32_t kCoins = 0x40000777;
    // The world view over the whole game area, the coins and the trader where the picks find them.
    WireWorldView();
    WireCarriedItems();
    SetGameViewSize(640, 480);
    GameViewPos = GameViewPoint{};
    CreateWorldViewGump();
    ShowWorldViewGump();
    CItem* coins = UpdateWorldObject(kCoins, 0x0EED, 0, 1, 1000, 1001, 0, 0, 0, CItem::kStatusMovable, 0, 0, 0);
    ASSERT_NE(coins, nullptr);
    g_coinsSpot = coins;
    g_traderSpot = Mobile(kPartner);
    GetGumpSeams().pickDrawItem = PickSpot;
    GetGumpSeams().serialOf = SerialOfSpot;
    GetMapGumpSeams().pickDrawItem = PickSpot;
    GetMapGumpSeams().pickObject = PickSpotObject;
    GetDragGumpSeams().pickObject = PickSpotObject;
    const bool popupHelp = PopupHelpEnabled;
    PopupHelpEnabled = false;
    Platform::SetClockOverride(&kPointerClock);

    TestPeer peer(TestPeer::Role::GameServer);
    peer.Accept().ReadPreamble();
    peer.ExpectAny().ExpectAny().Send(SecureTradePacket(0, kPartner, kMine, kTheirs, std::string("Orla")));
    Connect(peer);

    // Pressed on the coins, pulled a few pixels (a frame apart) over to the trader and let go there.
    SetMousePosition(100, 100);
    OnLeftMouseDown(100, 100);
    for (int x = 100; x <= 300; x += 20) {
        g_clockMs += 40;
        SetMousePosition(x, 100);
        UpdateMouseHover();
    }
    ASSERT_NE(GetDragGump(), nullptr) << "the coins are in hand";
    OnLeftMouseUp(300, 100);
    EXPECT_EQ(GetDragGump(), nullptr);
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
    const bool opened = TestSupport::PumpNetworkUntil([] { return !TradeWindows().empty(); });

    Platform::SetClockOverride(nullptr);
    PopupHelpEnabled = popupHelp;
    ResetMouseInputState();
    ResetGumpSeams();
    ResetMapGumpSeams();
    ResetDragGumpSeams();
    g_coinsSpot = g_traderSpot = nullptr;
    ASSERT_TRUE(opened);
    EXPECT_EQ(TradeWindows().front()->PartnerName(), "Orla");
    TestSupport::FinishPeer(peer);
    ASSERT_EQ(peer.Received().size(), 2u);
    EXPECT_EQ(peer.Received()[0][0], 0x07) << "the pick-up";
    const std::vector<uint8_t>& drop = peer.Received()[1];
    ASSERT_GE(drop.size(), 14u);
    EXPECT_EQ(drop[0], 0x08);
    EXPECT_EQ((std::vector<uint8_t>(drop.begin() + 1, drop.begin() + 5)), (std::vector<uint8_t>{0x40, 0x00, 0x07, 0x77}));
    EXPECT_EQ((std::vector<uint8_t>(drop.end() - 4, drop.end())), (std::vector<uint8_t>{0, 0, 0x02, 0x00}))
        << "dropped on the trader";
}

}  // namespace
