// A staff member's connections to several shards, driven from the staff command line against game-server
// peers on loopback: "con" logs a second shard in beside the main one, "sw" switches (the world cleared but
// for the player, the shard left keeping the player's state, the shard reached restoring its own and asked
// for the player's place with "=tp (x y z)"), "dis" closes; with several other shards both ask the
// connection menu. A login confirmation that a named connection waits for completes its switch.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "chat/chat_options.h"
#include "chat/gm_page_menu.h"
#include "chat/input_window.h"
#include "frame/boundary_wiring.h"
#include "gumps/effect_queue.h"
#include "gumps/gump_manager.h"
#include "gumps/missile_gump.h"
#include "net/client_state.h"
#include "net/facet_table.h"
#include "net/game_connection.h"
#include "net/login_flow.h"
#include "net/net_boundary.h"
#include "net/prompt.h"
#include "support/login_packet_bytes.h"
#include "support/test_peer.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world_packet_fixture.h"

namespace {

using TestSupport::Bytes;
using TestSupport::TestPeer;

constexpr uint32_t kKey = 0x5EED7001u;
// The second shard's player, where its login confirmation puts it.
constexpr uint32_t kOtherSerial = 0x00000777;
constexpr uint16_t kOtherX = 3000;
constexpr uint16_t kOtherY = 3100;
constexpr uint16_t kOtherZ = 5;

std::vector<std::string> g_lines;

/// 0xBF with a sub-command and its fields.
Bytes GeneralInformation(uint16_t sub, const Bytes& fields) {
    Bytes b = {0xBF, 0, 0};
    TestSupport::Put16(b, sub);
    b.insert(b.end(), fields.begin(), fields.end());
    return TestSupport::Close(b);
}

Bytes FastWalkKeys(std::initializer_list<uint32_t> keys) {
    Bytes fields;
    for (uint32_t key : keys)
        TestSupport::Put32(fields, key);
    return GeneralInformation(1, fields);
}

/// 0xC0: a hued effect of a type (2 at a place, 3 on a mobile) at the player's start, lasting 20 frames.
Bytes HuedEffect(uint8_t type, uint32_t source, uint16_t graphic) {
    Bytes b = {0xC0, type};
    TestSupport::Put32(b, source);
    TestSupport::Put32(b, 0);
    TestSupport::Put16(b, graphic);
    for (int end = 0; end < 2; ++end) {
        TestSupport::Put16(b, 1000);
        TestSupport::Put16(b, 1000);
        b.push_back(0);
    }
    b.insert(b.end(), {7, 20, 0, 0, 0, 0});
    TestSupport::Put32(b, 5);
    TestSupport::Put32(b, 1);
    return b;
}

std::vector<CMissileGump*> Effects() {
    std::vector<CMissileGump*> out;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
        if (CMissileGump* effect = AsMissile(gump)) out.push_back(effect);
    return out;
}

/// What a peer received: each speech line's text ("=tp (1 2 3)"), any other packet's id ("0x91").
std::vector<std::string> Said(const TestPeer& peer) {
    std::vector<std::string> said;
    for (const Bytes& p : peer.Received()) {
        if (p.empty() || p[0] != 0xAD) {
            char id[8];
            std::snprintf(id, sizeof id, "0x%02X", p.empty() ? 0u : unsigned{p[0]});
            said.push_back(id);
            continue;
        }
        std::string text;
        for (size_t i = 12; i + 1 < p.size() && (p[i] != 0 || p[i + 1] != 0); i += 2)
            text.push_back(static_cast<char>(p[i + 1]));
        said.push_back(text);
    }
    return said;
}

/// A second shard's script up to its login confirmation: the game login, its list of one character, the
/// play request, the keys and facet kept for that shard, then the player placed.
TestPeer& ScriptLogIn(TestPeer& peer, bool waitBeforeConfirming = false) {
    peer.Accept()
        .ReadPreamble()
        .ExpectAny()
        .Send(TestSupport::CharacterListPacket({{"Wren", ""}}, {}, 0))
        .ExpectAny();
    peer.Send(FastWalkKeys({11, 12, 13, 14, 15})).Send(GeneralInformation(8, {1}));
    if (waitBeforeConfirming) peer.WaitForRelease();
    return peer.Send(TestSupport::LoginConfirmPacket(kOtherSerial, kGmBody, kOtherX, kOtherY, kOtherZ, 2));
}

class ShardConnections : public NetWorldTest::WorldPacketFixture {
protected:
    void SetUp() override {
        WorldPacketFixture::SetUp();
        WireShardSwitch();
        g_lines.clear();
        GetNetBoundary().showSystemMessage.StandIn(
            [](uint16_t, uint16_t, const char* text) { g_lines.emplace_back(text); });
        savedUnicode_ = UnicodeSpeech;
        UnicodeSpeech = true;
        InputWindowInternal::ResetForTests();
        g_pendingPrompt = PendingPrompt();  // a prompt would take the staff lines
        g_player->graphic = kGmBody;
        GetLoginFlow().inWorld = true;
        GetLoginFlow().accountName = "staff";
        GetLoginFlow().password = "pw";
        SetConnectionSeed(kKey);
        SavedPlayerSerial = NetWorldTest::kPlayerSerial;
    }

