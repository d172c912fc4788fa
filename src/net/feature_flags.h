// The server's feature mask (0xB9) and character-list flags (0xA9), and the answers the client draws from
// them.
#pragma once

#include <cstdint>

// Both values come from the servers; program lifetime, main thread only.

/// The file, in the data folder, that keeps the server feature flags between runs.
inline constexpr const char* kFeatureFlagsFileName = "features.kz";

/// The feature mask is 1 until something sets it; start-up replaces it with the saved file's value.
inline constexpr uint32_t kInitialFeatureMask = 1;

/// Feature bits that the client tests.
inline constexpr uint32_t kFeatureAnimationSet2 = 0x08;  ///< with "anim2.idx"/"anim2.mul"
inline constexpr uint32_t kFeatureAnimationSet3 = 0x10;  ///< with "anim3.idx"/"anim3.mul"
inline constexpr uint32_t kFeatureLevel6 = 0x20;
inline constexpr uint32_t kFeatureLevel7 = 0x1000;

void SetFeatureMask(uint32_t mask);
uint32_t GetFeatureMask();
/// True when any of the bits is set in the mask.
bool IsFeatureEnabled(uint32_t bits);
void AddFeatureBits(uint32_t bits);
void ClearFeatureBits(uint32_t bits);

/// The 0xB9 packet's value: replaces the mask and writes the 4 bytes (little-endian) to the feature-flags
/// file in the data folder (`kFeatureFlagsFileName`), which the next start reads back. The file is written
/// to a temporary name and renamed over the old one. False when the file could not be written (the mask
/// is set all the same).
bool HandleFeatureMask(uint32_t mask);

/// Stores bits 0 and 2-15 of the character list's flags word as the fifteen character-list flags and
/// hands bit 1 to the server-stored settings switch (`NetBoundary::serverFilesSwitch`).
void SetCharacterListFlags(uint32_t word);
/// The same operation under the name the frame's texts use.
inline void SetServerFeatureFlags(uint32_t word) { SetCharacterListFlags(word); }
/// One stored flag (bit 0 or 2-15); bit 1 and bits outside 0-15 read as false.
bool IsCharacterListFlagSet(int bit);
/// The stored flags as a word (bit 1 always clear).
uint32_t GetCharacterListFlags();
/// Character-list flag bit 5 (the newer spellbook and body-table forms), or a direct game server.
bool IsFeature5Enabled();
/// The property-list switch: the server sends object property lists (the same flag bit 5, or a direct
/// game server).
inline bool IsPropertyListEnabled() { return IsFeature5Enabled(); }

// Bit 1 of the character list's flags goes to the server-stored settings switch
// (`NetBoundary::serverFilesSwitch`); until that is claimed the bit is dropped.

/// 1 (flag bit 4), 7 ((flag bit 12 or direct-server mode) and feature 0x1000), 6 (flag bit 6 and feature
/// 0x20), else 5.
int GetExpansionLevel();

// Which animation file sets may be read (both files present, the feature bit set): assets/legacy/data_files.h.

namespace FeatureFlagsInternal {
/// Mask 1, no flags, no switch registered (tests).
void ResetForTests();
}  // namespace FeatureFlagsInternal
