// Tests of the alias tables: the line grammar, loading, each kind's store and test, and the ten-table set.
#include "assets/legacy/def_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "assets/assets_boundary.h"
#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "base/std_random.h"
#include "net/body_conversion.h"
#include "support/index_file_writer.h"
#include "support/kzp_writer.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Feeds small alias files, written for each test, to the alias tables and checks what is kept,
// what lookups answer and what is reported. ParseDefLine is tried alone first; the later tests run
// on a fixture that makes a temporary folder the current directory, writes ".def" text there and
// builds or loads a table from the returned path. The art, body and sound tables also consult
// outside state (boundary functions, BodyConvTable, opened data files), which has to be in place
// before the table is used. That state is global, so the fixture resets it after each test. The
// last test runs the whole set through LoadDefTables and DestroyDefTables.
TEST(ParseDefLine, GrammarCases) {
    const struct {
        const char* line;
        bool accepted;
        uint16_t id;
        std::vector<uint16_t> aliases;
        int32_t hue;
    } cases[] = {
        {"1234 {1240, 1241} 33 # red", true, 1234, {1240, 1241}, 33},
        {"100 {200} -1", true, 100, {200}, -1},
        {"100 {200,} 5", true, 100, {200}, 5},
        {"100 {200} 5 # note\n", true, 100, {200}, 5},
        {"  100 {} 5\r\n", true, 100, {}, 5},
        {"100 {-5, x7 ,9} 0", true, 100, {5, 7, 9}, 0},
        {"40000 {1} 0", true, 40000, {1}, 0},
        {"-1 {70000} 4294967297", true, 0xFFFF, {70000 & 0xFFFF}, 1},
        {"100 junk {3} hue 5--7", true, 100, {3}, 5},
        {"100 {200 201} 5", false, 0, {}, 0},
        {"100 {200} 5 x", false, 0, {}, 0},
        {"100 200 5", false, 0, {}, 0},
        {"100 {200", false, 0, {}, 0},
        {"100 {200,", false, 0, {}, 0},
        {"100 {200}", false, 0, {}, 0},
        {"100 {200} -", false, 0, {}, 0},
        {"x {200} 5", false, 0, {}, 0},
        {"# 100 {200} 5", false, 0, {}, 0},
        {"   \t\n", false, 0, {}, 0},
        {"", false, 0, {}, 0},
    };
    // Numbers wrap to the width of their field: in the "-1" row the id becomes 0xFFFF, alias 70000
    // becomes 4464 and hue 4294967297 becomes 1. Inside the braces, characters before a digit are
    // passed over, so "-5" gives 5 and "x7" gives 7, while the hue keeps its minus sign. A missing
    // hue, or two aliases without a comma between them, rejects the line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        uint16_t id = 0;
        DefAliasEntry entry;
        ASSERT_EQ(ParseDefLine(c.line, &id, &entry), c.accepted);
        // The outputs of a rejected line are left unchecked, so callers should not count on their
        // contents.
        if (!c.accepted) continue;
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(entry.aliases, c.aliases);
        EXPECT_EQ(entry.hue, c.hue);
    }
    // A NUL inside the text ends the line.
    uint16_t id = 0;
    DefAliasEntry entry;
    // The length of 10 is given explicitly because a string_view made from the bare literal would
    // end at the NUL, and the "} 5" behind it would never reach the parser.
    EXPECT_FALSE(ParseDefLine(std::string_view("100 {2\0} 5", 10), &id, &entry));
}

/// A folder of its own as the data folder, with the ".def" files a test writes.
class DefTablesTest : public ::testing::Test {
protected:
    // The temporary folder becomes the current directory before FileManager is restarted, so a
    // manager left from an earlier test is not carried into this one.
    void SetUp() override {
        savedCwd_ = fs::current_path();
        fs::current_path(dir_.Path());
        SetCommandLineArgs({"client"});
        FileManager::shutdown();
        FileManager::init();
    }
    // Undoes SetUp and whatever a test changed: the slots of DefTables, the boundary functions,
    // the opened data files and the BodyConvTable rows. The old directory is restored here, before
    // dir_ is destroyed, since some platforms refuse to remove a folder that is still the current
    // one.
    void TearDown() override {
        DestroyDefTables();
        GetAssetsBoundary().Reset();
        ShutdownDataFiles();
        BodyConvTable.fill({-1, -1, -1, -1});
        FileManager::shutdown();
        fs::current_path(savedCwd_);
    }
    /// Writes a file of the data folder; the path stays valid until the next call.
    const char* Write(const std::string& name, const std::string& text) {
        // The pointer returned below refers to this member's buffer, so a second call can leave an
        // earlier pointer dangling.
        path_ = dir_.WriteFile(name, text).string();
        return path_.c_str();
    }

