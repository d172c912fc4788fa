// The local test shard (tools/test_shard) as a running program, driven through the client's own login
// road: the sample account's login, the shard list with its pings, the relay (to another address and to
// our own), the character list, the play request and the scene it brings into the world model, keep-alive,
// a second login after the first link is gone; and what the shard refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_options.h"
#include "audio/music_control.h"
#include "audio/music_manager.h"
#include "audio/sound_effects.h"
#include "base/files/file_manager.h"
#include "base/time_source.h"
#include "base/wide_text.h"
#include "chat/channel_chat.h"
#include "chat/chat_packets.h"
#include "chat/chat_state.h"
#include "chat/client_language.h"
#include "chat/help_queue.h"
#include "chat/help_requests.h"
#include "chat/input_window.h"
#include "chat/translation_client.h"
#include "frame/client_config.h"
#include "frame/config_keys.h"
#include "frame/diagnostics/hardware_survey.h"
#include "frame/boundary_wiring.h"
#include "frame/server_settings_sync.h"
#include "frontend/agreement_flow.h"
#include "frontend/frontend_boundary.h"
#include "frontend/frontend_registry.h"
#include "frontend/login_road.h"
#include "frontend/login_windows.h"
#include "game_windows/paperdoll_gump.h"
#include "game_windows/prof_gump.h"
#include "gumps/dumb_gump.h"
#include "gumps/gump_manager.h"
#include "server_windows/book_gump.h"
#include "house/custom_house_state.h"
#include "house/design_requests.h"
#include "house/house_components_gump.h"
#include "house/support_table.h"
#include "assets/definitions/multi_collection.h"
#include "house_data.h"
#include "net/character_list.h"
#include "net/client_state.h"
#include "net/feature_flags.h"
#include "net/game_connection.h"
#include "chat/roster_stanzas.h"
#include "net/chat_stanza_packet.h"
#include "server_windows/journal.h"
#include "mahjong/mahjong_text_gump.h"
#include "server_windows/shop_gump.h"
#include "server_windows/shard_chat_roster.h"
#include "server_windows/shard_chat_stanzas.h"
#include "net/general_info_requests.h"
#include "net/handlers/handler_boundary.h"
#include "net/handlers/play_commands.h"
#include "net/handlers/server_gump_handlers.h"
#include "net/login_flow.h"
#include "net/login_packets.h"
#include "net/movement_requests.h"
#include "net/net_boundary.h"
#include "net/packet_dispatch.h"
#include "net/packet_reader.h"
#include "net/prompt.h"
#include "render/text/unicode_speech.h"
#include "net/world_requests.h"
#include "net/window_requests.h"
#include "platform/settings_store.h"
#include "net/shard_list.h"
#include "net/shard_ping.h"
#include "net/user_folders.h"
#include "platform/audio_device.h"
#include "platform/messages.h"
#include "platform/socket.h"
#include "render/render_boundary.h"
#include "buff_data.h"
#include "notice_data.h"
#include "sample_map_data.h"
#include "shop_window_data.h"
#include "support/gump_wire.h"
#include "support/localised_folder.h"
#include "support/property_packet_bytes.h"
#include "support/test_peer.h"
#include "support/test_support.h"
#include "world/container.h"
#include "world/corpse.h"
#include "world/design_cache.h"
#include "world/multi.h"
#include "world/placement_preview.h"
#include "world/drag_record.h"
#include "world/mobile.h"
#include "world/object_actions.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/picking.h"
#include "world/spellbook.h"
#include "world/tile_data.h"
#include "world/walk_queue.h"
#include "world/walking.h"
#include "world_packet_fixture.h"

namespace {

namespace fs = std::filesystem;

// What the shard serves, as its README section gives it.
constexpr const char* kAccount = "tester";
constexpr const char* kPassword = "veloria";
constexpr uint16_t kBackpack = 0x0E75;
constexpr uint32_t kItem = 0x40000000;
// Where the sample scene starts.
constexpr uint16_t kStartX = SampleData::kStartX;
constexpr uint16_t kStartY = SampleData::kStartY;

// The front end's calls, and the packets whose handlers are placeholders, counted.
std::vector<FrontEndCall> g_calls;
void RecordCall(const FrontEndCall& call) { g_calls.push_back(call); }
size_t CountFrontEndCalls(const std::string& name) {
    return static_cast<size_t>(
        std::count_if(g_calls.begin(), g_calls.end(), [&](const FrontEndCall& call) { return call.name == name; }));
}
std::vector<const FrontEndCall*> FrontEndCallsOf(const std::string& name) {
    std::vector<const FrontEndCall*> found;
    for (const FrontEndCall& call : g_calls)
        if (call.name == name) found.push_back(&call);
    return found;
}
std::atomic<int> g_entryCompletes{0};
std::atomic<int> g_keepAlives{0};
void CountEntryComplete(PacketView) { ++g_entryCompletes; }
// The name answers (0x98) the shard sends, as "serial name" lines.
std::vector<std::string> g_names;
void RecordName(PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    const std::string name(in.FixedText(30));
    if (in.Ok()) g_names.push_back(std::to_string(serial) + " " + name);
}
void CountKeepAlive(PacketView) { ++g_keepAlives; }
// The container openings (0x24) the shard sends, as "serial art" lines; the content lists (0x3C) are
// counted and then applied by the client's own handler.
std::vector<std::string> g_openings;
void RecordOpening(PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    const uint16_t art = in.U16();
    if (in.Ok()) g_openings.push_back(std::to_string(serial & 0xFFFF) + " " + std::to_string(art));
}
PacketHandler g_contentsHandler = nullptr;
std::atomic<int> g_contentLists{0};
void CountContents(PacketView packet) {
    // Only after an opening: the order the window needs.
    if (!g_openings.empty()) ++g_contentLists;
    if (g_contentsHandler != nullptr) g_contentsHandler(packet);
}
// The packets of one id that came, id cut off: the sounds played, the mobiles' steps.
std::vector<std::vector<uint8_t>> g_sounds;
void RecordSound(PacketView packet) { g_sounds.emplace_back(packet.data + 1, packet.data + packet.size); }
std::vector<std::vector<uint8_t>> g_statuses;
void RecordStatus(PacketView packet) { g_statuses.emplace_back(packet.data, packet.data + packet.size); }
// The server gumps the shard opens: serial, gump id, layout and lines as ASCII.
struct ShardGump {
    int32_t x = 0;
    int32_t y = 0;
    uint32_t serial = 0;
    uint32_t gumpId = 0;
    std::string layout;
    std::vector<std::string> lines;
};
std::vector<ShardGump> g_gumps;
CGump* RecordGump(int32_t x, int32_t y, const std::string& layout, const std::vector<std::u16string>& lines,
                  uint32_t serial, uint32_t gumpId) {
    ShardGump gump{x, y, serial, gumpId, layout, {}};
    for (const std::u16string& line : lines) gump.lines.push_back(TestSupport::UnitsAscii(line));
    g_gumps.push_back(std::move(gump));
    return nullptr;
}

// The pinger's clock: the real one, moved ahead by the test so that the first probe need not wait 5 s.
std::atomic<uint32_t> g_clockAhead{0};
uint32_t PingClock() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) +
           g_clockAhead.load();
}

struct ShardPorts {
    uint16_t login = 0;
    uint16_t game = 0;
    uint16_t ping = 0;
};

/// The ports that the shard's ready line names; nullopt when it has none.
std::optional<ShardPorts> ReadyPorts(const std::string& log) {
    const size_t at = log.find("ready: ");
    unsigned login = 0;
    unsigned game = 0;
    unsigned ping = 0;
    if (at == std::string::npos ||
        std::sscanf(log.c_str() + at, "ready: login 127.0.0.1:%u, game 127.0.0.1:%u, pings 127.0.0.1:%u", &login,
                    &game, &ping) != 3) {
        return std::nullopt;
    }
    return ShardPorts{static_cast<uint16_t>(login), static_cast<uint16_t>(game), static_cast<uint16_t>(ping)};
}

ConfiguredServer LoopbackServer(uint16_t port) {
    ConfiguredServer server;
    server.address[0] = 127;
    server.address[3] = 1;
    server.port = port;
    return server;
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    return TestSupport::PumpNetworkUntil(done, timeoutMs);
}

struct RelayCase {
    const char* name;
    uint32_t localAddress;  // what this machine's name resolves to
};
void PrintTo(const RelayCase& c, std::ostream* os) { *os << c.name; }

class LocalTestShard : public NetWorldTest::WorldPacketFixture {
protected:
    void SetUp() override {
        WorldPacketFixture::SetUp();
        // What the net core and the handlers ask of the frame and the front end, wired as start-up wires it.
        WireFrameServices();
        WireFrontEnd();
        WireSystemMessages();
        savedDir_ = fs::current_path();
        fs::current_path(temp_.Path());  // the client's configuration file is written here
        FileManager::shutdown();
        ResetClientState();
        g_calls.clear();
        SetFrontEndObserver(RecordCall);
        g_entryCompletes = 0;
        g_keepAlives = 0;
        g_gumps.clear();
        GetServerGumpSeams().open = RecordGump;
        savedEntryComplete_ = SetPacketHandler(0x55, CountEntryComplete);
        savedKeepAlive_ = SetPacketHandler(0x73, CountKeepAlive);
        SetTile(kBackpack, kTileFlagContainer);
        // The agreement file lies in the user folders of this test program (test main points them into its
        // temporary folder), where the shard marks it as accepted.
        BuildUserFolders(GetDocumentsRoot(), GetSharedRoot());

        std::vector<std::string> arguments = {KZ_TEST_SHARD_BINARY,
                                              "--login-port",
                                              "0",
                                              "--game-port",
                                              "0",
                                              "--ping-port",
                                              "0",
                                              "--translator-port",
                                              "0",
                                              "--messenger-port",
                                              "0",
                                              "--second-shard-port",
                                              "0"};
        if (AcceptsAgreement()) arguments.push_back("--accept-agreement");
        for (const std::string& option : ShardOptions()) arguments.push_back(option);
        shard_ = std::make_unique<TestSupport::ChildProcess>(arguments, std::vector<std::string>{});
        ASSERT_TRUE(shard_->Started());
        ASSERT_TRUE(shard_->WaitForStderr("ready:", 20000)) << shard_->Stderr();
        const std::optional<ShardPorts> ports = ReadyPorts(shard_->Stderr());
        ASSERT_TRUE(ports.has_value()) << shard_->Stderr();
        ports_ = *ports;
        Net::ShardPingSettings ping;
        ping.localPort = 0;
        ping.shardPort = ports_.ping;
        ping.clock = PingClock;
        Net::SetShardPingSettings(ping);
        g_loginSettings.loginServers = {LoopbackServer(ports_.login)};
    }

    /// Whether the shard marks the sample account's agreement as accepted before the client logs in.
    virtual bool AcceptsAgreement() const { return true; }
    /// The shard's further options.
    virtual std::vector<std::string> ShardOptions() const { return {}; }

    void TearDown() override {
        ShutdownClientSocket();
        DestroyPingWorker();
        // The windows the flow opened (the tip window after world entry among them).
        ResetFrontEndForTests();
        while (TopGumpList != nullptr) delete TopGumpList;
        if (shard_ && shard_->Started()) {
            shard_->Signal();
            EXPECT_EQ(shard_->Wait(10000), 0) << shard_->Stderr();
        }
        ResetServerGumpSeams();
        SetPacketHandler(0x55, savedEntryComplete_);
        SetPacketHandler(0x73, savedKeepAlive_);
        Net::SetShardPingSettings(Net::ShardPingSettings());
        ResetClientState();
        SetLocalIPv4AddressOverride(std::nullopt);
        fs::current_path(savedDir_);
        FileManager::shutdown();
        WorldPacketFixture::TearDown();
    }

    static void ResetClientState() {
        ResetLoginFlow();
        g_loginSettings = LoginSettings();
        g_loginChoices = LoginChoices();
        SetConnectionSeed(0);
        ClearShardTable();
        GetCharacterList() = ::CharacterList();
        FeatureFlagsInternal::ResetForTests();
    }

    /// The player says a line (Unicode speech, regular mode).
    static void Say(const std::u16string& line) {
        PacketBuffer<128> speech;
        BuildUnicodeSpeechPacket(speech, line.c_str(), static_cast<int32_t>(line.size()), 0);
        ASSERT_GT(SendPacket(speech), 0);
    }

    /// The sample account's login on our own address, the first shard's choice, up to the character list.
    void ReachCharacterList() {
        SetLocalIPv4AddressOverride(Platform::kLoopbackAddress);
        LogIn(kPassword);
        ASSERT_TRUE(PumpUntil([] { return CountFrontEndCalls("OpenShardSelectionWindow") == 1; }))
            << shard_->Stderr();
        SendShardChoice(1);
        ASSERT_TRUE(PumpUntil([] { return CountFrontEndCalls("ShowCharacterSelectionWindow") == 1; }))
            << shard_->Stderr();
    }

    /// After the link goes, the same account's login again up to the character list of the shard at
    /// `shardChoice`, which the front end then shows for the `visit`th time.
    void ReachCharacterListAgain(size_t visit, uint16_t shardChoice = 1) {
        ShutdownClientSocket();
        DestroyPingWorker();
        ResetLoginFlow();
        LogIn(kPassword);
        ASSERT_TRUE(PumpUntil([visit] { return CountFrontEndCalls("OpenShardSelectionWindow") == visit; }))
            << shard_->Stderr();
        SendShardChoice(shardChoice);
        ASSERT_TRUE(PumpUntil([visit] { return CountFrontEndCalls("ShowCharacterSelectionWindow") == visit; }))
            << shard_->Stderr();
    }

    /// The account login up to the shard list, as the login window starts it.
    void LogIn(const char* password) {
        g_loginSettings.acctId = kAccount;
        ASSERT_TRUE(ConnectToLoginServer());
        StartAccountVerification(kAccount, password, 0);
    }

