// Tests of the animation manager's image records: art, gump art and legacy animation frames, whole and
// truncated.
#include "assets/legacy/animation_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "assets/legacy/anim_data.h"
#include "assets/legacy/body_types.h"
#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "assets/legacy/equip_conv.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "support/index_file_writer.h"
#include "support/kzp_writer.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using TestSupport::IndexFileWriter;
using TestSupport::KzpEntry;

namespace {

// Writes the lower 16 bits, low byte first, whatever the byte order of the machine: 0x0103 becomes
// 03 01. Higher bits are dropped, which lets Put32() pass its value unmasked.
void Put16(std::string& out, uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}
void Put32(std::string& out, uint32_t value) {
    Put16(out, value);
    Put16(out, value >> 16);
}

// Uses the same name builder as the data file code, so the records a test packs can be found by
// row and number.
std::string PackedName(int row, int32_t record) {
    char name[kPackedNameSize];
    BuildPackedRecordName(row, record, name);
    return name;
}

/// A palette whose colour i is i + 0x100.
std::string Palette() {
    // The result is 256 * 2 = 512 bytes, the base of the fixed positions in the truncation test.
    std::string out;
    for (int i = 0; i < 256; ++i)
        Put16(out, static_cast<uint32_t>(i + 0x100));
    return out;
}

/// A legacy animation record: frames given as their header values and run bytes; an empty frame is absent.
struct FrameSpec {
    int16_t centreX, centreY, width, height;
    std::string runs;
};
// Lays out the palette, the frame count, one offset per frame, then the frames. The frames collect
// in `body` because the whole offset table has to come before them.
std::string AnimRecord(const std::vector<FrameSpec>& frames) {
    std::string out = Palette();
    Put32(out, static_cast<uint32_t>(frames.size()));
    std::string body;
    // Offsets count from the end of the palette, so the first frame comes after the count and the
    // table: at 8 for one frame, at 16 for three.
    const uint32_t bodyStart = 4 + 4 * static_cast<uint32_t>(frames.size());
    for (const FrameSpec& frame : frames) {
        // Offset 0 marks an absent frame. No real frame can have it, since the frame count is
        // stored there.
        if (frame.runs.empty()) {
            Put32(out, 0);
            continue;
        }
        Put32(out, bodyStart + static_cast<uint32_t>(body.size()));
        Put16(body, static_cast<uint16_t>(frame.centreX));
        Put16(body, static_cast<uint16_t>(frame.centreY));
        Put16(body, static_cast<uint16_t>(frame.width));
        Put16(body, static_cast<uint16_t>(frame.height));
        body += frame.runs;
    }
    return out + body;
}

// Eleven bytes: a word with the value 3, three pixel bytes and a closing word. The lengths
// expected by the tests build on this size.
std::string Runs() {
    std::string runs;
    Put32(runs, 3);
    runs += "\x01\x02\x03";
    Put32(runs, 0x7FFF7FFF);
    return runs;
}

// Each test runs in a fresh root folder with every required data file; tests set the records they need.
class AnimationManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedCwd_ = fs::current_path();
        fs::current_path(dir_.Path());
        SetCommandLineArgs({"client"});
        FileManager::shutdown();
        FileManager::init();
        // Gives each required row a minimal content. Packages and index pairs are only collected
        // here and written by Open(), so a test can replace a row's records first; single files
        // are written at once.
        for (int row = 0; row < kDataFileCount; ++row) {
            const DataFileDesc& desc = *GetDataFileDesc(row);
            if (!desc.required) continue;
            if (desc.packaged) {
                packages_[row] = {{PackedName(row, 0), std::string(IsMapRow(row) ? 196 : 8, '\0')}};
            } else if (desc.recordSize == 12) {
                // An index row stands for two files: Open() writes the index under this row's name
                // and the data under the name of the next row.
                IndexFileWriter pair;
                pair.Add(0, "record 0");
                pairs_[row] = pair;
            } else if (desc.recordSize == 1) {
                dir_.WriteFile(desc.fileName, "facet image");
            }
        }
    }
    void TearDown() override {
        // Takes things down in the reverse order of their use: the manager first, then the data
        // files it reads from, then the file manager.
        DestroyAnimationManager();
        ShutdownDataFiles();
        FileManager::shutdown();
        fs::current_path(savedCwd_);
    }

    void Open() {
        // Call once the test has set its records, as later changes to the maps are not written.
        // The files have to be on disk before the table is set up and opened.
        for (const auto& [row, entries] : packages_) {
            ASSERT_TRUE(TestSupport::WriteKzp(dir_.Path() / GetDataFileDesc(row)->fileName, entries));
        }
        for (const auto& [row, pair] : pairs_) {
            ASSERT_TRUE(pair.Write(dir_.Path() / GetDataFileDesc(row)->fileName,
                                   dir_.Path() / GetDataFileDesc(row + 1)->fileName));
        }
        InitDataFileTable();
        OpenDataFiles();
    }

    TestSupport::TempDir dir_;
    fs::path savedCwd_;
    std::map<int, std::vector<KzpEntry>> packages_;
    std::map<int, IndexFileWriter> pairs_;
};

