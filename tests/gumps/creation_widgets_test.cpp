// Tests of the slider groups and the creation widgets: the rebalance table, values placed and read back,
// the thumb's drag, the unsupported groups and tracks, the list box's pick and scrolling, the text button
// and the simple button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gump_fixture.h"
#include "gumps/gump_manager.h"
#include "gumps/list_box_gump.h"
#include "gumps/mouse_input.h"
#include "gumps/simple_button.h"
#include "gumps/slider_group.h"
#include "gumps/slider_gump.h"
#include "gumps/text_button.h"
#include "gumps/thumb_gump.h"
#include "render/back_buffer.h"
#include "render/cursor.h"

namespace {

using namespace GumpTest;

/// A window that records what its widgets tell it, and what state the sender was in when it did.
class NotifiedWindow : public SolidGump, public NotifyTarget {
public:
    NotifiedWindow() : SolidGump(100, 80, 300, 200, Rgb(4, 4, 4)) {}
    void Notify(int32_t code) override {
        codes.push_back(code);
        if (list != nullptr) listVisibleWhenTold = list->visible;
    }
    std::vector<int32_t> codes;
    ListBoxGump* list = nullptr;
    int32_t listVisibleWhenTold = -1;
};

class CreationWidgets : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ArtInstall::Open()); }
    static void TearDownTestSuite() { ArtInstall::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("creation widgets"));
        window_ = new NotifiedWindow();
        CGump::Attach(window_, nullptr);
    }
    void TearDown() override { screen_.Close(); }

    /// A group of sliders with ids from `firstId`, in the window, at the given values.
    SliderGroup* MakeGroup(int firstId, int low, int high, int total, const std::vector<int>& values, int code) {
        groups_.push_back(std::make_unique<SliderGroup>(window_, total, total, code, window_));
        SliderGroup* group = groups_.back().get();
        for (size_t i = 0; i < values.size(); ++i) {
            auto* slider = new SliderGump(10, 10 + 20 * static_cast<int>(i), firstId + static_cast<int>(i));
            CGump::Attach(slider, window_);
            slider->SetRange(low, high);
            slider->SetValue(values[i]);
            slider->PlaceThumb();
            group->Add(slider);
        }
        return group;
    }
    static std::vector<int> Values(const SliderGroup& group) {
        std::vector<int> values;
        for (const SliderGump* slider : group.sliders) values.push_back(slider->value);
        return values;
    }

    Screen screen_;
    NotifiedWindow* window_ = nullptr;
    std::vector<std::unique_ptr<SliderGroup>> groups_;
};

struct RebalanceCase {
    const char* name;
    bool skills;  ///< four skills 0..50 summing to 120, else three statistics 10..60 summing to 90
    std::vector<int> before;
    int moved;  ///< index of the moved slider
    int to;
    std::vector<int> after;
};

TEST_F(CreationWidgets, AMovedSliderKeepsItsValueAndTheOthersMakeUpTheTotal) {
    const RebalanceCase cases[] = {
        {"the third statistic at its minimum: the second gives all", false, {45, 35, 10}, 0, 55, {55, 25, 10}},
        {"the third statistic to its maximum", false, {45, 35, 10}, 2, 60, {20, 10, 60}},
        {"the second statistic up: the third stops at its minimum", false, {60, 20, 10}, 1, 60, {20, 60, 10}},
        {"four skills, shares 3, 6 and 0", true, {30, 30, 30, 30}, 0, 39, {39, 27, 24, 30}},
        {"a share past zero goes to the last skill", true, {29, 38, 5, 48}, 0, 38, {38, 35, 0, 47}},
        {"down to 0: the second pass settles the rest", true, {50, 50, 10, 10}, 0, 0, {0, 50, 50, 20}},
        {"the fourth skill up", true, {40, 40, 40, 0}, 3, 45, {25, 10, 40, 45}},
    };
    int code = 13;
    for (const RebalanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int firstId = c.skills ? 4 : 1;
        SliderGroup* group = c.skills ? MakeGroup(firstId, 0, 50, 120, c.before, code)
                                      : MakeGroup(firstId, 10, 60, 90, c.before, code);
        window_->codes.clear();
        SliderGump* moved = group->sliders[static_cast<size_t>(c.moved)];
        moved->SetValue(c.to);
        group->Notify(moved->id);
        EXPECT_EQ(Values(*group), c.after);
        EXPECT_EQ(group->Sum(), group->total);
        EXPECT_EQ(group->lastMovedId, moved->id);
        EXPECT_EQ(window_->codes, std::vector<int32_t>{code});
        // Every thumb stands where its value reads back.
        for (SliderGump* slider : group->sliders) {
            const int32_t value = slider->value;
            slider->Notify(slider->thumb->x - 0);
            EXPECT_EQ(slider->value, value) << "slider " << slider->id;
        }
        ++code;
    }
}

