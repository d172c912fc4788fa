// Tests of object definitions: every section into its accessors, records cut at each section boundary,
// the defaults, the appearance and step rules, the sitting, filter and version reports, counts larger than
// the record, and the memory estimate.
#include "assets/definitions/object_definition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/definitions/effect_factory.h"
#include "support/asset_writers.h"
#include "support/definition_reports.h"
#include "support/definition_writer.h"

namespace {

using namespace TestSupport;
using Strings = std::vector<std::string>;

// The name index 2 in FullRecord selects "oak" from this list.
const Strings kDictionary = {"chair", "", "oak"};

// The registry is filled once, on the first call, and then shared by the reads of this test
// program.
const EffectFactoryRegistry& Factories() {
    static const EffectFactoryRegistry registry = [] {
        EffectFactoryRegistry filled;
        RegisterEffectFactories(filled);
        return filled;
    }();
    return registry;
}

struct ReadResult {
    CObjectDefinition definition;
    bool failed = false;  ///< the error text came back empty
    // Starts at 0 and ends where the reader stopped; tests compare it with the record size to see
    // that nothing was skipped or read twice.
    uint32_t cursor = 0;
};

// The definition is filled in place, so sections read before a failure stay in the result. The
// error text must be begun first, since an empty text afterwards means failure.
ReadResult Read(const std::string& bytes) {
    ReadResult result;
    const SharedPtr<Blob> blob = BlobFromBytes(bytes);
    ErrorText errorText;
    errorText.Begin();
    ReadObjectDefinition(result.definition, *blob, result.cursor, &errorText, kDictionary, Factories());
    result.failed = errorText.IsEmpty();
    return result;
}

/// A record with every section filled.
ObjectDefinitionRecord FullRecord() {
    ObjectDefinitionRecord r;
    r.name = 2;
    r.baseValue = 77;
    // Selector 1 makes GetSelectedFloat return float1, 2.5, and not float2, 3.5.
    r.floatSelector = 1;
    // Any non-zero value would do: GetFlag2 gives 1 for this 5, whereas the staff flag below keeps
    // its 3.
    r.flag2 = 5;
    r.float1 = 2.5F;
    r.float2 = 3.5F;
    r.value2 = 22;
    r.colour = 0x123456;
    r.float3 = 4.5F;
    r.sequenceId = 401;
    r.staffFlag = 3;
    r.float4 = 5.5F;
    r.value4 = 44;
    r.float5 = 6.5F;
    r.float6 = 7.5F;
    // Bits 0, 5, 10 and 15 are set, so bit 5 answers 1 and its neighbour 6 answers 0.
    r.flags = 0x8421;
    // The high half is 1 and the low half 4. HasFlags1 takes low then high and wants all the bits
    // it is given: (4, 1) matches, while (5, 1) fails because bit 0 is missing.
    r.flags1 = 0x1'0000'0004;
    r.flags2 = 0x2'0000'0008;
    r.value7 = 9;
    r.block1 = {1, 2, 3, 4, 5, 6};
    r.block2 = {7, 8, 9, 10, 11, 12};
    // The appearance property comes twice on purpose: the later entry, 501, must replace 500.
    r.properties1 = {{kPropertyAppearance, 500}, {kPropertyRace, 2}, {kPropertyAppearance, 501}};
    r.properties2 = {{kPropertyHue, 33}};
    r.steps = {{1, 10}, {5, 20}};
    // Kinds 0 and 2 carry pairs of a body appearance and a variant, while kind 1 carries a gender
    // and a single variant.
    r.filters = {{0, {{5, 100}}, 0, 0}, {1, {}, 1, 300}, {2, {{6, 600}}, 0, 0}};
    r.sittingCount = 1;
    r.sitting = {0x41, 2, 3, 1, 8, 4};
    r.extraValue = 0xA1B2C3D4;
    // The materials still take up bytes, so the reader has to walk through them correctly to find
    // the effects.
    r.materials[1] = {1, 2, 0, 2, {1, 2, 3}, {0.5F}};
    r.effects = {Effect1(), Effect7()};
    return r;
}

TEST(ObjectDefinition, EverySectionReadsIntoItsAccessors) {
    const ReadResult read = Read(ObjectDefinitionBytes(FullRecord()));
    const CObjectDefinition& d = read.definition;
    EXPECT_FALSE(read.failed);
    CObjectDefinition::Block block1{}, block2{};
    d.GetBlock1(block1);
    d.GetBlock2(block2);
    struct Field {
        const char* name;
        double actual;
        double expected;
    };
    // Arguments, not list members: every value widens to double.
    const auto F = [](const char* name, double actual, double expected) { return Field{name, actual, expected}; };
    // A double holds these values exactly: the integers stay below 2^53 and the fractions are
    // halves. Plain equality is therefore enough, with no tolerance.
    const Field fields[] = {
        F("base value", d.GetBaseValue(), 77),
        F("float selector", d.GetFloatSelector(), 1),
        F("flag 2", d.GetFlag2(), 1),
        F("float 1", d.GetFloat1(), 2.5),
        F("float 2", d.GetFloat2(), 3.5),
        F("selected float", d.GetSelectedFloat(), 2.5),
        F("value 2", d.GetValue2(), 22),
        F("colour", d.GetColour(), 0x123456),
        F("float 3", d.GetFloat3(), 4.5),
        F("sequence", d.GetAnimationSequenceId(), 401),
        F("staff flag", d.GetStaffFlag(), 3),
        F("float 4", d.GetFloat4(), 5.5),
        F("value 4", d.GetValue4(), 44),
        F("float 5", d.GetFloat5(), 6.5),
        F("float 6", d.GetFloat6(), 7.5),
        F("flags", d.GetFlags(), 0x8421),
        F("flag bit 5", d.GetFlagBit(5), 1),
        F("flag bit 6", d.GetFlagBit(6), 0),
        F("flag set 1", static_cast<double>(d.GetFlags1()), static_cast<double>(0x1'0000'0004)),
        F("has flags 1 (4, 1)", d.HasFlags1(4, 1), 1),
        F("has flags 1 (5, 1)", d.HasFlags1(5, 1), 0),
        F("has flags 2 (8, 2)", d.HasFlags2(8, 2), 1),
        F("value 7", d.GetValue7(), 9),
        F("block 1 [5]", block1[5], 6),
        F("block 2 [0]", block2[0], 7),
        F("property 8, the later entry", d.GetProperty(kPropertyAppearance), 501),
        F("race", d.GetRace(), 2),
        F("has gender", d.HasGender(), 0),
        F("property 2 of map 2", d.GetProperty2(kPropertyHue), 33),
        F("map 2 has no id 7 in map 1", d.HasProperty(kPropertyHue), 0),
        F("step value 5", d.GetStepValue(5), 20),
        F("sitting value 0", d.GetSittingValue(0), 0x41),
        F("sitting value 5", d.GetSittingValue(5), 4),
        F("extra value", d.GetExtraValue(), 0xA1B2C3D4),
        F("has extra value", d.HasExtraValue(), 1),
        F("has group 2", d.HasGroup2(), 1),
        F("has group 4", d.HasGroup4(), 1),
        F("filters", static_cast<double>(d.GetAppearanceFilters()->size()), 3),
    };
    for (const Field& field : fields) {
        SCOPED_TRACE(field.name);
        EXPECT_EQ(field.actual, field.expected);
    }
    EXPECT_EQ(d.GetName(), "oak");
    EXPECT_EQ(d.GetMaterialName2(), nullptr);  // materials are parsed, never kept
    // Both effects were consumed to the last byte.
    EXPECT_EQ(read.cursor, ObjectDefinitionBytes(FullRecord()).size());
}

TEST(ObjectDefinition, RecordCutAtEachSectionBoundaryKeepsTheSectionsBefore) {
    std::vector<size_t> starts;
    // starts receives the byte offset at which each section begins.
    const std::string bytes = ObjectDefinitionBytes(FullRecord(), &starts);
    ASSERT_EQ(starts.size(), 9u);
    // The fixed fields in front of the first section take 125 bytes, so the shortest cut below
    // still holds all of them.
    EXPECT_EQ(starts[0], 125u);
    // section is also the number of whole sections that survive the cut. At 3, both property maps
    // and the steps are there, and the filters and what follows are missing.
    for (size_t section = 0; section < 8; ++section) {
        SCOPED_TRACE("cut before section " + std::to_string(section + 1));
        DefinitionReports reports;
        const ReadResult read = Read(bytes.substr(0, starts[section]));
        const CObjectDefinition& d = read.definition;
        EXPECT_TRUE(read.failed);
        // The name and colour belong to the fixed fields and so survive the shortest cut as well.
        EXPECT_EQ(d.GetName(), "oak");
        EXPECT_EQ(d.GetColour(), 0x123456u);
        // With the property map cut off, an absent property reads as 0.
        EXPECT_EQ(d.GetProperty(kPropertyAppearance), section > 0 ? 501u : 0u);
        EXPECT_EQ(d.HasProperty2(kPropertyHue), section > 1);
        EXPECT_EQ(d.GetSteps() != nullptr, section > 2);
        EXPECT_EQ(d.GetAppearanceFilters() != nullptr, section > 3);
        EXPECT_EQ(d.HasSittingData(), section > 4);
        EXPECT_EQ(d.HasExtraValue(), section > 5);
        // The cursor stays at the cut: a section that is not there moves nothing.
        EXPECT_EQ(read.cursor, starts[section]);
        EXPECT_FALSE(reports.Get().empty());
    }
}

TEST(ObjectDefinition, FreshDefinitionHoldsTheDefaults) {
    const SharedPtr<CObjectDefinition> d = ObjectDefinitionLoader::CreateEmpty();
    EXPECT_EQ(d->GetColour(), 0xFFFFFFu);
    EXPECT_EQ(d->GetValue7(), 1u);
    EXPECT_EQ(d->GetAnimationSequenceId(), 400u);
    EXPECT_EQ(d->GetFloat1(), kObjectFloatDefaultK1);
    EXPECT_EQ(d->GetFloat4(), kObjectFloatDefaultK1);
    EXPECT_EQ(d->GetFloat2(), kObjectFloatDefaultK2);
    EXPECT_FALSE(d->HasGroup2());
    EXPECT_FALSE(d->HasGroup4());
    // Race falls back to 1 when no property is stored. The fallback is not written into the map,
    // as HasAnyProperties shows below.
    EXPECT_EQ(d->GetRace(), 1u);
    EXPECT_EQ(d->GetGender(), 0u);
    EXPECT_FALSE(d->HasSittingData());
    // Without sitting data the value reads as 0, so HasSittingData is needed to tell a missing
    // record from a stored 0.
    EXPECT_EQ(d->GetSittingValue(3), 0u);
    EXPECT_FALSE(d->HasAnyProperties());
    // The defaults written out read back as "no group".
    const ReadResult read = Read(ObjectDefinitionBytes({}));
    EXPECT_FALSE(read.failed);
    EXPECT_FALSE(read.definition.HasGroup2());
    EXPECT_FALSE(read.definition.HasGroup4());
}

TEST(ObjectDefinition, AppearanceFiltersChooseTheVariantForABody) {
    CObjectDefinition item;
    item.SetBaseValue(1);
    // Each pair maps a body's appearance to the variant of this item: 5 to 100 and 7 to 200.
    item.AddAppearanceFilter(AppearanceFilter(AppearanceFilter::kAppearance, {{5, 100}, {7, 200}}));
    CObjectDefinition appearance7;
    appearance7.SetProperty(kPropertyAppearance, 7);
    CObjectDefinition base5;
    // This body has no appearance property, so its base value 5 serves as the key into the pairs.
    base5.SetBaseValue(5);
    CObjectDefinition other;
    other.SetBaseValue(9);
    EXPECT_EQ(item.ResolveAppearance(&appearance7), 200u);
    EXPECT_EQ(item.ResolveAppearance(&base5), 100u);
    // 9 is in no pair, and the item has no appearance property yet, so its own base value 1 is the
    // answer.
    EXPECT_EQ(item.ResolveAppearance(&other), 1u);
    // A kind-0 match is no body appearance.
    EXPECT_EQ(item.ResolveBodyAppearance(&base5), 0u);

    // From here on the item's appearance property replaces its base value as the fallback.
    item.SetProperty(kPropertyAppearance, 3);
    EXPECT_EQ(item.ResolveAppearance(&other), 3u);
    // This filter gives 400 to bodies of gender 0. The body "other" has no gender property and so
    // counts as gender 0.
    item.AddAppearanceFilter(AppearanceFilter(uint8_t{0}, 400));
    // 9 is the base value of "other", so this filter answers the body lookup with 900.
    item.AddAppearanceFilter(AppearanceFilter(AppearanceFilter::kBodyAppearance, {{9, 900}}));
    EXPECT_EQ(item.ResolveAppearance(&other), 400u);  // gender 0 matches the gender filter
    EXPECT_EQ(item.ResolveBodyAppearance(&other), 900u);
    // Without a body there is nothing to match, so the filters are passed over and the fallback 3
    // is returned.
    EXPECT_EQ(item.ResolveAppearance(nullptr), 3u);
    std::vector<uint32_t> all;
    item.CollectAppearances(all);
    // The item's own appearance comes first, then the variants, here in the order their filters
    // were added. The base value 1 is missing because the property replaced it.
    EXPECT_EQ(all, (std::vector<uint32_t>{3, 100, 200, 400, 900}));
}

TEST(ObjectDefinition, StepValueStopsAtTheFirstHigherThreshold) {
    CObjectDefinition d;
    d.SetBaseValue(8);
    // With no steps the base value is the answer.
    EXPECT_EQ(d.GetStepValue(100), 8u);
    // The thresholds are added out of order, 1, 5, 3, because the search depends on the order of
    // the list and does not sort it.
    for (const auto& [threshold, value] : {std::pair{1u, 10u}, {5u, 20u}, {3u, 30u}}) d.AddStep(threshold, value);
    // 0 is below the first threshold, so the search ends at once with the base value.
    EXPECT_EQ(d.GetStepValue(0), 8u);
    // Threshold 1 passes and gives 10, then 5 is higher than 4 and ends the search. The later
    // threshold 3 would fit, but is not reached.
    EXPECT_EQ(d.GetStepValue(4), 10u);
    // All three thresholds pass, and the last in list order wins: 30 from threshold 3, not 20 from
    // threshold 5.
    EXPECT_EQ(d.GetStepValue(6), 30u);
}

TEST(ObjectDefinition, OddSittingCountsFilterKindsAndVersionsAreReportedAndRead) {
    struct Case {
        const char* name;
        ObjectDefinitionRecord record;
        Strings reports;
    };
    // Each record carries the extra value 99 behind its odd part. Reading it back shows that the
    // reader stayed in step with the bytes.
    ObjectDefinitionRecord twoSeats;
    twoSeats.sittingCount = 2;
    twoSeats.sitting = {1, 2, 3, 4, 5, 6};
    twoSeats.extraValue = 99;
    ObjectDefinitionRecord version3;
    version3.version = 3;
    version3.baseValue = 5;
    version3.extraValue = 99;
    ObjectDefinitionRecord badFilter;
    // Kind 9 has no known layout, so the filter's body is not read and the extra value must still
    // be found.
    badFilter.filters = {{9, {}, 0, 0}};
    badFilter.extraValue = 99;
    const Case cases[] = {
        {"a sitting count of 2 reads one record", twoSeats, {"The sitting data count is not 1 or 0: 2"}},
        {"version 3 reads the same layout", version3, {"Object definition version 3 does not match version 4"}},
        {"an unknown filter kind reads nothing more", badFilter, {"Invalid animation appearance filter type: 9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The collector is created anew for each case, so its list holds the reports of this read
        // alone.
        DefinitionReports reports;
        const std::string bytes = ObjectDefinitionBytes(c.record);
        const ReadResult read = Read(bytes);
        EXPECT_EQ(reports.Get(), c.reports);
        // These oddities fail the read although the whole record was consumed, so a failed flag
        // does not mean that data is missing.
        EXPECT_TRUE(read.failed);
        EXPECT_EQ(read.cursor, bytes.size());
        EXPECT_EQ(read.definition.GetExtraValue(), 99u);
        EXPECT_EQ(read.definition.GetBaseValue(), c.record.baseValue);
        // 6 is the last of the six sitting values. The records without sitting data give 0.
        EXPECT_EQ(read.definition.GetSittingValue(5), c.record.sittingCount != 0 ? 6u : 0u);
    }
}

TEST(ObjectDefinition, CountsBeyondTheRecordStopAtTheEndOfTheRecord) {
    // Counts near 2^32 over a few real entries: the reader takes entries from the bytes that follow, as
    // the count says, and stops at the end of the record without allocating for the count.
    ObjectDefinitionRecord r;
    r.steps = {{1, 10}, {2, 20}};
    std::vector<size_t> starts;
    std::string bytes = ObjectDefinitionBytes(r, &starts);
    const std::string huge = LeU32(0xFFFFFFF0);
    // A section opens with its 4-byte count, and starts[2] is the steps section.
    bytes.replace(starts[2], 4, huge);
    const ReadResult steps = Read(bytes);
    EXPECT_TRUE(steps.failed);
    ASSERT_NE(steps.definition.GetSteps(), nullptr);
    // What follows the count is taken as pairs of 8 bytes each, so bytes of the later sections end
    // up as steps too. The real steps stay in front, as the next check shows.
    EXPECT_EQ(steps.definition.GetSteps()->size(), (bytes.size() - starts[2] - 4) / 8);
    EXPECT_EQ(steps.definition.GetSteps()->at(1), (std::pair<uint32_t, uint32_t>{2, 20}));

    ObjectDefinitionRecord f;
    f.filters = {{0, {{1, 2}, {3, 4}}, 0, 0}};
    // The offsets are taken anew because this record has no steps, which moves the filters section
    // 16 bytes towards the front.
    bytes = ObjectDefinitionBytes(f, &starts);
    // The 4-byte filter count and the 1-byte kind come before the pair count, hence 5.
    bytes.replace(starts[3] + 5, 4, huge);  // the filter's pair count
    const ReadResult filters = Read(bytes);
    EXPECT_TRUE(filters.failed);
    ASSERT_NE(filters.definition.GetAppearanceFilters(), nullptr);
    // The pairs begin 9 bytes into the section: 4 for the filter count, 1 for the kind and 4 for
    // the pair count.
    EXPECT_EQ(filters.definition.GetAppearanceFilters()->front().GetPairs().size(), (bytes.size() - starts[3] - 9) / 8);
}

TEST(ObjectDefinition, MemoryEstimateCountsMapsFiltersAndSteps) {
    CObjectDefinition d;
    // 324 fixed bytes plus the capacity of the name. The capacity is asked for and not assumed, as
    // that of an empty string differs between standard libraries.
    const uint32_t bare = 324 + static_cast<uint32_t>(d.GetName().capacity());
    EXPECT_EQ(d.GetMemorySize(), bare);
    d.SetProperty(1, 1);
    d.SetProperty2(1, 1);
    d.SetProperty2(2, 1);
    d.AddStep(1, 1);
    d.AddStep(2, 2);
    d.AddAppearanceFilter(AppearanceFilter(1, 1));
    // Three entries over both maps take 12 bytes each, the one filter 16 + 4, and the two steps 24
    // + 2 * 20, which is 120 on top of the bare size.
    EXPECT_EQ(d.GetMemorySize(), bare + 3 * 12 + (16 + 4) + (24 + 2 * 20));
}

TEST(ObjectDefinition, NameTablesAnswerByRow) {
    uint64_t value = 1;
    const char* name = nullptr;
    // Both outputs are overwritten: the 1 becomes 0 and the null becomes an empty text, so a
    // caller can print the name without a null check.
    GetFlagNameRow(41, value, name);
    EXPECT_EQ(value, 0u);
    EXPECT_STREQ(name, "");
    uint32_t id = 0;
    GetPropertyNameRow(8, id, name);
    EXPECT_EQ(id, 8u);
    EXPECT_STREQ(name, "appearance");
    // A row may have an id and no name; the text is then empty and not null.
    GetPropertyNameRow(12, id, name);
    EXPECT_EQ(id, 12u);
    EXPECT_STREQ(name, "");
    CObjectDefinition d;
    // Arguments 0, 11 and 14 are true, yet the result 0x8015 has four bits set at other places. An
    // argument's position must not be taken for its bit number.
    d.SetFlagBits({true, false, false, false, false, false, false, false, false, false, false, true, false, false, true});
    EXPECT_EQ(d.GetFlags(), 0x1u | 0x10 | 0x4 | 0x8000);
}

}  // namespace
