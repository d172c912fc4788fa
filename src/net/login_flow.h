// The login flow on the wire: the login server, the account login, the relay to the game server, playing,
// creating and deleting characters, the keep-alive, the logout and the connections kept to several shards at
// once. The boxes the login shows on the way are the front end's (frontend/login_road.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/net_boundary.h"

class CClientSock;
struct CConnectionRecord;
struct NewCharacterRecord;

// ---- Texts ----

inline constexpr const char* kConnectingTitle = "Connecting...";
inline constexpr const char* kServersDownText =
    "The Veloria Online servers are currently down.  Please try again in a few moments.";
inline constexpr const char* kAlreadyConnectedText = "You are already connected to that shard!";
inline constexpr const char* kSwitchingServerText = "Switching server!";

inline constexpr uint32_t kKeepAliveIntervalSeconds = 61;
inline constexpr int kGameConnectAttempts = 3;

// ---- State ----

/// The state of the login, main thread only. The password is kept only as long as the links need it to
/// log in; nothing logs it, shows it or writes it anywhere.
struct LoginFlowState {
    std::string accountName;  ///< at most 30 characters go out
    std::string password;
    uint8_t loginFlag = 0;  ///< the byte sent with the account login
    // The login server in use, chosen by `SelectLoginServer`.
    uint32_t loginAddress = 0;
    uint16_t loginPort = 0;
    bool inWorld = false;           ///< the keep-alive runs while it is set; the login confirmation sets it
    bool worldEntryFinished = false;  ///< the world-complete packet did its work in this world session
    bool gameLogin = false;         ///< the game login has been sent on the current link
    bool relayPending = false;      ///< a relay arrived; cleared by every login error
    bool reLogin = false;           ///< a character list is fetched again after a server switch
    uint32_t keepAliveSeconds = 0;  ///< the seconds clock at the last keep-alive
    int32_t selectedSlot = 0;       ///< the list index of the character last played
    int32_t chosenShardId = -1;     ///< -1 until a shard is chosen in this login
    /// The server-stored settings' per-character flag: the client block's byte 9; set to 1 before a create,
    /// to 0 by the logout answer.
    uint8_t characterSettingsFlag = 0;
    int lastGameConnectAttempts = 0;     ///< connects tried by the last game-server connect
    std::vector<int> loginEntriesTried;  ///< login server entries tried by the last connect, in order
};
LoginFlowState& GetLoginFlow();
/// Forgets the login (the password included) and returns every flag to its start.
void ResetLoginFlow();

/// This login's choices: the shard and the character, which name the character's folder. The login flow
/// owns them: the shard choice and the character played set them; a return to the main menu and the client
/// state's shut-down forget them. Both names come from the server: make them safe (`MakeSafeFileName`)
/// before they name anything on disk. Main thread only.
struct LoginChoices {
    std::string shardName;          ///< empty until a shard is chosen
    std::string characterName;      ///< empty until a character is chosen
    std::string characterPassword;  ///< what the play dialog took for it; empty without the dialog
};
extern LoginChoices g_loginChoices;
/// The character the creation pages make: each page writes its values, the start-location page sends it.
NewCharacterRecord& GetNewCharacterRecord();
/// Empties both names and wipes the character password.
void ForgetLoginChoices();

/// The random numbers of the flow: the first login server tried and the order of the older list's city
/// groups. Seeded from the millisecond clock unless a test sets its own source (null: the default).
using LoginRandomSource = uint32_t (*)();
void SetLoginRandomSource(LoginRandomSource source);
uint32_t LoginRandom();

// ---- The login server ----

/// Connects a new main connection to a login server, trying the entries from a random one on and then
/// each entry once more; appends its record to the connection list. True when the main connection was
/// already open or a server answered.
bool ConnectToLoginServer();
/// Chooses the login server for the current entry: the direct server, else the internal one
/// ("-gointernal": the configured address, port 7775), else the current entry's address (a host name is
/// resolved). False when nothing was chosen.
bool SelectLoginServer();
/// Remembers the account and password for the links and sends the account login on the main connection
/// (the front end's `StartAccountVerification` shows its box first).
void SendAccountVerification(const char* account, const char* password, uint8_t flag);
/// Builds the account login and queues it on the connection; false when it was not queued.
bool SendAccountLogin(CClientSock* connection, const char* account, const char* password, uint8_t flag);
/// The shard choice: remembers the shard (its name, trailing blanks removed, names the shard for the files
/// and the first connection record) and sends 0xA0 on the main connection.
void SendShardChoice(uint16_t shardId);

// ---- The game server ----

