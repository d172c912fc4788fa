// The client's per-run state: start-up defaults, login values, speech settings, the session record, the
// map-file mask, the per-character setup file, character-name checks, and time and random helpers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---- Start-up and shut-down ----

// The frame's start-up step (`InitClientState`, frame/client_startup.h) reads the configuration and the
// files around these.

/// The state's own part of the set-up, once per process: false when it ran already. The out-of-memory
/// handler, the default player name and speech settings, and the start directory.
bool BeginClientState();
/// The state's own part of the shut-down: login server entries and the speech keywords freed, this login's
/// shard and character forgotten. The set-up may run again afterwards.
void EndClientState();

// ---- Login settings ----

/// A server of the configuration: an IPv4 address (first dotted part first) and port, or a host name
/// with address and port 0 when the text was not of the dotted shape.
struct ConfiguredServer {
    uint8_t address[4] = {0, 0, 0, 0};
    uint16_t port = 0;
    std::string hostName;
};

/// The login settings: what the configuration files (kz.cfg and the login server list) and the command line
/// give, for the whole run. The client state owns them: its set-up gives the defaults and reads the files
/// (the configuration's key rules fill the fields), its shut-down empties the server lists. The login moves
/// `selectedLoginServer` along the list and counts `clientLogin` and `nextLoginKey` on, keeping both in the
/// configuration. This login's shard and character are `LoginChoices` (net/login_flow.h). The passwords
/// are held unscrambled in memory only; nothing logs or shows them. Main thread only.
struct LoginSettings {
    std::string acctId;          ///< `AcctID`
    std::string acctLastName;    ///< `AcctLastName`
    std::string password;        ///< `Password`, unscrambled
    std::string acctPassword;    ///< `AcctPassword`, unscrambled
    std::string filterPassword;  ///< `FilterPassword`, unscrambled
    std::string playerName = "KZ Player";
    int32_t defaultChar = 0;  ///< 0-4
    uint8_t nextLoginKey = 0;
    std::vector<ConfiguredServer> loginServers;
    int32_t selectedLoginServer = -1;
    std::vector<ConfiguredServer> backupLoginServers;
    ConfiguredServer internalServer;
    bool internalServerConfigured = false;
    bool goInternal = false;           ///< "-gointernal" was on the command line
    ConfiguredServer editServer;       ///< the direct server
    ConfiguredServer savedEditServer;  ///< its saved copy
    ConfiguredServer userCentral;
    int32_t clientLogin = 0;    ///< the login counter
    int32_t spamLimit = 30;     ///< the speech budget limit and its decay per second
};
extern LoginSettings g_loginSettings;

/// The configuration's direct server (`EditServer`): a server with an address puts the client in
/// direct-server mode (no preamble, no cipher; the login goes there first); one without an address (a host
/// name that did not resolve) leaves the mode off.
void ApplyEditServer(const ConfiguredServer& server);

/// The login's changes to two settings, each kept in the configuration too (through the frame). `CountClientLogin`
/// adds one play or create to the counter, writes it (`ClientLogin`) and returns the new count;
/// `StoreNextLoginKey` keeps the key the server sent (`NextLoginKey`, in the working directory's file).
uint32_t CountClientLogin();
void StoreNextLoginKey(uint8_t key);

inline constexpr const char* kGoInternalSwitch = "-gointernal";

/// The player's serial from the login packets; the main loop copies it into the player object.
extern uint32_t SavedPlayerSerial;

// ---- Speech settings ----

/// The values the client-state set-up starts with.
namespace ClientDefaults {
inline constexpr const char* kPlayerName = "KZ Player";
inline constexpr uint16_t kSpeechHue = 52;
inline constexpr uint16_t kSpeechFont = 3;
inline constexpr uint16_t kEmoteHue = 549;
inline constexpr uint16_t kInitialEmoteHue = 995;  ///< until the setup file is read
inline constexpr uint32_t kFrameInterval = 50;
}  // namespace ClientDefaults
inline constexpr int kSpeechHueEntries = 7;

