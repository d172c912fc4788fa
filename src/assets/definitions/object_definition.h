// Object definitions (resource type 6): one kind of world object, an item graphic or a body (id body +
// 10000000), with its name, values, property maps, step list, appearance filters, sitting data and the
// animation sequence of a body.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assets/definitions/appearance_filter.h"
#include "assets/definitions/asset_data.h"
#include "assets/definitions/blob.h"

class Effect;
class EffectFactoryRegistry;

/// The record version the reader expects; another version is reported and read with the same layout.
inline constexpr uint16_t kObjectDefinitionVersion = 4;

/// The defaults of the definition's floats 1 and 4 (K1) and of float 2 (K2). The has-group queries compare
/// with the same constants, so a definition that stores a default counts as not having the group.
inline constexpr float kObjectFloatDefaultK1 = 1.0F;
inline constexpr float kObjectFloatDefaultK2 = 0.5F;

inline constexpr uint32_t kDefaultObjectColour = 0xFFFFFF;
inline constexpr uint32_t kDefaultValue7 = 1;
inline constexpr uint32_t kDefaultAnimationSequenceId = 400;
/// Added to a body number to name the body's definition.
inline constexpr uint32_t kBodyDefinitionBase = 10000000;

/// The keys of both property maps.
enum ObjectProperty : uint8_t {
    kPropertyWeight = 0,
    kPropertyQuality = 1,
    kPropertyQuantity = 2,
    kPropertyHeight = 3,
    kPropertyValue = 4,
    kPropertyAcwc = 5,
    kPropertySlot = 6,
    kPropertyHue = 7,
    kPropertyAppearance = 8,
    kPropertyRace = 9,
    kPropertyGender = 10,
    kPropertyPaperdoll = 11,
};
inline constexpr uint32_t kObjectPropertyCount = 12;

/// How a seat holds a body: allowed facings (a mask over the eight directions), two values nothing reads,
/// the draw flag, and the vertical offsets for facings other than 0 and 6 and for facings 0 and 6.
struct SittingData {
    std::array<uint32_t, 6> values{};
};

/// A material reference of a definition. The reader parses material records only to reach what follows
/// them; no definition keeps one.
class ObjectMaterial {
public:
    virtual ~ObjectMaterial();
    std::string name;
};

/// One object definition. Built by its loader and read afterwards, on any thread that holds a reference.
class CObjectDefinition : public CAssetData {
public:
    using Block = std::array<uint32_t, 6>;

    /// 324 + the name's capacity + 12 per property-map entry + (16 + 4 per filter with a filter list) + (24 +
    /// 20 per pair with a step list).
    uint32_t GetMemorySize() const override;
    bool CacheFlag() const override { return true; }

    // The client never calls HasGroup2, HasGroup4, HasFlags1, HasFlags2, GetProperty2 or GetMaterial: it
    // reads a definition's appearance, animation sequence, staff flag and sitting data.
    const std::string& GetName() const { return name_; }
    uint32_t GetBaseValue() const { return baseValue_; }
    void GetBlock1(Block& out) const { out = block1_; }
    void GetBlock2(Block& out) const { out = block2_; }
    bool GetFloatSelector() const { return floatSelector_; }
    bool GetFlag2() const { return flag2_; }
    /// The material names; null while the material is absent (always here).
    const char* GetMaterialName1() const { return MaterialName(1); }
    const char* GetMaterialName2() const { return MaterialName(2); }
    const char* GetMaterialName4() const { return MaterialName(4); }
    float GetFloat1() const { return float1_; }
    float GetFloat2() const { return float2_; }
    uint32_t GetValue2() const { return value2_; }
    /// False only when material 2 is empty, float 2 is K2 and value 2 is 0.
    bool HasGroup2() const;
    float GetFloat4() const { return float4_; }
    uint32_t GetValue4() const { return value4_; }
    float GetFloat5() const { return float5_; }
    float GetFloat6() const { return float6_; }
    /// False only when material 4 is empty, float 4 is K1, value 4 is 0 and floats 5 and 6 are 0.
    bool HasGroup4() const;
    /// Every bit of the 64-bit mask (low, high) is set in flag set 1 / flag set 2.
    bool HasFlags1(uint32_t low, uint32_t high) const;
    uint64_t GetFlags1() const { return flags1_; }
    bool HasFlags2(uint32_t low, uint32_t high) const;
    uint64_t GetFlags2() const { return flags2_; }
    bool HasProperty(uint8_t id) const { return properties1_.count(id) != 0; }
    /// 0 when absent.
    uint32_t GetProperty(uint8_t id) const;
    bool HasProperty2(uint8_t id) const { return properties2_.count(id) != 0; }
    uint32_t GetProperty2(uint8_t id) const;
    /// Flag set 1 is not 0 or property map 1 is not empty.
    bool HasAnyProperties() const { return flags1_ != 0 || !properties1_.empty(); }
    /// Flag set 2 is not 0 or property map 2 is not empty.
    bool HasAnyProperties2() const { return flags2_ != 0 || !properties2_.empty(); }
    uint32_t GetColour() const { return colour_; }
    float GetFloat3() const { return float3_; }
    bool ConstantQueryA() const { return false; }
    bool ConstantQueryB() const { return false; }
    /// Float 1 when the float selector is set, else float 2.
    float GetSelectedFloat() const { return floatSelector_ ? float1_ : float2_; }
    uint32_t GetValue7() const { return value7_; }
    SharedPtr<ObjectMaterial> GetEmptyMaterial() const { return {}; }
    /// Material n (1 to 4); empty for any other n.
    SharedPtr<ObjectMaterial> GetMaterial(int n) const;
    /// Takes a material and keeps nothing.
    void SetMaterial(int n, const SharedPtr<ObjectMaterial>& material);
    uint32_t GetAnimationSequenceId() const { return animationSequenceId_; }
    uint8_t GetStaffFlag() const { return staffFlag_; }

