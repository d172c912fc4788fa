// Resource types and keys: every typed asset is named by an asset id and a resource key whose top byte
// is the resource type.
#pragma once

#include <cstdint>

/// Types 0 to 26 have names; a key's top byte may hold any value.
inline constexpr uint32_t kResourceTypeCount = 27;

// The types whose loaders the client registers.
inline constexpr uint8_t kObjectDefinitionType = 6;
inline constexpr uint8_t kLegacyTerrainType = 10;
inline constexpr uint8_t kAnimationSequenceType = 12;
inline constexpr uint8_t kMultiCollectionType = 19;
inline constexpr uint8_t kLegacyFrameSetType = 25;

/// Bits 24 to 31 of a resource key.
constexpr uint8_t ResourceTypeOf(uint32_t resourceKey) { return static_cast<uint8_t>(resourceKey >> 24); }
/// Bits 0 to 23 of a resource key.
constexpr uint32_t ResourceNumberOf(uint32_t resourceKey) { return resourceKey & 0xFFFFFF; }
/// The key of a type and resource number (the client's requests use number 0).
constexpr uint32_t MakeResourceKey(uint8_t type, uint32_t number = 0) {
    return static_cast<uint32_t>(type) << 24 | (number & 0xFFFFFF);
}

/// The program's name of a type ("None", "TextureResource", ...); null for 27 and above.
const char* GetResourceTypeName(uint32_t type);
