// Test fixture writers of the typed definition records (little-endian): object definitions, animation
// sequences, multi collections, legacy frame sets, the string dictionary and the loader configuration.
// Shared by the tests, the fuzz seeds, the benchmarks and the sample install.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "assets/definitions/blob.h"
#include "assets/definitions/object_definition.h"

namespace TestSupport {

/// A string-dictionary index that names no string.
inline constexpr uint32_t kNoStringIndex = 0xFFFFFFFF;

// Object definitions.

struct MaterialRecord {
    uint8_t present = 0;
    uint8_t kind = 0;
    uint32_t name = 0;
    uint8_t parameterCount = 0;  ///< parameters of 17 zero bytes each
    std::vector<uint32_t> values;
    std::vector<float> floats;
};

struct FilterRecord {
    uint8_t kind = 0;
    std::vector<std::pair<uint32_t, uint32_t>> pairs;  ///< kinds 0 and 2
    uint8_t gender = 0;                                ///< kind 1
    uint32_t result = 0;                               ///< kind 1
};

struct ObjectDefinitionRecord {
    uint16_t version = kObjectDefinitionVersion;
    uint32_t name = kNoStringIndex;
    uint32_t baseValue = 0;
    uint8_t floatSelector = 0;
    uint8_t flag2 = 0;
    float float1 = kObjectFloatDefaultK1;
    float float2 = kObjectFloatDefaultK2;
    uint32_t value2 = 0;
    uint32_t colour = kDefaultObjectColour;
    float float3 = 0;
    uint32_t sequenceId = kDefaultAnimationSequenceId;
    uint8_t staffFlag = 0;
    float float4 = kObjectFloatDefaultK1;
    uint32_t value4 = 0;
    float float5 = 0;
    float float6 = 0;
    uint32_t flags = 0;
    uint64_t flags1 = 0;
    uint64_t flags2 = 0;
    uint32_t value7 = kDefaultValue7;
    std::array<uint32_t, 6> block1{};
    std::array<uint32_t, 6> block2{};
    // The eight sections.
    std::vector<std::pair<uint8_t, uint32_t>> properties1;
    std::vector<std::pair<uint8_t, uint32_t>> properties2;
    std::vector<std::pair<uint32_t, uint32_t>> steps;
    std::vector<FilterRecord> filters;
    uint8_t sittingCount = 0;  ///< one record follows unless 0
    std::array<uint32_t, 6> sitting{};
    uint32_t extraValue = 0;
    std::array<MaterialRecord, 4> materials{};
    std::vector<std::string> effects;  ///< each an effect's bytes (support/asset_writers.h)
};

/// The record's bytes; `sectionStarts`, when given, receives the offset of each of the eight sections
/// and then the record's size.
std::string ObjectDefinitionBytes(const ObjectDefinitionRecord& record, std::vector<size_t>* sectionStarts = nullptr);

// Animation sequences.

using DirectionBytes = std::array<int8_t, 8>;
using DirectionShorts = std::array<int16_t, 8>;

struct SequenceActionRecord {
    uint32_t id = 0;
    uint32_t frameCount = 0;
    int32_t redirect = -1;
    float frameRate = 10;
    DirectionBytes valuesA{};
    DirectionBytes valuesB{};
    DirectionShorts offsetsX{};
    DirectionShorts offsetsY{};
    std::vector<std::pair<uint32_t, std::vector<std::string>>> events;  ///< frame, the collection's effects
    std::vector<uint32_t> tags;
};

struct SequenceCollectionRecord {
    struct Movement {
        uint8_t key = 0;
        uint32_t withoutStaff = 0;
        uint32_t withStaff = 0;
    };
    struct EventList {
        int8_t kind = 0;
        uint8_t direction = 255;
        std::vector<uint32_t> frameSets;
    };
    int8_t key = 0;
    int8_t parent = -1;
    uint32_t defaultFrameSet = 0;
    std::vector<std::pair<int8_t, uint32_t>> transitions;
    std::vector<Movement> movements;
    std::vector<EventList> eventLists;
};

struct SequenceRecord {
    uint32_t id = 0;
    DirectionBytes valuesA{};
    DirectionBytes valuesB{};
    DirectionShorts offsetsX{};
    DirectionShorts offsetsY{};
    std::vector<SequenceActionRecord> actions;
    std::vector<SequenceCollectionRecord> collections;
};

std::string AnimationSequenceBytes(const SequenceRecord& record);

// Multi collections.

struct MultiComponentRecord {
    uint16_t graphic = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
    uint8_t flag1 = 0;
    uint8_t flag2 = 0;
    std::vector<uint32_t> names;  ///< string-dictionary indices
};

struct MultiRecord {
    uint32_t id = 0;
    std::vector<MultiComponentRecord> components;
    int64_t declaredCount = -1;  ///< -1 writes the number of components
};

std::string MultiCollectionBytes(const MultiRecord& record);

// Legacy frame sets.

/// One frame of a frame set: a filled rectangle of `colour` (a 555 value) with its anchor at (centreX,
/// centreY).
struct FrameSetFrame {
    uint16_t action = 0;
    uint16_t number = 0;  ///< 1-based over the action's five stored directions
    int16_t centreX = 0;
    int16_t centreY = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t colour = 0x7FFF;
};

/// Three header values (0, 0, the blob's size), the directory (count at 32, offset at 36) of the frames
/// sorted by action and number, then each frame's record: a 512-byte palette, centre x, centre y, width and
/// height, and its runs ended by 0x7FFF7FFF.
std::string LegacyFrameSetBytes(std::vector<FrameSetFrame> frames);

// The string dictionary and the loader configuration.

/// 8 zero bytes, the count (the number of strings unless `declaredCount` is given), the maximum length
/// (the longest string's unless given), then each string as a u16 length and its bytes.
std::string StringDictionaryBytes(const std::vector<std::string>& strings, int64_t declaredCount = -1,
                                  int32_t maximumLength = -1);

/// <config><client><loader resourcetype=".." format=".."/>...</client></config>
std::string LoaderConfigXml(const std::vector<std::pair<std::string, std::string>>& loaders);

/// A blob holding the bytes.
SharedPtr<Blob> BlobFromBytes(const std::string& bytes);

/// The archive entry name of an asset path: lower case.
std::string PackedEntryName(std::string path);
/// directory + the id padded with zeros to `padding` digits + suffix, as a pattern map names a file.
std::string PatternAssetPath(const std::string& directory, uint32_t id, uint32_t padding, const std::string& suffix);

}  // namespace TestSupport
