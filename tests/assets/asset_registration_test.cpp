// Tests of the asset-system set-up in temporary folders: the packages mounted and their order, the
// packed-format table with and without a loader configuration, the string dictionary, the registered
// loaders, and the sample install's definitions through the whole road; the shutdown unmounts.
#include "assets/manager/asset_registration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "asset_system_data.h"
#include "assets/archive/file_layer.h"
#include "assets/asset_options.h"
#include "assets/definitions/body_animation.h"
#include "assets/definitions/effect_factory.h"
#include "assets/definitions/kz_asset_animation.h"
#include "assets/definitions/legacy_frame_set.h"
#include "assets/definitions/multi_collection.h"
#include "assets/definitions/object_definition.h"
#include "assets/legacy/animation_manager.h"
#include "assets/legacy/body_types.h"
#include "assets/manager/asset_fetch_statistics.h"
#include "assets/manager/asset_manager.h"
#include "base/threads/hires_timer.h"
#include "support/definition_reports.h"
#include "support/definition_writer.h"
#include "support/kzp_writer.h"
#include "support/sample_install.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

using namespace TestSupport;
using Strings = std::vector<std::string>;

/// The packed-format table after the set-up without a configuration file.
const std::vector<uint32_t> kClientPackedTypes = {1, 3, 6, 8, 9, 11, 12, 13, 16, 18, 19, 20, 21, 22, 23, 25, 26};

// Asks the manager about each type in rising order, so the result can be compared directly with a
// sorted list such as kClientPackedTypes.
std::vector<uint32_t> PackedTypes(const AssetManager& manager) {
    std::vector<uint32_t> types;
    for (uint32_t type = 0; type < kResourceTypeCount; ++type) {
        if (manager.IsPackedFormat(type)) types.push_back(type);
    }
    return types;
}

/// Brings the asset system down whatever a test left, and the settings back to the client's start.
void TakeAssetSystemDown() {
    // SetUp runs this before a test has created anything, so each of these calls has to cope with
    // an object that does not exist.
    DestroyAnimationManager();
    DestroyAssetManager();
    DestroyEffectFactoryRegistry();
    DestroyAssetFetchStatistics();
    ClearBodyAnimationCaches();
    // The animation settings are global and not part of the objects destroyed above, so they are
    // set back explicitly.
    SetAnimationSettings(true, 2, false);
}

/// A test in an empty temporary folder made the working folder.
class AssetSetUp : public ::testing::Test {
protected:
    void SetUp() override {
        TakeAssetSystemDown();  // set up from nothing, whatever an earlier test left standing
        // Read before the working folder changes, as TearDown needs the old one to return to.
        savedCwd_ = fs::current_path();
        fs::current_path(dir_.Path());
    }
    void TearDown() override {
        // Comes first, while the temporary folder with the mounted packages still exists.
        TakeAssetSystemDown();
        // A global switch that the first test turns on; left set, it would carry over into later
        // tests.
        FlyingAnimations = false;
        // Leaves the temporary folder before dir_ is destroyed, which happens after TearDown.
        // Windows refuses to delete a folder that is a process's working folder.
        fs::current_path(savedCwd_);
    }
    // Writes a package into the working folder. The default entry is a filler for tests that look
    // at mounting alone. A failed ASSERT ends this helper but not the test that called it.
    void WritePackage(const std::string& name, const std::vector<KzpEntry>& entries = {{"data/nothing.bin", "x"}}) {
        ASSERT_TRUE(WriteKzp(dir_.Path() / name, entries));
    }

    TempDir dir_;
    fs::path savedCwd_;
};

