// Tests of "animdata.mul" and the per-update stepping of animated items.
#include "assets/legacy/anim_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/legacy/allocation.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// One entry as a test describes it. AnimDataFile() turns it into 68 bytes, Load() puts those on
// disk, and LoadAnimData() reads them back. The zero defaults produce the same bytes as an entry
// that was not described, and offsets beyond the given ones stay zero.
struct EntrySpec {
    std::vector<int8_t> offsets;
    uint8_t startFrame = 0;
    uint8_t frameCount = 0;
    uint8_t interval = 0;
    uint8_t startDelay = 0;
};

/// "animdata.mul" holding entries 0 to `count` - 1; entries without a description are zero.
std::string AnimDataFile(int count, const std::map<int, EntrySpec>& specs) {
    std::string bytes;
    // Entries come in groups of eight behind a four-byte header, and each takes 68 bytes: 64
    // offsets, then four single-byte fields. Ten entries thus give 2 * 4 + 10 * 68 = 688 bytes,
    // and entry 9 starts at 4 + 8 * 68 + 4 + 68 = 620.
    for (int n = 0; n < count; ++n) {
        if (n % 8 == 0) bytes += std::string("HEAD", 4);
        std::string entry(68, '\0');
        const auto it = specs.find(n);
        if (it != specs.end()) {
            const EntrySpec& entrySpec = it->second;
            // The bound of 64 keeps a longer list from running into the start frame at byte 64.
            for (size_t i = 0; i < entrySpec.offsets.size() && i < 64; ++i)
                entry[i] = static_cast<char>(entrySpec.offsets[i]);
            entry[64] = static_cast<char>(entrySpec.startFrame);
            entry[65] = static_cast<char>(entrySpec.frameCount);
            entry[66] = static_cast<char>(entrySpec.interval);
            entry[67] = static_cast<char>(entrySpec.startDelay);
        }
        bytes += entry;
    }
    return bytes;
}

/// Offsets 10, 11, 12 ... so the increment tells the frame.
std::vector<int8_t> CountingOffsets() {
    std::vector<int8_t> offsets;
    // The last value is 10 + 63 = 73, which still fits a signed byte, so no offset turns negative.
    for (int i = 0; i < 64; ++i)
        offsets.push_back(static_cast<int8_t>(10 + i));
    return offsets;
}

// A world item in the animated list; counts what the step did to it.
class FakeItem : public LiveObject, public AnimatedItem {
public:
    // Linking happens in the constructor body, when the graphic and flags are already set. This
    // class has no unlinking of its own, yet TearDown() requires the list to be empty once the
    // items are destroyed.
    explicit FakeItem(uint16_t graphic, uint64_t tileFlags = 0) : graphic_(graphic), tileFlags_(tileFlags) {
        LinkAnimatedItem(this);
    }
    // Validity comes from the live-object check, so a test can make an item invalid by clearing
    // its validMarker.
    bool AnimIsValid() const override { return IsValidObject(this); }
    uint16_t AnimGetGraphic() const override { return graphic_; }
    // The parameter hides the field of the same name, so `this->` is needed for the value to reach
    // the item.
    void AnimSetGraphicIncrement(int8_t increment) override { this->increment = increment; }
    uint64_t AnimGetTileFlags() const override { return tileFlags_; }
    bool AnimIsHidden() const override { return hidden; }
    void AnimUnplace() override { ++unplaced; }
    void AnimPlace() override { ++placed; }

    // No offset used with these items is -99, so this value remaining means that no increment was
    // ever set.
    int8_t increment = -99;
    bool hidden = false;
    int unplaced = 0;
    int placed = 0;

private:
    uint16_t graphic_;
    uint64_t tileFlags_;
};

class AnimDataTest : public ::testing::Test {
protected:
    // The folder and the command line are set before init(), so the file manager starts with the
    // temporary folder as current directory. The shutdown() before it makes the start independent
    // of earlier tests.
    void SetUp() override {
        savedCwd_ = fs::current_path();
        fs::current_path(dir_.Path());
        SetCommandLineArgs({"client"});
        FileManager::shutdown();
        FileManager::init();
    }
    void TearDown() override {
        // Items are locals of the test bodies, so they are gone by the time this runs.
        ASSERT_EQ(AnimatedItemList, nullptr);  // every item left the list when destroyed
        FreeAnimData();
        FileManager::shutdown();
        // Leaves the temporary folder before `dir_` is destroyed along with the fixture.
        fs::current_path(savedCwd_);
    }

