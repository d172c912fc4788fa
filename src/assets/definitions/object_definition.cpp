// Object definitions: accessors, the appearance and step rules, the record reader and the loader.
#include "assets/definitions/object_definition.h"

#include "assets/definitions/definition_reader_internal.h"
#include "assets/definitions/effect_factory.h"
#include "assets/definitions/legacy_terrain.h"
#include "assets/manager/asset_manager.h"
#include "assets/manager/asset_map.h"

using DefinitionReading::CapCount;
using DefinitionReading::ReadBoolInto;
using DefinitionReading::ReadInto;
using DefinitionReading::Skip;

namespace {

// Two u32: the value to match and the result.
constexpr uint32_t kFilterPairBytes = 8;
constexpr uint32_t kMaterialParameterBytes = 17;  // u32 name, u8 kind, f32 value, u32, u32
constexpr int kMaterialCount = 4;

// The position in this table is the property id that `GetPropertyNameRow` hands out, so the order
// must not change.
constexpr const char* kPropertyNames[kObjectPropertyCount] = {
    "weight", "quality", "quantity", "height", "value", "acwc",
    "slot", "hue", "appearance", "race", "gender", "paperdoll",
};

// The fixed header: every field read over its default, so that a cut header keeps the defaults.
void ReadHeader(CObjectDefinition& d, BlobReader& r, const std::vector<std::string>& dictionary) {
    uint16_t version = 0;
    ReadInto(r, version);
    // A mismatch is reported but does not stop the reading: the rest is still taken in the layout
    // below.
    if (version != kObjectDefinitionVersion)
        ReportDefinitionError(r.GetErrorText(), "Object definition version %u does not match version %u",
                              static_cast<unsigned>(version), static_cast<unsigned>(kObjectDefinitionVersion));
    // An unresolved reference leaves the name as it was.
    if (const std::string* name = ReadStringReference(r, dictionary)) d.SetName(*name);
    // Each of these locals starts from the definition's present value and goes back through its
    // setter, so a field that the blob did not reach is written back unchanged.
    uint32_t baseValue = d.GetBaseValue();
    bool floatSelector = d.GetFloatSelector();
    bool flag2 = d.GetFlag2();
    float float1 = d.GetFloat1();
    float float2 = d.GetFloat2();
    uint32_t value2 = d.GetValue2();
    uint32_t colour = d.GetColour();
    float float3 = d.GetFloat3();
    uint32_t sequenceId = d.GetAnimationSequenceId();
    uint8_t staffFlag = d.GetStaffFlag();
    float float4 = d.GetFloat4();
    uint32_t value4 = d.GetValue4();
    float float5 = d.GetFloat5();
    float float6 = d.GetFloat6();
    uint32_t flags = d.GetFlags();
    uint64_t flags1 = d.GetFlags1();
    uint64_t flags2 = d.GetFlags2();
    uint32_t value7 = d.GetValue7();
    // The two blocks start zeroed instead of from the definition, so a header cut before them sets
    // them to zeros.
    CObjectDefinition::Block block1{};
    CObjectDefinition::Block block2{};
    // The fields carry no tags: the order and width of these reads are the format. Swapping two of
    // different widths, or leaving one out, shifts everything after it.
    ReadInto(r, baseValue);
    ReadBoolInto(r, floatSelector);
    ReadBoolInto(r, flag2);
    ReadInto(r, float1);
    ReadInto(r, float2);
    ReadInto(r, value2);
    ReadInto(r, colour);
    ReadInto(r, float3);
    ReadInto(r, sequenceId);
    ReadInto(r, staffFlag);
    ReadInto(r, float4);
    ReadInto(r, value4);
    ReadInto(r, float5);
    ReadInto(r, float6);
    ReadInto(r, flags);
    ReadInto(r, flags1);
    ReadInto(r, flags2);
    ReadInto(r, value7);
    ReadInto(r, block1);
    ReadInto(r, block2);
    // The setters run even after a failed read, which is harmless because of the starting values
    // above.
    d.SetBaseValue(baseValue);
    d.SetFloatSelector(floatSelector);
    d.SetFlag2(flag2);
    d.SetFloat1(float1);
    d.SetFloat2(float2);
    d.SetValue2(value2);
    d.SetColour(colour);
    d.SetFloat3(float3);
    d.SetAnimationSequenceId(sequenceId);
    d.SetStaffFlag(staffFlag);
    d.SetFloat4(float4);
    d.SetValue4(value4);
    d.SetFloat5(float5);
    d.SetFloat6(float6);
    d.SetFlags(flags);
    d.SetFlags1(flags1);
    d.SetFlags2(flags2);
    d.SetValue7(value7);
    d.SetBlock1(block1);
    d.SetBlock2(block2);
}

// Sections 1 and 2: u8 count, then {u8 id, u32 value}; a later id replaces an earlier one.
template <typename SetFn>
void ReadPropertyMap(BlobReader r, SetFn set) {
    // The reader is passed by value, yet it moves the shared cursor, so the next section starts
    // where this one ended.
    const uint8_t count = r.U8();
    for (uint32_t i = 0; r.Ok() && i < count; ++i) {
        const uint8_t id = r.U8();
        const uint32_t value = r.U32();
        // Tested after both reads, so a pair cut in the middle is not stored with a partial value.
        if (r.Ok()) set(id, value);
    }
}

// Section 3: u32 count, then {u32 threshold, u32 value} pairs in file order.
void ReadSteps(CObjectDefinition& d, BlobReader r) {
    // Nothing is reserved from this count. An oversized one costs nothing, because the loop ends
    // at the first read that fails.
    const uint32_t count = r.U32();
    for (uint32_t i = 0; r.Ok() && i < count; ++i) {
        const uint32_t threshold = r.U32();
        const uint32_t value = r.U32();
        if (r.Ok()) d.AddStep(threshold, value);
    }
}

// Section 4: u32 count, then filters of a u8 kind and the kind's data. An unknown kind reads nothing more,
// so its following bytes are read as the next filter's kind.
void ReadFilters(CObjectDefinition& d, BlobReader r) {
    const uint32_t count = r.U32();
    for (uint32_t i = 0; r.Ok() && i < count; ++i) {
        const uint8_t kind = r.U8();
        if (!r.Ok()) break;
        // Both kinds share one layout, a counted list of pairs, and differ only in which resolve
        // method uses them.
        if (kind == AppearanceFilter::kAppearance || kind == AppearanceFilter::kBodyAppearance) {
            const uint32_t pairCount = r.U32();
            std::vector<std::pair<uint32_t, uint32_t>> pairs;
            // Bounded by what the rest of the blob can hold, so a corrupt count cannot cause a
            // huge allocation.
            pairs.reserve(CapCount(r, pairCount, kFilterPairBytes));
            for (uint32_t p = 0; r.Ok() && p < pairCount; ++p) {
                const uint32_t match = r.U32();
                const uint32_t result = r.U32();
                if (r.Ok()) pairs.emplace_back(match, result);
            }
            // A list without pairs adds no filter. A list cut short still becomes a filter of the
            // pairs that were read whole.
            if (!pairs.empty()) d.AddAppearanceFilter(AppearanceFilter(static_cast<AppearanceFilter::Kind>(kind), std::move(pairs)));
        } else if (kind == AppearanceFilter::kGender) {
            // This kind has no pair count: one u8 and one u32, five bytes in all.
            const uint8_t gender = r.U8();
            const uint32_t result = r.U32();
            if (r.Ok()) d.AddAppearanceFilter(AppearanceFilter(gender, result));
        } else {
            ReportDefinitionError(r.GetErrorText(), "Invalid animation appearance filter type: %d", kind);
        }
    }
}

// Section 5: u8 count (0 or 1), then one record of six u32 whatever the count.
void ReadSittingData(CObjectDefinition& d, BlobReader r) {
    const uint8_t count = r.U8();
    if (!r.Ok() || count == 0) return;
    if (count != 1) ReportDefinitionError(r.GetErrorText(), "The sitting data count is not 1 or 0: %d", count);
    auto record = std::make_shared<SittingData>();
    // The record is attached only when all six values were read, so `GetSittingValue` does not see
    // a half-filled one.
    if (ReadInto(r, record->values)) d.SetSittingData(std::move(record));
}

// Section 7: four material records, parsed to reach the effects after them; no material is kept.
void ReadMaterials(CObjectDefinition& d, BlobReader r) {
    // Counts from 1 because the material accessors number the materials 1 to 4.
    for (int n = 1; r.Ok() && n <= kMaterialCount; ++n) {
        const uint8_t present = r.U8();
        // An absent material is its single presence byte, so the next record follows at once.
        if (!r.Ok() || present == 0) continue;
        r.U8();   // kind
        r.U32();  // name: a string-dictionary index
        const uint8_t parameters = r.U8();
        if (r.Ok()) Skip(r, static_cast<uint64_t>(parameters) * kMaterialParameterBytes);
        const uint32_t values = r.U32();
        // Widened before multiplying: a count of 0x40000000 times 4 would wrap to 0 in 32 bits,
        // and the skip would then move nowhere instead of failing.
        if (r.Ok()) Skip(r, static_cast<uint64_t>(values) * 4);
        const uint32_t floats = r.U32();
        if (r.Ok()) Skip(r, static_cast<uint64_t>(floats) * 4);
        d.SetMaterial(n, {});
    }
}

// Section 8: u8 count, then effects; none is kept.
void ReadEffects(CObjectDefinition& d, BlobReader r, const EffectFactoryRegistry& effects) {
    const uint8_t count = r.U8();
    for (uint32_t i = 0; r.Ok() && i < count; ++i) {
        SharedPtr<Effect> effect;
        // The factory reads straight from the blob at the reader's cursor, and how far it moves
        // that cursor decides where the next effect starts. After a failure that position is
        // unknown, so the loop stops.
        if (!GenerateEffect(effects, effect, r.GetBlob(), r.Cursor(), r.GetErrorText())) break;
        d.AddEffect(effect);
    }
}

}  // namespace

