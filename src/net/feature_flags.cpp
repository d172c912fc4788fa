// The server's feature mask and character-list flags, and the answers drawn from them.
#include "net/feature_flags.h"

#include <string>

#include "base/files/file_manager.h"
#include "base/files/path_resolver.h"
#include "base/log.h"
#include "base/log_limit.h"
#include "net/client_files_internal.h"
#include "net/game_connection.h"
#include "net/net_boundary.h"

namespace {

// Bit 1 of the character list's word is the server-stored settings switch, not a flag of this store.
constexpr uint32_t kServerFilesBit = 0x2;
constexpr uint32_t kStoredFlagBits = 0xFFFFu & ~kServerFilesBit;

uint32_t g_featureMask = kInitialFeatureMask;
uint32_t g_characterListFlags = 0;

}  // namespace

void SetFeatureMask(uint32_t mask) { g_featureMask = mask; }
// Serves tests: lets a test read the mask.
uint32_t GetFeatureMask() { return g_featureMask; }
bool IsFeatureEnabled(uint32_t bits) { return (g_featureMask & bits) != 0; }
// The client never calls it: the server's packet sets the whole mask.
void AddFeatureBits(uint32_t bits) { g_featureMask |= bits; }
// The client never calls it: the server's packet sets the whole mask.
void ClearFeatureBits(uint32_t bits) { g_featureMask &= ~bits; }

bool HandleFeatureMask(uint32_t mask) {
    SetFeatureMask(mask);
    // Little-endian, as the start-up reader takes it back.
    const uint8_t bytes[4] = {static_cast<uint8_t>(mask), static_cast<uint8_t>(mask >> 8),
                              static_cast<uint8_t>(mask >> 16), static_cast<uint8_t>(mask >> 24)};
    const std::string path =
        PathResolver::Resolve(std::string(FileManager::getCurrentDir()) + kFeatureFlagsFileName);
    if (ClientFiles::ReplaceFile(path, bytes, sizeof bytes)) return true;
    // The server sends the mask as often as it likes: a folder that refuses the file says so a few times a
    // second.
    static LogLineLimit unwritten("feature flag files not written");
    if (unwritten.Allow())
        LogError("The feature flags could not be written to \"%s\".\n", kFeatureFlagsFileName);
    return false;
}

void SetCharacterListFlags(uint32_t word) {
    g_characterListFlags = word & kStoredFlagBits;
    GetNetBoundary().serverFilesSwitch((word & kServerFilesBit) != 0);
}

bool IsCharacterListFlagSet(int bit) {
    if (bit < 0 || bit > 15) return false;
    return (g_characterListFlags & (1u << bit)) != 0;
}

// Serves tests: the client asks for single bits.
uint32_t GetCharacterListFlags() { return g_characterListFlags; }
bool IsFeature5Enabled() { return IsCharacterListFlagSet(5) || IsDirectServerMode(); }

int GetExpansionLevel() {
    if (IsCharacterListFlagSet(4)) return 1;
    if ((IsCharacterListFlagSet(12) || IsDirectServerMode()) && IsFeatureEnabled(kFeatureLevel7)) return 7;
    if (IsCharacterListFlagSet(6) && IsFeatureEnabled(kFeatureLevel6)) return 6;
    return 5;
}

namespace FeatureFlagsInternal {

void ResetForTests() {
    g_featureMask = kInitialFeatureMask;
    g_characterListFlags = 0;
    GetNetBoundary().serverFilesSwitch.Reset();
}

}  // namespace FeatureFlagsInternal
