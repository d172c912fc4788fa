// Tests of war mode (the request, the server's answer and the kept bytes), text commands with a target, and
// the server's update range, with a world in place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/time_source.h"
#include "game_windows/paperdoll_gump.h"
#include "game_windows/status_bars.h"
#include "game_windows/status_gump.h"
#include "gumps/button_gump.h"
#include "gumps/gump_manager.h"
#include "net/client_sock.h"
#include "net/fighting_style.h"
#include "net/game_connection.h"
#include "net/handlers/play_commands.h"
#include "net/login_flow.h"
#include "net/play_requests.h"
#include "net/target_cursor.h"
#include "world/player.h"
#include "support/test_peer.h"
#include "world/update_range.h"
#include "world_packet_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;
using NetWorldTest::WorldPacketFixture;

class PlayCommands : public WorldPacketFixture {
protected:
    void SetUp() override {
        WorldPacketFixture::SetUp();
        ResetWarModeState();
        InitFightingStyle();
    }
    void TearDown() override {
        while (TopGumpList != nullptr) delete TopGumpList;
        ResetWarModeState();
        InitFightingStyle();
        CancelTargetRequest();
        WorldPacketFixture::TearDown();
    }
    std::vector<Bytes> TakePackets() {
        std::vector<Bytes> sent = packets_.packets;
        packets_.packets.clear();
        return sent;
    }
};

TEST_F(PlayCommands, TogglingTurnsTheRequestPendingElseThePlayersFlag) {
    // Two toggles before the server answers send opposite modes, with the start-up fighting style.
    SetWarMode(-1);
    SetWarMode(-1);
    EXPECT_EQ(TakePackets(), (std::vector<Bytes>{{0x72, 1, 4, 0, 0}, {0x72, 0, 4, 0, 0}}));
    EXPECT_EQ(GetLastWarModeRequest(), 0);
    // An answer that is not the pending value keeps the request, but its bytes are kept for the next one.
    Dispatch({0x72, 1, 0x0A, 0x0B, 0x0C});
    EXPECT_EQ(GetLastWarModeRequest(), 0);
    EXPECT_EQ(g_player->warMode, 1);
    SetWarMode(-1);  // from the pending 0
    EXPECT_EQ(TakePackets(), (std::vector<Bytes>{{0x72, 1, 0x0A, 0x0B, 0x0C}}));
    // The answer equal to the pending value ends the request; a toggle then turns the player's flag.
    Dispatch({0x72, 1, 0x0D, 0x0E, 0x0F});
    EXPECT_EQ(GetLastWarModeRequest(), -1);
    SetWarMode(-1);
    EXPECT_EQ(TakePackets(), (std::vector<Bytes>{{0x72, 0, 0x0D, 0x0E, 0x0F}}));
}

TEST_F(PlayCommands, TheServersWarModeSetsThePlayerItsPaperdollsWarButtonAndRefreshesItsStatusBar) {
    // The player's paperdoll, opened in peace, and the player's status bar (which asked for its status).
    auto* doll = new CPaperdollGump(10, 10, g_player, "", false);
    CGump::Attach(doll, nullptr);
    ASSERT_NE(doll->warButton, nullptr);
    auto* bar = static_cast<CStatusGump*>(CreateStatusGump(g_player));
    CGump::Attach(bar, nullptr);
    const struct {
        uint8_t mode;
        int32_t arts[3];  // up, pressed, hover
    } cases[] = {{1, {2024, 2025, 2026}}, {0, {2021, 2022, 2023}}, {1, {2024, 2025, 2026}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        bar->bound = 0;
        TakePackets();
        Dispatch({0x72, c.mode, 0, 0, 0});
        EXPECT_EQ(g_player->warMode, c.mode);
        EXPECT_EQ(doll->warButton->artId, c.arts[0]);
        EXPECT_EQ(doll->warButton->pressedArt, c.arts[1]);
        EXPECT_EQ(doll->warButton->hoverArt, c.arts[2]);
        // The refreshed bar binds to the player again and asks for its status.
        EXPECT_EQ(bar->bound, 1);
        const std::vector<Bytes> sent = TakePackets();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0][0], 0x34);
    }
    // A short packet changes nothing.
    Dispatch({0x72, 0, 9});
    EXPECT_EQ(g_player->warMode, 1);
    EXPECT_EQ(doll->warButton->artId, 2024);
    EXPECT_EQ(GetWarModeBytes()[0], 0);
}

