// The sample install's asset system packages: "MainMisc.kzp" with the asset map "Data/assetmap.xml", the
// loader configuration and the legacy terrain definitions it maps; the string dictionary, the object
// definitions, the animation sequence, the multi collection and the frame sets of body 401.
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
/// Writes "MainMisc.kzp" and the definition packages below into the install folder; false when one cannot
/// be written.
bool WriteAssetSystemData(const std::filesystem::path& folder);

// The typed definitions of the sample, each in the package the asset system mounts for its kind.

inline constexpr const char* kStringDictionaryPackage = "string_dictionary.kzp";
inline constexpr const char* kObjectDefinitionPackage = "tileart.kzp";
inline constexpr const char* kAnimationSequencePackage = "AnimationSequence.kzp";
inline constexpr const char* kMultiCollectionPackage = "MultiCollection.kzp";
inline constexpr const char* kAnimationFramePackage = "AnimationFrame.kzp";

/// The string dictionary, by index.
inline constexpr const char* kSampleStrings[] = {"", "figure", "human", "chair", "small house", "floor", "wall"};

/// Definition 401 shows appearance 401; the body definition of body 401 names sequence 401; the seat
/// holds sitting data.
inline constexpr uint32_t kSampleFigure = 401;
inline constexpr uint32_t kSampleBodyDefinition = 10000401;
inline constexpr uint32_t kSampleSequence = 401;
inline constexpr uint32_t kSampleSeat = 4634;
/// A second seat, a bench whose back is never drawn again over its sitter; the same sitting data but for
/// the draw flag, which the bench sets and the chair leaves clear: the chair's near half is drawn again over
/// its sitter and the bench's is not, whatever the flag says.
inline constexpr uint32_t kSampleBench = 11749;
inline constexpr uint32_t kSampleSeatFacings = 0x45;  ///< directions 0, 2 and 6 (bit d for facing d); no bit 0x10
inline constexpr uint32_t kSampleSeatSitting[6] = {kSampleSeatFacings, 0, 0, 0, 4, 8};
inline constexpr uint32_t kSampleBenchDrawFlag = 1;

/// The collections of sequence 401 by the keys of the situations a mobile is drawn in (peace, combat).
inline constexpr int8_t kSampleCombatCollection = 0;
inline constexpr int8_t kSamplePeaceCollection = 1;

/// The actions of sequence 401: stand and walk, and run as a redirect to walk.
struct SampleAction {
    uint32_t id;
    uint32_t frameCount;
    int32_t redirect;
    float frameRate;
};
inline constexpr SampleAction kSampleActions[] = {{0, 4, -1, 8.0F}, {1, 8, -1, 16.0F}, {2, 0, 1, 0.0F}};

/// One multi: a floor of 3 x 3 tiles with a wall along its north edge.
inline constexpr uint32_t kSampleMulti = 100;
inline constexpr uint32_t kSampleMultiComponents = 12;

/// The frame sets of appearance 401, one per playable action: asset (401 << 8) + action.
constexpr uint32_t SampleFrameSetId(uint32_t action) { return (kSampleFigure << 8) + action; }
inline constexpr uint16_t kSampleFrameWidth = 14;
inline constexpr uint16_t kSampleFrameHeight = 32;

}  // namespace SampleData
