// Tests of the effect records: bytes consumed by kind and nesting, the factories' checks, the nesting
// cap, collections and their loader.
#include "assets/definitions/effect_factory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "assets/definitions/effect_collection.h"
#include "assets/manager/asset_loader_registry.h"
#include "assets/manager/asset_map.h"
#include "support/asset_writers.h"
#include "support/definition_reports.h"

namespace {

using namespace TestSupport;

// Builds effect records as byte strings, reads them through the registered factories and checks
// the cursor, the reports and the result. Every read follows one path: bytes go into a Blob, an
// ErrorText is begun, and a reader moves the cursor past what it consumed. A rejected value or
// unknown kind is reported and reading goes on, while a short read or too deep nesting makes the
// read fail. No factory makes an effect object, so results are judged by bytes, counts and
// reports. Most tests share one constant registry; the loader test creates the global one and
// destroys it at the end.
constexpr const char* kOverflow = "Size Overflown when reading the Blob buffer\n";

// The blob is allocated to the exact length, so a read past the given bytes fails instead of
// finding padding. The copy is skipped for empty input because memcpy must not be given a null
// pointer, even for zero bytes.
SharedPtr<Blob> BlobOf(const std::string& bytes) {
    auto blob = std::make_shared<Blob>();
    blob->Allocate(static_cast<uint32_t>(bytes.size()));
    if (!bytes.empty()) std::memcpy(blob->Data(), bytes.data(), bytes.size());
    return blob;
}

const EffectFactoryRegistry& Factories() {
    // Filled once on first use and then shared; the constant reference keeps one test from
    // changing the factories another relies on.
    static const EffectFactoryRegistry registry = [] {
        EffectFactoryRegistry filled;
        RegisterEffectFactories(filled);
        return filled;
    }();
    return registry;
}

/// `count` kind-2 effects, each holding the next; the innermost holds none.
std::string NestedKind2(int count) {
    std::string bytes;
    const std::string opening = Effect2({}).substr(0, 4) + LeU32(1);  // kind 2 holding one effect
    // Every level takes 8 bytes, its kind and its count, and the loop leaves the last level to
    // Effect2({}). NestedKind2(64) is thus 63 openings and one empty effect, 512 bytes.
    for (int i = 1; i < count; ++i) bytes += opening;
    return bytes + Effect2({});
}

TEST(EffectFactories, RegisteredInTheClientsOrder) {
    std::vector<uint32_t> kinds;
    for (const auto& factory : Factories().GetFactories()) kinds.push_back(factory->GetKind());
    // The order is compared as well as the set, and it is not ascending at the end: 17, 16, 15.
    EXPECT_EQ(kinds, (std::vector<uint32_t>{0, 1, 2, 7, 10, 11, 12, 17, 16, 15}));
    for (uint32_t kind : {3u, 4u, 5u, 6u, 8u, 9u, 13u, 14u, 18u}) EXPECT_EQ(Factories().FindFactory(kind), nullptr);
    SharedPtr<Effect> effect;
    // Asking by name leaves the effect empty, so kinds are the way to reach a factory here.
    GenerateEffectByName(Factories(), effect, "anything", 1);
    EXPECT_FALSE(effect);
}

TEST(EffectRead, BytesConsumedByKindAndNesting) {
    struct Case {
        const char* name;
        std::string bytes;
        uint32_t consumed;
        std::vector<std::string> reports;
    };
    // Sizes add up from the parts. Kind 2 takes 8 bytes and kind 7 takes 20, so two nested kind 2
    // around a kind 7 give 8 + 8 + 20 = 36. In kinds 11 and 16 each entry costs 8 bytes for its
    // key and list count before its effects: 8 + 8 + 20 + 8 = 44 for the two keyed lists.
    const std::vector<Case> cases = {
        {"kind 0", Effect0(), 32, {}},
        {"kind 1", Effect1(), 12, {}},
        {"kind 7", Effect7(), 20, {}},
        {"kind 2 holding kind 2 holding kind 7", Effect2({Effect2({Effect7()})}), 36, {}},
        {"kind 10, empty list", Effect10({}), 17, {}},
        {"kind 10, list of kinds 1 and 0", Effect10({Effect1(), Effect0()}), 17 + 12 + 32, {}},
        {"kind 10, synchronized 2", Effect10({}, 2), 17, {"Invalid synchronized value: 2"}},
        {"kind 11, empty", Effect11({}), 8, {}},
        {"kind 11, two keyed lists", Effect11({{1, {Effect7()}}, {2, {}}}), 8 + 8 + 20 + 8, {}},
        {"kind 12, empty", Effect12(0, {}, {}), 25, {}},
        {"kind 12, propertyBased 5", Effect12(5, {}, {}), 25, {"Invalid propertyBased value: 5"}},
        {"kind 12, a list and a keyed list", Effect12(1, {Effect0()}, {{9, {Effect15()}}}), 25 + 32 + 8 + 28, {}},
        {"kind 15", Effect15(), 28, {}},
        {"kind 16, count 0", Effect16({}), 8, {}},
        {"kind 16, one entry", Effect16({{0.5F, {Effect1()}}}), 8 + 8 + 12, {}},
        {"kind 17, empty list", Effect17({}), 12, {}},
        {"kind 3: the kind and nothing more", EffectKindOnly(3), 4, {"FAILED to generate Effect with ID 3: "}},
        {"kind 1 cut after its u32", EffectKindOnly(1) + LeU32(7) + "\x01\x02", 8, {kOverflow}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DefinitionReports reports;
        // Four bytes after the effect show that it reads no further than its own end.
        const std::string trailer = "\x0B\x0B\x0B\x0B";
        // The cut record gets no trailer: its two leftover bytes and four more would be enough for
        // the next 32-bit read, and the overflow would not happen.
        const bool cut = c.reports == std::vector<std::string>{kOverflow};
        const SharedPtr<Blob> blob = BlobOf(cut ? c.bytes : c.bytes + trailer);
        uint32_t cursor = 0;
        ErrorText errorText;
        errorText.Begin();
        SharedPtr<Effect> effect;
        const bool read = GenerateEffect(Factories(), effect, *blob, cursor, &errorText);
        EXPECT_EQ(cursor, c.consumed);
        EXPECT_FALSE(effect) << "no factory makes an effect object";
        // Only the short read returns false. An unknown kind or an invalid value is reported, yet
        // the call still returns true.
        EXPECT_EQ(read, !cut);
        EXPECT_EQ(reports.Get(), c.reports);
        // A report uses up the text started by Begin, so it is empty exactly when something was
        // reported.
        EXPECT_EQ(errorText.IsEmpty(), !c.reports.empty());
    }
}

TEST(EffectRead, ReadingGoesOnAfterAReportedValue) {
    DefinitionReports reports;
    const SharedPtr<Blob> blob = BlobOf(EffectListBytes({Effect10({}, 2), Effect1()}));
    uint32_t cursor = 0;
    ErrorText errorText;
    errorText.Begin();
    EffectList list;
    EXPECT_TRUE(ReadEffectList(Factories(), list, *blob, cursor, &errorText));
    // The count and both effects are consumed, 4 + 17 + 12 = 33 bytes, so the bad value in the
    // first did not shift the second.
    EXPECT_EQ(cursor, blob->Size());
    EXPECT_TRUE(list.empty()) << "a list keeps only effects that exist";
    EXPECT_EQ(reports.Get(), std::vector<std::string>{"Invalid synchronized value: 2"});
}

TEST(EffectRead, NestingIsCappedAndCountsStopAtTheFirstFailedRead) {
    struct Case {
        const char* name;
        std::string bytes;
        bool read;
        std::vector<std::string> reports;
    };
    const std::string deepest = "Effects nested deeper than 64 levels";
    // The 100000-level case would risk exhausting the stack if reading recursed without a cap.
    // Counts of 4294967295 must end at the first failure, or the loop would run billions of times.
    // The kind 16 case holds one complete entry of zeros; the second entry then fails on both its
    // key and its list count, which gives two overflow reports. Kind 11 fails the same way on its
    // first entry.
    const std::vector<Case> cases = {
        {"64 levels", NestedKind2(64), true, {}},
        {"65 levels", NestedKind2(65), false, {deepest}},
        {"100000 levels", NestedKind2(100000), false, {deepest}},
        {"a count of 4294967295 with nothing after it", EffectKindOnly(2) + LeU32(0xFFFFFFFF), false, {kOverflow}},
        // An entry's key and its list count fail; the loop stops there.
        {"kind 16 with 4294967295 entries and one", EffectKindOnly(16) + LeU32(0xFFFFFFFF) + LeU32(0) + LeU32(0), false,
         {kOverflow, kOverflow}},
        {"keyed lists claiming 4294967295 entries", EffectKindOnly(11) + LeU32(0xFFFFFFFF), false, {kOverflow, kOverflow}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DefinitionReports reports;
        const SharedPtr<Blob> blob = BlobOf(c.bytes);
        uint32_t cursor = 0;
        ErrorText errorText;
        errorText.Begin();
        SharedPtr<Effect> effect;
        EXPECT_EQ(GenerateEffect(Factories(), effect, *blob, cursor, &errorText), c.read);
        EXPECT_EQ(reports.Get(), c.reports);
    }
}

// Unlike ReadEffectList, a collection also keeps empty results, so the count matches the effects
// read and positions are not shifted. An index past the end gives an empty pointer.
TEST(EffectCollection, KeepsEveryResultWithItsCount) {
    DefinitionReports reports;
    const SharedPtr<Blob> blob = BlobOf(EffectListBytes({Effect0(), Effect0()}));
    uint32_t cursor = 0;
    ErrorText errorText;
    errorText.Begin();
    const SharedPtr<EffectCollection> collection = ReadEffectCollection(Factories(), *blob, cursor, &errorText);
    ASSERT_TRUE(collection);
    EXPECT_EQ(collection->GetCount(), 2u);
    EXPECT_FALSE(collection->GetEffect(0));
    EXPECT_FALSE(collection->GetEffect(1));
    EXPECT_FALSE(collection->GetEffect(2));
    EXPECT_EQ(collection->GetMemorySize(), 36u);
    EXPECT_TRUE(collection->CacheFlag());
    EXPECT_EQ(cursor, 4u + 2 * 32);
    EXPECT_FALSE(errorText.IsEmpty());

    // A count larger than what follows stops at the first failed read; what was read is kept.
    const SharedPtr<Blob> cut = BlobOf(LeU32(1000) + Effect1());
    // The cursor is shared with the first read and has to return to the start of the new blob.
    cursor = 0;
    // The count claims 1000, but only one effect follows. The result is 2 because the failed read
    // that ends the loop is kept as an empty entry too.
    EXPECT_EQ(ReadEffectCollection(Factories(), *cut, cursor, &errorText)->GetCount(), 2u);
    EXPECT_TRUE(errorText.IsEmpty());
}

TEST(EffectCollection, LoaderReadsTheWholeBlobAndReportsWithTheAssetsName) {
    DefinitionReports reports;
    // The loader takes its factories from the global registry, so it is created and filled before
    // anything is loaded.
    CreateEffectFactoryRegistry();
    RegisterEffectFactories(*GetEffectFactoryRegistry());
    EffectCollectionLoader loader;
    EXPECT_EQ(loader.GetKind(), 1);
    EXPECT_TRUE(loader.IsReady());
    // A missing blob gives no collection, and neither does loading from a file.
    EXPECT_FALSE(loader.CreateFromBlob(7, 0x0D000000, nullptr));
    EXPECT_FALSE(loader.CreateFromFile(7, 0x0D000000, "x"));

    const auto whole = std::dynamic_pointer_cast<EffectCollection>(
        loader.CreateFromBlob(7, 0x0D000000, BlobOf(EffectListBytes({Effect1(), Effect7(), Effect0()}))));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->GetCount(), 3u);
    EXPECT_TRUE(reports.Get().empty());

    // A failure still delivers the collection; the report names the asset id, or its file when the
    // asset map has one.
    const auto failed = std::dynamic_pointer_cast<EffectCollection>(
        loader.CreateFromBlob(7, 0x0D000000, BlobOf(EffectListBytes({Effect1(), EffectKindOnly(3)}))));
    ASSERT_TRUE(failed);
    // Both entries count: the kind 1 effect and the empty result of unknown kind 3.
    EXPECT_EQ(failed->GetCount(), 2u);
    // The unknown kind is reported first and the loader's own line follows, so the last report is
    // the one to compare.
    EXPECT_EQ(reports.Get().back(), "Trouble loading object definition asset id #7");

    AssetLoaderRegistry loaders;
    // The number 13 here and the resourcetype in the map text must agree, and resourcenumber 7
    // must be the asset id loaded below, for the file name to be found.
    loaders.RegisterLoader(13, std::make_shared<EffectCollectionLoader>());
    CreateAssetMapRegistry(loaders).ParseMapText(
        "<assetmap><simplemap resourcetype='13' resourcenumber='7' filename='effects/7.bin' fileFormat='packed'/></assetmap>",
        std::string::npos);
    // Read as a collection, these four bytes are a count of 3 with nothing behind it, so the load
    // fails by running out of data.
    loader.CreateFromBlob(7, 0x0D000000, BlobOf(EffectKindOnly(3)));
    EXPECT_EQ(reports.Get().back(), "Trouble generating object definition asset from binary file effects/7.bin");
    // The map registry was created from the local loaders, so it goes before they leave scope.
    // Both registries are global and would otherwise remain for later tests.
    DestroyAssetMapRegistry();
    DestroyEffectFactoryRegistry();
}

}  // namespace