ObjectMaterial::~ObjectMaterial() = default;

// Uses the name's capacity, not its length. Two properties, three filters and two steps add 24 +
// 28 + 64 to the base of 324, giving 440 plus that capacity.
uint32_t CObjectDefinition::GetMemorySize() const {
    uint32_t size = 324 + static_cast<uint32_t>(name_.capacity());
    size += 12 * static_cast<uint32_t>(properties1_.size() + properties2_.size());
    if (filters_) size += 16 + 4 * static_cast<uint32_t>(filters_->size());
    if (steps_) size += 24 + 20 * static_cast<uint32_t>(steps_->size());
    return size;
}

// True as soon as one member of the group differs from its default. The exact float comparison
// works because an unset field holds the very same constant. Index 1 is material number 2.
bool CObjectDefinition::HasGroup2() const {
    return materials_[1] != nullptr || float2_ != kObjectFloatDefaultK2 || value2_ != 0;
}

// The same test for group 4, whose material is at index 3.
bool CObjectDefinition::HasGroup4() const {
    return materials_[3] != nullptr || float4_ != kObjectFloatDefaultK1 || value4_ != 0 || float5_ != 0 ||
           float6_ != 0;
}

bool CObjectDefinition::HasFlags1(uint32_t low, uint32_t high) const {
    // The cast comes before the shift, since shifting a 32-bit value by 32 is undefined. A low of
    // 0x40 and a high of 1 give the mask 0x100000040.
    const uint64_t mask = static_cast<uint64_t>(high) << 32 | low;
    // Every bit of the mask has to be set, not just one; an empty mask therefore gives true.
    return (flags1_ & mask) == mask;
}

