// The shard and character selection windows drawn headless from the sample install, checked by chosen
// pixels and against the pictures that were looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "assets/legacy/localisation.h"
#include "frontend/character_selection.h"
#include "frontend/frontend_registry.h"
#include "frontend/login_windows.h"
#include "frontend/shard_selection.h"
#include "gump_fixture.h"
#include "gump_panel_data.h"
#include "gumps/choice_gumps.h"
#include "gumps/gump_manager.h"
#include "net/character_list.h"
#include "net/shard_list.h"
#include "render/frame_drawing.h"
#include "selection_screen_data.h"

namespace {

using namespace GumpTest;

/// The pictures checked by eye (FNV-1a over the pixels, low byte first).
constexpr uint64_t kExpectedShardHash = 0x3D7F2DB20E4631D3ULL;
constexpr uint64_t kExpectedCharacterHash = 0x144D7ACD46C1B2A6ULL;

class SelectionFrames : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ArtInstall::Open()); }
    static void TearDownTestSuite() { ArtInstall::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("selection frames"));
        InitLocalisation();
    }
    void TearDown() override {
        ResetFrontEndForTests();
        ShutdownLocalisation();
        screen_.Close();
        ClearShardTable();
        ClearCharacterSlots();
    }
    std::vector<uint16_t> Draw() {
        InvalidateWorldView();
        DrawFrame();
        std::vector<uint16_t> frame;
        EXPECT_TRUE(screen_.ReadBack(frame));
        return frame;
    }
    Screen screen_;
};

uint16_t At(const std::vector<uint16_t>& frame, int x, int y) { return frame[static_cast<size_t>(y) * kW + x]; }

TEST_F(SelectionFrames, TheShardList) {
    ShardEntry a;
    a.name = "Veloria";
    a.id = 1;
    a.timeZoneDistance = 2;
    ShardEntry b;
    b.name = "Test Shard";
    b.id = 2;
    b.timeZoneDistance = 0;
    b.percentFull = 30;
    GetShardTable() = {a, b};
    OpenShardSelection(false);
    CShardSelectionGump* window = GetShardSelectionWindow();
    ASSERT_NE(window, nullptr);
    const std::vector<uint16_t> frame = Draw();
    WorldTest::SaveFramePpm(frame, "KZ_SHARD_WINDOW_PPM");
    // The list's gold frame at its corner, the time-zone marker before the first row, the sort buttons.
    EXPECT_NE(At(frame, 150, 90), 0);
    const int rowTop = 90 + window->list->textRect.top;
    EXPECT_EQ(At(frame, 150 + 26 + 2, rowTop + 10 + 2), SampleData::kMarkerColours[0]);
    EXPECT_NE(At(frame, 150 + 40 + 2, rowTop + 10 + 2), SampleData::kMarkerColours[1]);  // no load sort yet
    EXPECT_NE(At(frame, 150 + 80 + 50, 90 + 316 - 40 + 13), 0);
    EXPECT_EQ(HashFrame(frame), kExpectedShardHash);
}

TEST_F(SelectionFrames, ShardRowsLieApartAndReadOnTheList) {
    // The list drawn twice, with the shards' names and with blank ones: the letters are the pixels the
    // names changed, read against what lies behind them there.
    const auto drawList = [this](bool named, int& left, int& top, int& line) {
        std::vector<ShardEntry> shards;
        for (const char* name : {"Lakeside", "Northwatch", "Far Isles"}) {
            ShardEntry entry;
            entry.name = named ? name : "";
            entry.id = static_cast<uint16_t>(shards.size() + 1);
            shards.push_back(entry);
        }
        GetShardTable() = shards;
        OpenShardSelection(false);
        CShardSelectionGump* window = GetShardSelectionWindow();
        EXPECT_NE(window, nullptr);
        if (window == nullptr) return std::vector<uint16_t>{};
        CScrollChoiceGump* list = window->list;
        list->highlighted = 1;  // the middle row in the highlight's hue
        list->LayoutItems();
        left = list->x + list->textRect.left;
        top = list->y + list->textRect.top;
        line = list->LineHeight();
        return Draw();
    };
    int left = 0;
    int top = 0;
    int line = 0;
    const std::vector<uint16_t> blank = drawList(false, left, top, line);
    const std::vector<uint16_t> frame = drawList(true, left, top, line);
    ASSERT_FALSE(blank.empty());
    ASSERT_FALSE(frame.empty());
    int lastInkOfRowAbove = -1000;
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        int firstInk = -1;
        int lastInk = -1;
        double best = 0;
        for (int y = top + row * line; y < top + (row + 1) * line; ++y) {
            for (int x = left; x < left + 60; ++x) {
                const uint16_t pixel = At(frame, x, y);
                if (pixel == At(blank, x, y)) continue;
                if (firstInk < 0) firstInk = y;
                lastInk = y;
                best = std::max(best, WorldTest::ContrastRatio(pixel, At(blank, x, y)));
            }
        }
        ASSERT_GE(firstInk, 0) << "the row shows its name";
        EXPECT_GE(firstInk - lastInkOfRowAbove, 2) << "a blank row between two rows' letters";
        EXPECT_GE(best, 4.5) << "the name reads on the list";
        lastInkOfRowAbove = lastInk;
    }
}

TEST_F(SelectionFrames, TheCharacterList) {
    OpenCharacterSelectionWindow();
    AddCharacterToSelection("Rowan", 0);
    AddCharacterToSelection("Ilse", 1);
    AddCharacterToSelection("Tamsin", 2);
    ShowCharacterSelectionWindow();
    CLoginGump* window = GetCharacterSelection();
    ASSERT_NE(window, nullptr);
    const std::vector<uint16_t> frame = Draw();
    WorldTest::SaveFramePpm(frame, "KZ_CHARACTER_WINDOW_PPM");
    // The stone frame's rim at its corner and the New button's face.
    EXPECT_EQ(At(frame, 160, 70), SampleData::kPanelRim);
    EXPECT_NE(At(frame, window->newButton->x + 45, window->newButton->y + 20), 0);
    EXPECT_EQ(HashFrame(frame), kExpectedCharacterHash);
}

}  // namespace