    void TearDown() override {
        ClosePopupMenu();
        DeleteInputWindow();
        ResetEffectQueue();
        ShutdownClientSocket();
        ResetLoginFlow();
        SetConnectionSeed(0);
        SavedPlayerSerial = 0;
        UnicodeSpeech = savedUnicode_;
        StoreCurrentFacet(0);
        WorldPacketFixture::TearDown();
    }

    /// The main shard's link to its peer, its record as the shard's login confirmation left it.
    CConnectionRecord* ConnectMain(TestPeer& peer) {
        TestSupport::OpenGameSocketForPeer();
        EXPECT_TRUE(TestSupport::ConnectGameSocketToPeer(peer));
        CConnectionRecord* record = GetConnectionRecord(0);
        record->serverName = std::string("Lakeside");
        record->playerSerial = NetWorldTest::kPlayerSerial;
        record->socket->loggedIn = true;
        return record;
    }

    /// A line on the staff command line: "=" on the empty line opens it, the line is put in, then Enter.
    static void Staff(const std::string& line) {
        InputWindowOnChar(u'=');
        ASSERT_EQ(GetInputWindow()->Mode(), kSpeechGmCommand);
        GetInputWindow()->SetLine(std::u16string(line.begin(), line.end()));
        InputWindowOnChar(u'\r');
    }

    /// "con" to a peer; the new record.
    static CConnectionRecord* Connect(TestPeer& peer) {
        peer.Start();
        const size_t before = GetConnectionCount();
        Staff("con 127.0.0.1," + std::to_string(peer.Port()));
        EXPECT_EQ(GetConnectionCount(), before + 1);
        return GetConnectionRecord(before);
    }

    static bool LoggedIn(const CConnectionRecord* record) {
        return record->socket != nullptr && record->socket->loggedIn;
    }

    bool savedUnicode_ = false;
};

TEST_F(ShardConnections, ConSwitchesWithSwBackAndForthKeepingEachShardsPlayerAndDisClosesTheOther) {
    TestPeer main(TestPeer::Role::GameServer);
    TestPeer other(TestPeer::Role::GameServer);
    main.Accept().ReadPreamble().ExpectAny();
    ScriptLogIn(other).ExpectAny().ExpectEndOfStream();
    CConnectionRecord* lakeside = ConnectMain(main);

    // "con": the second shard logs in beside the main one; its player is only kept in its record.
    CConnectionRecord* second = Connect(other);
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([&] { return LoggedIn(second); }));
    EXPECT_EQ(second->playerSerial, kOtherSerial);
    EXPECT_EQ(second->updateRange, 18);
    EXPECT_EQ(g_player->serial, NetWorldTest::kPlayerSerial);
    EXPECT_EQ(GetMainConnection(), lakeside->socket);

