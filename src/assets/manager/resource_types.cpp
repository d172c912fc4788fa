// The names of the resource types.
#include "assets/manager/resource_types.h"

namespace {

// Maps a resource type number to its name by direct indexing, so an entry's place in the table is
// its type. The array's size is fixed by kResourceTypeCount: a surplus name fails to compile, but
// a missing one leaves a null at the end.
constexpr const char* kResourceTypeNames[kResourceTypeCount] = {
    "None",                     // 0
    "TextureResource",          // 1
    "TerrainChunk",             // 2
    "TerrainDefinition",        // 3
    "ShaderResource",           // 4
    "StaticObjectChunk",        // 5
    "StaticDataResource",       // 6
    "VisualDefinition",         // 7
    "TerrainTextureResource",   // 8
    "SectorTerrainStatic",      // 9
    "LegacyTerrainDefinition",  // 10
    "AnimationDefinition",      // 11
    "AnimationSequence",        // 12
    "EffectDefinition",         // 13
    "AnimationFrame",           // 14
    "LocalizedString",          // 15
    "AnimationFrameSet",        // 16
    "FileNameAccessedResource", // 17
    "PaperdollFrameSet",        // 18
    "MultiCollections",         // 19
    "CustomHousingPieces",      // 20
    "WaypointInitData",         // 21
    "LegacyTextureData",        // 22
    "FacetDefinition",          // 23
    "BrushMulti",               // 24
    "AnimationLegacyFrameSet",  // 25
    "EnhancedTextureData",      // 26
};

}  // namespace

const char* GetResourceTypeName(uint32_t type) {
    // The bound is checked before the table is read. A key 0x19000000 has type 25 and gives
    // "AnimationLegacyFrameSet".
    return type < kResourceTypeCount ? kResourceTypeNames[type] : nullptr;
}
