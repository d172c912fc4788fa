// Tests of multi collections: the bounding box and radius, the centre distance on the wrapping map, the
// component accessor and its reports, counts larger than the record, and the size report.
#include "assets/definitions/multi_collection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/asset_writers.h"
#include "support/definition_reports.h"
#include "support/definition_writer.h"

namespace {

using namespace TestSupport;
using Strings = std::vector<std::string>;

// Name indices in the records point into this list, so 0 gives "roof", 2 gives "wall", and 7 in
// the first test lies past the end.
const Strings kDictionary = {"roof", "", "wall"};

struct Read {
    SharedPtr<KZMultiCollection> collection;
    // Set when the error text is empty after the read, which is how the reader signals failure.
    bool failed = false;
};

// Begin() has to come before the read, because a successful read leaves the begun text non-empty
// and a failed one leaves it empty. The collection is returned in both cases, so tests can look at
// what a failed read kept.
Read ReadBytes(const std::string& bytes) {
    Read read;
    const SharedPtr<Blob> blob = BlobFromBytes(bytes);
    ErrorText errorText;
    errorText.Begin();
    uint32_t cursor = 0;
    read.collection = ReadMultiCollection(*blob, cursor, &errorText, kDictionary);
    read.failed = errorText.IsEmpty();
    return read;
}

TEST(MultiCollection, ComponentsSpanTheBoxAndTheRadius) {
    MultiRecord r;
    r.id = 100;
    // x runs from -3 to 4, y from -5 to 2 and z from -10 to 20, with each extreme held by a
    // different component than its opposite.
    r.components = {{0x10, -3, 2, 0, 1, 0, {0, 1, 2, 7}}, {0x11, 4, -5, 20, 0, 1, {}}, {0x12, 1, 1, -10, 0, 0, {}}};
    const Read read = ReadBytes(MultiCollectionBytes(r));
    ASSERT_FALSE(read.failed);
    const KZMultiCollection& c = *read.collection;
    EXPECT_EQ(c.multiId, 100u);
    EXPECT_EQ(c.componentCount, 3u);
    int32_t minimum[3] = {}, maximum[3] = {};
    c.GetBounds(minimum, maximum);
    EXPECT_EQ(std::vector<int32_t>(minimum, minimum + 3), (std::vector<int32_t>{-3, -5, -10}));
    EXPECT_EQ(std::vector<int32_t>(maximum, maximum + 3), (std::vector<int32_t>{4, 2, 20}));
    // The radius matches the largest absolute x or y, here from y -5. The heights 20 and -10 do
    // not enter it.
    EXPECT_EQ(c.GetRadius(), 5u);
    // The empty text and the index past the dictionary leave no name.
    EXPECT_EQ(c.GetComponents()[0].names, (Strings{"roof", "wall"}));
    EXPECT_TRUE(c.GetComponents()[1].flag2);
    // 76 fixed bytes and 28 for each component make 160. The two names kept by the first component
    // add nothing.
    EXPECT_EQ(c.GetMemorySize(), 76u + 3 * 28);

    // value starts at 9 so that the 0 expected below proves it was written.
    uint16_t graphic = 0, value = 9;
    int32_t position[3] = {};
    bool flag1 = false;
    ASSERT_TRUE(c.GetComponent(0, graphic, position, value, flag1, nullptr));
    EXPECT_EQ(graphic, 0x10);
    EXPECT_EQ(position[0], -3);  // sign-extended
    EXPECT_EQ(position[1], 2);
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(flag1);
}

TEST(MultiCollection, CentreDistanceWrapsOnTheMap) {
    struct Case {
        int32_t x, y;
        // The larger of the two wrapped axis distances counts. x wraps at 5120, so 5000 is 120
        // away and beats y 100; y wraps at 4096, so 4000 is 96 away. An x of 5120 is already off
        // the map and gives 9999 instead of wrapping to 0.
        uint32_t distance;
    } cases[] = {{5120, 0, 9999}, {5119, 0, 1}, {5000, 100, 120}, {-1, 0, 1}, {0, 4000, 96}, {-4, -7, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        EXPECT_EQ(MultiCentreDistance(c.x, c.y), c.distance);
    }
}

TEST(MultiCollection, BadIndicesAreReportedAndWriteNothing) {
    DefinitionReports reports;
    // With zero slots even index 0 is out of range.
    KZMultiCollection empty(1, 0);
    uint16_t graphic = 7, value = 7;
    int32_t position[3] = {7, 7, 7};
    bool flag1 = true;
    ErrorText errorText;
    errorText.Begin();
    EXPECT_FALSE(empty.GetComponent(0, graphic, position, value, flag1, &errorText));
    EXPECT_TRUE(errorText.IsEmpty());
    EXPECT_EQ(graphic, 7);
    EXPECT_EQ(position[2], 7);
    int32_t minimum[3] = {5, 5, 5}, maximum[3] = {5, 5, 5};
    empty.GetBounds(minimum, maximum);
    // An empty collection has no box, so the caller's arrays keep what they held; callers must
    // initialise them.
    EXPECT_EQ(minimum[0], 5);

    KZMultiCollection two(2, 2);
    // Two slots allow indices 0 and 1. The null error text does not silence the report expected
    // below.
    two.SetComponent(2, 1, 0, 0, 0, false, false, {}, nullptr);
    EXPECT_EQ(reports.Get(), (Strings{"Illegal KZMultiCollection index 0 (only 0 elements in collection)",
                                      "Illegal KZMultiCollection index 2 (only 2 elements in collection)"}));
}

TEST(MultiCollection, CountsBeyondTheRecordAndLeftoverBytes) {
    MultiRecord r;
    r.components = {{1, 0, 0, 0, 0, 0, {}}, {2, 0, 0, 0, 0, 0, {}}};
    r.declaredCount = 0xFFFFFFFF;
    DefinitionReports reports;
    const Read huge = ReadBytes(MultiCollectionBytes(r));
    EXPECT_TRUE(huge.failed);
    // The record holds 36 bytes, an 8-byte head and 14 for each component without names, which
    // leaves room for two slots.
    EXPECT_EQ(huge.collection->componentCount, 2u);  // only as many slots as the record can fill
    EXPECT_EQ(huge.collection->GetComponents()[1].graphic, 2);

    r.declaredCount = 1;
    reports.Clear();
    const Read longer = ReadBytes(MultiCollectionBytes(r));
    // Bytes left over count as a failure too, though the declared component was read: 8 + 14 = 22
    // of 36.
    EXPECT_TRUE(longer.failed);
    EXPECT_EQ(longer.collection->componentCount, 1u);
    EXPECT_EQ(reports.Get(), Strings{"Size of data read 22 is not equal the size of of the Blob 36"});

    r.declaredCount = -1;
    r.components[0].names = {0, 0, 0};
    std::string bytes = MultiCollectionBytes(r);
    // The offset skips the 8-byte head and the 10 bytes of the component that precede its name
    // count.
    bytes.replace(8 + 10, 4, LeU32(0xFFFFFFF0));  // the first component's name count
    const Read names = ReadBytes(bytes);
    EXPECT_TRUE(names.failed);
    EXPECT_EQ(names.collection->GetComponents()[0].graphic, 0);  // a component cut short is not set
}

}  // namespace
