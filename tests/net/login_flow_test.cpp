// Tests of the login flow against the loopback test peer and of the login handlers' reactions: the road from
// the account login to the play request, relays, login server choice, the client block, keep-alive and
// every refusal. The front end's part is watched through the calls made to its placeholders.
#include "net/login_flow.h"

#include <gtest/gtest.h>

#include "support/packet_bytes.h"

#include "frame/boundary_wiring.h"
#include "platform/messages.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "assets/legacy/localisation.h"
#include "base/files/file_manager.h"
#include "frame/client_config.h"
#include "frame/config_keys.h"
#include "frame/shell_services.h"
#include "frontend/frontend_options.h"
#include "frontend/frontend_registry.h"
#include "frontend/login_road.h"
#include "frontend/login_windows.h"
#include "frontend/main_menu.h"
#include "gumps/choice_gumps.h"
#include "gumps/gump_manager.h"
#include "gumps/waiting_gump.h"
#include "net/character_list.h"
#include "net/client_state.h"
#include "net/feature_flags.h"
#include "net/game_connection.h"
#include "net/handlers/login_handlers.h"
#include "net/login_packets.h"
#include "net/net_boundary.h"
#include "net/shard_list.h"
#include "net/shard_ping.h"
#include "net/wire_constants.h"
#include "platform/window.h"
#include "render/back_buffer.h"
#include "support/localisation_writers.h"
#include "support/test_peer.h"
#include "support/test_support.h"
#include "frontend/character_selection.h"
#include "frontend/frontend_options.h"
#include "frontend/shard_selection.h"
#include "gumps/gump_manager.h"
#include "gumps/input_control.h"
#include "gumps/waiting_gump.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::Bytes;
using TestSupport::Close;
using TestSupport::Put16;
using TestSupport::Put32;
using TestSupport::PutShardAddress;
using TestSupport::PutText;
using TestSupport::View;
using TestSupport::TestPeer;

// This machine's address as the tests make it look: never contacted, only compared with relay addresses.
constexpr uint32_t kOwnAddress = 0x0A000002u;
// Shards of the lists live on loopback, so that the ping worker's probes stay on this machine.
constexpr uint32_t kShardAddress = 0x7F000002u;

// ---- Packet bytes as a server or the client writes them ----


Bytes AccountLogin(const std::string& account, const std::string& password, uint8_t flag) {
    Bytes b = {0x80};
    PutText(b, account, 30);
    PutText(b, password, 30);
    b.push_back(flag);
    return b;
}

Bytes GameLogin(uint32_t key, const std::string& account, const std::string& password) {
    Bytes b = {0x91};
    Put32(b, key);
    PutText(b, account, 30);
    PutText(b, password, 30);
    return b;
}

struct Shard {
    uint16_t id;
    std::string name;
};
Bytes ShardList(uint8_t key, const std::vector<Shard>& shards) {
    Bytes b = {0xA8, 0, 0, key};
    Put16(b, static_cast<uint16_t>(shards.size()));
    for (const Shard& s : shards) {
        Put16(b, s.id);
        PutText(b, s.name, 32);
        b.push_back(10);
        b.push_back(1);
        PutShardAddress(b, kShardAddress);
    }
    return Close(b);
}

Bytes Relay(uint32_t address, uint16_t port, uint32_t key) {
    Bytes b = {0x8C};
    Put32(b, address);
    Put16(b, port);
    Put32(b, key);
    return b;
}

Bytes CharacterList(const std::vector<std::string>& names, uint32_t flags) {
    Bytes b = {0xA9, 0, 0, static_cast<uint8_t>(names.size())};
    for (size_t i = 0; i < std::max<size_t>(names.size(), 5); ++i) {
        PutText(b, i < names.size() ? names[i] : "", 30);
        PutText(b, "", 30);
    }
    b.push_back(1);
    b.push_back(0);
    PutText(b, "Harbour", 32);
    PutText(b, "The Inn", 32);
    for (uint32_t v : {1496u, 1628u, 10u, 0u, 1075074u, 0u})
        Put32(b, v);
    Put32(b, flags);
    return Close(b);
}

// The play request as the server must see it: the client block holds the map-file mask, the settings flag
// and the play counter.
Bytes PlayRequest(const std::string& name, uint32_t slot, uint32_t counter, uint8_t settingsFlag,
                  uint32_t localAddress = kOwnAddress) {
    Bytes b = {0x5D};
    Put32(b, 0xEDEDEDEDu);
    PutText(b, name, 30);
    Bytes block(30, 0);
    block[5] = static_cast<uint8_t>(GetMapFileMask());
    block[6] = static_cast<uint8_t>(GetMapFileMask() >> 8);
    block[9] = settingsFlag;
    for (int i = 0; i < 4; ++i)
        block[10 + i] = static_cast<uint8_t>(counter >> (24 - 8 * i));
    b.insert(b.end(), block.begin(), block.end());
    Put32(b, slot);
    Put32(b, localAddress);
    return b;
}

Bytes BigEndian(uint32_t v) {
    Bytes b;
    Put32(b, v);
    return b;
}

ConfiguredServer Server(uint32_t address, uint16_t port) {
    ConfiguredServer server;
    for (int i = 0; i < 4; ++i)
        server.address[i] = static_cast<uint8_t>(address >> (24 - 8 * i));
    server.port = port;
    return server;
}

// A port on loopback that nothing listens on.
uint16_t ClosedPort() {
    TestPeer closed(TestPeer::Role::LoginServer);
    return closed.Port();
}

// ---- What the front end was asked to do ----

std::vector<FrontEndCall> g_calls;
void RecordCall(const FrontEndCall& call) { g_calls.push_back(call); }

size_t CountCalls(const std::string& name) {
    size_t n = 0;
    for (const FrontEndCall& call : g_calls)
        n += call.name == name ? 1 : 0;
    return n;
}
bool Called(const std::string& name) { return CountCalls(name) > 0; }
const FrontEndCall* LastCall(const std::string& name) {
    for (auto it = g_calls.rbegin(); it != g_calls.rend(); ++it) {
        if (it->name == name) return &*it;
    }
    return nullptr;
}

// Takes what SendPacket queues, in place of a connection.
class CaptureTarget : public PacketSendTarget {
public:
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t* bytes, uint32_t n) override {
        packets.emplace_back(bytes, bytes + n);
        return true;
    }
    std::vector<Bytes> packets;
};

class LoginFlow : public ::testing::Test {
protected:
    void SetUp() override {
        previousDir_ = fs::current_path();
        fs::current_path(temp_.Path());  // the configuration file is written here
        FileManager::shutdown();         // and the file manager takes this folder as its root
        WriteLoginTexts();
        InitLocalisation();
        ResetState();
        g_calls.clear();
        SetFrontEndObserver(RecordCall);
        Net::ShardPingSettings ping;
        ping.localPort = 0;
        ping.shardPort = 0;
        Net::SetShardPingSettings(ping);
    }

    void TearDown() override {
        ShutdownClientSocket();
        DestroyPingWorker();
        SetFrontEndObserver(nullptr);
        // The real windows the calls made.
        ResetFrontEndForTests();
        while (TopGumpList != nullptr) delete TopGumpList;
        ResetState();
        SetLocalIPv4AddressOverride(std::nullopt);
        Net::SetShardPingSettings(Net::ShardPingSettings());
        ShutdownLocalisation();
        fs::current_path(previousDir_);
        FileManager::shutdown();
    }

    /// The localised texts the login shows: "Login text <number>".
    void WriteLoginTexts() {
        std::vector<TestSupport::ClilocRecord> records;
        for (uint32_t number : {3000005u, 3000006u, 3000007u, 3000008u, 3000009u, 3000012u, 3000013u, 3000014u,
                                3000015u, 3000033u, 3000034u, 3000035u, 3000036u, 3000037u, 3000611u, 1062848u,
                                1062849u, 1158412u}) {
            records.push_back({number, "Login text " + std::to_string(number)});
        }
        temp_.WriteFile("cliloc.enu", TestSupport::ClilocFile(records));
    }

    static void ResetState() {
        ResetLoginFlow();
        g_loginSettings = LoginSettings();
        g_loginChoices = LoginChoices();
        SetConnectionSeed(0);
        SetLocalIPv4AddressOverride(kOwnAddress);
        ClearDirectServer();
        g_connectionLossNoticeArmed = false;
        SetLoginRandomSource(nullptr);
        ClearShardTable();
        GetCharacterList() = ::CharacterList();
        FeatureFlagsInternal::ResetForTests();
        autoLogIn = false;
    }

