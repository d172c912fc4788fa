// The asset map registry and the loading of "Data/assetmap.xml".
#include "assets/manager/asset_map.h"

#include <tinyxml2.h>

#include <memory>

#include "assets/definitions/blob.h"
#include "assets/definitions/definition_error.h"
#include "assets/manager/asset_manager.h"
#include "assets/manager/asset_maps.h"

namespace {

// From the asset-system set-up to its shutdown.
std::unique_ptr<AssetMapRegistry> g_assetMapRegistry;

}  // namespace

// As the one virtual member that is not pure, the destructor defined here is where common
// compilers anchor the class's vtable.
AssetMap::~AssetMap() = default;

// The order of these three calls is the lookup priority. A pattern record without pattern match
// answers for any asset id of its type and kind, so for such a type the simple and bitmask maps
// are not asked.
AssetMapRegistry::AssetMapRegistry(const AssetLoaderRegistry& loaders) {
    maps_.push_back(std::make_shared<PatternAssetMap>(loaders));
    maps_.push_back(std::make_shared<SimpleAssetMap>(loaders));
    maps_.push_back(std::make_shared<BitmaskAssetMap>(loaders));
}

void AssetMapRegistry::AddMap(SharedPtr<AssetMap> map) {
    // A null map is dropped here because the lookup, clear and parse loops call through each
    // pointer without a check.
    if (map) maps_.push_back(std::move(map));
}

bool AssetMapRegistry::Lookup(uint32_t assetId, uint32_t resourceKey, FileMapping& mapping) const {
    for (const auto& map : maps_) {
        if (map->Resolve(assetId, resourceKey, mapping)) return true;
    }
    return false;
}

void AssetMapRegistry::ClearMaps() {
    for (const auto& map : maps_) map->Clear();
}

bool AssetMapRegistry::ParseMapText(const char* text, size_t size) {
    tinyxml2::XMLDocument document;
    // Null text is parsed as an empty document, which tinyxml2 reports as an error, so it ends in
    // false like malformed XML.
    document.Parse(text != nullptr ? text : "", text != nullptr ? size : 0);
    // The whole text is parsed before an element reaches a map, so a syntax error near the end
    // changes nothing.
    if (document.Error()) return false;
    const tinyxml2::XMLElement* root = document.RootElement();
    if (root == nullptr) return true;
    for (const tinyxml2::XMLElement* element = root->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        const std::string_view name = element->Name();
        bool taken = false;
        for (const auto& map : maps_) {
            if (map->ParseElement(name, *element)) {
                taken = true;
                // An element belongs to the first map that takes it; going on could store it
                // twice.
                break;
            }
        }
        // The note goes to the reporter, which keeps nothing.
        if (!taken) ReportDefinitionError(nullptr, "Node %s ignored - no valid mapping found.", element->Name());
    }
    return true;
}

AssetMapRegistry* GetAssetMapRegistry() { return g_assetMapRegistry.get(); }

AssetMapRegistry& CreateAssetMapRegistry(const AssetLoaderRegistry& loaders) {
    // With a registry already present, `loaders` is ignored and the maps keep the reference they
    // were made with.
    if (!g_assetMapRegistry) g_assetMapRegistry = std::make_unique<AssetMapRegistry>(loaders);
    return *g_assetMapRegistry;
}

void DestroyAssetMapRegistry() { g_assetMapRegistry.reset(); }

void LoadAssetMap() {
    AssetMapRegistry* registry = GetAssetMapRegistry();
    if (registry == nullptr) return;
    // Clearing comes before the load, so mappings from an earlier file cannot mix with the new
    // ones.
    registry->ClearMaps();
    SharedPtr<Blob> blob;
    if (!AssetManager::LoadFile(kAssetMapPath, blob) || !blob) return;
    blob->NullTerminate();
    registry->ParseMapText(reinterpret_cast<const char*>(blob->Data()), blob->Size());
}

bool FindAssetFileMapping(uint32_t assetId, uint32_t resourceKey, FileMapping& mapping) {
    const AssetMapRegistry* registry = GetAssetMapRegistry();
    return registry != nullptr && registry->Lookup(assetId, resourceKey, mapping);
}
