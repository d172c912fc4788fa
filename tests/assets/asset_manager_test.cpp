// Tests of the asset manager on a fixture archive: requests, the cache of failures, the default loader,
// the failure descriptions in their order, shutdown, and the operations the client does not call.
#include "assets/manager/asset_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assets/archive/file_layer.h"
#include "assets/definitions/legacy_terrain.h"
#include "assets/manager/asset_fetch_statistics.h"
#include "assets/manager/asset_map.h"
#include "support/asset_writers.h"
#include "support/definition_reports.h"
#include "support/kzp_writer.h"
#include "support/test_support.h"

namespace {

using TestSupport::DefinitionReports;
using TestSupport::KzpEntry;
using TestSupport::LeU32;
using Strings = std::vector<std::string>;

// The top byte of a key is the resource type and the rest is the resource number, here 0. So 0x0A
// is type 10, 0x0F type 15, 0x13 type 19 and 0x14 type 20, the numbers used in the asset map
// below.
constexpr uint32_t kTerrainKey = 0x0A000000;
constexpr uint32_t kObjectKey = 0x06000000;
constexpr uint32_t kStringKey = 0x0F000000;
constexpr uint32_t kMultiKey = 0x13000000;
constexpr uint32_t kHousingKey = 0x14000000;

/// A packed loader that makes the raw bytes its asset.
class PackedBlobLoader : public AssetLoader {
public:
    // Wraps the blob as it is, so a test can compare the asset's bytes with the text put into the
    // archive.
    SharedPtr<CAssetData> CreateFromBlob(uint32_t, uint32_t, const SharedPtr<Blob>& blob) override {
        return std::make_shared<BlobAsset>(blob);
    }
    // Kind 1 stands for packed and 0 for raw. It decides which mappings serve the type: a raw type
    // does not use a mapping marked as packed.
    int GetKind() const override { return 1; }
};

/// A packed loader that builds nothing.
class NothingLoader : public AssetLoader {
public:
    // The empty result comes after the blob was loaded, which lets a test tell a failed build from
    // a failed load.
    SharedPtr<CAssetData> CreateFromBlob(uint32_t, uint32_t, const SharedPtr<Blob>&) override { return {}; }
    int GetKind() const override { return 1; }
};

/// A raw loader that builds from the file's path instead of a blob, and builds nothing.
class NotReadyLoader : public AssetLoader {
public:
    SharedPtr<CAssetData> CreateFromBlob(uint32_t, uint32_t, const SharedPtr<Blob>&) override { return {}; }
    SharedPtr<CAssetData> CreateFromFile(uint32_t, uint32_t, const std::string& path) override {
        // Keeps each path it is handed, so a test can check that the manager passed on the mapped
        // name.
        paths.push_back(path);
        return {};
    }
    int GetKind() const override { return 0; }
    // Answering false is what makes the manager call CreateFromFile with the path and not load a
    // blob first.
    bool IsReady() const override { return false; }
    Strings paths;
};

/// A map that maps nothing and counts how often it is asked.
class CountingMap : public AssetMap {
public:
    bool Resolve(uint32_t, uint32_t, FileMapping&) const override {
        ++asked;
        // Declining each lookup leaves the outcome to the other maps, so adding this map changes
        // no result and only counts.
        return false;
    }
    void Clear() override {}
    bool ParseElement(std::string_view, const tinyxml2::XMLElement&) override { return false; }
    // Mutable because Resolve is const and still has to count.
    mutable int asked = 0;
};

// Entries without a fileFormat serve raw types. The pattern for type 6 pads the id to four digits,
// so id 5 becomes build/objects/0005.bin, while type 19 has no padding and id 1 becomes
// build/multi/1.bin. Two entries are there to fail: missing.xml is in no archive, and four.bin is
// marked as packed although its type has no loader and so counts as raw.
const char* kAssetMap = R"(<assetmap>
  <simplemap resourcetype="10" resourcenumber="1" filename="Data/Terrain/grass.xml"/>
  <simplemap resourcetype="10" resourcenumber="2" filename="Data/Terrain/missing.xml"/>
  <simplemap resourcetype="15" resourcenumber="3" filename="Data/Strings/three.bin"/>
  <simplemap resourcetype="15" resourcenumber="4" filename="Data/Strings/four.bin" fileFormat="packed"/>
  <simplemap resourcetype="20" resourcenumber="1" filename="Data/Housing/one.bin"/>
  <patternmap resourcetype="6" fileFormat="packed" directory="build/objects/" padding="4" suffix=".bin"/>
  <patternmap resourcetype="19" fileFormat="packed" directory="build/multi/" suffix=".bin"/>
</assetmap>)";

class AssetManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The names are in lower case here while the asset map writes Data/Terrain, so the lookups
        // must not depend on case. The pre-cache list holds two records of an asset id and a key,
        // 8 bytes each, followed by three odd bytes. There is no Data/Housing file, because the
        // loader of that type only gets the path.
        const std::vector<KzpEntry> entries = {
            {"data/assetmap.xml", kAssetMap},
            {"data/terrain/grass.xml", TestSupport::TerrainDefinitionXml("grass", 3, 1, {"surface"})},
            {"data/strings/three.bin", "twelve bytes", 1},
            {"data/strings/four.bin", "four"},
            {"build/objects/0005.bin", "object five"},
            {"build/multi/1.bin", "multi one"},
            {"data/precachelist.dat", LeU32(1) + LeU32(kTerrainKey) + LeU32(3) + LeU32(kStringKey) + "odd"},
        };
        // The archive must be complete on disk before it is mounted. A failed ASSERT in SetUp also
        // keeps the test body from running, so no test works on a half-built fixture.
        ASSERT_TRUE(TestSupport::WriteKzp(dir_.Path() / "assets.kzp", entries));
        manager_ = &CreateAssetManager();
        ASSERT_TRUE(MountArchive((dir_.Path() / "assets.kzp").string()));
        AssetLoaderRegistry& loaders = manager_->GetLoaderRegistry();
        // Type 15, the strings, gets no loader on purpose, so that its requests fall to the
        // default one.
        loaders.RegisterLoader(kLegacyTerrainType, std::make_shared<LegacyTerrainLoader>());
        loaders.RegisterLoader(kObjectDefinitionType, std::make_shared<PackedBlobLoader>());
        loaders.RegisterLoader(kMultiCollectionType, std::make_shared<NothingLoader>());
        loaders.RegisterLoader(20, notReady_);
        CreateAssetMapRegistry(loaders);
        // Comes last because it reads data/assetmap.xml from the mounted archive and needs the map
        // registry made just before.
        LoadAssetMap();
    }
    // The manager and the statistics are global, so both are destroyed after each test; otherwise
    // cached assets and fetch counts would carry over into the next. This also has to work after a
    // test that has already shut the manager down.
    void TearDown() override {
        DestroyAssetManager();
        DestroyAssetFetchStatistics();
    }

    /// A fetch with its reports.
    Strings ReportsOf(uint32_t assetId, uint32_t resourceKey) {
        // Has to exist before the fetch to collect its reports. An answer from the cache reports
        // nothing, so an empty list means either a success or a repeated failure.
        DefinitionReports reports;
        manager_->GetAsset(assetId, resourceKey);
        return reports.Get();
    }

    // Declared first and therefore destroyed last; the folder with the archive is still there
    // while TearDown runs.
    TestSupport::TempDir dir_;
    // Not owned here: CreateAssetManager makes the object and DestroyAssetManager removes it,
    // after which this pointer must not be used.
    AssetManager* manager_ = nullptr;
    // Shared with the registry so that a test can still read the recorded paths.
    SharedPtr<NotReadyLoader> notReady_ = std::make_shared<NotReadyLoader>();
};

TEST_F(AssetManagerTest, RequestAnswersEveryItemInOrder) {
    AssetRequest request;
    // The item that fails goes first, to show that a failure does not stop the items after it.
    request.Add(2, kTerrainKey);
    request.Add(1, kTerrainKey);
    request.Add(5, kObjectKey);
    manager_->RequestAssets(request);
    const auto& results = request.GetResults();
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].assetId, 2u);
    // A status of 1 means there is no asset and 0 means it was found.
    EXPECT_EQ(results[0].status, 1u);
    EXPECT_FALSE(results[0].asset);
    EXPECT_EQ(results[1].assetId, 1u);
    EXPECT_EQ(results[1].resourceKey, kTerrainKey);
    EXPECT_EQ(results[1].status, 0u);
    const auto grass = std::dynamic_pointer_cast<LegacyTerrainDefinition>(results[1].asset);
    ASSERT_TRUE(grass);
    EXPECT_EQ(grass->name, "grass");
    EXPECT_EQ(grass->typeFlags, 0x200u);
    const auto object = std::dynamic_pointer_cast<BlobAsset>(results[2].asset);
    ASSERT_TRUE(object);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(object->GetData()), object->GetSize()), "object five");
    // A hit hands out the same object.
    EXPECT_EQ(manager_->GetAsset(1, kTerrainKey), results[1].asset);
    // The failed item is in the cache as well but adds nothing to the total, so the sum of the two
    // real assets is exact.
    EXPECT_EQ(manager_->GetCache().GetTotal(), grass->GetMemorySize() + object->GetMemorySize());
}

