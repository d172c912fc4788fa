// Multi collections (resource type 19): the components of a multi-tile object such as a house or a boat,
// each an art graphic at an offset from the multi's centre, with the bounding box and radius they span.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/definitions/asset_data.h"
#include "assets/definitions/blob.h"

/// Bytes of the smallest component record (no names).
inline constexpr uint32_t kMultiComponentRecordBytes = 14;

struct MultiComponent {
    uint16_t graphic = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
    uint16_t value = 0;  ///< always 0
    bool flag1 = false;  ///< handed to callers
    bool flag2 = false;  ///< kept only
    std::vector<std::string> names;
};

/// One collection. Its component count is fixed at creation; users read the count and then the components
/// with indices below it. Built by its loader and read afterwards.
class KZMultiCollection : public CAssetData {
public:
    /// `componentCount` zero-filled slots (no slot array for 0).
    KZMultiCollection(uint32_t multiId, uint32_t componentCount);

    /// 76 + 28 per component + the name's length.
    uint32_t GetMemorySize() const override;
    bool CacheFlag() const override { return false; }

    /// Stores a component and widens the bounding box and the radius; an index not below the count is
    /// reported and ignored.
    void SetComponent(uint32_t index, uint16_t graphic, int16_t x, int16_t y, int16_t z, bool flag1, bool flag2,
                      std::vector<std::string> names, ErrorText* errorText);
    /// The component's graphic, position (sign-extended), value and flag 1. An index not below the count
    /// ("Illegal KZMultiCollection index %u (only %u elements in collection)") or a collection without
    /// slots ("No multi object data!") is reported and writes nothing; false then.
    bool GetComponent(uint32_t index, uint16_t& graphic, int32_t position[3], uint16_t& value, bool& flag1,
                      ErrorText* errorText) const;

    // Accessors the client does not call; indices must be below the count.
    uint16_t GetGraphic(uint32_t index) const { return components_[index].graphic; }
    uint16_t GetValue(uint32_t index) const { return components_[index].value; }
    void GetPosition(uint32_t index, int32_t& x, int32_t& y, int32_t& z) const;
    /// The bounding box; written only when the count is not 0.
    void GetBounds(int32_t minimum[3], int32_t maximum[3]) const;

    uint32_t multiId;
    uint32_t componentCount;
    std::string name;

    uint32_t GetRadius() const { return radius_; }
    const std::vector<MultiComponent>& GetComponents() const { return components_; }

private:
    std::vector<MultiComponent> components_;
    bool noComponentYet_ = true;
    int32_t minimum_[3] = {};
    int32_t maximum_[3] = {};
    uint32_t radius_ = 0;
};

/// The distance of an offset from the centre on a 5120 x 4096 map that wraps: the larger of the two axis
/// distances, each the shorter way round; 9999 for x above 5119.
uint32_t MultiCentreDistance(int32_t x, int32_t y);

/// Reads a collection record: the multi id, the count (its slots bounded by the components the rest of the
/// blob can hold) and the components, which stop at the first that does not fit; a cursor short of the
/// end is reported. Never null.
SharedPtr<KZMultiCollection> ReadMultiCollection(const Blob& blob, uint32_t& cursor, ErrorText* errorText,
                                                 const std::vector<std::string>& dictionary);

/// The loader of resource type 19 (packed mappings).
class MultiCollectionLoader : public AssetLoader {
public:
    ~MultiCollectionLoader() override;
    /// Empty without a blob; otherwise the collection, complete or not.
    SharedPtr<CAssetData> CreateFromBlob(uint32_t assetId, uint32_t resourceKey, const SharedPtr<Blob>& blob) override;
    int GetKind() const override { return 1; }
};

/// The collection of a multi id through the asset manager (key 0x13000000); empty when it cannot be had.
SharedPtr<KZMultiCollection> GetMultiCollection(uint32_t multiId);