/// The game-server connect a relay deferred to the network poll (runs with the relaying record current). A
/// relay to nowhere and a game server that does not answer end the login with the front end's box.
void ConnectToGameServer(uint32_t address, uint16_t port);
/// Cleared by every login error: no relay is pending any more.
void ClearRelayState();

// ---- Characters ----

/// Fills the 30-byte client block: byte 4 = 0, bytes 5-6 the map-file mask (low byte first), byte 9 the
/// settings flag, bytes 10-13 the play counter after adding one (big-endian; also stored in configuration
/// key 143), byte 14 the create byte.
void BuildClientRecord(uint8_t (&record)[30], uint8_t createByte);
/// Sends the play request (the front end's `EnterWorld` shows its box first).
void SendPlayRequest(const char* characterName, int32_t slot);
/// Sends the creation request with the settings flag set (the front end's `CreateCharacter` shows its box
/// first).
void SendCreateCharacter(const NewCharacterRecord& character);
/// Sends the deletion request for a slot with the character's password.
void SendDeleteCharacter(const char* characterPassword, int32_t slot);

// ---- Keep-alive and logout ----

/// Sends 0x73 when at least 61 s of the seconds clock passed since the last one, on a link that is in the
/// world or compressed; otherwise (login link, no link) only restarts the clock. True when sent.
bool SendKeepAliveAt(uint32_t nowSeconds);
/// The logout request 0xD1, sent only while the settings live on the server; true when sent.
bool SendLogoutRequest();

// ---- Several connections ----

/// A further connection to the login server for another shard; a shard already connected shows "You are
/// already connected to that shard!" and switches to it unless the user value is -1. The client never calls
/// it: the staff line's "con" connects by address, and no step of the front end or the help-queue tools
/// names a shard to connect to.
void OpenNamedConnection(const char* shardName, int32_t userValue);
/// Switches to the record whose socket has the handle (nothing when it is the main one already, or when no
/// record has it): the player's state is kept in the main connection's record, the world is cleared but for
/// the player, and `SwitchServer` makes the record's link the main one. With -1 the pop-up menu of the open
/// connections asks first (the main one disabled); the switch runs when the player picks an entry.
void SwitchToConnection(int handle);
/// Makes another open connection the main one ("Switching server!"): the player takes the record's serial,
/// update range, fast-walk keys, facet and flag byte; "=tp (x y z)" with the record's position goes out as
/// speech on the new main link; the title names the account and the record's shard.
void SwitchServer(CConnectionRecord* record);
/// Keeps the player's position, status flag byte, update range, facet and fast-walk keys in the main
/// connection's record, for the way back to its shard.
void SaveShardStateToRecord();
/// Keeps the player's state (as above), then shows the pop-up menu of the open connections at the pointer,
/// one entry per record in list order: the shard's name, with " (connecting)" while that link has no login
/// confirmation; such an entry, and with `disableMain` the main connection's, cannot be chosen. The menu
/// answers later: `chosen` runs with the picked connection's socket handle.
void ChooseConnectionFromMenu(bool disableMain, ConnectionMenuChosen chosen);
/// Asks with the connection menu (every open connection may be chosen) and marks the chosen record for
/// closing; the next poll closes it.
void CloseChosenConnection();

// The GM command line's connection words ("con", "dis", "sw").
/// A further game link to a server given as host,port (the form of the login server list), named by that
/// text and logged in at once; like a link that switches shards, it plays its first character on its own and
/// stays beside the main one. A text that names no host and port opens nothing and leaves an error line.
void OpenServerConnection(const char* address);
/// Marks the other connection for closing: the one open connection of the list that is not the main one;
/// with several, the one chosen from the connection menu. The next poll closes it and drops its record.
void CloseOtherConnection();
/// Makes the other connection (as above; with several, the one chosen from the menu, where the main one
/// cannot be chosen) the main one, so that a second call switches back; nothing while no other connection
/// is open, or while the only other one still waits for its login confirmation.
void SwitchConnection();

// ---- Leaving ----

/// The two connection-state flags that the front end's ways back clear: a login under way (the
/// connection-loss notice armed) and the game login sent on the current link.
void ClearLoginConnectionState();
/// Sends 0x01 (leaving the game) on the main connection when it is open, and pushes it out.
void SendLeaveGamePacket();
/// The logout's end of every connection: 0x01 sent and pushed out on each record's socket, which closes
/// and is queued for deletion (the main connection pointer cleared when it was one of them); the records
/// freed and the list emptied. A link closed on purpose is not reported lost.
void CloseEveryConnection();
