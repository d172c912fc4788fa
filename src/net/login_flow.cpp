// The login flow on the wire: from the login server to the play request, and the keep-alive, logout and shard
// switches.
#include "net/login_flow.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <random>
#include <vector>

#include "base/log.h"
#include "base/time_source.h"
#include "net/character_list.h"
#include "net/client_state.h"
#include "net/game_connection.h"
#include "net/login_packets.h"
#include "net/net_options.h"
#include "net/net_boundary.h"
#include "net/packet_codec.h"
#include "net/server_address.h"
#include "net/shard_list.h"
#include "net/wire_constants.h"

namespace {

// Login session: the state of the login and the flow's random numbers.
LoginFlowState g_loginFlow;
LoginRandomSource g_randomSource = nullptr;
std::minstd_rand g_randomEngine;

constexpr uint16_t kSystemHue = 0;
constexpr uint16_t kSystemFont = 3;
constexpr int kClientRecordCounterOffset = 10;

// Overwrites a text before it is dropped, so that a password does not linger in freed memory.
void WipeText(std::string& text) {
    volatile char* bytes = text.data();
    for (size_t i = 0; i < text.size(); ++i)
        bytes[i] = 0;
    text.clear();
}

uint32_t AddressFromBytes(const uint8_t (&bytes)[4]) {
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

// A configured server's address and port: the dotted form as it is, a host name resolved.
void AddressOfServer(const ConfiguredServer& server, uint32_t& address, uint16_t& port) {
    if (server.hostName.empty()) {
        address = AddressFromBytes(server.address);
        port = server.port;
        return;
    }
    uint8_t resolved[4] = {};
    uint16_t resolvedPort = 0;
    ResolveServerAddress(server.hostName.c_str(), resolved, resolvedPort);
    address = AddressFromBytes(resolved);
    port = resolvedPort;
}

bool EqualsIgnoringCase(const std::string& a, const char* b) {
    const size_t length = std::strlen(b);
    if (a.size() != length) return false;
    for (size_t i = 0; i < length; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

void ShowSystemLine(const char* text) { GetNetBoundary().showSystemMessage(kSystemHue, kSystemFont, text); }

}  // namespace

// ---- State ----

LoginFlowState& GetLoginFlow() { return g_loginFlow; }

// Serves tests.
void ResetLoginFlow() {
    WipeText(g_loginFlow.password);
    g_loginFlow = LoginFlowState();
}

// Login session: the shard and character chosen.
LoginChoices g_loginChoices;

NewCharacterRecord& GetNewCharacterRecord() {
    static NewCharacterRecord record;
    return record;
}

void ForgetLoginChoices() {
    g_loginChoices.shardName.clear();
    g_loginChoices.characterName.clear();
    WipeText(g_loginChoices.characterPassword);
}

// Serves tests.
void SetLoginRandomSource(LoginRandomSource source) { g_randomSource = source; }

uint32_t LoginRandom() {
    if (g_randomSource != nullptr) return g_randomSource();
    return static_cast<uint32_t>(g_randomEngine());
}

// ---- The login server ----

bool ConnectToLoginServer() {
    // 1. A login is under way: a lost link from now on is reported.
    g_connectionLossNoticeArmed = true;
    if (IsClientSocketOpen()) return true;
    // 2. The first entry tried is a random one.
    LoginSettings& login = g_loginSettings;
    g_randomEngine.seed(g_timeSource != nullptr ? g_timeSource() : 0);
    const int entries = static_cast<int>(login.loginServers.size());
    login.selectedLoginServer =
        entries > 0 ? static_cast<int32_t>(LoginRandom() % static_cast<uint32_t>(entries)) : 0;
    // 3. A fresh main connection object.
    C2DClientSock* socket = CreateClientSocket();
    if (socket == nullptr) return false;
    // 4. That entry, then each entry once more in turn (one try without entries).
    g_loginFlow.loginEntriesTried.clear();
    bool connected = false;
    for (int attempt = 0; attempt <= entries && !connected; ++attempt) {
        if (attempt > 0 && entries > 0) login.selectedLoginServer = (login.selectedLoginServer + 1) % entries;
        g_loginFlow.loginEntriesTried.push_back(login.selectedLoginServer);
        if (!SelectLoginServer()) {
            // Nothing to connect to: the failure is the caller's to show, not a lost link. The attempt is
            // abandoned without a notice, and the suppression ends with it.
            DisconnectNoticeSuppression quiet;
            socket->Close();
            continue;
        }
        // Never a connect to the "any" address: an entry whose host name did not resolve fails here.
        if (g_loginFlow.loginAddress != 0) {
            connected = socket->Connect(g_loginFlow.loginAddress, g_loginFlow.loginPort);
        }
    }
    if (!connected) return false;
    // 5. The login link: a record without a name, current, and the main connection.
    socket->secondary = false;
    socket->loggedIn = false;
    socket->compression = false;
    auto* record = new CConnectionRecord();
    record->socket = socket;
    AddConnectionRecord(record);
    SetCurrentRecord(record);
    SetMainConnection(socket);
    return true;
}

bool SelectLoginServer() {
    g_loginFlow.inWorld = false;
    EnsureClientSocket();
    if (C2DClientSock* main = GetMainConnection()) {
        main->compression = false;
        main->keyHandshake = false;
    }
    LoginSettings& login = g_loginSettings;
    // 1. A direct server wins.
    if (IsDirectServerMode()) {
        g_loginFlow.loginAddress = GetDirectServerAddress();
        g_loginFlow.loginPort = GetDirectServerPort();
        return true;
    }
    // 2. "-gointernal": the internal login server, its address a configuration value, its port fixed.
    if (login.goInternal) {
        uint16_t ignoredPort = 0;
        g_loginFlow.loginAddress = Wire::kInternalLoginAddress;
        if (login.internalServerConfigured)
            AddressOfServer(login.internalServer, g_loginFlow.loginAddress, ignoredPort);
        g_loginFlow.loginPort = Wire::kInternalLoginPort;
        return true;
    }
    // 3. The current entry of the login server list.
    const int32_t index = login.selectedLoginServer;
    if (index >= 0 && static_cast<size_t>(index) < login.loginServers.size()) {
        AddressOfServer(login.loginServers[static_cast<size_t>(index)], g_loginFlow.loginAddress,
                        g_loginFlow.loginPort);
        return true;
    }
    // 4. Nothing is chosen; the caller abandons its attempt without a disconnect notice.
    return false;
}

void SendAccountVerification(const char* account, const char* password, uint8_t flag) {
    EnsureClientSocket();
    g_loginFlow.accountName = account != nullptr ? account : "";
    WipeText(g_loginFlow.password);
    g_loginFlow.password = password != nullptr ? password : "";
    g_loginFlow.loginFlag = flag;
    SendAccountLogin(GetMainConnection(), account, password, flag);
}

bool SendAccountLogin(CClientSock* connection, const char* account, const char* password, uint8_t flag) {
    if (connection == nullptr) return false;
    PacketBuffer<62> packet;
    BuildAccountLoginPacket(packet, account, password, flag);
    const bool queued = connection->SendPacket(packet) > 0;
    WipePacketBytes(packet);
    return queued;
}

void SendShardChoice(uint16_t shardId) {
    const ShardEntry* shard = FindShardById(shardId);
    std::string name = shard != nullptr ? shard->name : std::string();
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    g_loginChoices.shardName = name;
    if (CConnectionRecord* first = GetConnectionRecord(0)) first->serverName = name;
    g_loginFlow.chosenShardId = shardId;
    PacketBuffer<3> packet;
    BuildSelectServerPacket(packet, shardId);
    SendPacket(packet);
}

// ---- The game server ----

namespace {

bool SendGameLogin(CClientSock& connection) {
    PacketBuffer<65> packet;
    BuildGameLoginPacket(packet, GetConnectionSeed(), g_loginFlow.accountName.c_str(),
                         g_loginFlow.password.c_str());
    const bool queued = connection.SendPacket(packet) > 0;
    WipePacketBytes(packet);
    return queued;
}

// A game link next to the main one, for a record: a new socket with the key handshake, connected and
// logged in at once. It stays secondary, so that its character list plays on its own.
void ConnectGameLinkFor(CConnectionRecord& record, uint32_t address, uint16_t port) {
    auto* socket = new C2DClientSock();
    socket->keyHandshake = true;
    socket->secondary = true;
    socket->compression = true;
    record.socket = socket;
    // A link that does not come up is reported lost by the next poll, which drops the record.
    if (socket->Connect(address, port)) SendGameLogin(*socket);
    char line[160];
    std::snprintf(line, sizeof(line), "Logging into %s.",
                  record.serverName ? record.serverName->c_str() : "");
    ShowSystemLine(line);
}

// A secondary connection's relay: a new game link in place of its login link.
void ConnectSecondaryToGameServer(CConnectionRecord& record, uint32_t address, uint16_t port) {
    C2DClientSock* old = record.socket;
    old->Close();
    ScheduleSocketDelete(old);
    ConnectGameLinkFor(record, address, port);
}

}  // namespace

void ConnectToGameServer(uint32_t address, uint16_t port) {
    CConnectionRecord* record = GetCurrentRecord();
    g_loginFlow.relayPending = false;
    // 1. A relay to nowhere ends the login; the link is closed without a "Connection lost" over the box.
    if (address == 0) {
        GetNetBoundary().showRelayToNowhere();
        g_connectionLossNoticeArmed = false;
        if (record != nullptr && record->socket != nullptr) record->socket->Close();
        return;
    }
    // 2. A connection opened next to the main one.
    if (record != nullptr && record->socket != nullptr && record->socket->secondary) {
        ConnectSecondaryToGameServer(*record, address, port);
        return;
    }
    // 3. The main connection.
    GetNetBoundary().setMainWindowTitle(kConnectingTitle);
    // 4. A relay to this machine's own address keeps the link that is open.
    g_loginFlow.lastGameConnectAttempts = 0;
    if (address != GetLocalIPv4Address()) {
        // 5. The login link goes; the game link comes up in at most three tries.
        C2DClientSock* main = GetMainConnection();
        const bool secondary = main != nullptr && main->secondary;
        const bool loggedIn = main != nullptr && main->loggedIn;
        CloseClientSocket();
        if (main != nullptr) {
            main->secondary = secondary;
            main->loggedIn = loggedIn;
        }
        bool connected = false;
        while (!connected && g_loginFlow.lastGameConnectAttempts < kGameConnectAttempts) {
            ++g_loginFlow.lastGameConnectAttempts;
            SetKeyHandshake(true);
            connected = ConnectClientSocket(address, port);
        }
        // 6. The game server is not there.
        if (!connected) {
            GetNetBoundary().showGameServerUnreachable();
            CloseClientSocket();
            g_connectionLossNoticeArmed = false;
            g_loginFlow.gameLogin = false;
            return;
        }
        if (record != nullptr && record->socket != nullptr) SetMainConnection(record->socket);
        SetCompression(true);
    }
    // 7. The game login; from here on both directions are compressed and enciphered.
    SetKeyHandshake(true);
    if (C2DClientSock* main = GetMainConnection()) SendGameLogin(*main);
    g_loginFlow.gameLogin = true;
    SetCompression(true);
}

void ClearRelayState() {
    g_loginFlow.relayPending = false;
    for (size_t i = 0; CConnectionRecord* record = GetConnectionRecord(i); ++i)
        record->deferredConnect = false;
}

// ---- Characters ----

void BuildClientRecord(uint8_t (&record)[30], uint8_t createByte) {
    std::memset(record, 0, sizeof(record));
    const uint16_t mask = GetMapFileMask();
    record[5] = static_cast<uint8_t>(mask);
    record[6] = static_cast<uint8_t>(mask >> 8);
    record[9] = g_loginFlow.characterSettingsFlag;
    // The play counter goes up by one with every play and create, and is kept in the configuration.
    const uint32_t counter = CountClientLogin();
    for (int i = 0; i < 4; ++i)
        record[kClientRecordCounterOffset + i] = static_cast<uint8_t>(counter >> (24 - 8 * i));
    record[14] = createByte;
}

void SendPlayRequest(const char* characterName, int32_t slot) {
    g_loginFlow.selectedSlot = slot;
    uint8_t record[kClientRecordSize];
    BuildClientRecord(record, 0);
    PacketBuffer<73> packet;
    BuildCharacterPlayPacket(packet, characterName, record, static_cast<uint32_t>(slot));
    SendPacket(packet);
}

void SendCreateCharacter(const NewCharacterRecord& character) {
    // A new character starts with the server-stored settings' character flag set.
    g_loginFlow.characterSettingsFlag = 1;
    uint8_t record[kClientRecordSize];
    BuildClientRecord(record, character.profession);
    PacketBuffer<106> packet;
    BuildCreateCharacterPacket(packet, character, record);
    SendPacket(packet);
}

void SendDeleteCharacter(const char* characterPassword, int32_t slot) {
    PacketBuffer<39> packet;
    BuildDeleteCharacterPacket(packet, characterPassword, static_cast<uint32_t>(slot));
    SendPacket(packet);
    WipePacketBytes(packet);
}

// ---- Keep-alive and logout ----

bool SendKeepAliveAt(uint32_t nowSeconds) {
    // 1. Not in the world and no game link: the clock only follows.
    C2DClientSock* main = GetMainConnection();
    if (!g_loginFlow.inWorld && (main == nullptr || !main->compression)) {
        g_loginFlow.keepAliveSeconds = nowSeconds;
        return false;
    }
    // 2. At most one every 61 s (unsigned: a clock that wrapped still gives the distance).
    if (nowSeconds - g_loginFlow.keepAliveSeconds < kKeepAliveIntervalSeconds) return false;
    // 3. The keep-alive with the value 0.
    g_loginFlow.keepAliveSeconds = nowSeconds;
    PacketBuffer<2> packet;
    BuildKeepAlivePacket(packet, 0);
    return SendPacket(packet) > 0;
}

bool SendLogoutRequest() {
    if (!GetNetBoundary().usesServerFiles()) return false;
    if (RuntimeDebugMsg) GetNetBoundary().showSystemMessage(0x21, kSystemFont, "Sending Logout OK packet!");
    PacketBuffer<2> packet;
    BuildLogoutPacket(packet);
    return SendPacket(packet) > 0;
}

// ---- Leaving ----

void ClearLoginConnectionState() {
    g_connectionLossNoticeArmed = false;
    g_loginFlow.gameLogin = false;
}

namespace {

/// 0x01 queued and pushed out before the link closes; the close that follows is the caller's.
void SendLeavingOn(CClientSock& socket) {
    if (!socket.IsOpen()) return;
    DisconnectNoticeSuppression quiet;
    PacketBuffer<5> packet;
    BuildPacket01(packet);
    socket.SendPacket(packet);
    socket.FlushAll();
}

}  // namespace

void SendLeaveGamePacket() {
    if (C2DClientSock* main = GetMainConnection()) SendLeavingOn(*main);
}

void CloseEveryConnection() {
    DisconnectNoticeSuppression quiet;
    for (size_t i = 0; CConnectionRecord* record = GetConnectionRecord(i); ++i) {
        C2DClientSock* socket = record->socket;
        if (socket == nullptr) continue;
        SendLeavingOn(*socket);
        socket->Close();
        ScheduleSocketDelete(socket);
        if (GetMainConnection() == socket) SetMainConnection(nullptr);
        record->socket = nullptr;
    }
    ClearConnectionRecords();
    // A main link that no record held closes too; its object stays for the next login.
    if (C2DClientSock* main = GetMainConnection()) {
        SendLeavingOn(*main);
        main->Close();
    }
}

// ---- Several connections ----

namespace {

// The connection menu's mark of a link that has no login confirmation yet.
constexpr const char* kConnectingSuffix = " (connecting)";

/// The update range in effect now, for a new record; 0 without a player.
int CurrentUpdateRange() {
    PlayerShardState state;
    return GetNetBoundary().readPlayerState(state) ? state.updateRange : 0;
}

CConnectionRecord* RecordWithHandle(int handle) {
    for (size_t i = 0; CConnectionRecord* record = GetConnectionRecord(i); ++i) {
        if (record->socket != nullptr && record->socket->Handle() == handle) return record;
    }
    return nullptr;
}

// The menu's answers. A pick comes a frame or more after the menu opened: the handle is looked up again,
// and a link that went meanwhile is no choice. A closed link's handle (-1) never names one.
void SwitchToChosenConnection(int32_t handle) {
    if (handle != Platform::kInvalidSocket && RecordWithHandle(handle) != nullptr) SwitchToConnection(handle);
}

void CloseConnectionWithHandle(int32_t handle) {
    if (handle == Platform::kInvalidSocket) return;
    if (CConnectionRecord* record = RecordWithHandle(handle)) record->closeRequested = true;
}

}  // namespace

void OpenNamedConnection(const char* shardName, int32_t userValue) {
    if (shardName == nullptr) return;
    // A shard already connected: say so, and switch to it when asked to. A link still logging in keeps the
    // request in its user value, and its login confirmation makes the switch: until then there is no player
    // there to switch to.
    for (size_t i = 0; CConnectionRecord* record = GetConnectionRecord(i); ++i) {
        if (!record->serverName || !EqualsIgnoringCase(*record->serverName, shardName)) continue;
        ShowSystemLine(kAlreadyConnectedText);
        if (userValue != -1) {
            record->userValue = userValue;
            if (record->socket != nullptr && record->socket->loggedIn)
                SwitchToConnection(record->socket->Handle());
        }
        return;
    }
    // A new login link next to the main one; it goes through its own shard list, relay and characters.
    auto* socket = new C2DClientSock();
    socket->secondary = true;
    socket->loggedIn = false;
    socket->compression = false;
    auto* record = new CConnectionRecord();
    record->serverName = std::string(shardName);
    record->socket = socket;
    record->updateRange = CurrentUpdateRange();
    record->userValue = userValue;
    // A link that does not come up is reported lost by the next poll, which drops the record.
    socket->Connect(g_loginFlow.loginAddress, g_loginFlow.loginPort);
    AddConnectionRecord(record);
    SendAccountLogin(socket, g_loginFlow.accountName.c_str(), g_loginFlow.password.c_str(),
                     g_loginFlow.loginFlag);
}

void SaveShardStateToRecord() {
    CConnectionRecord* record = FindRecordBySocket(GetMainConnection());
    PlayerShardState state;
    if (record == nullptr || !GetNetBoundary().readPlayerState(state)) return;
    record->playerX = static_cast<uint16_t>(state.x);
    record->playerY = static_cast<uint16_t>(state.y);
    record->playerZ = static_cast<uint16_t>(state.z);
    record->playerXi = state.x;
    record->playerYi = state.y;
    record->playerZi = state.z;
    record->playerFlags = state.flags;
    record->updateRange = state.updateRange;
    record->facet = state.facet;
    for (size_t i = 0; i < std::size(record->fastWalkKeys); ++i)
        record->fastWalkKeys[i] = state.fastWalkKeys[i];
}

void ChooseConnectionFromMenu(bool disableMain, ConnectionMenuChosen chosen) {
    // 1. The shard the player leaves keeps where the player was.
    SaveShardStateToRecord();
    // 2. One entry per open connection, in list order.
    std::vector<ConnectionMenuEntry> entries;
    for (size_t i = 0; CConnectionRecord* record = GetConnectionRecord(i); ++i) {
        ConnectionMenuEntry entry;
        entry.label = record->serverName.value_or(std::string());
        const bool connecting = record->socket == nullptr || !record->socket->loggedIn;
        if (connecting) entry.label += kConnectingSuffix;
        const bool main = record->socket != nullptr && record->socket == GetMainConnection();
        entry.disabled = connecting || (main && disableMain);
        entry.command = record->socket != nullptr ? record->socket->Handle() : Platform::kInvalidSocket;
        entries.push_back(std::move(entry));
    }
    // 3. At the pointer; the pick continues the operation that asked.
    GetNetBoundary().showConnectionMenu(entries, chosen);
}

void CloseChosenConnection() { ChooseConnectionFromMenu(false, CloseConnectionWithHandle); }

void SwitchToConnection(int handle) {
    if (handle == -1) {
        ChooseConnectionFromMenu(true, SwitchToChosenConnection);
        return;
    }
    CConnectionRecord* record = RecordWithHandle(handle);
    if (record == nullptr || record->socket == GetMainConnection()) return;
    // The shard left keeps the player's state for the way back, whoever asked for the switch; then its
    // world goes, all but the player.
    SaveShardStateToRecord();
    GetNetBoundary().clearWorldButPlayer();
    SwitchServer(record);
}

namespace {

// The open connections of the list that are not the main one, in list order.
std::vector<CConnectionRecord*> OtherOpenConnections() {
    std::vector<CConnectionRecord*> others;
    for (size_t i = 0; CConnectionRecord* record = GetConnectionRecord(i); ++i) {
        if (record->socket != nullptr && record->socket->IsOpen() && record->socket != GetMainConnection())
            others.push_back(record);
    }
    return others;
}

}  // namespace

void OpenServerConnection(const char* address) {
    // The text is typed: one that names no server (no host, no port, or the "any" address) opens nothing.
    uint8_t bytes[4] = {};
    uint16_t port = 0;
    const bool resolved = address != nullptr && ResolveServerAddress(address, bytes, port);
    const uint32_t host = AddressFromBytes(bytes);
    if (!resolved || host == 0 || port == 0) {
        LogError("\"%s\" names no server as host,port; no connection opened", address != nullptr ? address : "");
        return;
    }
    auto* record = new CConnectionRecord();
    record->serverName = std::string(address);
    record->updateRange = CurrentUpdateRange();
    AddConnectionRecord(record);
    ConnectGameLinkFor(*record, host, port);
}

void CloseOtherConnection() {
    const std::vector<CConnectionRecord*> others = OtherOpenConnections();
    if (others.size() > 1) {
        CloseChosenConnection();
        return;
    }
    if (!others.empty()) others.front()->closeRequested = true;
}

void SwitchConnection() {
    const std::vector<CConnectionRecord*> others = OtherOpenConnections();
    if (others.size() > 1) {
        SwitchToConnection(-1);
        return;
    }
    // The one other link is taken only once its shard has confirmed the login, as the menu allows: a link
    // still logging in has no player to switch to and no shard to ask for the player's place.
    if (!others.empty() && others.front()->socket->loggedIn)
        SwitchToConnection(others.front()->socket->Handle());
}

void SwitchServer(CConnectionRecord* record) {
    if (record == nullptr || record->socket == nullptr) return;
    // 1. The record's link carries the game from now on.
    ShowSystemLine(kSwitchingServerText);
    SetMainConnection(record->socket);
    // 2. The player becomes that shard's player again.
    SavedPlayerSerial = record->playerSerial;
    PlayerShardState state;
    state.serial = record->playerSerial;
    state.x = record->playerXi;
    state.y = record->playerYi;
    state.z = record->playerZi;
    state.flags = record->playerFlags;
    state.facet = record->facet;
    state.updateRange = record->updateRange;
    for (size_t i = 0; i < std::size(state.fastWalkKeys); ++i)
        state.fastWalkKeys[i] = record->fastWalkKeys[i];
    GetNetBoundary().applyPlayerState(state);
    // 3. The shard puts the player back where it was and sends the world around it.
    char teleport[64];
    std::snprintf(teleport, sizeof teleport, "=tp (%d %d %d)", static_cast<int>(state.x),
                  static_cast<int>(state.y), static_cast<int>(state.z));
    GetNetBoundary().sayText(teleport);
    // 4. The title names the account and the shard.
    const std::string title =
        g_loginFlow.accountName + " (" + (record->serverName ? *record->serverName : std::string()) + ")";
    GetNetBoundary().setMainWindowTitle(title.c_str());
}
