// The asset map: in which file an asset lives. Three kinds of map read from "Data/assetmap.xml" answer
// a lookup by asset id and resource key with a path and whether it is packed or raw.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assets/definitions/asset_data.h"

namespace tinyxml2 {
class XMLElement;
}
class AssetLoaderRegistry;

/// Where one asset lives. `packed` 1: the path is looked up in the archives as it is; 0: the manager's
/// root path goes in front of it.
struct FileMapping {
    uint32_t assetId = 0;
    uint32_t resourceKey = 0;
    uint8_t resourceType = 0;
    std::string path;
    uint32_t packed = 0;
};

/// One kind of map. A map consults only mappings whose packed flag equals the kind of the requested
/// type (GetKind of the type's current loader), so that the loader decides whether a packed or a raw
/// mapping of an asset is used.
class AssetMap {
public:
    virtual ~AssetMap();
    virtual bool Resolve(uint32_t assetId, uint32_t resourceKey, FileMapping& mapping) const = 0;
    /// Forgets every mapping.
    virtual void Clear() = 0;
    /// Takes an element of this map's kind (true) and stores its mapping rule; false for any other.
    virtual bool ParseElement(std::string_view elementName, const tinyxml2::XMLElement& element) = 0;
};

/// The maps in lookup order: a pattern map, a simple map and a bitmask map. Filled on the set-up thread
/// before any lookup and only read afterwards.
class AssetMapRegistry {
public:
    /// The maps ask `loaders` for the kind of a type; it must outlive the registry.
    explicit AssetMapRegistry(const AssetLoaderRegistry& loaders);

    /// Appends a map after the others. Serves tests: the registry makes its three maps itself, and a test
    /// puts a map of its own behind them.
    void AddMap(SharedPtr<AssetMap> map);
    /// Asks the maps in order and stops at the first that resolves.
    bool Lookup(uint32_t assetId, uint32_t resourceKey, FileMapping& mapping) const;
    /// Clears every map.
    void ClearMaps();
    /// Parses an XML text and offers each child element of its root (any name) to every map in order;
    /// an element that no map takes is passed over. False when the text is not well-formed XML (the maps
    /// keep what they had).
    bool ParseMapText(const char* text, size_t size);
    const std::vector<SharedPtr<AssetMap>>& GetMaps() const { return maps_; }

private:
    std::vector<SharedPtr<AssetMap>> maps_;
};

/// The path of the asset map in the archives.
inline constexpr const char* kAssetMapPath = "Data/assetmap.xml";

/// The process-wide registry: null until created and after `AssetManager::Shutdown`.
AssetMapRegistry* GetAssetMapRegistry();
/// Creates the process-wide registry with its three maps when there is none.
AssetMapRegistry& CreateAssetMapRegistry(const AssetLoaderRegistry& loaders);
void DestroyAssetMapRegistry();
/// Clears every map of the process-wide registry and loads "Data/assetmap.xml" from the archives into
/// them; a file that cannot be loaded leaves them empty. Nothing without a registry.
void LoadAssetMap();
/// A lookup in the process-wide registry; false when there is none.
bool FindAssetFileMapping(uint32_t assetId, uint32_t resourceKey, FileMapping& mapping);
