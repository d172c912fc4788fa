// The sample install's asset package as ./run.sh writes it: its asset map resolves the pattern maps of
// the packed types and loads both legacy terrain definitions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asset_system_data.h"
#include "assets/archive/file_layer.h"
#include "assets/definitions/legacy_terrain.h"
#include "assets/manager/asset_manager.h"
#include "assets/manager/asset_map.h"
#include "assets/manager/asset_maps.h"
#include "support/definition_reports.h"
#include "support/test_support.h"

namespace {

/// Stands in for the binary definition loaders, which find their files through packed mappings.
class PackedStandIn : public AssetLoader {
public:
    // Only the file mappings of these types are looked up below and none of their assets is
    // requested, so no blob has to be decoded and a null result is enough.
    SharedPtr<CAssetData> CreateFromBlob(uint32_t, uint32_t, const SharedPtr<Blob>&) override { return {}; }
    int GetKind() const override { return 1; }
};

TEST(AssetSample, MainMiscMapsTheSampleAssets) {
    TestSupport::TempDir dir;
    const auto folder = dir.Path() / "install";
    ASSERT_TRUE(TestSupport::WriteSampleInstall(folder));
    TestSupport::DefinitionReports reports;
    // The destructor runs even when an ASSERT leaves the test early. Locals go in reverse order,
    // so the manager is destroyed before the reports and the temporary folder declared above it.
    struct TakeDown {
        ~TakeDown() { DestroyAssetManager(); }
    } takeDown;
    AssetManager& manager = CreateAssetManager();
    ASSERT_TRUE(MountArchive((folder / SampleData::kMainMiscPackage).string()));
    AssetLoaderRegistry& loaders = manager.GetLoaderRegistry();
    loaders.RegisterLoader(kLegacyTerrainType, std::make_shared<LegacyTerrainLoader>());
    // Every type asked about below has its loader registered before the asset map registry is
    // created from the loaders and the map is loaded.
    for (const auto& map : SampleData::kSamplePatternMaps)
        loaders.RegisterLoader(map.resourceType, std::make_shared<PackedStandIn>());
    CreateAssetMapRegistry(loaders);
    LoadAssetMap();

    for (const auto& map : SampleData::kSamplePatternMaps) {
        SCOPED_TRACE(static_cast<int>(map.resourceType));
        FileMapping mapping;
        // The id is decimal and padded to eight digits in the path, so 401 becomes "00000401"
        // between the directory and the suffix.
        ASSERT_TRUE(FindAssetFileMapping(401, MakeResourceKey(map.resourceType), mapping));
        EXPECT_EQ(mapping.path, std::string(map.directory) + "00000401" + SampleData::kSamplePatternSuffix);
        EXPECT_EQ(mapping.packed, 1u);
    }
    for (const auto& terrain : SampleData::kSampleTerrains) {
        SCOPED_TRACE(terrain.name);
        AssetRequest request;
        request.Add(terrain.id, MakeResourceKey(kLegacyTerrainType));
        manager.RequestAssets(request);
        // The request holds one asset, hence index 0. The cast gives null both for a missing asset
        // and for one of another type, so the ASSERT covers both before the fields are read.
        const auto definition = std::dynamic_pointer_cast<LegacyTerrainDefinition>(request.GetResults()[0].asset);
        ASSERT_TRUE(definition);
        EXPECT_EQ(definition->name, terrain.name);
        EXPECT_EQ(definition->id, terrain.id);
        EXPECT_EQ(definition->textureMap, terrain.textureMap);
        EXPECT_EQ(definition->typeFlags, terrain.flags);
    }
    // Compared after both loops, so a report collected on the way fails the test even when all the
    // values matched.
    EXPECT_EQ(reports.Get(), std::vector<std::string>{});
}

}  // namespace
