// The chat controls on the sample install's art: the text box's scrolling and editing edge cases as one
// table, the line editor's Enter, Escape and "$", the scroll bar's track press, and the drop-down list's
// size, picking and pixels.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gump_fixture.h"
#include "gumps/button_gump.h"
#include "gumps/chat_control.h"
#include "gumps/chat_pulldown.h"
#include "gumps/chat_scroll_bar.h"
#include "gumps/chat_text_box.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "gumps/thumb_gump.h"
#include "render/text/gump_art.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"

namespace {

using namespace GumpTest;

constexpr uint16_t kWhite = 0x7FFF;
constexpr uint16_t kInk = Rgb(31, 31, 0);
constexpr uint16_t kPaper = Rgb(0, 0, 8);

/// The sample install as written: its scroll bar (16 x 16 arrows, a 12-high thumb) and border strips (8 thick).
class SampleInstall : public SharedInstall {
public:
    static bool Open() { return OpenWith({}, false); }
};

/// A window that records what its controls tell it.
class Recorder : public ChatControl {
public:
    Recorder() : ChatControl(0, 0, 0, nullptr, 1, 400, 400) {}
    void OnContentChanged(int position, int range, int boxId) override { changes.push_back({position, range, boxId}); }
    bool OnLineEntered(const CWideString& text, ChatTextBox*) override {
        entered.push_back(std::u16string(text.c_str()));
        return acceptLines;
    }
    void OnLinePicked(const CWideString& text, ChatControl* reporter) override {
        picked.push_back(std::u16string(text.c_str()));
        pickedBy = reporter;
    }
    void OnBarArrow(int direction, ChatScrollBar*) override { arrows.push_back(direction); }
    void OnBarThumbMoved(int value, int range, ChatScrollBar*) override { thumbs.push_back({value, range}); }

    struct Change {
        int position, range, boxId;
    };
    std::vector<Change> changes;
    std::vector<std::u16string> entered;
    std::vector<std::u16string> picked;
    ChatControl* pickedBy = nullptr;
    std::vector<int> arrows;
    std::vector<std::pair<int, int>> thumbs;
    bool acceptLines = true;
};

class ChatControls : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SampleInstall::Open()); }
    static void TearDownTestSuite() { SharedInstall::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("chat controls"));
        window_ = new Recorder();
        CGump::Attach(window_, nullptr);
    }
    void TearDown() override {
        GetGumpBoundary().commitFocus.Reset();
        DestroyAllGumps();
        screen_.Close();
    }
    ChatTextBox* Box(int32_t w, int32_t h, int32_t limit, bool wrap = false, bool selectable = false) {
        auto* box = new ChatTextBox(window_, wrap, selectable, limit, 7, kPaper);
        box->SetBounds(10, 10, w, h);
        return box;
    }
    static void Add(ChatTextBox* box, const char16_t* text) { box->AddLine(text, kInk, kInk, -1, -1, nullptr); }
    static void Type(ChatTextBox* box, const std::u16string& text) {
        for (char16_t unit : text) box->OnKey(unit);
    }
    static std::u16string TextAt(ChatTextBox* box, int py) {
        const ChatLine* line = box->LineAt(5, py);
        return line != nullptr ? line->text : u"(none)";
    }
    Screen screen_;
    Recorder* window_ = nullptr;
};

// ---- The text box ----

