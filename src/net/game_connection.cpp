// The game connection: the main link, the connection list, the network poll and the lost-link handling.
#include "net/game_connection.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "net/login_flow.h"
#include "net/net_boundary.h"
#include "net/packet_dispatch.h"
#include "net/messenger_link.h"

// Program lifetime: the socket start-up object.
namespace {
std::unique_ptr<CNetInfo> g_netInfo;
}  // namespace

// Login session: the links and what the poll does with them.
namespace {

C2DClientSock* g_mainConnection = nullptr;
std::vector<std::unique_ptr<CConnectionRecord>> g_connections;
CConnectionRecord* g_currentRecord = nullptr;
std::vector<CSocket*> g_deletionQueue;

uint32_t g_connectionSeed = 0;
std::optional<uint32_t> g_localAddressOverride;

bool g_directServerSet = false;
uint32_t g_directServerAddress = 0;
uint16_t g_directServerPort = 0;

int g_connectionLossCountdown = kConnectionLossCountdown;
bool g_connectionLostWindowShown = false;
// How many disconnect-notice suppressions are alive.
int g_disconnectNoticeSuppressions = 0;

// The poll waits this long for any link; it is also what keeps the main loop from spinning.
constexpr uint32_t kPollTimeoutMs = 1;
// At most this many links are served in one poll.
constexpr size_t kMaxPolledSockets = 64;
// The pause after each frame drawn while "Connection lost" is up.
constexpr auto kConnectionLossPause = std::chrono::milliseconds(76);


// Index of a record in the list, or the list's size when it is not there.
size_t IndexOfRecord(const CConnectionRecord* record) {
    for (size_t i = 0; i < g_connections.size(); ++i) {
        if (g_connections[i].get() == record) return i;
    }
    return g_connections.size();
}

// Takes a record out of the list and hands it to the caller.
std::unique_ptr<CConnectionRecord> TakeRecord(CConnectionRecord* record) {
    const size_t index = IndexOfRecord(record);
    if (index == g_connections.size()) return nullptr;
    std::unique_ptr<CConnectionRecord> taken = std::move(g_connections[index]);
    g_connections.erase(g_connections.begin() + static_cast<std::ptrdiff_t>(index));
    return taken;
}

// Forgets every reference to a socket that is about to be deleted.
void ForgetSocket(const CSocket* socket) {
    for (auto& record : g_connections) {
        if (record->socket == socket) record->socket = nullptr;
    }
    if (g_mainConnection == socket) SetMainConnection(nullptr);
}

}  // namespace

DisconnectNoticeSuppression::DisconnectNoticeSuppression() { ++g_disconnectNoticeSuppressions; }
DisconnectNoticeSuppression::~DisconnectNoticeSuppression() { --g_disconnectNoticeSuppressions; }
bool IsDisconnectNoticeSuppressed() { return g_disconnectNoticeSuppressions > 0; }

bool g_connectionLossNoticeArmed = false;
bool g_worldEntered = false;

// ---- Program lifetime ----

void CreateNetInfo() {
    if (!g_netInfo) g_netInfo = std::make_unique<CNetInfo>();
}

void DeleteNetInfo() { g_netInfo.reset(); }

// ---- The main connection ----

C2DClientSock* CreateClientSocket() {
    auto* socket = new (std::nothrow) C2DClientSock();
    if (socket == nullptr) return nullptr;
    // An earlier main object that no record holds would otherwise be lost.
    if (g_mainConnection != nullptr && FindRecordBySocket(g_mainConnection) == nullptr) {
        ScheduleSocketDelete(g_mainConnection);
    }
    SetMainConnection(socket);
    return socket;
}

void EnsureClientSocket() {
    if (g_mainConnection == nullptr) CreateClientSocket();
}

C2DClientSock* GetMainConnection() { return g_mainConnection; }

void SetMainConnection(C2DClientSock* socket) {
    g_mainConnection = socket;
    SetMainPacketTarget(socket);
}

bool IsClientSocketOpen() { return g_mainConnection != nullptr && g_mainConnection->IsOpen(); }
// The client never calls it: callers ask its twin IsClientSocketOpen.
bool IsGameConnectionOpen() { return IsClientSocketOpen(); }
bool IsGameConnectionUp() { return IsClientSocketOpen(); }