bool CObjectDefinition::HasFlags2(uint32_t low, uint32_t high) const {
    const uint64_t mask = static_cast<uint64_t>(high) << 32 | low;
    return (flags2_ & mask) == mask;
}

// Returns 0 both for an absent property and for one stored as 0. Callers that must tell them apart
// ask `HasProperty` first, as `ResolveAppearance` does.
uint32_t CObjectDefinition::GetProperty(uint8_t id) const {
    const auto it = properties1_.find(id);
    return it != properties1_.end() ? it->second : 0;
}

// Reads the second map only; the same id can hold a different value in the first.
uint32_t CObjectDefinition::GetProperty2(uint8_t id) const {
    const auto it = properties2_.find(id);
    return it != properties2_.end() ? it->second : 0;
}

SharedPtr<ObjectMaterial> CObjectDefinition::GetMaterial(int n) const {
    // Numbers outside 1 to 4 give null instead of reading past the array.
    return n >= 1 && n <= 4 ? materials_[n - 1] : SharedPtr<ObjectMaterial>();
}

void CObjectDefinition::SetMaterial(int, const SharedPtr<ObjectMaterial>&) {}

const char* CObjectDefinition::MaterialName(int n) const {
    // Needs an n from 1 to 4; unlike `GetMaterial` it does not check. The returned pointer belongs
    // to the material and is valid only while that name is unchanged.
    const SharedPtr<ObjectMaterial>& material = materials_[n - 1];
    return material ? material->name.c_str() : nullptr;
}