    static bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
        return TestSupport::PumpNetworkUntil(done, timeoutMs);
    }
    static void FinishPeer(TestPeer& peer) { TestSupport::FinishPeer(peer); }

    // A main login link to a peer, as ConnectToLoginServer leaves it (its record current).
    static void ConnectTo(const TestPeer& peer) {
        g_loginSettings.loginServers = {Server(peer.Address(), peer.Port())};
        ASSERT_TRUE(ConnectToLoginServer());
    }

    static void Handle(void (*handler)(PacketView), const Bytes& bytes) { handler(View(bytes)); }

    TestSupport::TempDir temp_;
    fs::path previousDir_;
    // What the net core and the handlers ask of the frame and the front end, wired as start-up wires it.
    TestSupport::WiredBoundaries boundaries_{WireFrameServices, WireFrontEnd, WireSystemMessages};
};

// ---- The road ----

TEST_F(LoginFlow, ScriptedLoginRunsFromTheAccountLoginToAByteExactPlayRequest) {
    const uint32_t key = 0x5EED1234u;
    TestPeer game(TestPeer::Role::GameServer);
    TestPeer login(TestPeer::Role::LoginServer);
    login.Accept()
        .ReadPreamble()
        .Expect(AccountLogin("alice", "secret", 0x21))
        .Send(ShardList(0x33, {{7, "Test Shard"}, {9, "Other Shard"}}))
        .Expect({0xA0, 0x00, 0x07})
        .Send(Relay(game.Address(), game.Port(), key))
        .ExpectEndOfStream();
    game.Accept()
        .ReadPreamble()
        .Expect(GameLogin(key, "alice", "secret"))
        .Send(CharacterList({"Rowan", "Bob"}, 0x08))
        .Expect(PlayRequest("Bob", 1, 1, 0));
    login.Start();
    game.Start();

    // The account login on the login link.
    ConnectTo(login);
    EXPECT_EQ(GetConnectionCount(), 1u);
    StartAccountVerification("alice", "secret", 0x21);
    ASSERT_NE(LastCall("ShowLoginProgressBox"), nullptr);
    EXPECT_EQ(LastCall("ShowLoginProgressBox")->text, "Verifying Account... ");
    EXPECT_EQ(LastCall("ShowLoginProgressBox")->owner, LoginWindow::AccountLogin);

    // The shard list: kept, pinged, and offered (the agreement first when it was never accepted).
    ASSERT_TRUE(
        PumpUntil([] { return Called("OpenAgreementWindow") || Called("OpenShardSelectionWindow"); }));
    ASSERT_EQ(GetShardTable().size(), 2u);
    EXPECT_EQ(GetShardTable()[0].name, "Test Shard");
    EXPECT_EQ(g_loginSettings.nextLoginKey, 0x33);
    ASSERT_NE(GetPingWorker(), nullptr);
    EXPECT_EQ(GetPingWorker()->TargetCount(), 2);
    PingTarget target;
    ASSERT_TRUE(GetPingWorker()->ReadTarget(0, target));
    EXPECT_EQ(target.address, kShardAddress);  // pinged where the list says, not with its bytes turned

    // The choice; the relay; the game link with the key; the character list.
    SendShardChoice(7);
    EXPECT_EQ(g_loginChoices.shardName, "Test Shard");
    ASSERT_TRUE(PumpUntil([] { return Called("ShowCharacterSelectionWindow"); }));
    EXPECT_TRUE(GetLoginFlow().gameLogin);
    EXPECT_EQ(GetLoginFlow().lastGameConnectAttempts, 1);
    ASSERT_EQ(CountCalls("AddCharacterToSelection"), 2u);
    EXPECT_EQ(LastCall("AddCharacterToSelection")->text, "Bob");
    EXPECT_EQ(LastCall("AddCharacterToSelection")->value, 1);
    EXPECT_EQ(GetCharacterList().locations.size(), 1u);
    EXPECT_EQ(GetCharacterListFlags(), 0x08u);

    // The play request, and the flow stops there until the login confirmation.
    EnterWorld("Bob", 1);
    EXPECT_EQ(LastCall("ShowLoginProgressBox")->text, "Entering Orskavel...");
    FinishPeer(game);
    FinishPeer(login);
    EXPECT_EQ(game.Preamble(), BigEndian(key));
    EXPECT_EQ(GetConnectionSeed(), key);
}

// The same road through the windows: Enter on the shard window, a refused and an accepted deletion from
// the character window, and the play of the remaining character.
Bytes CharacterListWithPasswords(const std::vector<std::pair<std::string, std::string>>& characters) {
    Bytes b = {0xA9, 0, 0, static_cast<uint8_t>(characters.size())};
    for (size_t i = 0; i < std::max<size_t>(characters.size(), 5); ++i) {
        PutText(b, i < characters.size() ? characters[i].first : "", 30);
        PutText(b, i < characters.size() ? characters[i].second : "", 30);
    }
    b.push_back(0);
    Put32(b, 0);
    return Close(b);
}

Bytes DeleteRequest(const std::string& password, uint32_t index) {
    Bytes b = {0x83};
    PutText(b, password, 30);
    Put32(b, index);
    Put32(b, kOwnAddress);
    return b;
}

TEST_F(LoginFlow, TheWindowsChooseTheShardDeleteACharacterAndPlayAnother) {
    const int32_t savedLastServer = LastServerID;
    LastServerID = 99;  // not listed: the first shard is taken
    const uint32_t key = 0x5EED4321u;
    TestPeer game(TestPeer::Role::GameServer);
    TestPeer login(TestPeer::Role::LoginServer);
    login.Accept()
        .ReadPreamble()
        .Expect(AccountLogin("alice", "secret", 0x21))
        .Send(ShardList(0x33, {{7, "Test Shard"}, {9, "Other Shard"}}))
        .Expect({0xA0, 0x00, 0x07})
        .Send(Relay(game.Address(), game.Port(), key))
        .ExpectEndOfStream();
    Bytes afterDeletion = {0x86, 0, 0, 1};
    for (const char* name : {"Rowan", "", "", "", ""}) {
        PutText(afterDeletion, name, 30);
        PutText(afterDeletion, "", 30);
    }
    Close(afterDeletion);
    game.Accept()
        .ReadPreamble()
        .Expect(GameLogin(key, "alice", "secret"))
        .Send(CharacterListWithPasswords({{"Rowan", ""}, {"Bob", "pw"}}))
        .Expect(DeleteRequest("pw", 1))
        .Send({0x85, 2})
        .Expect(DeleteRequest("pw", 1))
        .Send(afterDeletion)
        .Expect(PlayRequest("Rowan", 0, 1, 0));
    login.Start();
    game.Start();
    ConnectTo(login);
    StartAccountVerification("alice", "secret", 0x21);
    ASSERT_TRUE(
        PumpUntil([] { return Called("OpenAgreementWindow") || GetShardSelectionWindow() != nullptr; }));
    if (GetShardSelectionWindow() == nullptr) OpenShardSelectionWindow(false);  // as the agreement's accept
    ASSERT_NE(GetShardSelectionWindow(), nullptr);
    GetShardSelectionWindow()->OnKey(13);
    EXPECT_EQ(GetShardSelectionWindow(), nullptr);
    ASSERT_NE(CurrentWaitingBox, nullptr);
    EXPECT_EQ(CurrentWaitingBox->message8, "Connecting... ");
    ASSERT_TRUE(PumpUntil([] { return GetCharacterSelection() != nullptr && GetCharacterSelection()->visible; }));
    CLoginGump* window = GetCharacterSelection();
    ASSERT_EQ(window->GetCharacterCount(), 2);

    // Delete Bob: refused once, then the new list.
    const auto deleteBob = [&] {
        window->OnInputClicked(window->slotField[1]);
        OnCharSelectDelete(window);
        CDeleteCharGump* dialog = nullptr;
        for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
            if (std::string(gump->kindName) == "DeleteChar gump") dialog = static_cast<CDeleteCharGump*>(gump);
        ASSERT_NE(dialog, nullptr);
        dialog->confirmField->SetText("Delete");  // this fixture loads no fonts to type with
        dialog->OnEnter();
    };
    deleteBob();
    ASSERT_TRUE(PumpUntil([] { return Called("ShowLoginMessageBox"); }));
    EXPECT_EQ(LastCall("ShowLoginMessageBox")->text, "That character is being played right now.");
    EXPECT_EQ(LastCall("ShowLoginMessageBox")->owner, LoginWindow::CharacterSelection);
    DestroyCurrentWaitingBox();
    window->visible = 1;
    deleteBob();
    ASSERT_TRUE(PumpUntil([&] { return window->GetCharacterCount() == 1; }));
    EXPECT_EQ(window->visible, 1);
    EXPECT_EQ(window->SlotName(0), "Rowan");

    // Play Rowan, who has no password: no dialog, the play request at once.
    window->OnInputClicked(window->slotField[0]);
    window->OnInputDoubleClicked(window->slotField[0]);
    EXPECT_EQ(LastCall("ShowLoginProgressBox")->text, "Entering Orskavel...");
    FinishPeer(game);
    FinishPeer(login);
    LastServerID = savedLastServer;
}