    /// The definition's appearance (property 8, else the base value), then the first filter of kind 0 or
    /// 1 that applies to `other` gives its result instead.
    uint32_t ResolveAppearance(const CObjectDefinition* other) const;
    /// The result of the first kind-2 filter that applies to `other`; 0 when none does.
    uint32_t ResolveBodyAppearance(const CObjectDefinition* other) const;
    /// The base value, replaced by the value of each step in stored order until the first whose
    /// threshold is above x. The client never calls it: nothing it draws or moves depends on a step.
    uint32_t GetStepValue(uint32_t x) const;

    // The client never calls GetRace: a mobile's race comes from the server.
    bool HasRace() const { return HasProperty(kPropertyRace); }
    bool HasGender() const { return HasProperty(kPropertyGender); }
    /// Property 9; 1 when absent.
    uint32_t GetRace() const;
    /// Property 10; 0 when absent.
    uint32_t GetGender() const { return GetProperty(kPropertyGender); }
    bool HasExtraValue() const { return extraValuePresent_; }
    uint32_t GetExtraValue() const { return extraValue_; }
    void SetExtraValue(uint32_t value) {
        extraValue_ = value;
        extraValuePresent_ = true;
    }
    bool HasSittingData() const { return sittingData_ != nullptr; }
    /// Value n (0 to 5) of the sitting data; 0 without sitting data or for another n.
    uint32_t GetSittingValue(int n) const;
    void SetSittingData(SharedPtr<SittingData> record) { sittingData_ = std::move(record); }
    /// Bit `bit` of the flags word (0 to 31).
    bool GetFlagBit(uint32_t bit) const { return bit < 32 && (flags_ >> bit & 1) != 0; }
    uint32_t ResolveFrameData(uint32_t) const { return 0; }
    /// Takes an effect and keeps nothing.
    void AddEffect(const SharedPtr<Effect>& effect);
    uint32_t GetFlags() const { return flags_; }
    void SetFlags(uint32_t flags) { flags_ = flags; }

    const std::vector<AppearanceFilter>* GetAppearanceFilters() const { return filters_.get(); }
    const std::vector<std::pair<uint32_t, uint32_t>>* GetSteps() const { return steps_.get(); }
    void AddAppearanceFilter(AppearanceFilter filter);
    void AddStep(uint32_t threshold, uint32_t value);