// Starts from the appearance property, or the base value when there is none, and lets the first
// filter that applies replace it. The order of the filters in the file is thus their priority.
uint32_t CObjectDefinition::ResolveAppearance(const CObjectDefinition* other) const {
    uint32_t result = HasProperty(kPropertyAppearance) ? GetProperty(kPropertyAppearance) : baseValue_;
    if (!filters_) return result;
    for (const AppearanceFilter& filter : *filters_) {
        // The kind is tested first, so a body filter is skipped without being applied and cannot
        // touch `result`.
        if (filter.GetKind() != AppearanceFilter::kBodyAppearance && filter.Apply(other, result)) break;
    }
    return result;
}

// The counterpart for body filters. There is no default here: 0 means that no body filter applied.
uint32_t CObjectDefinition::ResolveBodyAppearance(const CObjectDefinition* other) const {
    uint32_t result = 0;
    if (!filters_) return result;
    for (const AppearanceFilter& filter : *filters_) {
        if (filter.GetKind() == AppearanceFilter::kBodyAppearance && filter.Apply(other, result)) break;
    }
    return result;
}

// Takes the value of the last step before the first threshold above x. With steps (10, 100) and
// (20, 200), an x of 5 gives the base value, 15 gives 100 and 20 gives 200.
uint32_t CObjectDefinition::GetStepValue(uint32_t x) const {
    uint32_t result = baseValue_;
    if (!steps_) return result;
    for (const auto& [threshold, value] : *steps_) {
        // Stopping here relies on ascending thresholds. Nothing sorts them: with 20 stored ahead
        // of 10, an x of 15 would stop at once and return the base value.
        if (threshold > x) break;
        result = value;
    }
    return result;
}

uint32_t CObjectDefinition::GetRace() const {
    // An object without the property counts as race 1, not 0.
    return HasProperty(kPropertyRace) ? GetProperty(kPropertyRace) : 1;
}

uint32_t CObjectDefinition::GetSittingValue(int n) const {
    // Gives 0 without sitting data or for an index outside 0 to 5.
    return sittingData_ && n >= 0 && n < 6 ? sittingData_->values[static_cast<size_t>(n)] : 0;
}

void CObjectDefinition::AddEffect(const SharedPtr<Effect>&) {}

void CObjectDefinition::AddAppearanceFilter(AppearanceFilter filter) {
    // Allocated with the first filter; a null pointer means no filters, which the resolve methods
    // and the memory size test for.
    if (!filters_) filters_ = std::make_unique<std::vector<AppearanceFilter>>();
    filters_->push_back(std::move(filter));
}

void CObjectDefinition::AddStep(uint32_t threshold, uint32_t value) {
    if (!steps_) steps_ = std::make_unique<std::vector<std::pair<uint32_t, uint32_t>>>();
    // Appends without sorting, so the caller has to add steps in ascending order of threshold for
    // `GetStepValue`.
    steps_->emplace_back(threshold, value);
}

// Rebuilds the flags from scratch: earlier flags are lost and bit 0x1 is set whatever the input.
// With only entries 0 and 11 true the result is 0x1 | 0x10 | 0x4 = 0x15.
void CObjectDefinition::SetFlagBits(const std::array<bool, 15>& bits) {
    constexpr uint32_t kBitOf[15] = {0x10, 0x20, 0x400, 0x800, 0x100, 0x200, 0x1000, 0x2000,
                                     0x40, 0x80, 0x4000, 0x4, 0x8, 0x2, 0x8000};
    flags_ = 1;
    for (size_t i = 0; i < bits.size(); ++i) {
        if (bits[i]) flags_ |= kBitOf[i];
    }
}

// Appends to the list without clearing it or removing duplicates. The first entry is the same
// default that `ResolveAppearance` starts from.
void CObjectDefinition::CollectAppearances(std::vector<uint32_t>& list) const {
    list.push_back(HasProperty(kPropertyAppearance) ? GetProperty(kPropertyAppearance) : baseValue_);
    if (!filters_) return;
    // Body filters are included too, so the list covers the outcomes of both resolve methods.
    for (const AppearanceFilter& filter : *filters_) filter.CollectResults(list);
}

