// Tests of the frames of mobiles: the legacy record layout and frame numbers, the server pose's record, the
// retry of a missing record, the frame-set directory and the frame-set path of a body the definitions
// animate.
#include "assets/legacy/mobile_frames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "asset_system_data.h"
#include "assets/definitions/kz_asset_animation.h"
#include "assets/legacy/animation_manager.h"
#include "assets/legacy/body_types.h"
#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "assets/manager/asset_manager.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "support/definition_writer.h"
#include "support/index_file_writer.h"
#include "support/kzp_writer.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using TestSupport::IndexFileWriter;

namespace {

// Checks how a mobile's frame is chosen, first over legacy records and then over the frame sets of
// the definitions. The Put helpers and AnimRecord build records whose frame widths reveal which
// frame was picked; MobileFramesTest::Open writes them beside minimal data files, and SelectFrame
// is then asked for frames under varying poses and gaps. The directory tests search a frame set
// held in memory, whole and damaged. SampleFrameSets runs the definitions' path on a written
// sample install. Both fixtures change process-wide state, namely the working directory, the file
// manager and the body type table, and undo it in TearDown.
void Put16(std::string& out, uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}
// Writes the low half first, giving little-endian order; Put16 masks its argument, so the upper
// half needs no clearing.
void Put32(std::string& out, uint32_t value) {
    Put16(out, value);
    Put16(out, value >> 16);
}

/// A legacy record of `frames` frames, frame i of width i + 1.
std::string AnimRecord(int frames) {
    // The frame count starts after 512 leading bytes, and the frame offsets are counted from that
    // count, not from the start of the record.
    std::string out(512, '\0');
    Put32(out, static_cast<uint32_t>(frames));
    std::string body;
    // The first frame follows the count and the offset table. With 3 frames that is 4 + 4 * 3 =
    // 16, and as each frame takes 12 bytes the offsets are 16, 28 and 40.
    const uint32_t bodyStart = 4 + 4 * static_cast<uint32_t>(frames);
    for (int i = 0; i < frames; ++i) {
        // The offset must be taken before this frame's bytes are appended to body.
        Put32(out, bodyStart + static_cast<uint32_t>(body.size()));
        Put16(body, 0);
        Put16(body, 0);
        Put16(body, static_cast<uint32_t>(i + 1));
        Put16(body, 1);
        Put32(body, 0x7FFF7FFF);
    }
    return out + body;
}

// The last column is hexadecimal flags: bodies 12 and 13 are monsters whose flags 0x40 and 0x400
// make them use the animal and the human layout.
constexpr const char* kMobTypes =
    "401 HUMAN 0\n"
    "10 MONSTER 0\n"
    "12 MONSTER 40\n"
    "13 MONSTER 400\n"
    "210 ANIMAL 0\n"
    "77 SEA_MONSTER 0\n"
    "600 EQUIPMENT 0\n";

// A root folder with the required data files, an animation pair of the records a test names, and the body
// types above; the process's body type table comes back as it was.
class MobileFramesTest : public ::testing::Test {
protected:
    // The type table and the working directory are saved before anything can fail, because
    // TearDown runs even after a failed assertion here and puts both back.
    void SetUp() override {
        savedTypes_ = GetMobileTypeTable();
        savedCwd_ = fs::current_path();
        fs::current_path(dir_.Path());
        SetCommandLineArgs({"client"});
        dir_.WriteFile("mobtypes.txt", kMobTypes);
        FileManager::shutdown();
        FileManager::init();
        ASSERT_TRUE(GetMobileTypeTable().Load());
    }
    // Takes things down in the reverse order of their use: the animation manager before the data
    // files, and those before the file manager.
    void TearDown() override {
        DestroyAnimationManager();
        ShutdownDataFiles();
        FileManager::shutdown();
        fs::current_path(savedCwd_);
        GetMobileTypeTable() = savedTypes_;
    }