TEST_F(ChatControls, TextBoxScrollingAndEditingEdgeCases) {
    struct Case {
        const char* name;
        int32_t height;
        int32_t limit;
        std::function<void(ChatTextBox*, Recorder*)> run;
        int32_t position;
        int32_t range;
        int32_t lines;
        std::u16string input;
    };
    const std::u16string full(ChatTextBox::kMostInputUnits, u'a');
    const Case cases[] = {
        {"a one-line input field: Enter keeps one, new empty line", 30, 1,
         [](ChatTextBox* box, Recorder*) {
             Add(box, u"");
             box->StartEditing();
             Type(box, u"hello");
             box->OnKey(13);
         },
         -12, -12, 1, u""},
        {"a box at its end stays at its end", 84, 100,
         [](ChatTextBox* box, Recorder*) {
             for (int i = 0; i < 10; ++i) Add(box, u"line");
         },
         180 - 84, 180 - 84, 10, u"line"},
        {"a scrolled box keeps its view when lines come", 84, 100,
         [](ChatTextBox* box, Recorder*) {
             for (int i = 0; i < 10; ++i) Add(box, u"line");
             box->ScrollByLine(0);
             Add(box, u"more");
         },
         96 - 18, 96 + 18, 11, u"more"},
        {"a single-line box taller than its line shows it at the top after a resize and offset 0", 30, 1,
         [](ChatTextBox* box, Recorder*) {
             Add(box, u"one");
             box->SetBounds(10, 10, 200, 40);
             box->SetScrollOffset(0);
         },
         0, -22, 1, u"one"},
        {"a limit of 1 and a second line: the newest stays inside the box", 30, 1,
         [](ChatTextBox* box, Recorder*) {
             Add(box, u"one");
             Add(box, u"two");
         },
         -12, -12, 1, u"two"},
        {"a scrolled full box stops at the lower of 0 and the range", 30, 1,
         [](ChatTextBox* box, Recorder*) {
             Add(box, u"one");
             box->SetScrollOffset(0);
             Add(box, u"two");
         },
         -12, -12, 1, u"two"},
        {"a line scroll while the lines do not fill the box does not move", 84, 100,
         [](ChatTextBox* box, Recorder* window) {
             Add(box, u"one");
             window->changes.clear();
             box->ScrollByLine(1);
             box->ScrollByLine(0);
             EXPECT_TRUE(window->changes.empty());
         },
         -66, -66, 1, u"one"},
        {"a line scroll is held to 0 and the range", 84, 100,
         [](ChatTextBox* box, Recorder*) {
             for (int i = 0; i < 5; ++i) Add(box, u"line");
             box->ScrollByLine(0);
             box->ScrollByLine(0);
         },
         0, 6, 5, u"line"},
        {"a thumb position is value x range / thumb range", 90, 100,
         [](ChatTextBox* box, Recorder*) {
             for (int i = 0; i < 30; ++i) Add(box, u"line");
             box->ScrollToThumb(7, 20);
         },
         157, 450, 30, u"line"},
        {"clear: position 0, range minus the height", 84, 100,
         [](ChatTextBox* box, Recorder* window) {
             Add(box, u"one");
             box->Clear();
             ASSERT_FALSE(window->changes.empty());
             EXPECT_EQ(window->changes.back().position, 0);
             EXPECT_EQ(window->changes.back().range, -84);
         },
         0, -84, 0, u""},
        {"removing the newest line of a box at its end keeps it at its end", 84, 100,
         [](ChatTextBox* box, Recorder*) {
             for (int i = 0; i < 6; ++i) Add(box, i == 5 ? u"last" : u"line");
             box->RemoveLine(u"last");
         },
         6, 6, 5, u"line"},
        {"a line of 1023 characters takes no more", 30, 1,
         [&full](ChatTextBox* box, Recorder*) {
             Add(box, u"");
             box->ReplaceInputText(full.c_str());
             box->StartEditing();
             Type(box, u"b");
             box->OnKey(0xE024);  // Home
             Type(box, u"c");
         },
         -12, -12, 1, full},
        {"an appended text is cut at 1023 characters", 30, 1,
         [&full](ChatTextBox* box, Recorder*) {
             Add(box, u"");
             box->ReplaceInputText(full.c_str());
             box->AppendInputText(u"xyz");
         },
         -12, -12, 1, full},
        {"the caret keys stay inside the line", 30, 1,
         [](ChatTextBox* box, Recorder*) {
             Add(box, u"abc");
             box->StartEditing();
             box->OnKey(0xE027);  // Right past the end
             box->OnKey(8);       // "ab"
             box->OnKey(0xE024);  // Home
             box->OnKey(8);       // nothing at 0
             box->OnKey(0xE025);  // Left, still 0
             box->OnKey(0xE02E);  // Delete: "b"
             box->OnKey(0xE023);  // End
             box->OnKey(0xE02E);  // nothing past the end
             box->OnKey(9);       // Tab does nothing
             Type(box, u"x");
             EXPECT_EQ(box->caret, 2);
         },
         -12, -12, 1, u"bx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChatTextBox* box = Box(200, c.height, c.limit);
        c.run(box, window_);
        EXPECT_EQ(box->scrollPosition, c.position);
        EXPECT_EQ(box->scrollRange, c.range);
        EXPECT_EQ(box->LineCount(), c.lines);
        EXPECT_TRUE(std::u16string(box->GetInputText().c_str()) == c.input);
        delete box;
        window_->changes.clear();
    }
}

TEST_F(ChatControls, AFullBoxScrolledUpShowsTheSameLinesWhenTheOldestGoes) {
    ChatTextBox* box = Box(200, 84, 128);
    for (int i = 0; i < 128; ++i) Add(box, (u"line " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26))).c_str());
    box->SetScrollOffset(box->scrollRange - 36);
    const std::u16string top = TextAt(box, 20);
    const std::u16string bottom = TextAt(box, 70);
    Add(box, u"newest");
    EXPECT_EQ(box->LineCount(), 128);
    EXPECT_EQ(box->scrollRange - box->scrollPosition, 54);
    EXPECT_EQ(TextAt(box, 20), top);
    EXPECT_EQ(TextAt(box, 70), bottom);
    // Every change reached the parent with the box's id.
    ASSERT_FALSE(window_->changes.empty());
    EXPECT_EQ(window_->changes.back().boxId, 7);
    EXPECT_EQ(window_->changes.back().position, box->scrollPosition);
}

