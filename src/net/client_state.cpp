// The client's per-run state: start-up defaults, speech settings, the session record, the map-file mask, the
// per-character setup file, character-name checks, and time and random helpers.
#include "net/client_state.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <string_view>

#include "base/command_line.h"
#include "base/files/data_paths.h"
#include "base/files/file_manager.h"
#include "base/files/path_resolver.h"
#include "base/text_search.h"
#include "net/client_files_internal.h"
#include "net/game_connection.h"
#include "net/login_flow.h"
#include "net/net_boundary.h"
#include "net/user_folders.h"
#include "net/word_lists.h"
#include "platform/clock.h"

// Program: the login settings the configuration and the command line give.
LoginSettings g_loginSettings;
// Login session: the player's serial from the login packets.
uint32_t SavedPlayerSerial = 0;
// Program: the speech settings every speech packet carries.
PlayerSpeechSettings g_playerSpeech;

namespace {

constexpr size_t kMaxStartDirectory = 260;
constexpr int kMapFileCount = 16;
constexpr size_t kOlderSetupSize = 20;
constexpr int kOlderSetupEntries = 5;
constexpr long kSetupVersion = 1;
constexpr size_t kMaxSetupFileBytes = 4096;
// A four-stamp exchange whose round trip took this long or longer tells nothing about the offset.
constexpr int64_t kMaxClockExchangeDelayMs = 1000;

bool g_initialised = false;
std::string g_startDirectory;
uint16_t g_mapFileMask = 0;
int64_t g_clockOffset = 0;
CSessionInfo g_sessionInfo;

void OutOfMemoryHandler() { ReportOutOfMemory(); }

std::mt19937& RandomEngine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

// ---- The per-character setup file ----

bool CharacterChosen() {
    return !g_loginChoices.shardName.empty() && !g_loginChoices.characterName.empty();
}

/// The places a read tries, in order; the bare name is always last.
std::vector<std::string> SetupReadPaths() {
    std::vector<std::string> paths;
    const std::string file = kCharacterSetupFileName;
    if (CharacterChosen()) {
        if (GetNetBoundary().usesServerFiles()) {
            paths.push_back("Desktop/common/" + file);
        } else {
            const std::string folder = GetCharacterFolder(
                g_loginSettings.acctId, g_loginChoices.shardName, g_loginChoices.characterName);
            if (!folder.empty()) {
                std::string desktop = folder;
                std::replace(desktop.begin(), desktop.end(), '\\', '/');
                paths.push_back(folder + "/" + file);
                paths.push_back("Desktop/" + desktop + "/" + file);
            }
        }
    }
    paths.push_back(file);
    return paths;
}

uint16_t ReadU16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)); }

/// Takes `count` values of each table from the bytes (speech hues first).
void TakeHueTables(const uint8_t* bytes, int count) {
    for (int i = 0; i < count; ++i)
        g_playerSpeech.speechHues[i] = ReadU16(bytes + 2 * i);
    for (int i = 0; i < count; ++i)
        g_playerSpeech.emoteHues[i] = ReadU16(bytes + 2 * (count + i));
}

/// The older 20-byte form, or a header line with " ver 1" followed by the two tables of seven.
bool ParseSetup(const std::vector<uint8_t>& bytes) {
    if (bytes.size() == kOlderSetupSize) {
        TakeHueTables(bytes.data(), kOlderSetupEntries);
        return true;
    }
    const auto newline = std::find(bytes.begin(), bytes.end(), '\n');
    if (newline == bytes.end()) return false;
    const std::string header(bytes.begin(), newline);
    const size_t ver = header.rfind(" ver ");
    if (ver == std::string::npos || std::strtol(header.c_str() + ver + 5, nullptr, 10) != kSetupVersion)
        return false;
    const size_t start = static_cast<size_t>(newline - bytes.begin()) + 1;
    if (bytes.size() - start < 4u * kSpeechHueEntries) return false;
    TakeHueTables(bytes.data() + start, kSpeechHueEntries);
    return true;
}

void ActivateSelectedHues() {
    const int entry = std::clamp(g_playerSpeech.selectedEntry, 0, kSpeechHueEntries - 1);
    g_playerSpeech.speechHue = g_playerSpeech.speechHues[entry];
    g_playerSpeech.emoteHue = g_playerSpeech.emoteHues[entry];
}

std::string NativePathOf(const std::string& clientPath) {
    return PathResolver::Resolve(std::string(FileManager::getCurrentDir()) + clientPath);
}

// ---- Names ----

// Words that no character name may hold as a whole word: staff titles, names the client itself uses,
// impersonation of the service, and obscenities.
constexpr const char* kForbiddenTitles[] = {"admin",     "administrator", "gamemaster",
                                            "moderator", "staff",         "developer"};