    // Each pair is a record number and its count of frames. The other required files get the least
    // content they need to be opened, so a test has to list every animation record it expects to
    // find. An assertion that fails in here ends only this function, not the calling test.
    void Open(const std::vector<std::pair<int32_t, int>>& records) {
        for (int row = 0; row < kDataFileCount; ++row) {
            const DataFileDesc& desc = *GetDataFileDesc(row);
            // The animation index is left out because it is written below with the records asked
            // for.
            if (!desc.required || row == kAnimIndexRow) continue;
            if (desc.packaged) {
                char name[kPackedNameSize];
                BuildPackedRecordName(row, 0, name);
                ASSERT_TRUE(TestSupport::WriteKzp(dir_.Path() / desc.fileName,
                                                  {{name, std::string(IsMapRow(row) ? 196 : 8, '\0')}}));
            } else if (desc.recordSize == 12) {
                // An index row has its data file in the row after it, so both are written as a
                // pair.
                IndexFileWriter pair;
                pair.Add(0, "record 0");
                ASSERT_TRUE(pair.Write(dir_.Path() / desc.fileName, dir_.Path() / GetDataFileDesc(row + 1)->fileName));
            } else if (desc.recordSize == 1) {
                dir_.WriteFile(desc.fileName, "facet image");
            }
        }
        IndexFileWriter anim;
        for (const auto& [number, frames] : records)
            anim.Add(number, AnimRecord(frames));
        ASSERT_TRUE(anim.Write(dir_.Path() / GetDataFileDesc(kAnimIndexRow)->fileName,
                               dir_.Path() / GetDataFileDesc(kAnimDataRow)->fileName));
        // The table is set up and the files opened only once all of them are on disk.
        InitDataFileTable();
        OpenDataFiles();
    }

