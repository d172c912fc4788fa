// Tests of the data-file layer: start-up probe, record reads from packages, index pairs and flat files,
// the difference lists, the write paths and which animation file sets may be read, over small install folders written by the fixture writers.
#include "assets/legacy/data_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "assets/assets_boundary.h"
#include "assets/legacy/data_file_table.h"
#include "assets/legacy/difference_lists.h"
#include "assets/legacy/memory_archive.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "base/log.h"
#include "sample_map_data.h"
#include "net/feature_flags.h"
#include "support/flat_file_writer.h"
#include "support/index_file_writer.h"
#include "support/kzp_writer.h"
#include "support/scripted_message_box.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using TestSupport::BuildKzp;
using TestSupport::FlatFileWriter;
using TestSupport::IndexFileWriter;
using TestSupport::KzpEntry;
using TestSupport::TempDir;

namespace {

constexpr int kBlockSize = 196;

/// A map block whose every byte tells its block number, so a read shows which block it got.
std::string Block(uint32_t block) {
    std::string bytes(kBlockSize, '\0');
    for (int i = 0; i < kBlockSize; ++i) bytes[i] = static_cast<char>((block * 7 + i) & 0xFF);
    return bytes;
}

std::string Blocks(uint32_t first, uint32_t count) {
    std::string bytes;
    for (uint32_t b = first; b < first + count; ++b) bytes += Block(b);
    return bytes;
}

std::string PackedName(int row, int32_t record) {
    char name[kPackedNameSize];
    BuildPackedRecordName(row, record, name);
    return name;
}

std::string Bytes(const uint8_t* data, size_t length) {
    return data == nullptr ? std::string("<null>") : std::string(reinterpret_cast<const char*>(data), length);
}

/// Runs each test in a fresh current directory holding every required data file. Tests change the
/// files they care about in `files_` and then call `Open`.
class DataFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        savedCwd_ = fs::current_path();
        fs::current_path(dir_.Path());
        SetCommandLineArgs({"client"});
        FileManager::shutdown();
        FileManager::init();

        for (int row = 0; row < kDataFileCount; ++row) {
            const DataFileDesc& desc = *GetDataFileDesc(row);
            if (!desc.required) continue;
            if (desc.packaged) {
                SetPackage(row, {{PackedName(row, 0), IsMapRow(row) ? Block(0) : "record 0"}});
            } else if (desc.recordSize == 12) {
                IndexFileWriter pair;
                pair.Add(0, "record 0");
                SetPair(row, row + 1, pair);
            } else if (desc.recordSize == 1) {
                files_[desc.fileName] = "facet image";
            }
        }
    }

    void TearDown() override {
        ShutdownDataFiles();
        ClearStaticsDiffCounts();
        ClearMapDiffCounts();
        ReloadMapDiffs();
        SelectArtFileSetOnce(0);
        FileManager::shutdown();
        fs::current_path(savedCwd_);
    }

    void SetPackage(int row, const std::vector<KzpEntry>& entries) {
        files_[GetDataFileDesc(row)->fileName] = BuildKzp(entries);
    }
    void SetPair(int indexRow, int dataRow, const IndexFileWriter& pair) {
        files_[GetDataFileDesc(indexRow)->fileName] = pair.IndexBytes();
        files_[GetDataFileDesc(dataRow)->fileName] = pair.DataBytes();
    }

    /// Writes the files and opens the table.
    void Open() {
        for (const auto& [name, bytes] : files_) dir_.WriteFile(name, bytes);
        InitDataFileTable();
        OpenDataFiles();
    }

    std::string FileBytes(const char* name) const { return TestSupport::ReadFile(dir_.Path() / name); }

    TempDir dir_;
    fs::path savedCwd_;
    std::map<std::string, std::string> files_;
};

