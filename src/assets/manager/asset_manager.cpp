// The asset manager: requests, fetches, the raw file loads and the asset system's shutdown.
#include "assets/manager/asset_manager.h"

#include <cstring>
#include <memory>

#include "assets/archive/file_layer.h"
#include "assets/manager/asset_fetch_statistics.h"
#include "assets/manager/asset_map.h"
#include "base/threads/hires_timer.h"

namespace {

// From the asset-system set-up to the end of the program.
std::unique_ptr<AssetManager> g_assetManager;

/// The facet packages and their alternatives, in swap order.
constexpr const char* kFacetPackagePairs[][2] = {
    {"facet0.kzp", "facet0x.kzp"},
    {"facet1.kzp", "facet1x.kzp"},
    {"facet2.kzp", "facet2x.kzp"},
    {"facet5.kzp", "facet5x.kzp"},
};

constexpr const char* kPreCacheListPath = "Data/PreCacheList.dat";

// Turns a missing name into an empty string, so the result can be passed to a "%s" format.
const char* TypeName(uint8_t type) {
    const char* name = GetResourceTypeName(type);
    return name != nullptr ? name : "";
}

bool LoadWholeFile(OpenFileMode mode, const std::string& path, SharedPtr<Blob>& blob) {
    std::unique_ptr<MemoryFile> file = OpenFile(mode, path);
    // On failure the caller's blob is left untouched; on success it is replaced by a new one that
    // takes over the stream.
    if (!file) return false;
    blob = std::make_shared<Blob>();
    blob->TakeFromStream(std::move(file));
    return true;
}

}  // namespace

AssetManager::AssetManager() = default;

void AssetManager::RequestAssets(AssetRequest& request) {
    for (const AssetRequest::Item& item : request.GetItems()) {
        SharedPtr<CAssetData> asset = GetAsset(item.assetId, item.resourceKey, false);
        // The status is worked out before the asset is moved into the result, since the moved-from
        // pointer would be empty.
        const uint32_t status = asset ? 0 : 1;
        request.AppendResult({item.assetId, item.resourceKey, std::move(asset), status});
    }
}

bool AssetManager::GetFileMapping(uint32_t assetId, uint32_t resourceKey, FileMapping& mapping,
                                  ErrorText* errorText) const {
    // On failure the reports go from the specific cause to the general one, and the callers add
    // their own after these.
    if (FindAssetFileMapping(assetId, resourceKey, mapping)) return true;
    ReportDefinitionError(errorText, "Failed to acquire file mapping for resource (type %d, number %d)",
                          ResourceTypeOf(resourceKey), static_cast<int>(ResourceNumberOf(resourceKey)));
    ReportDefinitionError(errorText, "Failed to load asset #%d from disk", static_cast<int>(assetId));
    ReportDefinitionError(errorText, "Failed to get filemapping");
    return false;
}

bool AssetManager::LoadAssetFile(uint32_t assetId, uint32_t resourceKey, SharedPtr<Blob>& blob,
                                 ErrorText* errorText) const {
    FileMapping mapping;
    if (!GetFileMapping(assetId, resourceKey, mapping, errorText)) return false;
    bool loaded = false;
    // A packed mapping's path is used as it stands, while a raw one gets the root path in front.
    // The messages name the mapped path without the root in both cases.
    if (mapping.packed != 0) {
        loaded = LoadPackedFile(mapping.path, blob);
        if (!loaded)
            ReportDefinitionError(errorText, "Failed to load file %s from packed archive (.kzp file).\n",
                                  mapping.path.c_str());
    } else {
        loaded = LoadFile(rootPath_ + mapping.path, blob);
        if (!loaded) ReportDefinitionError(errorText, "Failed to load file %s.\n", mapping.path.c_str());
    }
    if (!loaded)
        ReportDefinitionError(errorText, "Failed to load %s asset from file %s", TypeName(ResourceTypeOf(resourceKey)),
                              mapping.path.c_str());
    return loaded;
}