    /// Our own address, the sample account's login, the first shard and the world entry of Mira.
    void EnterTheSceneAsMira() {
        ASSERT_NO_FATAL_FAILURE(ReachCharacterList());
        EnterWorld("Mira", 1);
        ASSERT_TRUE(PumpUntil([] { return g_entryCompletes.load() == 1; })) << shard_->Stderr();
    }

    TestSupport::TempDir temp_;
    fs::path savedDir_;
    std::unique_ptr<TestSupport::ChildProcess> shard_;
    ShardPorts ports_;
    PacketHandler savedEntryComplete_ = nullptr;
    PacketHandler savedKeepAlive_ = nullptr;
};

class LocalTestShardRoad : public LocalTestShard, public testing::WithParamInterface<RelayCase> {};

TEST_P(LocalTestShardRoad, SampleAccountReachesTheSceneAndLogsInAgainAfterItsLinkIsGone) {
    SetLocalIPv4AddressOverride(GetParam().localAddress);
    LogIn(kPassword);

    // The shard list, at once: the shard marked the agreement as accepted.
    ASSERT_TRUE(PumpUntil([] { return CountFrontEndCalls("OpenShardSelectionWindow") == 1; })) << shard_->Stderr();
    EXPECT_EQ(CountFrontEndCalls("OpenAgreementWindow"), 0u);
    const auto& shards = GetShardTable();
    ASSERT_EQ(shards.size(), 3u);
    const struct {
        const char* name;
        int8_t timeZone;
        uint32_t address;
    } listed[] = {{"Lakeside", 0, 0x7F000001u}, {"Northwatch", -5, 0x7F000002u}, {"Far Isles", 50, 0x7F000003u}};
    for (size_t i = 0; i < shards.size(); ++i) {
        EXPECT_EQ(shards[i].name, listed[i].name);
        EXPECT_EQ(shards[i].id, i + 1);
        EXPECT_EQ(shards[i].timeZone, listed[i].timeZone);
        EXPECT_EQ(shards[i].address, listed[i].address);
    }

    // Pings: the first shard echoes, the other two stay silent.
    ASSERT_NE(GetPingWorker(), nullptr);
    g_clockAhead += 6000;
    PingTarget answering;
    ASSERT_TRUE(PumpUntil([&] { return GetPingWorker()->ReadTarget(0, answering) && answering.echoesReceived > 0; }));
    // The silent shards were probed in the same pass; an echo of theirs would have come as soon.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int silent : {1, 2}) {
        PingTarget target;
        ASSERT_TRUE(GetPingWorker()->ReadTarget(silent, target));
        EXPECT_GE(target.probesSent, 1u) << silent;
        EXPECT_EQ(target.echoesReceived, 0u) << silent;
    }

    // The choice, the relay and the game login: three characters, the third with a character password.
    SendShardChoice(1);
    ASSERT_TRUE(PumpUntil([] { return CountFrontEndCalls("ShowCharacterSelectionWindow") == 1; })) << shard_->Stderr();
    const std::vector<const FrontEndCall*> added = FrontEndCallsOf("AddCharacterToSelection");
    ASSERT_EQ(added.size(), 3u);
    const char* names[] = {"Rowan", "Mira", "Tobias"};
    for (size_t i = 0; i < added.size(); ++i) {
        EXPECT_EQ(added[i]->text, names[i]);
        EXPECT_EQ(added[i]->value, static_cast<int64_t>(i));
    }
    EXPECT_EQ(GetCharacterList().slots[0].password, "");
    EXPECT_EQ(GetCharacterList().slots[2].password, "sesame");
    EXPECT_FALSE(GetCharacterList().locations.empty());
    const bool inPlace = GetParam().localAddress == Platform::kLoopbackAddress;
    EXPECT_EQ(shard_->Stderr().find("game login of tester on the login link") != std::string::npos, inPlace)
        << shard_->Stderr();

    // The play request; the scene at the sample map's start, and after it sound 1 played once at the player's
    // tile.
    g_sounds.clear();
    g_statuses.clear();
    const PacketHandler savedSound = SetPacketHandler(0x54, RecordSound);
    const PacketHandler savedStatus = SetPacketHandler(0x11, RecordStatus);
    EnterWorld("Mira", 1);
    ASSERT_TRUE(PumpUntil([] { return g_entryCompletes.load() == 1; })) << shard_->Stderr();
    const bool sounded = PumpUntil([] { return !g_sounds.empty(); });
    const bool statusSent = PumpUntil([] { return !g_statuses.empty(); });
    SetPacketHandler(0x54, savedSound);
    SetPacketHandler(0x11, savedStatus);
    ASSERT_TRUE(sounded) << shard_->Stderr();
    ASSERT_TRUE(statusSent) << shard_->Stderr();
    // The player's status names the character played (30 bytes after the length and serial).
    ASSERT_GE(g_statuses[0].size(), 37u);
    const std::string statusName(reinterpret_cast<const char*>(g_statuses[0].data() + 7), 30);
    EXPECT_STREQ(statusName.c_str(), "Mira");
    EXPECT_EQ(g_sounds[0], (std::vector<uint8_t>{1, 0, 1, 0, 0, kStartX >> 8, kStartX & 0xFF, kStartY >> 8,
                                                 kStartY & 0xFF, 0, 0}));
    EXPECT_TRUE(GetLoginFlow().inWorld);
    EXPECT_EQ(g_player->serial, 0x101u);
    EXPECT_EQ(g_player->graphic, 400);
    EXPECT_EQ(g_player->x, kStartX);
    EXPECT_EQ(g_player->y, kStartY);
    // The start lies at least 18 tiles inside the sample land on every side.
    for (const auto& [dx, dy] : {std::pair{-18, 0}, std::pair{18, 0}, std::pair{0, -18}, std::pair{0, 18}})
        EXPECT_TRUE(SampleData::IsOnSampleLand(g_player->x + dx, g_player->y + dy)) << dx << ", " << dy;
    ASSERT_NE(g_player->equipment[21], nullptr);
    EXPECT_TRUE(g_player->equipment[21]->IsContainer());
    ASSERT_NE(g_player->equipment[2], nullptr);
    EXPECT_EQ(g_player->equipment[2]->graphic, 0x0DE1) << "a torch in hand";

    const auto* walker = static_cast<const CMobile*>(FindObjBySerial(0x200));
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->graphic, 400);
    for (int layer : {3, 4, 5, 11, 21}) EXPECT_NE(walker->equipment[layer], nullptr) << layer;
    const auto* rider = static_cast<const CMobile*>(FindObjBySerial(0x201));
    ASSERT_NE(rider, nullptr);
    EXPECT_EQ(rider->mounted, 1);
    ASSERT_NE(rider->equipment[25], nullptr);
    EXPECT_EQ(rider->equipment[25]->graphic, 16069);
    // The human sits on a chair in its cell, facing north; the body-401 figure walks: a step comes by itself.
    const CItem* chair = FindObjBySerial(kItem | 0x900);
    ASSERT_NE(chair, nullptr);
    EXPECT_EQ(chair->graphic, 4634);
    EXPECT_EQ(std::pair(chair->x, chair->y), std::pair(walker->x, walker->y));
    EXPECT_EQ(walker->direction & 7, 0);
    const auto* pacer = static_cast<const CMobile*>(FindObjBySerial(0x202));
    ASSERT_NE(pacer, nullptr);
    EXPECT_EQ(pacer->graphic, 401);
    g_sounds.clear();
    const PacketHandler savedMoving = SetPacketHandler(0x77, RecordSound);
    const bool stepped = PumpUntil([] { return !g_sounds.empty(); });
    SetPacketHandler(0x77, savedMoving);
    ASSERT_TRUE(stepped) << shard_->Stderr();
    EXPECT_EQ(std::vector<uint8_t>(g_sounds[0].begin(), g_sounds[0].begin() + 6),
              (std::vector<uint8_t>{0, 0, 2, 2, 1, 0x91}))
        << "serial 0x202, body 401";

    const CItem* corpse = FindObjBySerial(kItem | 0x400);
    ASSERT_TRUE(corpse != nullptr && corpse->IsCorpse());
    EXPECT_EQ(corpse->amount, 400);
    EXPECT_EQ(static_cast<const CCorpse*>(corpse)->equipment[5], kItem | 0x401);
    EXPECT_EQ(static_cast<const CContainer*>(corpse)->CountContents(), 3);
    const CItem* bag = FindObjBySerial(kItem | 0x500);
    ASSERT_TRUE(bag != nullptr && bag->IsContainer());
    EXPECT_EQ(static_cast<const CContainer*>(bag)->CountContents(), 3);
    ASSERT_NE(FindObjBySerial(kItem | 0x601), nullptr);
    EXPECT_EQ(FindObjBySerial(kItem | 0x601)->amount, 500);

    // Name requests of the scene's mobiles and of the player are answered; an unknown serial is not.
    g_names.clear();
    const PacketHandler savedNames = SetPacketHandler(0x98, RecordName);
    for (uint32_t serial : {0x200u, 0x201u, 0x101u, 0x999u}) {
        PacketBuffer<16> request;
        BuildNameRequestPacket(request, serial);
        SendPacket(request);
    }
    const bool named = PumpUntil([] { return g_names.size() >= 3; });
    SetPacketHandler(0x98, savedNames);
    ASSERT_TRUE(named) << shard_->Stderr();
    EXPECT_EQ(g_names, (std::vector<std::string>{"512 Orla", "513 Sir Bertram of the Long Road", "257 Mira"}));

    // Using the player's backpack, the bag and the corpse opens each: its art, then what it holds.
    g_openings.clear();
    g_contentLists = 0;
    const PacketHandler savedOpen = SetPacketHandler(0x24, RecordOpening);
    g_contentsHandler = SetPacketHandler(0x3C, CountContents);
    for (uint32_t serial : {kItem | 0x104, kItem | 0x500, kItem | 0x400, kItem | 0x601}) {
        PacketBuffer<8> use;
        BuildDoubleClickPacket(use, serial);
        SendPacket(use);
    }
    const bool opened = PumpUntil([] { return g_contentLists.load() >= 3; });
    SetPacketHandler(0x24, savedOpen);
    SetPacketHandler(0x3C, g_contentsHandler);
    ASSERT_TRUE(opened) << shard_->Stderr();
    EXPECT_EQ(g_openings, (std::vector<std::string>{"260 60", "1280 60", "1024 9"}));
    const auto* pack = static_cast<const CContainer*>(g_player->equipment[21]);
    EXPECT_EQ(pack->CountContents(), 4) << "a pile of stones, two heaps of coins and a pouch";
    EXPECT_EQ(static_cast<const CContainer*>(bag)->CountContents(), 3);

    // The word "gump" opens the sample gump; a reply to it brings a gump that lists what it held.
    Say(u"gump");
    ASSERT_TRUE(PumpUntil([] { return g_gumps.size() == 1; })) << shard_->Stderr();
    const ShardGump sample = g_gumps[0];
    // It opens right of the player and below the greeting over it - the player stands at the game area's
    // centre - in a 640 x 480 game area and in an 800 x 600 one, and fits inside the smaller one.
    int width = 0;
    int height = 0;
    ASSERT_EQ(std::sscanf(sample.layout.c_str(), "{page 0}{resizepic 0 0 2600 %d %d}", &width, &height), 2)
        << sample.layout;
    for (const auto& [areaWidth, areaHeight] : {std::pair{640, 480}, std::pair{800, 600}}) {
        SCOPED_TRACE(areaWidth);
        EXPECT_GT(sample.x, areaWidth / 2 + 8) << "clear of the player's figure";
        EXPECT_GE(sample.y, areaHeight / 2 - 40) << "below the greeting over the player's head";
    }
    EXPECT_LE(sample.x + width, 640);
    EXPECT_LE(sample.y + height, 480);
    for (const char* command : {"{resizepic ", "{page 2}", "{page 3}", "{gumppic ", "{checkbox ", "{radio ",
                                "{textentry ", "{textentrylimited ", "{croppedtext ", "{button ", "{htmlgump "}) {
        EXPECT_NE(sample.layout.find(command), std::string::npos) << command;
    }
    EXPECT_EQ(sample.lines.size(), 10u);
    PacketBuffer<128> reply;
    PacketBegin(reply, 0xB1);
    for (uint32_t word : {sample.serial, sample.gumpId, 1u, 2u, 10u, 20u, 2u}) PacketWriteU32(reply, word);
    for (uint16_t unit : {5, 2, 0x4A, 0x6F, 6, 0}) PacketWriteU16(reply, unit);  // 5: "Jo", 6: ""
    ASSERT_GT(SendPacket(reply), 0);
    ASSERT_TRUE(PumpUntil([] { return g_gumps.size() == 2; })) << shard_->Stderr();
    EXPECT_NE(g_gumps[1].gumpId, sample.gumpId);
    EXPECT_EQ(g_gumps[1].lines, (std::vector<std::string>{"You pressed button 1", "Switches: 10 20", "Entry 5: Jo",
                                                          "Entry 6: "}));

    // Keep-alive is answered.
    ASSERT_TRUE(SendKeepAliveAt(GetLoginFlow().keepAliveSeconds + kKeepAliveIntervalSeconds));
    ASSERT_TRUE(PumpUntil([] { return g_keepAlives.load() == 1; })) << shard_->Stderr();

    // War mode: the shard grants what the client asks, which ends the request.
    ResetWarModeState();
    SetWarMode(-1);
    ASSERT_EQ(GetLastWarModeRequest(), 1);
    ASSERT_TRUE(PumpUntil([] { return GetLastWarModeRequest() == -1; })) << shard_->Stderr();
    EXPECT_EQ(g_player->warMode, 1);

    // A walk request (a turn on the spot) is acknowledged with its sequence.
    const int32_t turnTo = (g_player->direction + 2) & 7;
    RequestWalk((turnTo + 1) & 7, 0, 0);
    ASSERT_EQ(GetWalkQueue().count, 1);
    ASSERT_TRUE(PumpUntil([] { return GetWalkQueue().steps[0].confirmed == 1; })) << shard_->Stderr();

    // The hand: a pick-up is granted without an answer and a drop on the ground comes back as the item there;
    // the marked block south of the player is refused, and the refusal puts it back where it lay.
    ASSERT_TRUE(PumpUntil([] { return FindObjBySerial(kItem | 0x800) != nullptr; })) << shard_->Stderr();
    PickUpObject(FindObjBySerial(kItem | 0x601), 0);
    ASSERT_EQ(FindObjBySerial(kItem | 0x601), nullptr);
    SendDropRequest(kItem | 0x601, kStartX + 1, kStartY + 1, 0, 0xFFFFFFFF);
    ASSERT_TRUE(PumpUntil([] { return FindObjBySerial(kItem | 0x601) != nullptr; })) << shard_->Stderr();
    EXPECT_EQ(FindObjBySerial(kItem | 0x601)->x, kStartX + 1);
    EXPECT_EQ(FindObjBySerial(kItem | 0x601)->amount, 500);
    PickUpObject(FindObjBySerial(kItem | 0x800), 0);
    ASSERT_EQ(FindObjBySerial(kItem | 0x800), nullptr);
    SendDropRequest(kItem | 0x800, kStartX + 1, kStartY + 1, 0, 0xFFFFFFFF);
    ASSERT_TRUE(PumpUntil([] { return FindObjBySerial(kItem | 0x800) != nullptr; })) << shard_->Stderr();
    EXPECT_EQ(FindObjBySerial(kItem | 0x800)->x, kStartX + 2);
    EXPECT_EQ(FindObjBySerial(kItem | 0x800)->y, kStartY + 4);
    ClearDragRecord();

    // The link goes; the shard takes the same account again, up to its character list.
    ASSERT_NO_FATAL_FAILURE(ReachCharacterListAgain(2, 3));
    EXPECT_EQ(FrontEndCallsOf("AddCharacterToSelection").size(), 6u);
}