    // A second call in the same test replaces the file and loads it again, which the table of
    // frame cases relies on.
    void Load(int count, const std::map<int, EntrySpec>& specs) {
        dir_.WriteFile("animdata.mul", AnimDataFile(count, specs));
        LoadAnimData();
    }

    /// Steps `count` times; returns the ticks at which the item was taken out of the grid.
    static std::vector<uint32_t> StepTicks(const FakeItem& item, int count) {
        std::vector<uint32_t> ticks;
        for (int i = 0; i < count; ++i) {
            // A step shows as a change of the item's counter. The tick is read after the advance,
            // so the recorded number is the tick that the step belongs to.
            const int before = item.unplaced;
            AdvanceAnimData();
            if (item.unplaced != before) ticks.push_back(GetAnimDataTick());
        }
        return ticks;
    }

    TestSupport::TempDir dir_;
    fs::path savedCwd_;
};

TEST_F(AnimDataTest, FileEntriesAreReadAndAShortFileKeepsTheDefaults) {
    // Entry 9 is the second one of the second group, so its values come out right only if both
    // group headers are skipped.
    Load(10, {{9, {{-3, 4}, 2, 5, 6, 7}}});
    const AnimDataEntry* entry = GetAnimDataEntry(9);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->frameOffsets[0], -3);
    EXPECT_EQ(entry->frameOffsets[1], 4);
    EXPECT_EQ(entry->startFrame, 2);
    EXPECT_EQ(entry->frameCount, 5);
    EXPECT_EQ(entry->interval, 6);
    EXPECT_EQ(entry->startDelay, 7);
    EXPECT_EQ(GetAnimDataEntry(0)->interval, 0);                          // read from the file
    EXPECT_EQ(GetAnimDataEntry(10)->interval, kAnimDataDefaultInterval);  // past the file's end
    EXPECT_EQ(GetAnimDataEntry(kAnimDataEntryCount - 1)->interval, kAnimDataDefaultInterval);
    EXPECT_EQ(GetAnimDataEntry(kAnimDataEntryCount), nullptr);
}

TEST_F(AnimDataTest, IntervalThreeWithDelayOneStepsAtTicksTwoFiveEight) {
    Load(8, {{1, {CountingOffsets(), 0, 4, 3, 1}}});
    FakeItem item(1);
    // Expected ticks are worked out from the current tick, so the test does not need the counter
    // to start at 0. Any nine ticks in a row hold exactly three steps at interval 3.
    const uint32_t start = GetAnimDataTick();
    std::vector<uint32_t> expected;
    for (uint32_t tick = start + 1; tick <= start + 9; ++tick) {
        if ((1 + tick) % 3 == 0) expected.push_back(tick);  // 2, 5, 8 when counting starts at 0
    }
    EXPECT_EQ(StepTicks(item, 9), expected);
    // Three steps take a new item to frames 1, 2 and 3. The frame count of 4 is not reached, so
    // nothing wraps, and the increment is 10 + 3.
    EXPECT_EQ(item.frameIndex, 3);
    EXPECT_EQ(item.increment, 13);
    EXPECT_EQ(item.placed, 3);
}

TEST_F(AnimDataTest, WithoutTheFileItemsAreReplacedEveryEighthTickAtFrameZero) {
    LoadAnimData();  // no file: interval 8, frame count 0
    FakeItem item(100);
    // Sixteen ticks in a row contain two multiples of 8 wherever the counter stands.
    const std::vector<uint32_t> ticks = StepTicks(item, 16);
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_EQ(ticks[0] % 8, 0u);
    EXPECT_EQ(ticks[1] - ticks[0], 8u);
    EXPECT_EQ(item.frameIndex, 0);
    EXPECT_EQ(item.increment, 0);
    EXPECT_EQ(item.framesAdvanced, 2u);
    EXPECT_EQ(item.cyclesCompleted, 0u);
}