    // Plain setters (the reader's and tests'; the client does not call them otherwise).
    void SetName(std::string name) { name_ = std::move(name); }
    void SetBaseValue(uint32_t value) { baseValue_ = value; }
    void SetBlock1(const Block& block) { block1_ = block; }
    void SetBlock2(const Block& block) { block2_ = block; }
    void SetFloatSelector(bool value) { floatSelector_ = value; }
    void SetFlag2(bool value) { flag2_ = value; }
    void SetFloat1(float value) { float1_ = value; }
    void SetFloat2(float value) { float2_ = value; }
    void SetValue2(uint32_t value) { value2_ = value; }
    void SetColour(uint32_t value) { colour_ = value; }
    void SetFloat3(float value) { float3_ = value; }
    void SetFloat4(float value) { float4_ = value; }
    void SetValue4(uint32_t value) { value4_ = value; }
    void SetFloat5(float value) { float5_ = value; }
    void SetFloat6(float value) { float6_ = value; }
    void SetFlags1(uint64_t value) { flags1_ = value; }
    void SetFlags2(uint64_t value) { flags2_ = value; }
    void SetValue7(uint32_t value) { value7_ = value; }
    void SetAnimationSequenceId(uint32_t value) { animationSequenceId_ = value; }
    void SetStaffFlag(uint8_t value) { staffFlag_ = value; }
    void SetProperty(uint8_t id, uint32_t value) { properties1_[id] = value; }
    void SetProperty2(uint8_t id, uint32_t value) { properties2_[id] = value; }
    /// The client never calls these two: the reader stores the flags word whole, and nothing lists a
    /// definition's appearances.
    /// flags = 1, then b1..b15 set 0x10, 0x20, 0x400, 0x800, 0x100, 0x200, 0x1000, 0x2000, 0x40, 0x80, 0x4000,
    /// 0x4, 0x8, 0x2, 0x8000.
    void SetFlagBits(const std::array<bool, 15>& bits);
    /// Appends the definition's own appearance, then every filter's results in order.
    void CollectAppearances(std::vector<uint32_t>& list) const;

private:
    const char* MaterialName(int n) const;

    std::string name_;
    uint32_t baseValue_ = 0;
    Block block1_{};
    Block block2_{};
    bool floatSelector_ = false;
    bool flag2_ = false;
    float float1_ = kObjectFloatDefaultK1;
    float float2_ = kObjectFloatDefaultK2;
    uint32_t value2_ = 0;
    uint32_t colour_ = kDefaultObjectColour;
    float float3_ = 0;
    float float4_ = kObjectFloatDefaultK1;
    uint32_t value4_ = 0;
    float float5_ = 0;
    float float6_ = 0;
    uint32_t flags_ = 0;
    uint64_t flags1_ = 0;
    uint64_t flags2_ = 0;
    uint32_t value7_ = kDefaultValue7;
    uint32_t extraValue_ = 0;
    bool extraValuePresent_ = false;
    SharedPtr<ObjectMaterial> materials_[4];
    std::unique_ptr<std::vector<AppearanceFilter>> filters_;
    SharedPtr<SittingData> sittingData_;
    std::map<uint8_t, uint32_t> properties1_;
    std::map<uint8_t, uint32_t> properties2_;
    std::unique_ptr<std::vector<std::pair<uint32_t, uint32_t>>> steps_;
    uint32_t animationSequenceId_ = kDefaultAnimationSequenceId;
    uint8_t staffFlag_ = 0;
};

/// Reads one object definition record into `definition` (which starts with the defaults), resolving names
/// through `dictionary` and effects through `effects`. Failures are reported into the error text and the
/// reading goes on with the next section; a section stops at its first read that does not fit, keeping
/// the entries before it.
void ReadObjectDefinition(CObjectDefinition& definition, const Blob& blob, uint32_t& cursor, ErrorText* errorText,
                          const std::vector<std::string>& dictionary, const EffectFactoryRegistry& effects);

/// The loader of resource type 6 (packed mappings).
class ObjectDefinitionLoader : public AssetLoader {
public:
    /// Empty without a blob; otherwise the definition read from the blob, complete or not. A failed read is
    /// reported again with the asset's file name or id.
    SharedPtr<CAssetData> CreateFromBlob(uint32_t assetId, uint32_t resourceKey, const SharedPtr<Blob>& blob) override;
    int GetKind() const override { return 1; }
    /// A new definition with the defaults.
    static SharedPtr<CObjectDefinition> CreateEmpty();
};

/// The definition of an id through the asset manager (key 0x06000000); empty when it cannot be had or
/// before the asset system is up.
SharedPtr<CObjectDefinition> GetObjectDefinition(uint32_t id);

/// `CObjectDefinition::ResolveBodyAppearance` of the item's definition with the body's definition; 0 when
/// either definition is missing.
uint32_t ResolveBodyAppearance(uint32_t itemDefinitionId, uint32_t bodyDefinitionId);
/// The same with `CObjectDefinition::ResolveAppearance`.
uint32_t ResolveAppearance(uint32_t itemDefinitionId, uint32_t bodyDefinitionId);

// The client never calls these: it looks flag names up by name while reading terrain definitions, and
// shows no table.
/// Row i of the flag-name table: its value and name; 0 and "" for i of 41 and above.
void GetFlagNameRow(uint32_t row, uint64_t& value, const char*& name);
/// Row i of the property table: its id and name; 12 and "" for i of 12 and above.
void GetPropertyNameRow(uint32_t row, uint32_t& id, const char*& name);
