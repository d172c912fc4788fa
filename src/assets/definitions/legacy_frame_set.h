// Legacy frame sets (resource type 25): the frame images of a body's action in one blob, which the mobile
// animation frames search by action and frame number.
#pragma once

#include <cstdint>

#include "assets/definitions/asset_data.h"
#include "assets/definitions/blob.h"

/// The container keeps its blob for its whole life; `GetData` points at the blob's first byte and stays
/// valid as long as the frame set does. Its three header values are the blob's first three u32.
class LegacyFrameSet : public CAssetData {
public:
    explicit LegacyFrameSet(SharedPtr<Blob> blob);

    /// The third header value + 28.
    uint32_t GetMemorySize() const override { return headerValues[2] + 28; }
    bool CacheFlag() const override { return true; }

    /// The blob's bytes (null for an empty blob) and their count.
    const uint8_t* GetData() const { return data_; }
    uint32_t GetSize() const { return blob_ ? blob_->Size() : 0; }

    uint32_t headerValues[3] = {};

private:
    const uint8_t* data_ = nullptr;
    SharedPtr<Blob> blob_;
};

/// Keeps the blob and reads the three header values; a blob too short for them is reported into the error
/// text and the values it could not read stay 0. Never null.
SharedPtr<LegacyFrameSet> ReadLegacyFrameSet(const SharedPtr<Blob>& blob, ErrorText* errorText);

/// The loader of resource type 25 (packed mappings).
class LegacyFrameSetLoader : public AssetLoader {
public:
    /// Empty without a blob; otherwise the frame set, complete or not.
    SharedPtr<CAssetData> CreateFromBlob(uint32_t assetId, uint32_t resourceKey, const SharedPtr<Blob>& blob) override;
    int GetKind() const override { return 1; }
};
