// The options scroll bar: its track built from three arts, its thumb between the buttons, a range of 0,
// and the steps and drags it hands to its window.
#include <gtest/gtest.h>

#include <vector>

#include "gumps/button_gump.h"
#include "gumps/options_scroll_bar.h"
#include "gumps/thumb_gump.h"
#include "picker_arts.h"

namespace {

using namespace GumpTest;

/// A window that records what its bar tells it.
class Window : public CScrollingWindow {
public:
    Window() : CScrollingWindow(0, 0, 0, nullptr, 1, 640, 480) {}
    void ScrollByButton(int down, CScrollBarGump*) override { steps.push_back(down); }
    void ScrollToThumb(int position, int range, CScrollBarGump*) override {
        drags.push_back({position, range});
    }
    std::vector<int> steps;
    std::vector<std::pair<int, int>> drags;
};

class OptionsScrollBar : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(PickerArtInstall::Open()); }
    static void TearDownTestSuite() { PickerArtInstall::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("options scroll bar"));
        window_ = new Window();
        CGump::Attach(window_, nullptr);
        bar_ = new CScrollBarGump(window_);
        bar_->SetBounds(565, 45, 360);
    }
    void TearDown() override {
        DestroyAllGumps();
        screen_.Close();
    }
    Screen screen_;
    Window* window_ = nullptr;
    CScrollBarGump* bar_ = nullptr;
};

TEST_F(OptionsScrollBar, TheTrackTilesItsMiddleBetweenTheCapsAndCutsTheLastPiece) {
    ASSERT_EQ(bar_->parent, window_);
    EXPECT_EQ(bar_->x, 565);
    EXPECT_EQ(bar_->y, 45);
    EXPECT_EQ(bar_->width, 16);
    ASSERT_EQ(bar_->height, 360);
    const GumpSurface& track = *bar_->surfaces[0].surface;
    // Caps 21 high, middles 30 high from y 21 (21, 51, ... 321), the last cut at the bottom cap's line 339.
    const struct {
        int y;
        uint16_t colour;
    } rows[] = {{0, kTopCapColour},     {20, kTopCapColour},    {21, kMiddleColour},     {50, kMiddleColour},
                {321, kMiddleColour},   {338, kMiddleColour},   {339, kBottomCapColour}, {359, kBottomCapColour}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.y);
        EXPECT_EQ(track.At(8, row.y), row.colour);
    }
    // The down button at the bottom, the thumb running from under the up button to above the down button.
    EXPECT_EQ(bar_->upButton->y, 0);
    EXPECT_EQ(bar_->downButton->y, 344);
    ASSERT_NE(bar_->thumb, nullptr);
    EXPECT_EQ(bar_->thumb->minY, 16);
    EXPECT_EQ(bar_->thumb->maxY, 344 - 12);
    // A second SetBounds replaces the thumb rather than adding one.
    bar_->SetBounds(565, 45, 200);
    int thumbs = 0;
    for (CGump* child = bar_->firstChild; child != nullptr; child = child->next) thumbs += child->IsThumb() ? 1 : 0;
    EXPECT_EQ(thumbs, 1);
    EXPECT_EQ(bar_->downButton->y, 184);
}

TEST_F(OptionsScrollBar, ARangeOfNoneCountsAsOne) {
    bar_->SetThumbPosition(5, 1);
    const int asOne = bar_->thumb->y;
    bar_->SetThumbPosition(0, 29);
    bar_->SetThumbPosition(5, 0);
    EXPECT_EQ(bar_->thumb->y, asOne);
    bar_->SetThumbPosition(29, 29);
    EXPECT_EQ(bar_->thumb->y, bar_->thumb->maxY);
}

TEST_F(OptionsScrollBar, APressStepsTowardsItsSideOfTheThumbAndRepeatsWhileHeld) {
    bar_->SetThumbPosition(10, 20);
    const int thumbTop = bar_->thumb->y;
    // Below the thumb: one step down at once.
    bar_->OnLeftDown(4, thumbTop + 40);
    EXPECT_EQ(bar_->pressed, 1);
    EXPECT_EQ(bar_->chosenButton, bar_->downButton);
    ASSERT_EQ(window_->steps, (std::vector<int>{1}));
    // Held: five frames of delay, then a step every frame.
    for (int frame = 0; frame < 5; ++frame) bar_->OnHover();
    EXPECT_EQ(window_->steps.size(), 1u);
    bar_->OnHover();
    bar_->OnHover();
    EXPECT_EQ(window_->steps, (std::vector<int>{1, 1, 1}));
    bar_->OnLeftUp(4, thumbTop + 40);
    EXPECT_EQ(bar_->pressed, 0);
    bar_->OnHover();
    EXPECT_EQ(window_->steps.size(), 3u);
    // Above the thumb's top: a step up.
    bar_->OnLeftDown(4, thumbTop - 1);
    EXPECT_EQ(bar_->chosenButton, bar_->upButton);
    EXPECT_EQ(window_->steps.back(), 0);
    bar_->OnLeftUp(4, thumbTop - 1);
}

TEST_F(OptionsScrollBar, DraggingTheThumbHandsItsPositionToTheWindow) {
    CThumbGump* thumb = bar_->thumb;
    thumb->OnLeftDown(2, 2);
    thumb->OnMouseMove(2, 2 + 100);
    ASSERT_EQ(window_->drags.size(), 1u);
    EXPECT_EQ(window_->drags[0], (std::pair<int, int>{100, thumb->maxY - thumb->minY}));
    thumb->OnLeftUp(2, 102);
    EXPECT_EQ(window_->drags.size(), 1u) << "the release is not handed on";
}

}  // namespace
