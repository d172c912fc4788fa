// Buffs, property lists and old-style item labels as a server sends them, over the loopback test peer: buff
// records (0xDF) fill the repository, the timers and the open bar; a property list (0xD6) of the object the
// property window shows rebuilds its texts in place; a second old-style description (0xBF 0x10) replaces
// the first label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/legacy/localisation.h"
#include "buff_data.h"
#include "game_windows/buff_icons_gump.h"
#include "game_windows/data_repository.h"
#include "game_windows/game_window_boundary.h"
#include "game_windows/game_window_options.h"
#include "game_windows/item_prop_gump.h"
#include "game_windows/new_item_prop_gump.h"
#include "game_windows/timer_manager.h"
#include "gumps/desktop_layout.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/standard_gumps.h"
#include "net/feature_flags.h"
#include "net/game_connection.h"
#include "overhead_fixture.h"
#include "render/cursor.h"
#include "support/buff_packet_bytes.h"
#include "support/property_packet_bytes.h"
#include "support/test_peer.h"
#include "world/item.h"
#include "world/property_cache.h"
#include "world/property_requests.h"

namespace {

using namespace SampleData;
using TestSupport::TestPeer;

constexpr uint32_t kPlayer = 0x00000101;
constexpr uint32_t kDagger = 0x40000777;

/// The sample install with its texts: the buffs' and the properties' are looked up.
class PeerInstall : public GumpTest::SharedInstall {
public:
    static bool Open() { return OpenWith({}, true); }
};

// Stands in for the boundary's bar rebuild, so a buff record that reaches the repository also
// redraws the open bar. Without it the icon checks would have nothing to watch.
void RebuildFromRepository() { GetDataRepository().RebuildBuffBar(); }
void IgnoreKey(int32_t, const char*) {}

// `which` picks the title and description independently of the type, so one type can be sent twice
// with different texts: Entry(1001, 60, 0) first, then Entry(1001, 45, 2) as its renewal. The type
// doubles as the master id, by which the tests later find the timer.
TestSupport::BuffEntryBytes Entry(uint16_t type, uint16_t seconds, int which) {
    TestSupport::BuffEntryBytes entry;
    entry.masterId = type;
    entry.seconds = seconds;
    entry.title = kBuffTitleTexts[which];
    entry.description = kBuffDescriptionTexts[which];
    entry.descriptionArgs = u"5";
    return entry;
}

// Keeps the repository's own order, so a comparison with a list checks the order of entries as
// well as which ones are there.
std::vector<int32_t> StoredTypes() {
    std::vector<int32_t> types;
    for (const DataRepositoryEntry& entry : GetDataRepository().Entries()) types.push_back(entry.typeId);
    return types;
}

// Expected strings come from the loaded text table, so the checks hold for whatever wording the
// sample install gives a number.
std::u16string Text(uint32_t number) {
    CWideString text;
    CliLocLookup(text, number);
    return std::u16string(text.c_str());
}

// Joins the headless overhead screen to a game socket that a scripted peer serves. State that
// outlives one test (repository, timers, property cache, orientation, feature flags) is cleared or
// put back on both sides, so the tests can run in any order.
class BuffAndPropertyPeer : public OverheadTest::OverheadFixture {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(PeerInstall::Open()); }
    static void TearDownTestSuite() { PeerInstall::Close(); }

    void SetUp() override {
        OverheadFixture::SetUp();
        // The real window maker and the repository rebuild are registered here because the tests
        // follow a record from the socket to the bar's icons.
        GetGumpBoundary().createBuffIconsGump.StandIn(CreateBuffIconsGump);
        GetGumpBoundary().rebuildBuffBar.StandIn(RebuildFromRepository);
        GetGameWindowBoundary().writeConfigKey.StandIn(IgnoreKey);
        GetTimerManager().ResetForTests();
        GetDataRepository().ClearAll();
        GetDesktopState().buffBar = DesktopPlacement{kDefaultBuffBarX, kDefaultBuffBarY};
        // The orientation is a global option: its value is kept here and returned in TearDown,
        // while the test itself runs with 1.
        orientation_ = BuffIconsGumpOrientation;
        BuffIconsGumpOrientation = 1;
        ResetItemPropState();
        ItemPropsIcon = false;
        ApplyPropertyQueueReset();
        GetPropertyCache().Clear();
        // The peer's socket stands in for the screen's own connection while the test runs.
        viewConnection_ = GetMainConnection();
        // The slot is emptied only after the screen's connection has been saved, and before the
        // peer's socket is opened. In the other order the saved pointer would be lost or would
        // name the test's own socket.
        SetMainConnection(nullptr);
        TestSupport::OpenGameSocketForPeer();
    }
    void TearDown() override {
        // The peer's socket is shut down before the saved connection goes back into the slot, so
        // the base fixture finds its own connection again when it tears down.
        ShutdownClientSocket();
        SetMainConnection(viewConnection_);
        GetDataRepository().ClearAll();
        GetTimerManager().ResetForTests();
        GetPropertyCache().Clear();
        ResetItemPropState();
        SetCharacterListFlags(0);
        BuffIconsGumpOrientation = orientation_;
        OverheadFixture::TearDown();
    }