// Another address reconnects to the game server with the key; our own keeps the login link and turns it
// into the game link in place.
INSTANTIATE_TEST_SUITE_P(Relays, LocalTestShardRoad,
                         testing::Values(RelayCase{"ToAnotherAddress", 0x7F000101u},
                                         RelayCase{"ToOurOwnAddress", Platform::kLoopbackAddress}),
                         [](const auto& info) { return std::string(info.param.name); });

// The world's rules as a server plays them: a step off the sample land is refused; taking part of a pile
// leaves the rest where it lay; a trade both sides accept moves the items and closes.
TEST_F(LocalTestShard, RefusesAStepOffTheLandSplitsAPileAndCompletesATrade) {
    ASSERT_NO_FATAL_FAILURE(EnterTheSceneAsMira());
    ASSERT_TRUE(PumpUntil([] { return FindObjBySerial(kItem | 0x800) != nullptr; })) << shard_->Stderr();

    // Walking west from the start: a turn, a step to each tile up to the land's west edge, then one off it.
    static std::vector<std::vector<uint8_t>> answers;
    answers.clear();
    const auto record = [](PacketView packet) { answers.emplace_back(packet.data, packet.data + packet.size); };
    const PacketHandler savedAck = SetPacketHandler(0x22, record);
    const PacketHandler savedRefusal = SetPacketHandler(0x21, record);
    const uint8_t west = 6;
    const int requests = 1 + kStartX + 1;
    for (int i = 0; i < requests; ++i) {
        PacketBuffer<8> step;
        BuildWalkRequestPacket(step, west, static_cast<uint8_t>(i + 1), 0);
        SendPacket(step);
    }
    const bool answered = PumpUntil([&] { return answers.size() == static_cast<size_t>(requests); });
    SetPacketHandler(0x22, savedAck);
    SetPacketHandler(0x21, savedRefusal);
    ASSERT_TRUE(answered) << shard_->Stderr();
    for (int i = 0; i + 1 < requests; ++i) {
        EXPECT_EQ(answers[static_cast<size_t>(i)], (std::vector<uint8_t>{0x22, static_cast<uint8_t>(i + 1), 1}))
            << i;
    }
    EXPECT_EQ(answers.back(), (std::vector<uint8_t>{0x21, static_cast<uint8_t>(requests), 0, 0, kStartY >> 8,
                                                     kStartY & 0xFF, west, 0}))
        << "refused where the player stands, at the edge";

    // Two of the five stones in the backpack (opened by its use): the other three stay where the pile lay, as
    // an item of their own.
    SendDoubleClickRequest(kItem | 0x104);
    ASSERT_TRUE(PumpUntil([] { return FindObjBySerial(kItem | 0x110) != nullptr; })) << shard_->Stderr();
    const auto* pack = static_cast<const CContainer*>(g_player->equipment[21]);
    PickUpObject(FindObjBySerial(kItem | 0x110), 2);
    ASSERT_TRUE(PumpUntil([&] { return pack->CountContents() == 4; })) << shard_->Stderr();
    const CObj* rest = nullptr;
    for (const CObj* item = pack->firstContent; item != nullptr; item = item->groundNext)
        if (item->graphic == 0x0012) rest = item;
    ASSERT_NE(rest, nullptr) << "the rest of the pile";
    EXPECT_EQ(rest->amount, 3);
    EXPECT_EQ(rest->x, 60);
    EXPECT_EQ(rest->y, 80);
    SendDropRequest(kItem | 0x110, 0xFFFF, 0xFFFF, 0, kItem | 0x104);
    ASSERT_TRUE(PumpUntil([&] { return pack->CountContents() == 5; })) << shard_->Stderr();
    EXPECT_EQ(FindObjBySerial(kItem | 0x110)->amount, 2);
    ClearDragRecord();

    // The 120 coins dropped on the trader open a trade; both accepting moves the coins into the trader's
    // backpack and the trader's pouch into the player's and closes the trade (the removal of its containers
    // that follows is the shard's business: the client's handler of it is not built yet).
    static std::vector<uint8_t> tradeActions;
    tradeActions.clear();
    const PacketHandler savedTrade =
        SetPacketHandler(0x6F, [](PacketView packet) { tradeActions.push_back(packet.data[3]); });
    PickUpObject(FindObjBySerial(kItem | 0x111), 120);
    SendDropRequest(kItem | 0x111, 0xFFFF, 0xFFFF, 0, 0x200);
    ASSERT_TRUE(PumpUntil([] { return FindObjBySerial(0x40000F02) != nullptr; })) << shard_->Stderr();
    PacketBuffer<32> accept;
    PacketBegin(accept, 0x6F);
    PacketWriteU8(accept, 2);
    for (uint32_t word : {0x40000F00u, 1u, 0u}) PacketWriteU32(accept, word);
    PacketWriteU8(accept, 0);
    ASSERT_GT(SendPacket(accept), 0);
    const bool closed = PumpUntil([] { return !tradeActions.empty() && tradeActions.back() == 1; });
    SetPacketHandler(0x6F, savedTrade);
    ASSERT_TRUE(closed) << shard_->Stderr();
    EXPECT_EQ(tradeActions, (std::vector<uint8_t>{0, 4, 3, 2, 1})) << "open, balances, offer, accepts, close";
    ASSERT_NE(FindObjBySerial(kItem | 0x111), nullptr);
    ASSERT_NE(FindObjBySerial(kItem | 0x111)->parent, nullptr);
    EXPECT_EQ(FindObjBySerial(kItem | 0x111)->parent->serial, kItem | 0x204) << "in the trader's backpack";
    ASSERT_NE(FindObjBySerial(0x40000F02), nullptr);
    ASSERT_NE(FindObjBySerial(0x40000F02)->parent, nullptr);
    EXPECT_EQ(FindObjBySerial(0x40000F02)->parent->serial, kItem | 0x104) << "in the player's backpack";
    ClearDragRecord();
}

TEST_F(LocalTestShard, RefusesAWrongPasswordAndAGameLoginWithoutItsRelay) {
    SetLocalIPv4AddressOverride(0x7F000101u);
    LogIn("not the password");
    ASSERT_TRUE(PumpUntil([] { return CountFrontEndCalls("ShowLoginMessageBox") == 1; })) << shard_->Stderr();
    EXPECT_EQ(CountFrontEndCalls("OpenShardSelectionWindow"), 0u);
    EXPECT_TRUE(PumpUntil([] { return !IsClientSocketOpen(); }));

    // Straight to the game server with the right account but a key that no relay gave.
    ResetLoginFlow();
    EnsureClientSocket();
    GetLoginFlow().accountName = kAccount;
    GetLoginFlow().password = kPassword;
    SetConnectionSeed(0x12345678u);
    auto* record = new CConnectionRecord();
    record->socket = GetMainConnection();
    AddConnectionRecord(record);
    SetCurrentRecord(record);
    ConnectToGameServer(Platform::kLoopbackAddress, ports_.game);
    ASSERT_TRUE(PumpUntil([] { return CountFrontEndCalls("ShowLoginMessageBox") == 2; })) << shard_->Stderr();
    EXPECT_EQ(CountFrontEndCalls("ShowCharacterSelectionWindow"), 0u);
    EXPECT_NE(shard_->Stderr().find("a game login with a key no relay gave"), std::string::npos);
}

TEST_F(LocalTestShard, EchoesSpeechAndSaysThePromptsAnswerBack) {
    ASSERT_NO_FATAL_FAILURE(ReachCharacterList());
    static std::vector<std::vector<uint8_t>> said;
    said.clear();
    g_pendingPrompt = PendingPrompt();
    const PacketHandler savedSpeech =
        SetPacketHandler(0xAE, [](PacketView packet) { said.emplace_back(packet.data, packet.data + packet.size); });
    EnterWorld("Mira", 1);
    // The word "prompt" makes the walker ask for a name: a prompt waits.
    ASSERT_TRUE(PumpUntil([] { return g_entryCompletes.load() == 1; })) << shard_->Stderr();
    Say(u"prompt");
    const bool asked = PumpUntil([] { return g_pendingPrompt.pending != 0; });
    ASSERT_TRUE(asked) << shard_->Stderr();
    EXPECT_EQ(g_pendingPrompt.serial, 0x200u);
    // A yelled line comes back over the player and from the walker, in the same mode.
    said.clear();
    PacketBuffer<128> speech;
    BuildUnicodeSpeechPacket(speech, u"hello", 5, 9);
    ASSERT_GT(SendPacket(speech), 0);
    ASSERT_TRUE(PumpUntil([] { return said.size() >= 2; })) << shard_->Stderr();
    const auto speaker = [](const std::vector<uint8_t>& p) {
        return static_cast<uint32_t>(p[3] << 24 | p[4] << 16 | p[5] << 8 | p[6]);
    };
    const auto words = [](const std::vector<uint8_t>& p) {
        std::u16string text;
        for (size_t at = 48; at + 1 < p.size() && (p[at] | p[at + 1]) != 0; at += 2)
            text.push_back(static_cast<char16_t>(p[at] << 8 | p[at + 1]));
        return text;
    };
    EXPECT_EQ(speaker(said[0]), g_player->serial);
    EXPECT_EQ(speaker(said[1]), 0x200u);
    EXPECT_EQ(said[1][9], 9) << "the same mode";
    EXPECT_EQ(words(said[1]), u"hello");
    // The prompt's answer is said back.
    said.clear();
    PacketBuffer<64> answer;
    BuildPromptResponsePacket(answer, g_pendingPrompt.serial, g_pendingPrompt.promptId, 1, "Mira", 5);
    ASSERT_GT(SendPacket(answer), 0);
    ASSERT_TRUE(PumpUntil([] { return !said.empty(); })) << shard_->Stderr();
    EXPECT_EQ(words(said[0]), u"Well met, Mira!");
    g_pendingPrompt = PendingPrompt();
    SetPacketHandler(0xAE, savedSpeech);
}

// Shard chat: world entry brings the own address, the roster and the presences; Ash answers a message, and
// a removal asked for is granted.
TEST_F(LocalTestShard, ShardChatBringsTheRosterAndAshAnswersAMessage) {
    ResetShardChatRoster();
    ASSERT_NO_FATAL_FAILURE(EnterTheSceneAsMira());
    ASSERT_TRUE(PumpUntil([] {
        return ShardChatPresence == 1 && FindShardChatContact("kenji@lakeside") == 2 &&
               ShardChatRoster()[1].presence == 1;
    })) << shard_->Stderr();
    EXPECT_STREQ(ShardChatOwnAddress, "mira@lakeside");
    EXPECT_EQ(std::string(ShardChatRoster()[0].name), "Ash");
    EXPECT_EQ(ShardChatRoster()[0].presence, 1);
    EXPECT_EQ(ShardChatRoster()[2].presence, 0) << "Kenji stays offline";
    ASSERT_TRUE(SendStanza(BuildMessageStanza("mira@lakeside", "ash@lakeside", "hi"), kStanzaTextLimit, kStanzaMessage));
    ASSERT_TRUE(PumpUntil([] { return GetConversationRing(0)->count >= 2; })) << shard_->Stderr();
    EXPECT_EQ(std::u16string(GetConversationRing(0)->head->text.wide), u"Ash");
    EXPECT_EQ(std::u16string(GetConversationRing(0)->tail->text.wide), u"Hello from Ash! You said: hi");
    SendStanza(BuildShardChatRemoveStanza("mira@lakeside", 1, "kenji@lakeside", "Kenji"), kShortStanzaLimit,
               kStanzaIq);
    ASSERT_TRUE(PumpUntil([] { return FindShardChatContact("kenji@lakeside") < 0; })) << shard_->Stderr();
    EXPECT_EQ(FindShardChatContact("ash@lakeside"), 0);
    ResetShardChatRoster();
}