constexpr const char* kForbiddenClientNames[] = {"system", "server", "unknown", "nouser", "nocharacter"};
constexpr const char* kForbiddenImpersonation[] = {"official", "support", "helpdesk", "customer service"};
constexpr const char* kForbiddenObscenities[] = {"fuck", "shit", "cunt", "whore"};
constexpr const char* kForbiddenPrefixes[] = {"Lord", "Lady", "GM", "Counselor", "Seer"};

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsNameSeparator(char c) { return c == ' ' || c == '\'' || c == '-' || c == '.'; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool EqualsNoCaseAt(std::string_view text, size_t at, std::string_view word) {
    if (word.size() > text.size() - at) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (Lower(text[at + i]) != Lower(word[i])) return false;
    }
    return true;
}

/// True when the word occurs anywhere in the name with a separator or an end on both sides. Each
/// occurrence is tried in turn, so a word inside a longer one does not hide a whole one further on.
bool ContainsWholeWord(const char* name, const char* word) {
    const size_t length = std::strlen(word);
    if (length == 0) return false;
    for (const char* from = name;;) {
        const int32_t found = FindTextNoCase(word, from);
        if (found < 0) return false;
        const char* at = from + found;
        const bool startOk = at == name || IsNameSeparator(at[-1]);
        const bool endOk = at[length] == 0 || IsNameSeparator(at[length]);
        if (startOk && endOk) return true;
        from = at + 1;
    }
}

template <size_t N>
bool HoldsAnyWord(const char* name, const char* const (&table)[N]) {
    return std::any_of(std::begin(table), std::end(table),
                       [name](const char* word) { return ContainsWholeWord(name, word); });
}

}  // namespace

// ---- Start-up and shut-down ----

bool BeginClientState() {
    if (g_initialised) return false;
    g_initialised = true;
    std::set_new_handler(OutOfMemoryHandler);
    // The audio lock needs no set-up of its own: it exists from the program's start (shell services).
    g_loginSettings.playerName = ClientDefaults::kPlayerName;
    g_playerSpeech = PlayerSpeechSettings{};
    char directory[kMaxStartDirectory] = {};
    g_startDirectory = FileManager::copyCurrentDir(directory, sizeof directory) != nullptr ? directory : "";
    return true;
}

void EndClientState() {
    g_loginSettings.loginServers.clear();
    g_loginSettings.backupLoginServers.clear();
    g_loginSettings.selectedLoginServer = -1;
    ForgetLoginChoices();
    FreeSpeechKeywords();
    g_initialised = false;
}

void ApplyEditServer(const ConfiguredServer& server) {
    const uint32_t address = static_cast<uint32_t>(server.address[0]) << 24 |
                             static_cast<uint32_t>(server.address[1]) << 16 |
                             static_cast<uint32_t>(server.address[2]) << 8 | server.address[3];
    if (address == 0) {
        ClearDirectServer();
        return;
    }
    SetDirectServer(address, server.port);
}

uint32_t CountClientLogin() {
    const uint32_t counter = static_cast<uint32_t>(g_loginSettings.clientLogin) + 1u;
    g_loginSettings.clientLogin = static_cast<int32_t>(counter);
    char text[16];
    std::snprintf(text, sizeof(text), "%d", g_loginSettings.clientLogin);
    GetNetBoundary().writeConfigKey("ClientLogin", text);
    return counter;
}

void StoreNextLoginKey(uint8_t key) {
    g_loginSettings.nextLoginKey = key;
    GetNetBoundary().writeGlobalConfigKey("NextLoginKey", std::to_string(key).c_str());
}

void SetPlayerSpeechHue(uint16_t hue) { g_playerSpeech.speechHue = hue; }

CSessionInfo& GetSessionInfo() { return g_sessionInfo; }

// ---- Map-file mask ----

uint16_t ComputeMapFileMask() {
    uint16_t mask = 0;
    for (int i = 0; i < kMapFileCount; ++i) {
        if (i == 1) continue;
        char name[32];
        std::snprintf(name, sizeof name, "map%uLegacyMUL.kzp", static_cast<unsigned>(i));
        if (PathResolver::Exists(MakeDataFilePath(name))) mask = static_cast<uint16_t>(mask | (1u << i));
    }
    // The second map's files are never tested: they come with the first's.
    if ((mask & 1u) != 0) mask = static_cast<uint16_t>(mask + 2);
    g_mapFileMask = mask;
    return mask;
}

uint16_t GetMapFileMask() { return g_mapFileMask; }

// ---- Per-character setup file ----