TEST_F(AnimationManagerTest, ArtViewsAreStaticResultsOfTheirOwn) {
    packages_[kArtRow] = {{PackedName(kArtRow, 1), "land one"},
                          {PackedName(kArtRow, 2), "land two!"},
                          {PackedName(kArtRow, 0x4005), "item"}};
    Open();
    CAnimationManager& manager = GetAnimationManager();
    EXPECT_EQ(&manager, &GetAnimationManager());

    // The pointer refers to a result inside the manager's code that the next land art call
    // overwrites, so the contents have to be checked or copied before that.
    const ImageRecordView* first = manager.GetLandArt(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(first->record), first->length), "land one");
    // Item art has a result of its own, so the land art call that follows leaves it intact.
    const ImageRecordView* item = manager.GetItemArt(0x4005);
    const ImageRecordView* second = manager.GetLandArt(2);
    EXPECT_EQ(second, first);  // the same result, overwritten
    EXPECT_EQ(first->length, 9u);
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item, first);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(item->record), item->length), "item");
    EXPECT_EQ(item->extra, 0u);
    EXPECT_EQ(item->owned, 0);

    // Absent art gives no view at all, unlike gump art, which gives a view with a null record.
    EXPECT_EQ(manager.GetLandArt(3), nullptr);
    EXPECT_EQ(manager.GetItemArt(0x4006), nullptr);
}

TEST_F(AnimationManagerTest, GumpArtGivesSizeAndPixelsOrANullRecord) {
    std::string gump;
    // The first eight bytes are the width and the height. The view takes them out, so its record
    // starts at the pixels and its length leaves the header out.
    Put32(gump, 12);
    Put32(gump, 34);
    gump += "pixels";
    packages_[kGumpArtRow] = {{PackedName(kGumpArtRow, 5), gump}, {PackedName(kGumpArtRow, 6), "short"}};
    Open();
    CAnimationManager& manager = GetAnimationManager();

    const ImageRecordView* view = manager.GetGumpArt(5);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->width, 12u);
    EXPECT_EQ(view->height, 34u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(view->record), view->length), "pixels");

    // The view itself is never null in these cases, so callers have to test its record. The zero
    // width also shows that the 12 of gump 5 was not left behind.
    for (int32_t number : {6, 7}) {  // shorter than its header; absent
        SCOPED_TRACE(number);
        view = manager.GetGumpArt(number);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->record, nullptr);
        EXPECT_EQ(view->length, 0u);
        EXPECT_EQ(view->width, 0u);
    }
}

TEST_F(AnimationManagerTest, LegacyFramesComeWithPaletteHeaderAndRunsBoundedByTheRecord) {
    IndexFileWriter anim;
    // The three frames are a full one, an absent one and another full one. Their offsets are 16, 0
    // and 16 + 8 + 11 = 35, and 0x77 is the index entry's extra value that the view passes on.
    anim.Add(0, AnimRecord({{-3, 40, 20, 30, Runs()}, {}, {1, 2, 3, 4, Runs()}}), 0x77);
    pairs_[kAnimIndexRow] = anim;
    Open();
    CAnimationManager& manager = GetAnimationManager();

    const AnimFrameView* frame = manager.GetLegacyAnimFrame(0, 0);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->palette[0], 0x100);
    EXPECT_EQ(frame->palette[255], 0x1FF);
    EXPECT_EQ(frame->centreX, -3);
    EXPECT_EQ(frame->centreY, 40);
    EXPECT_EQ(frame->width, 20);
    EXPECT_EQ(frame->height, 30);
    EXPECT_EQ(frame->extra, 0x77u);
    // Frame 0's runs, then frame 2's header and runs, up to the record's end.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(frame->pixels), Runs().size()), Runs());
    // The length runs to the end of the record and not to the end of this frame's runs: 11 + 8 +
    // 11 = 30 bytes. It is a limit for reading, so a decoder has to find the end of the frame in
    // the runs.
    EXPECT_EQ(frame->length, 2 * Runs().size() + kAnimFrameHeaderBytes);

    const AnimFrameView* last = manager.GetLegacyAnimFrame(0, 2);
    EXPECT_EQ(last, frame);  // one result, overwritten
    EXPECT_EQ(last->centreX, 1);
    EXPECT_EQ(last->length, Runs().size());

    EXPECT_EQ(manager.GetLegacyAnimFrame(0, 1), nullptr);  // absent frame
    EXPECT_EQ(manager.GetLegacyAnimFrame(0, 3), nullptr);  // index equal to the frame count
    EXPECT_EQ(manager.GetLegacyAnimFrame(1, 0), nullptr);  // absent record
}