TEST_F(AssetManagerTest, AFailureIsCachedAndNotFetchedAgain) {
    auto counting = std::make_shared<CountingMap>();
    // The fixture's map has terrain entries for ids 1 and 2 only, so the search for id 77 gets as
    // far as this map.
    GetAssetMapRegistry()->AddMap(counting);
    EXPECT_EQ(ReportsOf(77, kTerrainKey),
              (Strings{"Failed to acquire file mapping for resource (type 10, number 0)", "Failed to load asset #77 from disk",
                       "Failed to get filemapping", "Failed to load blob from disk",
                       "Failed to get asset: resource type 10, asset id 77, resource number 0"}));
    EXPECT_EQ(counting->asked, 1);
    AssetRequest again;
    again.Add(77, kTerrainKey);
    // No reports the second time: the failure was stored as an empty entry, and finding it ends
    // the fetch before anything is looked up.
    EXPECT_EQ(ReportsOf(77, kTerrainKey), Strings{});
    manager_->RequestAssets(again);
    EXPECT_EQ(counting->asked, 1) << "the second answer comes from the cache";
    EXPECT_EQ(again.GetResults()[0].status, 1u);
    // A stored failure counts as cached, so this must not be read as meaning that an asset exists.
    EXPECT_TRUE(manager_->IsCached(77, kTerrainKey));
}