// Missing packages are no error for the set-up: manager, loaders, effect factories and timer all
// stand afterwards, and only the requests come back empty.
TEST_F(AssetSetUp, WithoutPackagesTheSetUpCompletesAndEveryRequestFails) {
    // Set ahead of GetAnimationManager, whose set-up copies the switch into the animation settings
    // checked below.
    FlyingAnimations = true;
    // Called for its effect: the first call builds the whole asset system. The returned manager is
    // not needed.
    GetAnimationManager();
    AssetManager* manager = GetAssetManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(GetMountedArchiveCount(), 0u);
    EXPECT_EQ(PackedTypes(*manager), kClientPackedTypes);
    EXPECT_TRUE(manager->GetStringDictionary().empty());
    const AssetLoaderRegistry& loaders = manager->GetLoaderRegistry();
    // One loader of kind 1 is left for each of these types, which agrees with their place in the
    // packed table.
    for (uint8_t type : {kObjectDefinitionType, kAnimationSequenceType, kMultiCollectionType, kLegacyFrameSetType}) {
        EXPECT_EQ(loaders.GetLoaderCount(type), 1u);
        EXPECT_EQ(loaders.GetKind(type), 1);
    }
    // The legacy terrain type is absent from the packed table and is served by a raw loader, kind
    // 0.
    EXPECT_EQ(loaders.GetKind(kLegacyTerrainType), 0);
    ASSERT_NE(GetEffectFactoryRegistry(), nullptr);
    EXPECT_EQ(GetEffectFactoryRegistry()->GetFactories().size(), 10u);
    EXPECT_EQ(GetAnimationSettings().detailLevel, 2u);
    EXPECT_TRUE(GetAnimationSettings().fullFrames);
    EXPECT_TRUE(GetAnimationSettings().flyingAnimations);
    EXPECT_TRUE(IsHiResTimerReady());

    // The getters answer with an empty pointer when no package holds the definition, so callers
    // have to test the result.
    EXPECT_FALSE(GetObjectDefinition(401));
    EXPECT_FALSE(GetType12Asset(401));
    EXPECT_FALSE(GetMultiCollection(1));
    AssetRequest request;
    request.Add(5, MakeResourceKey(kLegacyFrameSetType));
    manager->RequestAssets(request);
    // The request still yields a result entry for the asset; its status 1 tells that nothing was
    // loaded.
    EXPECT_EQ(request.GetResults()[0].status, 1u);
}