TEST_F(CreationWidgets, EveryMoveWithinTheBoundsEndsOnTheTotalWithEveryValueInItsBounds) {
    for (const bool skills : {false, true}) {
        const int low = skills ? 0 : 10;
        const int high = skills ? 50 : 60;
        const std::vector<int> start = skills ? std::vector<int>{30, 30, 30, 30} : std::vector<int>{45, 35, 10};
        SliderGroup* group = MakeGroup(skills ? 4 : 1, low, high, skills ? 120 : 90, start, 0);
        for (size_t moved = 0; moved < start.size(); ++moved) {
            for (int to = low; to <= high; ++to) {
                SliderGump* slider = group->sliders[moved];
                slider->SetValue(to);
                group->Notify(slider->id);
                ASSERT_EQ(group->Sum(), group->total) << "slider " << moved << " to " << to;
                ASSERT_EQ(slider->value, to);
                for (const SliderGump* member : group->sliders) {
                    ASSERT_GE(member->value, low);
                    ASSERT_LE(member->value, high);
                }
            }
        }
    }
}

TEST_F(CreationWidgets, AValuePlacedOnTheTrackReadsBackUnchanged) {
    auto* slider = new SliderGump(0, 0, 1);
    CGump::Attach(slider, window_);
    EXPECT_STREQ(slider->kindName, "slidergump");
    EXPECT_EQ(slider->width, 100);
    EXPECT_EQ(slider->height, 10);
    EXPECT_EQ(slider->thumbWidth, 10);
    // The window's ranges, each with at least one pixel per step on the 86-pixel travel.
    for (const auto& [low, high] : {std::pair{10, 60}, std::pair{0, 50}, std::pair{0, 86}}) {
        slider->SetRange(low, high);
        for (int value = low; value <= high; ++value) {
            slider->SetValue(value);
            slider->PlaceThumb();
            slider->Notify(slider->thumb->x);
            ASSERT_EQ(slider->value, value) << low << ".." << high;
        }
        slider->SetValue(high);
        slider->PlaceThumb();
        EXPECT_EQ(slider->thumb->x, SliderGump::kTrackSpan - slider->thumbWidth);
    }
    // Setting a value clamps it.
    slider->SetRange(10, 60);
    slider->SetValue(75);
    EXPECT_EQ(slider->value, 60);
    slider->SetValue(-3);
    EXPECT_EQ(slider->value, 10);
}

