// Settings kept on the server.
#include "frame/server_settings_sync.h"

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "base/files/file_manager.h"
#include "base/files/path_resolver.h"
#include "base/log.h"
#include "base/log_limit.h"
#include "frame/client_config.h"
#include "frame/config_internal.h"
#include "frame/config_keys.h"
#include "frontend/macro_model.h"
#include "game_windows/skill_groups.h"
#include "gumps/desktop_layout.h"
#include "net/client_state.h"
#include "net/game_connection.h"
#include "net/login_flow.h"
#include "net/minor_requests.h"
#include "net/net_options.h"
#include "net/word_lists.h"
#include "platform/clock.h"
#include "platform/file_replace.h"
#include "server_windows/system_message.h"

uint32_t Adler32OfBuffer(const uint8_t* bytes, size_t length) {
    uLong sum = adler32(0L, Z_NULL, 0);
    // zlib takes at most a uInt per call.
    while (length > 0) {
        const auto chunk = static_cast<uInt>(std::min<size_t>(length, 1u << 30));
        sum = adler32(sum, bytes, chunk);
        bytes += chunk;
        length -= chunk;
    }
    return static_cast<uint32_t>(sum);
}

namespace CServerSettingsSync {

namespace {

constexpr uint16_t kDebugHue = 33;
constexpr uint16_t kDebugFont = 3;
/// A received file inflates into a buffer that starts here and doubles up to `kMostFileBytes`.
constexpr size_t kFirstInflateBytes = 8192;

State g_state;
Hooks g_hooks;

/// The file of each slot and whether it lives in "Desktop/common/" (else it is found through the search
/// paths); null for the reserved slots.
struct SlotRow {
    const char* fileName;
    bool common;
};
constexpr SlotRow kSlots[kSlotCount] = {
    {kIgnoreListFileName, false},
    {kObsceneWordListFileName, false},
    {nullptr, false},
    {kConfigFileName, true},
    {nullptr, false},
    {kCharacterSetupFileName, true},
    {nullptr, false},
    {kSkillGroupsFileName, true},
    {nullptr, false},
    {kDesktopFileName, true},
    {nullptr, false},
    {kMacroFileName, true},
    {kConferenceIgnoreListFileName, false},
};

uint32_t Now() { return g_hooks.clock ? g_hooks.clock() : Platform::TickMs(); }
bool ConnectionUp() { return g_hooks.gameConnectionUp ? g_hooks.gameConnectionUp() : IsGameConnectionUp(); }

bool UsableSlot(int slot) { return slot >= 0 && slot < kSlotCount && !IsReservedSlot(slot); }

/// The slot's file, at most one byte past `kMostFileBytes` (so that a larger file shows as one); false
/// when it does not open.
bool ReadSlotFile(int slot, std::vector<uint8_t>& bytes) {
    bytes.clear();
    const std::string name = GetSlotFileName(slot);
    if (name.empty()) return false;
    std::FILE* file = FileManager::open(name.c_str(), "rb");
    if (file == nullptr) return false;
    // In chunks: settings files are small, and a buffer of the largest size would be filled for each.
    uint8_t chunk[4096];
    size_t got = 0;
    while (bytes.size() <= kMostFileBytes && (got = FileManager::read(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    FileManager::close(file);
    if (bytes.size() > kMostFileBytes + 1) bytes.resize(kMostFileBytes + 1);
    return true;
}

/// The native path a received file is written to: where the file manager last opened the name, else the
/// root folder (which the readers search first).
std::string WritePath(const std::string& name) {
    if (const char* known = FileManager::getPathOfName(name.c_str()); known != nullptr) return known;
    return PathResolver::Resolve(std::string(FileManager::getCurrentDir()) + name);
}

bool WriteSlotFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = WritePath(name);
    if (Platform::ReplaceFileContents(path, bytes.data(), bytes.size()) == Platform::ReplaceResult::Written) {
        return true;
    }
    // The settings folders may not exist yet: made once, then one more try.
    const std::string root = FileManager::getCurrentDir();
    std::error_code error;
    std::filesystem::create_directory(PathResolver::Resolve(root + "Desktop"), error);
    std::filesystem::create_directory(PathResolver::Resolve(root + "Desktop/common"), error);
    return Platform::ReplaceFileContents(WritePath(name), bytes.data(), bytes.size()) ==
           Platform::ReplaceResult::Written;
}

/// One-call inflation into a buffer that grows up to `kMostFileBytes`; false when the payload is not a
/// whole zlib stream or inflates past that.
bool Inflate(const uint8_t* data, uint32_t length, std::vector<uint8_t>& out) {
    for (size_t capacity = kFirstInflateBytes; capacity <= kMostFileBytes; capacity *= 2) {
        out.resize(capacity);
        uLongf produced = static_cast<uLongf>(capacity);
        const int result = uncompress(out.data(), &produced, data, static_cast<uLong>(length));
        if (result == Z_OK) {
            out.resize(produced);
            return true;
        }
        if (result != Z_BUF_ERROR) break;
    }
    out.clear();
    return false;
}

void DefaultReload(int slot) {
    switch (slot) {
        case 0:
        case 1:
        case 12:
            LoadObsceneWordList();
            break;
        case 3:
            // At the character list the front end keeps its 640 x 480 game area: a larger game-play size
            // would grow the back buffer under the front end's windows, which the window then shows
            // scaled down. The world entry reads the file again and applies the size.
            ConfigInternal::HoldGameViewSize = !g_worldEntered;
            LoadConfigFile(kConfigFileName, true, ConfigKey::All);
            ConfigInternal::HoldGameViewSize = false;
            break;
        case 5:
            LoadCharacterSetup();
            break;
        case 7:
            LoadSkillGroups();
            break;
        case 11:
            LoadMacros();
            break;
        default:
            break;
    }
}

}  // namespace

State& GetState() { return g_state; }

bool UsesServerFiles() { return g_state.useServerFiles; }

void SetUseServerFiles(bool on) {
    if (RuntimeDebugMsg) {
        char line[64];
        std::snprintf(line, sizeof line, "Client %s use server config files!", on ? "WILL" : "WILL NOT");
        ShowSystemMessage(kDebugHue, kDebugFont, line);
    }
    g_state.useServerFiles = on;
}

uint8_t GetCharacterFlag() { return GetLoginFlow().characterSettingsFlag; }
void SetCharacterFlag(uint8_t flag) { GetLoginFlow().characterSettingsFlag = flag; }

bool IsReservedSlot(int slot) { return slot >= 2 && slot <= 10 && slot % 2 == 0; }
bool IsOddSlot(int slot) { return slot >= 3 && slot <= 11 && slot % 2 == 1; }

std::string GetSlotFileName(int slot) {
    if (slot < 0 || slot >= kSlotCount || kSlots[slot].fileName == nullptr) return {};
    const SlotRow& row = kSlots[slot];
    return row.common ? std::string("Desktop/common/") + row.fileName : std::string(row.fileName);
}

uint32_t FileChecksum(int slot) {
    std::vector<uint8_t> bytes;
    if (!ReadSlotFile(slot, bytes) || bytes.empty()) return 0;
    return Adler32OfBuffer(bytes.data(), bytes.size());
}

bool HasChanged(int slot) {
    if (slot < 0 || slot >= kSlotCount) return false;
    const uint32_t sum = FileChecksum(slot);
    if (sum == g_state.sums[slot]) return false;
    g_state.sums[slot] = sum;
    return true;
}

void UploadSlot(int slot) {
    if (!UsableSlot(slot)) return;
    std::vector<uint8_t> file;
    ReadSlotFile(slot, file);
    std::vector<uint8_t> payload;
    if (!file.empty()) {
        if (file.size() > kMostFileBytes) {
            LogError("Settings file %d (%s) is larger than %zu bytes; not sent to the server\n", slot,
                     GetSlotFileName(slot).c_str(), kMostFileBytes);
            return;
        }
        payload.resize(kMostCompressedBytes);
        uLongf produced = static_cast<uLongf>(payload.size());
        if (compress(payload.data(), &produced, file.data(), static_cast<uLong>(file.size())) != Z_OK) {
            // A file from the server is sent straight back, and may be one that does not compress.
            static LogLineLimit tooLargeCompressed("settings files too large to send compressed");
            if (tooLargeCompressed.Allow())
                LogError(
                    "Settings file %d (%s, %zu bytes) needs more than %zu bytes compressed; not sent to the "
                    "server\n",
                    slot, GetSlotFileName(slot).c_str(), file.size(), kMostCompressedBytes);
            return;
        }
        payload.resize(produced);
    }
    SendSettingsFilePacket(static_cast<uint8_t>(slot), payload.data(), static_cast<uint32_t>(payload.size()));
}

void ReloadSlot(int slot) {
    if (!UsableSlot(slot)) return;
    if (g_hooks.reload) {
        g_hooks.reload(slot);
    } else {
        DefaultReload(slot);
    }
}

void StoreReceivedSlot(uint8_t slot, const uint8_t* data, uint32_t length) {
    // 1.-2. Any receipt restarts the timer; a reserved slot or one past 12 stops there.
    g_state.lastCheck = Now();
    if (!UsableSlot(slot)) return;
    // 3. The file's bytes.
    std::vector<uint8_t> bytes;
    if (length > 0 && !Inflate(data, length, bytes)) {
        static LogLineLimit damaged("settings files from the server that do not inflate");
        if (damaged.Allow())
            LogError("Settings file %d from the server does not inflate (%u bytes); the old file is kept\n",
                     slot, length);
        return;
    }
    // 4.-5. Written whole, the settings folders made when needed.
    const std::string name = GetSlotFileName(slot);
    if (!WriteSlotFile(name, bytes)) {
        static LogLineLimit unwritten("settings files from the server not written");
        if (unwritten.Allow())
            LogError("Settings file %d from the server could not be written to %s\n", slot, name.c_str());
        return;
    }
    // 6.-7. The sum of what was written (an empty file sums to 1), the timer restarted.
    g_state.sums[slot] = Adler32OfBuffer(bytes.data(), bytes.size());
    g_state.lastCheck = Now();
    // 8.-9. Read again; with the character flag set, sent straight back.
    ReloadSlot(slot);
    if (GetCharacterFlag() != 0) UploadSlot(slot);
}

void Update(bool forced) {
    // 1.-2. Nothing without the game connection; between checks only the clock is looked at.
    if (!ConnectionUp()) return;
    if (!g_state.checkDue && !forced) {
        if (Now() - g_state.lastCheck > kCheckIntervalMs) g_state.checkDue = true;
        return;
    }
    // 3. Each slot whose file changed is sent and, unless forced, read again.
    SetCharacterFlag(0);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (IsReservedSlot(slot)) continue;
        const uint32_t sum = FileChecksum(slot);
        if (sum == g_state.sums[slot]) continue;
        g_state.sums[slot] = sum;
        UploadSlot(slot);
        if (!forced) ReloadSlot(slot);
    }
    // 4.
    g_state.checkDue = false;
    g_state.lastCheck = Now();
}

void ClearForLogoutAnswer() {
    g_state.checkDue = false;
    g_state.lastCheck = 0;
    SetCharacterFlag(0);
}

void* PendingQuitToken() { return g_state.pendingQuit; }
void SetPendingQuitToken(void* token) { g_state.pendingQuit = token; }
bool SavePending() { return g_state.savePending; }
void SetSavePending(bool pending) { g_state.savePending = pending; }

void SetHooksForTesting(Hooks hooks) { g_hooks = std::move(hooks); }

void ResetForTesting() {
    g_state = State();
    g_hooks = Hooks();
    SetCharacterFlag(0);
}

}  // namespace CServerSettingsSync
