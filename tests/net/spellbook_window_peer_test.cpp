// The spellbook window over the loopback test peer: the server names a spellbook, sends its contents and
// opens it with gump 0xFFFF; a second open with new contents redraws the one window; a double click on a
// name casts, and the peer reads the cast request.
#include <gtest/gtest.h>

#include <vector>

#include "frame/boundary_wiring.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "net/feature_flags.h"
#include "net/game_connection.h"
#include "server_windows/spellbook_gump.h"
#include "support/status_packet_bytes.h"
#include "support/test_peer.h"
#include "world/container.h"
#include "world/object_lists.h"
#include "world/spell_tables.h"
#include "world_packet_fixture.h"

namespace {

using TestSupport::Bytes;
using TestSupport::TestPeer;

constexpr uint32_t kBook = 0x40000300;

std::vector<int32_t> g_sounds;

/// 0xBF sub-command 0x1B: the book's spells from 1 as eight bytes of bits.
Bytes Contents(std::vector<uint8_t> bits) {
    Bytes body = {0x00, 0x01, 0x40, 0x00, 0x03, 0x00, 0x0E, 0xFA, 0x00, 0x01};
    body.insert(body.end(), bits.begin(), bits.end());
    return TestSupport::GeneralInfoPacket(0x1B, body);
}

int CountSpellbookWindows() {
    int n = 0;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) n += gump->IsSpellBookGump() ? 1 : 0;
    return n;
}

class SpellbookWindowPeer : public NetWorldTest::WorldPacketFixture {
protected:
    void SetUp() override {
        WorldPacketFixture::SetUp();
        g_sounds.clear();
        WireSpellbookWindows();
        GetGumpBoundary().playSoundEffect.StandIn([](int32_t sound) { g_sounds.push_back(sound); });
        SetCharacterListFlags(0x20);
        SpellTable();
        lastCastSpell = 0;
        TestSupport::OpenGameSocketForPeer();
    }
    void TearDown() override {
        ShutdownClientSocket();
        while (TopGumpList != nullptr) delete TopGumpList;
        SetCharacterListFlags(0);
        lastCastSpell = 0;
        WorldPacketFixture::TearDown();
    }
};

TEST_F(SpellbookWindowPeer, TheServerOpensOneWindowRedrawsItAndHearsTheCast) {
    TestSupport::WorldItemFields book;
    book.serial = kBook;
    book.graphic = 0x0EFA;
    book.x = 1001;
    book.y = 1000;
    TestPeer peer(TestPeer::Role::GameServer);
    peer.Accept().ReadPreamble();
    // Spells 1-8 and 17, opened.
    peer.Send(TestSupport::WorldItemPacket(book)).Send(Contents({0xFF, 0x00, 0x01, 0, 0, 0, 0, 0}));
    peer.Send(TestSupport::OpenGumpPacket(kBook, 0xFFFF));
    // Spell 5 alone, opened again.
    peer.WaitForRelease().Send(Contents({0x10, 0, 0, 0, 0, 0, 0, 0})).Send(TestSupport::OpenGumpPacket(kBook, 0xFFFF));
    peer.Expect({0xBF, 0x00, 0x09, 0x00, 0x1C, 0x00, 0x02, 0x00, 0x05});
    ASSERT_TRUE(TestSupport::ConnectGameSocketToPeer(peer));

    ASSERT_TRUE(TestSupport::PumpNetworkUntil([] { return CountSpellbookWindows() == 1; })) << peer.Failure();
    CItem* item = FindObjBySerial(kBook);
    ASSERT_NE(item, nullptr);
    auto* window = static_cast<CSpellBookGump*>(static_cast<CContainer*>(item)->openWindow);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->pageCount, 17);
    EXPECT_EQ(g_sounds, (std::vector<int32_t>{85}));

    peer.Release();
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([window] { return window->pageCount == 9; })) << peer.Failure();
    EXPECT_EQ(CountSpellbookWindows(), 1) << "the second open redraws the open window";
    EXPECT_EQ(g_sounds, (std::vector<int32_t>{85})) << "no second opening";

    // Magic Arrow's name on index page 1, double-clicked.
    window->HandleDoubleClick(60, 50);
    EXPECT_NE(window->minimized, 0);
    TestSupport::FinishPeer(peer);
    EXPECT_EQ(lastCastSpell, 5);
}

}  // namespace
