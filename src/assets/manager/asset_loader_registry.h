// The loaders by resource type, the default loader that serves every other type, and the raw-bytes
// asset it makes.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "assets/definitions/asset_data.h"
#include "assets/definitions/blob.h"

/// The raw bytes of a file as an asset: its memory size is the blob's size.
class BlobAsset : public CAssetData {
public:
    explicit BlobAsset(SharedPtr<Blob> blob) : blob_(std::move(blob)) {}
    uint32_t GetMemorySize() const override { return blob_ ? blob_->Size() : 0; }
    bool CacheFlag() const override { return true; }
    const uint8_t* GetData() const { return blob_ ? blob_->Data() : nullptr; }
    uint32_t GetSize() const { return GetMemorySize(); }

private:
    SharedPtr<Blob> blob_;
};

/// Serves the types without a loader of their own: a `BlobAsset` of the file (raw mappings).
class DefaultAssetLoader : public AssetLoader {
public:
    SharedPtr<CAssetData> CreateFromBlob(uint32_t assetId, uint32_t resourceKey, const SharedPtr<Blob>& blob) override;
    int GetKind() const override { return 0; }
};

/// A stack of loaders per resource type (the key's top byte): registering pushes on top and the top one
/// serves. Filled at asset-system set-up and only read afterwards.
class AssetLoaderRegistry {
public:
    AssetLoaderRegistry();

    /// Pushes the loader on the type's stack.
    void RegisterLoader(uint8_t type, SharedPtr<AssetLoader> loader);
    /// The top loader of the type's stack when there is one and it is not null; else the default loader.
    /// Never null.
    const SharedPtr<AssetLoader>& GetLoader(uint8_t type) const;
    /// GetKind / IsReady of `GetLoader`.
    int GetKind(uint8_t type) const;
    bool IsReady(uint8_t type) const;
    /// The depth of the type's stack (0 when none).
    size_t GetLoaderCount(uint8_t type) const;
    /// Removes the top loader when it answers GetKind 0, so that a packed loader under it serves. Answers
    /// whether the type has a stack.
    bool PopRawLoader(uint8_t type);

private:
    std::map<uint8_t, std::vector<SharedPtr<AssetLoader>>> stacks_;
    SharedPtr<AssetLoader> defaultLoader_;
};
