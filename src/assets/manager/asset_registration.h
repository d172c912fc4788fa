// Bringing the asset system up: the packages it mounts, the string dictionary file, the loader
// configuration file and its packed-format rules; and the legacy item records that object definitions fill.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/definitions/blob.h"

class AssetManager;
class CObjectDefinition;

/// The packages `AssetManager::MountPackages` mounts, in mount order (a later one overrides an earlier one).
inline constexpr const char* kAssetPackages[] = {
    "facet0.kzp", "facet1.kzp", "facet2.kzp", "facet3.kzp", "facet4.kzp", "facet5.kzp", "facet6.kzp",
    "tileart.kzp", "string_dictionary.kzp", "AnimationDefinition.kzp", "TerrainDefinition.kzp",
    "EffectDefinitionCollection.kzp", "AnimationSequence.kzp", "Texture.kzp", "Audio.kzp", "EffectTexture.kzp",
    "LocalizedStrings.kzp", "TerrainChunk.kzp", "RadarMapTexture.kzp", "Interface.kzp", "GameData.kzp",
    "MainMisc.kzp", "LegacyTerrain.kzp", "TerrainTexture.kzp", "SystemTextures.kzp", "Paperdoll.kzp", "Hues.kzp",
    "MultiCollection.kzp", "Shaders.kzp", "Waypoint.kzp", "LegacyTexture.kzp", "facets.kzp", "EnhancedTexture.kzp",
};
/// The packages `MountPackageSet` mounts by their bare names, in mount order: the table above without
/// "LegacyTerrain.kzp", and "LegacyTexture.kzp" earlier, after "Paperdoll.kzp".
inline constexpr const char* kPackageSetPackages[] = {
    "facet0.kzp", "facet1.kzp", "facet2.kzp", "facet3.kzp", "facet4.kzp", "facet5.kzp", "facet6.kzp",
    "tileart.kzp", "string_dictionary.kzp", "AnimationDefinition.kzp", "TerrainDefinition.kzp",
    "EffectDefinitionCollection.kzp", "AnimationSequence.kzp", "Texture.kzp", "Audio.kzp", "EffectTexture.kzp",
    "LocalizedStrings.kzp", "TerrainChunk.kzp", "RadarMapTexture.kzp", "Interface.kzp", "GameData.kzp",
    "MainMisc.kzp", "TerrainTexture.kzp", "SystemTextures.kzp", "Paperdoll.kzp", "LegacyTexture.kzp", "Hues.kzp",
    "MultiCollection.kzp", "Shaders.kzp", "Waypoint.kzp", "facets.kzp", "EnhancedTexture.kzp",
};
/// The animation frame packages, mounted after the others when they exist on disk: "AnimationFrame.kzp",
/// then "AnimationFrame1.kzp" to "AnimationFrame9.kzp".
std::vector<std::string> AnimationFramePackageNames();

inline constexpr const char* kStringDictionaryPath = "Build/StringDictionary/string_dictionary.bin";
inline constexpr const char* kLoaderConfigPath = "AssetLoaderConfig.xml";

/// The string dictionary file (little-endian): 8 bytes not interpreted, u32 count, u16 maximum length,
/// then count records of a u16 length and that many bytes of text.
inline constexpr uint32_t kStringDictionaryHeaderBytes = 14;

/// Appends the strings of a dictionary file to `strings`, in file order. Each string is read by its own
/// length (the declared maximum is not relied on) and ends at its first zero byte; the reading stops at the
/// first record that does not fit, which is reported into the error text.
void ReadStringDictionary(const Blob& blob, std::vector<std::string>& strings, ErrorText* errorText);

/// The format rules of the packed-format table. Raw: the type's entry becomes 1 for types 16, 18 and 25,
/// 0 otherwise. Packed: 1 for types 1, 3, 6, 8, 9, 11, 12, 13, 16, 18, 19, 20, 21, 22, 23 and 25, 0 otherwise.
uint32_t RawFormatRule(uint32_t type);
uint32_t PackedFormatRule(uint32_t type);

/// Applies the "loader" elements of a loader configuration text to the manager's packed-format table: the
/// root element "config", its "client" (or, in editor mode, "editor") children in order, and their "loader"
/// children with "resourcetype" (1-26 or "all") and "format" ("raw" or "packed"). A missing attribute or a
/// value outside these ends the reading there; what was applied stays. False when the text is not
/// well-formed or its root is not "config".
bool ApplyLoaderConfiguration(AssetManager& manager, const char* text, size_t size, bool editorMode);

// The client never calls these: its set-up mounts the packages once, and they stay until shutdown.
/// Stores the root path and mounts 32 packages by their bare names (not LegacyTerrain.kzp), then, as
/// `AssetManager::MountPackages`, the animation frame packages and the asset map. Creates the manager when
/// there is none.
void MountPackageSet(const std::string& rootPath);
/// `AssetManager::Reset` of the manager, when there is one.
void ResetAssetSystem();
/// Creates the manager when there is none.
AssetManager& EnsureAssetManager();

/// An entry of the item tile data, in its field order.
struct LegacyItemRecord {
    uint64_t flags = 0;
    uint8_t weight = 0;
    uint8_t quality = 0;
    uint32_t quantity = 0;
    uint16_t appearance = 0;
    uint16_t hue = 0;
    uint16_t value = 0;
    uint8_t height = 0;
    char name[20] = {};
};
/// Fills the entry from the object definition of the graphic id (nothing when there is none).
/// The client never calls it: its item tile data come from "tiledata.mul".
void GetLegacyItemRecord(uint32_t graphicId, LegacyItemRecord& entry);
/// Fills the entry from a definition: the flags always, every other field only from a property the
/// definition has (quality falls back to slot, quantity to acwc), and the name cut to 19 bytes. Nothing for
/// a null definition.
void FillLegacyItemRecord(const CObjectDefinition* definition, LegacyItemRecord& entry);