TEST_F(AssetSetUp, PackagesMountInTableOrderAndFramePackagesOnlyWhenPresent) {
    // In the rows with several packages the files are written in another order than the one
    // expected, so mounting in the order of creation would show up as a failure.
    struct Case {
        const char* name;
        Strings onDisk;
        Strings mounted;
    } cases[] = {
        {"only the third numbered frame package", {"AnimationFrame3.kzp"}, {"AnimationFrame3.kzp"}},
        {"the unnumbered and a numbered one",
         {"AnimationFrame2.kzp", "AnimationFrame.kzp"},
         {"AnimationFrame.kzp", "AnimationFrame2.kzp"}},
        {"named packages in table order, frame packages last",
         {"AnimationFrame9.kzp", "MultiCollection.kzp", "MainMisc.kzp", "facet0.kzp", "tileart.kzp", "EnhancedTexture.kzp"},
         {"facet0.kzp", "tileart.kzp", "MainMisc.kzp", "MultiCollection.kzp", "EnhancedTexture.kzp", "AnimationFrame9.kzp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the folder of the previous row's packages. This relies on the end of the loop,
        // which has unmounted them.
        for (const auto& entry : fs::directory_iterator(dir_.Path())) fs::remove(entry.path());
        for (const std::string& name : c.onDisk) WritePackage(name);
        GetAnimationManager();
        // Compares the whole list, so an extra, missing or misplaced package fails the row.
        EXPECT_EQ(GetMountedArchivePaths(), c.mounted);
        // Destroying the animation manager must unmount by itself, so the count is checked before
        // the full clean-up below could hide a package left mounted.
        DestroyAnimationManager();
        EXPECT_EQ(GetMountedArchiveCount(), 0u);
        TakeAssetSystemDown();
    }
}

// Six packages are written and five get mounted: LegacyTerrain.kzp is the one left out, although
// it lies in the folder.
TEST_F(AssetSetUp, APackageSetLeavesOutTheLegacyTerrainAndMountsTheLegacyTexturesEarlier) {
    for (const char* name : {"Waypoint.kzp", "Hues.kzp", "LegacyTexture.kzp", "LegacyTerrain.kzp", "Paperdoll.kzp",
                             "AnimationFrame4.kzp"}) {
        WritePackage(name);
    }
    // The named packages by their bare names (found in the working folder), the frame packages under the root.
    MountPackageSet(dir_.Path().string() + "/");
    Strings mounted = GetMountedArchivePaths();
    ASSERT_EQ(mounted.size(), 5u);
    // The frame package is mounted last and its path contains the temporary root, which differs
    // from run to run. It is taken off the list and checked by its ending, while the four bare
    // names are compared exactly.
    const std::string frames = mounted.back();
    mounted.pop_back();
    EXPECT_EQ(mounted, (Strings{"Paperdoll.kzp", "LegacyTexture.kzp", "Hues.kzp", "Waypoint.kzp"}));
    // Longer than the bare file name, which shows that the root was put in front of it.
    EXPECT_GT(frames.size(), std::string("AnimationFrame4.kzp").size());
    EXPECT_TRUE(frames.ends_with("AnimationFrame4.kzp"));
    // The packages were mounted directly, without an animation manager, so they are unmounted
    // directly as well.
    UnmountAllArchives();
}

TEST_F(AssetSetUp, ALaterPackageOverridesAnEarlierOne) {
    // All three packages hold the dictionary under this same entry name, converted from the path
    // the asset system asks for into the form used inside a package.
    const std::string path = PackedEntryName(kStringDictionaryPath);
    WritePackage("tileart.kzp", {{path, StringDictionaryBytes({"tileart"})}});
    WritePackage("string_dictionary.kzp", {{path, StringDictionaryBytes({"dictionary"})}});
    WritePackage("AnimationFrame1.kzp", {{path, StringDictionaryBytes({"frames", "last"})}});
    GetAnimationManager();
    // The frame package is mounted after the other two, so its text is the one read. The result
    // holds its two strings alone: the packages replace one another and are not merged.
    EXPECT_EQ(GetAssetManager()->GetStringDictionary(), (Strings{"frames", "last"}));
}

// Needs no package or working folder, as the reader gets its bytes straight from a blob in memory.
TEST(StringDictionary, StringsAreReadByTheirOwnLengths) {
    // The rows with inner zero bytes build their strings with an explicit length, because a
    // std::string made from a plain literal would stop at the first zero. The declared maximum
    // length in the header does not limit the reader: "abcdef" comes through whole under a maximum
    // of 2.
    struct Case {
        const char* name;
        std::string bytes;
        Strings strings;
        bool failed;
    } cases[] = {
        {"count 0", StringDictionaryBytes({}), {}, false},
        {"lengths 1, 0 and 2", StringDictionaryBytes({"a", "", "bc"}), {"a", "", "bc"}, false},
        {"a string longer than the declared maximum", StringDictionaryBytes({"abcdef", "g"}, -1, 2), {"abcdef", "g"}, false},
        {"a count larger than the file", StringDictionaryBytes({"a", "bc"}, 0xFFFFFFFF), {"a", "bc"}, true},
        {"a string cut short", StringDictionaryBytes({"a", "bcdef"}).substr(0, 20), {"a"}, true},
        {"a header cut short", std::string(10, '\0'), {}, true},
        // A string is a zero-terminated text: the first zero byte ends it, the rest of its length is skipped.
        {"a zero byte inside", StringDictionaryBytes({std::string("ab\0cd", 5), "e"}), {"ab", "e"}, false},
        {"a zero byte last", StringDictionaryBytes({std::string("abc\0", 4)}), {"abc"}, false},
        {"65,535 zero bytes", StringDictionaryBytes({std::string(65535, '\0'), "f"}), {"", "f"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SharedPtr<Blob> blob = BlobFromBytes(c.bytes);
        ErrorText errorText;
        errorText.Begin();
        Strings strings;
        ReadStringDictionary(*blob, strings, &errorText);
        // Strings that were complete before the data ran out are kept: a count of 0xFFFFFFFF over
        // two strings still gives both, and a text cut inside the second gives the first.
        EXPECT_EQ(strings, c.strings);
        EXPECT_EQ(errorText.IsEmpty(), c.failed);
        // A string holds its text, not the record it was read from.
        for (const std::string& text : strings) EXPECT_LT(text.capacity(), text.size() + 32);
    }
}

TEST_F(AssetSetUp, LoaderConfigurationSetsThePackedTable) {
    std::vector<uint32_t> withoutSix = kClientPackedTypes;
    // Index 2 of the list holds type 6; an entry added before it would move the position.
    withoutSix.erase(withoutSix.begin() + 2);
    // The first loader element for a type decides: "binary" for type 6 uses it up, and the "raw"
    // after it is ignored. Where reading must end early, a final "all" set to raw serves as the
    // detector, since reaching it would shrink the table to 16, 18 and 25. Packed for "all" does
    // not mean every type: type 10 stays out, and 26, packed without a configuration, drops out.
    struct Case {
        const char* name;
        std::string text;
        std::vector<uint32_t> packed;
    } cases[] = {
        {"a first loader of another format changes nothing", LoaderConfigXml({{"6", "binary"}, {"6", "raw"}}),
         kClientPackedTypes},
        {"raw for one type", LoaderConfigXml({{"6", "raw"}}), withoutSix},
        {"a type outside 1-26 ends the reading", LoaderConfigXml({{"6", "raw"}, {"27", "raw"}, {"all", "raw"}}),
         withoutSix},
        {"raw for all", LoaderConfigXml({{"all", "raw"}}), {16, 18, 25}},
        {"packed for all", LoaderConfigXml({{"all", "packed"}}),
         {1, 3, 6, 8, 9, 11, 12, 13, 16, 18, 19, 20, 21, 22, 23, 25}},
        {"a missing attribute ends the reading",
         "<config><client><loader resourcetype=\"6\"/><loader resourcetype=\"all\" format=\"raw\"/></client></config>",
         kClientPackedTypes},
        {"editor elements are not the client's",
         "<config><editor><loader resourcetype=\"all\" format=\"raw\"/></editor></config>", kClientPackedTypes},
        {"another root", "<cfg><client><loader resourcetype=\"all\" format=\"raw\"/></client></cfg>", kClientPackedTypes},
        {"not XML", "<config><client>", kClientPackedTypes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WritePackage("MainMisc.kzp", {{"assetloaderconfig.xml", c.text}});
        // Built bare, without the full set-up, so that the table depends on the configuration file
        // alone.
        AssetManager& manager = CreateAssetManager();
        // Has to precede ConfigureLoaders, which finds the configuration in the mounted package.
        ASSERT_TRUE(MountArchive((dir_.Path() / "MainMisc.kzp").string()));
        manager.ConfigureLoaders(false);
        EXPECT_EQ(PackedTypes(manager), c.packed);
        DestroyAssetManager();
    }
}

// When the packed table lists a type whose top loader is raw, the configuration takes the raw one
// away and the packed one beneath it serves.
TEST_F(AssetSetUp, APackedLoaderUnderARawOneServesWhereTheTableAsksForPacked) {
    // Takes its kind from the constructor, so the same class can play the packed and the raw
    // loader.
    class Loader : public AssetLoader {
    public:
        explicit Loader(int kind) : kind_(kind) {}
        SharedPtr<CAssetData> CreateFromBlob(uint32_t, uint32_t, const SharedPtr<Blob>&) override { return {}; }
        int GetKind() const override { return kind_; }

    private:
        int kind_;
    };
    AssetManager& manager = CreateAssetManager();
    AssetLoaderRegistry& loaders = manager.GetLoaderRegistry();
    for (uint8_t type : {uint8_t{6}, uint8_t{10}}) {
        // The order matters: the packed loader is registered first and so lies under the raw one.
        loaders.RegisterLoader(type, std::make_shared<Loader>(1));
        loaders.RegisterLoader(type, std::make_shared<Loader>(0));
    }
    // No package is mounted, so there is no configuration file and the client's default table
    // applies, with 6 packed and 10 not.
    manager.ConfigureLoaders(false);
    EXPECT_EQ(loaders.GetLoaderCount(6), 1u);
    EXPECT_EQ(loaders.GetKind(6), 1);
    // Both loaders stay registered here, against one for type 6.
    EXPECT_EQ(loaders.GetLoaderCount(10), 2u);  // type 10 is not packed
}

/// The sample install with the body type table it lists; the table is put back afterwards.
class SampleAssets : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session_.Open());
        // Copies the table by value, after the session is open and before Load replaces the
        // contents that TearDown puts back.
        savedTypes_ = GetMobileTypeTable();
        ASSERT_TRUE(GetMobileTypeTable().Load());
    }
    void TearDown() override {
        // The asset system goes down first, so that it does not outlive the body types it was set
        // up with.
        TakeAssetSystemDown();
        GetMobileTypeTable() = savedTypes_;
    }

    SampleInstallSession session_;
    CMobTypeTable savedTypes_;
};

TEST_F(SampleAssets, DefinitionsOfBody401ComeThroughTheWholeRoad) {
    // Collects the notes raised from here on. The check for an empty list further down shows that
    // the definitions were read without complaint.
    DefinitionReports reports;
    GetAnimationManager();
    const Strings mounted = GetMountedArchivePaths();
    const Strings expected = {SampleData::kObjectDefinitionPackage, SampleData::kStringDictionaryPackage,
                              SampleData::kAnimationSequencePackage, SampleData::kMainMiscPackage,
                              SampleData::kMultiCollectionPackage, SampleData::kAnimationFramePackage};
    EXPECT_EQ(mounted, expected);
    const Strings dictionary(std::begin(SampleData::kSampleStrings), std::end(SampleData::kSampleStrings));
    EXPECT_EQ(GetAssetManager()->GetStringDictionary(), dictionary);
    EXPECT_EQ(PackedTypes(*GetAssetManager()), kClientPackedTypes);

    const auto figure = GetObjectDefinition(SampleData::kSampleFigure);
    const auto body = GetObjectDefinition(SampleData::kSampleBodyDefinition);
    const auto seat = GetObjectDefinition(SampleData::kSampleSeat);
    // The pointers are dereferenced below, so the test has to stop here if one of them is empty.
    ASSERT_TRUE(figure && body && seat);
    EXPECT_EQ(figure->GetName(), "figure");
    EXPECT_EQ(body->GetAnimationSequenceId(), SampleData::kSampleSequence);
    // For the same item and body, the appearance lookup returns the figure itself and the body
    // lookup returns 0. The animation manager's variant for the pair must be the figure.
    EXPECT_EQ(ResolveAppearance(SampleData::kSampleFigure, GetBodyDefinitionId(401)), SampleData::kSampleFigure);
    EXPECT_EQ(ResolveBodyAppearance(SampleData::kSampleFigure, GetBodyDefinitionId(401)), 0u);
    EXPECT_EQ(GetAnimationManager().GetItemBodyVariant(SampleData::kSampleFigure, 401), SampleData::kSampleFigure);
    ASSERT_TRUE(seat->HasSittingData());
    for (int n = 0; n < 6; ++n) EXPECT_EQ(seat->GetSittingValue(n), SampleData::kSampleSeatSitting[n]);

    // The mobile's animation state: sequence and track set shared through the caches.
    CKZAssetAnimation animation(401);
    ASSERT_TRUE(animation.sequence);
    ASSERT_TRUE(animation.trackSet);
    // Compares the pointers: the animation must share the cached sequence, not hold an equal copy.
    EXPECT_EQ(animation.sequence, GetBodySequence(401));
    // An action can be served by another one: asking for 2 gives 1.
    EXPECT_EQ(animation.sequence->ResolveAction(2), 1u);
    EXPECT_EQ(animation.trackSet->GetTrackCount(), 3u * 5);
    // 1000 / 16 is 62.5 and 1000 / 8 is 125, so the two groups have rates of their own.
    EXPECT_FLOAT_EQ(animation.GetGroupFrameRate(1), 1000.0F / 16);
    EXPECT_FLOAT_EQ(animation.GetGroupFrameRate(0), 1000.0F / 8);

    // A drawn frame's value turns back into the stored action and number that its frame set holds.
    const uint32_t value = animation.trackSet->GetFrameValue(1, 3, 1);
    uint32_t action = 0, number = 0;
    // An ASSERT, because the action found here picks the frame set requested below.
    ASSERT_TRUE(animation.sequence->FindActionByFrameIndex(value, action, number));
    EXPECT_EQ(action, 1u);
    EXPECT_EQ(number, 2 * 8 + 3 + 1u);  // stored direction 5, frame 3
    AssetRequest request;
    request.Add(SampleData::SampleFrameSetId(action), MakeResourceKey(kLegacyFrameSetType));
    GetAssetManager()->RequestAssets(request);
    // The cast gives an empty pointer both when the request failed and when the asset is of
    // another class, so the next check covers the two cases.
    const auto frames = std::dynamic_pointer_cast<LegacyFrameSet>(request.GetResults()[0].asset);
    ASSERT_TRUE(frames);
    EXPECT_NE(frames->GetData(), nullptr);

    const auto multi = GetMultiCollection(SampleData::kSampleMulti);
    ASSERT_TRUE(multi);
    EXPECT_EQ(multi->componentCount, SampleData::kSampleMultiComponents);
    EXPECT_EQ(multi->GetComponents().back().names, Strings{"wall"});
    // Covers what was loaded up to this point; body 400 below comes after the check.
    EXPECT_EQ(reports.Get(), Strings{});

    CKZAssetAnimation legacy(400);  // listed, but without a definition: no sequence, the legacy rate
    EXPECT_FALSE(legacy.sequence);
    EXPECT_FALSE(legacy.trackSet);
    // Exactly 62, not the 62.5 that group 1 of body 401 gives, so the fallback cannot be mistaken
    // for a rate read from a sequence.
    EXPECT_EQ(legacy.GetGroupFrameRate(1), 62.0F);

    // The animation objects and definitions above are still held at this point, and the packages
    // must be unmounted all the same.
    DestroyAnimationManager();
    EXPECT_EQ(GetMountedArchiveCount(), 0u);
}

}  // namespace