// ---- Relays ----

struct RelayCase {
    const char* name;
    uint32_t localAddress;  // what this machine's name resolves to
    bool reconnects;
};
void PrintTo(const RelayCase& c, std::ostream* os) { *os << c.name; }

class Relays : public LoginFlow, public ::testing::WithParamInterface<RelayCase> {};

// On a machine that only has loopback, the game server at 127.0.0.1 is another address when the name
// resolves to 127.0.1.1, and our own when it resolves to 127.0.0.1.
TEST_P(Relays, AnotherAddressReconnectsWhileOurOwnSendsTheGameLoginOnTheOpenLink) {
    const RelayCase& c = GetParam();
    const uint32_t key = 0x0BADCAFEu;
    SetLocalIPv4AddressOverride(c.localAddress);
    TestPeer login(TestPeer::Role::LoginServer);
    TestPeer game(TestPeer::Role::GameServer);
    if (c.reconnects) {
        login.Accept().ReadPreamble().ExpectEndOfStream();
        game.Accept().ReadPreamble().Expect(GameLogin(key, "alice", "pw"));
    } else {
        login.Accept().ReadPreamble().WaitForRelease();
        game.SetStepTimeoutMs(300);
        game.Accept();
    }
    login.Start();
    game.Start();
    ConnectTo(login);
    GetLoginFlow().accountName = "alice";
    GetLoginFlow().password = "pw";
    C2DClientSock* link = GetMainConnection();
    const LoginCipher registers = link->LoginRegisters();

    // What the relay handler and the poll do.
    SetConnectionSeed(key);
    SetCurrentRecord(GetConnectionRecord(0));
    ConnectToGameServer(game.Address(), game.Port());

    EXPECT_TRUE(GetLoginFlow().gameLogin);
    EXPECT_TRUE(link->compression);
    EXPECT_TRUE(link->keyHandshake);
    EXPECT_EQ(GetMainConnection(), link);
    if (c.reconnects) {
        EXPECT_EQ(GetLoginFlow().lastGameConnectAttempts, 1);
        FinishPeer(game);
        FinishPeer(login);
        EXPECT_EQ(game.Preamble(), BigEndian(key));
        return;
    }
    // Kept: nobody came to the game server, and 0x91 waits on the login link, through its cipher.
    EXPECT_EQ(GetLoginFlow().lastGameConnectAttempts, 0);
    EXPECT_TRUE(link->IsOpen());
    ASSERT_EQ(link->SendQueue().Length(), 65u);
    Bytes sent(65);
    LoginCipher unmask = registers;
    unmask.Encrypt(link->SendQueue().Data(), sent.data(), sent.size());
    EXPECT_EQ(sent, GameLogin(key, "alice", "pw"));
    ASSERT_TRUE(game.Wait(10000));
    EXPECT_NE(game.Failure().find("no client came"), std::string::npos);
    login.Release();
    ASSERT_TRUE(login.Wait(10000));
}

