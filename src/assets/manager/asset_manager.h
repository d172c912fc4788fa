// The asset manager: turns a request for assets, named by asset id and resource key, into typed asset
// objects, from its cache or through the asset map, the mounted archives and the type's loader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/definitions/asset_data.h"
#include "assets/definitions/blob.h"
#include "assets/manager/asset_cache.h"
#include "assets/manager/asset_loader_registry.h"
#include "assets/manager/resource_types.h"
#include "base/threads/critical_section.h"

struct FileMapping;

/// The pairs a caller asks for, in the order added, and one result per pair in the same order.
class AssetRequest {
public:
    struct Item {
        uint32_t assetId = 0;
        uint32_t resourceKey = 0;
    };
    struct Result {
        uint32_t assetId = 0;
        uint32_t resourceKey = 0;
        SharedPtr<CAssetData> asset;  ///< empty on failure
        uint32_t status = 0;          ///< 0 the asset is there, 1 it is empty
    };

    void Add(uint32_t assetId, uint32_t resourceKey) { items_.push_back({assetId, resourceKey}); }
    const std::vector<Item>& GetItems() const { return items_; }
    const std::vector<Result>& GetResults() const { return results_; }
    void AppendResult(Result result) { results_.push_back(std::move(result)); }

private:
    std::vector<Item> items_;
    std::vector<Result> results_;
};

/// The process-wide asset manager. Every fetch runs synchronously on the requesting thread (the main
/// thread in this client). Locks, always in this order: the manager lock around a cache insertion, the
/// cache's own lock inside every cache operation; the file layer's disk lock around every file read.
///
/// Failures are not shown or logged: each failure point reports through `ReportDefinitionError`, the
/// caller sees an empty asset and status 1, and the failed pair stays failed in the cache until it is
/// emptied.
class AssetManager {
public:
    AssetManager();
    AssetManager(const AssetManager&) = delete;
    AssetManager& operator=(const AssetManager&) = delete;

    /// For each item in order, `GetAsset` through the cache, appending its result.
    void RequestAssets(AssetRequest& request);
    /// The asset of the pair, empty on failure: from the cache (a held failure included) unless
    /// `skipCache`; else resolved through the asset map, read from the archives and built by the type's
    /// loader, and then stored in the cache, a failure included.
    SharedPtr<CAssetData> GetAsset(uint32_t assetId, uint32_t resourceKey, bool skipCache = false);

    /// The whole file from the mounted archives, as a new blob; false when it is found in none.
    static bool LoadPackedFile(const std::string& path, SharedPtr<Blob>& blob);
    /// The same through the layer's default mode, which also searches only the archives (the asset map,
    /// the loader configuration and raw mappings are loaded this way).
    static bool LoadFile(const std::string& path, SharedPtr<Blob>& blob);

    /// Empties the cache, then clears the asset maps and loads "Data/assetmap.xml" again.
    void Reset();

    // The asset-system set-up (assets/manager/asset_registration.h).

    /// Stores the root path and mounts the 33 packages (a missing one silently skipped), then the animation
    /// frame packages found on disk; creates the asset map registry and loads the asset map.
    void MountPackages(const std::string& rootPath);
    /// Fills the string dictionary from the file in the archives; a file found nowhere leaves it as it was.
    void LoadStringDictionary(const std::string& path);
    /// Sets the packed-format table from the two built-in rules and "AssetLoaderConfig.xml" (the client
    /// passes false), then lets packed loaders serve where the table asks for them.
    void ConfigureLoaders(bool editorMode);
    /// Empties the cache, clears every asset map, unmounts every archive, empties the string dictionary
    /// and destroys the asset map registry. The manager itself stays.
    void Shutdown();

    // The client never calls these: it fetches each asset through `RequestAssets` when it needs it, keeps
    // the packages it mounted at set-up and runs no periodic pass.
    /// `RequestAssets`, then the request counter raised and returned (the first request gets 1).
    uint32_t SubmitRequest(AssetRequest& request);
    /// Whether the cache holds the pair (the entry is not touched).
    bool IsCached(uint32_t assetId, uint32_t resourceKey) const;
    /// Fetches every {u32 asset id, u32 resource key} record of "Data/PreCacheList.dat" past the cache,
    /// in file order, leaving the results in the cache.
    void PreCacheAssets();
    /// Swaps the four facet packages for their alternatives (flag set) or back, then `Reset`.
    void SwitchFacetPackages(bool alternative);
    /// The cache's periodic pass, then the fetch statistics close the frame.
    void Update();

    AssetCache& GetCache() { return cache_; }
    AssetLoaderRegistry& GetLoaderRegistry() { return loaders_; }
    const AssetLoaderRegistry& GetLoaderRegistry() const { return loaders_; }
    /// The strings that definitions name by index, in file order.
    std::vector<std::string>& GetStringDictionary() { return stringDictionary_; }
    const std::vector<std::string>& GetStringDictionary() const { return stringDictionary_; }
    /// Put in front of the path of raw mappings (empty in this client).
    const std::string& GetRootPath() const { return rootPath_; }
    void SetRootPath(std::string rootPath) { rootPath_ = std::move(rootPath); }
    /// The packed-format table: whether a type's files are found through packed mappings.
    bool IsPackedFormat(uint32_t type) const { return type < kResourceTypeCount && packedFormat_[type] == 1; }
    void SetPackedFormat(uint32_t type, uint32_t value) {
        if (type < kResourceTypeCount) packedFormat_[type] = value;
    }

private:
    bool GetFileMapping(uint32_t assetId, uint32_t resourceKey, FileMapping& mapping, ErrorText* errorText) const;
    bool LoadAssetFile(uint32_t assetId, uint32_t resourceKey, SharedPtr<Blob>& blob, ErrorText* errorText) const;

    uint32_t requestCounter_ = 0;
    AssetCache cache_;
    AssetLoaderRegistry loaders_;
    CCriticalSection managerLock_;
    std::vector<std::string> stringDictionary_;
    uint32_t packedFormat_[kResourceTypeCount] = {};
    std::string rootPath_;
};

/// The process-wide manager: null until `CreateAssetManager`.
AssetManager* GetAssetManager();
/// Creates the manager (an empty cache, only the default loader, an empty dictionary and root path)
/// when there is none.
AssetManager& CreateAssetManager();
/// Shuts the manager down and destroys it. Serves tests: the client keeps it to the end.
void DestroyAssetManager();

/// One asset of a pair through a one-item `AssetRequest`, as the type its loader builds: empty when its
/// status is 1, when the asset is of another class, or while there is no manager.
template <typename T>
SharedPtr<T> RequestSingleAsset(uint32_t assetId, uint32_t resourceKey) {
    AssetManager* manager = GetAssetManager();
    if (manager == nullptr) return {};
    AssetRequest request;
    request.Add(assetId, resourceKey);
    manager->RequestAssets(request);
    const AssetRequest::Result& result = request.GetResults().front();
    if (result.status == 1) return {};
    return std::dynamic_pointer_cast<T>(result.asset);
}