TEST_F(ChatControls, EnterEscapeAndTheDollarSign) {
    ChatTextBox* box = Box(200, 84, 10);
    box->AddLine(u"", kInk, kWhite, 0, 1, nullptr);
    box->StartEditing();
    Type(box, u"hi");
    // Enter: the parent hears the line; the line stays as history above a new empty one in its colours.
    box->OnKey(13);
    ASSERT_EQ(window_->entered, (std::vector<std::u16string>{u"hi"}));
    ASSERT_EQ(box->LineCount(), 2);
    EXPECT_EQ(box->Lines().front().text, u"hi");
    EXPECT_EQ(box->Lines().back().colour, kInk);
    EXPECT_EQ(box->Lines().back().secondColour, kWhite);
    EXPECT_EQ(box->Lines().back().rangeLast, 1);
    EXPECT_EQ(box->caret, 0);
    // A parent that refuses keeps the line being edited.
    window_->acceptLines = false;
    Type(box, u"no");
    box->OnKey(13);
    EXPECT_EQ(box->LineCount(), 2);
    EXPECT_TRUE(std::u16string(box->GetInputText().c_str()) == u"no");
    window_->acceptLines = true;
    // "$" at the end of a replacing text sends at once, without it; elsewhere it is a character.
    box->ReplaceInputText(u"a$b");
    EXPECT_TRUE(std::u16string(box->GetInputText().c_str()) == u"a$b");
    box->AppendInputText(u"c$");
    EXPECT_EQ(window_->entered.back(), u"a$bc");
    EXPECT_TRUE(std::u16string(box->GetInputText().c_str()) == u"");
    // Escape takes the focus away, and the chat-control commit ends the editing.
    GetGumpBoundary().commitFocus.StandIn(FocusCommit::ChatControl, CommitChatControl);
    SetFocusGump(box);
    box->OnKey(27);
    EXPECT_FALSE(HasFocusGump());
    EXPECT_EQ(box->caret, -1);
    // Without a caret the keys edit nothing.
    Type(box, u"zz");
    EXPECT_TRUE(std::u16string(box->GetInputText().c_str()) == u"");
}

