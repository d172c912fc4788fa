// Tests of tile data: the file layout, bounded lookups, names and the group updates with their write-back.
#include "world/tile_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "assets/legacy/anim_data.h"
#include "base/files/file_manager.h"
#include "support/test_support.h"
#include "support/tiledata_writer.h"
#include "world/object_lists.h"
#include "world/world_object.h"
#include "world/world_objects.h"
#include "world_fixture.h"

namespace {

using TestSupport::StaticTile;
using TestSupport::TileDataWriter;

// Every test gets newly allocated tables and frees them afterwards, so records edited by one test
// don't reach the next.
class TileDataTest : public testing::Test {
protected:
    void SetUp() override { AllocTileData(); }
    void TearDown() override { FreeTileData(); }

    static void Load(const std::string& bytes) {
        // The length is passed along because the bytes contain zeros and can't be measured as a C
        // string.
        LoadTileDataFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
};

TEST_F(TileDataTest, RecordsAreReadFromTheirPlacesInTheFile) {
    TileDataWriter tiles;
    tiles.Land(0) = {0x11, 7, "dirt"};
    tiles.Land(16383) = {0x22, 9, "last land"};
    // Static 31 and 32 lie on both sides of a group boundary, where the 4-byte header of the next
    // group must be skipped.
    tiles.Static(31) = {0x31, 0, 0, 0, 0, 0, 0, 0, "end of group 0"};
    // Each field has a different value, so a field read from the wrong place or with the wrong
    // width shows up.
    tiles.Static(32) = {0x1234567890ABCDEFull, 90, 21, 0x01020304, 0x0506, 0x0708, 0x090A, 12,
                        "first of group 1"};
    tiles.Static(65499) = {0x65499, 0, 0, 0, 0, 0, 0, 0, "last static"};
    const std::string bytes = tiles.Bytes();
    ASSERT_EQ(bytes.size(), size_t{kTileDataFileBytes});
    // 493568 bytes of land groups come first, 512 groups of 964 bytes. A static group takes 1316
    // bytes, a 4-byte header and 32 records of 41. Static 32 therefore starts after one whole
    // group and one more header, at 494,888.
    ASSERT_EQ(TileDataWriter::StaticRecordOffset(32), 493568u + 1316u + 4u);
    uint64_t flags = 0;
    // The flags are copied out because nothing guarantees that this offset is aligned for a 64-bit
    // read. Looking at the raw bytes checks the writer before the loader is tried on them.
    std::memcpy(&flags, bytes.data() + 494888, sizeof flags);
    EXPECT_EQ(flags, 0x1234567890ABCDEFull) << "static 32's flags lie at byte 494,888";

    Load(bytes);
    EXPECT_EQ(GetLandTileRecord(0).flags, 0x11u);
    EXPECT_EQ(GetLandTileRecord(0).texture, 7);
    EXPECT_EQ(GetLandTileRecord(16383).texture, 9);
    EXPECT_EQ(GetStaticTileRecord(31).flags, 0x31u);
    const StaticTileRecord& record = GetStaticTileRecord(32);
    EXPECT_EQ(record.flags, 0x1234567890ABCDEFull);
    EXPECT_EQ(record.weight, 90);
    EXPECT_EQ(record.layer, 21);
    EXPECT_EQ(record.value1, 0x01020304u);
    EXPECT_EQ(record.value2, 0x0506);
    EXPECT_EQ(record.value3, 0x0708);
    EXPECT_EQ(record.animation, 0x090A);
    EXPECT_EQ(record.height, 12);
    // The name is a fixed field that needs no terminator, so the string is built with an explicit
    // length of 16.
    EXPECT_EQ(std::string(record.name, 16), "first of group 1");
    EXPECT_EQ(GetStaticTileRecord(65499).flags, 0x65499u)
        << "the last group's 28th record is the last one read";
}

TEST_F(TileDataTest, AShortFileLeavesTheRecordsItDoesNotReachWholeAtZero) {
    TileDataWriter tiles;
    tiles.Static(39) = {0x39, 0, 0, 0, 0, 0, 0, 0, ""};
    tiles.Static(40) = {0x40, 0, 0, 0, 0, 0, 0, 0, ""};
    const std::string bytes = tiles.Bytes();
    // Cut inside static record 40.
    Load(bytes.substr(0, TileDataWriter::StaticRecordOffset(40) + 10));
    EXPECT_EQ(GetStaticTileRecord(39).flags, 0x39u);
    // The cut leaves 10 bytes of this record, enough for its 8 bytes of flags, and yet they must
    // read 0: a record is taken whole or not at all.
    EXPECT_EQ(GetStaticTileRecord(40).flags, 0u);
}

TEST_F(TileDataTest, LookupsOutsideTheTablesAnswerAZeroRecord) {
    // Marks land records 0, 4095, 8190, 12285 and 16380. A lookup that clamped -1 to 0, or wrapped
    // 16384 round to 0, would then return set flags instead of zeros. The last static record is
    // marked for the same reason.
    for (uint32_t graphic = 0; graphic < 16384; graphic += 4095)
        EditLandTileRecord(graphic)->flags = ~0ull;
    EditStaticTileRecord(65499)->flags = ~0ull;
    for (int64_t graphic : {-1LL, 65500LL, 65535LL, 0x7FFFFFFFLL}) {
        SCOPED_TRACE(graphic);
        EXPECT_EQ(GetStaticTileRecord(graphic).flags, 0u);
        // Reading outside the table gives a zero record, but asking for one to edit gives null, so
        // code that writes must check the pointer.
        EXPECT_EQ(EditStaticTileRecord(graphic), nullptr);
    }
    for (int64_t graphic : {-1LL, 16384LL, 0x8001LL}) {
        SCOPED_TRACE(graphic);
        EXPECT_EQ(GetLandTileRecord(graphic).texture, 0);
        EXPECT_EQ(GetLandTileRecord(graphic).flags, 0u);
    }
    SetItemTileDataFlags(70000, 1);  // ignored
    EXPECT_EQ(GetItemTileDataFlags(70000), 0u);
    FreeTileData();
    EXPECT_EQ(GetStaticTileRecord(5).flags, 0u) << "before the tables exist every record reads as zero";
    // The tables are allocated again so that TearDown finds some to free.
    AllocTileData();
}

// Between percent signs stands the plural part, then after a slash the singular one: "loa%ves/f%"
// gives "loaves" and "loaf". Without a slash the singular has nothing there, so "apple%s%" gives
// "apple". Flag 0x4000 puts "a" in front, 0x8000 "an" and both together "the", but only in the
// singular.
TEST_F(TileDataTest, NamesTakeTheirArticleAndTheirSingularOrPluralParts) {
    const struct {
        const char* name;
        uint64_t flags;
        const char* singular;
        const char* plural;
    } cases[] = {
        {"apple%s%", 0x8000, "an apple", "apples"},
        {"loa%ves/f%", 0, "loaf", "loaves"},
        {"sword", 0x4000, "a sword", "sword"},
        {"%mice/mouse% trap", 0xC000, "the mouse trap", "mice trap"},
        {"abcdefghijklmnopqrstuvwxyz", 0, "abcdefghijklmnopqrst",
         "abcdefghijklmnopqrst"},  // no NUL: 20 bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is cleared before every case, or the end of a longer name would remain behind
        // a shorter one.
        StaticTileRecord* record = EditStaticTileRecord(100);
        *record = StaticTileRecord{};
        record->flags = c.flags;
        // At most the 20 bytes of the field are copied. The 26-letter name fills it with no
        // terminator, and reading must stop at its end.
        std::memcpy(record->name, c.name, std::min<size_t>(std::strlen(c.name), sizeof record->name));
        EXPECT_STREQ(GetTileName(100, false), c.singular);
        EXPECT_STREQ(GetTileName(100, true), c.plural);
    }
}

/// Group updates go to the tables and into "tiledata.mul" in a folder of their own.
class TileDataUpdateTest : public WorldTest::WorldFixture {
protected:
    // The file manager is restarted after the change of directory, so that it starts up in the
    // temporary folder and not in the one the tests were run from.
    void SetUp() override {
        WorldFixture::SetUp();
        savedCwd_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.Path());
        FileManager::shutdown();
        FileManager::init();
    }
    // The old directory is restored while dir_ still exists, since some platforms refuse to delete
    // a folder that is the current one.
    void TearDown() override {
        FileManager::shutdown();
        std::filesystem::current_path(savedCwd_);
        WorldFixture::TearDown();
    }

