// Tests of the data-file table: every row against a copy of the table, name lookup and inner record names.
#include "assets/legacy/data_file_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the data-file table against a separate copy, so a changed name, size or flag has to be
// entered in both places. The copy is indexed by row number, the same number the lookups and the
// record-name builder take; inserting or moving an entry therefore shifts every row after it. One
// test walks all rows and compares their fields, the next uses the copied names as search keys,
// and the last builds record names from row numbers written out by hand. Those literal rows have
// to be adjusted too when the order changes.
struct ExpectedRow {
    const char* name;
    // In bytes for rows of fixed-size records; -1 stands for rows whose records vary in length.
    int recordSize;
    bool required;
    bool packaged;
    bool writable;
};

// A copy of the table written out separately, row by row.
constexpr ExpectedRow kExpectedRows[kDataFileCount] = {
    {"map0LegacyMUL.kzp", 196, true, true, false},     {"staidx0.mul", 12, true, false, false},
    {"statics0.mul", -1, true, false, false},          {"anim.idx", 12, true, false, false},
    {"anim.mul", -1, true, false, false},              {"soundLegacyMUL.kzp", -1, true, true, false},
    {"artLegacyMUL.kzp", -1, true, true, true},        {"gumpartLegacyMUL.kzp", -1, true, true, true},
    {"texidx.mul", 12, true, false, false},            {"texmaps.mul", -1, true, false, false},
    {"skills.idx", 12, true, false, false},            {"skills.mul", -1, true, false, false},
    {"stadifi0.mul", 12, false, false, false},         {"stadif0.mul", -1, false, false, false},
    {"stadifi1.mul", 12, false, false, false},         {"stadif1.mul", -1, false, false, false},
    {"stadifi2.mul", 12, false, false, false},         {"stadif2.mul", -1, false, false, false},
    {"stadifi3.mul", 12, false, false, false},         {"stadif3.mul", -1, false, false, false},
    {"stadifi4.mul", 12, false, false, false},         {"stadif4.mul", -1, false, false, false},
    {"mapdif0.mul", 196, false, false, false},         {"mapdif1.mul", 196, false, false, false},
    {"mapdif2.mul", 196, false, false, false},         {"mapdif3.mul", 196, false, false, false},
    {"mapdif4.mul", 196, false, false, false},         {"map2LegacyMUL.kzp", 196, true, true, false},
    {"staidx2.mul", 12, false, false, false},          {"statics2.mul", -1, false, false, false},
    {"anim2.idx", 12, false, false, false},            {"anim2.mul", -1, false, false, false},
    {"anim3.idx", 12, false, false, false},            {"anim3.mul", -1, false, false, false},
    {"map3LegacyMUL.kzp", 196, true, true, false},     {"staidx3.mul", 12, false, false, false},
    {"statics3.mul", -1, false, false, false},         {"anim4.idx", 12, false, false, false},
    {"anim4.mul", -1, false, false, false},            {"map4LegacyMUL.kzp", 196, true, true, false},
    {"staidx4.mul", 12, false, false, false},          {"statics4.mul", -1, false, false, false},
    {"anim5.idx", 12, false, false, false},            {"anim5.mul", -1, false, false, false},
    {"map1LegacyMUL.kzp", 196, true, true, false},     {"staidx1.mul", 12, true, false, false},
    {"statics1.mul", -1, true, false, false},          {"map5LegacyMUL.kzp", 196, true, true, false},
    {"staidx5.mul", 12, false, false, false},          {"statics5.mul", -1, false, false, false},
    {"map0xLegacyMUL.kzp", 196, false, true, false},   {"staidx0x.mul", 12, false, false, false},
    {"statics0x.mul", -1, false, false, false},        {"map1xLegacyMUL.kzp", 196, false, true, false},
    {"staidx1x.mul", 12, false, false, false},         {"statics1x.mul", -1, false, false, false},
    {"facet00.mul", 1, true, false, false},            {"facet01.mul", 1, true, false, false},
    {"facet02.mul", 1, true, false, false},            {"facet03.mul", 1, true, false, false},
    {"facet04.mul", 1, true, false, false},            {"facet05.mul", 1, true, false, false},
    {"map2xLegacyMUL.kzp", 196, false, true, false},   {"staidx2x.mul", 12, false, false, false},
    {"statics2x.mul", -1, false, false, false},        {"map5xLegacyMUL.kzp", 196, false, true, false},
    {"staidx5x.mul", 12, false, false, false},         {"statics5x.mul", -1, false, false, false},
};