// Records cut short, or whose counts and offsets point past their end, give no frame.
TEST_F(AnimationManagerTest, TruncatedAnimationRecordsGiveNoFrame) {
    // The record is 539 bytes long: the count is at 512, the only offset at 516, the frame header
    // at 520 and the runs at 528.
    const std::string whole = AnimRecord({{0, 0, 2, 2, Runs()}});  // one frame, header at 512 + 8
    std::string countTooLarge = whole;
    // Index 10 passes a check against 64 frames, but its offset would be at 516 + 40 = 556, past
    // the end of the record.
    countTooLarge[512] = '\x40';  // 64 frames, one offset present
    std::string offsetPastEnd = whole;
    offsetPastEnd[516] = '\x7F';
    offsetPastEnd[517] = '\x7F';
    // An offset of 0xFFFFFFFF plus the eight header bytes is 7 in 32 bits, which would pass a
    // plain comparison with the record's size.
    std::string hugeOffset = whole;
    for (int i = 516; i < 520; ++i)
        hugeOffset[i] = '\xFF';
    // With this count, index 0x3FFFFFFF is in range, and its place in the table, 4 + 4 *
    // 0x3FFFFFFF, comes to 0 in 32 bits. That points back into the record unless the sum is made
    // wider.
    std::string hugeCount = whole;
    for (int i = 512; i < 516; ++i)
        hugeCount[i] = '\xFF';

    const struct {
        const char* name;
        std::string record;
        uint32_t frameIndex;
        bool present;
    } cases[] = {
        {"whole", whole, 0, true},
        {"palette cut", whole.substr(0, 300), 0, false},
        {"frame count cut", whole.substr(0, 514), 0, false},
        {"offset table cut", whole.substr(0, 518), 0, false},
        {"frame header cut", whole.substr(0, 512 + 8 + 5), 0, false},
        {"frame count beyond the offsets", countTooLarge, 10, false},
        {"offset past the end", offsetPastEnd, 0, false},
        {"offset that wraps 32 bits", hugeOffset, 0, false},
        {"frame count 0xFFFFFFFF, index far out", hugeCount, 0x3FFFFFFF, false},
        {"header only, no runs", whole.substr(0, 512 + 8 + 8), 0, true},
    };
    // Each case becomes a record with its own number, so opening the files once serves all of
    // them.
    IndexFileWriter anim;
    for (size_t i = 0; i < std::size(cases); ++i)
        anim.Add(static_cast<int32_t>(i), cases[i].record);
    pairs_[kAnimIndexRow] = anim;
    Open();

    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const AnimFrameView* frame =
            GetAnimationManager().GetLegacyAnimFrame(static_cast<int32_t>(i), cases[i].frameIndex);
        ASSERT_EQ(frame != nullptr, cases[i].present);
        // Absent frames are done here. For the others, the run data starts 528 bytes into the
        // record, so the header-only case gives a length of 0.
        if (frame == nullptr) continue;
        // The run data never reaches past the record.
        EXPECT_EQ(frame->pixels + frame->length, frame->pixels - (512 + 8 + 8) + cases[i].record.size());
    }
}

TEST(AnimationManager, BodyDefinitionIds) {
    // Small numbers are moved up by 10000000, and a number already in that range stays as it is,
    // so converting twice does no harm.
    EXPECT_EQ(GetBodyDefinitionId(5), 10000005u);
    EXPECT_EQ(GetBodyDefinitionId(10000007), 10000007u);
}

// The sample install folder carries the tables and records that this group reads.
TEST_F(AnimationManagerTest, SampleDataFolderHasTablesAndRecords) {
    const fs::path sample = dir_.Path() / "sample";
    ASSERT_TRUE(TestSupport::WriteSampleInstall(sample));
    // SetUp() started the file manager in another folder, so it is restarted after the move.
    // Open() is not used, because the sample folder brings its own files.
    fs::current_path(sample);
    FileManager::shutdown();
    FileManager::init();
    InitDataFileTable();
    OpenDataFiles();

    CMobTypeTable table;
    ASSERT_TRUE(table.Load());
    EXPECT_TRUE(table.IsHuman(400));
    EXPECT_TRUE(table.IsSeaMonster(77));
    EXPECT_TRUE(table.HasFlag10000(401));

    ASSERT_TRUE(LoadEquipConv());
    EXPECT_EQ(GetEquipConvGraphic(401, 5), 10);
    EXPECT_EQ(GetEquipConvGump(401, 5), 50010);

    LoadAnimData();
    ASSERT_NE(GetAnimDataEntry(0), nullptr);
    EXPECT_EQ(GetAnimDataEntry(0)->frameCount, 4);
    EXPECT_EQ(GetAnimDataEntry(0)->frameOffsets[3], 3);
    // Released here because this fixture's TearDown() does not free the animation data.
    FreeAnimData();

    CAnimationManager& manager = GetAnimationManager();
    for (int32_t record = 35000; record < 35005; ++record) {
        SCOPED_TRACE(record);
        const AnimFrameView* frame = manager.GetLegacyAnimFrame(record, 9);
        ASSERT_NE(frame, nullptr);
        EXPECT_GT(frame->width, 0);
        // Four bytes are the least that a single run word takes.
        EXPECT_GE(frame->length, 4u);
    }
    EXPECT_NE(manager.GetItemArt(0x4000), nullptr);
    EXPECT_NE(manager.GetGumpArt(100)->record, nullptr);

    // The conversion table outlives this test, so the file is removed and the load repeated.
    fs::remove(sample / "Equipconv.def");
    LoadEquipConv();  // leaves the table empty for other tests
}

}  // namespace
