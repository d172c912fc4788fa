// The container window over the loopback test peer: a server opens the player's backpack (its window and
// opening sound), sends its contents twice (one redraw each), and a corpse; closing the backpack's window
// forgets what it held, closing the corpse's keeps it.
#include <gtest/gtest.h>

#include <vector>

#include "gumps/gump_manager.h"
#include "frame/boundary_wiring.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_options.h"
#include "net/game_connection.h"
#include "server_windows/container_gump.h"
#include "support/test_peer.h"
#include "world/container.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_objects.h"
#include "world_packet_fixture.h"

namespace {

using TestSupport::Bytes;
using TestSupport::TestPeer;

constexpr uint32_t kPack = 0x40000100;
constexpr uint32_t kCorpse = 0x40000200;
constexpr uint16_t kPackGraphic = 0x0E75;
constexpr uint16_t kCoins = 0x0EED;

std::vector<int32_t> g_sounds;

// Looks the window up through the object rather than the window list. Returns null for an unknown
// serial, an object that is no container, a container with no open window, or a window of another
// type; the type checks come before the casts that depend on them.
CContainerGump* WindowOf(uint32_t serial) {
    CItem* container = FindObjBySerial(serial);
    if (container == nullptr || !container->IsContainer()) return nullptr;
    CGump* window = static_cast<CContainer*>(container)->openWindow;
    return window != nullptr && window->IsContainerGump() ? static_cast<CContainerGump*>(window) : nullptr;
}

// Sets up a player wearing a backpack at layer 21 and a game socket ready for the peer, with
// sounds recorded instead of played.
class ContainerWindowPeer : public NetWorldTest::WorldPacketFixture {
protected:
    void SetUp() override {
        WorldPacketFixture::SetUp();
        SetTile(kPackGraphic, kTileFlagContainer);
        SetTile(kCoins, kTileFlagStackable);
        ASSERT_TRUE(CMobile::Equip(CreateWornItem(kPack, kPackGraphic, 0), g_player, 21));
        g_sounds.clear();
        WireContainerWindows();
        // Set after the wiring, so the recorder is the handler in place when the first window
        // opens.
        GetGumpBoundary().playSoundEffect.StandIn([](int32_t sound) { g_sounds.push_back(sound); });
        OffsetGumps = false;
        TestSupport::OpenGameSocketForPeer();
    }
    void TearDown() override {
        ShutdownClientSocket();
        while (TopGumpList != nullptr) delete TopGumpList;
        GetGumpBoundary().playSoundEffect.StandIn(nullptr);
        OffsetGumps = true;
        WorldPacketFixture::TearDown();
    }
};

TEST_F(ContainerWindowPeer, TheServerOpensFillsAndRefillsAWindowThatForgetsOrKeepsOnClosing) {
    const std::vector<TestSupport::ContentFields> first = {{0x40000101, kCoins, 0, 120, 60, 80, kPack, 0},
                                                           {0x40000102, 0x0012, 0, 5, 90, 90, kPack, 0},
                                                           {0x40000103, kCoins, 0, 3, 120, 100, kPack, 0}};
    // Shares no serial with the first list, so a count of 2 proves replacement: adding to the old
    // contents would give 5.
    const std::vector<TestSupport::ContentFields> second = {{0x40000104, kCoins, 0, 1, 70, 70, kPack, 0},
                                                            {0x40000105, kCoins, 0, 6, 80, 80, kPack, 0}};
    TestSupport::WorldItemFields corpse;
    corpse.serial = kCorpse;
    corpse.graphic = 0x2006;
    corpse.amount = 400;
    corpse.x = 1001;
    corpse.y = 1000;
    TestPeer peer(TestPeer::Role::GameServer);
    peer.Accept().ReadPreamble();
    peer.Send(TestSupport::OpenGumpPacket(kPack, 60)).Send(TestSupport::ContainerContentsPacket(first));
    // The peer holds the second list until the test calls Release, which lets the redraw count be
    // read between the two lists. The corpse waits for a second Release in the same way.
    peer.WaitForRelease().Send(TestSupport::ContainerContentsPacket(second));
    peer.WaitForRelease().Send(TestSupport::WorldItemPacket(corpse)).Send(TestSupport::OpenGumpPacket(kCorpse, 9));
    peer.Send(TestSupport::ContainerContentsPacket({{0x40000201, kCoins, 0, 25, 30, 40, kCorpse, 0}}));
    ASSERT_TRUE(TestSupport::ConnectGameSocketToPeer(peer));

    // Opened with its sound, then filled: one redraw for the whole list.
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([] {
        CItem* pack = FindObjBySerial(kPack);
        return pack != nullptr && static_cast<CContainer*>(pack)->CountContents() == 3;
    })) << peer.Failure();
    CContainerGump* window = WindowOf(kPack);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->BackgroundArt(), 60);
    EXPECT_EQ(g_sounds, (std::vector<int32_t>{72}));
    // Three items arrived, so a redraw for each of them would have given 4.
    EXPECT_EQ(window->redrawCount, 2) << "drawn when made, and once for the list";
    peer.Release();
    ASSERT_TRUE(TestSupport::PumpNetworkUntil(
        [] { return static_cast<CContainer*>(FindObjBySerial(kPack))->CountContents() == 2; }));
    // The count goes on from 2 on the same window object: the second list refills the open window
    // and does not make a new one.
    EXPECT_EQ(window->redrawCount, 3);
    EXPECT_EQ(FindObjBySerial(0x40000101), nullptr);

    // The corpse's window.
    peer.Release();
    // This coin is in the last packet sent, so once it exists the corpse and its window packet
    // have been handled too.
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([] { return FindObjBySerial(0x40000201) != nullptr; }));
    TestSupport::FinishPeer(peer);
    CContainerGump* corpseWindow = WindowOf(kCorpse);
    ASSERT_NE(corpseWindow, nullptr);
    EXPECT_EQ(g_sounds, (std::vector<int32_t>{72})) << "art 9 opens silently";

    // Closing: the backpack forgets what it held (with its closing sound), the corpse keeps it.
    window->OnRightUp(5, 5);
    // The right click closes the window, so its pointer is not used from here on; the checks go
    // through serials.
    EXPECT_EQ(static_cast<CContainer*>(FindObjBySerial(kPack))->CountContents(), 0);
    EXPECT_EQ(FindObjBySerial(0x40000105), nullptr);
    EXPECT_EQ(g_sounds, (std::vector<int32_t>{72, 88}));
    corpseWindow->OnRightUp(5, 5);
    EXPECT_NE(FindObjBySerial(0x40000201), nullptr);
    // Both windows have left the list, so the corpse's coin outlives the window that showed it.
    EXPECT_EQ(TopGumpList, nullptr);
}

}  // namespace
