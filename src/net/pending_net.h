// Pending: calls into the server connection and protocol that are not built yet (empty bodies).
#pragma once

#include <cstdint>

/// The player's serial from the login packets; the main loop copies it into the player object.
extern uint32_t SavedPlayerSerial;

// Start-up and shut-down.
void InitClientState();
void FreeClientState();
void LoadBodyConvTable();
void LoadObsceneWordList();
void CreateMessengerConnection();  // CGMSSock
void DeleteMessengerConnection();

// World-tick steps.
void SpeechQueueTick();
void BuildPropertyListRequests();
void SendKeepAliveIfDue();

/// Stores the feature word read at start-up (the server feature mask).
void SetFeatureMask(uint32_t mask);
/// Sets the player's speech hue.
void SetPlayerSpeechHue(uint16_t hue);

/// Set by the window procedure when the main window is destroyed; the network pump stops its work.
extern bool QuittingFlag;

// The login flow, the messenger link and the windows that the game connection calls when a link is lost.
struct CConnectionRecord;
/// The game-server connect and game login that a relay deferred to the network poll.
void ConnectToGameServer(uint32_t address, uint16_t port);
/// Makes another open connection the main one after the main link was lost.
void SwitchServer(CConnectionRecord* record);
/// Removes the login flow's progress window, if one is shown.
void RemoveProgressWindow();
/// Shows the modal waiting window with a text.
void ShowModalWaitingWindow(const char* text);
/// One poll of the messenger link.
void PumpMessengerConnection();

// Traffic statistics: the byte and packet counts of each tracked socket.
class CTrackingSocket;
enum class TrafficDirection { Incoming, Outgoing };
void CountTrafficBytes(CTrackingSocket& socket, TrafficDirection direction, uint32_t bytes);
void CountTrafficPacket(CTrackingSocket& socket, TrafficDirection direction, uint8_t id, uint32_t length);

// The main window's calls: war mode and typed characters.
/// Sets war mode (1 on, 0 off, -1 toggle) and sends the war-mode request.
void SetWarMode(int mode);
/// The last war-mode request (1 on, 0 off), or -1 when none is known.
int GetLastWarModeRequest();
/// The common entry for typed characters (0-65535) and the special codes -1 to -8 (walking).
void HandleKeyCommand(int code);

// Body conversion: 16384 rows of four body numbers, all -1 (no conversion) until the definition fills it.
#include <array>
inline constexpr int kBodyConvRows = 16384;
using BodyConvRow = std::array<int32_t, 4>;
extern std::array<BodyConvRow, kBodyConvRows> BodyConvTable;

// The login values that the configuration file fills (kz.cfg and the login server list), and the
// shard and character chosen at login, which name the character's configuration folder.
#include <string>
#include <vector>
/// A server of the configuration: an IPv4 address (first dotted part first) and port, or a host name
/// with address and port 0 when the text was not of the dotted shape.
struct ConfiguredServer {
    uint8_t address[4] = {0, 0, 0, 0};
    uint16_t port = 0;
    std::string hostName;
};
struct ClientLoginState {
    std::string acctId;          ///< `AcctID`
    std::string acctLastName;    ///< `AcctLastName`
    std::string password;        ///< `Password`, unscrambled
    std::string acctPassword;    ///< `AcctPassword`, unscrambled
    std::string filterPassword;  ///< `FilterPassword`, unscrambled
    std::string playerName = "KZ Player";
    int32_t defaultChar = 0;   ///< 0-4
    uint8_t nextLoginKey = 0;
    std::vector<ConfiguredServer> loginServers;
    int32_t selectedLoginServer = -1;
    std::vector<ConfiguredServer> backupLoginServers;
    ConfiguredServer internalServer;
    bool internalServerConfigured = false;
    ConfiguredServer editServer;       ///< the direct server
    ConfiguredServer savedEditServer;  ///< its saved copy
    ConfiguredServer userCentral;
    int32_t clientLogin = 0;  ///< the login counter
    int32_t spamLimit = 30;   ///< the speech budget limit
    std::string shardName;      ///< empty until a shard is chosen
    std::string characterName;  ///< empty until a character is chosen
};
extern ClientLoginState g_clientLoginState;
extern bool EnableMessenger;
extern bool KZMessengerPing;
extern bool GlobalQueue;
/// The debug messages of the server-stored settings packets.
extern bool RuntimeDebugMsg;

// The speech budget and queue that 8-bit speech uses.
bool IsSpeechBelowSpamLimit();
void AddSpeechToSpamCounter(int32_t length);
/// Shows the system message that the speech was queued.
void ReportSpeechQueued();
/// Appends an 8-bit line {text, length, mode} to the speech queue.
void QueueNarrowSpeechLine(const char* text, int32_t length, int32_t mode);