    // The main shard's world and the player's state there.
    Dispatch(TestSupport::MobileIncomingPacket(0x78, {0x55, 400, 1005, 1003}, {}));
    TestSupport::WorldItemFields coins;
    coins.serial = 0x40000055;
    coins.graphic = 0x0EED;
    coins.x = 1004;
    coins.y = 1004;
    Dispatch(TestSupport::WorldItemPacket(coins));
    Dispatch(TestSupport::WornItemPacket(0x40000056, 0x1517, 0, 5, NetWorldTest::kPlayerSerial, 0));
    ASSERT_NE(FindObjBySerial(0x40000056), nullptr);
    g_player->MoveToInWorld(1004, 1003, 2);
    g_player->statusFlags = 0x02;
    g_player->updateRange = 15;
    for (uint32_t i = 0; i < 5; ++i)
        g_player->fastWalkKeys[i] = i + 1;

    // "sw": the only other shard becomes the main one.
    Staff("sw");
    EXPECT_EQ(GetMainConnection(), second->socket);
    EXPECT_EQ(g_lines.back(), "Switching server!");
    for (uint32_t serial : {0x55u, 0x40000055u, 0x40000056u})
        EXPECT_EQ(FindObjBySerial(serial), nullptr) << serial;
    EXPECT_EQ(GetObjectListCount(), 1u) << "the player alone stays";
    EXPECT_TRUE(g_player->IsInWorld()) << "where it stood, until the shard moves it";
    EXPECT_EQ(g_player->serial, kOtherSerial);
    EXPECT_EQ(SavedPlayerSerial, kOtherSerial);
    EXPECT_EQ(g_player->statusFlags, 0);
    EXPECT_EQ(g_player->updateRange, 18);
    EXPECT_EQ(GetCurrentFacet(), 1);
    EXPECT_EQ(std::vector<uint32_t>(g_player->fastWalkKeys, g_player->fastWalkKeys + 5),
              (std::vector<uint32_t>{11, 12, 13, 14, 15}));
    // The shard left keeps where the player was.
    EXPECT_EQ(lakeside->playerXi, 1004);
    EXPECT_EQ(lakeside->playerYi, 1003);
    EXPECT_EQ(lakeside->playerZi, 2);
    EXPECT_EQ(lakeside->playerFlags, 0x02);
    EXPECT_EQ(lakeside->updateRange, 15);
    EXPECT_EQ(lakeside->facet, 0);

    // "sw" again: back to the main shard, as the player left it.
    Staff("sw");
    EXPECT_EQ(GetMainConnection(), lakeside->socket);
    EXPECT_EQ(g_player->serial, NetWorldTest::kPlayerSerial);
    EXPECT_EQ(g_player->statusFlags, 0x02);
    EXPECT_EQ(g_player->updateRange, 15);
    EXPECT_EQ(GetCurrentFacet(), 0);
    EXPECT_EQ(g_player->fastWalkKeys[4], 5u);

    // "dis": the other shard's link closes at the next poll and its record goes (what was queued went out
    // first: the close comes before the poll sends).
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([&] { return !second->socket->HasOutput(); }));
    Staff("dis");
    EXPECT_TRUE(second->closeRequested);
    TestSupport::FinishPeer(other);
    EXPECT_TRUE(TestSupport::PumpNetworkUntil([] { return GetConnectionCount() == 1; }));
    TestSupport::FinishPeer(main);
    // Each shard was asked for the player's place on it.
    EXPECT_EQ(Said(other), (std::vector<std::string>{"0x91", "0x5D", "=tp (3000 3100 5)"}));
    EXPECT_EQ(Said(main), std::vector<std::string>{"=tp (1004 1003 2)"});
}