    /// A group in the file's layout: a header, then `records` records made by `make`.
    template <typename Make>
    static std::string Group(uint32_t header, int records, Make make) {
        std::string out(4, '\0');
        std::memcpy(out.data(), &header, 4);
        for (int i = 0; i < records; ++i)
            out += make(i);
        return out;
    }
    // Record i gets flagBase + i as its flags, so a value read back tells which record it came
    // from.
    static std::string StaticGroup(uint32_t header, int records, uint64_t flagBase) {
        return Group(header, records, [&](int i) {
            return TileDataWriter::StaticRecordBytes({flagBase + i, 1, 2, 3, 4, 5, 6, 7, "new"});
        });
    }
    std::string FileBytes() const { return TestSupport::ReadFile(dir_.Path() / "tiledata.mul"); }
    static void Update(bool land, uint32_t group, const std::string& data) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
        if (land)
            UpdateLandTileGroup(group, bytes, data.size());
        else
            UpdateStaticTileGroup(group, bytes, data.size());
    }

    TestSupport::TempDir dir_;
    std::filesystem::path savedCwd_;
};

TEST_F(TileDataUpdateTest, StaticGroupsChangeTheirRecordsInTheTableAndTheFile) {
    ASSERT_TRUE(TileDataWriter().Write(dir_.Path() / "tiledata.mul"));
    // Static groups are numbered after the 512 land groups, so 513 is the second static one and
    // holds graphics 32 to 63. Its first and last records are checked below.
    Update(false, 513, StaticGroup(0xAABBCCDD, 32, 0x1000));
    for (uint32_t graphic : {32u, 63u}) {
        SCOPED_TRACE(graphic);
        EXPECT_EQ(GetStaticTileRecord(graphic).flags, 0x1000u + graphic - 32);
        EXPECT_EQ(GetStaticTileRecord(graphic).height, 7);
        const std::string file = FileBytes();
        uint64_t flags = 0;
        std::memcpy(&flags, file.data() + TileDataWriter::StaticRecordOffset(graphic), sizeof flags);
        EXPECT_EQ(flags, 0x1000u + graphic - 32);
    }
    const std::string file = FileBytes();
    uint32_t header = 0;
    // The header lies in the 4 bytes before the group's first record and must be stored as it was
    // sent.
    std::memcpy(&header, file.data() + TileDataWriter::StaticRecordOffset(32) - 4, 4);
    EXPECT_EQ(header, 0xAABBCCDDu);
    // The first record of the next group must stay untouched.
    EXPECT_EQ(GetStaticTileRecord(64).flags, 0u);
    EXPECT_EQ(file.size(), TileDataWriter::FileSize());
}