// The first minute in the world is quiet: world entry brings the scene but none of the windows, lines and
// running parts that wait for a spoken word; each word then brings its part at once. The paperdoll's quest
// and guild buttons are answered with a window each, while the design acknowledgement, the other encoded
// command, still reaches the house.
TEST_F(LocalTestShard, TheScenesPartsWaitForTheirWordsAndThePaperdollsButtonsAreAnswered) {
    ASSERT_NO_FATAL_FAILURE(ReachCharacterList());

    // What each word brings, by the packet id (0xBF: the party invitation, sub-command 6 action 7; 0x3A: a
    // skill's gain, type 0xDF, not the list the client asks for at world entry).
    const struct {
        const char16_t* word;
        uint8_t id;
    } parts[] = {{u"prompt", 0x9A}, {u"party", 0xBF},  {u"buffs", 0xDF},   {u"skills", 0x3A}, {u"fight", 0x0B},
                 {u"weather", 0x65}, {u"arrow", 0xBA}, {u"guard", 0x1C},   {u"strength", 0x11}, {u"menu", 0x7C},
                 {u"choose", 0x7C},  {u"ask", 0xAB}};
    static std::vector<uint8_t> seen;
    seen.clear();
    const auto record = [](PacketView packet) {
        const bool invitation = packet.size > 5 && packet.data[4] == 6 && packet.data[5] == 7;
        const bool gain = packet.size > 3 && packet.data[3] == 0xDF;
        if ((packet.Id() != 0xBF || invitation) && (packet.Id() != 0x3A || gain)) seen.push_back(packet.Id());
    };
    std::vector<std::pair<uint8_t, PacketHandler>> saved;
    for (const auto& part : parts) saved.emplace_back(part.id, SetPacketHandler(part.id, record));
    saved.emplace_back(0x24, SetPacketHandler(0x24, record));
    saved.emplace_back(0x77, SetPacketHandler(0x77, record));
    const auto restore = [&] {
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) SetPacketHandler(it->first, it->second);
    };

    EnterWorld("Mira", 1);
    // The walking figure's first step comes after everything world entry sends.
    const bool stepped = PumpUntil([] { return std::find(seen.begin(), seen.end(), 0x77) != seen.end(); });
    if (!stepped) restore();
    ASSERT_TRUE(stepped) << shard_->Stderr();
    for (uint8_t id : {0x9A, 0xBF, 0xDF, 0x3A, 0x0B, 0x65, 0xBA, 0x1C, 0x24})
        EXPECT_EQ(std::count(seen.begin(), seen.end(), id), 0) << "packet " << int{id} << " before its word";
    EXPECT_TRUE(g_gumps.empty()) << "no gump before its word";

    for (const auto& part : parts) {
        seen.clear();
        Say(part.word);
        const uint8_t id = part.id;
        EXPECT_TRUE(PumpUntil([id] { return std::find(seen.begin(), seen.end(), id) != seen.end(); }))
            << TestSupport::UnitsAscii(part.word) << "\n" << shard_->Stderr();
    }
    restore();
    // The word "vanish" deletes the trader; said again, it brings her back.
    ASSERT_NE(FindObjBySerial(0x200), nullptr);
    Say(u"vanish");
    EXPECT_TRUE(PumpUntil([] { return FindObjBySerial(0x200) == nullptr; })) << shard_->Stderr();
    Say(u"vanish");
    EXPECT_TRUE(PumpUntil([] { return FindObjBySerial(0x200) != nullptr; })) << shard_->Stderr();
    Say(u"gump");
    ASSERT_TRUE(PumpUntil([] { return g_gumps.size() == 1; })) << shard_->Stderr();

    // The paperdoll's quest and guild buttons, as the client sends them; the house's acknowledgement; a
    // command no topic answers is only logged.
    SendQuestButton();
    SendGuildButton();
    ASSERT_TRUE(PumpUntil([] { return g_gumps.size() == 3; })) << shard_->Stderr();
    EXPECT_EQ(g_gumps[1].lines, (std::vector<std::string>{"Quest log", "No quests yet."}));
    EXPECT_EQ(g_gumps[2].lines, (std::vector<std::string>{"Guild", "You belong to no guild."}));
    for (uint16_t command : {15, 99}) {
        PacketBuffer<16> encoded;
        BuildEncodedCommandPacketRaw(encoded, g_player->serial, command, nullptr, 0);
        ASSERT_GT(SendPacket(encoded), 0);
    }
    EXPECT_TRUE(PumpUntil([&] {
        return shard_->Stderr().find("an encoded command 99 without a rule") != std::string::npos;
    })) << shard_->Stderr();
    EXPECT_NE(shard_->Stderr().find("design acknowledged"), std::string::npos);
}

// The help topic: the word "help" shows topic 3 in an opened window at the bottom right; a help request
// (0x9B) is logged and answered with topic 2 without opening the window.
TEST_F(LocalTestShard, TheWordHelpAndTheHelpRequestBringContextHelpCommands) {
    ASSERT_NO_FATAL_FAILURE(ReachCharacterList());
    static std::vector<std::vector<uint8_t>> commands;
    commands.clear();
    const PacketHandler saved = SetPacketHandler(0xBF, [](PacketView packet) {
        if (packet.size > 5 && packet.data[3] == 0x00 && packet.data[4] == 0x17)
            commands.emplace_back(packet.data + 5, packet.data + packet.size);
    });
    EnterWorld("Mira", 1);
    Say(u"help");
    const bool spoken = PumpUntil([] { return commands.size() == 2; });
    SendHelpRequest();
    const bool requested = PumpUntil([] { return commands.size() == 3; });
    SetPacketHandler(0xBF, saved);
    ASSERT_TRUE(spoken && requested) << shard_->Stderr();
    EXPECT_EQ(commands[0], (std::vector<uint8_t>{1, 0, 0, 0, 3, 1}));
    EXPECT_EQ(commands[1], (std::vector<uint8_t>{3, 9}));
    EXPECT_EQ(commands[2], (std::vector<uint8_t>{1, 0, 0, 0, 2, 0}));
    EXPECT_NE(shard_->Stderr().find("a help request (0x9B)"), std::string::npos) << shard_->Stderr();
}

// The music packets (0x6D) the shard sends, recorded before the client's own handler takes them.
std::vector<uint16_t> g_musicValues;
PacketHandler g_musicHandler = nullptr;
void RecordMusic(PacketView packet) {
    PacketReader in(packet);
    const uint16_t value = in.U16();
    if (in.Ok()) g_musicValues.push_back(value);
    if (g_musicHandler != nullptr) g_musicHandler(packet);
}

/// The loudest 100-ms stretch of the tap from a frame on, in dB of full scale (RMS).
double LoudestDbfs(const std::vector<int16_t>& tap, uint32_t fromFrame) {
    constexpr size_t kWindow = Platform::kAudioOutputRate / 10 * 2;
    double loudest = 0.0;
    for (size_t at = static_cast<size_t>(fromFrame) * 2; at + kWindow <= tap.size(); at += kWindow) {
        double sum = 0.0;
        for (size_t i = at; i < at + kWindow; ++i) sum += static_cast<double>(tap[i]) * tap[i];
        loudest = std::max(loudest, std::sqrt(sum / kWindow));
    }
    return loudest > 0.0 ? 20.0 * std::log10(loudest / 32768.0) : -200.0;
}

// The house designer's words: "customize" puts the player on the house's first storey in design mode,
// "upstairs" a storey higher, and "end design" ends it, the client reporting its window closed. The window's
// closing (here after "end design", then by the player's right click two storeys up) brings the player back
// to the ground floor: the client takes its storey from its height alone.
TEST_F(LocalTestShard, TheHouseWordsBeginChangeStoreyAndEndDesignMode) {
    ASSERT_NO_FATAL_FAILURE(EnterTheSceneAsMira());
    Say(u"customize");
    ASSERT_TRUE(PumpUntil([] {
        const CCustomHouseState& state = GetCustomHouseState();
        return state.houseSerial == 0x40000C00 && state.toolMode == kToolIdle && g_player->z == 7;
    })) << shard_->Stderr();
    Say(u"upstairs");
    ASSERT_TRUE(PumpUntil([] { return g_player->z == 27; })) << shard_->Stderr();
    Say(u"end design");
    ASSERT_TRUE(PumpUntil([&] { return shard_->Stderr().find("design closed") != std::string::npos; }))
        << shard_->Stderr();
    EXPECT_EQ(GetCustomHouseState().houseSerial, 0u);
    ASSERT_TRUE(PumpUntil([] { return g_player->z == 7; })) << shard_->Stderr();

    Say(u"customize");
    ASSERT_TRUE(PumpUntil([] { return GetCustomHouseState().houseSerial == 0x40000C00; })) << shard_->Stderr();
    Say(u"upstairs");
    ASSERT_TRUE(PumpUntil([] { return g_player->z == 27; })) << shard_->Stderr();
    Say(u"upstairs");
    ASSERT_TRUE(PumpUntil([] { return g_player->z == 47; })) << shard_->Stderr();
    ASSERT_NE(HouseComponentsGump(), nullptr);
    HouseComponentsGump()->OnRightUp(5, 5);
    EXPECT_EQ(GetCustomHouseState().houseSerial, 0u);
    ASSERT_TRUE(PumpUntil([] { return g_player->z == 7; })) << shard_->Stderr();
    EXPECT_EQ(g_player->x, kStartX + 8);
    EXPECT_EQ(g_player->y, kStartY);
    FreeCustomHouseState();
}

/// Forwards the client's packets to its connection and keeps a copy of each (as queued, before ciphering).
class SentPacketCopier : public PacketSendTarget {
public:
    explicit SentPacketCopier(PacketSendTarget* connection) : connection_(connection) {}
    void CountOutgoingPacket(uint8_t id, uint32_t length) override { connection_->CountOutgoingPacket(id, length); }
    bool AppendToSendBuffer(const uint8_t* bytes, uint32_t n) override {
        sent.emplace_back(bytes, bytes + n);
        return connection_->AppendToSendBuffer(bytes, n);
    }
    std::vector<std::vector<uint8_t>> sent;

private:
    PacketSendTarget* connection_;
};

size_t CountOf(const std::string& text, const std::string& line) {
    size_t count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size())) ++count;
    return count;
}

// A design session against the shard: the sample design arrives with its stray floor, Clear takes the
// design back to the foundation, a wall's ghost follows the pointer (hue 0 over the house, 38 on the
// front-steps row), a click places it at once and asks the shard, a storey change keeps it, and Commit
// brings the next revision and the end of design mode.
TEST_F(LocalTestShard, ADesignIsClearedBuiltOnAndCommitted) {
    constexpr uint32_t kHouse = 0x40000C00;
    constexpr int32_t kHouseX = kStartX + 8;
    constexpr int32_t kHouseY = kStartY;
    // What the sample install gives the client: the foundation's definition and the pieces' tile data.
    InitMultiCache();
    auto foundation = std::make_shared<KZMultiCollection>(SampleData::kFoundationMulti, 64);
    for (uint32_t i = 0; i < 64; ++i) {
        foundation->SetComponent(i, SampleData::kFoundationTileGraphic, static_cast<int16_t>(static_cast<int>(i % 8) - 3),
                                 static_cast<int16_t>(static_cast<int>(i / 8) - 3), 0, false, false, {}, nullptr);
    }
    AddMultiDefinition(SampleData::kFoundationMulti, foundation);
    SetTile(SampleData::kHouseFloorGraphic, 0x200, 0);
    SetTile(SampleData::kHouseWallGraphic, 0x10, 20);
    const auto pieceAt = [](uint16_t graphic, int16_t x, int16_t y, int16_t z) {
        CItem* house = FindObjBySerial(kHouse);
        return house != nullptr && house->multiComponents != nullptr &&
               FindComponent(*house->multiComponents, x, y, z, graphic) != nullptr;
    };

    ASSERT_NO_FATAL_FAILURE(EnterTheSceneAsMira());
    Say(u"customize");
    ASSERT_TRUE(PumpUntil([&] {
        return GetCustomHouseState().houseSerial == kHouse && g_player->z == 7 &&
               pieceAt(SampleData::kHouseFloorGraphic, 0, -3, 7);
    })) << shard_->Stderr();
    CCustomHouseState& design = GetCustomHouseState();
    CItem* house = FindObjBySerial(kHouse);
    ASSERT_NE(house, nullptr);

    design.RequestClear();
    ASSERT_TRUE(PumpUntil([&] { return !pieceAt(SampleData::kHouseFloorGraphic, 0, -3, 7); })) << shard_->Stderr();
    EXPECT_TRUE(pieceAt(SampleData::kFoundationTileGraphic, 0, -3, 0));

    design.toolMode = kToolPlaceWall;
    design.selectedGraphic = SampleData::kHouseWallGraphic;
    design.BeginComponentPreview();
    ASSERT_NE(GetPreviewDefinition(), nullptr);
    design.UpdateHoverAtCell(kHouseX + 1, kHouseY + 1, false);
    EXPECT_EQ(GetPreviewDefinition()->components.at(0).hue, 0);
    design.UpdateHoverAtCell(kHouseX + 1, kHouseY + 5, false);
    EXPECT_EQ(GetPreviewDefinition()->components.at(0).hue, 38);

    // A wall stands on its own (the sample install's support line; the design read the file when it began).
    SuppInfoRecord wall;
    wall.standsAlone = 1;
    wall.supportsAbove = 1;
    GetSuppInfoTable().Insert(SampleData::kHouseWallGraphic, wall);

    // The click: one 0xD7 command 6 (graphic, x 1, y 1) and the wall stands at once.
    PacketSendTarget* connection = GetMainPacketTarget();
    ASSERT_NE(connection, nullptr);
    SentPacketCopier copier(connection);
    SetMainPacketTarget(&copier);
    design.PlaceSelectedAt(*house, kHouseX + 1, kHouseY + 1);
    SetMainPacketTarget(connection);
    const uint32_t serial = g_player->serial;
    const std::vector<uint8_t> place = {0xD7, 0x00, 0x19, static_cast<uint8_t>(serial >> 24),
                                        static_cast<uint8_t>(serial >> 16), static_cast<uint8_t>(serial >> 8),
                                        static_cast<uint8_t>(serial), 0x00, 0x06, 0x00, 0x00, 0x00, 0x00,
                                        static_cast<uint8_t>(SampleData::kHouseWallGraphic), 0x00, 0x00, 0x00, 0x00,
                                        0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x0A};
    EXPECT_EQ(copier.sent, std::vector<std::vector<uint8_t>>{place});
    EXPECT_TRUE(pieceAt(SampleData::kHouseWallGraphic, 1, 1, 7));
    ASSERT_TRUE(PumpUntil([&] { return shard_->Stderr().find("design place 65 1 1") != std::string::npos; }))
        << shard_->Stderr();

    // A storey up and down again: the wall raised the cached revision past the one the shard names, so the
    // client asks for the design again and must get the one it is building, the wall still standing.
    const auto cachedRevision = [] {
        for (const CachedDesign& d : GetDesignCache()) {
            if (d.serial == kHouse) return d.revision;
        }
        return 0u;
    };
    ASSERT_EQ(cachedRevision(), 2u);
    Say(u"upstairs");
    ASSERT_TRUE(PumpUntil([&] { return g_player->z == 27 && cachedRevision() == 1; })) << shard_->Stderr();
    Say(u"downstairs");
    ASSERT_TRUE(PumpUntil([] { return g_player->z == 7; })) << shard_->Stderr();
    EXPECT_TRUE(pieceAt(SampleData::kHouseWallGraphic, 1, 1, 7));

    // Commit: revision 2 arrives with the wall, design mode ends and the window's closing is told once.
    design.RequestCommit();
    ASSERT_TRUE(PumpUntil([&] {
        const auto& cache = GetDesignCache();
        return std::any_of(cache.begin(), cache.end(), [](const CachedDesign& d) {
                   return d.serial == kHouse && d.revision == 2;
               }) &&
               GetCustomHouseState().houseSerial == 0 && shard_->Stderr().find("design closed") != std::string::npos;
    })) << shard_->Stderr();
    EXPECT_TRUE(pieceAt(SampleData::kHouseWallGraphic, 1, 1, 7));
    EXPECT_FALSE(pieceAt(SampleData::kHouseFloorGraphic, 0, -3, 7));
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(CountOf(shard_->Stderr(), "design commit"), 1u);
    EXPECT_NE(shard_->Stderr().find("revision 2 kept"), std::string::npos);
    EXPECT_EQ(CountOf(shard_->Stderr(), "design closed"), 1u);

    // The sample staircase (multi 102) asked for at (1, 0) goes onto the player's storey, its foot at y 3;
    // Synch sends the working design with it.
    SendDesignRequest(kDesignPlaceStaircase, {102, 1, 0});
    design.RequestSynch();
    ASSERT_TRUE(PumpUntil([&] { return pieceAt(0x3041, 1, 3, 7) && pieceAt(0x3041, 1, 0, 22); })) << shard_->Stderr();
    EXPECT_TRUE(pieceAt(SampleData::kHouseWallGraphic, 1, 1, 7));

    GetSuppInfoTable().Clear();
    FreeCustomHouseState();
    FreeMultiCache();
    ClearMultiDefinitions();
}