TEST_F(ShardConnections,
       WithSeveralOtherShardsSwAndDisAskTheMenuWhoseConnectingAndMainEntriesCannotBeChosen) {
    TestPeer main(TestPeer::Role::GameServer);
    TestPeer second(TestPeer::Role::GameServer);
    TestPeer third(TestPeer::Role::GameServer);
    main.Accept().ReadPreamble().ExpectEndOfStream();
    ScriptLogIn(second).ExpectAny();
    third.Accept().ReadPreamble().ExpectAny().WaitForRelease();  // never confirms a login
    CConnectionRecord* lakeside = ConnectMain(main);
    CConnectionRecord* confirmed = Connect(second);
    CConnectionRecord* connecting = Connect(third);
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([&] { return LoggedIn(confirmed); }));

    struct Entry {
        std::string text;
        bool disabled;
    };
    const auto entries = [] {
        std::vector<Entry> shown;
        PopupMenuGump* menu = GetOpenPopupMenu();
        if (menu == nullptr) return shown;
        const PopupMenuList& list = menu->Lists()[0];
        for (int32_t i = 0; i < list.count; ++i) {
            const std::u16string text = PopupMenuText(list.entries[i].label);
            shown.push_back({std::string(text.begin(), text.end()), list.entries[i].disabled});
        }
        return shown;
    };
    // A release over a row of the open menu.
    const auto pick = [](int32_t row) {
        PopupMenuGump* menu = GetOpenPopupMenu();
        if (menu == nullptr) return ADD_FAILURE() << "no menu is open";
        const PopupMenuGump::Level& level = menu->Levels()[0];
        const size_t at = static_cast<size_t>(row);
        menu->OnLeftUp(level.x + 10, level.y + (level.rowTop[at] + level.rowTop[at + 1]) / 2);
    };
    const std::string secondName = *confirmed->serverName;
    const std::string thirdName = *connecting->serverName;

    // "sw": the main shard and the shard still connecting cannot be chosen.
    Staff("sw");
    ASSERT_NE(GetOpenPopupMenu(), nullptr);
    std::vector<Entry> shown = entries();
    ASSERT_EQ(shown.size(), 3u);
    const Entry expectedSw[] = {{"Lakeside", true}, {secondName, false}, {thirdName + " (connecting)", true}};
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].text, expectedSw[i].text);
        EXPECT_EQ(shown[i].disabled, expectedSw[i].disabled);
    }
    pick(2);
    EXPECT_NE(GetOpenPopupMenu(), nullptr) << "a disabled entry is no choice";
    EXPECT_EQ(GetMainConnection(), lakeside->socket);
    pick(1);
    EXPECT_EQ(GetOpenPopupMenu(), nullptr);
    EXPECT_EQ(GetMainConnection(), confirmed->socket);

    // "dis": any confirmed shard may be chosen, the main one too; the chosen one closes at the next poll.
    Staff("dis");
    shown = entries();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_FALSE(shown[0].disabled);
    EXPECT_FALSE(shown[1].disabled);
    EXPECT_TRUE(shown[2].disabled);
    pick(0);
    EXPECT_TRUE(lakeside->closeRequested);
    EXPECT_FALSE(confirmed->closeRequested);
    TestSupport::FinishPeer(main);
    EXPECT_TRUE(TestSupport::PumpNetworkUntil([] { return GetConnectionCount() == 2; }));
    EXPECT_EQ(GetMainConnection(), confirmed->socket);
    third.Release();
    TestSupport::FinishPeer(third);
    TestSupport::FinishPeer(second);
    EXPECT_EQ(Said(second).back(), "=tp (3000 3100 5)");
}

TEST_F(ShardConnections, SwLeavesTheWorldAloneWhileTheOtherShardHasNotConfirmedTheLogin) {
    TestPeer main(TestPeer::Role::GameServer);
    TestPeer other(TestPeer::Role::GameServer);
    main.Accept().ReadPreamble();
    ScriptLogIn(other, true).ExpectAny();
    CConnectionRecord* lakeside = ConnectMain(main);
    Dispatch(TestSupport::MobileIncomingPacket(0x78, {0x55, 400, 1005, 1003}, {}));
    StoreCurrentFacet(2);
    CConnectionRecord* second = Connect(other);
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([&] { return second->fastWalkKeys[0] == 11; }));

    // Still logging in: "sw" changes nothing, and the shard is not asked for a place.
    g_lines.clear();
    Staff("sw");
    EXPECT_EQ(GetMainConnection(), lakeside->socket);
    EXPECT_NE(FindObjBySerial(0x55), nullptr) << "the world stays";
    EXPECT_EQ(g_player->serial, NetWorldTest::kPlayerSerial);
    EXPECT_EQ(GetCurrentFacet(), 2);
    EXPECT_TRUE(g_lines.empty()) << g_lines.front();

    // Once the login is confirmed, "sw" switches.
    other.Release();
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([&] { return LoggedIn(second); }));
    Staff("sw");
    EXPECT_EQ(GetMainConnection(), second->socket);
    EXPECT_EQ(g_player->serial, kOtherSerial);
    TestSupport::FinishPeer(other);
    EXPECT_EQ(Said(other), (std::vector<std::string>{"0x91", "0x5D", "=tp (3000 3100 5)"}));
    TestSupport::FinishPeer(main);
}