bool LoadCharacterSetup() {
    bool read = false;
    for (const std::string& path : SetupReadPaths()) {
        std::vector<uint8_t> bytes;
        if (!ClientFiles::ReadByName(path.c_str(), bytes, kMaxSetupFileBytes)) continue;
        read = ParseSetup(bytes);
        break;
    }
    if (read) ActivateSelectedHues();
    return read;
}

// The client never calls it: it reads the setup file and no step writes it back.
bool SaveCharacterSetup() {
    std::vector<uint8_t> bytes(kCharacterSetupHeader,
                               kCharacterSetupHeader + std::strlen(kCharacterSetupHeader));
    const auto put = [&bytes](uint16_t value) {
        bytes.push_back(static_cast<uint8_t>(value));
        bytes.push_back(static_cast<uint8_t>(value >> 8));
    };
    for (uint16_t hue : g_playerSpeech.speechHues)
        put(hue);
    for (uint16_t hue : g_playerSpeech.emoteHues)
        put(hue);
    // The first place that applies, then the bare name.
    const std::vector<std::string> places = SetupReadPaths();
    if (places.size() > 1 &&
        ClientFiles::ReplaceFile(NativePathOf(places.front()), bytes.data(), bytes.size())) {
        return true;
    }
    return ClientFiles::ReplaceFile(NativePathOf(kCharacterSetupFileName), bytes.data(), bytes.size());
}

// ---- Names ----

int ValidateCharacterName(const char* name) {
    if (name == nullptr || !IsLetter(name[0])) return 1;
    const std::string_view text(name);
    // 2. Letters and single separators only.
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsLetter(text[i])) continue;
        if (!IsNameSeparator(text[i]) || IsNameSeparator(text[i - 1])) return 1;
    }
    // 3. Titles the name may not begin with.
    for (const char* prefix : kForbiddenPrefixes) {
        if (EqualsNoCaseAt(text, 0, prefix)) return 1;
    }
    // 4. Forbidden whole words.
    if (HoldsAnyWord(name, kForbiddenTitles) || HoldsAnyWord(name, kForbiddenClientNames) ||
        HoldsAnyWord(name, kForbiddenImpersonation) || HoldsAnyWord(name, kForbiddenObscenities)) {
        return 1;
    }
    return 0;
}

// ---- Time and random numbers ----

// The client never calls it: every clock it uses is the millisecond tick.
void GetUnixTime(int64_t& seconds, int32_t& microseconds) {
    const uint64_t fileTime = Platform::SystemTimeFileTime();
    seconds = static_cast<int64_t>(fileTime / 10000000u) -
              static_cast<int64_t>(Platform::kFileTimeUnixEpochSeconds);
    microseconds = static_cast<int32_t>((fileTime % 10000000u) / 10u);
}

// The client never calls it: every clock it uses is the millisecond tick.
uint64_t GetElapsedMilliseconds() {
    return Platform::SystemTimeFileTime() / 10000u - Platform::kFileTimeUnixEpochSeconds * 1000u;
}

// The client never calls it: the trip-time probes are read and ignored.
bool ComputeClockOffset(int64_t t1, int64_t t2, int64_t t3, int64_t t4) {
    const int64_t delay = (t4 - t1) - (t3 - t2);
    if (delay >= kMaxClockExchangeDelayMs) return false;
    g_clockOffset = ((t2 - t1) + (t3 - t4)) / 2;
    return true;
}

// The client never calls it: the trip-time probes are read and ignored.
int64_t GetClockOffset() { return g_clockOffset; }

namespace {
RandomBelowSource g_randomBelowSource = nullptr;
}  // namespace

int32_t RandomBelow(int32_t n) {
    if (n <= 0) return 0;
    if (g_randomBelowSource != nullptr) return static_cast<int32_t>(((int64_t{g_randomBelowSource(n)} % n) + n) % n);
    return static_cast<int32_t>(RandomEngine()() % static_cast<uint32_t>(n));
}

// Serves tests.
void SetRandomBelowSource(RandomBelowSource source) { g_randomBelowSource = source; }

// The client never calls it: files are found through the search paths.
const std::string& GetStartDirectory() { return g_startDirectory; }

namespace ClientStateInternal {

void ResetForTests() {
    g_initialised = false;
    g_loginSettings = LoginSettings{};
    ForgetLoginChoices();
    g_playerSpeech = PlayerSpeechSettings{};
    SavedPlayerSerial = 0;
    g_sessionInfo = CSessionInfo{};
    g_mapFileMask = 0;
    g_clockOffset = 0;
    std::set_new_handler(nullptr);
}

}  // namespace ClientStateInternal
