// The Unicode edit list: rows and their places, the two arts and the arrows as drawn, adding and removing
// rows as they are edited, Tab, scrolling, and dragging the window by the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit_list_data.h"
#include "gump_fixture.h"
#include "gumps/button_gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/unicode_edit_list.h"
#include "gumps/unicode_input_control.h"
#include "render/back_buffer.h"
#include "selection_screen_data.h"

namespace {

using namespace GumpTest;
using SampleData::kUnicodeEditListArt;
using SampleData::kUnicodeEditListBackground;
using SampleData::kUnicodeEditListRows;

/// The window the list lives in; it counts what the list tells it.
class Owner : public CGump {
public:
    Owner() : CGump(100, 50, 0, nullptr, 1, 300, 300) {}
    void OnChildKey(CGump* child) override { keys.push_back(child); }
    void OnRightUp(int px, int py) override { rightUps.emplace_back(px, py); }
    std::vector<CGump*> keys;
    std::vector<std::pair<int, int>> rightUps;
};

class UnicodeEditList : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ArtInstall::Open()); }
    static void TearDownTestSuite() { ArtInstall::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("edit list"));
        GetGumpBoundary().commitFocus.StandIn(FocusCommit::UnicodeEditList, CommitUnicodeEditList);
        owner_ = new Owner();
        CGump::Attach(owner_, nullptr);
        list_ = new CUnicodeEditListGump(20, 30, 0, 0, kUnicodeEditListArt, 120, 29);
        CGump::Attach(list_, owner_);
    }
    void TearDown() override {
        GetGumpBoundary().Reset();
        screen_.Close();
    }

    /// The texts of the rows in order.
    std::vector<std::u16string> Texts() const {
        std::vector<std::u16string> texts;
        for (EditListRow* row = list_->head; row != nullptr; row = row->next) texts.push_back(row->field->text);
        return texts;
    }
    std::vector<int> RowYs() const {
        std::vector<int> ys;
        for (EditListRow* row = list_->head; row != nullptr; row = row->next) ys.push_back(row->field->y);
        return ys;
    }
    EditListRow* Row(int index) const {
        EditListRow* row = list_->head;
        for (int i = 0; i < index && row != nullptr; ++i) row = row->next;
        return row;
    }
    /// Types a key into a row's field as the focus would deliver it.
    void Key(int index, uint32_t key) {
        SetFocusGump(Row(index)->field);
        Row(index)->field->OnKey(key);
    }
    uint16_t DrawnAt(int x, int y) {
        std::fill(GetBackBufferBits(), GetBackBufferEnd(), uint16_t{0});
        owner_->Draw(GumpRect{0, 0, kW, kH});
        return GetBackBufferBits()[static_cast<size_t>(y) * kW + x];
    }

    Screen screen_;
    Owner* owner_ = nullptr;
    CUnicodeEditListGump* list_ = nullptr;
};

TEST_F(UnicodeEditList, RowsLieAtTheirPlacesOverTheSecondArtWithTheArrowsAsDrawn) {
    EXPECT_STREQ(list_->kindName, "unicode edit list gump");
    EXPECT_EQ(list_->width, SampleData::kUnicodeEditListWidth);
    EXPECT_EQ(list_->upButton->visible, 0);
    EXPECT_EQ(list_->downButton->visible, 0);
    // Empty: only the background art.
    const int left = 120;  // the list's screen x
    const int top = 80;
    EXPECT_EQ(DrawnAt(left + 5, top + 5), kUnicodeEditListBackground);
    list_->AddNarrowItem("a", 1);
    list_->AddItem(u"b", 2);
    list_->AddNarrowItem("", 0);
    EXPECT_EQ(list_->count, 3);
    EXPECT_EQ(RowYs(), (std::vector<int>{7, 36, 65}));
    EXPECT_EQ(Row(0)->field->x, 10);
    EXPECT_EQ(Row(0)->field->width, 136);
    EXPECT_EQ(Row(1)->field->value, 2);
    // The rows' art covers 13 + 29 x 3 = 100 rows of pixels; the background shows below.
    EXPECT_EQ(DrawnAt(left + 3, top + 99), kUnicodeEditListRows);
    EXPECT_EQ(DrawnAt(left + 3, top + 100), kUnicodeEditListBackground);
    EXPECT_EQ(list_->downButton->visible, 1);
    EXPECT_EQ(list_->upButton->visible, 0);
    // The down arrow at (width - 14, height - 20) shows its art.
    EXPECT_EQ(DrawnAt(left + list_->width - 14 + 7, top + list_->height - 20 + 6), SampleData::kSelectionFace);
    EXPECT_TRUE(list_->HitTest(0, 0));
    EXPECT_FALSE(list_->HitTest(list_->width, 0));
}

