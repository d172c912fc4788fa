// Multi collections and their loader.
#include "assets/definitions/multi_collection.h"

#include <algorithm>
#include <cstdlib>

#include "assets/definitions/definition_reader_internal.h"
#include "assets/manager/asset_manager.h"
#include "assets/manager/asset_map.h"

using DefinitionReading::CapCount;

namespace {

// The size at which offsets wrap round in `MultiCentreDistance`.
constexpr int32_t kMapWidth = 5120;
constexpr int32_t kMapHeight = 4096;
constexpr uint32_t kOffMapDistance = 9999;
// The least that one name takes in a record; it bounds how many names are reserved for.
constexpr uint32_t kNameIndexBytes = 4;

}  // namespace

// The slots are created here and never added later, so `componentCount` and the size of
// `components_` start out equal.
KZMultiCollection::KZMultiCollection(uint32_t id, uint32_t count)
    : multiId(id), componentCount(count), components_(count) {}

// The strings inside the components are not counted. Ten components and an empty name give 76 +
// 280 = 356.
uint32_t KZMultiCollection::GetMemorySize() const {
    return 76 + 28 * componentCount + static_cast<uint32_t>(name.size());
}

// An offset of (-3, 4) gives 4. An x of 5119 is only 1 away, because 5120 - 5119 is the shorter
// way round. Callers here pass 16-bit offsets, so `std::abs` cannot overflow.
uint32_t MultiCentreDistance(int32_t x, int32_t y) {
    if (x >= kMapWidth) return kOffMapDistance;
    uint32_t dx = static_cast<uint32_t>(std::abs(x));
    uint32_t dy = static_cast<uint32_t>(std::abs(y));
    // Unsigned: an axis distance beyond the map's size stays as it is.
    dx = std::min(dx, static_cast<uint32_t>(kMapWidth) - dx);
    // For a y of -6000 the subtraction 4096 - 6000 wraps to a huge unsigned number, so the minimum
    // keeps 6000. Signed arithmetic would give a negative distance here.
    dy = std::min(dy, static_cast<uint32_t>(kMapHeight) - dy);
    return std::max(dx, dy);
}

// The box and the radius only grow. Storing into the same index twice replaces the component, but
// what its earlier offset added to the bounds remains.
void KZMultiCollection::SetComponent(uint32_t index, uint16_t graphic, int16_t x, int16_t y, int16_t z, bool flag1,
                                     bool flag2, std::vector<std::string> names, ErrorText* errorText) {
    // The count is a public field, so the real number of slots is tested as well before indexing.
    if (index >= componentCount || index >= components_.size()) {
        ReportDefinitionError(errorText, "Illegal KZMultiCollection index %u (only %u elements in collection)", index,
                              componentCount);
        return;
    }
    MultiComponent& component = components_[index];
    component = {graphic, x, y, z, 0, flag1, flag2, std::move(names)};
    const uint32_t distance = MultiCentreDistance(x, y);
    const int32_t at[3] = {x, y, z};
    // The first component seeds the box. Starting from the zeroed members would pull the centre
    // into it: a single component at (5, 5, 0) must give a minimum of (5, 5, 0), not (0, 0, 0).
    if (noComponentYet_) {
        for (int axis = 0; axis < 3; ++axis) minimum_[axis] = maximum_[axis] = at[axis];
        radius_ = distance;
        noComponentYet_ = false;
        return;
    }
    // One branch per axis is enough: after seeding, the minimum never exceeds the maximum, so a
    // value below the one cannot be above the other.
    for (int axis = 0; axis < 3; ++axis) {
        if (at[axis] < minimum_[axis])
            minimum_[axis] = at[axis];
        else if (at[axis] > maximum_[axis])
            maximum_[axis] = at[axis];
    }
    radius_ = std::max(radius_, distance);
}

// Flag 2 and the names are not handed out here; they are reachable through `GetComponents`.
bool KZMultiCollection::GetComponent(uint32_t index, uint16_t& graphic, int32_t position[3], uint16_t& value,
                                     bool& flag1, ErrorText* errorText) const {
    if (index >= componentCount) {
        ReportDefinitionError(errorText, "Illegal KZMultiCollection index %u (only %u elements in collection)", index,
                              componentCount);
        return false;
    }
    if (index >= components_.size()) {
        ReportDefinitionError(errorText, "No multi object data!");
        return false;
    }
    const MultiComponent& component = components_[index];
    graphic = component.graphic;
    position[0] = component.x;
    position[1] = component.y;
    position[2] = component.z;
    value = component.value;
    flag1 = component.flag1;
    return true;
}

