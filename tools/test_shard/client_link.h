// One client's link to the local test shard: the socket, the server's end of the wire, what waits to be
// sent, and where the client stands in the login.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/socket.h"
#include "support/server_wire.h"

namespace TestShard {

/// The game servers' worlds: the sample world of the game port (every relay goes there), and the world of
/// the second shard, reached on its own port by a staff member's further link.
enum class ShardWorld : uint8_t { Sample, Second };

/// Where a client stands; the rules read and move it.
struct Session {
    ShardWorld world = ShardWorld::Sample;  // the world of the game server the link reached
    bool accountVerified = false;  // 0x80 with the sample account and password
    uint32_t relayKey = 0;         // the key of the relay sent on this link (0: none)
    bool gameLogin = false;        // 0x91 accepted: the character list was sent
    int character = -1;            // the list index played
    bool inWorld = false;
    uint32_t playerSerial = 0;
    // Where the player stands and faces in the world, as the shard has allowed its steps.
    uint16_t x = 0;
    uint16_t y = 0;
    int8_t z = 0;
    uint8_t facing = 0;
    // When each of the rule book's world ticks last ran on this link (ms); the steps a topic's walker took.
    std::vector<uint32_t> lastTickMs;
    uint32_t walkerSteps = 0;
    // The trader has vanished (the word "vanish") and not come back yet.
    bool traderVanished = false;
    // The spoken words (registered ones, in lower case) the player has said since world entry: each starts a
    // part of the scene.
    std::set<std::string> saidWords;
    // The music topic's regular track has been asked for since world entry.
    bool regularMusicSent = false;
    // The chat channel the player is in (empty: none).
    std::u16string chatChannel;
    // The channels were announced for this world entry: a later chat name (the chat button's dialog) only
    // names the player, so an open channel chooser stays.
    bool chatChannelsAnnounced = false;
    // With --server-settings: the settings files (0xD0 payloads by slot) the client sent before a character
    // was chosen, held for the character this link plays next.
    std::map<uint8_t, std::vector<uint8_t>> heldSettings;
};

class ClientLink {
public:
    ClientLink(int number, Platform::Socket socket, TestSupport::ServerLink::Role role);

    int Number() const { return number_; }
    Platform::Socket& Socket() { return socket_; }
    TestSupport::ServerLink& Wire() { return wire_; }
    Session& State() { return session_; }
    bool IsLoginLink() const { return wire_.GetRole() == TestSupport::ServerLink::Role::LoginServer; }

    /// Encodes one packet as the link requires now and queues it.
    void Send(const std::vector<uint8_t>& packet);
    /// Sends what the socket takes now; false when the link broke.
    bool Flush();
    bool HasOutput() const { return !outbox_.empty(); }

    /// Reads what the client sent (bounded per call) into the wire; false when the stream ended or broke.
    bool Receive();

    /// Asks the server to close the link once what is queued is sent.
    void CloseAfterFlush() { closing_ = true; }
    bool Closing() const { return closing_; }

    /// A line in the shard's log, naming the link.
    void Log(const std::string& text) const;
    /// Logs a packet without a rule once per id and link.
    void NoteUnruledPacket(uint8_t id);

private:
    int number_;
    Platform::Socket socket_;
    TestSupport::ServerLink wire_;
    Session session_;
    std::vector<uint8_t> outbox_;
    bool closing_ = false;
    std::set<uint8_t> unruled_;
};

/// A line in the shard's log (standard error, flushed).
void LogLine(const std::string& text);
/// A text from a client made safe for the log: bytes outside printable ASCII become '?'.
std::string Printable(std::string_view text);

}  // namespace TestShard
