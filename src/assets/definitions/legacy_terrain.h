// Legacy terrain definitions (resource type 10): one land-tile type read from a small XML text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "assets/definitions/asset_data.h"
#include "assets/definitions/definition_error.h"

namespace tinyxml2 {
class XMLDocument;
}

/// One land-tile type: its name, id, texture map and the tile-type flags its definition names.
class LegacyTerrainDefinition : public CAssetData {
public:
    /// 56 + the length of the name.
    uint32_t GetMemorySize() const override;
    bool CacheFlag() const override { return true; }

    uint64_t typeFlags = 0;
    std::string name;
    uint32_t id = 0;
    uint32_t textureMap = 0;
};

/// One entry of the flag-name table.
struct TerrainFlagName {
    const char* name;
    uint64_t value;
};
/// The 41 flag names, matched exactly (letter case counts) in this order.
extern const TerrainFlagName kTerrainFlagNames[41];
/// The value of the first table entry named exactly `name`; 0 when none is.
uint64_t LookupTerrainFlag(std::string_view name);

/// Builds the definition from a parsed document: the root's first "terrainType" child with its
/// attributes "name", "id" and "texMap" (each reported when missing or not a number) and the child
/// elements of its "typeFlags" child, whose names are looked up in the flag table. Never null.
SharedPtr<LegacyTerrainDefinition> BuildLegacyTerrainDefinition(const tinyxml2::XMLDocument& document,
                                                                ErrorText* errorText);
/// Loads and parses the XML file at a disk path and builds the definition from it;
/// empty when the file is missing or not well-formed.
/// The client never calls it: terrain definitions come through the asset manager as blobs.
SharedPtr<LegacyTerrainDefinition> LoadLegacyTerrainFile(const std::string& path, ErrorText* errorText);

/// The loader of resource type 10 (raw mappings).
class LegacyTerrainLoader : public AssetLoader {
public:
    /// Empty without a blob. Otherwise the blob gets a terminating zero and is parsed as one XML document:
    /// a document that is not well-formed gives an empty result ("Bad XML: %s"); else the definition,
    /// complete or not.
    SharedPtr<CAssetData> CreateFromBlob(uint32_t assetId, uint32_t resourceKey, const SharedPtr<Blob>& blob) override;
    int GetKind() const override { return 0; }
};