TEST_F(ShardConnections, SwEndsTheLeftShardsEffectSequencesSoNoneOfTheirRecordsPlaysOnTheNextShard) {
    TestPeer main(TestPeer::Role::GameServer);
    TestPeer other(TestPeer::Role::GameServer);
    main.Accept().ReadPreamble();
    ScriptLogIn(other).ExpectAny();
    ConnectMain(main);
    CConnectionRecord* second = Connect(other);
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([&] { return LoggedIn(second); }));

    // On the main shard: a show of an effect at a place, then one on the mobile 0x55, played over and over;
    // a further show is being recorded.
    Dispatch(TestSupport::MobileIncomingPacket(0x78, {0x55, 400, 1005, 1003}, {}));
    Dispatch({0x7B, 0});
    Dispatch(HuedEffect(2, 0, 0x100));
    Dispatch(HuedEffect(3, 0x55, 0x200));
    Dispatch({0x7B, 0xFF});
    Dispatch({0x7B, 0});
    ASSERT_EQ(Effects().size(), 1u);
    ASSERT_EQ(LiveSequenceCount(), 2u);

    Staff("sw");
    ASSERT_EQ(GetMainConnection(), second->socket);
    EXPECT_EQ(LiveSequenceCount(), 0u);
    EXPECT_FALSE(IsEffectSequencing()) << "the next shard's shows are its own";
    // The next shard has a mobile of that serial; the left shard's effects end, and nothing follows them.
    Dispatch(TestSupport::MobileIncomingPacket(0x78, {0x55, 400, 1002, 1001}, {}));
    for (CMissileGump* effect : Effects())
        delete effect;
    EXPECT_TRUE(Effects().empty());
    ASSERT_NE(FindObjBySerial(0x55), nullptr);
    EXPECT_TRUE(static_cast<CMobile*>(FindObjBySerial(0x55))->attachments.empty());
    TestSupport::FinishPeer(other);
    TestSupport::FinishPeer(main);
}

TEST_F(ShardConnections, ALoginConfirmationThatANamedConnectionWaitsForCompletesTheSwitch) {
    TestPeer main(TestPeer::Role::GameServer);
    TestPeer other(TestPeer::Role::GameServer);
    main.Accept().ReadPreamble();
    ScriptLogIn(other, true).ExpectAny();
    CConnectionRecord* lakeside = ConnectMain(main);
    Dispatch(TestSupport::MobileIncomingPacket(0x78, {0x55, 400, 1005, 1003}, {}));
    ASSERT_NE(FindObjBySerial(0x55), nullptr);
    CConnectionRecord* second = Connect(other);
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([&] { return second->fastWalkKeys[0] == 11; }));
    // The user value of a named connection that asked for the switch.
    second->userValue = 4;
    other.Release();
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([&] { return GetMainConnection() == second->socket; }));
    EXPECT_EQ(FindObjBySerial(0x55), nullptr);
    EXPECT_EQ(g_player->serial, kOtherSerial);
    EXPECT_NE(GetMainConnection(), lakeside->socket);
    TestSupport::FinishPeer(other);
    EXPECT_EQ(Said(other).back(), "=tp (3000 3100 5)");
    TestSupport::FinishPeer(main);
}

}  // namespace