INSTANTIATE_TEST_SUITE_P(LoopbackOnlyMachine, Relays,
                         ::testing::Values(RelayCase{"AnotherAddress", 0x7F000101u, true},
                                           RelayCase{"OwnAddress", Platform::kLoopbackAddress, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The relay to this machine keeps the login link. The server then gets the 0x91 (and whatever was queued
// before it) through the login cipher alone, and every byte after it through the keystream alone: the one
// keyed at the connect, from its first byte. Its answers come Huffman-coded through that keystream's pad.
TEST_F(LoginFlow, RelayToOurOwnAddressPassesEveryByteThroughOneCipher) {
    const uint32_t key = 0x0BADCAFEu;
    SetLocalIPv4AddressOverride(Platform::kLoopbackAddress);
    TestPeer login(TestPeer::Role::LoginServer);
    login.Accept()
        .ReadPreamble()
        .Expect({0xA0, 0x00, 0x07})
        .Expect(GameLogin(key, "alice", "pw"))
        .SwitchToGameLink()
        .Send(CharacterList({"Rowan", "Bob"}, 0x08))
        .Expect(PlayRequest("Bob", 1, 1, 0, Platform::kLoopbackAddress))
        .Expect({0x73, 0x00});
    login.Start();
    ConnectTo(login);
    GetLoginFlow().accountName = "alice";
    GetLoginFlow().password = "pw";
    // A shard choice still waits in the queue when the relay is taken.
    PacketBuffer<3> choice;
    BuildSelectServerPacket(choice, 7);
    SendPacket(choice);
    SetConnectionSeed(key);
    SetCurrentRecord(GetConnectionRecord(0));
    ConnectToGameServer(Platform::kLoopbackAddress, login.Port());
    EXPECT_EQ(GetLoginFlow().lastGameConnectAttempts, 0);

    ASSERT_TRUE(PumpUntil([] { return Called("ShowCharacterSelectionWindow"); }));
    EnterWorld("Bob", 1);
    EXPECT_TRUE(SendKeepAliveAt(GetLoginFlow().keepAliveSeconds + kKeepAliveIntervalSeconds));
    FinishPeer(login);
}

TEST_F(LoginFlow, UnreachableGameServerIsTriedThreeTimesThenShowsWhy) {
    TestPeer login(TestPeer::Role::LoginServer);
    login.Accept().ReadPreamble().ExpectEndOfStream();
    login.Start();
    ConnectTo(login);
    ASSERT_TRUE(g_connectionLossNoticeArmed);
    SetCurrentRecord(GetConnectionRecord(0));
    ConnectToGameServer(Platform::kLoopbackAddress, ClosedPort());

    EXPECT_EQ(GetLoginFlow().lastGameConnectAttempts, 3);
    ASSERT_NE(LastCall("ShowLoginMessageBox"), nullptr);
    EXPECT_EQ(
        LastCall("ShowLoginMessageBox")->text,
        "The client could not attach to the game server. It must have been taken down, please wait a few "
        "minutes and try again.");
    EXPECT_TRUE(Called("DestroyLoginWaitingBox"));
    EXPECT_FALSE(IsClientSocketOpen());
    EXPECT_FALSE(g_connectionLossNoticeArmed);
    EXPECT_FALSE(GetLoginFlow().gameLogin);
    FinishPeer(login);
}

TEST_F(LoginFlow, RelayToAddressZeroShowsItsLocalisedTextAndClosesTheLinkWithoutConnectionLost) {
    TestPeer login(TestPeer::Role::LoginServer);
    login.Accept().ReadPreamble().Send(Relay(0, 2593, 0x01020304u)).ExpectEndOfStream();
    login.Start();
    ConnectTo(login);
    FinishPeer(login);
    EXPECT_TRUE(PumpUntil([] { return GetConnectionCount() == 0; }));
    PumpNetwork();
    EXPECT_EQ(GetConnectionSeed(), 0x01020304u);
    ASSERT_EQ(CountCalls("ShowLoginMessageBox"), 1u);  // no "Connection lost" box over it
    EXPECT_EQ(LastCall("ShowLoginMessageBox")->wideText, u"Login text 3000015");
    EXPECT_FALSE(IsConnectionLostWindowShown());
}

// ---- The login server ----

TEST_F(LoginFlow, ConfiguredDirectServerIsTakenFirstWithoutPreambleOrCipher) {
    TestPeer direct(TestPeer::Role::DirectServer);
    Bytes old = {0x81, 0, 0, 1, 0x11};
    for (const char* name : {"Rowan", "", "", "", ""}) {
        PutText(old, name, 30);
        PutText(old, "", 30);
    }
    old.push_back(0);  // no shards: a direct server lists only characters
    old.push_back(0);
    direct.Accept().ReadPreamble().Expect(AccountLogin("alice", "secret", 0)).Send(Close(old));
    direct.Start();
    // A login server entry is there too; the direct server wins.
    TestPeer login(TestPeer::Role::LoginServer);
    g_loginSettings.loginServers = {Server(login.Address(), login.Port())};
    g_loginSettings.selectedLoginServer = 0;
    const std::string value = "127.0.0.1," + std::to_string(direct.Port());
    ApplyConfigKey(ConfigKey::EditServer, value.c_str(), false);
    ASSERT_TRUE(IsDirectServerMode());

    ASSERT_TRUE(ConnectToLoginServer());
    EXPECT_FALSE(GetMainConnection()->encryption);
    StartAccountVerification("alice", "secret", 0);
    ASSERT_TRUE(PumpUntil([] { return Called("ShowCharacterSelectionWindow"); }));
    EXPECT_EQ(LastCall("AddCharacterToSelection")->text, "Rowan");
    FinishPeer(direct);
    EXPECT_TRUE(direct.Preamble().empty());
}

uint32_t RandomFive() { return 5; }

TEST_F(LoginFlow, LoginServersAreTriedFromARandomStartEachInTurnAndTheFirstOnceMore) {
    SetLoginRandomSource(RandomFive);  // 5 mod 3 entries: entry 2 first
    g_loginSettings.loginServers = {Server(Platform::kLoopbackAddress, ClosedPort()),
                                       Server(Platform::kLoopbackAddress, ClosedPort()),
                                       Server(Platform::kLoopbackAddress, ClosedPort())};
    EXPECT_FALSE(ConnectToLoginServer());
    EXPECT_EQ(GetLoginFlow().loginEntriesTried, (std::vector<int>{2, 0, 1, 2}));
    EXPECT_TRUE(g_connectionLossNoticeArmed);

    // No entry and no other server: one try, nothing chosen, and no disconnect notice.
    g_loginSettings.loginServers.clear();
    EXPECT_FALSE(ConnectToLoginServer());
    EXPECT_EQ(GetLoginFlow().loginEntriesTried, (std::vector<int>{0}));
    EXPECT_FALSE(IsDisconnectNoticeSuppressed());

    // A server that answers, at the random start.
    TestPeer login(TestPeer::Role::LoginServer);
    login.Accept().ReadPreamble();
    login.Start();
    g_loginSettings.loginServers = {Server(Platform::kLoopbackAddress, ClosedPort()),
                                       Server(Platform::kLoopbackAddress, ClosedPort()),
                                       Server(login.Address(), login.Port())};
    EXPECT_TRUE(ConnectToLoginServer());
    EXPECT_EQ(GetLoginFlow().loginEntriesTried, (std::vector<int>{2}));
    EXPECT_TRUE(ConnectToLoginServer());  // open already: nothing more is tried
    EXPECT_EQ(GetConnectionCount(), 1u);
    FinishPeer(login);
}

TEST_F(LoginFlow, ALinkClosedAfterALoginWithNothingToConnectToIsReportedAndTheLinksBehindItServed) {
    // A login with no server to choose fails quietly, and nothing stays quiet after it.
    EXPECT_FALSE(ConnectToLoginServer());
    EXPECT_FALSE(IsDisconnectNoticeSuppressed());
    // Then a login link, and a connection next to it that has its account login still to send.
    TestPeer first(TestPeer::Role::LoginServer);
    TestPeer second(TestPeer::Role::LoginServer);
    first.Accept().ReadPreamble().ExpectEndOfStream();
    second.Accept().ReadPreamble().Expect(AccountLogin("alice", "pw", 0));
    first.Start();
    second.Start();
    ConnectTo(first);
    GetLoginFlow().accountName = "alice";
    GetLoginFlow().password = "pw";
    GetLoginFlow().loginAddress = second.Address();
    GetLoginFlow().loginPort = second.Port();
    OpenNamedConnection("Second Shard", -1);
    ASSERT_EQ(GetConnectionCount(), 2u);
    C2DClientSock* next = GetConnectionRecord(1)->socket;

    // The login link is closed as a handler closes it: the poll reports it, its record leaves the list,
    // the other connection becomes the main one and is served.
    CloseClientSocket();
    EXPECT_TRUE(PumpUntil([&] { return GetConnectionCount() == 1 && second.Finished(); }, 5000));
    EXPECT_EQ(GetMainConnection(), next);
    FinishPeer(first);
    FinishPeer(second);
}

TEST_F(LoginFlow, SelectLoginServerTakesDirectThenInternalThenTheCurrentEntry) {
    struct Case {
        const char* name;
        bool direct;
        bool goInternal;
        const char* internalValue;  // null: not configured
        bool entry;
        const char* entryHost;  // a text entry instead of a numeric one
        bool chosen;
        uint32_t address;
        uint16_t port;
    };
    const Case cases[] = {
        {"direct wins", true, true, "10.1.2.3,9999", true, nullptr, true, 0x0A000009u, 2593},
        {"internal, configured address, its own port", false, true, "10.1.2.3,9999", true, nullptr, true,
         0x0A010203u, 7775},
        {"internal, default address", false, true, nullptr, true, nullptr, true, Wire::kInternalLoginAddress,
         7775},
        {"numeric entry", false, false, nullptr, true, nullptr, true, 0x7F000005u, 7000},
        {"text entry", false, false, nullptr, true, "localhost,7001", true, Platform::kLoopbackAddress, 7001},
        {"nothing", false, false, nullptr, false, nullptr, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetState();
        if (c.direct) SetDirectServer(0x0A000009u, 2593);
        g_loginSettings.goInternal = c.goInternal;
        if (c.internalValue != nullptr) ApplyConfigKey(ConfigKey::InternalServer, c.internalValue, false);
        if (c.entry) {
            ConfiguredServer entry = Server(0x7F000005u, 7000);
            if (c.entryHost != nullptr) entry = ConfiguredServer{{0, 0, 0, 0}, 0, c.entryHost};
            g_loginSettings.loginServers = {entry};
            g_loginSettings.selectedLoginServer = 0;
        }
        GetLoginFlow().inWorld = true;
        EnsureClientSocket();
        GetMainConnection()->compression = true;
        GetMainConnection()->keyHandshake = true;

        EXPECT_EQ(SelectLoginServer(), c.chosen);
        EXPECT_FALSE(GetLoginFlow().inWorld);
        EXPECT_FALSE(GetMainConnection()->compression);
        EXPECT_FALSE(GetMainConnection()->keyHandshake);
        EXPECT_FALSE(IsDisconnectNoticeSuppressed());
        if (c.chosen) {
            EXPECT_EQ(GetLoginFlow().loginAddress, c.address);
            EXPECT_EQ(GetLoginFlow().loginPort, c.port);
        }
        ShutdownClientSocket();
    }
}

// ---- Characters ----

TEST_F(LoginFlow, TwoPlaysStoreAndSendTheNextTwoCounters) {
    CaptureTarget capture;
    SetMainPacketTarget(&capture);
    g_loginSettings.clientLogin = 41;
    char stored[16];
    for (uint32_t expected : {42u, 43u}) {
        SCOPED_TRACE(expected);
        EnterWorld("Rowan", 2);
        ASSERT_FALSE(capture.packets.empty());
        EXPECT_EQ(capture.packets.back(), PlayRequest("Rowan", 2, expected, 0));
        ASSERT_TRUE(ReadConfigKey(ConfigKey::ClientLogin, stored, sizeof(stored)));
        EXPECT_EQ(std::string(stored), std::to_string(expected));
    }
    EXPECT_EQ(GetLoginFlow().selectedSlot, 2);
    SetMainPacketTarget(nullptr);
}

TEST_F(LoginFlow, CreateRequestCarriesTheCreationValuesInOrderAndSetsTheSettingsFlag) {
    CaptureTarget capture;
    SetMainPacketTarget(&capture);
    g_loginSettings.clientLogin = 6;
    NewCharacterRecord c;
    std::memcpy(c.name, "Wren", 4);
    c.race = 1;
    c.sex = 1;
    c.strength = 45;
    c.dexterity = 35;
    c.intelligence = 10;
    const uint8_t skills[4][2] = {{1, 30}, {2, 30}, {3, 30}, {4, 10}};
    std::memcpy(c.skills, skills, sizeof(skills));
    c.skinHue = 0x83EA;
    c.hairStyle = 0x203B;
    c.hairHue = 0x044E;
    c.facialStyle = 0x2040;
    c.facialHue = 0x044F;
    c.shardIndex = 2;
    c.startLocation = 3;
    c.slot = 4;
    c.shirtHue = 0x0101;
    c.pantsHue = 0x0202;
    c.profession = 5;
    CreateCharacter(c);

    Bytes expected = {0xF8};
    Put32(expected, 0xEDEDEDEDu);
    Put16(expected, 0xFFFF);
    Put16(expected, 0xFFFF);
    expected.push_back(0);
    PutText(expected, "Wren", 30);
    Bytes block(30, 0);
    block[5] = static_cast<uint8_t>(GetMapFileMask());
    block[6] = static_cast<uint8_t>(GetMapFileMask() >> 8);
    block[9] = 1;   // a new character has the settings flag set
    block[13] = 7;  // the play counter 6 + 1
    block[14] = 5;  // the creation screen's byte
    expected.insert(expected.end(), block.begin(), block.end());
    for (uint8_t v : {3, 45, 35, 10, 1, 30, 2, 30, 3, 30, 4, 10})
        expected.push_back(v);
    for (uint16_t v : {0x83EA, 0x203B, 0x044E, 0x2040, 0x044F})
        Put16(expected, v);
    expected.push_back(2);
    expected.push_back(3);
    Put32(expected, 4);
    Put32(expected, kOwnAddress);
    Put16(expected, 0x0101);
    Put16(expected, 0x0202);
    ASSERT_EQ(expected.size(), 106u);
    ASSERT_EQ(capture.packets.size(), 1u);
    EXPECT_EQ(capture.packets[0], expected);
    EXPECT_EQ(LastCall("ShowLoginProgressBox")->text, "Creating character... ");
    SetMainPacketTarget(nullptr);
}

// ---- Keep-alive ----

TEST_F(LoginFlow, KeepAliveWaitsForTheGameLinkOrTheWorldThenGoesEvery61Seconds) {
    C2DClientSock* main = CreateClientSocket();
    CaptureTarget capture;
    SetMainPacketTarget(&capture);
    // The login link: nothing, however long it has been; the clock follows.
    EXPECT_FALSE(SendKeepAliveAt(1000));
    EXPECT_FALSE(SendKeepAliveAt(5000));
    // The game link: 61 s after the clock last moved.
    main->compression = true;
    EXPECT_FALSE(SendKeepAliveAt(5060));
    EXPECT_TRUE(SendKeepAliveAt(5061));
    EXPECT_FALSE(SendKeepAliveAt(5121));
    EXPECT_TRUE(SendKeepAliveAt(5122));
    // In the world, on whatever link; across a wrap of the clock.
    main->compression = false;
    GetLoginFlow().inWorld = true;
    GetLoginFlow().keepAliveSeconds = 0xFFFFFFF0u;
    EXPECT_FALSE(SendKeepAliveAt(0x2C));
    EXPECT_TRUE(SendKeepAliveAt(0x2D));
    ASSERT_EQ(capture.packets.size(), 3u);
    for (const Bytes& packet : capture.packets)
        EXPECT_EQ(packet, (Bytes{0x73, 0x00}));
    SetMainPacketTarget(nullptr);
}

// ---- Refusals ----

TEST_F(LoginFlow, LoginDeniedShowsItsLocalisedTextOrReturnsToTheMainMenuAndAlwaysClosesTheLink) {
    struct Case {
        uint8_t reason;
        const char16_t* text;  // null: no box
        bool logoutWhenClosed;
    };
    const Case cases[] = {{0, u"Login text 3000033", true},   {1, u"Login text 3000034", false}, {2, u"Login text 3000035", false},
                          {3, u"Login text 3000036", false},  {9, u"Login text 1062849", false}, {4, u"Login text 3000037", true},
                          {200, u"Login text 3000037", true}, {254, nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reason));
        TestPeer login(TestPeer::Role::LoginServer);
        login.Accept().ReadPreamble().ExpectEndOfStream();
        login.Start();
        ConnectTo(login);
        g_loginChoices.shardName = "Shard";
        g_loginChoices.characterName = "Rowan";
        GetLoginFlow().relayPending = true;
        GetLoginFlow().reLogin = true;
        GetConnectionRecord(0)->deferredConnect = true;
        g_calls.clear();

        Handle(HandleLoginDeniedPacket, {0x82, c.reason});
        EXPECT_TRUE(Called("DestroyLoginWaitingBox"));
        if (c.text != nullptr) {
            ASSERT_NE(LastCall("ShowLoginMessageBox"), nullptr);
            EXPECT_EQ(LastCall("ShowLoginMessageBox")->wideText, c.text);
            EXPECT_EQ(LastCall("ShowLoginMessageBox")->owner, LoginWindow::AccountLogin);
            // The real box is the login's current one, modal.
            ASSERT_NE(CurrentWaitingBox, nullptr);
            EXPECT_EQ(ModalGump, CurrentWaitingBox);
            EXPECT_EQ(CurrentWaitingBox->logoutOnOk, c.logoutWhenClosed);
            EXPECT_EQ(LastCall("ShowLoginMessageBox")->flag, c.logoutWhenClosed);
            EXPECT_FALSE(Called("CreateMainMenu"));
        } else {
            EXPECT_FALSE(Called("ShowLoginMessageBox"));
            EXPECT_TRUE(Called("CreateMainMenu"));
            EXPECT_EQ(CurrentWaitingBox, nullptr);
            ASSERT_NE(CurrentMainMenu, nullptr);
            EXPECT_TRUE(IsValidObject(CurrentMainMenu));
            EXPECT_EQ(g_loginChoices.shardName, "");
            EXPECT_EQ(g_loginChoices.characterName, "");
        }
        EXPECT_FALSE(IsClientSocketOpen());
        EXPECT_FALSE(GetLoginFlow().relayPending);
        EXPECT_FALSE(GetLoginFlow().reLogin);
        EXPECT_FALSE(GetConnectionRecord(0)->deferredConnect);
        EXPECT_FALSE(g_connectionLossNoticeArmed);
        FinishPeer(login);
        ShutdownClientSocket();
    }
}

TEST_F(LoginFlow, GameLoginErrorShowsItsTextOverItsWindowWithItsReaction) {
    struct Case {
        uint8_t code;
        bool characterWindow;
        const char16_t* text;
        LoginWindow owner;
        bool logoutWhenClosed;
        bool closesProgressWindows;
        bool endsLogin;  // selection windows closed too
        bool closesLink;
        bool leavesWorld;
    };
    constexpr LoginWindow kChars = LoginWindow::CharacterSelection;
    constexpr LoginWindow kMenu = LoginWindow::AccountLogin;
    const Case cases[] = {
        {0, true, u"Login text 3000007", kChars, false, true, false, false, false},
        {0, false, u"Login text 3000008", kMenu, true, true, false, false, false},
        {1, true, u"Login text 3000009", kChars, false, true, false, false, false},
        {2, true, u"Login text 3000006", kChars, false, true, false, false, false},
        {5, true, u"Login text 3000012", kMenu, false, true, true, true, false},
        {6, true, u"Login text 3000013", kChars, false, true, false, false, false},
        {7, true, u"Login text 3000005", kChars, false, false, false, false, false},
        {9, true, u"Login text 1062848", kChars, true, true, false, true, true},
        {10, true, u"Login text 3000611", kChars, true, true, false, true, true},
        {12, true, u"Login text 1158412", kMenu, false, true, true, true, false},
        {3, true, u"Login text 3000014", kChars, false, true, false, false, false},
        {3, false, u"Login text 3000014", kMenu, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + (c.characterWindow ? " with" : " without") +
                     " character window");
        TestPeer game(TestPeer::Role::LoginServer);
        game.Accept().ReadPreamble().WaitForRelease();
        game.Start();
        ConnectTo(game);
        SetFrontEndObserver(RecordCall);
        if (c.characterWindow) {
            OpenCharacterSelectionWindow();
            AddCharacterToSelection("Rowan", 0);
            AddCharacterToSelection("Bob", 1);
        }
        GetLoginFlow().selectedSlot = 1;
        GetLoginFlow().inWorld = true;
        GetLoginFlow().relayPending = true;
        g_calls.clear();

        Handle(HandleGameLoginErrorPacket, {0x53, c.code});
        ASSERT_NE(LastCall("ShowLoginMessageBox"), nullptr);
        EXPECT_EQ(LastCall("ShowLoginMessageBox")->wideText, c.text);
        EXPECT_EQ(LastCall("ShowLoginMessageBox")->owner, c.owner);
        EXPECT_EQ(LastCall("ShowLoginMessageBox")->flag, c.logoutWhenClosed);
        EXPECT_EQ(Called("CloseLoginProgressWindows"), c.closesProgressWindows);
        EXPECT_EQ(Called("CloseLoginSelectionWindows"), c.endsLogin);
        EXPECT_EQ(IsClientSocketOpen(), !c.closesLink);
        EXPECT_EQ(GetLoginFlow().relayPending, !c.closesLink);
        EXPECT_EQ(GetLoginFlow().inWorld, !c.leavesWorld);
        if (c.code == 1) {
            ASSERT_NE(LastCall("RemoveCharacterFromSelection"), nullptr);
            EXPECT_EQ(LastCall("RemoveCharacterFromSelection")->value, 1);
            EXPECT_EQ(GetLoginFlow().selectedSlot, 0);
        }
        game.Release();
        ASSERT_TRUE(game.Wait(10000));
        ShutdownClientSocket();
    }
}

TEST(LoginFlowQuit, AccessDeniedWithoutACharacterWindowEndsTheProgramAfterSayingWhy) {
    g_calls.clear();
    SetFrontEndObserver(RecordCall);
    Platform::ClearMessageQueue();
    const Bytes packet = {0x53, 0x01};
    testing::internal::CaptureStderr();
    HandleGameLoginErrorPacket(View(packet));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Access Denied!: Error (MegaCliloc) : StringId Not Found : 3000009"), std::string::npos);
    // Its own box is the only one: no login message box follows it.
    EXPECT_FALSE(Called("ShowLoginMessageBox"));
    SetFrontEndObserver(nullptr);
    // The program ends through the quit message, so the main loop shuts down in order.
    Platform::Message message;
    ASSERT_TRUE(Platform::PeekMessage(message));
    EXPECT_EQ(message.kind, Platform::MessageKind::Quit);
    EXPECT_EQ(message.wParam, 0u);
}

TEST_F(LoginFlow, DeleteRefusalsShowTheirFixedTextsOnlyOverAnOpenCharacterWindow) {
    const std::pair<uint8_t, const char*> cases[] = {
        {0, "That character password is invalid."},
        {1, "That character does not exist."},
        {2, "That character is being played right now."},
        {3,
         "That character is not old enough to delete. The character must be 7 days old before it can be "
         "deleted."},
        {4, "That character is currently queued for backup and cannot be deleted."},
        {5, "Couldn't carry out your request."},
    };
    Handle(HandleDeleteRefusedPacket, {0x85, 0});
    EXPECT_TRUE(g_calls.empty());  // no character window: nothing
    OpenCharacterSelectionWindow();
    for (const auto& [reason, text] : cases) {
        SCOPED_TRACE(static_cast<int>(reason));
        g_calls.clear();
        Handle(HandleDeleteRefusedPacket, {0x85, reason});
        EXPECT_TRUE(Called("DestroyLoginWaitingBox"));
        ASSERT_NE(LastCall("ShowLoginMessageBox"), nullptr);
        EXPECT_EQ(LastCall("ShowLoginMessageBox")->text, text);
        EXPECT_EQ(LastCall("ShowLoginMessageBox")->owner, LoginWindow::CharacterSelection);
    }
}

TEST_F(LoginFlow, ListAfterDeletionRefillsAnOpenCharacterWindow) {
    Bytes list = {0x86, 0, 0, 2};
    for (const char* name : {"Rowan", "", "Wren", "", ""}) {
        PutText(list, name, 30);
        PutText(list, "", 30);
    }
    Close(list);
    Handle(HandleCharacterListAfterDeletionPacket, list);
    EXPECT_TRUE(g_calls.empty());  // no character window: nothing
    OpenCharacterSelectionWindow();
    g_calls.clear();
    Handle(HandleCharacterListAfterDeletionPacket, list);
    EXPECT_TRUE(Called("ClearCharacterSelection"));
    ASSERT_EQ(CountCalls("AddCharacterToSelection"), 2u);
    EXPECT_EQ(LastCall("AddCharacterToSelection")->text, "Wren");
    EXPECT_EQ(LastCall("AddCharacterToSelection")->value, 2);
    EXPECT_EQ(GetCharacterList().slots[2].name, "Wren");
    EXPECT_EQ(GetCharacterList().slots[1].index, -1);
    EXPECT_TRUE(Called("MarkCharacterSelectionChanged"));
}

TEST_F(LoginFlow, AShardListDestroysACharacterWindowLeftBehindSoLaterListsFindNone) {
    // The character window's Back hides it and asks the login server again: the shard list that comes back
    // destroys it, and a list after a deletion finds no window to fill.
    OpenCharacterSelectionWindow();
    GetCharacterSelection()->visible = 0;
    Handle(HandleShardListPacket, ShardList(0, {{7, "Test Shard"}}));
    EXPECT_FALSE(CharacterSelectionWindowExists());
    EXPECT_EQ(CurrentCharSelection, nullptr);
    g_calls.clear();
    Bytes list = {0x86, 0, 0, 1};
    for (const char* name : {"Rowan", "", "", "", ""}) {
        PutText(list, name, 30);
        PutText(list, "", 30);
    }
    Handle(HandleCharacterListAfterDeletionPacket, Close(list));
    EXPECT_FALSE(Called("AddCharacterToSelection"));
    EXPECT_FALSE(Called("MarkCharacterSelectionChanged"));
}

// The older combined list from a login server: its shards go into a chooser, whose row sends the shard's index.
TEST_F(LoginFlow, AnOlderListOutsideTheListOnlyModesOpensTheShardChooserWhoseRowPicksTheShard) {
    Bytes old = {0x81, 0, 0, 0, 0x11};
    for (int i = 0; i < 5; ++i) {
        PutText(old, "", 30);
        PutText(old, "", 30);
    }
    old.push_back(2);
    for (const auto& [index, name] : std::vector<std::pair<uint8_t, std::string>>{{3, "First Shard"}, {5, "Second"}}) {
        old.push_back(index);
        PutText(old, name, 16);
    }
    old.push_back(0);
    TestPeer login(TestPeer::Role::LoginServer);
    login.Accept()
        .ReadPreamble()
        .Expect(AccountLogin("alice", "secret", 0x21))
        .Send(Close(old))
        .Expect({0xA0, 0x00, 0x05});
    login.Start();
    ConnectTo(login);
    StartAccountVerification("alice", "secret", 0x21);
    ASSERT_TRUE(PumpUntil([] { return GetShardChooser() != nullptr; }));

    CScrollChoiceGump* chooser = GetShardChooser();
    EXPECT_EQ(chooser->x, 100);
    EXPECT_EQ(chooser->y, 100);
    EXPECT_EQ(chooser->artId, 3500);
    EXPECT_EQ(chooser->parent, nullptr);
    EXPECT_EQ(TopGumpList, chooser);
    ASSERT_EQ(chooser->count, 2);
    EXPECT_EQ(chooser->rows[0].text, "First Shard");
    EXPECT_EQ(chooser->rows[1].text, "Second");
    EXPECT_FALSE(Called("OpenShardSelectionWindow"));

    // The second row: its index goes to the login server and names the shard; the chooser closes.
    chooser->ChooseAt(chooser->textRect.left + 1, chooser->textRect.top + chooser->LineHeight());
    EXPECT_EQ(GetShardChooser(), nullptr);
    EXPECT_FALSE(IsValidObject(chooser));
    EXPECT_EQ(g_loginChoices.shardName, "Second");
    FinishPeer(login);
}

TEST_F(LoginFlow, ShardListWithoutShardsSaysTheServersAreDownAndClosesTheLoginLink) {
    TestPeer login(TestPeer::Role::LoginServer);
    login.Accept().ReadPreamble().ExpectEndOfStream();
    login.Start();
    ConnectTo(login);
    Handle(HandleShardListPacket, ShardList(0, {}));
    EXPECT_TRUE(Called("DestroyLoginWaitingBox"));
    EXPECT_TRUE(Called("HideFrontEndMainWindow"));
    ASSERT_NE(LastCall("ShowLoginMessageBox"), nullptr);
    EXPECT_EQ(LastCall("ShowLoginMessageBox")->text,
              "The Veloria Online servers are currently down.  Please try again in a few moments.");
    EXPECT_FALSE(Called("OpenShardSelectionWindow"));
    EXPECT_FALSE(IsClientSocketOpen());
    EXPECT_FALSE(g_connectionLossNoticeArmed);
    FinishPeer(login);
}

TEST_F(LoginFlow, TheListsTitleNamesTheAccountALastNameOnlyWhenSetAndTheChosenShard) {
    Platform::Window window;  // SDL's dummy driver
    ASSERT_TRUE(window.Create("title", 64, 48, false));
    Platform::Window* const savedWindow = g_mainWindow;
    g_mainWindow = &window;
    const struct {
        const char* name;
        const char* lastName;
        bool shardChosen;
        const char* title;
    } cases[] = {
        {"the shard list, no last name", "", false, "Veloria Online - tester"},
        {"the character list, no last name", "", true, "Veloria Online - tester (Lakeside)"},
        {"the character list with a last name", "Reed", true, "Veloria Online - tester Reed (Lakeside)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GetLoginFlow().accountName = "tester";
        g_loginSettings.acctLastName = c.lastName;
        g_loginChoices.shardName = "Lakeside";
        GetLoginFlow().chosenShardId = c.shardChosen ? 1 : -1;
        if (c.shardChosen) {
            Handle(HandleCharacterListPacket, CharacterList({"Rowan"}, 0));
        } else {
            Handle(HandleShardListPacket, ShardList(0, {{1, "Lakeside"}}));
        }
        EXPECT_EQ(window.GetTitle(), c.title);
    }
    g_mainWindow = savedWindow;
}

TEST_F(LoginFlow, CharacterListWithoutCharactersStartsTheCreation) {
    Handle(HandleCharacterListPacket, CharacterList({"", "", ""}, 0));
    EXPECT_TRUE(Called("OpenCharacterSelectionWindow"));
    EXPECT_FALSE(Called("AddCharacterToSelection"));
    EXPECT_TRUE(Called("StartCharacterCreation"));
    EXPECT_FALSE(Called("ShowCharacterSelectionWindow"));
}

TEST_F(LoginFlow, EveryTruncationOfTheListPacketsIsDroppedWhole) {
    Bytes old = {0x81, 0, 0, 2, 0x11};
    for (const char* name : {"Rowan", "Wren", "", "", ""}) {
        PutText(old, name, 30);
        PutText(old, "", 30);
    }
    old.push_back(1);
    old.push_back(0);
    PutText(old, "Shard", 16);
    old.push_back(1);
    old.push_back(0);
    PutText(old, "Harbour", 31);
    PutText(old, "Inn", 31);
    Close(old);
    Bytes deleted = {0x86, 0, 0, 1};
    for (const char* name : {"Rowan", "", "", "", ""}) {
        PutText(deleted, name, 30);
        PutText(deleted, "", 30);
    }
    Close(deleted);
    struct Case {
        const char* name;
        void (*handler)(PacketView);
        Bytes packet;
    };
    const Case cases[] = {
        {"shard list", HandleShardListPacket, ShardList(1, {{7, "Test Shard"}, {9, "Other"}})},
        {"character list", HandleCharacterListPacket, CharacterList({"Rowan", "Wren"}, 0x08)},
        {"older list", HandleOldCharacterListPacket, old},
        {"list after deletion", HandleCharacterListAfterDeletionPacket, deleted},
    };
    // Nothing at all happens for a cut packet: no window, no table, no ping worker, no setting.
    const auto untouched = [] {
        EXPECT_TRUE(g_calls.empty());
        EXPECT_TRUE(GetShardTable().empty());
        EXPECT_EQ(GetPingWorker(), nullptr);
        EXPECT_EQ(GetCharacterList().slotCount, 0);
        EXPECT_EQ(GetCharacterList().slots[0].index, -1);
        EXPECT_TRUE(GetCharacterList().shards.empty());
        EXPECT_TRUE(GetCharacterList().locations.empty());
        EXPECT_EQ(g_loginSettings.nextLoginKey, 0);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each prefix in a buffer of exactly its size, so that the sanitizers see any read past it.
        for (size_t size = 3; size < c.packet.size(); ++size) {
            OpenCharacterSelectionWindow();  // the list after deletion needs it
            g_calls.clear();
            SCOPED_TRACE(size);
            std::vector<uint8_t> cut(c.packet.begin(), c.packet.begin() + static_cast<std::ptrdiff_t>(size));
            Close(cut);
            c.handler(View(cut));
            untouched();
            if (HasFailure()) return;
        }
        // The whole packet is taken.
        g_calls.clear();
        c.handler(View(c.packet));
        EXPECT_FALSE(g_calls.empty());
        ClearShardTable();
        DestroyPingWorker();
        GetCharacterList() = ::CharacterList();
        g_loginSettings.nextLoginKey = 0;
    }
}

// ---- Connections opened for one shard ----

// A socket that is not connected keeps what is queued on it, unciphered once its compression flag is set.
C2DClientSock* SecondaryRecord(const char* name) {
    auto* socket = new C2DClientSock();
    socket->secondary = true;
    socket->compression = true;
    auto* record = new CConnectionRecord();
    record->serverName = name;
    record->socket = socket;
    AddConnectionRecord(record);
    SetCurrentRecord(record);
    return socket;
}

Bytes Queued(const C2DClientSock* socket) {
    return Bytes(socket->SendQueue().Data(), socket->SendQueue().Data() + socket->SendQueue().Length());
}

TEST_F(LoginFlow, ASecondaryConnectionPicksItsShardByNameOrIsDropped) {
    C2DClientSock* found = SecondaryRecord("far EAST");
    Handle(HandleShardListPacket, ShardList(0, {{4, "West"}, {6, "Far East"}}));
    EXPECT_EQ(Queued(found), (Bytes{0xA0, 0x00, 0x06}));
    EXPECT_FALSE(Called("OpenShardSelectionWindow"));
    EXPECT_FALSE(GetConnectionRecord(0)->closeRequested);

    // Not in the list: the link is closed at once and the next poll drops the record.
    C2DClientSock* missing = SecondaryRecord("Gone");
    Handle(HandleShardListPacket, ShardList(0, {{4, "West"}}));
    EXPECT_TRUE(GetConnectionRecord(1)->closeRequested);
    EXPECT_FALSE(missing->IsOpen());
    EXPECT_TRUE(Queued(missing).empty());
}

TEST_F(LoginFlow, ASecondaryConnectionPlaysItsFirstCharacterOnItsOwnOrIsMarkedFailed) {
    GetLoginFlow().accountName = "alice";
    C2DClientSock* socket = SecondaryRecord("Far East");
    CConnectionRecord* record = GetConnectionRecord(0);
    // The locations and flags after the slots are not read: a list cut after its slots still plays.
    Bytes list = CharacterList({"", "Wren", "Bob"}, 0);
    list.resize(4 + 5 * 60);
    Handle(HandleCharacterListPacket, Close(list));
    // The play request of a switch carries the account name and the slot; the record keeps the character.
    Bytes expected = {0x5D};
    Put32(expected, 0xEDEDEDEDu);
    PutText(expected, "alice", 30);
    Bytes block(30, 0);
    block[5] = static_cast<uint8_t>(GetMapFileMask());
    block[6] = static_cast<uint8_t>(GetMapFileMask() >> 8);
    expected.insert(expected.end(), block.begin(), block.end());
    Put32(expected, 1);
    Put32(expected, kOwnAddress);
    EXPECT_EQ(Queued(socket), expected);
    EXPECT_EQ(record->characterName, "Wren");
    EXPECT_FALSE(record->failed);
    EXPECT_EQ(g_loginChoices.characterName, "Wren");
    EXPECT_EQ(GetLoginFlow().selectedSlot, 1);
    EXPECT_FALSE(Called("OpenCharacterSelectionWindow"));
    EXPECT_EQ(GetMainConnection(), socket);  // no main link was open

    // A list with slots but nobody in them: nothing is played and the record is marked as failed.
    C2DClientSock* empty = SecondaryRecord("Empty");
    Handle(HandleCharacterListPacket, CharacterList({"", ""}, 0));
    EXPECT_TRUE(Queued(empty).empty());
    EXPECT_TRUE(GetConnectionRecord(1)->failed);
    EXPECT_EQ(GetConnectionRecord(1)->characterName, "");
    EXPECT_FALSE(Called("OpenCharacterSelectionWindow"));
}

TEST_F(LoginFlow, NamedConnectionLogsInOnItsOwnLinkAndASecondAskSwitchesToIt) {
    TestPeer main(TestPeer::Role::LoginServer);
    TestPeer second(TestPeer::Role::LoginServer);
    main.Accept().ReadPreamble().WaitForRelease();
    second.Accept().ReadPreamble().Expect(AccountLogin("alice", "pw", 9)).WaitForRelease();
    main.Start();
    second.Start();
    ConnectTo(main);
    GetLoginFlow().accountName = "alice";
    GetLoginFlow().password = "pw";
    GetLoginFlow().loginFlag = 9;
    GetLoginFlow().loginAddress = second.Address();
    GetLoginFlow().loginPort = second.Port();

    OpenNamedConnection("Second Shard", -1);
    ASSERT_EQ(GetConnectionCount(), 2u);
    CConnectionRecord* record = GetConnectionRecord(1);
    ASSERT_TRUE(record->serverName.has_value());
    EXPECT_EQ(*record->serverName, "Second Shard");
    EXPECT_TRUE(record->socket->secondary);
    EXPECT_TRUE(PumpUntil([&] { return !record->socket->HasOutput(); }));

    // Asked again (any case) while that link still logs in: no new link; the user value is kept for its login
    // confirmation, and the main link stays the main one.
    C2DClientSock* const mainLink = GetMainConnection();
    OpenNamedConnection("SECOND shard", 5);
    EXPECT_EQ(GetConnectionCount(), 2u);
    EXPECT_EQ(record->userValue, 5);
    EXPECT_EQ(GetMainConnection(), mainLink);
    // Once its shard has confirmed the login, the same request makes it the main one.
    record->socket->loggedIn = true;
    OpenNamedConnection("SECOND shard", 5);
    EXPECT_EQ(GetMainConnection(), record->socket);
    EXPECT_EQ(std::string(kAlreadyConnectedText), "You are already connected to that shard!");
    EXPECT_EQ(std::string(kSwitchingServerText), "Switching server!");
    main.Release();
    second.Release();
    FinishPeer(main);
    FinishPeer(second);
}

// ---- The GM command line's second connection ----

std::vector<std::string> g_netLines;
void RecordNetLine(uint16_t, uint16_t, const char* text) { g_netLines.emplace_back(text); }

// A keep-alive carrying a marker, queued on the main connection: the peer that reads it is the main one.
void SendMarker(uint8_t marker) {
    PacketBuffer<2> packet;
    BuildKeepAlivePacket(packet, marker);
    SendPacket(packet);
}

TEST_F(LoginFlow, ASecondGameConnectionOpensByAddressTakesTurnsAsTheMainOneAndCloses) {
    const uint32_t key = 0x5EED1234u;
    SetConnectionSeed(key);
    GetLoginFlow().accountName = "alice";
    GetLoginFlow().password = "pw";
    g_netLines.clear();
    GetNetBoundary().showSystemMessage.StandIn(RecordNetLine);
    TestPeer first(TestPeer::Role::GameServer);
    TestPeer second(TestPeer::Role::GameServer);
    first.Accept().ReadPreamble().Expect({0x73, 1}).Expect({0x73, 3});
    // The second link logs in with the game's key and plays its first character on its own, which the shard
    // confirms.
    second.Accept()
        .ReadPreamble()
        .Expect(GameLogin(key, "alice", "pw"))
        .Send(CharacterList({"Wren"}, 0))
        .Expect(PlayRequest("alice", 0, 0, 0))
        .Send(TestSupport::LoginConfirmPacket(0x777, 400, 3000, 3100, 5, 2))
        .Expect({0x73, 2})
        .ExpectEndOfStream();
    TestSupport::OpenGameSocketForPeer();
    ASSERT_TRUE(TestSupport::ConnectGameSocketToPeer(first));
    C2DClientSock* main = GetMainConnection();
    main->loggedIn = true;  // the player is in the main shard's world
    second.Start();

    // "con": a game link beside the main one, named by the text, that does not take over.
    const std::string address = "127.0.0.1," + std::to_string(second.Port());
    OpenServerConnection(address.c_str());
    ASSERT_EQ(GetConnectionCount(), 2u);
    CConnectionRecord* record = GetConnectionRecord(1);
    EXPECT_EQ(record->serverName.value_or(""), address);
    C2DClientSock* other = record->socket;
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->IsOpen());
    EXPECT_TRUE(other->secondary);
    EXPECT_EQ(GetMainConnection(), main);
    EXPECT_EQ(g_netLines, (std::vector<std::string>{"Logging into " + address + "."}));
    ASSERT_TRUE(PumpUntil([&] { return record->characterName == "Wren" && other->loggedIn; }));

    // "sw" makes the other link the main one; a second "sw" switches back.
    SendMarker(1);
    SwitchConnection();
    EXPECT_EQ(GetMainConnection(), other);
    SendMarker(2);
    SwitchConnection();
    EXPECT_EQ(GetMainConnection(), main);
    SendMarker(3);
    EXPECT_EQ(g_netLines.back(), "Switching server!");

    // "dis" closes the link that is not the main one; the next poll drops its record. (The close comes
    // before the poll sends, so what is queued goes out first.)
    ASSERT_TRUE(PumpUntil([&] { return !other->HasOutput() && !main->HasOutput(); }));
    CloseOtherConnection();
    EXPECT_TRUE(record->closeRequested);
    EXPECT_TRUE(PumpUntil([&] { return GetConnectionCount() == 1 && second.Finished(); }));
    FinishPeer(second);
    EXPECT_EQ(GetMainConnection(), main);

    // With no other connection both words do nothing.
    SwitchConnection();
    CloseOtherConnection();
    EXPECT_EQ(GetMainConnection(), main);
    EXPECT_FALSE(GetConnectionRecord(0)->closeRequested);
    FinishPeer(first);
}

TEST_F(LoginFlow, AnAddressTextWithoutAHostOrAPortOpensNoConnection) {
    g_netLines.clear();
    GetNetBoundary().showSystemMessage.StandIn(RecordNetLine);
    for (const char* text : {"", "127.0.0.1", "127.0.0.1,0", "0.0.0.0,2593", ",2593"}) {
        SCOPED_TRACE(text);
        OpenServerConnection(text);
        EXPECT_EQ(GetConnectionCount(), 0u);
    }
    EXPECT_TRUE(g_netLines.empty());
}

// ---- Session packets ----

TEST_F(LoginFlow, SessionPacketsAnswerTheVersionTakeTheFeatureMaskAndLogOut) {
    CaptureTarget capture;
    SetMainPacketTarget(&capture);
    Handle(HandleClientVersionRequestPacket, {0xBD, 0x00, 0x03});
    ASSERT_EQ(capture.packets.size(), 1u);
    const std::string version = GetClientVersionString();
    Bytes answer = {0xBD, 0, 0};
    answer.insert(answer.end(), version.begin(), version.end());
    answer.push_back(0);
    EXPECT_EQ(capture.packets[0], Close(answer));

    Handle(HandleFeatureFlagsPacket, {0xB9, 0x00, 0x00, 0x80, 0x1F});
    EXPECT_EQ(GetFeatureMask(), 0x801Fu);
    EXPECT_EQ(TestSupport::ReadFile(temp_.Path() / "features.kz"), std::string("\x1F\x80\x00\x00", 4));

    GetLoginFlow().characterSettingsFlag = 1;
    Handle(HandleLogoutConfirmationPacket, {0xD1, 0x01});
    EXPECT_EQ(GetLoginFlow().characterSettingsFlag, 0);
    EXPECT_TRUE(Called("LogoutToMainMenu"));
    EXPECT_FALSE(SendLogoutRequest());  // the settings are not kept on the server
    EXPECT_EQ(capture.packets.size(), 1u);
    SetMainPacketTarget(nullptr);
}

TEST_F(LoginFlow, ResetForgetsThePassword) {
    StartAccountVerification("alice", "secret", 0);
    EXPECT_EQ(GetLoginFlow().password, "secret");
    ResetLoginFlow();
    EXPECT_EQ(GetLoginFlow().password, "");
    EXPECT_EQ(GetLoginFlow().accountName, "");
}

}  // namespace