    TestSupport::TempDir dir_;
    fs::path savedCwd_;
    CMobTypeTable savedTypes_;
};

TEST_F(MobileFramesTest, RecordLayoutByBodyTypeAndFlags) {
    // layoutBody picks the formula and body goes into it. The expected numbers fit 35000 + (body -
    // 400) * 175 for humans, 22000 + (body - 200) * 65 for animals and body * 110 for monsters,
    // each plus action * 5 plus the stored direction, which is the distance of the direction from
    // 3. Human 401, action 4, direction 2 gives 35000 + 175 + 20 + 1 = 35196. Human layout with
    // body 1 falls below zero and gives -1.
    const struct {
        const char* name;
        int32_t layoutBody, body, action, direction;
        int64_t record;
    } cases[] = {
        {"human 401, action 4, direction 2", 401, 401, 4, 2, 35196},
        {"human 400, action 25, direction 0", 401, 400, 25, 0, 35128},
        {"monster 10, action 0, direction 7", 10, 10, 0, 7, 1104},
        {"monster with 0x40 lies out as an animal", 12, 10, 0, 7, 9654},
        {"monster with 0x400 lies out as a human", 13, 401, 4, 2, 35196},
        {"animal 210, action 1, direction 3", 210, 210, 1, 3, 22000 + 10 * 65 + 5},
        {"sea monster 77, action 2, direction 4", 77, 77, 2, 4, 77 * 110 + 10 + 1},
        {"an unlisted body lies out as a human", 999, 402, 0, 3, 35350},
        {"a record before the first is none", 401, 1, 0, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LegacyAnimRecordNumber(c.layoutBody, c.body, c.action, c.direction), c.record);
    }
}

TEST_F(MobileFramesTest, FrameNumbersOfTheTypeTables) {
    // The arguments are body, row and frame, with five rows, one per stored direction, to an
    // action. Numbers start at 1, so 0 can mean "no such frame". Row 7 of a human fits seven
    // earlier rows of ten frames: 70 + 2 + 1 = 73.
    EXPECT_EQ(GetLegacyFrameNumber(401, 7, 2), 73u);
    EXPECT_EQ(GetLegacyFrameNumber(401, 0, 0), 1u);
    EXPECT_EQ(GetLegacyFrameNumber(10, 0, 9), 10u);
    EXPECT_EQ(GetLegacyFrameNumber(10, 0, 10), 0u) << "past the row's frame count";
    EXPECT_EQ(GetLegacyFrameNumber(10, 22 * 5, 0), 0u) << "past the table's rows";
    EXPECT_EQ(GetLegacyFrameNumber(77, 9 * 5, 0), 0u) << "a sea monster's empty rows";
    EXPECT_EQ(GetLegacyFrameNumber(210, 5, 0), 26u);
}

// One call of SelectFrame: the body and direction, the record and frame already chosen, the server
// pose that may override them, and the expected outcome.
struct SelectCase {
    const char* name;
    int32_t body;
    int32_t direction;
    int64_t choice;  // the landed legacy choice's record
    int32_t choiceFrame;
    bool overrideActive;
    int32_t overrideAction, overrideFrame;
    bool retry;
    // Expected: a frame (its width = frame + 1), the record, the frame, the subject's frame count, and a
    // retry request with its action word.
    bool present;
    int64_t record;
    int32_t frame;
    int32_t frameCount;
    bool retryWanted;
    // Starts at 9 in the test, so a 9 here means that the word must not be touched.
    int32_t actionWord;
};

TEST_F(MobileFramesTest, SelectFrameOnTheLegacyPath) {
    Open({{35000, 3}, {35196, 3}, {1104, 2}, {35175, 1}});
    // The pose of human 401, action 4, direction 2 leads to record 35196, and a playing pose
    // reports a frame count of 1. Action 40 is beyond a human's last action, 34, so the record
    // stays 35000 while the pose's frame 2 is still used. A frame past the record's count becomes
    // 0. When a record is missing, a retry sets the frame to 0 and writes the new action; the
    // equipment body keeps its frame 1 and the word.
    const SelectCase cases[] = {
        {"the choice's record and frame", 401, 2, 35000, 1, false, 0, 0, false, true, 35000, 1, 3, false, 9},
        {"a frame past the count plays frame 0", 401, 2, 35000, 5, false, 0, 0, false, true, 35000, 0, 3, false, 9},
        {"the server pose's record", 401, 2, 35000, 0, true, 4, 2, false, true, 35196, 2, 1, false, 9},
        {"the pose's frame past the count", 401, 2, 35000, 0, true, 4, 7, false, true, 35196, 0, 1, false, 9},
        {"a monster's pose", 10, 7, 35000, 0, true, 0, 1, false, true, 1104, 1, 1, false, 9},
        {"a pose beyond the type's actions keeps the choice's record", 401, 2, 35000, 0, true, 40, 2, false, true,
         35000, 2, 1, false, 9},
        {"a missing record without retry", 401, 2, 36000, 0, false, 0, 0, false, false, 36000, 0, 0, false, 9},
        {"a missing human record asks for a retry with action 4", 401, 2, 36000, 1, false, 0, 0, true, false, 36000,
         0, 0, true, 4},
        {"a missing monster record retries with action 1", 10, 2, 36000, 1, false, 0, 0, true, false, 36000, 0, 0,
         true, 1},
        {"an equipment body does not retry", 600, 2, 36000, 1, false, 0, 0, true, false, 36000, 1, 0, false, 9},
        {"a record number out of range", 401, 2, -5, 0, false, 0, 0, false, false, -5, 0, 0, false, 9},
    };
    CKZAssetAnimation part;
    for (const SelectCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh subject for each case, since SelectFrame writes the frame count into it.
        FrameSubject subject;
        subject.animation = &part;
        subject.overrideActive = c.overrideActive ? 1 : 0;
        subject.overrideAction = c.overrideAction;
        subject.overrideFrame = c.overrideFrame;
        FrameRequest request;
        request.body = c.body;
        request.direction = c.direction;
        request.record = c.choice;
        request.frame = c.choiceFrame;
        int32_t word = 9;
        request.actionWord = &word;
        request.retry = c.retry;
        FrameOutcome outcome;
        const AnimFrameView* view = GetAnimationManager().SelectFrame(request, &subject, &outcome);
        ASSERT_EQ(view != nullptr, c.present);
        if (view != nullptr) {
            // Frame i was written with width i + 1, so the width proves that the picture returned
            // is the one the outcome names.
            EXPECT_EQ(view->width, outcome.frame + 1);
        }
        // On the legacy path this field holds a record number; on the frame-set path it holds an
        // action.
        EXPECT_EQ(outcome.recordOrAction, c.record);
        EXPECT_EQ(outcome.frame, c.frame);
        EXPECT_EQ(subject.frameCount, c.frameCount);
        EXPECT_EQ(outcome.retryWanted, c.retryWanted);
        EXPECT_EQ(word, c.actionWord);
    }
}

TEST_F(MobileFramesTest, ThePoseNeedsAMobileOrCorpse) {
    Open({{35000, 3}, {35196, 3}});
    CKZAssetAnimation part;
    FrameSubject mobile;
    mobile.animation = &part;
    // Actions count from 0, so 34 is the last of a human's 35 and 8 the last of a sea monster's 9.
    // An equipment body has no valid action, and without a subject none is valid.
    EXPECT_TRUE(GetAnimationManager().IsValidAction(401, &mobile, 34));
    EXPECT_FALSE(GetAnimationManager().IsValidAction(401, &mobile, 35));
    EXPECT_TRUE(GetAnimationManager().IsValidAction(77, &mobile, 8));
    EXPECT_FALSE(GetAnimationManager().IsValidAction(600, &mobile, 0));
    EXPECT_FALSE(GetAnimationManager().IsValidAction(401, nullptr, 0));
    FrameSubject item;  // no animation part: the pose's record is not taken
    item.overrideActive = 1;
    item.overrideAction = 4;
    FrameRequest request;
    request.body = 401;
    request.direction = 2;
    request.record = 35000;
    FrameOutcome outcome;
    ASSERT_NE(GetAnimationManager().SelectFrame(request, &item, &outcome), nullptr);
    // Record 35196, where the pose would lead, was written too, so staying at 35000 is a choice
    // and not the result of a missing record.
    EXPECT_EQ(outcome.recordOrAction, 35000);
}

// ---- The frame-set directory ----

std::string FrameSetBlob() {
    // Twelve entries in ascending order of action and then number, as a halving search needs. The
    // gaps between actions 0, 3 and 7 provide keys that must not be found.
    std::vector<TestSupport::FrameSetFrame> frames;
    for (uint16_t action : {0, 3, 7})
        for (uint16_t number = 1; number <= 4; ++number)
            frames.push_back({action, number, 1, 2, 3, 4, 0x7C00});
    return TestSupport::LegacyFrameSetBytes(frames);
}

// The pointer is good only while the string lives unchanged. Unsigned bytes keep values above 0x7F
// from turning negative when the tests join two of them.
const uint8_t* Bytes(const std::string& blob) { return reinterpret_cast<const uint8_t*>(blob.data()); }

TEST(FrameSetDirectory, HalvingSearchFindsEveryEntryAndNothingElse) {
    const std::string blob = FrameSetBlob();
    for (uint16_t action : {0, 3, 7}) {
        for (uint16_t number = 1; number <= 4; ++number) {
            const uint8_t* entry = FindFrameEntry(Bytes(blob), static_cast<uint32_t>(blob.size()), action, number);
            ASSERT_NE(entry, nullptr) << action << "/" << number;
            // An entry opens with its action and its frame number, each 16 bits with the low byte
            // first.
            EXPECT_EQ(entry[0] | entry[1] << 8, action);
            EXPECT_EQ(entry[2] | entry[3] << 8, number);
        }
    }
    // The three misses fall past the last number of an action, in a gap between actions and beyond
    // the last action.
    EXPECT_EQ(FindFrameEntry(Bytes(blob), static_cast<uint32_t>(blob.size()), 3, 5), nullptr);
    EXPECT_EQ(FindFrameEntry(Bytes(blob), static_cast<uint32_t>(blob.size()), 1, 1), nullptr);
    EXPECT_EQ(FindFrameEntry(Bytes(blob), static_cast<uint32_t>(blob.size()), 8, 0), nullptr);
    // Frame numbers compare as 16-bit values.
    EXPECT_NE(FindFrameEntry(Bytes(blob), static_cast<uint32_t>(blob.size()), 0x10003, 0x10001), nullptr);
}

TEST(FrameSetDirectory, ADirectoryOutsideTheBlobOrEmptyFindsNothing) {
    const std::string whole = FrameSetBlob();
    // Returns a damaged copy with four bytes replaced, low byte first; the whole blob stays as it
    // was for the next case.
    auto withU32 = [&](size_t at, uint32_t value) {
        std::string blob = whole;
        for (int i = 0; i < 4; ++i) blob[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        return blob;
    };
    // The entry count lies at byte 32 and the directory's offset at byte 36, so a cut at 38 goes
    // through the offset. The offset 0xFFFFFFF0 is near the top of 32 bits, where adding a size in
    // 32-bit arithmetic would wrap round to a small value.
    const struct {
        const char* name;
        std::string blob;
    } cases[] = {
        {"zero entries", withU32(32, 0)},
        {"a count past the blob", withU32(32, 0x10000000)},
        {"an offset past the blob", withU32(36, 0xFFFFFFF0)},
        {"cut inside the directory", whole.substr(0, 60)},
        {"cut before the offset", whole.substr(0, 38)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole blob does contain action 3, number 1, so a null result here is due to the
        // damage alone.
        EXPECT_EQ(FindFrameEntry(Bytes(c.blob), static_cast<uint32_t>(c.blob.size()), 3, 1), nullptr);
    }
    EXPECT_EQ(FindFrameEntry(nullptr, 0, 0, 1), nullptr);
}

// ---- The frame-set path, on the sample install ----

class SampleFrameSets : public ::testing::Test {
protected:
    // The sample is written before the process moves into it, and the file manager, the data files
    // and the type table follow in that order. The animation manager is first asked for at the
    // end, when all of them are ready.
    void SetUp() override {
        savedTypes_ = GetMobileTypeTable();
        savedCwd_ = fs::current_path();
        const fs::path sample = dir_.Path() / "sample";
        ASSERT_TRUE(TestSupport::WriteSampleInstall(sample));
        fs::current_path(sample);
        SetCommandLineArgs({"client"});
        FileManager::shutdown();
        FileManager::init();
        InitDataFileTable();
        OpenDataFiles();
        ASSERT_TRUE(GetMobileTypeTable().Load());
        GetAnimationManager();
    }
    void TearDown() override {
        DestroyAnimationManager();
        ShutdownDataFiles();
        FileManager::shutdown();
        fs::current_path(savedCwd_);
        GetMobileTypeTable() = savedTypes_;
    }

    TestSupport::TempDir dir_;
    fs::path savedCwd_;
    CMobTypeTable savedTypes_;
};

TEST_F(SampleFrameSets, ABodyOfTheDefinitionsPlaysItsFrameSets) {
    // These checks guard the test's footing: without the flag, or without a sequence and tracks in
    // the part, the frame sets would not be what is tested.
    ASSERT_TRUE(GetMobileTypeTable().HasFlag10000(401));
    CKZAssetAnimation part(401);
    ASSERT_NE(part.sequence, nullptr);
    ASSERT_NE(part.trackSet, nullptr);
    FrameSubject subject;
    subject.animation = &part;
    subject.ownBody = 401;
    subject.currentAction = 1;
    subject.frameCount = 8;
    CAnimationManager& manager = GetAnimationManager();

    // The running action at time 11 plays frame 11 mod 8 of the walk, facing 3 (stored direction 0).
    FrameRequest request;
    request.body = 401;
    request.direction = 3;
    request.time = 11;
    // With -1 the action comes from the subject's currentAction, here 1.
    request.action = -1;
    FrameOutcome outcome;
    const AnimFrameView* view = manager.SelectFrame(request, &subject, &outcome);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(outcome.recordOrAction, 1);
    EXPECT_EQ(outcome.frame, 3);
    EXPECT_EQ(view->width, SampleData::kSampleFrameWidth);
    // The sample's frames differ in height by their frame number, so + 3 confirms frame 3 and + 2
    // further down confirms frame 2.
    EXPECT_EQ(view->height, SampleData::kSampleFrameHeight + 3);
    EXPECT_NE(view->pixels, nullptr);

    // The server pose's stand frame replaces it when a frame set has it.
    subject.overrideActive = 1;
    subject.overrideAction = 0;
    subject.overrideFrame = 2;
    // The request is unchanged and still has time 11; frame 2 instead of 3 shows that the pose's
    // frame is taken as it is and not worked out from the time.
    view = manager.SelectFrame(request, &subject, &outcome);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(outcome.recordOrAction, 0);
    EXPECT_EQ(outcome.frame, 2);
    EXPECT_EQ(view->height, SampleData::kSampleFrameHeight + 2);

    // An item definition that does not exist has no frame set; nor has an object without tracks.
    EXPECT_EQ(manager.GetAnimationFor(999999, &subject, 0, 0, true, 3), nullptr);
    FrameSubject bare;
    // Body 401 has a definition, as the calls above show, so it is the missing animation part that
    // leads to null.
    EXPECT_EQ(manager.GetAnimationFor(401, &bare, 0, 0, true, 3), nullptr);
    EXPECT_FALSE(manager.HasActionFor(401, nullptr, 0, 0, 3));
    EXPECT_TRUE(manager.HasActionFor(401, &subject, 0, 0, 3));
}

}  // namespace