void ReadObjectDefinition(CObjectDefinition& definition, const Blob& blob, uint32_t& cursor, ErrorText* errorText,
                          const std::vector<std::string>& dictionary, const EffectFactoryRegistry& effects) {
    // Each section has a reader of its own: one that failed stops only itself.
    {
        BlobReader header(blob, cursor, errorText);
        ReadHeader(definition, header, dictionary);
    }
    // Both property sections share one layout; only the setter decides which map is filled. Their
    // order in the file fixes which call comes first.
    ReadPropertyMap(BlobReader(blob, cursor, errorText),
                    [&](uint8_t id, uint32_t value) { definition.SetProperty(id, value); });
    ReadPropertyMap(BlobReader(blob, cursor, errorText),
                    [&](uint8_t id, uint32_t value) { definition.SetProperty2(id, value); });
    ReadSteps(definition, BlobReader(blob, cursor, errorText));
    ReadFilters(definition, BlobReader(blob, cursor, errorText));
    ReadSittingData(definition, BlobReader(blob, cursor, errorText));
    {
        // Section 6 is a single u32, set only when it was read.
        BlobReader extra(blob, cursor, errorText);
        uint32_t value = 0;
        if (ReadInto(extra, value)) definition.SetExtraValue(value);
    }
    ReadMaterials(definition, BlobReader(blob, cursor, errorText));
    ReadEffects(definition, BlobReader(blob, cursor, errorText), effects);
}

SharedPtr<CAssetData> ObjectDefinitionLoader::CreateFromBlob(uint32_t assetId, uint32_t resourceKey,
                                                            const SharedPtr<Blob>& blob) {
    if (!blob) return {};
    // Empty fallbacks for a missing asset manager or effect registry, so the definition is still
    // read; they are static because references to them are passed on.
    static const std::vector<std::string> kNoStrings;
    static const EffectFactoryRegistry kNoFactories;
    const AssetManager* manager = GetAssetManager();
    const EffectFactoryRegistry* factories = GetEffectFactoryRegistry();
    SharedPtr<CObjectDefinition> definition = CreateEmpty();
    ErrorText errorText;
    errorText.Begin();
    uint32_t cursor = 0;
    ReadObjectDefinition(*definition, *blob, cursor, &errorText,
                         manager != nullptr ? manager->GetStringDictionary() : kNoStrings,
                         factories != nullptr ? *factories : kNoFactories);
    if (errorText.IsEmpty()) {
        FileMapping mapping;
        if (FindAssetFileMapping(assetId, resourceKey, mapping))
            ReportDefinitionError(&errorText, "Trouble generating object definition asset from binary file %s",
                                  mapping.path.c_str());
        else
            ReportDefinitionError(&errorText, "Trouble loading object definition asset id #%d", static_cast<int>(assetId));
    }
    // Comes back even when sections failed, with whatever was read and defaults for the rest.
    return definition;
}

SharedPtr<CObjectDefinition> ObjectDefinitionLoader::CreateEmpty() { return std::make_shared<CObjectDefinition>(); }

// The template type must match what `CreateEmpty` makes, because the loader fills that object.
SharedPtr<CObjectDefinition> GetObjectDefinition(uint32_t id) {
    return RequestSingleAsset<CObjectDefinition>(id, MakeResourceKey(kObjectDefinitionType));
}

// Gives 0 when either definition cannot be had, the same answer as when no body filter applies;
// the caller cannot tell these apart.
uint32_t ResolveBodyAppearance(uint32_t itemDefinitionId, uint32_t bodyDefinitionId) {
    const SharedPtr<CObjectDefinition> item = GetObjectDefinition(itemDefinitionId);
    const SharedPtr<CObjectDefinition> body = GetObjectDefinition(bodyDefinitionId);
    return item && body ? item->ResolveBodyAppearance(body.get()) : 0;
}

// With both definitions present this falls back to the item's own appearance or base value, so a 0
// does not by itself show that a definition was missing.
uint32_t ResolveAppearance(uint32_t itemDefinitionId, uint32_t bodyDefinitionId) {
    const SharedPtr<CObjectDefinition> item = GetObjectDefinition(itemDefinitionId);
    const SharedPtr<CObjectDefinition> body = GetObjectDefinition(bodyDefinitionId);
    return item && body ? item->ResolveAppearance(body.get()) : 0;
}

// Lets a caller walk the flag table by row. Row 0 gives 0x1 and "background"; from row 41 on the
// value is 0. The row count comes from the array itself, so it follows a change of the table.
void GetFlagNameRow(uint32_t row, uint64_t& value, const char*& name) {
    constexpr uint32_t kRows = sizeof kTerrainFlagNames / sizeof kTerrainFlagNames[0];
    value = row < kRows ? kTerrainFlagNames[row].value : 0;
    name = row < kRows ? kTerrainFlagNames[row].name : "";
}

void GetPropertyNameRow(uint32_t row, uint32_t& id, const char*& name) {
    // Past the last row the id is the property count, which no valid row can return, so a caller
    // can use it to end a walk. Row 3 gives 3 and "height".
    id = row < kObjectPropertyCount ? row : kObjectPropertyCount;
    name = row < kObjectPropertyCount ? kPropertyNames[row] : "";
}