TEST_F(CreationWidgets, TheThumbDragsAlongTheTrackAndStopsWhenReleased) {
    SliderGroup* group = MakeGroup(4, 0, 50, 120, {30, 30, 30, 30}, 14);
    SliderGump* first = group->sliders[0];
    // The first slider at (110, 90) on the screen; its thumb at 30 of 50 over 86 pixels: x 52.
    ASSERT_EQ(first->thumb->x, 52);
    OnLeftMouseDown(110 + 55, 95);
    EXPECT_EQ(GetMouseCaptureGump(), first->thumb);
    MoveCursorTo(110 + 55 - 52, 95);
    UpdateMouseHover();
    EXPECT_EQ(first->thumb->x, 0);
    EXPECT_EQ(first->value, 0);
    MoveCursorTo(110 + 500, 300);
    UpdateMouseHover();
    // Held to the slider, then placed by the group where the value lies.
    EXPECT_EQ(first->thumb->x, SliderGump::kTrackSpan - first->thumbWidth);
    EXPECT_EQ(first->thumb->y, 0);
    EXPECT_EQ(first->value, 50);
    EXPECT_EQ(group->Sum(), 120);
    EXPECT_EQ(window_->codes.size(), 2u);
    OnLeftMouseUp(110 + 500, 300);
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
    EXPECT_EQ(first->thumb->pressed, 0);
    // Released: moving over the thumb moves nothing.
    const int32_t x = first->thumb->x;
    first->thumb->OnMouseMove(first->thumb->x - 30, 5);
    EXPECT_EQ(first->thumb->x, x);
    EXPECT_EQ(window_->codes.size(), 2u);
}

TEST_F(CreationWidgets, UnsupportedGroupsAndTracksChangeNothingAndNeverDivideByZero) {
    // Two members: the moved slider keeps its value, the other is left alone.
    SliderGroup* pair = MakeGroup(1, 10, 60, 90, {45, 45}, 3);
    pair->sliders[0]->SetValue(60);
    pair->Notify(1);
    EXPECT_EQ(Values(*pair), (std::vector<int>{60, 45}));
    EXPECT_EQ(pair->lastMovedId, 1);
    // An id that is not a member changes nothing either.
    SliderGroup* three = MakeGroup(1, 10, 60, 90, {45, 35, 10}, 3);
    three->Notify(9);
    EXPECT_EQ(Values(*three), (std::vector<int>{45, 35, 10}));
    // A thumb as wide as the track, and an empty range: the thumb stays at the start, the value at min.
    auto* slider = new SliderGump(0, 0, 1);
    CGump::Attach(slider, window_);
    slider->thumbWidth = 120;
    slider->SetRange(0, 50);
    slider->SetValue(25);
    slider->PlaceThumb();
    EXPECT_EQ(slider->thumb->x, 0);
    slider->Notify(40);
    EXPECT_EQ(slider->value, 0);
    slider->thumbWidth = 10;
    slider->SetRange(0, 0);
    slider->PlaceThumb();
    slider->Notify(30);
    EXPECT_EQ(slider->value, 0);
    EXPECT_EQ(slider->thumb->x, 0);
}

TEST_F(CreationWidgets, TheSliderIsDrawnAsTrackAndThumbAndHitOnlyWhileVisible) {
    SliderGroup* group = MakeGroup(4, 0, 50, 120, {50, 30, 30, 10}, 0);
    std::fill(GetBackBufferBits(), GetBackBufferEnd(), uint16_t{0});
    window_->Draw(GumpRect{0, 0, kW, kH});
    const auto at = [](int x, int y) { return GetBackBufferBits()[static_cast<size_t>(y) * kW + x]; };
    // The first slider at (110, 90): its thumb at the far end (x 86), the track before it.
    EXPECT_EQ(at(110, 95), kSliderTrackColour);
    EXPECT_EQ(at(110 + 85, 95), kSliderTrackColour);
    EXPECT_EQ(at(110 + 86, 95), kSliderThumbColour);
    EXPECT_EQ(at(110 + 95, 95), kSliderThumbColour);
    EXPECT_EQ(at(110 + 96, 95), kSliderTrackColour);
    // The fourth at 10 of 50: ceil(10 * 86 / 50) = 18.
    EXPECT_EQ(at(110 + 17, 155), kSliderTrackColour);
    EXPECT_EQ(at(110 + 18, 155), kSliderThumbColour);
    SliderGump* first = group->sliders[0];
    EXPECT_TRUE(first->HitTest(3, 3));
    first->visible = 0;
    EXPECT_FALSE(first->HitTest(3, 3));
    std::fill(GetBackBufferBits(), GetBackBufferEnd(), uint16_t{0});
    window_->Draw(GumpRect{0, 0, kW, kH});
    EXPECT_EQ(at(110 + 90, 95), window_->colour) << "a hidden slider hides its thumb too";
}

