// Effect records: the registry of effect factories, one factory per effect kind, and the readers of
// effects, effect lists and keyed effect lists that other definitions embed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/definitions/asset_data.h"
#include "assets/definitions/blob.h"

/// An effect object. No factory of this client makes one: every generated effect is an empty
/// reference, and reading effects serves to consume their bytes exactly.
class Effect {
public:
    virtual ~Effect();
    /// Performs the effect for a frame event in a context of the caller's; false when it failed.
    virtual bool Perform(void* context);
};

/// Effects in read order; only non-empty results are kept.
using EffectList = std::vector<SharedPtr<Effect>>;
/// Effect lists by key; a later key replaces an earlier one.
using KeyedEffectLists = std::map<uint32_t, EffectList>;

/// The deepest nesting of effects a reader follows. An effect below it is not read: the nesting is
/// reported as a failure and the reading of the enclosing effects stops, so that no file can exhaust
/// the stack.
inline constexpr int kMaxEffectNesting = 64;

/// Every field one effect kind reads after its kind number, in read order within each group.
struct EffectBody {
    uint32_t kind = 0;
    uint32_t words[3] = {};
    float floats[6] = {};
    double doubles[3] = {};
    uint8_t bytes[4] = {};
    int8_t pairs[16] = {};                            ///< kind 7: eight pairs
    uint64_t wide = 0;                                ///< kind 12: two u32 read as one 8-byte field
    bool flag = false;                                ///< kind 0's boolean, kind 10's synchronized, kind 12's propertyBased
    std::vector<SharedPtr<Effect>> effects;           ///< kind 2: every nested result
    EffectList list;                                  ///< kinds 10, 12, 17
    KeyedEffectLists keyed;                           ///< kinds 11, 12
    std::vector<std::pair<float, EffectList>> timed;  ///< kind 16
};

class EffectFactoryRegistry;

/// Reads the effects of one kind. Operations in the order of the interface: CanCreate, the query by
/// name, Create, the default effect, MakeEffect and InitEffect.
class EffectFactory {
public:
    explicit EffectFactory(uint32_t kind) : kind_(kind) {}
    virtual ~EffectFactory();

    /// True for the factory's own kind.
    virtual bool CanCreate(uint32_t kind) const { return kind == kind_; }
    /// Whether the factory makes the effect that a definition names; false for every factory here.
    virtual bool CanCreateNamed(std::string_view name) const;
    /// Reads the effect's fields (after the kind number) and builds the result through MakeEffect and
    /// InitEffect. `depth` is the nesting of this effect (0 for one not inside another effect); nested
    /// effects are read at depth + 1. False when a read failed, here or in a nested effect.
    virtual bool Create(const EffectFactoryRegistry& registry, SharedPtr<Effect>& result, const Blob& blob,
                        uint32_t& cursor, ErrorText* errorText, int depth) const;
    /// The effect made without a record; empty here.
    virtual SharedPtr<Effect> CreateDefault() const;
    /// Makes the effect object; empty here.
    virtual SharedPtr<Effect> MakeEffect() const;
    /// Gives a made effect its fields; the factories here keep nothing.
    virtual void InitEffect(Effect& effect, const EffectBody& body) const;

    uint32_t GetKind() const { return kind_; }

private:
    uint32_t kind_;
};

/// The effect factories in registration order. Filled at asset-system set-up, read afterwards.
class EffectFactoryRegistry {
public:
    void RegisterEffectFactory(std::unique_ptr<EffectFactory> factory);
    /// The first factory (in registration order) that can create the kind; null when none.
    const EffectFactory* FindFactory(uint32_t kind) const;
    const std::vector<std::unique_ptr<EffectFactory>>& GetFactories() const { return factories_; }

private:
    std::vector<std::unique_ptr<EffectFactory>> factories_;
};

/// The effect kinds of the client's factories, in their registration order.
inline constexpr uint32_t kEffectKindsInRegistrationOrder[] = {0, 1, 2, 7, 10, 11, 12, 17, 16, 15};

/// Registers the client's ten factories in the order of `kEffectKindsInRegistrationOrder`.
void RegisterEffectFactories(EffectFactoryRegistry& registry);

/// The process-wide registry: null until `CreateEffectFactoryRegistry`.
EffectFactoryRegistry* GetEffectFactoryRegistry();
/// Creates the process-wide registry, empty, when there is none.
EffectFactoryRegistry& CreateEffectFactoryRegistry();
/// Destroys the process-wide registry. Serves tests: the client keeps it to the end.
void DestroyEffectFactoryRegistry();

/// Reads a u32 kind and lets the first factory that takes it read the rest. A kind that no factory
/// takes is reported ("FAILED to generate Effect with ID %d: ") and nothing more is read; its body is
/// then read as whatever follows. The result is always an empty reference here. False when a read
/// failed or the nesting is too deep.
bool GenerateEffect(const EffectFactoryRegistry& registry, SharedPtr<Effect>& result, const Blob& blob,
                    uint32_t& cursor, ErrorText* errorText, int depth = 0);
/// A u32 count, then count effects (at `depth`); non-empty results are appended. Stops at the first
/// effect whose reading failed. False when a read failed.
bool ReadEffectList(const EffectFactoryRegistry& registry, EffectList& list, const Blob& blob, uint32_t& cursor,
                    ErrorText* errorText, int depth = 0);
/// A u32 count, then count entries of {u32 key, effect list}; map[key] = the list. Stops at the first
/// entry whose reading failed. False when a read failed.
bool ReadKeyedEffectLists(const EffectFactoryRegistry& registry, KeyedEffectLists& lists, const Blob& blob,
                          uint32_t& cursor, ErrorText* errorText, int depth = 0);
/// The effect made for a named definition: the first factory that answers its query by name builds
/// its default effect. No factory here answers, so the result is always empty.
/// The client never calls it: effects come only from the bytes of the definitions that hold them.
void GenerateEffectByName(const EffectFactoryRegistry& registry, SharedPtr<Effect>& result,
                          std::string_view definitionName, uint32_t value);
