// The base of every asset object and the interface of the loaders that build them.
#pragma once

#include <cstdint>
#include <string>

#include "assets/definitions/shared_ptr.h"

class Blob;

/// Base of every asset object that the asset manager hands out and its cache holds.
class CAssetData {
public:
    /// An estimate in bytes of the memory the asset holds; the asset cache adds these up.
    virtual uint32_t GetMemorySize() const = 0;
    virtual ~CAssetData();
    /// Whether the cache's periodic pass may drop the asset once only the cache holds it.
    virtual bool CacheFlag() const = 0;
};

/// Builds the assets of one resource type; one object per registered type.
class AssetLoader {
public:
    virtual ~AssetLoader();
    /// Builds an asset without a blob, from the mapped file's path; every loader of this client
    /// answers an empty pointer.
    virtual SharedPtr<CAssetData> CreateFromFile(uint32_t assetId, uint32_t resourceKey, const std::string& path);
    /// Builds the asset from the file's bytes; an empty pointer when it cannot.
    virtual SharedPtr<CAssetData> CreateFromBlob(uint32_t assetId, uint32_t resourceKey,
                                                 const SharedPtr<Blob>& blob) = 0;
    /// 1 when the type's files are found through packed mappings, 0 through raw ones.
    virtual int GetKind() const = 0;
    /// True when assets are built from blobs (every loader of this client).
    virtual bool IsReady() const { return true; }
};