TEST_F(DataFilesTest, MapBlocksComeFromTheirPackageEntry) {
    // Entry 0 holds blocks 0-2, entry 1 blocks 4096-4097; entry 2 is missing.
    SetPackage(0, {{PackedName(0, 0), Blocks(0, 3)}, {PackedName(0, 1), Blocks(4096, 2)}});
    Open();

    const struct {
        int32_t block;
        bool present;
    } cases[] = {{0, true}, {2, true}, {3, false}, {4096, true}, {4097, true}, {4098, false}, {8192, false},
                 {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        int32_t length = 77;
        const uint8_t* block = ReadDataRecord(0, c.block, &length);
        EXPECT_EQ(length, 0);  // map rows never report a length
        EXPECT_EQ(Bytes(block, kBlockSize), c.present ? Block(static_cast<uint32_t>(c.block)) : "<null>");
    }
    // A cached entry serves the same memory again.
    EXPECT_EQ(ReadDataRecord(0, 1), ReadDataRecord(0, 1));
    EXPECT_EQ(ReadDataRecord(0, 1), ReadDataRecord(0, 0) + kBlockSize);
}

TEST_F(DataFilesTest, PackageRecordsStoredOrCompressed) {
    const std::string art5(3000, 'a');
    std::string art9;
    for (int i = 0; i < 5000; ++i) art9 += static_cast<char>('a' + i % 7);
    SetPackage(kArtRow, {{PackedName(kArtRow, 5), art5, 0}, {PackedName(kArtRow, 9), art9, 1}});
    Open();

    int32_t length = -1;
    EXPECT_EQ(Bytes(ReadDataRecord(kArtRow, 5, &length), art5.size()), art5);
    EXPECT_EQ(length, static_cast<int32_t>(art5.size()));

    // A compressed entry is inflated once and kept: the same bytes at the same place on every read.
    const uint8_t* first = ReadDataRecord(kArtRow, 9, &length);
    EXPECT_EQ(Bytes(first, art9.size()), art9);
    EXPECT_EQ(length, static_cast<int32_t>(art9.size()));
    EXPECT_EQ(ReadDataRecord(kArtRow, 9), first);

    length = -1;
    EXPECT_EQ(ReadDataRecord(kArtRow, 6, &length), nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(ReadDataRecord(kArtRow, 6), nullptr);  // asked again, still absent
}

TEST_F(DataFilesTest, AReopenedRowServesItsNewFileAndForgetsWhatItCached) {
    SetPackage(0, {{PackedName(0, 0), Blocks(0, 1)}});
    SetPackage(kArtRow, {{PackedName(kArtRow, 5), "old art"}});
    files_["mapdif0.mul"] = Block(40);
    Open();
    EXPECT_EQ(ReadDataRecord(0, 4096), nullptr);  // entry 1 missing, and remembered as missing
    EXPECT_EQ(Bytes(ReadDataRecord(kArtRow, 5), 7), "old art");
    const uint32_t generation = GetDataRecordGeneration();
    // The map package gains entry 1: the row mapped again finds it; the art row stays as it was.
    SetPackage(0, {{PackedName(0, 0), Blocks(0, 1)}, {PackedName(0, 1), Blocks(4096, 1)}});
    dir_.WriteFile(GetDataFileDesc(0)->fileName, files_[GetDataFileDesc(0)->fileName]);
    ReopenDataFileRow(0);
    EXPECT_NE(GetDataRecordGeneration(), generation);
    EXPECT_EQ(Bytes(ReadDataRecord(0, 4096), kBlockSize), Block(4096));
    EXPECT_EQ(Bytes(ReadDataRecord(kArtRow, 5), 7), "old art");
    // A flat row whose file went is no longer found.
    EXPECT_EQ(Bytes(ReadDataRecord(22, 0), kBlockSize), Block(40));
    fs::remove(dir_.Path() / "mapdif0.mul");
    ReopenDataFileRow(22);
    EXPECT_FALSE(IsDataFileAvailable(22, false));
    EXPECT_EQ(ReadDataRecord(22, 0), nullptr);
    ReopenDataFileRow(-1);
    ReopenDataFileRow(kDataFileCount);
}

TEST_F(DataFilesTest, IndexedRecordsLieWhollyInsideTheDataFile) {
    IndexFileWriter pair;
    pair.Add(0, "first", 10);
    pair.AddAbsent(1, 11);
    const int32_t last = pair.AppendData("tail");  // the data file ends with these 4 bytes
    pair.SetEntry(2, last, 4, 12);                 // ends exactly at the end of the file
    pair.SetEntry(3, last, 5, 13);                 // one byte past the end
    pair.SetEntry(4, 0x7FFFFFF0, 0x20, 14);        // offset + length beyond 32 bits
    pair.SetEntry(5, 0, -3, 15);                   // negative length
    SetPair(kSkillsIndexRow, kSkillsDataRow, pair);
    Open();

    const struct {
        int32_t record;
        const char* bytes;
        int32_t length;
        uint32_t extra;
    } cases[] = {
        {0, "first", 5, 10}, {1, nullptr, 0, 11}, {2, "tail", 4, 12},
        {3, nullptr, 0, 13}, {4, nullptr, 0, 14}, {5, nullptr, 0, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        int32_t length = -1;
        uint32_t extra = 0;
        const uint8_t* record = ReadIndexedRecord(kSkillsIndexRow, kSkillsDataRow, c.record, &length, &extra);
        EXPECT_EQ(Bytes(record, length), c.bytes != nullptr ? c.bytes : "<null>");
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(extra, c.extra);
    }
    // Past the index, or negative: nothing, and the outputs are not touched.
    for (int32_t record : {6, 1000, -1}) {
        int32_t length = -7;
        uint32_t extra = 9;
        EXPECT_EQ(ReadIndexedRecord(kSkillsIndexRow, kSkillsDataRow, record, &length, &extra), nullptr);
        EXPECT_EQ(length, -7);
        EXPECT_EQ(extra, 9u);
    }
}

TEST_F(DataFilesTest, FlatFilesServeWholeRecordsOnly) {
    FlatFileWriter mapDiff(kBlockSize);
    mapDiff.Append(Block(40));
    mapDiff.Append(Block(41));
    mapDiff.AppendBytes(std::string(kBlockSize - 1, 'x'));  // a partial third record
    files_["mapdif0.mul"] = mapDiff.Bytes();
    files_["facet02.mul"] = "whole image";
    Open();

    EXPECT_EQ(Bytes(ReadDataRecord(22, 1), kBlockSize), Block(41));
    EXPECT_EQ(Bytes(GetFixedRecord(22, 0), kBlockSize), Block(40));
    EXPECT_EQ(GetFixedRecord(22, 2), nullptr);
    EXPECT_EQ(GetFixedRecord(22, -1), nullptr);
    EXPECT_EQ(Bytes(GetFixedRecord(kFacetImageRow + 2, 0), 11), "whole image");
    EXPECT_EQ(GetFixedRecord(kFacetImageRow + 2, 11), nullptr);
    // Variable-length data files have no fixed records.
    EXPECT_EQ(GetFixedRecord(kSkillsDataRow, 0), nullptr);
}

TEST_F(DataFilesTest, OptionalFilesMayBeMissingAndOpeningRunsOnce) {
    Open();
    EXPECT_TRUE(IsDataFileAvailable(kArtRow, true));
    EXPECT_TRUE(IsDataFileAvailable(1, true));
    EXPECT_FALSE(IsDataFileAvailable(22, false));
    EXPECT_EQ(ReadDataRecord(22, 0), nullptr);
    EXPECT_FALSE(IsDataFileAvailable(50, false));
    EXPECT_EQ(ReadDataRecord(50, 0), nullptr);

    // A second call opens nothing: a required file removed now is not missed.
    fs::remove(dir_.Path() / "skills.idx");
    OpenDataFiles();
    EXPECT_TRUE(IsDataFileAvailable(kSkillsIndexRow, true));
}

TEST_F(DataFilesTest, MissingRequiredFileEndsTheProgram) {
    files_.erase("texmaps.mul");
    EXPECT_EXIT(Open(), ::testing::ExitedWithCode(kFatalExitCode),
                "Failed to open 'texmaps.mul' from HD using a maximum install. Either this file is not readable");
}

/// A box on a screen 640 pixels wide that writes the text it was given to stderr, its line ends as " / ",
/// and answers at once.
class BoxOnANarrowScreen : public TestSupport::ScriptedMessageBox {
public:
    BoxOnANarrowScreen() {
        screenWidth = 640;
        answerAtLook = 1;
    }
    bool Open(const std::string& shownCaption, const std::string& shownText,
              Platform::MessageBoxButtons buttons) override {
        std::string shown = shownText;
        for (size_t at = shown.find('\n'); at != std::string::npos; at = shown.find('\n', at + 3))
            shown.replace(at, 1, " / ");
        std::fprintf(stderr, "shown: %s\n", shown.c_str());
        return ScriptedMessageBox::Open(shownCaption, shownText, buttons);
    }
};

// The box that ends the start-up for a missing map file runs off both edges of the screen unless its text
// is wrapped to it.
TEST_F(DataFilesTest, TheMissingFileBoxIsWrappedToTheScreen) {
    files_.erase("map0LegacyMUL.kzp");
    EXPECT_EXIT(
        {
            BoxOnANarrowScreen box;
            Open();
        },
        ::testing::ExitedWithCode(kFatalExitCode),
        "shown: Failed to open 'map0LegacyMUL\\.kzp' from HD using a maximum / "
        "install\\. Either this file is not readable, your system needs / "
        "to be rebooted, or the file does not exist and you either need / "
        "to reinstall or switch to a non-maximum install\\. / \n");
}

// A packaged install: the data folder and its files cannot be written. The check runs as an ordinary user
// (root would write anyway).
TEST_F(DataFilesTest, ReadOnlyInstallOpensAndDropsArtPatches) {
    SetPackage(kArtRow, {{PackedName(kArtRow, 0x10), std::string(2048, 'L')}});
    for (const auto& [name, bytes] : files_) {
        fs::permissions(dir_.WriteFile(name, bytes), fs::perms::owner_read | fs::perms::group_read |
                                                          fs::perms::others_read);
    }
    const fs::perms folder = fs::status(dir_.Path()).permissions();
    fs::permissions(dir_.Path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const std::string before = FileBytes("artLegacyMUL.kzp");
    EXPECT_EXIT(
        {
            TestSupport::BecomeUnprivileged();
            InitDataFileTable();
            OpenDataFiles();
            const bool read = Bytes(ReadDataRecord(kArtRow, 0x10), 4) == "LLLL" &&
                              Bytes(ReadDataRecord(kGumpArtRow, 0), 8) == "record 0";
            const std::string land(2048, 'n');
            PatchArtRecord(land.data(), 0x10, static_cast<int32_t>(land.size()), 0);
            const bool kept = Bytes(ReadDataRecord(kArtRow, 0x10), 4) == "LLLL";
            std::_Exit(read && kept ? 0 : 1);
        },
        ::testing::ExitedWithCode(0),
        "\"artLegacyMUL.kzp\" is read-only(.|\n)*\"gumpartLegacyMUL.kzp\" is read-only(.|\n)*"
        "patch of record 16 of \"artLegacyMUL.kzp\" was dropped: the file is read-only");
    fs::permissions(dir_.Path(), folder);
    EXPECT_EQ(FileBytes("artLegacyMUL.kzp"), before);
}

TEST_F(DataFilesTest, EmptyRequiredFileIsNamedAsEmpty) {
    files_["texmaps.mul"] = "";
    testing::internal::CaptureStderr();
    Open();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("texmaps.mul: the file is empty."), std::string::npos) << err;
    EXPECT_EQ(err.find("Error 0"), std::string::npos) << err;
}

// A folder standing where an archive belongs is named as a folder, not as a read-only file, and its path is
// shown with "/".
TEST_F(DataFilesTest, FolderInPlaceOfAnArchiveIsNamedAsAFolder) {
    files_.erase("artLegacyMUL.kzp");
    fs::create_directory(dir_.Path() / "artLegacyMUL.kzp");
    testing::internal::CaptureStderr();
    Open();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("artLegacyMUL.kzp: is a folder."), std::string::npos) << err;
    EXPECT_EQ(err.find("read-only"), std::string::npos) << err;
    EXPECT_EQ(err.find("Error 0"), std::string::npos) << err;
    EXPECT_EQ(err.find('\\'), std::string::npos) << err;
}

TEST_F(DataFilesTest, FilesAreFoundWithoutRegardToCase) {
    const std::string bytes = files_["skills.idx"];
    files_.erase("skills.idx");
    files_["SKILLS.IDX"] = bytes;
    Open();
    EXPECT_NE(ReadIndexedRecord(kSkillsIndexRow, kSkillsDataRow, 0, nullptr, nullptr), nullptr);
}

TEST_F(DataFilesTest, AnimationRedirectIsTakenOnceAndOnlyWhenItsPairExists) {
    IndexFileWriter plain;
    plain.Add(0, "plain");
    SetPair(kAnimIndexRow, kAnimDataRow, plain);
    IndexFileWriter set2;
    set2.Add(0, "set 2");
    SetPair(32, 33, set2);
    Open();

    auto read = [] {
        int32_t length = 0;
        return Bytes(ReadIndexedRecord(kAnimIndexRow, kAnimDataRow, 0, &length, nullptr), 5);
    };
    SelectArtFileSetOnce(2);
    EXPECT_EQ(read(), "set 2");
    EXPECT_EQ(read(), "plain");
    // Set 3 (rows 37/38) is missing: the plain pair answers.
    SelectArtFileSetOnce(3);
    EXPECT_EQ(read(), "plain");
}

TEST_F(DataFilesTest, EachAnimationSetReadsItsOwnPair) {
    // The pairs of the animation sets 1-4 as the data-file table's reader listing gives them.
    const struct {
        uint8_t set;
        int indexRow;
        int dataRow;
        const char* indexName;
    } sets[] = {{1, 30, 31, "anim2.idx"}, {2, 32, 33, "anim3.idx"}, {3, 37, 38, "anim4.idx"},
                {4, 42, 43, "anim5.idx"}};
    IndexFileWriter plain;
    plain.Add(0, "plain");
    SetPair(kAnimIndexRow, kAnimDataRow, plain);
    for (const auto& set : sets) {
        ASSERT_STREQ(GetDataFileDesc(set.indexRow)->fileName, set.indexName);
        IndexFileWriter pair;
        pair.Add(0, "set " + std::to_string(set.set));
        SetPair(set.indexRow, set.dataRow, pair);
    }
    Open();
    for (const auto& set : sets) {
        SCOPED_TRACE(set.indexName);
        SelectArtFileSetOnce(set.set);
        int32_t length = 0;
        EXPECT_EQ(Bytes(ReadIndexedRecord(kAnimIndexRow, kAnimDataRow, 0, &length, nullptr), 5),
                  "set " + std::to_string(set.set));
        EXPECT_EQ(Bytes(ReadIndexedRecord(kAnimIndexRow, kAnimDataRow, 0, &length, nullptr), 5), "plain");
    }
}

TEST_F(DataFilesTest, DifferenceListsKeepTheLaterPatchUpToTheCount) {
    files_["mapdifl0.mul"] = TestSupport::LittleEndianWords({5, 9, 5, 7});
    files_["stadifl1.mul"] = TestSupport::LittleEndianWords({3, 3});
    Open();

    // Counts are 0 at start: nothing is loaded.
    ReloadMapDiffs();
    EXPECT_EQ(FindMapDiff(5, 0), -1);

    SetMapDiffCount(0, 3);
    SetStaticsDiffCount(1, 100);  // more than the file holds
    ReloadMapDiffs();
    EXPECT_EQ(FindMapDiff(5, 0), 2);   // named twice: the later patch
    EXPECT_EQ(FindMapDiff(9, 0), 1);
    EXPECT_EQ(FindMapDiff(7, 0), -1);  // patch 3 is at the count
    EXPECT_EQ(FindMapDiff(5, 1), -1);
    EXPECT_EQ(FindStaticsDiff(3, 1), 1);
    EXPECT_EQ(FindStaticsDiff(3, 0), -1);

    // A facet from outside 0-5 has no differences (and does not end the program).
    EXPECT_EQ(FindMapDiff(5, 6), -1);
    EXPECT_EQ(FindMapDiff(5, -1), -1);
    EXPECT_EQ(FindStaticsDiff(3, 6), -1);

    // A reload replaces what the last lookup remembered.
    EXPECT_EQ(FindMapDiff(9, 0), 1);
    SetMapDiffCount(0, 1);
    ReloadMapDiffs();
    EXPECT_EQ(FindMapDiff(9, 0), -1);
    EXPECT_EQ(FindMapDiff(5, 0), 0);
}

TEST_F(DataFilesTest, WriteIndexedRecordAppendsOverwritesAndRemoves) {
    IndexFileWriter skills;
    skills.Add(0, "abc", 1);
    skills.Add(1, "hello", 2);
    SetPair(kSkillsIndexRow, kSkillsDataRow, skills);
    Open();

    auto read = [](int32_t record, uint32_t* extra = nullptr) {
        int32_t length = 0;
        const uint8_t* bytes = ReadIndexedRecord(kSkillsIndexRow, kSkillsDataRow, record, &length, extra);
        return Bytes(bytes, length);
    };
    const size_t dataSize = FileBytes("skills.mul").size();

    // Shorter: in place, the data file keeps its size.
    EXPECT_TRUE(WriteIndexedRecord(kSkillsIndexRow, kSkillsDataRow, 1, 20, "hey", 3));
    EXPECT_EQ(read(1), "hey");
    EXPECT_EQ(FileBytes("skills.mul").size(), dataSize);

    // Longer: appended, the entry points at the end of the old data.
    EXPECT_TRUE(WriteIndexedRecord(kSkillsIndexRow, kSkillsDataRow, 0, 30, "abcdefgh", 8));
    EXPECT_EQ(read(0), "abcdefgh");
    EXPECT_EQ(FileBytes("skills.mul").substr(dataSize), "abcdefgh");

    // Length 0: removed, the extra kept.
    uint32_t extra = 0;
    EXPECT_TRUE(WriteIndexedRecord(kSkillsIndexRow, kSkillsDataRow, 1, 40, nullptr, 0));
    EXPECT_EQ(read(1, &extra), "<null>");
    EXPECT_EQ(extra, 40u);

    // The number right after the last entry appends an entry; beyond it, or negative, nothing is written.
    EXPECT_TRUE(WriteIndexedRecord(kSkillsIndexRow, kSkillsDataRow, 2, 50, "new", 3));
    EXPECT_EQ(read(2, &extra), "new");
    EXPECT_EQ(extra, 50u);
    const std::string indexBefore = FileBytes("skills.idx");
    EXPECT_FALSE(WriteIndexedRecord(kSkillsIndexRow, kSkillsDataRow, 4, 0, "far", 3));
    EXPECT_FALSE(WriteIndexedRecord(kSkillsIndexRow, kSkillsDataRow, -1, 0, "neg", 3));
    EXPECT_FALSE(WriteIndexedRecord(kSkillsIndexRow, kSkillsDataRow, 0, 0, nullptr, 3));
    EXPECT_EQ(FileBytes("skills.idx"), indexBefore);
    EXPECT_EQ(read(0), "abcdefgh");
}

TEST_F(DataFilesTest, ArtPatchesLeaveThePackageAndRedrawTheGraphic) {
    SetPackage(kArtRow, {{PackedName(kArtRow, 0x10), std::string(2048, 'L')},
                         {PackedName(kArtRow, 0x4005), std::string(64, 'I')}});
    Open();
    const std::string before = FileBytes("artLegacyMUL.kzp");

    static std::vector<std::string> redraws;
    redraws.clear();
    GetAssetsBoundary().redrawLandTiles.StandIn(
        [](uint16_t g) { redraws.push_back("land " + std::to_string(g)); });
    GetAssetsBoundary().redrawItemObjects.StandIn(
        [](uint16_t g) { redraws.push_back("item " + std::to_string(g)); });
    const std::string land(2048, 'n');
    std::string item(64, '\0');
    item[0] = 8;  // 8 run bytes + 2 * height 0 + 8 = 16 bytes of record
    std::string shortItem(8, '\0');
    shortItem[0] = 100;  // claims more bytes than were received

    PatchArtRecord(land.data(), 0x10, static_cast<int32_t>(land.size()), 0);
    PatchArtRecord(item.data(), 0x4005, static_cast<int32_t>(item.size()), 0);
    PatchArtRecord(shortItem.data(), 0x4006, static_cast<int32_t>(shortItem.size()), 0);
    PatchArtRecord(nullptr, 0x4005, -1, 0);
    PatchArtRecord(land.data(), 0x10000, static_cast<int32_t>(land.size()), 0);  // ignored
    GetAssetsBoundary().Reset();

    EXPECT_EQ(redraws, (std::vector<std::string>{"land 16", "item 5", "item 6", "item 5"}));
    EXPECT_EQ(FileBytes("artLegacyMUL.kzp"), before);
    EXPECT_EQ(Bytes(ReadDataRecord(kArtRow, 0x10), 4), "LLLL");
    // The package's entry write changes nothing, and says so.
    EXPECT_FALSE(WritePackedRecord(kArtRow, 0x10, land.data(), static_cast<int32_t>(land.size())));
    EXPECT_FALSE(WritePackedRecord(kArtRow, 0x11, land.data(), static_cast<int32_t>(land.size())));
}

TEST_F(DataFilesTest, ShutdownDeletesTheCacheFile) {
    Open();
    const std::string cacheName = GetDataFileCacheName();
    EXPECT_EQ(cacheName, std::string(FileManager::getCurrentDir()) + "cache" + std::to_string(GetInstanceIndex()) + ".kz");
    const fs::path cacheFile = dir_.Path() / ("cache" + std::to_string(GetInstanceIndex()) + ".kz");
    dir_.WriteFile(cacheFile.filename().string(), "cached");
    ShutdownDataFiles();
    EXPECT_FALSE(fs::exists(cacheFile));
}

}  // namespace

namespace {

// The sample install folder of the tools opens and serves a record of every kind.
TEST_F(DataFilesTest, SampleDataFolderOpensAndServesEveryKindOfRecord) {
    TestSupport::ChildProcess writer({KZ_SAMPLE_DATA_WRITER, (dir_.Path() / "sample").string()}, {});
    ASSERT_TRUE(writer.Started());
    ASSERT_EQ(writer.Wait(60000), 0) << writer.Stderr();
    fs::current_path(dir_.Path() / "sample");
    FileManager::shutdown();
    FileManager::init();
    testing::internal::CaptureStderr();
    InitDataFileTable();
    OpenDataFiles();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // no error box

    for (int row = 0; row < kDataFileCount; ++row) {
        SCOPED_TRACE(GetDataFileDesc(row)->fileName);
        EXPECT_TRUE(IsDataFileAvailable(row, true));
    }
    int32_t length = 0;
    uint32_t extra = 0;
    EXPECT_NE(ReadDataRecord(0, 4095), nullptr);                   // map block
    EXPECT_NE(ReadDataRecord(kSoundRow, 1, &length), nullptr);     // sound
    EXPECT_GT(length, 40);
    EXPECT_NE(ReadDataRecord(kArtRow, 3, &length), nullptr);       // land art
    EXPECT_EQ(length, 2048);
    EXPECT_NE(ReadDataRecord(kArtRow, 0x4001), nullptr);           // item art
    EXPECT_NE(ReadDataRecord(kGumpArtRow, 100), nullptr);          // gump art
    EXPECT_NE(ReadIndexedRecord(1, 2, SampleData::SceneBlock(0, 0), &length, &extra), nullptr);  // statics
    EXPECT_EQ(length, 5 * 7) << "the scene's first block holds five statics of 7 bytes";
    EXPECT_NE(ReadIndexedRecord(kAnimIndexRow, kAnimDataRow, 0, &length, &extra), nullptr);
    EXPECT_EQ(Bytes(ReadIndexedRecord(kSkillsIndexRow, kSkillsDataRow, 0, &length, &extra) + 1, 7), "Alchemy");
    EXPECT_NE(GetFixedRecord(kFacetImageRow + 5, 0), nullptr);
}

}  // namespace

namespace {

// After start-up the package reader's file is closed: names, times and raw bytes come from the view.
TEST_F(DataFilesTest, PackageReaderServesEntriesFromTheView) {
    SetPackage(kSoundRow, {{PackedName(kSoundRow, 2), "0123456789", 0, 0x01D0000000000042ull},
                           {PackedName(kSoundRow, 3), std::string(300, 'q'), 1}});
    Open();
    // The reader of a row is reachable through a fresh factory call too; it reads the same file.
    auto archive = CreateMemoryArchive("soundLegacyMUL.kzp", nullptr, false, false);
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->GetRow(), kSoundRow);
    const std::string bytes = FileBytes("soundLegacyMUL.kzp");
    archive->SetData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    archive->GetStream()->Close();

    const int32_t stored = archive->FindEntry(HashEntryName(PackedName(kSoundRow, 2)));
    const int32_t packed = archive->FindEntry(HashEntryName(PackedName(kSoundRow, 3)));
    ASSERT_GE(stored, 0);
    ASSERT_GE(packed, 0);
    char name[64];
    archive->GetEntryName(stored, name, sizeof name);
    EXPECT_EQ(std::string(name), PackedName(kSoundRow, 2));
    EXPECT_EQ(archive->GetEntryFileTime(stored), 0x01D0000000000042ull);

    char part[4] = {};
    EXPECT_TRUE(archive->ReadRawRange(stored, 6, 4, part));
    EXPECT_EQ(std::string(part, 4), "6789");
    EXPECT_FALSE(archive->ReadRawRange(stored, 7, 4, part));
    std::string whole(300, '\0');
    EXPECT_TRUE(archive->ReadEntry(packed, whole.data(), 300));
    EXPECT_EQ(whole, std::string(300, 'q'));
    EXPECT_FALSE(archive->ReadEntry(packed, whole.data(), 299));
    EXPECT_FALSE(archive->ReadRawEntry(packed, whole.data(), archive->GetStoredSize(packed) - 1));

    // Without a view nothing is read, and a name that is no row of the table gives no reader.
    archive->SetData(nullptr, 0);
    EXPECT_FALSE(archive->ReadRawRange(stored, 0, 4, part));
    dir_.WriteFile("other.kzp", bytes);
    EXPECT_EQ(CreateMemoryArchive("other.kzp", nullptr, false, false), nullptr);
}

}  // namespace