TEST(DataFileTable, EveryRowMatchesTheTable) {
    for (int row = 0; row < kDataFileCount; ++row) {
        SCOPED_TRACE(row);
        const DataFileDesc* desc = GetDataFileDesc(row);
        // Stops the test here, since the checks below read through the pointer.
        ASSERT_NE(desc, nullptr);
        const ExpectedRow& expected = kExpectedRows[row];
        // The descriptor carries its own row number, which must agree with its position in the
        // table.
        EXPECT_EQ(desc->row, row);
        EXPECT_STREQ(desc->fileName, expected.name);
        EXPECT_EQ(desc->recordSize, expected.recordSize);
        // The descriptor's flags are compared with zero first, so any non-zero value counts as
        // set.
        EXPECT_EQ(desc->required != 0, expected.required);
        EXPECT_EQ(desc->packaged != 0, expected.packaged);
        EXPECT_EQ(desc->writable != 0, expected.writable);
        // Expected to be 0 in every row, so the copy has no column for it.
        EXPECT_EQ(desc->copyOnRead, 0);
        // Packaged exactly when the name names a package.
        EXPECT_EQ(desc->packaged != 0, std::string(desc->fileName).find(".kzp") != std::string::npos);
        // Both conditions are needed: row 22, "mapdif0.mul", has records of 196 bytes but is no
        // package, and row 5, the sound package, has size -1. Neither is a map row, while row 0
        // meets both conditions.
        EXPECT_EQ(IsMapRow(row), expected.packaged && expected.recordSize == 196);
    }
    // The valid rows are 0 to kDataFileCount - 1; the numbers just outside either end give null.
    EXPECT_EQ(GetDataFileDesc(-1), nullptr);
    EXPECT_EQ(GetDataFileDesc(kDataFileCount), nullptr);
}

TEST(DataFileTable, NamesAreFoundExactlyAndWithCase) {
    for (int row = 0; row < kDataFileCount; ++row) {
        // -2 is neither a row nor the -1 written on a miss, so a lookup that reports success
        // without setting the output is caught.
        int found = -2;
        EXPECT_TRUE(FindDataFileByName(kExpectedRows[row].name, &found));
        EXPECT_EQ(found, row);
    }
    // Starts as a valid row number, so the -1 below proves that a miss overwrites the output.
    int found = 5;
    EXPECT_FALSE(FindDataFileByName("MAP0LEGACYMUL.KZP", &found));
    EXPECT_EQ(found, -1);
    // The whole name has to match; starting with a known file name is not enough.
    EXPECT_FALSE(FindDataFileByName("map0LegacyMUL.kzp.bak", &found));
    // A null name is a miss like any other.
    EXPECT_FALSE(FindDataFileByName(nullptr, &found));
}

TEST(DataFileTable, PackedRecordNames) {
    const struct {
        int row;
        // Written in decimal and padded to at least eight digits: 0x4000 becomes "00016384", and
        // the nine digits of 123456789 are kept whole.
        int32_t record;
        const char* name;
    } cases[] = {
        {0, 3, "build/map0legacymul/00000003.dat"},   {0, 1, "build/map0legacymul/00000001.dat"},
        {50, 7, "build/map0legacymul/00000007.dat"},  {44, 0, "build/map1legacymul/00000000.dat"},
        {53, 2, "build/map1legacymul/00000002.dat"},  {27, 4, "build/map2legacymul/00000004.dat"},
        {62, 4, "build/map2legacymul/00000004.dat"},  {34, 5, "build/map3legacymul/00000005.dat"},
        {39, 6, "build/map4legacymul/00000006.dat"},  {47, 8, "build/map5legacymul/00000008.dat"},
        {65, 9, "build/map5legacymul/00000009.dat"},  {5, 12, "build/soundlegacymul/00000012.dat"},
        {6, 5, "build/artlegacymul/00000005.tga"},    {6, 0x4000, "build/artlegacymul/00016384.tga"},
        {7, 123456789, "build/gumpartlegacymul/123456789.tga"},
        {10, 1, "build/legacymul/00000001.dat"},
    };
    // The "x" map rows share the folder of their plain map: rows 0 and 50 both give
    // "map0legacymul", and rows 27 and 62 give the very same name for record 4. Art and gump
    // records end in ".tga", the other rows listed in ".dat". Row 10, "skills.idx", is no package
    // and still gets a name, under the plain "legacymul" folder.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The caller supplies the buffer, and kPackedNameSize must cover the longest name with its
        // terminator, such as the gump record with nine digits.
        char name[kPackedNameSize];
        BuildPackedRecordName(c.row, c.record, name);
        EXPECT_STREQ(name, c.name);
    }
}

}  // namespace