bool ConnectClientSocket(uint32_t address, uint16_t port) {
    return g_mainConnection != nullptr && g_mainConnection->Connect(address, port);
}

void CloseClientSocket() {
    if (IsClientSocketOpen()) g_mainConnection->Close();
}

void SetKeyHandshake(bool on) {
    if (g_mainConnection != nullptr) g_mainConnection->keyHandshake = on;
}

void SetCompression(bool on) {
    if (g_mainConnection != nullptr) g_mainConnection->compression = on;
}

void ShutdownClientSocket() {
    DeleteScheduledSockets();
    // Every socket once: the main one and those of the records (the main one is usually among them).
    std::vector<CSocket*> sockets;
    if (g_mainConnection != nullptr) sockets.push_back(g_mainConnection);
    for (auto& record : g_connections) {
        if (record->socket != nullptr && std::find(sockets.begin(), sockets.end(), record->socket) == sockets.end()) {
            sockets.push_back(record->socket);
        }
    }
    SetMainConnection(nullptr);
    g_connections.clear();
    g_currentRecord = nullptr;
    for (CSocket* socket : sockets) {
        socket->Close();
        delete socket;
    }
}

// The client never calls it: its exit-time clean-up frees the queued sockets too (ShutdownClientSocket).
void CloseGameConnection() {
    C2DClientSock* socket = g_mainConnection;
    if (socket == nullptr) return;
    g_deletionQueue.erase(std::remove(g_deletionQueue.begin(), g_deletionQueue.end(), socket), g_deletionQueue.end());
    ForgetSocket(socket);
    socket->Close();
    delete socket;
}

// ---- Connection list, current record, deletion queue ----

// Serves tests.
size_t GetConnectionCount() { return g_connections.size(); }

CConnectionRecord* GetConnectionRecord(size_t index) {
    return index < g_connections.size() ? g_connections[index].get() : nullptr;
}

void AddConnectionRecord(CConnectionRecord* record) {
    if (record != nullptr) g_connections.emplace_back(record);
}

void ClearConnectionRecords() {
    g_connections.clear();
    g_currentRecord = nullptr;
}

CConnectionRecord* GetCurrentRecord() { return g_currentRecord; }
void SetCurrentRecord(CConnectionRecord* record) { g_currentRecord = record; }

CConnectionRecord* FindRecordBySocket(const CClientSock* socket) {
    if (socket == nullptr) return nullptr;
    for (auto& record : g_connections) {
        if (record->socket == socket) return record.get();
    }
    return nullptr;
}

void ScheduleSocketDelete(CSocket* socket) {
    if (socket == nullptr) return;
    if (std::find(g_deletionQueue.begin(), g_deletionQueue.end(), socket) == g_deletionQueue.end()) {
        g_deletionQueue.push_back(socket);
    }
}

void DeleteScheduledSockets() {
    std::vector<CSocket*> queue;
    queue.swap(g_deletionQueue);
    for (CSocket* socket : queue) {
        ForgetSocket(socket);
        delete socket;
    }
}

// Serves tests.
size_t GetScheduledSocketCount() { return g_deletionQueue.size(); }

void DeferGameServerConnect(uint32_t address, uint16_t port) {
    // A packet is always dispatched with its connection's record current; without one there is no link to
    // relay from.
    if (g_currentRecord == nullptr) return;
    g_currentRecord->deferredConnect = true;
    g_currentRecord->deferredAddress = address;
    g_currentRecord->deferredPort = port;
}

// ---- Addresses and the connection seed ----

uint32_t GetLocalIPv4Address() {
    if (g_localAddressOverride.has_value()) return *g_localAddressOverride;
    return Platform::LocalIPv4Address();
}

// Serves tests.
void SetLocalIPv4AddressOverride(std::optional<uint32_t> address) { g_localAddressOverride = address; }

void FormatIPv4Address(uint32_t address, char* buffer, size_t size) {
    if (buffer == nullptr || size == 0) return;
    std::snprintf(buffer, size, "%u.%u.%u.%u", (address >> 24) & 0xFFu, (address >> 16) & 0xFFu,
                  (address >> 8) & 0xFFu, address & 0xFFu);
}