TEST_F(TileDataUpdateTest, UpdatesChangeOnlyRecordsThatExistAndThatTheBytesCover) {
    ASSERT_TRUE(TileDataWriter().Write(dir_.Path() / "tiledata.mul"));
    const struct {
        const char* what;
        bool land;
        uint32_t group;
        // May be shorter than a whole group. Of 1,284 bytes, 4 are the header and 1,275 make 31
        // records of 41; the 9 left over are no whole record and change nothing.
        std::string data;
        // For a static group this is (group - 512) * 32, so 2558 starts at 65472 and its 28
        // records end at 65499. It is 0 where no record changes.
        uint32_t firstChanged;   // graphic
        uint32_t changed;        // records
        // The most bytes that may differ when no record changes: 4 for a valid group, whose header
        // may still be written, and 0 for a group that is ignored.
        size_t headerBytes = 4;  // written with a valid group
    } cases[] = {
        {"the last static group holds 28 records", false, 2558, StaticGroup(0, 32, 0x100), 65472, 28},
        {"a packet's 1,284 bytes cover 31 static records", false, 600,
         StaticGroup(0, 32, 0x200).substr(0, 1284), (600 - 512) * 32, 31},
        {"a static group past the last is ignored", false, 2559, StaticGroup(0, 32, 0x300), 0, 0, 0},
        {"a land group number is no static group", false, 511, StaticGroup(0, 32, 0x400), 0, 0, 0},
        {"a land group", true, 3,
         Group(0, 32,
               [](int i) {
                   // The flags start at 0x500 and so are never 0, which lets the loop below count
                   // changed records by their flags.
                   return TileDataWriter::LandRecordBytes({0x500u + i, 1, "l"});
               }),
         96, 32},
        {"a static group number is no land group", true, 512,
         Group(0, 32,
               [](int i) {
                   return TileDataWriter::LandRecordBytes({0x600u + i, 1, "l"});
               }),
         0, 0, 0},
        {"a header alone changes nothing", false, 700, std::string(4, '\x7F'), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken anew for every case, because the cases share one file and one set of tables and
        // their changes add up. The ranges they look at must therefore not overlap.
        const std::string before = FileBytes();
        Update(c.land, c.group, c.data);
        const std::string after = FileBytes();
        // Asserted because the byte comparison below uses one index for both strings.
        ASSERT_EQ(after.size(), before.size()) << "nothing is written past the records that exist";
        uint32_t changedRecords = 0;
        // All 32 places are probed even if fewer records exist. Graphics from 65500 on read as
        // zero and so don't count.
        for (uint32_t i = 0; i < 32; ++i) {
            const uint32_t graphic = c.firstChanged + i;
            const uint64_t flags =
                c.land ? GetLandTileRecord(graphic).flags : GetStaticTileRecord(graphic).flags;
            if (flags != 0) ++changedRecords;
        }
        EXPECT_EQ(changedRecords, c.changed);
        // The file changed exactly in the covered records (and the header when anything changed).
        size_t changedBytes = 0;
        for (size_t i = 0; i < after.size(); ++i)
            changedBytes += after[i] != before[i] ? 1 : 0;
        if (c.changed == 0) {
            EXPECT_LE(changedBytes, c.headerBytes) << "at most the group's header";
        } else {
            // A changed record differs in several bytes, its flags and its name among them, so the
            // total must exceed the number of records.
            EXPECT_GT(changedBytes, c.changed);
        }
        for (uint32_t i = 0; i < 32 && c.changed != 0; ++i) {
            const uint32_t graphic = c.firstChanged + i;
            const size_t offset = c.land ? TileDataWriter::LandRecordOffset(graphic)
                                         : TileDataWriter::StaticRecordOffset(graphic);
            // Stops before the copy below could read past the end of the file's bytes.
            if (offset >= after.size()) break;
            uint64_t flags = 0;
            std::memcpy(&flags, after.data() + offset, sizeof flags);
            // Works both ways: covered records must have flags in the file, and those after them
            // must not.
            EXPECT_EQ(flags != 0, i < c.changed) << "record " << graphic;
        }
    }
}

TEST_F(TileDataUpdateTest, WithoutAFileOnlyTheTablesChange) {
    Update(false, 512, StaticGroup(0, 32, 0x77));
    EXPECT_EQ(GetStaticTileRecord(0).flags, 0x77u);
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "tiledata.mul"));
}