    TestSupport::TempDir dir_;
    fs::path savedCwd_;
    std::string path_;
};

TEST_F(DefTablesTest, LoadKeepsTheFirstAcceptedLineAndReadsLongLinesInPieces) {
    // A 300-character line: its first 254 characters are a malformed piece, the rest a line of its own.
    const std::string longLine = "7 {1" + std::string(250, ' ') + "9 {4} 2\n";
    // Three ids survive: 100, 9 and 101. The second line for 100 is ignored, so its hue stays 1
    // rather than 2. The 4 characters of "7 {1" and 250 spaces fill the first piece, which has no
    // closing brace and fails, and "9 {4} 2" is then parsed by itself. The last line loads
    // although no newline ends it.
    ArtTable table(
        Write("t.def", "# comment\n\n100 {200} 1\n100 {300} 2\nbad line\n" + longLine + "101 {5,6,7} 3"));
    EXPECT_EQ(table.Size(), 3U);
    ASSERT_TRUE(table.Contains(100));
    EXPECT_EQ(table.GetEntry(100)->aliases, std::vector<uint16_t>{200});
    EXPECT_EQ(table.LookupHue(100), 1);
    EXPECT_FALSE(table.Contains(7));
    ASSERT_TRUE(table.Contains(9));
    EXPECT_EQ(table.LookupHue(9), 2);
    EXPECT_EQ(table.LookupHue(101), 3);

    // A file that does not exist gives an empty table, not a failure.
    ArtTable missing((dir_.Path() / "none.def").string().c_str());
    EXPECT_EQ(missing.Size(), 0U);
}