TEST_F(ChatControls, TheTextBoxDrawsItsLinesCaretAndHighlight) {
    ChatTextBox* box = Box(120, 30, 10, false, true);
    Add(box, u"AAAA");
    Add(box, u"BBBB");
    const GumpSurface& surface = *box->surfaces[0].surface;
    const auto rowHas = [&surface](int top, int bottom, uint16_t colour) {
        for (int y = std::max(top, 0); y < bottom; ++y)
            for (int x = 0; x < surface.width; ++x)
                if (surface.At(x, y) == colour) return true;
        return false;
    };
    const auto inverted = static_cast<uint16_t>(~kPaper & 0x7FFF);
    // Newest at the bottom (rows 12-30), the older line above it cut at the box's top (-6 to 12); nothing is
    // drawn left of x 2.
    EXPECT_TRUE(rowHas(12, 30, kInk));
    EXPECT_TRUE(rowHas(0, 12, kInk));
    for (int y = 0; y < 30; ++y) EXPECT_EQ(surface.At(0, y), kPaper);
    // The older line's top is above the box: no line is hit there; the newest is.
    EXPECT_EQ(box->LineAt(5, 5), nullptr);
    ASSERT_NE(box->LineAt(5, 20), nullptr);
    // The caret: a white "_" in the newest line while editing.
    EXPECT_FALSE(rowHas(12, 30, kWhite));
    box->StartEditing();
    EXPECT_TRUE(rowHas(12, 30, kWhite));
    box->OnEditEnd();
    EXPECT_FALSE(rowHas(12, 30, kWhite));
    // Hovering the newest line inverts its rows and only them.
    box->OnMouseOver(5, 20);
    EXPECT_TRUE(rowHas(12, 30, inverted));
    EXPECT_FALSE(rowHas(0, 12, inverted));
    box->OnMouseLeave();
    EXPECT_FALSE(rowHas(12, 30, inverted));
    // A press on a line is swallowed; its release picks it.
    box->OnLeftDown(5, 20);
    box->OnLeftUp(5, 20);
    EXPECT_EQ(window_->picked, (std::vector<std::u16string>{u"BBBB"}));
    EXPECT_EQ(window_->pickedBy, box);
}

// ---- The scroll bar ----

TEST_F(ChatControls, TheScrollBarsTrackPressIsTheArrowOnItsSide) {
    auto* bar = new ChatScrollBar(window_);
    bar->SetBounds(8, 8, 84);
    EXPECT_EQ(bar->width, GumpArtWidth(ChatScrollBar::kTrackArt));
    EXPECT_EQ(bar->downButton->y, 68);
    ASSERT_NE(bar->thumb, nullptr);
    EXPECT_EQ(bar->thumb->minY, 16);
    EXPECT_EQ(bar->thumb->maxY, 68 - GumpArtHeight(ChatScrollBar::kThumbArt));
    bar->SetThumbPosition(1, 2);
    const int thumbTop = bar->thumb->y;
    // Below the thumb: down at once and again while held; above it: up.
    bar->OnLeftDown(4, thumbTop + 20);
    EXPECT_EQ(bar->pressedButton, bar->downButton);
    for (int frame = 0; frame < 7; ++frame) bar->OnHover();
    bar->OnLeftUp(4, thumbTop + 20);
    bar->OnHover();
    ASSERT_GE(window_->arrows.size(), 2u);
    EXPECT_EQ(window_->arrows.size(), 3u);
    for (int direction : window_->arrows) EXPECT_EQ(direction, 1);
    window_->arrows.clear();
    bar->OnLeftDown(4, thumbTop - 2);
    bar->OnLeftUp(4, thumbTop - 2);
    EXPECT_EQ(window_->arrows, (std::vector<int>{0}));
    // A thumb drag reaches the parent as a thumb move.
    bar->thumb->OnLeftDown(2, 2);
    bar->thumb->OnMouseMove(2, 12);
    bar->thumb->OnLeftUp(2, 12);
    ASSERT_EQ(window_->thumbs.size(), 1u);
    EXPECT_EQ(window_->thumbs[0].second, bar->thumb->maxY - bar->thumb->minY);
    // A range of 0 counts as 1.
    bar->SetThumbPosition(0, 0);
    EXPECT_EQ(bar->thumb->y, bar->thumb->minY);
}

// ---- The drop-down list ----