TEST_F(CreationWidgets, AListPickHidesTheListBeforeTheTargetIsToldAndABadPickKeepsItOpen) {
    auto* list = new ListBoxGump(window_, kDecoratedBase, 200, 120);
    CGump::Attach(list, window_);
    EXPECT_STREQ(list->kindName, "scrollchoice gump");
    EXPECT_EQ(list->textRect.left, 20);
    EXPECT_EQ(list->textRect.top, 10);
    EXPECT_EQ(list->textRect.right, 180);
    EXPECT_EQ(list->textRect.bottom, 95);
    ASSERT_NE(list->thumb, nullptr);
    EXPECT_EQ(list->thumb->x, 180);
    EXPECT_EQ(list->thumb->y, 21);
    EXPECT_EQ(list->upButton->x, 180);
    EXPECT_EQ(list->upButton->y, 0);
    EXPECT_EQ(list->downButton->y, 99);
    for (int i = 0; i < 3; ++i) list->AddItem(i, ("Row " + std::to_string(i)).c_str(), 0, nullptr, nullptr);
    list->notifyTarget = window_;
    list->notifyCode = 21;
    window_->list = list;
    const int line = list->LineHeight();
    // Below the last row: nothing, and the list stays.
    EXPECT_EQ(list->Pick(30, 10 + 3 * line), 3);
    EXPECT_EQ(list->visible, 1);
    EXPECT_TRUE(window_->codes.empty());
    // Outside the rows rectangle.
    EXPECT_EQ(list->Pick(19, 12), -1);
    // The right edge belongs to the rectangle; row 1 is picked and the list hidden before the target hears.
    EXPECT_EQ(list->Pick(180, 10 + line + 1), 1);
    EXPECT_EQ(list->visible, 0);
    EXPECT_EQ(list->pickedRow, 1);
    EXPECT_EQ(window_->listVisibleWhenTold, 0);
    EXPECT_EQ(window_->codes, std::vector<int32_t>{21});
    // Without a target a pick hides the list and keeps pickedRow.
    list->visible = 1;
    list->notifyTarget = nullptr;
    EXPECT_EQ(list->Pick(30, 11), 0);
    EXPECT_EQ(list->visible, 0);
    EXPECT_EQ(list->pickedRow, 1);
    // A right release hides it only when the list closes on one.
    list->visible = 1;
    list->closeOnRightClick = 0;
    list->OnRightUp(30, 30);
    EXPECT_EQ(list->visible, 1);
    list->closeOnRightClick = 1;
    list->OnRightUp(30, 30);
    EXPECT_EQ(list->visible, 0);
    EXPECT_EQ(list->dismissed, 1);
}

TEST_F(CreationWidgets, ScrollingStopsAtTheFirstAndTheLastRow) {
    auto* list = new ListBoxGump(window_, kDecoratedBase, 200, 120);
    CGump::Attach(list, window_);
    for (int i = 0; i < 4; ++i) list->AddItem(i, "Row", 0, nullptr, nullptr);
    list->ScrollUp();
    EXPECT_EQ(list->firstRow, 0);
    for (int i = 0; i < 10; ++i) list->ScrollDown();
    EXPECT_EQ(list->firstRow, 3) << "the first visible row stops at the last row";
    EXPECT_GT(list->thumb->y, 21);
    // The picked row counts from the first visible one.
    list->notifyTarget = window_;
    EXPECT_EQ(list->Pick(30, 11), 3);
    for (int i = 0; i < 10; ++i) list->ScrollUp();
    EXPECT_EQ(list->firstRow, 0);
    EXPECT_EQ(list->thumb->y, 21);
}

