// Effect factories, their registry and the effect readers.
#include "assets/definitions/effect_factory.h"

namespace {

// Program lifetime: from the asset-system set-up on.
std::unique_ptr<EffectFactoryRegistry> g_effectFactoryRegistry;

/// Reads an effect list nested in an effect; a failure inside fails the reader.
void ReadNestedList(const EffectFactoryRegistry& registry, EffectList& list, BlobReader& reader, int depth) {
    // The list is read at the reader's own cursor, so the fields that follow it in the enclosing
    // effect start where the list ended.
    if (!ReadEffectList(registry, list, reader.GetBlob(), reader.Cursor(), reader.GetErrorText(), depth)) reader.Fail();
}

void ReadNestedKeyedLists(const EffectFactoryRegistry& registry, KeyedEffectLists& lists, BlobReader& reader,
                          int depth) {
    if (!ReadKeyedEffectLists(registry, lists, reader.GetBlob(), reader.Cursor(), reader.GetErrorText(), depth))
        reader.Fail();
}

/// The body of one effect by its kind (the fields after the kind number); nested effects at `inner`.
void ReadEffectBody(const EffectFactoryRegistry& registry, EffectBody& body, BlobReader& r, int inner) {
    // The order of the reads in each case is the record's byte layout, so reordering them shifts
    // every later field. A kind without a case consumes nothing after its number.
    switch (body.kind) {
    case 0:
        body.words[0] = r.U32();  // name: an index into the string dictionary
        // The floats are not contiguous in the record: four come first, then a byte, then the
        // fifth, so the reads cannot be merged into one loop.
        for (int i = 0; i < 4; ++i) body.floats[i] = r.F32();
        body.bytes[0] = r.U8();
        body.floats[4] = r.F32();
        body.flag = r.Bool();
        body.bytes[1] = r.U8();
        body.bytes[2] = r.U8();
        break;
    case 1:
        body.words[0] = r.U32();
        body.floats[0] = r.F32();
        break;
    case 2: {
        const uint32_t count = r.U32();
        // The count comes from the data, so the Ok test is what ends the loop early when the blob
        // runs out before a large count is reached.
        for (uint32_t i = 0; r.Ok() && i < count; ++i) {
            SharedPtr<Effect> effect;
            if (!GenerateEffect(registry, effect, r.GetBlob(), r.Cursor(), r.GetErrorText(), inner)) r.Fail();
            // Appended even when empty or failed, unlike in ReadEffectList, so positions here
            // match the record.
            body.effects.push_back(std::move(effect));
        }
        break;
    }
    case 7:
        for (int8_t& value : body.pairs) value = r.S8();
        break;
    case 10:
        ReadNestedList(registry, body.list, r, inner);
        body.words[0] = r.U32();
        body.words[1] = r.U32();
        body.bytes[0] = r.U8();
        if (body.bytes[0] > 1)
            ReportDefinitionError(r.GetErrorText(), "Invalid synchronized value: %d", body.bytes[0]);
        // Only 1 sets the flag: a byte of 2 is reported, leaves the flag false and stays in
        // bytes[0], and the code goes on without failing the reader here.
        body.flag = body.bytes[0] == 1;
        break;
    case 11:
        ReadNestedKeyedLists(registry, body.keyed, r, inner);
        break;
    case 12:
        body.bytes[0] = r.U8();
        if (body.bytes[0] > 1)
            ReportDefinitionError(r.GetErrorText(), "Invalid propertyBased value: %d", body.bytes[0]);
        body.flag = body.bytes[0] == 1;
        body.wide = r.U64();
        body.words[0] = r.U32();
        ReadNestedList(registry, body.list, r, inner);
        ReadNestedKeyedLists(registry, body.keyed, r, inner);
        break;
    case 15:
        for (double& value : body.doubles) value = r.F64();
        break;
    case 16: {
        const uint32_t count = r.U32();
        for (uint32_t i = 0; r.Ok() && i < count; ++i) {
            std::pair<float, EffectList> entry;
            entry.first = r.F32();
            ReadNestedList(registry, entry.second, r, inner);
            // Entries with equal floats are all kept, in record order, because this is a vector
            // and not a map.
            body.timed.push_back(std::move(entry));
        }
        break;
    }
    case 17:
        body.words[0] = r.U32();
        ReadNestedList(registry, body.list, r, inner);
        break;
    default:
        break;
    }
}

}  // namespace

Effect::~Effect() = default;

// The base ignores the context and reports success, so an effect type that does not override this
// never counts as failed.
bool Effect::Perform(void*) { return true; }

EffectFactory::~EffectFactory() = default;

bool EffectFactory::CanCreateNamed(std::string_view) const { return false; }

// Reads the whole body before making the object, so the cursor ends behind the effect even when
// MakeEffect gives nothing. Only the read outcome decides the return value; an empty result is no
// failure.
bool EffectFactory::Create(const EffectFactoryRegistry& registry, SharedPtr<Effect>& result, const Blob& blob,
                           uint32_t& cursor, ErrorText* errorText, int depth) const {
    BlobReader reader(blob, cursor, errorText);
    EffectBody body;
    body.kind = kind_;
    ReadEffectBody(registry, body, reader, depth + 1);
    result = MakeEffect();
    if (result) InitEffect(*result, body);
    return reader.Ok();
}