// Erasing on the first storey: the foundation's tile (on the north row too, below the first storey) and a
// plank floor each leave the blank floor, which the shard does not let go, and Commit keeps the blank floors,
// not holes; a wall, the stray floor on the north row and a floor on the second storey leave nothing.
TEST_F(LocalTestShard, AFloorErasedOnTheFirstStoreyIsCommittedAsTheBlankFloor) {
    constexpr uint32_t kHouse = 0x40000C00;
    const auto pieceAt = [](uint16_t graphic, int16_t x, int16_t y, int16_t z) {
        CItem* house = FindObjBySerial(kHouse);
        return house != nullptr && house->multiComponents != nullptr &&
               FindComponent(*house->multiComponents, x, y, z, graphic) != nullptr;
    };
    ASSERT_NO_FATAL_FAILURE(EnterTheSceneAsMira());
    Say(u"customize");
    ASSERT_TRUE(PumpUntil([&] {
        return GetCustomHouseState().houseSerial == kHouse && g_player->z == 7 &&
               pieceAt(SampleData::kHouseFloorGraphic, 0, 0, 7);
    })) << shard_->Stderr();

    SendDesignRequest(kDesignErase, {SampleData::kFoundationTileGraphic, 1, 3, 0});
    SendDesignRequest(kDesignErase, {SampleData::kHouseFloorGraphic, 0, 0, 7});
    SendDesignRequest(kDesignErase, {SampleData::kHouseWallGraphic, 0xFFFFFFFFu, 0, 7});
    SendDesignRequest(kDesignErase, {SampleData::kBlankFloorGraphic, 1, 3, 0});
    SendDesignRequest(kDesignErase, {SampleData::kHouseFloorGraphic, 0, 0xFFFFFFFDu, 7});
    SendDesignRequest(kDesignErase, {SampleData::kFoundationTileGraphic, 2, 0xFFFFFFFDu, 0});
    SendDesignRequest(kDesignCommit, {});
    ASSERT_TRUE(PumpUntil([&] {
        return GetCustomHouseState().houseSerial == 0 && shard_->Stderr().find("revision 2 kept") != std::string::npos &&
               pieceAt(SampleData::kBlankFloorGraphic, 1, 3, 0);
    })) << shard_->Stderr();
    EXPECT_FALSE(pieceAt(SampleData::kFoundationTileGraphic, 1, 3, 0));
    EXPECT_TRUE(pieceAt(SampleData::kBlankFloorGraphic, 0, 0, 7));
    EXPECT_FALSE(pieceAt(SampleData::kHouseFloorGraphic, 0, 0, 7));
    EXPECT_FALSE(pieceAt(SampleData::kHouseWallGraphic, -1, 0, 7));
    EXPECT_FALSE(pieceAt(SampleData::kBlankFloorGraphic, -1, 0, 7));
    // The stray floor on the north row goes without a blank floor: nothing there could be legal.
    EXPECT_FALSE(pieceAt(SampleData::kHouseFloorGraphic, 0, -3, 7));
    EXPECT_FALSE(pieceAt(SampleData::kBlankFloorGraphic, 0, -3, 7));
    EXPECT_FALSE(pieceAt(SampleData::kFoundationTileGraphic, 2, -3, 0));
    EXPECT_TRUE(pieceAt(SampleData::kBlankFloorGraphic, 2, -3, 0));

    // On the second storey an erased floor leaves nothing.
    Say(u"customize");
    ASSERT_TRUE(PumpUntil([] { return GetCustomHouseState().houseSerial == kHouse; })) << shard_->Stderr();
    Say(u"upstairs");
    ASSERT_TRUE(PumpUntil([] { return g_player->z == 27; })) << shard_->Stderr();
    SendDesignRequest(kDesignPlace, {SampleData::kHouseFloorGraphic, 1, 1});
    SendDesignRequest(kDesignErase, {SampleData::kHouseFloorGraphic, 1, 1, 27});
    GetCustomHouseState().RequestSynch();
    ASSERT_TRUE(PumpUntil([&] { return shard_->Stderr().find("design synch") != std::string::npos; }))
        << shard_->Stderr();
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(CountOf(shard_->Stderr(), "design erase"), 7u);
    EXPECT_FALSE(pieceAt(SampleData::kHouseFloorGraphic, 1, 1, 27));
    EXPECT_FALSE(pieceAt(SampleData::kBlankFloorGraphic, 1, 1, 27));
    FreeCustomHouseState();
}

TEST_F(LocalTestShard, TheRegularTuneSoundsAfterTwelveSecondsAndTheWordMusicBringsTheFanfare) {
    // The sample install's music in the client's data folder; the output a manual device that the test
    // moves on with the real clock.
    const fs::path sample = temp_.Path() / "sample";
    ASSERT_TRUE(TestSupport::WriteSampleInstall(sample));
    fs::copy(sample / "music", temp_.Path() / "music", fs::copy_options::recursive);
    Music = true;
    MusicVol = 255;
    Sound = true;
    InitSoundState();
    InitDirectSoundOn(Platform::AudioDevice::Open(Platform::AudioDevice::Mode::Manual));
    InitMidiMusic();
    Platform::AudioDevice* device = GetAudioDevice();
    ASSERT_NE(device, nullptr);
    device->StartTap(Platform::kAudioOutputRate * 40);
    g_musicValues.clear();
    g_musicHandler = SetPacketHandler(0x6D, RecordMusic);
    auto last = std::chrono::steady_clock::now();
    const auto playAudio = [&] {
        const auto now = std::chrono::steady_clock::now();
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count();
        if (ms < 10) return;
        last = now;
        device->Advance(static_cast<uint32_t>(ms) * Platform::kAudioOutputRate / 1000);
        UpdateSounds();
    };
    const auto finish = [&] {
        SetPacketHandler(0x6D, g_musicHandler);
        ShutdownMusic();
        ShutdownDirectSound();
        Platform::ClearMessageQueue();
    };

    EnterTheSceneAsMira();
    const bool regular = PumpUntil([&] { playAudio(); return !g_musicValues.empty(); }, 20000);
    if (!regular) finish();
    ASSERT_TRUE(regular) << shard_->Stderr();
    EXPECT_EQ(g_musicValues[0], 0x0001);
    const uint32_t askedAt = device->TapFrames();
    PumpUntil([&] { playAudio(); return device->TapFrames() - askedAt >= Platform::kAudioOutputRate * 3; });
    EXPECT_GT(LoudestDbfs(device->TapSamples(), askedAt), -40.0) << "the MIDI tune within 3 s";
    EXPECT_EQ(GetMusicState().currentTrack, 1);

    Say(u"music");
    EXPECT_TRUE(PumpUntil([&] { playAudio(); return g_musicValues.size() == 2; })) << shard_->Stderr();
    const uint32_t fanfareAt = device->TapFrames();
    PumpUntil([&] { playAudio(); return device->TapFrames() - fanfareAt >= Platform::kAudioOutputRate * 2; });
    ASSERT_EQ(g_musicValues.size(), 2u);
    EXPECT_EQ(g_musicValues[1], 0x104E);
    EXPECT_EQ(GetMusicState().currentTrack, 78);
    ASSERT_NE(GetMusicManager(), nullptr);
    EXPECT_NE(GetMusicManager()->Current(), nullptr) << "the fanfare's MP3 plays";
    EXPECT_GT(LoudestDbfs(device->TapSamples(), fanfareAt), -40.0);
    finish();
}

/// The shard with its stand-in translation program on a port of this test's own.
class LocalTestShardWithTranslator : public LocalTestShard {
protected:
    void SetUp() override {
        // A free port for the translator: taken from the system, then let go for the shard to listen on.
        Platform::Socket probe;
        ASSERT_TRUE(probe.OpenTcp() && probe.Listen(Platform::kLoopbackAddress, 0));
        translatorPort_ = probe.LocalPort();
        probe.Close();
        LocalTestShard::SetUp();
    }
    std::vector<std::string> ShardOptions() const override {
        return {"--translator-port", std::to_string(translatorPort_)};
    }
    void TearDown() override {
        ResetTranslationClient();
        GetRenderBoundary().requestSpeechTranslation.Reset();
        GetRenderBoundary().objectExists.Reset();
        GetRenderBoundary().showOverheadTextW.Reset();
        LocalTestShard::TearDown();
    }
    uint16_t translatorPort_ = 0;
};

TEST_F(LocalTestShardWithTranslator, TheTradersGermanGreetingIsTranslated) {
    static std::vector<std::pair<uint32_t, std::string>> overhead;
    overhead.clear();
    GetRenderBoundary().requestSpeechTranslation.StandIn(RequestSpeechTranslation);
    GetRenderBoundary().objectExists.StandIn([](uint32_t serial) { return FindObjBySerial(serial) != nullptr; });
    GetRenderBoundary().showOverheadTextW.StandIn(
        [](uint32_t serial, const char16_t* text, uint16_t, uint16_t, const char*, bool) {
            overhead.emplace_back(serial, WideStringToUtf8(text));
        });
    ResetTranslationClient();
    SetClientLanguageCode("enu");
    ApplyTranslationConfigKey(ConfigKey::TranslationServer, "1");
    ApplyTranslationConfigKey(ConfigKey::TranslationServerIPAddress,
                              ("127.0.0.1," + std::to_string(translatorPort_)).c_str());
    ApplyTranslationConfigKey(ConfigKey::TranslationServerAutomatic, "1");
    TranslationClientStart();
    ASSERT_NO_FATAL_FAILURE(EnterTheSceneAsMira());
    ASSERT_TRUE(PumpUntil([] {
        TranslationPump();
        return IsTranslationConnected();
    })) << shard_->Stderr();

    Say(u"hallo");
    const auto translated = [] {
        return std::find(overhead.begin(), overhead.end(),
                         std::pair<uint32_t, std::string>(0x200, "[enu] GUTEN TAG")) != overhead.end();
    };
    EXPECT_TRUE(PumpUntil([&] {
        TranslationPump();
        return translated();
    })) << shard_->Stderr();
    EXPECT_EQ(std::count_if(overhead.begin(), overhead.end(), [](const auto& line) { return line.first == 0x200; }), 1)
        << "the German line waits for its translation instead of showing too";
}

/// The shard without the agreement marked: the agreement comes first, and its accept records it.
class LocalTestShardWithoutAgreement : public LocalTestShard {
protected:
    bool AcceptsAgreement() const override { return false; }
};

