// Test fixture writers of the asset system's records: effect records (little-endian, as definitions
// embed them) and legacy terrain definitions (XML).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

/// Little-endian field writers.
void PutLe(std::string& out, uint64_t value, int bytes);
std::string LeU32(uint32_t value);

// Effect records: the u32 kind, then the kind's body. Fields that the readers do not test are zero.
// Lists are given as their effects' bytes.

/// u32 count, then the effects.
std::string EffectListBytes(const std::vector<std::string>& effects);
/// u32 count, then {u32 key, effect list} entries.
std::string KeyedEffectListsBytes(const std::vector<std::pair<uint32_t, std::vector<std::string>>>& lists);
std::string Effect0();                                                       ///< 32 bytes
std::string Effect1();                                                       ///< 12 bytes
std::string Effect2(const std::vector<std::string>& effects);               ///< 8 + the effects
std::string Effect7();                                                       ///< 20 bytes
std::string Effect10(const std::vector<std::string>& list, uint8_t synchronized = 1);
std::string Effect11(const std::vector<std::pair<uint32_t, std::vector<std::string>>>& lists);
std::string Effect12(uint8_t propertyBased, const std::vector<std::string>& list,
                     const std::vector<std::pair<uint32_t, std::vector<std::string>>>& lists);
std::string Effect15();                                                      ///< 28 bytes
std::string Effect16(const std::vector<std::pair<float, std::vector<std::string>>>& entries);
std::string Effect17(const std::vector<std::string>& list);
/// A kind number alone (for kinds that no factory takes).
std::string EffectKindOnly(uint32_t kind);

/// A legacy terrain definition: <terrain><terrainType name id texMap><typeFlags><flag/>...</typeFlags>
/// </terrainType></terrain>; flag elements only when `flags` is not empty.
std::string TerrainDefinitionXml(const std::string& name, uint32_t id, uint32_t textureMap,
                                 const std::vector<std::string>& flags);

}  // namespace TestSupport
