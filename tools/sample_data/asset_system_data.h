// The sample install's asset system package "MainMisc.kzp": the asset map "Data/assetmap.xml" and the
// legacy terrain definitions it maps.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace SampleData {

inline constexpr const char* kMainMiscPackage = "MainMisc.kzp";

/// A legacy terrain definition of the sample: a land graphic of the sample maps, mapped raw by a
/// simplemap element to its XML file in the package.
struct SampleTerrain {
    uint32_t id;
    const char* name;
    uint32_t textureMap;
    const char* flag;    ///< one flag element, or null
    uint64_t flags;      ///< what that flag element is worth
    const char* path;
};
inline constexpr SampleTerrain kSampleTerrains[] = {
    {0x03, "grass", 1, nullptr, 0, "Data/LegacyTerrain/grass.xml"},
    {0xA8, "water", 2, "wet", 0x80, "Data/LegacyTerrain/water.xml"},
};

/// A packed pattern map of the sample: directory + asset id padded to 8 digits + ".bin".
struct SamplePatternMap {
    uint8_t resourceType;
    const char* directory;
};
inline constexpr SamplePatternMap kSamplePatternMaps[] = {
    {6, "Build/ObjectDefinition/"},
    {12, "Build/AnimationSequence/"},
    {19, "Build/MultiCollection/"},
    {25, "Build/AnimationLegacyFrameSet/"},
};
inline constexpr uint32_t kSamplePatternPadding = 8;
inline constexpr const char* kSamplePatternSuffix = ".bin";

/// The text of "Data/assetmap.xml".
std::string AssetMapText();
/// Writes "MainMisc.kzp" into the install folder; false when it cannot be written.
bool WriteAssetSystemData(const std::filesystem::path& folder);

}  // namespace SampleData