TEST_F(ChatControls, APulldownShowsElevenRowsAtMostAndScrolls) {
    std::vector<std::u16string> texts;
    for (int i = 0; i < 20; ++i) texts.push_back(u"Item " + std::u16string(1, static_cast<char16_t>(u'A' + i)));
    texts[13] = u"The widest item of all";
    std::vector<ChatPulldownItem> items;
    for (const std::u16string& text : texts) items.push_back({text.c_str(), u"value"});
    int widest = 0;
    {
        ChatTextFontScope font;
        widest = GetUnicodeTextWidth(texts[13].c_str());
    }
    auto* list = new ChatPulldown(window_, items.data(), 20, kPaper);
    EXPECT_EQ(list->height, 214);
    EXPECT_EQ(list->width, widest + 36);
    EXPECT_EQ(list->box->height / ChatTextBox::kLineHeight, ChatPulldown::kMostRows);
    EXPECT_EQ(list->box->scrollPosition, 0) << "shown from the top";
    EXPECT_EQ(list->box->LineCount(), 20);
    // An arrow scrolls the rows; the thumb follows.
    const int thumbBefore = list->bar->thumb->y;
    list->bar->OnCommand(1);
    EXPECT_EQ(list->box->scrollPosition, 18);
    EXPECT_GT(list->bar->thumb->y, thumbBefore);
    // A picked row reaches the window with the list as the reporter.
    list->box->OnLeftUp(5, 5);
    EXPECT_EQ(window_->picked, (std::vector<std::u16string>{u"Item B"}));
    EXPECT_EQ(window_->pickedBy, list);
    // Two items: the least height; a shrunk parent shrinks the list.
    auto* small = new ChatPulldown(window_, items.data(), 2, kPaper);
    EXPECT_EQ(small->height, 60);
    window_->width = 40;
    list->FitToParent();
    EXPECT_EQ(list->width, 40);
    EXPECT_EQ(list->box->width, 40 - 2 * 8 - 16);
}

TEST_F(ChatControls, APulldownsPixelsOnTheScreen) {
    const ChatPulldownItem items[] = {{u"First", nullptr}, {u"Second", nullptr}, {u"Third", nullptr}};
    const int32_t savedColour = ChatColorMenuOption;
    ChatColorMenuOption = kInk;
    auto* list = new ChatPulldown(window_, items, 3, kPaper);
    ChatColorMenuOption = savedColour;
    list->x = 100;
    list->y = 50;
    window_->visible = 1;
    DrawGumpLayer(GumpRect{0, 0, kW, kH}, true);
    std::vector<uint16_t> shown;
    ASSERT_TRUE(screen_.ReadBack(shown));
    const auto at = [&shown](int sx, int sy) { return shown[static_cast<size_t>(sy) * kW + sx]; };
    // The borders' art at the corners, the bar's up arrow, the box's paper and a row's ink.
    EXPECT_EQ(at(100 + 2, 50 + 2), GetGumpArtPixel(ChatPulldown::kEdgeArt, 2, 2));
    EXPECT_EQ(at(100 + 2, 50 + 20), GetGumpArtPixel(ChatPulldown::kSideArt, 2, 12));
    const int boxLeft = 100 + list->box->x;
    const int boxTop = 50 + list->box->y;
    EXPECT_EQ(at(boxLeft + 1, boxTop + 1), kPaper);
    bool ink = false;
    for (int y = boxTop; y < boxTop + 18; ++y)
        for (int x = boxLeft; x < boxLeft + list->box->width; ++x) ink = ink || at(x, y) == kInk;
    EXPECT_TRUE(ink) << "the first row is drawn in the menu colour";
}

// ---- The base ----

TEST_F(ChatControls, TheMouseGoesToTheParentAndTheTooltipFollowsTheRule) {
    struct Pressed : ChatControl {
        Pressed() : ChatControl(0, 0, 0, nullptr, 1, 100, 100) {}
        void OnLeftDown(int px, int py) override { at = {px, py}; }
        std::pair<int, int> at{-1, -1};
    };
    auto* owner = new Pressed();
    CGump::Attach(owner, nullptr);
    auto* border = new ChatBorder(owner);
    border->BuildTiledStrip(true, ChatPulldown::kSideArt, 30, 20, 50);
    EXPECT_EQ(border->width, 8);
    EXPECT_EQ(border->height, 50);
    // The strip repeats the art down its length; the last copy is cut.
    EXPECT_EQ(border->surfaces[0].surface->At(3, 32 + 5), GetGumpArtPixel(ChatPulldown::kSideArt, 3, 5));
    border->OnLeftDown(1, 2);
    EXPECT_EQ(owner->at, (std::pair<int, int>{31, 22}));
    EXPECT_FALSE(border->UsesTransparency());
    EXPECT_TRUE(border->IsChatControl());
    // Without a number of its own the parent's tooltip; a control with none and no parent: nothing here.
    owner->tooltipId = -1;
    border->tooltipId = -1;
    EXPECT_TRUE(border->GetTooltipText(0, 0).IsEmpty());
}

}  // namespace