namespace {
char g_keptLocalAddressText[16] = {};
}  // namespace

const char* GetKeptLocalAddressText() { return g_keptLocalAddressText; }

void KeepLocalAddressText() {
    // Once per process: the host name's lookup can take a while, and the connection seed already takes the
    // address once.
    if (g_keptLocalAddressText[0] != '\0') return;
    char text[sizeof g_keptLocalAddressText];
    FormatIPv4Address(GetLocalIPv4Address(), text, sizeof text);
    std::memcpy(g_keptLocalAddressText, text, sizeof text);
}

uint32_t GetConnectionSeed() {
    if (g_connectionSeed == 0) g_connectionSeed = GetLocalIPv4Address();
    return g_connectionSeed;
}

void SetConnectionSeed(uint32_t seed) { g_connectionSeed = seed; }

void SetDirectServer(uint32_t address, uint16_t port) {
    g_directServerSet = true;
    g_directServerAddress = address;
    g_directServerPort = port;
}

void ClearDirectServer() {
    g_directServerSet = false;
    g_directServerAddress = 0;
    g_directServerPort = 0;
}

bool IsDirectServerMode() { return g_directServerSet; }
uint32_t GetDirectServerAddress() { return g_directServerAddress; }
uint16_t GetDirectServerPort() { return g_directServerPort; }

// ---- Connection-loss notice ----

// Serves tests: lets a test read the countdown and the window's flag.
int GetConnectionLossCountdown() { return g_connectionLossCountdown; }
// Serves tests: lets a test read the countdown and the window's flag.
bool IsConnectionLostWindowShown() { return g_connectionLostWindowShown; }
void ClearConnectionLostWindow() { g_connectionLostWindowShown = false; }

// ---- C2DClientSock ----

void C2DClientSock::OnDisconnect(const char*) {
    // 1. The served link leaves the list at once; its socket is deleted by the next poll.
    if (CConnectionRecord* current = g_currentRecord) {
        std::unique_ptr<CConnectionRecord> record = TakeRecord(current);
        g_currentRecord = nullptr;
        if (record != nullptr && record->socket != nullptr) {
            record->socket->Close();
            ScheduleSocketDelete(record->socket);
        }
        record.reset();
        if (this != g_mainConnection) return;
        if (!g_connections.empty()) {
            SwitchServer(g_connections.front().get());
            return;
        }
    }
    // 2. Without a login in progress a lost link shows nothing.
    if (!g_connectionLossNoticeArmed) return;
    // 3. One "Connection lost" window.
    if (!g_connectionLostWindowShown) {
        GetNetBoundary().showConnectionLost();
        g_connectionLostWindowShown = true;
    }
    // 4. Each report counts down; at 0 the link is closed unless the player is in the world.
    if (--g_connectionLossCountdown <= 0) {
        g_connectionLossCountdown = kConnectionLossCountdown;
        if (!g_worldEntered) CloseClientSocket();
    }
    // 5. Keep the screen alive while the notice is up.
    GetNetBoundary().drawFrame();
    std::this_thread::sleep_for(kConnectionLossPause);
}

void C2DClientSock::HandlePacket(PacketView packet) {
    g_currentRecord = FindRecordBySocket(this);
    DispatchPacket(*this, packet);
}

// ---- The poll ----

namespace {

// The links gathered for one select: the socket and where its handle sits in each set.
struct PollEntry {
    C2DClientSock* socket = nullptr;
    int writeSlot = -1;
};

struct PollSets {
    std::array<PollEntry, kMaxPolledSockets> entries{};
    std::array<Platform::SocketHandle, kMaxPolledSockets> read{};
    std::array<Platform::SocketHandle, kMaxPolledSockets> write{};
    std::array<Platform::SocketHandle, kMaxPolledSockets> error{};
    size_t count = 0;
    size_t writeCount = 0;