SharedPtr<Effect> EffectFactory::CreateDefault() const { return {}; }

SharedPtr<Effect> EffectFactory::MakeEffect() const { return {}; }

void EffectFactory::InitEffect(Effect&, const EffectBody&) const {}

void EffectFactoryRegistry::RegisterEffectFactory(std::unique_ptr<EffectFactory> factory) {
    // Null factories are dropped because FindFactory and GenerateEffectByName dereference every
    // entry without a check.
    if (factory) factories_.push_back(std::move(factory));
}

const EffectFactory* EffectFactoryRegistry::FindFactory(uint32_t kind) const {
    // The first match wins, so a factory registered later for a kind already taken is never
    // reached by this search.
    for (const auto& factory : factories_) {
        if (factory->CanCreate(kind)) return factory.get();
    }
    return nullptr;
}

void RegisterEffectFactories(EffectFactoryRegistry& registry) {
    // Appends without looking for existing entries: a second call on the same registry leaves
    // twenty factories, of which the first ten keep answering.
    for (uint32_t kind : kEffectKindsInRegistrationOrder) registry.RegisterEffectFactory(std::make_unique<EffectFactory>(kind));
}

EffectFactoryRegistry* GetEffectFactoryRegistry() { return g_effectFactoryRegistry.get(); }

EffectFactoryRegistry& CreateEffectFactoryRegistry() {
    // A repeated call returns the existing registry with its factories, so pointers handed out
    // earlier stay valid.
    if (!g_effectFactoryRegistry) g_effectFactoryRegistry = std::make_unique<EffectFactoryRegistry>();
    return *g_effectFactoryRegistry;
}

// Registry and factory pointers obtained before this call dangle afterwards; a later create starts
// with an empty registry that must be filled again.
void DestroyEffectFactoryRegistry() { g_effectFactoryRegistry.reset(); }

bool GenerateEffect(const EffectFactoryRegistry& registry, SharedPtr<Effect>& result, const Blob& blob,
                    uint32_t& cursor, ErrorText* errorText, int depth) {
    // Cleared first, so each early return below leaves the caller with an empty reference and not
    // an old effect.
    result.reset();
    // Depths 0 to 63 are read. An effect at depth 64, the 65th level, is refused before its kind
    // is consumed, and the false return makes the enclosing readers fail in turn.
    if (depth >= kMaxEffectNesting) {
        ReportDefinitionError(errorText, "Effects nested deeper than %d levels", kMaxEffectNesting);
        return false;
    }
    BlobReader reader(blob, cursor, errorText);
    const uint32_t kind = reader.U32();
    if (!reader.Ok()) return false;  // no kind, no body
    const EffectFactory* factory = registry.FindFactory(kind);
    if (factory == nullptr) {
        // The kind is printed as signed, so 4294967295 appears as -1.
        ReportDefinitionError(errorText, "FAILED to generate Effect with ID %d: ", static_cast<int>(kind));
        // An unknown kind does not count as a failed read, so the caller's loop goes on. With the
        // kind at offset 8, the next read starts at offset 12.
        return true;
    }
    // The depth is passed unchanged; Create adds the one level for effects nested in this one.
    return factory->Create(registry, result, blob, cursor, errorText, depth);
}

bool ReadEffectList(const EffectFactoryRegistry& registry, EffectList& list, const Blob& blob, uint32_t& cursor,
                    ErrorText* errorText, int depth) {
    BlobReader reader(blob, cursor, errorText);
    const uint32_t count = reader.U32();
    for (uint32_t i = 0; reader.Ok() && i < count; ++i) {
        SharedPtr<Effect> effect;
        if (!GenerateEffect(registry, effect, blob, cursor, errorText, depth)) reader.Fail();
        // Dropping empty results means the list can be shorter than the count, and an index in it
        // need not be the effect's position in the record.
        if (effect) list.push_back(std::move(effect));
    }
    return reader.Ok();
}

bool ReadKeyedEffectLists(const EffectFactoryRegistry& registry, KeyedEffectLists& lists, const Blob& blob,
                          uint32_t& cursor, ErrorText* errorText, int depth) {
    BlobReader reader(blob, cursor, errorText);
    const uint32_t count = reader.U32();
    for (uint32_t i = 0; reader.Ok() && i < count; ++i) {
        const uint32_t key = reader.U32();
        EffectList list;
        // The depth is handed on as it came: lists and keys add no nesting level, only effects do.
        ReadNestedList(registry, list, reader, depth);
        // Keys 4, 7, 4 leave two entries, with the third list under 4. A list whose reading failed
        // is stored too, with what it held so far.
        lists[key] = std::move(list);
    }
    return reader.Ok();
}

void GenerateEffectByName(const EffectFactoryRegistry& registry, SharedPtr<Effect>& result,
                          std::string_view definitionName, uint32_t) {
    result.reset();
    for (const auto& factory : registry.GetFactories()) {
        if (factory->CanCreateNamed(definitionName)) {
            // The search ends at the first factory that answers the name, even if its default
            // effect is empty.
            result = factory->CreateDefault();
            return;
        }
    }
}