// Lines that hold no entry and are no comment are passed over as before, and the file is named once with
// where its damage starts; a file of entries, blanks and comments says nothing.
TEST_F(DefTablesTest, ADamagedFileIsNamedOnceWithItsFirstDamagedLine) {
    const struct {
        const char* name;
        std::string text;
        size_t entries;
        const char* said;  ///< after the file's name; null: nothing said
    } cases[] = {
        {"good", "# comment\n\n  \t\n100 {200} 1\n101 {5,6,7} 3", 2, nullptr},
        {"one bad line", "100 {200} 1\n# fine\nbad line\n101 {5} 3\n", 2,
         "\" is damaged: 1 line from line 3 could not be read and was skipped.\n"},
        {"a cut entry and bytes that are not text", "100 {200} 1\n101 {5,\n\x01\x02\x03\n102 {7} 0\n", 2,
         "\" is damaged: 2 lines from line 2 could not be read and were skipped.\n"},
        {"a long line: the first piece is judged, the rest is not",
         "7 {1" + std::string(250, ' ') + "9 {4} 2\n", 1,
         "\" is damaged: 1 line from line 1 could not be read and was skipped.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const char* path = Write("t.def", c.text);
        // Capture surrounds only the table's construction, so the text compared below is what
        // loading wrote.
        testing::internal::CaptureStderr();
        ArtTable table(path);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(table.Size(), c.entries);
        // The whole captured text is compared, so a second message about the same file would fail
        // the test.
        EXPECT_EQ(err, c.said == nullptr ? "" : "error: \"" + std::string(path) + c.said);
    }
}

TEST_F(DefTablesTest, PickRandomAliasDrawsOnceFromTheThreadGenerator) {
    ArtTable table(Write("t.def", "1 {7, 8, 9} 0\n2 {4} 0\n3 {1,2,3,4,5} 0\n4 {} 0\n"));
    // The second argument is the seed. Seed 0 makes the first draw 38, and 38 % 3 = 2 picks the
    // third alias, 9.
    EXPECT_EQ(table.PickRandomAlias(1, 0), 9);  // 38 % 3
    // The generator continues from the state after the draw of 38.
    SeedStdRandom(0);
    DrawStdRandom();
    // This is the second draw after seed 0. PickRandomAlias seeds again and takes the first, so
    // the next draw must equal this one; a pick that drew twice, or not at all, would leave the
    // generator elsewhere.
    const int32_t expected = DrawStdRandom();
    table.PickRandomAlias(1, 0);
    EXPECT_EQ(DrawStdRandom(), expected);

    EXPECT_EQ(table.PickRandomAlias(2, 0), 4);
    EXPECT_EQ(table.PickRandomAlias(3, 0), 4);    // 38 % 5 = 3
    EXPECT_EQ(table.PickRandomAlias(4, 0), 4);    // an empty list gives the id
    EXPECT_EQ(table.PickRandomAlias(50, 0), 50);  // not held
    SeedStdRandom(1);
    // Seed 1 draws 41 first, and 41 % 3 = 2 picks 9 again.
    EXPECT_EQ(table.PickRandomAlias(1, 1), std::vector<uint16_t>({7, 8, 9})[41 % 3]);
}

// Item flags by item number, shared by the two functions below. It is not cleared by the fixture,
// so a test assigns the full content before use.
std::map<uint32_t, uint64_t> g_flags;
bool HasArt(uint16_t artId) { return artId == 0x4000 + 10; }
// The count check comes first because operator[] would insert an entry for an unknown item; such
// an item reads as no flags.
uint64_t GetFlags(uint32_t graphic) { return g_flags.count(graphic) ? g_flags[graphic] : 0; }
void SetFlags(uint32_t graphic, uint64_t flags) { g_flags[graphic] = flags; }

TEST_F(DefTablesTest, ArtTableStoresOnlyMissingArtAndRepairsPartialHue) {
    constexpr uint64_t kPartial = 0x40000;
    // Item 1 carries two further bits, one of them above the low 32, to show that clearing the
    // partial bit leaves the rest of the 64-bit value alone.
    g_flags = {
        {1, kPartial | 0x100000000ULL | 1}, {2, kPartial}, {3, kPartial}, {4, kPartial}, {20, kPartial}};
    // Load asks for art and flags while it reads, so the three functions are installed before it
    // runs.
    GetAssetsBoundary().hasArtImage.StandIn(HasArt);
    GetAssetsBoundary().getItemFlags.StandIn(GetFlags);
    GetAssetsBoundary().setItemFlags.StandIn(SetFlags);
    ArtTable_TileArt table;
    // Item 1 aliases to item 5 (no flag), item 2 to item 20 (flag), item 3 to land tile 7; item 10's art
    // exists, so its line is not stored; item 4 is not listed.
    table.Load(Write("art.def", "16385 {16389} 0\n16386 {16404} 0\n16387 {7} 0\n16394 {16389} 0\n"));
    EXPECT_TRUE(table.Contains(0x4001));
    EXPECT_FALSE(table.Contains(0x4000 + 10));
    EXPECT_EQ(g_flags[1], 0x100000000ULL | 1);
    EXPECT_EQ(g_flags[2], kPartial);
    EXPECT_EQ(g_flags[3], kPartial);
    EXPECT_EQ(g_flags[4], kPartial);
}

TEST_F(DefTablesTest, BodyTableLoadsEveryLineButAnswersOnlyForBodiesNoSetSupplies) {
    BodyConvTable[400] = {-1, -1, 12, -1};  // set 3, always available, supplies body 400
    ArtTable_Body table(Write("body.def", "400 {9} 0\n401 {9} 0\n3000 {9} 0\n"));
    // Size counts body 400 as well, though Contains denies it and PickRandomAlias hands back the
    // id instead of 9.
    EXPECT_EQ(table.Size(), 3U);
    EXPECT_FALSE(table.Contains(400));
    EXPECT_EQ(table.PickRandomAlias(400, 0), 400);
    EXPECT_TRUE(table.Contains(401));
    EXPECT_TRUE(table.Contains(3000));
}

TEST_F(DefTablesTest, SoundTableStoresOnlyRecordsThatCannotBePlayed) {
    // Every required data file, then a sound package of records 1-4.
    auto name = [](int row, int32_t record) {
        char text[kPackedNameSize];
        BuildPackedRecordName(row, record, text);
        return std::string(text);
    };
    std::map<std::string, std::string> files;
    // Gives each required row a minimal file of the form its description asks for: a one-record
    // package, an index and data pair, or plain bytes. The data half of a pair takes its name from
    // the row after the index.
    for (int row = 0; row < kDataFileCount; ++row) {
        const DataFileDesc& desc = *GetDataFileDesc(row);
        if (!desc.required) continue;
        if (desc.packaged) {
            files[desc.fileName] =
                TestSupport::BuildKzp({{name(row, 0), IsMapRow(row) ? std::string(196, '\0') : "record 0"}});
        } else if (desc.recordSize == 12) {
            TestSupport::IndexFileWriter pair;
            pair.Add(0, "record 0");
            files[desc.fileName] = pair.IndexBytes();
            files[GetDataFileDesc(row + 1)->fileName] = pair.DataBytes();
        } else if (desc.recordSize == 1) {
            files[desc.fileName] = "facet image";
        }
    }
    // Builds a record of two 32-bit values in host byte order followed by three bytes of sound
    // data.
    auto words = [](int32_t a, int32_t b) {
        std::string bytes(8, '\0');
        std::memcpy(bytes.data(), &a, 4);
        std::memcpy(bytes.data() + 4, &b, 4);
        return bytes + "pcm";
    };
    // Assigning to the key replaces any package the loop made for this row; nothing reaches the
    // disk until the next loop. Record 2 differs from the playable one in its first value, record
    // 3 in its second, and record 4 has 5 bytes, too few for both values.
    files[GetDataFileDesc(kSoundRow)->fileName] = TestSupport::BuildKzp({
        {name(kSoundRow, 1), words(0, 1000)},  // playable
        {name(kSoundRow, 2), words(-1, 1000)},
        {name(kSoundRow, 3), words(0, 40)},
        {name(kSoundRow, 4), "short"},
    });
    for (const auto& [file, bytes] : files)
        dir_.WriteFile(file, bytes);
    // The files must exist before they are opened, and be open before the table loads, because
    // loading looks at the sound records.
    InitDataFileTable();
    OpenDataFiles();

    ArtTable_Sound table;
    table.Load(Write("sound.def", "1 {9} 0\n2 {9} 0\n3 {9} 0\n4 {9} 0\n5 {9} 0\n"));
    EXPECT_FALSE(table.Contains(1));
    EXPECT_TRUE(table.Contains(2));
    EXPECT_TRUE(table.Contains(3));
    EXPECT_TRUE(table.Contains(4));
    EXPECT_FALSE(table.Contains(5));  // no record at all
}

TEST_F(DefTablesTest, LoadDefTablesFillsEverySlotFromTheDataFolder) {
    Write("gump.def", "5 {6} 7\n");
    Write("body.def", "900 {901} 33\n");
    ASSERT_TRUE(LoadDefTables());
    // The slot pointers are copied, so this array has to be built after loading and not be used
    // once the tables are destroyed.
    const ArtTable* slots[] = {DefTables.sound, DefTables.gump,  DefTables.anim1, DefTables.anim2,
                               DefTables.anim3, DefTables.anim4, DefTables.art,   DefTables.texterr,
                               DefTables.body,  DefTables.corpse};
    // Only two of the files exist, yet all ten slots must hold a table.
    for (const ArtTable* slot : slots)
        EXPECT_NE(slot, nullptr);
    EXPECT_EQ(DefTables.gump->PickRandomAlias(5, 0), 6);
    uint32_t alias = 0;
    EXPECT_TRUE(LookupBodyAlias(900, &alias));
    EXPECT_EQ(alias, 901U);
    EXPECT_FALSE(LookupBodyAlias(902, &alias));
    DestroyDefTables();
    EXPECT_EQ(DefTables.gump, nullptr);
    // A lookup after destruction answers false, so callers need no check of their own that the
    // tables are loaded.
    EXPECT_FALSE(LookupBodyAlias(900, &alias));
}

}  // namespace