TEST_F(UnicodeEditList, TypingIntoTheLastRowAddsOneAndErasingARowRemovesIt) {
    list_->AddNarrowItem("a", 0);
    list_->AddNarrowItem("b", 0);
    list_->AddNarrowItem("", 0);
    Key(2, u'c');
    EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"a", u"b", u"c", u""}));
    // Erasing "b": its row goes, the caret goes to the end of "a", the rows below move up by 29.
    list_->Commit();
    Key(1, CUnicodeInputControl::kEnd);
    Key(1, CUnicodeInputControl::kBackspace);
    EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"a", u"c", u""}));
    EXPECT_EQ(RowYs(), (std::vector<int>{7, 36, 65}));
    EXPECT_EQ(FocusGump, Row(0)->field);
    EXPECT_EQ(Row(0)->field->caret, 1);
    EXPECT_EQ(list_->count, 3);
    // The owner heard every change, and the removal twice.
    EXPECT_GE(owner_->keys.size(), 3u);
    // Erasing the first row gives the focus to the next one; firstShown stays 0.
    Key(0, CUnicodeInputControl::kEnd);
    Key(0, CUnicodeInputControl::kBackspace);
    EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"c", u""}));
    EXPECT_EQ(FocusGump, Row(0)->field);
    EXPECT_EQ(list_->firstShown, 0);
    CommitFocusGump();
}

TEST_F(UnicodeEditList, AFullListTakesNoRowAndTabMovesOnScrollingBelow) {
    auto* small = new CUnicodeEditListGump(0, 0, 0, 0, kUnicodeEditListArt, 2, 29);
    CGump::Attach(small, owner_);
    EXPECT_EQ(small->AddNarrowItem("x", 0), 1);
    EXPECT_EQ(small->AddNarrowItem("", 0), 1);
    EXPECT_EQ(small->AddNarrowItem("y", 0), 0);
    EXPECT_EQ(small->count, 2);
    SetFocusGump(small->tail->field);
    small->tail->field->OnKey(u'z');
    EXPECT_EQ(small->count, 2) << "typing into the last row of a full list adds nothing";
    CommitFocusGump();
    // Six rows in a 160-pixel list: rows 0-4 fit (y 7 to 123 + 29 = 152); Tab from row 4 scrolls.
    for (const char* text : {"1", "2", "3", "4", "5", ""}) list_->AddNarrowItem(text, 0);
    EXPECT_EQ(Row(5)->field->visible, 0);
    SetFocusGump(Row(4)->field);
    list_->OnTab();
    EXPECT_EQ(FocusGump, Row(5)->field);
    EXPECT_EQ(list_->firstShown, 1);
    EXPECT_EQ(Row(0)->field->visible, 0);
    EXPECT_EQ(Row(5)->field->visible, 1);
    list_->OnTab();  // the last row keeps the focus
    EXPECT_EQ(FocusGump, Row(5)->field);
    CommitFocusGump();
}

TEST_F(UnicodeEditList, ScrollingStopsAtBothEndsWithTheArrowsShownAndHidden) {
    for (const char* text : {"1", "2", "3", "4", "5", ""}) list_->AddNarrowItem(text, 0);
    list_->ScrollUp();
    EXPECT_EQ(list_->firstShown, 0);
    for (int i = 0; i < 8; ++i) list_->ScrollDown();
    EXPECT_EQ(list_->firstShown, 5);
    EXPECT_EQ(list_->firstShownRow, list_->tail);
    EXPECT_EQ(list_->downButton->visible, 0);
    EXPECT_EQ(list_->upButton->visible, 1);
    EXPECT_EQ(Row(5)->field->y, 7);
    for (int i = 0; i < 8; ++i) list_->ScrollUp();
    EXPECT_EQ(list_->firstShown, 0);
    EXPECT_EQ(list_->upButton->visible, 0);
    EXPECT_EQ(list_->downButton->visible, 1);
    EXPECT_EQ(RowYs()[0], 7);
    // The wheel over a row scrolls the list.
    Row(0)->field->OnWheel(0, 0, -1);
    EXPECT_EQ(list_->firstShown, 1);
    Row(1)->field->OnWheel(0, 0, 1);
    EXPECT_EQ(list_->firstShown, 0);
}

TEST_F(UnicodeEditList, APressDragsTheWindowAndFiveMovedPixelsMakeItADrag) {
    list_->OnLeftDown(50, 120);
    EXPECT_EQ(list_->clickState, 1);
    list_->OnMouseMove(53, 120);
    EXPECT_EQ(owner_->x, 103) << "the window moves with the pointer";
    EXPECT_EQ(list_->dragged, 0) << "3 pixels keep the click";
    EXPECT_EQ(list_->clickState, 1);
    list_->OnMouseMove(55, 120);
    EXPECT_EQ(list_->dragged, 1);
    EXPECT_EQ(list_->clickState, 0);
    list_->OnLeftUp(55, 120);
    EXPECT_EQ(list_->dragged, 0);
    EXPECT_EQ(list_->pressed, 0);
    // A right release goes to the window.
    list_->OnRightUp(4, 4);
    EXPECT_EQ(owner_->rightUps, (std::vector<std::pair<int, int>>{{0, 0}}));
}

}  // namespace