SharedPtr<CAssetData> AssetManager::GetAsset(uint32_t assetId, uint32_t resourceKey, bool skipCache) {
    // 1. A held entry answers, a failure included.
    SharedPtr<CAssetData> asset;
    // `Find` also returns true for a held failure, so an empty asset is returned here without
    // another attempt. Hits leave before the timer starts and do not count as fetches.
    if (!skipCache && cache_.Find(assetId, resourceKey, asset)) return asset;

    // 2. Map, archives and the type's loader.
    const int64_t started = GetHiResMilliseconds();
    const uint8_t type = ResourceTypeOf(resourceKey);
    const SharedPtr<AssetLoader>& loader = loaders_.GetLoader(type);
    ErrorText errorText;
    errorText.Begin();
    // A ready loader is handed the file's bytes, read here. Otherwise only the mapping is resolved
    // and the loader gets the path to work from. Every failure in either branch leaves `asset`
    // empty, and the code after the branch relies on that.
    if (loader->IsReady()) {
        SharedPtr<Blob> blob;
        const bool loaded = LoadAssetFile(assetId, resourceKey, blob, &errorText);
        if (!loaded) {
            ReportDefinitionError(&errorText, "Failed to load blob from disk");
        } else if (!blob) {
            ReportDefinitionError(&errorText, "network request not yet supported");
        } else {
            asset = loader->CreateFromBlob(assetId, resourceKey, blob);
            if (!asset) ReportDefinitionError(&errorText, "Failed to create instance from blob");
        }
    } else {
        FileMapping mapping;
        if (GetFileMapping(assetId, resourceKey, mapping, &errorText)) {
            asset = loader->CreateFromFile(assetId, resourceKey, mapping.path);
            if (!asset)
                ReportDefinitionError(&errorText, "Failed to create instance from file %s", mapping.path.c_str());
        }
    }
    if (!asset)
        ReportDefinitionError(&errorText, "Failed to get asset: resource type %u, asset id %u, resource number %u",
                              static_cast<unsigned>(type), assetId, ResourceNumberOf(resourceKey));

    // 3. Into the cache, then into the fetch statistics.
    {
        // Taken only after the load, so a slow read does not hold it. `Insert` takes the cache's
        // lock inside this one, which is the required order. The statistics have no lock of their
        // own and are updated under this one.
        ScopedCriticalSection hold(managerLock_);
        cache_.Insert(assetId, resourceKey, asset);
        const int64_t elapsed = GetHiResMilliseconds() - started;
        // A difference below zero is counted as 0; cast directly, -1 would become 4294967295 ms
        // and spoil the totals and the longest time.
        GetAssetFetchStatistics().AddFetch(type, static_cast<uint32_t>(elapsed > 0 ? elapsed : 0));
    }
    return asset;
}

bool AssetManager::LoadPackedFile(const std::string& path, SharedPtr<Blob>& blob) {
    return LoadWholeFile(OpenFileMode::kArchivesOnly2, path, blob);
}

bool AssetManager::LoadFile(const std::string& path, SharedPtr<Blob>& blob) {
    return LoadWholeFile(OpenFileMode::kArchivesOnly, path, blob);
}

void AssetManager::Reset() {
    // Held assets and failures came from the old map, so they must go, or `GetAsset` would keep
    // answering from them. Assets that callers still hold stay alive.
    cache_.Clear();
    LoadAssetMap();
}

void AssetManager::Shutdown() {
    cache_.Clear();
    // The registry is created when the packages are mounted, so it can be absent if the manager is
    // shut down before that.
    if (AssetMapRegistry* maps = GetAssetMapRegistry()) maps->ClearMaps();
    UnmountAllArchives();
    stringDictionary_.clear();
    DestroyAssetMapRegistry();
}

uint32_t AssetManager::SubmitRequest(AssetRequest& request) {
    RequestAssets(request);
    // The requests have already run by now, so the results are complete when the caller receives
    // the number.
    return ++requestCounter_;
}

bool AssetManager::IsCached(uint32_t assetId, uint32_t resourceKey) const { return cache_.Contains(assetId, resourceKey); }

void AssetManager::PreCacheAssets() {
    SharedPtr<Blob> list;
    if (!LoadFile(kPreCacheListPath, list) || !list) return;
    // The division drops an incomplete record at the end: 20 bytes give 2 records, and an empty
    // list gives none.
    const uint32_t count = list->Size() / 8;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t pair[2];
        // Copying the bytes avoids reading integers through a pointer that may not be aligned for
        // them.
        std::memcpy(pair, list->Data() + 8 * static_cast<size_t>(i), sizeof pair);
        // Passing true also retries pairs held as failures. The returned pointer is dropped at
        // once; the cache's reference keeps the asset.
        GetAsset(pair[0], pair[1], true);
    }
}

void AssetManager::SwitchFacetPackages(bool alternative) {
    for (const auto& pair : kFacetPackagePairs) {
        // With the flag set, "facet0.kzp" is unmounted and "facet0x.kzp" mounted; with it clear,
        // the reverse.
        const char* unmount = alternative ? pair[0] : pair[1];
        const char* mount = alternative ? pair[1] : pair[0];
        UnmountArchive(rootPath_ + unmount);
        MountArchive(rootPath_ + mount);
    }
    // Runs after the last swap, so the asset map is read from the complete new set of packages and
    // nothing cached from the old ones remains.
    Reset();
}

void AssetManager::Update() {
    // The pass limits its own rate, whereas the frame below is closed on every call; calling this
    // once per frame gives the per-frame figures their meaning.
    cache_.RunPass();
    GetAssetFetchStatistics().EndFrame();
}

AssetManager* GetAssetManager() { return g_assetManager.get(); }

AssetManager& CreateAssetManager() {
    // A second call returns the existing manager with its cache, loaders and settings unchanged.
    if (!g_assetManager) g_assetManager = std::make_unique<AssetManager>();
    return *g_assetManager;
}

void DestroyAssetManager() {
    if (!g_assetManager) return;
    // Must come before the manager is destroyed: the archives and the asset map registry live
    // outside it, and its destructor releases only its own members.
    g_assetManager->Shutdown();
    g_assetManager.reset();
}