TEST_F(AssetManagerTest, FailureDescriptionsInTheirOrder) {
    struct Case {
        const char* name;
        uint32_t assetId;
        uint32_t resourceKey;
        Strings reports;
    };
    // The reports run from the innermost step to the outermost, and a step that worked leaves no
    // line. Each case needs a pair of id and key that no other case uses, because a failure that
    // is already cached reports nothing.
    const Case cases[] = {
        {"a raw file found nowhere", 2, kTerrainKey,
         {"Failed to load file Data/Terrain/missing.xml.\n",
          "Failed to load LegacyTerrainDefinition asset from file Data/Terrain/missing.xml", "Failed to load blob from disk",
          "Failed to get asset: resource type 10, asset id 2, resource number 0"}},
        {"a packed mapping in no archive", 9, kObjectKey,
         {"Failed to load file build/objects/0009.bin from packed archive (.kzp file).\n",
          "Failed to load StaticDataResource asset from file build/objects/0009.bin", "Failed to load blob from disk",
          "Failed to get asset: resource type 6, asset id 9, resource number 0"}},
        {"a loader that builds nothing", 1, kMultiKey,
         {"Failed to create instance from blob", "Failed to get asset: resource type 19, asset id 1, resource number 0"}},
        {"a loader that builds from files", 1, kHousingKey,
         {"Failed to create instance from file Data/Housing/one.bin",
          "Failed to get asset: resource type 20, asset id 1, resource number 0"}},
        {"a resource number in the key", 4, 0x0F000005,
         {"Failed to acquire file mapping for resource (type 15, number 5)", "Failed to load asset #4 from disk",
          "Failed to get filemapping", "Failed to load blob from disk",
          "Failed to get asset: resource type 15, asset id 4, resource number 5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReportsOf(c.assetId, c.resourceKey), c.reports);
    }
    // Only the housing case reaches this loader, and it gets the name exactly as the asset map
    // spells it. The file does not exist, so the manager did not try to read it first.
    EXPECT_EQ(notReady_->paths, Strings{"Data/Housing/one.bin"});
}

TEST_F(AssetManagerTest, TypesWithoutALoaderGetTheRawBytes) {
    AssetRequest request;
    request.Add(3, kStringKey);
    request.Add(4, kStringKey);  // only a packed mapping: never used for a raw type
    manager_->RequestAssets(request);
    const auto bytes = std::dynamic_pointer_cast<BlobAsset>(request.GetResults()[0].asset);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->GetMemorySize(), 12u);
    // The length is given because the raw bytes carry no terminating zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes->GetData()), 12), "twelve bytes");
    EXPECT_EQ(request.GetResults()[1].status, 1u);
}

TEST_F(AssetManagerTest, ShutdownEmptiesEverything) {
    // Puts something into the cache first, so that finding it empty after the shutdown proves
    // something.
    manager_->GetAsset(1, kTerrainKey);
    manager_->GetStringDictionary() = {"a", "b"};
    manager_->Shutdown();
    EXPECT_EQ(manager_->GetCache().GetEntryCount(), 0u);
    EXPECT_EQ(GetMountedArchiveCount(), 0u);
    // The registry is gone and not just emptied, so code that may run after a shutdown has to
    // allow for null.
    EXPECT_EQ(GetAssetMapRegistry(), nullptr);
    EXPECT_TRUE(manager_->GetStringDictionary().empty());
    EXPECT_EQ(GetAssetManager(), manager_) << "the manager itself stays";
    // What is asked afterwards fails.
    AssetRequest request;
    request.Add(1, kTerrainKey);
    manager_->RequestAssets(request);
    // With archives and maps gone a request still gets an answer for its item, with the failure
    // status.
    EXPECT_EQ(request.GetResults()[0].status, 1u);
}

TEST_F(AssetManagerTest, OperationsTheClientDoesNotCall) {
    AssetRequest first;
    first.Add(1, kTerrainKey);
    AssetRequest second;
    // Requests are numbered from 1, and the empty second one gets a number too. The results are
    // already there when the call returns.
    EXPECT_EQ(manager_->SubmitRequest(first), 1u);
    EXPECT_EQ(manager_->SubmitRequest(second), 2u);
    EXPECT_EQ(first.GetResults().size(), 1u);

    // Past the cache: fetched again, and the result replaces the entry.
    const SharedPtr<CAssetData> cached = manager_->GetAsset(1, kTerrainKey);
    // The third argument goes past the cache. The old asset is still held in a variable here, so
    // the new one cannot be given the same address and the comparison below is meaningful.
    const SharedPtr<CAssetData> fresh = manager_->GetAsset(1, kTerrainKey, true);
    EXPECT_NE(fresh, cached);
    EXPECT_EQ(manager_->GetAsset(1, kTerrainKey), fresh);

    // The pre-cache list: records of 8 bytes, a rest ignored.
    manager_->Reset();
    EXPECT_FALSE(manager_->IsCached(1, kTerrainKey));
    manager_->PreCacheAssets();
    EXPECT_TRUE(manager_->IsCached(1, kTerrainKey));
    EXPECT_TRUE(manager_->IsCached(3, kStringKey));
    // Two whole records give two entries; the three bytes left over make none.
    EXPECT_EQ(manager_->GetCache().GetEntryCount(), 2u);
    // The insert itself counts as the first use.
    EXPECT_EQ(manager_->GetCache().GetEntryInfo(1, kTerrainKey)->useCount, 1u) << "IsCached touches nothing";

    // The fetch statistics count every fetch past the cache; the update closes the frame.
    const AssetFetchRecord* terrain = GetAssetFetchStatistics().FindRecord(kLegacyTerrainType);
    ASSERT_NE(terrain, nullptr);
    // The three are the submitted request, the fetch past the cache and the pre-cache pass. The
    // two plain GetAsset calls were hits and do not count.
    EXPECT_EQ(terrain->fetchCount, 3u);
    EXPECT_EQ(terrain->frameFetches, 3u);
    manager_->Update();
    EXPECT_EQ(terrain->framesWithFetches, 1u);
    EXPECT_EQ(terrain->mostFetchesInFrame, 3u);
    // Three fetches over one closed frame give an average of 3.
    EXPECT_EQ(terrain->averageFetchesPerFrame, 3.0F);
    EXPECT_EQ(GetAssetFetchStatistics().GetFrameCounter(), 1u);
    // A type gets a record with its first fetch, and no object was asked for in this test.
    EXPECT_EQ(GetAssetFetchStatistics().FindRecord(kObjectDefinitionType), nullptr);
}

TEST_F(AssetManagerTest, FacetPackagesSwapForTheirAlternatives) {
    // Both packages hold the same file name with different text, so reading that file tells which
    // of them is mounted.
    ASSERT_TRUE(TestSupport::WriteKzp(dir_.Path() / "facet0.kzp", {{"data/which.txt", "plain"}}));
    ASSERT_TRUE(TestSupport::WriteKzp(dir_.Path() / "facet0x.kzp", {{"data/which.txt", "alternative"}}));
    // The packages are named relative to the current folder (the root path is empty).
    struct CurrentFolder {
        std::filesystem::path saved = std::filesystem::current_path();
        // Restores the folder in a destructor because a failed ASSERT leaves the test early. The
        // saved path is taken when the object is made, before the folder changes.
        ~CurrentFolder() { std::filesystem::current_path(saved); }
    } restore;
    std::filesystem::current_path(dir_.Path());
    ASSERT_TRUE(MountArchive("facet0.kzp"));
    const auto which = [] {
        SharedPtr<Blob> blob;
        // A file that cannot be loaded gives a text of its own, so a missing package shows up as a
        // plain mismatch.
        if (!AssetManager::LoadFile("Data/Which.txt", blob)) return std::string("<none>");
        return std::string(reinterpret_cast<const char*>(blob->Data()), blob->Size());
    };
    EXPECT_EQ(which(), "plain");
    // Fills the cache so that the switch has an entry to drop.
    manager_->GetAsset(1, kTerrainKey);
    manager_->SwitchFacetPackages(true);
    EXPECT_EQ(which(), "alternative");
    // The count stays at 2, the fixture's archive and one facet package: the alternative replaces
    // the plain one and is not mounted beside it.
    EXPECT_EQ(GetMountedArchiveCount(), 2u);
    EXPECT_FALSE(manager_->IsCached(1, kTerrainKey)) << "the switch resets the cache";
    EXPECT_EQ(ReportsOf(1, kTerrainKey), Strings{}) << "and loads the asset map again";
    manager_->SwitchFacetPackages(false);
    EXPECT_EQ(which(), "plain");
}

TEST(AssetLoaderRegistry, StacksByTypeAndTheDefaultLoader) {
    AssetLoaderRegistry loaders;
    // Nothing is registered yet, so each answer here comes from the default loader, which is not
    // part of the count.
    EXPECT_EQ(loaders.GetKind(6), 0) << "the default loader is raw";
    EXPECT_TRUE(loaders.IsReady(6));
    EXPECT_EQ(loaders.GetLoaderCount(6), 0u);
    EXPECT_FALSE(loaders.PopRawLoader(6)) << "no stack";

    auto packed = std::make_shared<PackedBlobLoader>();
    auto raw = std::make_shared<LegacyTerrainLoader>();
    loaders.RegisterLoader(6, packed);
    loaders.RegisterLoader(6, raw);
    // The loader registered last serves the type, and the earlier one waits beneath it until the
    // top is popped.
    EXPECT_EQ(loaders.GetLoader(6), raw);
    EXPECT_EQ(loaders.GetLoaderCount(6), 2u);
    EXPECT_TRUE(loaders.PopRawLoader(6));
    EXPECT_EQ(loaders.GetLoader(6), packed);
    EXPECT_EQ(loaders.GetKind(6), 1);
    // True only says that the type has a stack, not that a loader was removed, so the count has to
    // be checked as well.
    EXPECT_TRUE(loaders.PopRawLoader(6)) << "a packed loader on top stays";
    EXPECT_EQ(loaders.GetLoaderCount(6), 1u);

    loaders.RegisterLoader(7, nullptr);
    EXPECT_NE(loaders.GetLoader(7), nullptr) << "a null loader on top leaves the default loader serving";
    // Types 7 and 8 get the same object, so there is one default loader for all types without a
    // usable one.
    EXPECT_EQ(loaders.GetLoader(7), loaders.GetLoader(8));
}

TEST(ResourceTypes, NamesAndKeys) {
    EXPECT_STREQ(GetResourceTypeName(0), "None");
    EXPECT_STREQ(GetResourceTypeName(10), "LegacyTerrainDefinition");
    EXPECT_STREQ(GetResourceTypeName(19), "MultiCollections");
    EXPECT_STREQ(GetResourceTypeName(26), "EnhancedTextureData");
    // Type 26 is the last with a name. Beyond it the result is null and not an empty text, so
    // callers have to check before printing it.
    EXPECT_EQ(GetResourceTypeName(27), nullptr);
    EXPECT_EQ(MakeResourceKey(6), 0x06000000u);
    // The type is shifted into the top byte: 12 is 0x0C, which gives 0x0C000000.
    EXPECT_EQ(MakeResourceKey(12), 0x0C000000u);
    EXPECT_EQ(MakeResourceKey(19), 0x13000000u);
    EXPECT_EQ(MakeResourceKey(25), 0x19000000u);
    // Taking a key apart reverses this: 0x0F is type 15, and the 5 in the low bits is the number.
    EXPECT_EQ(ResourceTypeOf(0x0F000005), 15);
    EXPECT_EQ(ResourceNumberOf(0x0F000005), 5u);
}

}  // namespace