TEST_F(AnimDataTest, PlayOnceStopsAtTheLastFrameUnlessHeld) {
    Load(8, {{2, {CountingOffsets(), 0, 5, 1, 0}}});
    FakeItem once(2, kTileFlagPlayOnce);
    FakeItem held(2, kTileFlagPlayOnce);
    // Both items share entry and flags, so the hold flag alone accounts for their different
    // counters.
    held.holdFlag = 1;
    for (int i = 0; i < 10; ++i)
        AdvanceAnimData();

    EXPECT_EQ(once.frameIndex, 4);
    EXPECT_EQ(once.increment, 14);
    EXPECT_EQ(once.framesAdvanced, 4u);  // stopped advancing at frame 4
    EXPECT_EQ(once.cyclesCompleted, 0u);
    EXPECT_EQ(once.unplaced, 10);  // still taken out and put back

    EXPECT_EQ(held.frameIndex, 4);
    EXPECT_EQ(held.framesAdvanced, 10u);
    // Ten advances over five frames would be two cycles by division, but the count stays at one.
    EXPECT_EQ(held.cyclesCompleted, 1u);  // once, when frames advanced reached 5
}

// Frame counts and start frames up to 255 meet 64 offsets and a signed frame index.
TEST_F(AnimDataTest, FrameIndexesStayInsideTheSixtyFourOffsets) {
    // Interval 1 and delay 0 make each tick a step, so `steps` is also the number of ticks. Start
    // frame 200 read as a signed byte is 200 - 256 = -56. Start frame 63 steps to 64, which is
    // past the last offset and wraps to 0.
    const struct {
        const char* name;
        uint8_t startFrame;
        uint8_t frameCount;
        uint64_t tileFlags;
        uint8_t hold;
        int steps;
        int8_t frameIndex;
    } cases[] = {
        {"start frame 200 (negative as a signed byte) starts at 0", 200, 4, 0, 0, 1, 1},
        {"start frame 64 of 255 starts at 0", 64, 255, 0, 0, 1, 1},
        {"start frame 63 of 64 wraps", 63, 64, 0, 0, 1, 0},
        {"frame count 255 one before the wrap", 0, 255, 0, 0, 63, 63},
        {"frame count 255 wraps after 64 frames", 0, 255, 0, 0, 64, 0},
        {"play once, held, frame count 0", 0, 0, kTileFlagPlayOnce, 1, 3, 0},
        {"play once, frame count 200, stops at 63", 0, 200, kTileFlagPlayOnce, 0, 100, 63},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(8, {{3, {CountingOffsets(), c.startFrame, c.frameCount, 1, 0}}});
        // A new item per case starts without a frame, and leaves the list at the end of the loop
        // body, before the next Load().
        FakeItem item(3, c.tileFlags);
        item.holdFlag = c.hold;
        for (int i = 0; i < c.steps; ++i)
            AdvanceAnimData();
        EXPECT_EQ(item.frameIndex, c.frameIndex);
        EXPECT_EQ(item.increment, 10 + c.frameIndex);
    }
}

TEST_F(AnimDataTest, WalkSkipsHiddenAndUnknownGraphicsAndStopsAtAnInvalidItem) {
    Load(8, {{4, {CountingOffsets(), 0, 4, 1, 0}}});
    // Linked at the head, so the list runs: invalid, hidden, beyond, normal ... in reverse order of creation.
    FakeItem last(4);
    auto destroyed = std::make_unique<FakeItem>(4);
    FakeItem beyond(65535);
    FakeItem hidden(4);
    hidden.hidden = true;
    // At this point the list runs hidden, beyond, destroyed, last. The walk below can reach `last`
    // only if the removal joined the neighbours.
    destroyed.reset();  // leaves the list

    AdvanceAnimData();
    EXPECT_EQ(hidden.unplaced, 0);
    EXPECT_EQ(hidden.frameIndex, -1);
    EXPECT_EQ(beyond.unplaced, 0);
    EXPECT_EQ(last.unplaced, 1);
    EXPECT_EQ(last.frameIndex, 1);

    FakeItem invalid(4);
    // This item is now the head, so the second walk ends before it gets to `last`, whose count
    // stays at 1.
    invalid.validMarker = 0;
    AdvanceAnimData();
    EXPECT_EQ(invalid.unplaced, 0);
    EXPECT_EQ(last.unplaced, 1);  // the walk stopped at the head
    // The marker is put back so that the item is a valid object again when it is destroyed.
    invalid.validMarker = kLiveObjectMarker;
}

}  // namespace