TEST_F(LocalTestShardWithoutAgreement, ShowsTheAgreementThenTheShardListOnceAccepted) {
    // An earlier test may have accepted for the account in this program's folders.
    g_loginSettings.acctId = kAccount;
    const fs::path file = fs::path(GetUserFolder(kAccountsUserFolder)) / kAccount / kAgreementFileName;
    fs::remove(file);
    ASSERT_FALSE(HasAcceptedAgreement());
    ResetAgreementFlow();
    // The window itself belongs to the server windows: a plain gump stands for it here.
    GetFrontEndBoundary().createAgreementWindow.StandIn(
        []() -> CGump* { return new CDumbGump(0, 0, 0, 640, 480, -1, nullptr, -1); });
    LogIn(kPassword);

    ASSERT_TRUE(PumpUntil([] { return CountFrontEndCalls("OpenAgreementWindow") == 1; })) << shard_->Stderr();
    EXPECT_EQ(CountFrontEndCalls("OpenShardSelectionWindow"), 0u);
    ASSERT_NE(CurrentEula, nullptr);
    OnAgreementAccept(CurrentEula);
    EXPECT_EQ(CurrentEula, nullptr);
    EXPECT_EQ(CountFrontEndCalls("OpenShardSelectionWindow"), 1u);
    EXPECT_TRUE(HasAcceptedAgreement());
    EXPECT_TRUE(fs::exists(file));
    GetFrontEndBoundary().createAgreementWindow.Reset();
    ResetAgreementFlow();
}

// Character creation on the shard: every race, profession and skill is granted (the features and list flags),
// start cities lie on two facets; an empty name and a taken slot are refused; a free slot takes the new
// character, which enters the world under its name and is listed at the next login.
TEST_F(LocalTestShard, CreatesACharacterInAFreeSlotAndRefusesATakenSlotOrAnEmptyName) {
    ASSERT_NO_FATAL_FAILURE(ReachCharacterList());
    EXPECT_EQ(GetFeatureMask(), 0x10u | 0x40u | 0x80u | 0x10000u);
    EXPECT_EQ(GetCharacterListFlags() & 0x1A8u, 0x08u | 0x20u | 0x80u | 0x100u);
    std::vector<uint32_t> facets;
    for (const StartLocation& location : GetCharacterList().locations) facets.push_back(location.facet);
    EXPECT_EQ(facets, (std::vector<uint32_t>{0, 0, 1}));

    static std::vector<uint8_t> errors;
    errors.clear();
    const PacketHandler savedError = SetPacketHandler(0x53, [](PacketView packet) {
        if (packet.size == 2) errors.push_back(packet.data[1]);
    });
    const auto create = [](const char* name, uint32_t slot) {
        NewCharacterRecord character;
        std::strncpy(character.name, name, sizeof(character.name));
        character.race = 1;
        character.strength = 45;
        character.dexterity = 35;
        character.intelligence = 10;
        character.slot = slot;
        SendCreateCharacter(character);
    };
    create("   ", 3);
    ASSERT_TRUE(PumpUntil([] { return errors.size() == 1; })) << shard_->Stderr();
    create("Wren", 1);
    ASSERT_TRUE(PumpUntil([] { return errors.size() == 2; })) << shard_->Stderr();
    EXPECT_NE(shard_->Stderr().find("slot 1 holds Mira"), std::string::npos) << shard_->Stderr();
    create("Wren", 3);
    ASSERT_TRUE(PumpUntil([] { return g_entryCompletes.load() == 1; })) << shard_->Stderr();
    SetPacketHandler(0x53, savedError);
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(g_player->serial, 0x103u);
    g_names.clear();
    const PacketHandler savedNames = SetPacketHandler(0x98, RecordName);
    PacketBuffer<16> request;
    BuildNameRequestPacket(request, 0x103);
    SendPacket(request);
    const bool named = PumpUntil([] { return !g_names.empty(); });
    SetPacketHandler(0x98, savedNames);
    ASSERT_TRUE(named) << shard_->Stderr();
    EXPECT_EQ(g_names[0], "259 Wren");

    // The next login lists the new character in its slot.
    ASSERT_NO_FATAL_FAILURE(ReachCharacterListAgain(2));
    EXPECT_EQ(GetCharacterList().slots[3].name, "Wren");
    EXPECT_EQ(FrontEndCallsOf("AddCharacterToSelection").size(), 3u + 4u);
}

// The mirror beside the player asks for a race change of the player's sex and race; the shard reads the
// chosen styles and colours, and the bare sub-command of a cancel.
TEST_F(LocalTestShard, TheMirrorAsksForARaceChangeAndTheShardReadsTheChoiceAndTheCancel) {
    ASSERT_NO_FATAL_FAILURE(ReachCharacterList());
    static std::vector<std::vector<uint8_t>> asked;
    asked.clear();
    const PacketHandler savedGeneral = SetPacketHandler(0xBF, [](PacketView packet) {
        if (packet.size >= 5 && packet.data[3] == 0 && packet.data[4] == 0x2A)
            asked.emplace_back(packet.data, packet.data + packet.size);
    });
    EnterWorld("Mira", 1);
    constexpr uint32_t kMirror = kItem | 0xA80;
    const bool placed = PumpUntil([] { return FindObjBySerial(kMirror) != nullptr; });
    if (placed) SendDoubleClickRequest(kMirror);
    const bool wasAsked = placed && PumpUntil([] { return !asked.empty(); });
    SetPacketHandler(0xBF, savedGeneral);
    ASSERT_TRUE(wasAsked) << shard_->Stderr();
    EXPECT_EQ(asked[0], (std::vector<uint8_t>{0xBF, 0, 7, 0, 0x2A, 0, 1})) << "a male human";

    const uint16_t chosen[5] = {1002, 8264, 1102, 8254, 1103};
    SendRaceChangeReply(chosen);
    const char* read =
        "race change chosen: skin hue 1002, hair 8264 in hue 1102, facial hair 8254 in hue 1103";
    EXPECT_TRUE(PumpUntil([&] { return shard_->Stderr().find(read) != std::string::npos; }))
        << shard_->Stderr();
    EXPECT_EQ(shard_->Stderr().find("the race change was cancelled"), std::string::npos);
    SendRaceChangeReply(nullptr);
    EXPECT_TRUE(PumpUntil([&] {
        return shard_->Stderr().find("the race change was cancelled") != std::string::npos;
    })) << shard_->Stderr();
}

// The spellbook beside the player keeps its serial to itself: after the whole world entry (the mirror and
// the mahjong table came after it) it is the spellbook on its tile, the top of that tile, and its use opens
// its window. No two topics claim the use of one serial.
TEST_F(LocalTestShard, TheSpellbookBesideThePlayerStaysOnItsTileAndOpensOnItsUse) {
    ASSERT_NO_FATAL_FAILURE(EnterTheSceneAsMira());
    constexpr uint32_t kBook = kItem | 0xA00;
    constexpr uint32_t kSkull = kItem | 0xA01;
    constexpr uint32_t kMirror = kItem | 0xA80;
    ASSERT_TRUE(PumpUntil([] { return FindObjBySerial(kSkull) != nullptr && FindObjBySerial(kMirror) != nullptr; }))
        << shard_->Stderr();
    CItem* book = FindObjBySerial(kBook);
    ASSERT_NE(book, nullptr);
    ASSERT_TRUE(book->IsSpellbook());
    EXPECT_EQ(book->graphic, SampleData::kSpellbookGraphic);
    EXPECT_EQ(book->parent, nullptr);
    EXPECT_EQ(book->x, kStartX + 1);
    EXPECT_EQ(book->y, kStartY + 1);
    EXPECT_EQ(TopItemOfCell(kStartX + 1, kStartY + 1), book) << "what a click on its tile finds";
    EXPECT_EQ(static_cast<CSpellbook*>(book)->spells.size(), 9u) << "its contents (0xBF 0x1B)";
    EXPECT_EQ(shard_->Stderr().find("claimed twice"), std::string::npos) << shard_->Stderr();

    SendDoubleClickRequest(kBook);
    EXPECT_TRUE(PumpUntil([&] { return static_cast<CContainer*>(FindObjBySerial(kBook))->openWindow != nullptr; }))
        << shard_->Stderr();
}

// The word "buy" opens the trader's buy window with both of her stocks: the layer-26 goods in their order,
// then the layer-27 one, though the mahjong table and the rest of the scene came after her containers.
TEST_F(LocalTestShard, TheWordBuyListsBothOfTheTradersStocksInOrder) {
    WireShopWindows();
    SetTile(SampleData::kShopStockGraphic, kTileFlagContainer);
    ASSERT_NO_FATAL_FAILURE(EnterTheSceneAsMira());
    ASSERT_NO_FATAL_FAILURE(Say(u"buy"));
    ASSERT_TRUE(PumpUntil([] { return !OpenShopWindows().empty(); })) << shard_->Stderr();
    const CShopGump* shop = OpenShopWindows().front();
    std::vector<std::pair<uint8_t, uint32_t>> rows;
    for (const CShopGump::Row& row : shop->Rows()) rows.emplace_back(row.layer, row.serial);
    EXPECT_EQ(rows, (std::vector<std::pair<uint8_t, uint32_t>>{
                        {26, kItem | 0xD10}, {26, kItem | 0xD11}, {26, kItem | 0xD12}, {27, kItem | 0xD20}}))
        << "dagger, bread and lantern, then the old shield";
}

// A bill the gold does not cover is not refused in silence: the trader says why over her head, and the
// windows stay open for changes. Mira first buys the whole stock (965 of her 1250 gold), then the shield alone
// (320) is too dear.
TEST_F(LocalTestShard, ABillTooDearIsAnsweredWithTheTradersWordsAndTheShopStaysOpen) {
    static std::vector<std::pair<uint32_t, std::u16string>> said;
    said.clear();
    WireShopWindows();
    SetTile(SampleData::kShopStockGraphic, kTileFlagContainer);
    ASSERT_NO_FATAL_FAILURE(EnterTheSceneAsMira());
    struct SpeechCatcher {
        PacketHandler saved;
        ~SpeechCatcher() { SetPacketHandler(0xAE, saved); }
    } catcher{SetPacketHandler(0xAE, [](PacketView packet) {
        const uint8_t* p = packet.data;
        std::u16string text;
        for (size_t at = 48; at + 1 < packet.size && (p[at] | p[at + 1]) != 0; at += 2)
            text.push_back(static_cast<char16_t>(p[at] << 8 | p[at + 1]));
        said.emplace_back(static_cast<uint32_t>(p[3] << 24 | p[4] << 16 | p[5] << 8 | p[6]), text);
    })};
    const auto buy = [this](bool everything) {
        Say(u"buy");
        ASSERT_TRUE(PumpUntil([] { return !OpenShopWindows().empty(); })) << shard_->Stderr();
        CShopGump* shop = OpenShopWindows().front();
        for (const CShopGump::Row& row : shop->Rows())
            if (everything || row.layer == 27) shop->AdjustBuyQuantity(row.layer, row.serial, 999);
        shop->SendBill();
    };
    ASSERT_NO_FATAL_FAILURE(buy(true));
    ASSERT_TRUE(PumpUntil([] { return OpenShopWindows().empty(); })) << shard_->Stderr();
    EXPECT_TRUE(said.empty()) << "a bill paid for needs no words";

    ASSERT_NO_FATAL_FAILURE(buy(false));
    ASSERT_TRUE(PumpUntil([] { return !said.empty(); })) << shard_->Stderr();
    EXPECT_EQ(said.front(), std::make_pair(uint32_t{0x200}, std::u16string(u"You cannot afford all that.")));
    ASSERT_TRUE(PumpUntil([] { return !OpenShopWindows().empty() && !OpenShopWindows().front()->awaitingAnswer; }))
        << shard_->Stderr();
    EXPECT_EQ(OpenShopWindows().front()->FindBillQuantity(kItem | 0xD20), 1u) << "the bill kept for changes";
}

// The table the shard deals keeps its walls off the board's text window: no tile of the dealt table lies
// over the window's lines (the layout is the same from every seat, so board and view places agree).
TEST_F(LocalTestShard, TheDealtMahjongWallsLeaveTheTextWindowClear) {
    static std::vector<uint8_t> tiles;
    tiles.clear();
    constexpr uint16_t kAllTiles = 4;
    struct TileCatcher {
        PacketHandler saved;
        ~TileCatcher() { SetPacketHandler(0xDA, saved); }
    } catcher{SetPacketHandler(0xDA, [](PacketView packet) {
        if (packet.size >= 11 && (packet.data[7] << 8 | packet.data[8]) == kAllTiles)
            tiles.assign(packet.data, packet.data + packet.size);
    })};
    ASSERT_NO_FATAL_FAILURE(EnterTheSceneAsMira());
    SendDoubleClickRequest(kItem | 0x980);
    ASSERT_TRUE(PumpUntil([] { return !tiles.empty(); })) << shard_->Stderr();
    const int count = tiles[9] << 8 | tiles[10];
    ASSERT_EQ(tiles.size(), 11u + 9u * static_cast<size_t>(count));
    const int left = CMahjongTextGump::kX;
    const int top = CMahjongTextGump::kY;
    const int right = left + CMahjongTextGump::kWidth;
    const int bottom = top + CMahjongTextGump::kHeight;
    for (int i = 0; i < count; ++i) {
        const uint8_t* tile = &tiles[11 + 9 * static_cast<size_t>(i)];
        const int x = tile[2] << 8 | tile[3];
        const int y = tile[4] << 8 | tile[5];
        const bool across = (tile[7] & 1) != 0;  // orientations 1 and 3 stand 20 wide and 30 deep
        const int w = across ? 20 : 30;
        const int h = across ? 30 : 20;
        EXPECT_TRUE(x + w <= left || x >= right || y + h <= top || y >= bottom)
            << "tile " << int{tile[0]} << " at (" << x << ", " << y << ")";
    }
}

/// The shard with --new-account: the sample account has no characters yet.
class LocalTestShardNewAccount : public LocalTestShard {
protected:
    std::vector<std::string> ShardOptions() const override { return {"--new-account"}; }
};

