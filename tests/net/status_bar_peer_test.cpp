// A party member's bar against the loopback test peer: its heal and cure buttons cast their spells, and
// the bar's next refresh answers the server's target cursor with the member.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game_windows/health_bar_slots.h"
#include "game_windows/status_gump.h"
#include "gumps/gump_manager.h"
#include "net/game_connection.h"
#include "net/target_cursor.h"
#include "support/test_peer.h"
#include "world/character_records.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world_packet_fixture.h"

namespace {

using TestSupport::Bytes;
using TestSupport::Put16;
using TestSupport::Put32;
using TestSupport::TestPeer;

constexpr uint32_t kOrla = 0x00000D01;

Bytes CastBytes(const std::string& spell) {
    const size_t length = 3 + 1 + spell.size() + 1;
    Bytes b = {0x12, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length), 0x56};
    for (const char c : spell) b.push_back(static_cast<uint8_t>(c));
    b.push_back(0);
    return b;
}

Bytes TargetRequest(uint32_t cursorId) {
    Bytes b = {0x6C, 0};
    Put32(b, cursorId);
    b.resize(19, 0);
    return b;
}

// The answer naming Orla where she stands (1001, 1000, 0), body 400.
Bytes TargetOnOrla(uint32_t cursorId) {
    Bytes b = {0x6C, 0};
    Put32(b, cursorId);
    b.push_back(0);
    Put32(b, kOrla);
    Put16(b, 1001);
    Put16(b, 1000);
    Put16(b, 0);
    Put16(b, 400);
    return b;
}

class StatusBarPeer : public NetWorldTest::WorldPacketFixture {
protected:
    void SetUp() override {
        WorldPacketFixture::SetUp();
        ClearPartyTable();
        ClearHealthBarSlots();
        TestSupport::MobileFields orla;
        orla.serial = kOrla;
        orla.x = 1001;
        orla.y = 1000;
        Dispatch(TestSupport::MobileIncomingPacket(0x78, orla, {}));
        ASSERT_NE(FindObjBySerial(kOrla), nullptr);
        PartyMembers[0].serial = g_player->serial;
        PartyMembers[1].serial = kOrla;
        std::snprintf(PartyMembers[1].name, sizeof PartyMembers[1].name, "Orla");
        TestSupport::OpenGameSocketForPeer();
    }
    void TearDown() override {
        ShutdownClientSocket();
        while (TopGumpList != nullptr) delete TopGumpList;
        if (IsTargetCursorActive()) EndTargetCursor();
        ClearPartyTable();
        ClearHealthBarSlots();
        WorldPacketFixture::TearDown();
    }
};

TEST_F(StatusBarPeer, HealAndCureCastTheirSpellsAndTheNextRefreshTargetsTheMember) {
    TestPeer peer(TestPeer::Role::GameServer);
    peer.Accept()
        .ReadPreamble()
        .Expect({0x34, 0xED, 0xED, 0xED, 0xED, 4, 0, 0, 0x0D, 0x01})  // the bar binds to Orla
        .Expect(CastBytes("29"))
        .Send(TargetRequest(0x51))
        .Expect({0x34, 0xED, 0xED, 0xED, 0xED, 4, 0, 0, 0x0D, 0x01})  // her splat, as the target, asks
        .Expect(TargetOnOrla(0x51))
        .Expect(CastBytes("11"))
        .Send(TargetRequest(0x52))
        .Expect(TargetOnOrla(0x52));
    ASSERT_TRUE(TestSupport::ConnectGameSocketToPeer(peer));

    auto* bar = new CStatusGump(FindObjBySerial(kOrla), true);
    CGump::Attach(bar, nullptr);
    bar->AddPartyButtons();
    ASSERT_NE(bar->partyButtons[0], nullptr);
    ASSERT_NE(bar->partyButtons[1], nullptr);

    for (int button : {0, 1}) {
        SCOPED_TRACE(button);
        bar->OnCommand(button);
        EXPECT_EQ(bar->pendingCast, 1);
        // A refresh before the server's cursor is up answers nothing and keeps the cast pending.
        bar->UpdateFields();
        EXPECT_EQ(bar->pendingCast, 1);
        ASSERT_TRUE(TestSupport::PumpNetworkUntil([] { return IsTargetCursorActive(); })) << peer.Failure();
        bar->UpdateFields();
        EXPECT_EQ(bar->pendingCast, 0);
        EXPECT_FALSE(IsTargetCursorActive()) << "the answer ends the cursor";
        bar->UpdateFields();  // nothing pending: nothing more goes
    }
    TestSupport::FinishPeer(peer);
}

}  // namespace
