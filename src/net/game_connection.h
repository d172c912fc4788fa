// The game connection: the main link, the list of open links, the per-pass network poll, deferred deletion
// and connects, and what happens when a link is lost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "net/client_sock.h"

/// Socket start-up for the whole run. Nothing needs starting on this platform; the object marks the span
/// of the run in which sockets are used.
class CNetInfo {
public:
    CNetInfo() = default;
    virtual ~CNetInfo() = default;
};

/// The game client's socket: a lost main link shows "Connection lost" or switches to another open link,
/// and received packets go to the dispatcher with this link's record current.
class C2DClientSock : public CClientSock {
public:
    void OnDisconnect(const char* reason) override;
    void HandlePacket(PacketView packet) override;
};

/// One open connection, in the connection list in order of creation.
struct CConnectionRecord {
    std::optional<std::string> serverName;  // none for the login-server connection
    C2DClientSock* socket = nullptr;
    int updateRange = 0;                    // the update range when the record was made or last left
    std::set<uint32_t> markedSerials;       // kept by the marked-mobile packet
    bool closeRequested = false;            // the next poll closes the socket
    int32_t userValue = -1;                 // the argument of a named connection, -1 when none
    // A connection that switches shards: the character it plays, or failed when its list named nobody.
    std::string characterName;
    bool failed = false;
    // A game-server connect asked for during dispatch, run by the next poll.
    bool deferredConnect = false;
    uint32_t deferredAddress = 0;
    uint16_t deferredPort = 0;
    // The player on this shard, from the login confirmation and kept again when the player leaves it
    // (`SaveShardStateToRecord`): serial, position (as sent and as ints), direction, view byte and status
    // flag byte.
    uint32_t playerSerial = 0;
    uint16_t playerX = 0;
    uint16_t playerY = 0;
    uint16_t playerZ = 0;
    int32_t playerXi = 0;
    int32_t playerYi = 0;
    int32_t playerZi = 0;
    uint8_t playerDirection = 0;
    uint8_t viewByte = 0;
    uint8_t playerFlags = 0;
    // The season the shard sent on this link (0-4); the main link's is the renderer's.
    int32_t season = 1;
    // What the general-information packet stores for a connection that is not the main one (and, for the
    // keys, for the main one before the player exists), and what the player leaves here on switching away:
    // the five fast-walk keys (0 a free slot) and the facet.
    uint32_t fastWalkKeys[5] = {};
    int32_t facet = 0;
};

// ---- Program lifetime ----

/// Creates and deletes the one socket start-up object.
void CreateNetInfo();
void DeleteNetInfo();

// ---- The main connection ----

/// Allocates a `C2DClientSock` and makes it the main connection (null when allocation fails).
C2DClientSock* CreateClientSocket();
/// Creates the main connection object when there is none.
void EnsureClientSocket();
/// The main connection (SendPacket's target), or null.
C2DClientSock* GetMainConnection();
/// Makes a socket the main connection and SendPacket's target (null: none).
void SetMainConnection(C2DClientSock* socket);
/// The main connection exists and its handle is open.
bool IsClientSocketOpen();
bool IsGameConnectionOpen();
/// The connected flag: true while the main connection's link is up.
bool IsGameConnectionUp();
/// `CClientSock::Connect` on the main connection; false when there is none.
bool ConnectClientSocket(uint32_t address, uint16_t port);
/// `Close` on the main connection when it is open.
void CloseClientSocket();
/// Flags of the main connection, set before connecting to a game server.
void SetKeyHandshake(bool on);
void SetCompression(bool on);
/// Program exit: deletes queued sockets, then closes and deletes every connection and its record.
void ShutdownClientSocket();
/// Exit-time clean-up: closes and deletes the main connection.
void CloseGameConnection();

// ---- Connection list, current record, deletion queue ----

size_t GetConnectionCount();
/// The record at a position of the list (in order of creation), or null.
CConnectionRecord* GetConnectionRecord(size_t index);
/// Appends a record (the list owns it from now on).
void AddConnectionRecord(CConnectionRecord* record);
/// Frees every record (their sockets stay as they are) and clears the current record.
void ClearConnectionRecords();
/// The record whose socket is being served now; valid only during the poll and the dispatch.
CConnectionRecord* GetCurrentRecord();
void SetCurrentRecord(CConnectionRecord* record);
/// The record whose socket is this one, or null.
CConnectionRecord* FindRecordBySocket(const CClientSock* socket);
/// Queues a socket for deletion by the next poll; a socket already queued is not added twice.
void ScheduleSocketDelete(CSocket* socket);
/// Deletes every queued socket; clears the main connection when it was among them.
void DeleteScheduledSockets();
size_t GetScheduledSocketCount();
/// Stores a game-server connect in the current record; the next poll runs it.
void DeferGameServerConnect(uint32_t address, uint16_t port);

// ---- Addresses and the connection seed ----

/// The host's own name resolved to its first IPv4 address (host order); 0 when it does not resolve.
uint32_t GetLocalIPv4Address();
/// Replaces what GetLocalIPv4Address reports (tests, and machines whose name resolves only to loopback);
/// nullopt looks the name up again.
void SetLocalIPv4AddressOverride(std::optional<uint32_t> address);
/// "%d.%d.%d.%d", most significant byte first; the text is cut to fit the buffer.
void FormatIPv4Address(uint32_t address, char* buffer, size_t size);
/// The local IPv4 address as text, kept when the process's first link comes up (`KeepLocalAddressText`) for
/// the crash report, which may not resolve names; empty before that.
const char* GetKeptLocalAddressText();
void KeepLocalAddressText();
/// The seed of the next connect: the local IPv4 address (looked up on first use while 0), later the key
/// of the relay packet.
uint32_t GetConnectionSeed();
void SetConnectionSeed(uint32_t seed);

/// Direct-server mode: an address and port set from the configuration; no preamble and no cipher.
void SetDirectServer(uint32_t address, uint16_t port);
void ClearDirectServer();
bool IsDirectServerMode();
uint32_t GetDirectServerAddress();
uint16_t GetDirectServerPort();

// ---- Connection-loss notice ----

/// While one lives, a closed link found by the poll or by a flush is not reported: for code that closes or
/// abandons links on purpose and shows the failure itself. Set, act, clear in one scope, so that the next
/// link lost after it is reported again. Guards nest. Main thread only.
class DisconnectNoticeSuppression {
public:
    DisconnectNoticeSuppression();
    ~DisconnectNoticeSuppression();
    DisconnectNoticeSuppression(const DisconnectNoticeSuppression&) = delete;
    DisconnectNoticeSuppression& operator=(const DisconnectNoticeSuppression&) = delete;
};
bool IsDisconnectNoticeSuppressed();
/// Armed when a login-server connect begins; cleared by whatever ends or abandons a login.
extern bool g_connectionLossNoticeArmed;
/// Set when world entry completes; cleared when the main menu is built.
extern bool g_worldEntered;
/// The value the connection-loss countdown starts from and returns to.
inline constexpr int kConnectionLossCountdown = 13;
int GetConnectionLossCountdown();
/// True while the "Connection lost" waiting window is up; the window's owner clears it when it goes.
bool IsConnectionLostWindowShown();
void ClearConnectionLostWindow();

// ---- The poll ----

/// One network poll per main-loop pass: deletes queued sockets, runs deferred connects and close requests,
/// waits at most 1 ms for any link, and serves each link's errors, writes and reads.
void PumpNetwork();
/// Set by the window procedure when the main window is destroyed; the network pump stops its work.
extern bool QuittingFlag;
