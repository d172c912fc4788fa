// Effect collections and their loader.
#include "assets/definitions/effect_collection.h"

#include "assets/manager/asset_map.h"

// Builds a collection of effects from a blob: the loader starts a cursor at zero, the shorter
// reader overload picks the process-wide registry, and the full overload reads a count and lets
// GenerateEffect read the effects one after another at the same cursor. Empty results are appended
// too, so an index is the effect's position in the record, and GetEffect answers an empty
// reference past the end.
uint32_t EffectCollection::GetMemorySize() const { return 20 + 8 * GetCount(); }

SharedPtr<Effect> EffectCollection::GetEffect(uint32_t index) const {
    return index < effects_.size() ? effects_[index] : SharedPtr<Effect>();
}

SharedPtr<EffectCollection> ReadEffectCollection(const EffectFactoryRegistry& registry, const Blob& blob,
                                                 uint32_t& cursor, ErrorText* errorText, bool* complete) {
    auto collection = std::make_shared<EffectCollection>();
    BlobReader reader(blob, cursor, errorText);
    const uint32_t count = reader.U32();
    for (uint32_t i = 0; reader.Ok() && i < count; ++i) {
        SharedPtr<Effect> effect;
        // Failing the reader ends the loop, but this effect is still appended: with a count of 5
        // and a failure in the third effect, the collection ends with 3 entries.
        if (!GenerateEffect(registry, effect, blob, cursor, errorText, 0)) reader.Fail();
        collection->Append(std::move(effect));
    }
    if (complete != nullptr) *complete = reader.Ok();
    return collection;
}

SharedPtr<EffectCollection> ReadEffectCollection(const Blob& blob, uint32_t& cursor, ErrorText* errorText) {
    // Stands in when no registry exists: no kind finds a factory, so GenerateEffect reports the
    // kind and consumes nothing after it.
    static const EffectFactoryRegistry kNoFactories;
    const EffectFactoryRegistry* registry = GetEffectFactoryRegistry();
    return ReadEffectCollection(registry != nullptr ? *registry : kNoFactories, blob, cursor, errorText);
}

SharedPtr<CAssetData> EffectCollectionLoader::CreateFromBlob(uint32_t assetId, uint32_t resourceKey,
                                                             const SharedPtr<Blob>& blob) {
    if (!blob) return {};
    ErrorText errorText;
    errorText.Begin();
    uint32_t cursor = 0;
    SharedPtr<EffectCollection> collection = ReadEffectCollection(*blob, cursor, &errorText);
    if (errorText.IsEmpty()) {
        FileMapping mapping;
        if (FindAssetFileMapping(assetId, resourceKey, mapping))
            ReportDefinitionError(&errorText, "Trouble generating object definition asset from binary file %s",
                                  mapping.path.c_str());
        else
            ReportDefinitionError(&errorText, "Trouble loading object definition asset id #%d", static_cast<int>(assetId));
    }
    return collection;
}