TEST_F(LocalTestShardNewAccount, ListsNoCharacterSoCreationOpensAndTheFirstTakesSlotZero) {
    SetLocalIPv4AddressOverride(Platform::kLoopbackAddress);
    LogIn(kPassword);
    ASSERT_TRUE(PumpUntil([] { return CountFrontEndCalls("OpenShardSelectionWindow") == 1; })) << shard_->Stderr();
    SendShardChoice(1);
    ASSERT_TRUE(PumpUntil([] { return CountFrontEndCalls("OpenCharacterCreationWindow") == 1; })) << shard_->Stderr();
    EXPECT_EQ(CountFrontEndCalls("ShowCharacterSelectionWindow"), 0u);
    EXPECT_EQ(CountFrontEndCalls("AddCharacterToSelection"), 0u);
    NewCharacterRecord character;
    std::strncpy(character.name, "Wren", sizeof(character.name));
    SendCreateCharacter(character);
    ASSERT_TRUE(PumpUntil([] { return g_entryCompletes.load() == 1; })) << shard_->Stderr();
    EXPECT_EQ(g_player->serial, 0x100u);
}

// A character made on this account is the shard's own: its paperdoll carries its name in the shard's title.
TEST_F(LocalTestShardNewAccount, ANewCharactersPaperdollIsTitledWithItsName) {
    SetLocalIPv4AddressOverride(Platform::kLoopbackAddress);
    LogIn(kPassword);
    ASSERT_TRUE(PumpUntil([] { return CountFrontEndCalls("OpenShardSelectionWindow") == 1; })) << shard_->Stderr();
    SendShardChoice(1);
    ASSERT_TRUE(PumpUntil([] { return CountFrontEndCalls("OpenCharacterCreationWindow") == 1; })) << shard_->Stderr();
    NewCharacterRecord character;
    std::strncpy(character.name, "Wren", sizeof(character.name));
    SendCreateCharacter(character);
    ASSERT_TRUE(PumpUntil([] { return g_entryCompletes.load() == 1; })) << shard_->Stderr();
    const uint32_t player = GetPlayerSerial(g_player);
    RequestOwnPaperdoll();
    ASSERT_TRUE(PumpUntil([&] { return FindPaperdollGump(player) != nullptr; })) << shard_->Stderr();
    EXPECT_EQ(FindPaperdollGump(player)->title, "Wren the Tester");
}

/// The shard as a server without property lists.
TEST_F(LocalTestShard, ASingleClickLabelsTheTraderAndTheCoinsWithTheirNames) {
    ASSERT_NO_FATAL_FAILURE(EnterTheSceneAsMira());
    SendDoubleClickRequest(kItem | 0x104);  // the coins lie in the backpack, which opens on its use
    ASSERT_TRUE(PumpUntil([] { return FindObjBySerial(kItem | 0x111) != nullptr; })) << shard_->Stderr();

    // The labels (0xAE mode 6) by speaker, their texts read from the big-endian units after the header.
    static std::vector<std::pair<uint32_t, std::string>> labels;
    labels.clear();
    const PacketHandler savedSpeech = SetPacketHandler(0xAE, [](PacketView packet) {
        if (packet.size < 50 || packet.data[9] != 6) return;
        std::string text;
        for (size_t i = 48; i + 1 < packet.size && (packet.data[i] != 0 || packet.data[i + 1] != 0); i += 2)
            text.push_back(static_cast<char>(packet.data[i + 1]));
        labels.emplace_back(static_cast<uint32_t>(packet.data[3] << 24 | packet.data[4] << 16 |
                                                  packet.data[5] << 8 | packet.data[6]),
                            text);
    });
    SendSingleClickRequest(0x200);
    SendSingleClickRequest(kItem | 0x111);
    const bool answered = PumpUntil([] { return labels.size() >= 2; });
    SetPacketHandler(0xAE, savedSpeech);
    ASSERT_TRUE(answered) << shard_->Stderr();
    EXPECT_EQ(labels, (std::vector<std::pair<uint32_t, std::string>>{{0x200, "Orla"}, {kItem | 0x111, "120 gold coins"}}));
}

TEST_F(LocalTestShard, TheBookAnswersPageRequestsAndTheGuestBookKeepsWhatIsWritten) {
    ASSERT_NO_FATAL_FAILURE(EnterTheSceneAsMira());
    WireBookWindows();
    const auto book = [](uint32_t serial) -> CBookGump* { return FindBookGump(serial); };
    ASSERT_TRUE(PumpUntil([] { return FindObjBySerial(kItem | 0x702) != nullptr; })) << shard_->Stderr();

    // The read-only book: five pages, each spread asked for and answered.
    SendDoubleClickRequest(kItem | 0x701);
    ASSERT_TRUE(PumpUntil([&] { return book(kItem | 0x701) != nullptr && book(kItem | 0x701)->FindPage(1)->lineCount > 0; }))
        << shard_->Stderr();
    CBookGump* roads = book(kItem | 0x701);
    EXPECT_EQ(roads->pageCount, 5);
    EXPECT_EQ(roads->FindPage(1)->lines[0], u"The north road");
    roads->NextPage();
    roads->NextPage();
    ASSERT_TRUE(PumpUntil([&] { return roads->FindPage(5)->lineCount > 0; })) << shard_->Stderr();
    EXPECT_EQ(roads->FindPage(4)->lines[0], u"The south road");
    EXPECT_NE(shard_->Stderr().find("page request for page 5"), std::string::npos);
    delete roads;

    // The guest book: writable, eight pages; a line split by Enter goes back when it closes and comes again.
    SendDoubleClickRequest(kItem | 0x702);
    ASSERT_TRUE(PumpUntil([&] { return book(kItem | 0x702) != nullptr && book(kItem | 0x702)->FindPage(1) != nullptr; }))
        << shard_->Stderr();
    CBookGump* guests = book(kItem | 0x702);
    EXPECT_EQ(guests->pageCount, 8);
    EXPECT_EQ(guests->writable, 1);
    SetFocusGump(guests);
    guests->caretLine = 0;
    guests->caretColumn = 5;
    guests->OnKey(13);
    delete guests;
    ASSERT_TRUE(PumpUntil([&] { return shard_->Stderr().find("kept page 1 of the guest book") != std::string::npos; }))
        << shard_->Stderr();
    SendDoubleClickRequest(kItem | 0x702);
    ASSERT_TRUE(PumpUntil([&] { return book(kItem | 0x702) != nullptr && book(kItem | 0x702)->FindPage(1) != nullptr; }))
        << shard_->Stderr();
    const BookPageRecord* page = book(kItem | 0x702)->FindPage(1);
    ASSERT_GE(page->lineCount, 2);
    EXPECT_EQ(page->lines[0], u"Write");
    EXPECT_EQ(page->lines[1], u" your name");
}

TEST_F(LocalTestShard, TheProfilesAreAnsweredAndThePlayersEditIsKept) {
    ASSERT_NO_FATAL_FAILURE(EnterTheSceneAsMira());
    const uint32_t player = GetPlayerSerial(g_player);
    // The trader's profile: no lower text, and no typing.
    RequestCharacterProfile(0x200);
    ASSERT_TRUE(PumpUntil([] { return FindProfGump(0x200) != nullptr; })) << shard_->Stderr();
    EXPECT_EQ(FindProfGump(0x200)->title, u"Orla the Trader");
    EXPECT_TRUE(FindProfGump(0x200)->lowerText.empty());
    EXPECT_EQ(FindProfGump(0x200)->editable, 0);
    delete FindProfGump(0x200);

    // The player's: its title, the shard's lower text; a line break typed goes back when it closes.
    RequestCharacterProfile(player);
    ASSERT_TRUE(PumpUntil([&] { return FindProfGump(player) != nullptr; })) << shard_->Stderr();
    ProfGump* own = FindProfGump(player);
    EXPECT_EQ(own->title, u"Mira the Wanderer");
    EXPECT_EQ(own->lowerText, u"Veloria test shard");
    ASSERT_EQ(own->editable, 1);
    const std::u16string before = own->text;
    own->OnLeftDown(50, 100);
    own->OnLeftUp(50, 100);
    own->OnKey(13);  // a line break: this install's fonts may lack glyphs
    own->OnRightUp(50, 100);
    ASSERT_TRUE(PumpUntil([&] { return shard_->Stderr().find("profile kept") != std::string::npos; }))
        << shard_->Stderr();
    RequestCharacterProfile(player);
    ASSERT_TRUE(PumpUntil([&] { return FindProfGump(player) != nullptr; })) << shard_->Stderr();
    EXPECT_EQ(FindProfGump(player)->text, before + u"\r");
}

class LocalTestShardWithOldItemLabels : public LocalTestShard {
protected:
    std::vector<std::string> ShardOptions() const override { return {"--old-item-labels"}; }
};

TEST_F(LocalTestShardWithOldItemLabels, OffersNoPropertyListsAndDescribesALookedAtThingInTheOldStyle) {
    ASSERT_NO_FATAL_FAILURE(ReachCharacterList());
    EXPECT_FALSE(IsFeature5Enabled()) << "the character list's flag 0x20 stays clear";
    EXPECT_TRUE(IsCharacterListFlagSet(3)) << "context menus stay";
    EnterWorld("Mira", 1);
    ASSERT_TRUE(PumpUntil([] { return g_entryCompletes.load() == 1; })) << shard_->Stderr();
    ASSERT_TRUE(PumpUntil([] { return FindObjBySerial(kItem | 0x601) != nullptr; })) << shard_->Stderr();

    // A look at the coins on the ground brings their description; a look at the walker still its name.
    static std::vector<std::vector<uint8_t>> described;
    static std::vector<std::vector<uint8_t>> named;
    described.clear();
    named.clear();
    const PacketHandler savedGeneral = SetPacketHandler(0xBF, [](PacketView packet) {
        if (packet.size > 4 && packet.data[4] == 0x10) described.emplace_back(packet.data, packet.data + packet.size);
    });
    const PacketHandler savedSpeech =
        SetPacketHandler(0xAE, [](PacketView packet) { named.emplace_back(packet.data, packet.data + packet.size); });
    SendSingleClickRequest(kItem | 0x601);
    const bool answered = PumpUntil([] { return !described.empty(); });
    SendSingleClickRequest(0x200);
    const bool walkerNamed = PumpUntil([] {
        return std::any_of(named.begin(), named.end(), [](const std::vector<uint8_t>& p) {
            return p.size() > 9 && p[3] == 0 && p[4] == 0 && p[5] == 0x02 && p[6] == 0 && p[9] == 6;
        });
    });
    SetPacketHandler(0xBF, savedGeneral);
    SetPacketHandler(0xAE, savedSpeech);
    ASSERT_TRUE(answered) << shard_->Stderr();
    EXPECT_TRUE(walkerNamed) << shard_->Stderr();
    ASSERT_EQ(described.size(), 1u);
    const std::vector<uint8_t> expected = TestSupport::ObjectDescriptionPacket(
        kItem | 0x601, SampleData::LabelTitleText(0x0EED), "Ann",
        {{SampleData::kLabelPropertyTexts[0], 500}, {SampleData::kLabelPropertyTexts[1], 0xFFFF}});
    EXPECT_EQ(described[0], expected);
    for (const std::vector<uint8_t>& p : named) {
        const uint32_t speaker = static_cast<uint32_t>(p[3] << 24 | p[4] << 16 | p[5] << 8 | p[6]);
        EXPECT_NE(speaker, kItem | 0x601) << "no name label for the coins";
    }
}


class LocalTestShardWithServerSettings : public LocalTestShard {
protected:
    std::vector<std::string> ShardOptions() const override { return {"--server-settings"}; }
    void SetUp() override {
        LocalTestShard::SetUp();
        CServerSettingsSync::ResetForTesting();
        GetNetBoundary().usesServerFiles.StandIn(CServerSettingsSync::UsesServerFiles);
        GetNetBoundary().serverFilesSwitch.StandIn(CServerSettingsSync::SetUseServerFiles);
        GetHandlerBoundary().storeReceivedSettingsSlot.StandIn(CServerSettingsSync::StoreReceivedSlot);
    }
    void TearDown() override {
        GetNetBoundary().usesServerFiles.Reset();
        GetNetBoundary().serverFilesSwitch.Reset();
        GetHandlerBoundary().storeReceivedSettingsSlot.Reset();
        CServerSettingsSync::ResetForTesting();
        LocalTestShard::TearDown();
    }
};

TEST_F(LocalTestShardWithServerSettings, ASettingsFileDeletedHereComesBackFromTheShardByteForByte) {
    ASSERT_NO_FATAL_FAILURE(ReachCharacterList());
    EXPECT_TRUE(CServerSettingsSync::UsesServerFiles()) << "the character list's flag 0x02";
    EnterWorld("Mira", 1);
    ASSERT_TRUE(PumpUntil([] { return g_entryCompletes.load() == 1; })) << shard_->Stderr();

    // A skill groups file made in the world goes up with the next check.
    const std::string groups = "Crafting: any bytes go up and come back as they were";
    temp_.WriteFile("Desktop/common/skillgrp.mul", groups);
    CServerSettingsSync::Update(true);
    ASSERT_TRUE(PumpUntil([this] { return shard_->Stderr().find("settings file 7 kept") != std::string::npos; }))
        << shard_->Stderr();

    // Deleted here, it is written again from the shard's copy before the next world entry completes.
    fs::remove(temp_.Path() / "Desktop/common/skillgrp.mul");
    ASSERT_NO_FATAL_FAILURE(ReachCharacterListAgain(2));
    EnterWorld("Mira", 1);
    ASSERT_TRUE(PumpUntil([] { return g_entryCompletes.load() == 2; })) << shard_->Stderr();
    EXPECT_EQ(TestSupport::ReadFile(temp_.Path() / "Desktop/common/skillgrp.mul"), groups);
    EXPECT_NE(shard_->Stderr().find("settings file 7 sent back"), std::string::npos) << shard_->Stderr();
}