    int32_t orientation_ = 1;
    C2DClientSock* viewConnection_ = nullptr;
};

// The whole script is queued before the socket connects. `WaitForRelease` holds back the second
// half, so the state after the first two records can be checked before the renewal, the removal
// and the record without an icon arrive.
TEST_F(BuffAndPropertyPeer, BuffRecordsFillTheStoreTheTimersAndTheOpenBar) {
    OpenBuffIconsGump();
    CBuffIconsGump* bar = GetBuffIconsGump();
    ASSERT_NE(bar, nullptr);
    TestPeer peer(TestPeer::Role::GameServer);
    peer.Accept().ReadPreamble();
    peer.Send(TestSupport::BuffPacket(kPlayer, 1001, {Entry(1001, 60, 0)}))
        .Send(TestSupport::BuffPacket(kPlayer, 1005, {Entry(1005, 30, 1)}));
    // The same type again with another text and length, a removal, and a type that has no icon.
    peer.WaitForRelease()
        .Send(TestSupport::BuffPacket(kPlayer, 1001, {Entry(1001, 45, 2)}))
        .Send(TestSupport::BuffPacket(kPlayer, 1005, {}))
        .Send(TestSupport::BuffPacket(kPlayer, 1003, {Entry(1003, 20, 0)}));
    ASSERT_TRUE(TestSupport::ConnectGameSocketToPeer(peer));

    // Waits on the bar, the last link of the chain, so that the repository can be read right after
    // it.
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([&] { return bar->Icons().size() == 2; })) << peer.Failure();
    EXPECT_EQ(StoredTypes(), (std::vector<int32_t>{1001, 1005}));
    // The timer's number is kept to show later that the renewal reused this timer instead of
    // adding a second one.
    const int32_t nightSight = GetTimerManager().FindTimerByMaster(1001);
    ASSERT_NE(nightSight, -1);
    EXPECT_EQ(GetTimerManager().GetTimeLeft(nightSight), 60.0);
    EXPECT_NE(GetTimerManager().FindTimerByMaster(1005), -1);
    EXPECT_EQ(bar->Icons()[0].artId, kBuffIconArts[0]);
    EXPECT_EQ(bar->Icons()[1].artId, kBuffIconArts[1]);

    peer.Release();
    // The size alone would already be true before the release, so the second entry is checked too.
    // The order goes from 1001, 1005 to 1005, 1001 on the renewal, to 1001 on the removal and to
    // 1001, 1003 on the last record; only then does 1003 stand second.
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([] { return StoredTypes().size() == 2 && StoredTypes()[1] == 1003; }))
        << peer.Failure();
    TestSupport::FinishPeer(peer);
    EXPECT_EQ(StoredTypes(), (std::vector<int32_t>{1001, 1003})) << "the renewed type went last, the removed one went";
    EXPECT_EQ(GetTimerManager().FindTimerByMaster(1001), nightSight) << "restarted, not doubled";
    EXPECT_EQ(GetTimerManager().FindTimerByMaster(1005), -1);
    EXPECT_EQ(GetTimerManager().FindTimerByMaster(1003), -1) << "a type without art gets no timer";
    // Type 1003 is in the repository but not on the bar, so two entries give one icon. The size is
    // asserted because the next lines index the list.
    ASSERT_EQ(bar->Icons().size(), 1u);
    EXPECT_EQ(bar->Icons()[0].artId, kBuffIconArts[0]);
    EXPECT_EQ(bar->Icons()[0].titleCliloc, static_cast<int32_t>(kBuffTitleTexts[2])) << "retitled";
}