TEST_F(CreationWidgets, ATextButtonNeverTakesTheCaretAndOnlyATargetHearsItsRelease) {
    auto* button = new TextButton(window_, 120, 20);
    CGump::Attach(button, window_);
    button->x = 40;
    button->y = 50;
    EXPECT_EQ(button->maxLength, 30);
    EXPECT_EQ(button->font, 1);
    EXPECT_EQ(button->hue, 902);
    EXPECT_EQ(button->hoverHue, 696);
    EXPECT_EQ(button->selectedHue, 35);
    EXPECT_EQ(button->editable, 0);
    EXPECT_EQ(button->iconArt, -1);
    button->SetText("Click here");
    // Without a target a click does nothing, and never gives the focus.
    OnLeftMouseDown(140 + 10, 130 + 5);
    OnLeftMouseUp(140 + 10, 130 + 5);
    EXPECT_NE(FocusGump, button);
    EXPECT_FALSE(button->HasFocus());
    EXPECT_TRUE(window_->codes.empty());
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
    button->notifyTarget = window_;
    button->notifyCode = 17;
    button->OnLeftDown(10, 5);
    button->OnLeftUp(10, 5);
    EXPECT_EQ(window_->codes, std::vector<int32_t>{17});
    EXPECT_NE(FocusGump, button);
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
}

TEST_F(CreationWidgets, ASimpleButtonShowsItsStateArtAndIsHitInsideItsFirstRowAndColumn) {
    auto* button = new SimpleButton(20, 30, 30, 20);
    CGump::Attach(button, window_);
    EXPECT_STREQ(button->kindName, "Simple button");
    EXPECT_FALSE(button->CloseWithAll());
    button->normalArt = kButtonNormal;
    button->hoverArt = kButtonHover;
    button->pressedArt = kButtonPressed;
    button->notifyTarget = window_;
    button->notifyCode = 5;
    button->Redraw();
    // The surface holds the art at (10, 7).
    ASSERT_NE(button->CurrentSurface(), nullptr);
    EXPECT_EQ(button->CurrentSurface()->At(11, 7), kButtonColours[0]);
    EXPECT_EQ(button->CurrentSurface()->At(9, 7), 0);
    const struct {
        int x, y;
        bool hit;
    } hits[] = {{0, 5, false}, {5, 0, false}, {1, 1, true}, {29, 19, true}, {30, 5, false}, {5, 20, false}};
    for (const auto& h : hits) EXPECT_EQ(button->HitTest(h.x, h.y), h.hit) << h.x << "," << h.y;
    // Drawn at the button's own position on the screen.
    const auto drawnAt = [&](int x, int y) {
        std::fill(GetBackBufferBits(), GetBackBufferEnd(), uint16_t{0});
        window_->Draw(GumpRect{0, 0, kW, kH});
        return GetBackBufferBits()[static_cast<size_t>(y) * kW + x];
    };
    EXPECT_EQ(drawnAt(122, 111), kButtonColours[0]);
    button->OnMouseOver(5, 5);
    EXPECT_EQ(drawnAt(122, 111), kButtonColours[2]);
    button->OnLeftDown(5, 5);
    EXPECT_EQ(drawnAt(122, 111), kButtonColours[1]);
    EXPECT_TRUE(window_->codes.empty());
    button->OnLeftUp(5, 5);
    EXPECT_EQ(window_->codes, std::vector<int32_t>{5});
    EXPECT_EQ(drawnAt(122, 111), kButtonColours[2]);
    button->OnMouseLeave();
    EXPECT_EQ(drawnAt(122, 111), kButtonColours[0]);
}

}  // namespace