    void Add(C2DClientSock* socket) {
        if (count == kMaxPolledSockets) return;
        PollEntry& entry = entries[count];
        entry.socket = socket;
        entry.writeSlot = -1;
        read[count] = socket->Handle();
        error[count] = socket->Handle();
        if (socket->HasOutput()) {
            entry.writeSlot = static_cast<int>(writeCount);
            write[writeCount++] = socket->Handle();
        }
        ++count;
    }
};

// Step 2 for one record: close request, deferred connect, then gather or report a closed link.
// Returns false when the walk must stop.
bool PrepareRecord(CConnectionRecord* record, PollSets& sets) {
    g_currentRecord = record;
    if (record->closeRequested && record->socket != nullptr) record->socket->Close();
    if (record->deferredConnect) {
        record->deferredConnect = false;
        ConnectToGameServer(record->deferredAddress, record->deferredPort);
        if (IndexOfRecord(record) == g_connections.size()) return true;  // the connect dropped the record
    }
    C2DClientSock* socket = record->socket;
    if (socket == nullptr) return true;
    if (!socket->IsOpen()) {
        // Reported once: OnDisconnect takes the record out of the list. Later records wait a pass.
        if (!IsDisconnectNoticeSuppressed()) socket->OnDisconnect("");
        return false;
    }
    sets.Add(socket);
    return true;
}

// Step 4 for one gathered link. `selected` is false when the select reported nothing (or failed): only a
// link with packets left from the last pass is served then.
void ServeEntry(const PollSets& sets, size_t index, bool selected) {
    C2DClientSock* socket = sets.entries[index].socket;
    CConnectionRecord* record = FindRecordBySocket(socket);
    if (record == nullptr || !socket->IsOpen()) return;
    g_currentRecord = record;
    const bool readable = selected && sets.read[index] != Platform::kInvalidSocket;
    if (selected && sets.error[index] != Platform::kInvalidSocket) {
        // What the peer sent before the link broke is delivered first: a refusal followed by the close wins
        // over the lost link. A handler that ends the link itself leaves nothing to report, and packets
        // left for the next pass put the report off until they are delivered.
        if (readable || socket->HasUndelivered()) socket->OnReadable();
        if (socket->IsOpen() && FindRecordBySocket(socket) == record && !socket->HasUndelivered()) socket->OnError();
        return;
    }
    const int writeSlot = sets.entries[index].writeSlot;
    if (selected && writeSlot >= 0 && sets.write[static_cast<size_t>(writeSlot)] != Platform::kInvalidSocket) {
        if (!socket->OnWritable() && !socket->HasUndelivered()) return;
    }
    // Packets left by the last pass are delivered whether or not the socket has anything new.
    if ((readable || socket->HasUndelivered()) && socket->IsOpen()) socket->OnReadable();
}

}  // namespace

bool QuittingFlag = false;

void PumpNetwork() {
    if (QuittingFlag) return;
    // 1. Sockets queued by the last pass go now; there is always a main connection object.
    DeleteScheduledSockets();
    EnsureClientSocket();
    // 2. Walk the list in order. A record may leave the list while it is prepared.
    PollSets sets;
    size_t index = 0;
    while (index < g_connections.size()) {
        CConnectionRecord* record = g_connections[index].get();
        if (!PrepareRecord(record, sets)) break;
        if (index < g_connections.size() && g_connections[index].get() == record) ++index;
    }
    // 3. Wait at most 1 ms for any of them; not at all while packets of the last pass wait.
    bool undelivered = false;
    for (size_t i = 0; i < sets.count; ++i) undelivered = undelivered || sets.entries[i].socket->HasUndelivered();
    Platform::SocketSets ready{std::span(sets.read.data(), sets.count), std::span(sets.write.data(), sets.writeCount),
                               std::span(sets.error.data(), sets.count)};
    const int readyCount = Platform::Select(ready, undelivered ? 0 : kPollTimeoutMs);
    // 4. Serve each ready link, and each link with packets left, in list order.
    if (readyCount > 0 || undelivered) {
        for (size_t i = 0; i < sets.count; ++i) ServeEntry(sets, i, readyCount > 0);
    }
    // 5. The current record is only valid during the poll.
    g_currentRecord = nullptr;
    PumpMessengerConnection();
}