// The client checks its files as soon as the character list turns the mode on: what it sends then, before a
// character is chosen, the shard keeps for the character played next and gives back at its next entry.
TEST_F(LocalTestShardWithServerSettings, AFileSentAtTheCharacterListIsKeptForTheCharacterThenPlayed) {
    ASSERT_NO_FATAL_FAILURE(ReachCharacterList());
    const std::string groups = "Crafting: sent while the character list showed";
    temp_.WriteFile("Desktop/common/skillgrp.mul", groups);
    CServerSettingsSync::Update(true);
    ASSERT_TRUE(PumpUntil([this] { return shard_->Stderr().find("settings file 7 held") != std::string::npos; }))
        << shard_->Stderr();
    EnterWorld("Mira", 1);
    ASSERT_TRUE(PumpUntil([] { return g_entryCompletes.load() == 1; })) << shard_->Stderr();
    EXPECT_EQ(shard_->Stderr().find("settings file 7 sent back"), std::string::npos)
        << "the client has it already";

    // Deleted here, it is written again from the shard's copy at the next world entry.
    fs::remove(temp_.Path() / "Desktop/common/skillgrp.mul");
    ASSERT_NO_FATAL_FAILURE(ReachCharacterListAgain(2));
    EnterWorld("Mira", 1);
    ASSERT_TRUE(PumpUntil([] { return g_entryCompletes.load() == 2; })) << shard_->Stderr();
    EXPECT_EQ(TestSupport::ReadFile(temp_.Path() / "Desktop/common/skillgrp.mul"), groups);
    EXPECT_EQ(shard_->Stderr().find("dropped"), std::string::npos) << shard_->Stderr();

    // Once the character has a copy of its own, a file from the character list does not replace it: the
    // character's settings follow it, and its copy comes back over the one sent.
    ASSERT_NO_FATAL_FAILURE(ReachCharacterListAgain(3));
    temp_.WriteFile("Desktop/common/skillgrp.mul", "Other groups from another place");
    CServerSettingsSync::Update(true);
    ASSERT_TRUE(PumpUntil([this] {
        const std::string log = shard_->Stderr();
        return log.find("settings file 7 held") != log.rfind("settings file 7 held");
    })) << shard_->Stderr();
    EnterWorld("Mira", 1);
    ASSERT_TRUE(PumpUntil([] { return g_entryCompletes.load() == 3; })) << shard_->Stderr();
    EXPECT_EQ(TestSupport::ReadFile(temp_.Path() / "Desktop/common/skillgrp.mul"), groups);
    EXPECT_NE(shard_->Stderr().find("the character's own copy stays"), std::string::npos) << shard_->Stderr();
}

// With `CollectMetrics` on, the survey's report goes to the login server with the shard list, and the shard
// logs its fields; a crash report is logged with its code, module and word count.
TEST_F(LocalTestShard, LogsTheHardwareReportAfterTheShardListAndACrashReport) {
    HardwareMetrics& metrics = GetHardwareMetrics();
    metrics = HardwareMetrics();
    metrics.instanceId = 1234;
    metrics.cpuVendor = 3;
    metrics.cpuFamily = 143;
    metrics.clientRunning = 2;
    metrics.installFlags = kInstallPartial;
    const std::u16string description = u"Error code 0123";
    std::copy(description.begin(), description.end(), metrics.videoDescription);
    std::copy_n(u"enu", 3, metrics.language);
    CollectMetrics = true;
    // An hour and more since the last report.
    ASSERT_TRUE(Platform::SettingsWrite(Platform::SettingsHive::LocalMachine, kSurveySettingsKey, kLastReportValue, "0"));
    GetHandlerBoundary().sendMetricsIfDue.StandIn(SendMetricsIfDue);
    SetLocalIPv4AddressOverride(Platform::kLoopbackAddress);
    ASSERT_NO_FATAL_FAILURE(LogIn(kPassword));
    ASSERT_TRUE(PumpUntil([] { return CountFrontEndCalls("OpenShardSelectionWindow") == 1; })) << shard_->Stderr();
    // The report goes out with the next poll of the login link.
    ASSERT_TRUE(PumpUntil([&] { return shard_->Stderr().find("metrics:") != std::string::npos; })) << shard_->Stderr();
    EXPECT_NE(shard_->Stderr().find("metrics: format 2, instance 1234, system 0.0.0, processor vendor 3 family 143 "
                                    "model 0 at 0 MHz x 0, memory 0 MB, desktop 0x0x0, DirectX 0.0, video \"Error "
                                    "code 0123\" (0000:0000, 0 MB), distribution 0, running 2, installed 0x0, "
                                    "install flags 0x01, language \"enu\""),
              std::string::npos)
        << shard_->Stderr();

    CrashReport report;
    report.crashAddress = 0xC0000005;
    std::snprintf(report.description, sizeof report.description, "libc.so.6");
    report.stackCount = 3;
    PacketBuffer<512> crash;
    BuildCrashReportPacket(crash, report);
    ASSERT_GT(SendPacket(crash), 0);
    ASSERT_TRUE(PumpUntil([&] { return shard_->Stderr().find("crash report:") != std::string::npos; }))
        << shard_->Stderr();
    EXPECT_NE(shard_->Stderr().find("crash report: code C0000005 module libc.so.6, 3 words"), std::string::npos)
        << shard_->Stderr();
    CollectMetrics = false;
    metrics = HardwareMetrics();
    GetHandlerBoundary().sendMetricsIfDue.Reset();
}

class LocalTestShardAsStaff : public LocalTestShard {
protected:
    std::vector<std::string> ShardOptions() const override { return {"--gm-account"}; }
    void TearDown() override {
        ResetHelpQueue();
        LocalTestShard::TearDown();
    }
};

TEST_F(LocalTestShardAsStaff, TheQueueCountsTheCallsAndACallIsTakenAndClosed) {
    ResetHelpQueue();
    ASSERT_NO_FATAL_FAILURE(EnterTheSceneAsMira());
    const auto shown = [](const std::string& line) {
        const std::vector<std::string> lines = SystemLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    ASSERT_TRUE(PumpUntil([&] { return shown("There are currently 3 calls in the global queue that you can answer."); }))
        << shard_->Stderr();

    // The trader's call on this shard: the page box opens and she is marked; "Lost Pet" closes the call.
    Say(u"next call");
    ASSERT_TRUE(PumpUntil([] { return GetHelpPageBox() != nullptr; })) << shard_->Stderr();
    EXPECT_EQ(HelpQueueSelectedSerial(), 0x200u);
    RunHelpPageCommand(20);
    RunHelpPageCommand(37);
    EXPECT_EQ(GetHelpPageBox(), nullptr);
    const auto logged = [this](const std::string& text) {
        return PumpUntil([&] { return shard_->Stderr().find(text) != std::string::npos; });
    };
    ASSERT_TRUE(logged("call closed with category 35")) << shard_->Stderr();
    EXPECT_NE(shard_->Stderr().find("staff command \"=go #512\""), std::string::npos) << shard_->Stderr();
    EXPECT_NE(shard_->Stderr().find("visibility request \"vislist 0\""), std::string::npos) << shard_->Stderr();

    // The message page, closed with the escalation request; the other shard's call is refused; then the
    // queue is empty.
    Say(u"next call");
    ASSERT_TRUE(PumpUntil([] { return GetCurrentHelpPageNumber() == kHelpMessagePage; })) << shard_->Stderr();
    RunHelpPageCommand(37);
    ASSERT_TRUE(logged("message page M7 answered CLOSE with category 35: \"No Details\"")) << shard_->Stderr();
    Say(u"next call");
    ASSERT_TRUE(PumpUntil([&] { return shown("You are not connected to Northwatch!"); })) << shard_->Stderr();
    Say(u"next call");
    ASSERT_TRUE(PumpUntil([&] { return shown("There is nothing in the queue available to you at this time."); }))
        << shard_->Stderr();
}

/// The second shard's port that the shard's ready line names; 0 when it names none.
uint16_t SecondShardPort(const std::string& log) {
    const size_t at = log.find(", second shard 127.0.0.1:");
    unsigned port = 0;
    if (at == std::string::npos || std::sscanf(log.c_str() + at, ", second shard 127.0.0.1:%u", &port) != 1)
        return 0;
    return static_cast<uint16_t>(port);
}

/// A line on the staff command line: "=" on the empty line opens it, the line is put in, then Enter.
void TypeStaffLine(const std::string& line) {
    InputWindowOnChar(u'=');
    ASSERT_EQ(GetInputWindow()->Mode(), kSpeechGmCommand);
    GetInputWindow()->SetLine(std::u16string(line.begin(), line.end()));
    InputWindowOnChar(u'\r');
}

// The staff member's second shard: "con" logs the first character in there, "sw" asks it for the player's
// place and its world comes (Brann beside the pond), a second "sw" brings the player back into the sample
// scene where it stood, with what world entry added to it; "dis" closes the second shard's link.
TEST_F(LocalTestShardAsStaff, ConReachesTheSecondShardAndSwMovesThePlayerBetweenTheTwoWorlds) {
    ASSERT_NO_FATAL_FAILURE(EnterTheSceneAsMira());
    EXPECT_EQ(g_player->graphic, kGmBody) << "the staff body opens the staff command line";
    ASSERT_TRUE(PumpUntil([] { return FindObjBySerial(0x200) != nullptr; })) << shard_->Stderr();
    WireShardSwitch();
    InputWindowInternal::ResetForTests();
    g_pendingPrompt = PendingPrompt();  // a prompt would take the staff lines
    const uint16_t port = SecondShardPort(shard_->Stderr());
    ASSERT_NE(port, 0) << shard_->Stderr();

    TypeStaffLine("con 127.0.0.1," + std::to_string(port));
    ASSERT_EQ(GetConnectionCount(), 2u);
    CConnectionRecord* second = GetConnectionRecord(1);
    ASSERT_TRUE(PumpUntil([&] { return second->socket != nullptr && second->socket->loggedIn; }))
        << shard_->Stderr();
    EXPECT_EQ(second->playerSerial, 0x100u) << "the account's first character";
    EXPECT_NE(FindObjBySerial(0x200), nullptr) << "nothing changes in the sample world";

    // Things that world entry added to the sample scene, beside the scene itself.
    const std::pair<uint32_t, const char*> addedAtEntry[] = {
        {0x210, "the guard"}, {0x40000980, "the mahjong table"}, {0x40000A00, "the spellbook"},
        {0x40000A80, "the mirror"}};
    const auto arrives = [](uint32_t serial) {
        return PumpUntil([serial] { return FindObjBySerial(serial) != nullptr; });
    };
    for (const auto& [serial, what] : addedAtEntry)
        ASSERT_TRUE(arrives(serial)) << what;

    TypeStaffLine("sw");
    ASSERT_TRUE(PumpUntil([] { return FindObjBySerial(0x600) != nullptr && g_player->IsInWorld(); }))
        << shard_->Stderr();
    EXPECT_EQ(g_player->serial, 0x100u);
    EXPECT_EQ(g_player->x, 34);
    EXPECT_EQ(g_player->y, 242);
    EXPECT_EQ(FindObjBySerial(0x200), nullptr) << "the sample world went with the switch";
    for (const auto& [serial, what] : addedAtEntry)
        EXPECT_EQ(FindObjBySerial(serial), nullptr) << what;

    TypeStaffLine("sw");
    ASSERT_TRUE(PumpUntil([] { return FindObjBySerial(0x200) != nullptr && g_player->IsInWorld(); }))
        << shard_->Stderr();
    EXPECT_EQ(g_player->serial, 0x101u);
    EXPECT_EQ(g_player->x, kStartX);
    EXPECT_EQ(g_player->y, kStartY);
    EXPECT_EQ(FindObjBySerial(0x600), nullptr);
    // What world entry added comes back with the scene, as at a fresh world entry.
    for (const auto& [serial, what] : addedAtEntry)
        EXPECT_TRUE(arrives(serial)) << what << "\n" << shard_->Stderr();

    TypeStaffLine("dis");
    EXPECT_TRUE(PumpUntil([] { return GetConnectionCount() == 1; })) << shard_->Stderr();
    DeleteInputWindow();
}

// Channel chat with the shard: the saved channel is rejoined after world entry, a line said in it comes back
// as the player's own and is answered by the channel's member, each a line in the conference hue, and the
// chat window menu's join line moves the player to another channel.
TEST_F(LocalTestShard, RejoinsTheSavedChannelAndAshAnswersALineSaidInIt) {
    static std::vector<std::string> lines;
    lines.clear();
    GetRenderBoundary().showUnicodeBark.StandIn([](const char16_t* text, uint16_t, uint16_t, const char*) {
        lines.push_back(WideStringToUtf8(text));
    });
    ASSERT_NO_FATAL_FAILURE(EnterTheSceneAsMira());
    // The joined notice's text, as the sample install has it.
    TestSupport::LocalisedFolder texts;
    texts.Open({{1078966, "You have joined %1."}});
    SetClientLanguageCode("enu");
    ChatSavedChannel = "General";
    const auto shown = [](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    // The chat name request that ends world entry (the fixture counts world entry's end instead of running it).
    PacketBuffer<64> chatName;
    BuildChatNamePacket(chatName, nullptr);
    ASSERT_GT(SendPacket(chatName), 0);
    ASSERT_TRUE(PumpUntil([&] { return shown("You have joined General."); })) << shard_->Stderr();
    EXPECT_EQ(ChatChannelList, (std::vector<std::u16string>{u"General", u"Trade", u"Help"}));
    EXPECT_EQ(ChatChannelName, u"General");
    // ",hello" on the speech line: the line goes out behind the letter "a".
    SendChatText(u"ahello");
    ASSERT_TRUE(PumpUntil([&] { return shown("Ash<4660>: Well met, Mira."); })) << shard_->Stderr();
    const auto own = std::find(lines.begin(), lines.end(), "Mira: hello");
    const auto answer = std::find(lines.begin(), lines.end(), "Ash<4660>: Well met, Mira.");
    EXPECT_LT(own, answer) << "the player's own line first";
    ASSERT_FALSE(RecentChatSpeakers.empty());
    EXPECT_EQ(RecentChatSpeakers.front().serial, 4660u);
    // The chat window menu's "Join a channel" line ("/j Trade" goes out as "jTrade") joins that channel.
    SendChatText(u"jTrade");
    ASSERT_TRUE(PumpUntil([] { return ChatChannelName == u"Trade"; })) << shard_->Stderr();
    ResetChatState();
    ChatChannelName.clear();
}

}  // namespace
