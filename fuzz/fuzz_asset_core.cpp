// Fuzz target: the asset system core. The input is three parts split at its first two zero bytes: an
// asset map text, a legacy terrain definition text and an effect blob. The map is loaded and ids of every
// type resolved; the terrain text goes through the terrain loader; the blob is read as an effect
// collection, as keyed effect lists and as an effect list.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "assets/definitions/blob.h"
#include "assets/definitions/effect_collection.h"
#include "assets/definitions/effect_factory.h"
#include "assets/definitions/legacy_terrain.h"
#include "assets/manager/asset_loader_registry.h"
#include "assets/manager/asset_map.h"
#include "assets/manager/resource_types.h"
#include "fuzz_folder.h"

namespace {

/// The binary definition loaders' kind: their files are found through packed mappings.
class PackedStandIn : public AssetLoader {
public:
    SharedPtr<CAssetData> CreateFromBlob(uint32_t, uint32_t, const SharedPtr<Blob>&) override { return {}; }
    int GetKind() const override { return 1; }
};

const AssetLoaderRegistry& ClientLoaders() {
    static const AssetLoaderRegistry loaders = [] {
        AssetLoaderRegistry filled;
        for (uint8_t type : {kObjectDefinitionType, kAnimationSequenceType, kMultiCollectionType, kLegacyFrameSetType})
            filled.RegisterLoader(type, std::make_shared<PackedStandIn>());
        filled.RegisterLoader(kLegacyTerrainType, std::make_shared<LegacyTerrainLoader>());
        return filled;
    }();
    return loaders;
}

const EffectFactoryRegistry& Factories() {
    static const EffectFactoryRegistry registry = [] {
        EffectFactoryRegistry filled;
        RegisterEffectFactories(filled);
        return filled;
    }();
    return registry;
}

SharedPtr<Blob> BlobOf(std::string_view bytes) {
    auto blob = std::make_shared<Blob>();
    blob->Allocate(static_cast<uint32_t>(bytes.size()));
    if (!bytes.empty()) std::memcpy(blob->Data(), bytes.data(), bytes.size());
    return blob;
}

/// The part up to the next zero byte (all of the rest when there is none); the rest after it.
std::string_view TakePart(std::string_view& rest) {
    const size_t end = rest.find('\0');
    const std::string_view part = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return part;
}

void ResolveEveryType(const AssetMapRegistry& maps) {
    constexpr uint32_t kIds[] = {0, 1, 3, 42, 258, 12345, 0x00FFFFFF, 0xFFFFFFFF};
    for (uint32_t type = 0; type < kResourceTypeCount; ++type) {
        for (uint32_t id : kIds) {
            FileMapping mapping;
            maps.Lookup(id, MakeResourceKey(static_cast<uint8_t>(type)), mapping);
            maps.Lookup(id, MakeResourceKey(static_cast<uint8_t>(type), id), mapping);
        }
    }
    FileMapping mapping;
    maps.Lookup(1, 1, mapping);  // a key whose type is 0 and number 1, as a 64-bit "id" makes it
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-asset-core");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string_view mapText = TakePart(rest);
    const std::string_view terrainText = TakePart(rest);
    const std::string_view effectBytes = rest;

    // The map, as the process-wide registry, so that the terrain loader's report can ask it for names.
    AssetMapRegistry& maps = CreateAssetMapRegistry(ClientLoaders());
    maps.ClearMaps();
    maps.ParseMapText(mapText.data(), mapText.size());
    ResolveEveryType(maps);

    LegacyTerrainLoader terrain;
    terrain.CreateFromBlob(3, MakeResourceKey(kLegacyTerrainType), BlobOf(terrainText));

    const SharedPtr<Blob> effects = BlobOf(effectBytes);
    ErrorText errorText;
    errorText.Begin();
    uint32_t cursor = 0;
    const SharedPtr<EffectCollection> collection = ReadEffectCollection(Factories(), *effects, cursor, &errorText);
    if (cursor > effects->Size()) __builtin_trap();
    for (uint32_t i = 0; i <= collection->GetCount(); ++i) collection->GetEffect(i);
    cursor = 0;
    KeyedEffectLists lists;
    ReadKeyedEffectLists(Factories(), lists, *effects, cursor, &errorText);
    if (cursor > effects->Size()) __builtin_trap();
    cursor = 0;
    EffectList list;
    ReadEffectList(Factories(), list, *effects, cursor, &errorText);
    if (cursor > effects->Size() || !list.empty()) __builtin_trap();
    return 0;
}