TEST_F(BuffAndPropertyPeer, APropertyListOfTheShownObjectRebuildsTheWindowInPlace) {
    // Flag 0x20 turns the property window on; with the flags at 0 a hover opens nothing.
    SetCharacterListFlags(0x20);
    CItem* dagger = MakeItem(kDagger, 300, 200, 340, 230);
    ASSERT_NE(dagger, nullptr);
    // Two entries are seeded and the packet brings three, so a count of 3 can only come from the
    // packet.
    GetPropertyCache().AddPropertyEntry(kDagger, 1, kLabelTitleText, u"");
    GetPropertyCache().AddPropertyEntry(kDagger, 1, kLabelPropertyTexts[0], u"");
    new CNewItemPropGump(-1, -1);
    SetMousePosition(400, 200);
    ShowItemProps(kDagger, false, true);
    // The window opens only once the hover has lasted its delay, so the clock moves by exactly
    // that much before the update.
    SetNow(Now() + kItemPropHoverDelayMs);
    UpdateItemPropGump();
    CNewItemPropGump* window = GetItemPropWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->IsCollapsed());
    // A copy is taken because the refresh rewrites the texts of this same window object.
    const std::u16string before(window->bodyText.c_str());
    const int x = window->x;
    const int y = window->y;
    const int height = window->height;
    // The pointer moves on: a refresh keeps the window where it opened.
    SetMousePosition(100, 100);

    TestPeer peer(TestPeer::Role::GameServer);
    peer.Accept().ReadPreamble();
    // The list of another object goes first, so it has been handled by the time the dagger's count
    // reaches 3. The checks below then also show that it did not take over the window.
    peer.Send(TestSupport::PropertyListPacket(0x40000999, 2, {{kLabelTitleText, u""}}))
        .Send(TestSupport::PropertyListPacket(
            kDagger, 2, {{kLabelTitleText, u""}, {kLabelPropertyTexts[0], u""}, {kLabelPropertyTexts[1], u""}}));
    ASSERT_TRUE(TestSupport::ConnectGameSocketToPeer(peer));
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([] { return GetPropertyCache().GetPropertyEntryCount(kDagger) == 3; }))
        << peer.Failure();
    TestSupport::FinishPeer(peer);
    EXPECT_NE(std::u16string(window->bodyText.c_str()), before);
    EXPECT_NE(std::u16string(window->bodyText.c_str()).find(u"Blessed"), std::u16string::npos) << "its words capitalised";
    EXPECT_GT(window->height, height) << "one more line";
    // The window had been placed for a pointer at 400, 200. Placing it again for the pointer now
    // at 100, 100 would show up here.
    EXPECT_EQ(window->x, x);
    EXPECT_EQ(window->y, y);
    EXPECT_EQ(ItemPropCurrentSerial(), kDagger);
}

// The second packet is held until the first label has been checked; otherwise both could be
// handled in one pump and the first label would never be seen.
TEST_F(BuffAndPropertyPeer, ASecondOldStyleDescriptionReplacesTheFirstLabel) {
    SetCharacterListFlags(0);
    CItem* dagger = MakeItem(kDagger, 300, 200, 340, 230);
    TestPeer peer(TestPeer::Role::GameServer);
    peer.Accept().ReadPreamble();
    peer.Send(TestSupport::ObjectDescriptionPacket(kDagger, kLabelTitleText, "Ann", {{kLabelPropertyTexts[0], 5}}));
    // An empty crafter name leaves out the crafter part, and 0xFFFF marks a property without a
    // value: the line becomes the first text with 4, a slash and the second text alone.
    peer.WaitForRelease().Send(TestSupport::ObjectDescriptionPacket(
        kDagger, kLabelTitleText, "", {{kLabelPropertyTexts[0], 4}, {kLabelPropertyTexts[1], 0xFFFF}}));
    ASSERT_TRUE(TestSupport::ConnectGameSocketToPeer(peer));

    // Searches the list anew at each call, because the label is replaced by another object during
    // the test. The cast relies on the `IsItemPropGump` check before it.
    const auto labels = [&] {
        std::vector<CItemPropGump*> found;
        for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
            if (IsValidObject(gump) && gump->IsItemPropGump() && gump->owner == dagger)
                found.push_back(static_cast<CItemPropGump*>(gump));
        return found;
    };
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([&] { return labels().size() == 1; })) << peer.Failure();
    // A handle reads null once its window is gone, so the replacement can be awaited without
    // touching a destroyed label.
    const GumpHandle first(labels()[0]);
    EXPECT_EQ(labels()[0]->SecondLine(), Text(kCraftedByText) + u" Ann [" + Text(kLabelPropertyTexts[0]) + u": 5]");
    peer.Release();
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([&] { return first.Get() == nullptr; })) << peer.Failure();
    TestSupport::FinishPeer(peer);
    ASSERT_EQ(labels().size(), 1u);
    EXPECT_EQ(labels()[0]->Title(), Text(kLabelTitleText));
    EXPECT_EQ(labels()[0]->SecondLine(),
              u"[" + Text(kLabelPropertyTexts[0]) + u": 4/" + Text(kLabelPropertyTexts[1]) + u"]");
}

}  // namespace