TEST_F(TileDataUpdateTest, AGraphicThatBecomesALightOrAnimatedJoinsItsListWherePlaced) {
    constexpr uint16_t kGraphic = 40;
    // Both objects are placed while their graphics have no flags yet, so neither is in a list.
    // Only the update can put them there.
    CObj* lamp = AllocStaticObj(kGraphic);
    lamp->MoveTo(1001, 1001, 0);
    CObj* stored = AllocStaticObj(kGraphic + 1);
    stored->MoveTo(1002, 1002, 0);
    ASSERT_EQ(LightSourceList, nullptr);

    std::string group = StaticGroup(0, 32, 0);
    // Record 8 (graphic 40) gains the light flag, record 9 (graphic 41) the animated flag.
    const std::string light =
        TileDataWriter::StaticRecordBytes({kTileFlagLightSource, 0, 0, 0, 0, 0, 0, 0, "lamp"});
    const std::string animated =
        TileDataWriter::StaticRecordBytes({kTileFlagAnimated, 0, 0, 0, 0, 0, 0, 0, "fire"});
    // Replaces 41 bytes with 41, so the other records keep their places. Record 8 starts after the
    // header and eight records, at 4 + 328 = 332, and is graphic 32 + 8 = 40.
    group.replace(4 + 8 * 41, 41, light);
    group.replace(4 + 9 * 41, 41, animated);
    Update(false, 513, group);  // graphics 32-63
    // The lamp was the only object to gain the light flag, so it must be the head of the list.
    EXPECT_EQ(LightSourceList, lamp);
    EXPECT_EQ(lamp->inLightList, 1);
    EXPECT_EQ(stored->inLightList, 0);
    EXPECT_EQ(AnimatedItemList, static_cast<AnimatedItem*>(stored));
    // Each object joins only the list its own flag calls for.
    EXPECT_FALSE(IsAnimatedItemLinked(lamp));
}

}  // namespace