// Does no range check, unlike `GetComponent`.
void KZMultiCollection::GetPosition(uint32_t index, int32_t& x, int32_t& y, int32_t& z) const {
    const MultiComponent& component = components_[index];
    x = component.x;
    y = component.y;
    z = component.z;
}

void KZMultiCollection::GetBounds(int32_t minimum[3], int32_t maximum[3]) const {
    // The caller's arrays stay untouched here, so they need values of their own beforehand. With a
    // count above 0 but no component stored, the box comes out as zeros.
    if (componentCount == 0) return;
    for (int axis = 0; axis < 3; ++axis) {
        minimum[axis] = minimum_[axis];
        maximum[axis] = maximum_[axis];
    }
}

// The reader advances the caller's `cursor`, which is how the size check at the end knows how much
// was consumed.
SharedPtr<KZMultiCollection> ReadMultiCollection(const Blob& blob, uint32_t& cursor, ErrorText* errorText,
                                                 const std::vector<std::string>& dictionary) {
    BlobReader r(blob, cursor, errorText);
    const uint32_t multiId = r.U32();
    const uint32_t declared = r.U32();
    // The slots: no more than the rest of the blob can fill.
    auto collection = std::make_shared<KZMultiCollection>(multiId, CapCount(r, declared, kMultiComponentRecordBytes));
    // Runs to the declared count, not the capped one, so that a cut blob makes the reader fail. A
    // record takes at least 14 bytes: with 140 bytes left no more than ten can be read whole, and
    // those fit the ten slots.
    for (uint32_t index = 0; r.Ok() && index < declared; ++index) {
        const uint16_t graphic = r.U16();
        const int16_t x = r.S16();
        const int16_t y = r.S16();
        const int16_t z = r.S16();
        const bool flag1 = r.Bool();
        const bool flag2 = r.Bool();
        const uint32_t nameCount = r.U32();
        std::vector<std::string> names;
        // The capped reserve keeps a corrupt name count from asking for a huge allocation.
        names.reserve(CapCount(r, nameCount, kNameIndexBytes));
        for (uint32_t n = 0; r.Ok() && n < nameCount; ++n) {
            const std::string* text = ReadStringReference(r, dictionary);
            // Unresolved and empty names are dropped, so `names` can be shorter than the count in
            // the record and its positions need not match the file's.
            if (text != nullptr && !text->empty()) names.push_back(*text);
        }
        // A record that was cut is not stored; otherwise its partly read offset would widen the
        // box and the radius.
        if (!r.Ok()) break;
        collection->SetComponent(index, graphic, x, y, z, flag1, flag2, std::move(names), errorText);
    }
    if (cursor != blob.Size())
        ReportDefinitionError(errorText, "Size of data read %d is not equal the size of of the Blob %d",
                              static_cast<int>(cursor), static_cast<int>(blob.Size()));
    return collection;
}

MultiCollectionLoader::~MultiCollectionLoader() = default;

SharedPtr<CAssetData> MultiCollectionLoader::CreateFromBlob(uint32_t assetId, uint32_t resourceKey,
                                                           const SharedPtr<Blob>& blob) {
    if (!blob) return {};
    // Serves as the dictionary while there is no asset manager; being static, it is built once and
    // shared by later calls.
    static const std::vector<std::string> kNoStrings;
    const AssetManager* manager = GetAssetManager();
    ErrorText errorText;
    errorText.Begin();
    uint32_t cursor = 0;
    SharedPtr<KZMultiCollection> collection =
        ReadMultiCollection(*blob, cursor, &errorText, manager != nullptr ? manager->GetStringDictionary() : kNoStrings);
    if (errorText.IsEmpty()) {
        FileMapping mapping;
        if (FindAssetFileMapping(assetId, resourceKey, mapping))
            ReportDefinitionError(&errorText, "Trouble generating MultiCollection asset from binary file %s",
                                  mapping.path.c_str());
    }
    return collection;
}

// The template type has to match what the loader of this resource type creates.
SharedPtr<KZMultiCollection> GetMultiCollection(uint32_t multiId) {
    return RequestSingleAsset<KZMultiCollection>(multiId, MakeResourceKey(kMultiCollectionType));
}