TEST_F(PlayCommands, ADeadPlayerLeavesTheDeathScreenBeforeTheRequest) {
    g_player->dead = 1;
    SetWarMode(1);
    EXPECT_EQ(TakePackets(), (std::vector<Bytes>{{0x2C, 0x00}, {0x72, 1, 4, 0, 0}}));
}

TEST_F(PlayCommands, AWorldEntryForgetsTheRequestButKeepsTheFightingStyle) {
    SetWarMode(1);
    Dispatch({0x72, 0, 1, 40, 60});
    ResetWarModeState();  // what a world entry does
    EXPECT_EQ(GetLastWarModeRequest(), -1);
    EXPECT_EQ(Bytes(GetWarModeBytes(), GetWarModeBytes() + 3), (Bytes{1, 40, 60}));
}

Bytes TextCommandBytes(uint8_t type, const std::string& text) {
    const size_t length = 3 + 1 + text.size() + 1;
    Bytes b;
    b.reserve(length);
    b = {0x12, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length), type};
    b.insert(b.end(), text.begin(), text.end());
    b.push_back(0);
    return b;
}

TEST_F(PlayCommands, ATextCommandGoesOutInTheFormOfItsTargetKind) {
    TargetPick location;
    location.x = 1001;
    location.y = 1002;
    location.z = -5;
    TargetPick object = location;
    object.onObject = true;
    object.serial = 0x40000005;
    object.ofRequestedSort = true;
    TargetPick otherSort = object;
    otherSort.ofRequestedSort = false;
    const struct {
        const char* name;
        TextCommandTarget kind;
        bool hasSerial;
        const TargetPick* pick;
        std::vector<Bytes> sent;
    } cases[] = {
        {"text alone", TextCommandTarget::None, false, nullptr, {TextCommandBytes(39, "bow")}},
        {"serial alone", TextCommandTarget::None, true, nullptr, {TextCommandBytes(47, "1234")}},
        {"text at a location", TextCommandTarget::Location, false, &location,
         {TextCommandBytes(39, "bow 1001 1002 -5")}},
        {"serial at an object", TextCommandTarget::Location, true, &object,
         {TextCommandBytes(47, "1234 1001 1002 -5")}},
        {"text on an object", TextCommandTarget::Object, false, &object, {TextCommandBytes(39, "bow 1073741829")}},
        {"serial on an object", TextCommandTarget::Object, true, &object, {TextCommandBytes(47, "1234 1073741829")}},
        {"object kind on a location", TextCommandTarget::Object, false, &location, {}},
        {"object kind on another sort", TextCommandTarget::Object, true, &otherSort, {}},
        {"location kind without a pick", TextCommandTarget::Location, false, nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartTargetRequest("bow", c.kind, c.hasSerial, 1234);
        if (c.kind != TextCommandTarget::None) {
            EXPECT_TRUE(IsTargetCursorActive());
            EXPECT_TRUE(IsTextCommandTargetPending());
            EXPECT_TRUE(TakePackets().empty()) << "nothing before the target";
            CompleteTargetRequest(c.pick);
        }
        EXPECT_EQ(TakePackets(), c.sent);
        EXPECT_FALSE(IsTargetCursorActive()) << "the cursor ends in every case";
        EXPECT_FALSE(IsTextCommandTargetPending());
    }
}

TEST_F(PlayCommands, ACancelledTargetSendsNothingLater) {
    StartTargetRequest("bow", TextCommandTarget::Location, false, 0);
    CancelTargetRequest();
    EXPECT_FALSE(IsTargetCursorActive());
    TargetPick pick;
    CompleteTargetRequest(&pick);
    EXPECT_TRUE(TakePackets().empty());
}

TEST_F(PlayCommands, TheServersUpdateRangeReachesThePlayerAndTheDesiredRange) {
    Dispatch({0xC8, 12});
    EXPECT_EQ(g_player->GetUpdateRange(), 12);
    EXPECT_EQ(GetUpdateRangeState().desiredRange, 12) << "the handler does not keep the desired range";
    Dispatch({0xC8});
    EXPECT_EQ(g_player->GetUpdateRange(), 12) << "a short packet changes nothing";
}

uint32_t g_clock = 0;
uint32_t Clock() { return g_clock; }

// Over a game link to the loopback peer: the war mode request, the range proposal and a text command reach
// the server byte for byte, and the server's war mode answer ends the request.
TEST_F(PlayCommands, RequestsReachAGameServerExactlyAndItsAnswerEndsTheRequest) {
    using TestSupport::TestPeer;
    const TimeSourceFn savedClock = g_timeSource;
    g_clock = 5000;
    g_timeSource = Clock;
    ResetUpdateRange();  // out of the world: the player's 24 waits and the proposal below replaces it
    GetLoginFlow().inWorld = true;
    SetConnectionSeed(0x7F000001u);
    TestPeer peer(TestPeer::Role::GameServer);
    peer.Accept()
        .ReadPreamble()
        .Expect({0x72, 1, 4, 0, 0})
        .Expect({0xC8, 7})
        .Expect(TextCommandBytes(39, "bow 1 2 3"))
        .Send({0x72, 1, 4, 5, 6});
    peer.Start();
    C2DClientSock* socket = CreateClientSocket();
    socket->keyHandshake = true;
    socket->compression = true;
    auto* record = new CConnectionRecord();
    record->socket = socket;
    AddConnectionRecord(record);
    ASSERT_TRUE(ConnectClientSocket(peer.Address(), peer.Port()));

    SetWarMode(-1);
    SetUpdateRange(7);
    StartTargetRequest("bow", TextCommandTarget::Location, false, 0);
    TargetPick pick;
    pick.x = 1;
    pick.y = 2;
    pick.z = 3;
    CompleteTargetRequest(&pick);
    TestSupport::FinishPeer(peer);
    EXPECT_TRUE(TestSupport::PumpNetworkUntil([] { return GetLastWarModeRequest() == -1; }));
    EXPECT_EQ(g_player->warMode, 1);
    EXPECT_EQ(Bytes(GetWarModeBytes(), GetWarModeBytes() + 3), (Bytes{4, 5, 6}));

    ShutdownClientSocket();
    SetMainPacketTarget(&packets_);
    SetConnectionSeed(0);
    GetLoginFlow().inWorld = false;
    g_timeSource = savedClock;
}

TEST(PlayRequests, BuildersWriteTheirExactBytes) {
    const auto bytes = [](const OutPacket& packet) {
        const PacketView view = packet.View();
        return Bytes(view.data, view.data + view.size);
    };
    PacketBuffer<16> range;
    BuildUpdateRangePacket(range, 18);
    EXPECT_EQ(bytes(range), (Bytes{0xC8, 18}));
    const uint8_t settings[3] = {7, 8, 9};
    PacketBuffer<16> war;
    BuildWarModePacket(war, 1, settings);
    EXPECT_EQ(bytes(war), (Bytes{0x72, 1, 7, 8, 9}));
    // A text too long for the packet is refused, not cut.
    const std::string longText(5000, 'a');
    NetWorldTest::PacketCatcher catcher;
    SetMainPacketTarget(&catcher);
    SendTextCommand(39, longText.c_str());
    SendTextCommand(39, "");
    SetMainPacketTarget(nullptr);
    EXPECT_EQ(catcher.packets, (std::vector<Bytes>{{0x12, 0x00, 0x05, 39, 0}}));
}

}  // namespace