/// What every speech packet carries, and the per-character tables of speech and emote hues whose selected
/// entry the setup file makes active.
struct PlayerSpeechSettings {
    uint16_t speechHue = ClientDefaults::kSpeechHue;
    uint16_t speechFont = ClientDefaults::kSpeechFont;
    uint16_t emoteHue = ClientDefaults::kInitialEmoteHue;
    uint16_t emoteFont = ClientDefaults::kSpeechFont;
    char languageCode[4] = {'E', 'N', 'U', 0};
    uint16_t speechHues[kSpeechHueEntries] = {52, 52, 52, 52, 52, 52, 52};
    uint16_t emoteHues[kSpeechHueEntries] = {549, 549, 549, 549, 549, 549, 549};
    int32_t selectedEntry = 0;  ///< 0-6, the entry made active after reading the setup file
};
extern PlayerSpeechSettings g_playerSpeech;
void SetPlayerSpeechHue(uint16_t hue);

// ---- Session record ----

/// The login record that the crash report reads. The client sets only the world-entry time and the
/// account name.
struct CSessionInfo {
    uint32_t firstValue = 0;
    uint32_t secondValue = 0;  ///< the next three are set together
    uint32_t thirdValue = 0;
    uint32_t flagValue = 0;
    uint32_t worldEntryTimeMs = 0;
    std::string accountName = "noUser";
    std::string secondText = "noCharacter";
};
CSessionInfo& GetSessionInfo();

// ---- Map-file mask ----

/// Bit i set when "map<i>LegacyMUL.kzp" (i = 0, 2-15) exists in the data folder; bit 1 is never tested but
/// set (by adding 2) when bit 0 is. Sent in the play and create requests.
uint16_t ComputeMapFileMask();
/// The mask computed at start (or by the last `ComputeMapFileMask`).
uint16_t GetMapFileMask();

// ---- Per-character setup file ----

inline constexpr const char* kCharacterSetupFileName = "charsetup.kz";
inline constexpr const char* kCharacterSetupHeader = "KZ character setup ver 1\n";

/// Reads the speech and emote hue tables: from "Desktop/common/<file>" with server-stored settings, else
/// "account\shard\character/<file>", then "Desktop/account/shard/character/<file>", last the bare name
/// (only the bare name while no shard or character is chosen). Both the 20-byte older form (five values of
/// each table) and the " ver 1" form are read; anything else leaves the tables. Then the selected entry
/// becomes the active speech and emote hue. False when no file was read.
bool LoadCharacterSetup();
/// Writes the " ver 1" form to the first place that applies, falling back to the bare name.
bool SaveCharacterSetup();

// ---- Names ----

/// 1 (invalid) or 0: the first character a letter A-Z or a-z; only letters and the separators blank,
/// apostrophe, hyphen and full stop, never two separators in a row; not beginning with Lord, Lady, GM,
/// Counselor or Seer; no forbidden word as a whole word.
int ValidateCharacterName(const char* name);

// ---- Time and random numbers ----

/// The wall clock since 1 January 1970.
void GetUnixTime(int64_t& seconds, int32_t& microseconds);
uint64_t GetElapsedMilliseconds();
/// From a four-stamp exchange (milliseconds): when the delay (t4 - t1) - (t3 - t2) is below 1000, stores
/// the offset ((t2 - t1) + (t3 - t4)) / 2 and answers true.
bool ComputeClockOffset(int64_t t1, int64_t t2, int64_t t3, int64_t t4);
int64_t GetClockOffset();
/// A random number from 0 to n - 1; 0 when n is 0 or less.
int32_t RandomBelow(int32_t n);
/// Replaces where `RandomBelow` takes its numbers (tests inject sequences); its answers are taken modulo
/// n. Null puts the standard generator back.
using RandomBelowSource = int32_t (*)(int32_t n);
void SetRandomBelowSource(RandomBelowSource source);

/// The current directory noted at set-up (at most 259 characters).
const std::string& GetStartDirectory();

namespace ClientStateInternal {
/// Lets `InitClientState` run again and puts the state back to its start (tests).
void ResetForTests();
}  // namespace ClientStateInternal
