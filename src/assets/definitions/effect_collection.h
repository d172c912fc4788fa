// Effect collections: every effect of a record kept in read order, and the loader that would read a
// whole file as one collection.
#pragma once

#include <cstdint>
#include <vector>

#include "assets/definitions/asset_data.h"
#include "assets/definitions/effect_factory.h"

/// Effects in read order, empty references included (so that the count is the record's count).
class EffectCollection : public CAssetData {
public:
    /// 20 + 8 per entry.
    uint32_t GetMemorySize() const override;
    bool CacheFlag() const override { return true; }

    uint32_t GetCount() const { return static_cast<uint32_t>(effects_.size()); }
    /// A copy of the reference at the index; empty outside the collection.
    SharedPtr<Effect> GetEffect(uint32_t index) const;
    void Append(SharedPtr<Effect> effect) { effects_.push_back(std::move(effect)); }

private:
    std::vector<SharedPtr<Effect>> effects_;
};

/// A u32 count, then count effects; every result is appended, empty or not. Stops at the first effect
/// whose reading failed; `complete`, when given, tells whether every read fitted. Never null.
SharedPtr<EffectCollection> ReadEffectCollection(const EffectFactoryRegistry& registry, const Blob& blob,
                                                 uint32_t& cursor, ErrorText* errorText, bool* complete = nullptr);
/// The same with the process-wide factory registry (no factory when there is none).
SharedPtr<EffectCollection> ReadEffectCollection(const Blob& blob, uint32_t& cursor, ErrorText* errorText);

/// Reads a whole blob as one effect collection (packed mappings). Nothing creates or registers it.
class EffectCollectionLoader : public AssetLoader {
public:
    /// Empty without a blob; otherwise the collection read from the blob's start, also when the reading
    /// reported a failure (which is reported again with the asset's file name or id).
    SharedPtr<CAssetData> CreateFromBlob(uint32_t assetId, uint32_t resourceKey, const SharedPtr<Blob>& blob) override;
    int GetKind() const override { return 1; }
};