namespace {

// An entry whose stored bytes run past the end of the package: its content is not served, but its data
// header (name, time) is, from the view as from the file.
TEST_F(DataFilesTest, PackageEntryPastTheEndKeepsItsNameAndTime) {
    TestSupport::KzpLayout layout;
    std::string bytes =
        BuildKzp({{PackedName(kSoundRow, 2), "0123456789", 0, 0x01D0000000000042ull}}, {}, &layout);
    const uint64_t slot = layout.blockOffsets[0] + ZanArchive::kBlockHeadSize;
    TestSupport::PatchLittleEndian(bytes, slot + 12, bytes.size(), 4);
    TestSupport::PatchLittleEndian(bytes, slot + 16, bytes.size(), 4);
    files_["soundLegacyMUL.kzp"] = bytes;
    Open();

    EXPECT_EQ(ReadDataRecord(kSoundRow, 2), nullptr);
    auto archive = CreateMemoryArchive("soundLegacyMUL.kzp", nullptr, false, false);
    ASSERT_NE(archive, nullptr);
    archive->SetData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    archive->GetStream()->Close();
    const int32_t index = archive->FindEntry(HashEntryName(PackedName(kSoundRow, 2)));
    ASSERT_GE(index, 0);
    std::string content(bytes.size(), '\0');
    EXPECT_FALSE(archive->ReadEntry(index, content.data(), static_cast<uint32_t>(content.size())));
    char name[64];
    archive->GetEntryName(index, name, sizeof name);
    EXPECT_EQ(std::string(name), PackedName(kSoundRow, 2));
    EXPECT_EQ(archive->GetEntryFileTime(index), 0x01D0000000000042ull);
}

TEST(AnimationFileSets, NeedTheirFilesAndBitsExceptThreeAndFour) {
    SetFeatureMask(0);
    EXPECT_FALSE(IsAnimationSetAvailable(0));
    EXPECT_TRUE(IsAnimationSetAvailable(3));
    EXPECT_TRUE(IsAnimationSetAvailable(4));
    EXPECT_FALSE(IsAnimationSetAvailable(5));
    EXPECT_FALSE(IsAnimationSetAvailable(-1));
    // The data-file table has found no files here: the bits alone do not make sets 1 and 2 usable.
    SetFeatureMask(0x18);
    EXPECT_FALSE(IsAnimFileSetAvailable(1));
    EXPECT_FALSE(IsFacetAvailable(2));
    FeatureFlagsInternal::ResetForTests();
}

}  // namespace
