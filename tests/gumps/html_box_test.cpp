// The HTML box on the sample art: its frame, text area and scroll bar, scrolling, the keys as one table,
// the size limits, the clipboard, moving and resizing, and where each kind of link goes.
#include "gumps/html_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/call_report.h"
#include "gump_fixture.h"
#include "gumps/chat_scroll_bar.h"
#include "gumps/context_help_gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "net/messenger_link.h"
#include "render/text/gump_art.h"
#include "render/text/unicode_font.h"
#include "support/messenger_wire.h"

namespace {

using namespace GumpTest;

bool g_shift = false;
std::vector<std::string> g_opened;
int g_leftFullScreen = 0;
std::vector<CallReport> g_calls;
/// The pages the help history was asked to take: (kind, value).
std::vector<std::pair<int32_t, int32_t>> g_helpPages;

/// The sample install as written, with its frame arts 3000 and 3500 and the scroll bar.
class SampleInstall : public SharedInstall {
public:
    static bool Open() { return OpenWith({}, false); }
};

class HtmlBoxTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SampleInstall::Open()); }
    static void TearDownTestSuite() { SharedInstall::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("html box"));
        g_shift = false;
        g_opened.clear();
        g_calls.clear();
        g_leftFullScreen = 0;
        g_helpPages.clear();
        GumpBoundary& b = GetGumpBoundary();
        // The unary plus turns the lambda into a plain function pointer. The third argument is not
        // recorded.
        b.pushHelpHistory.Claim(+[](int32_t kind, int32_t value, const char16_t*) {
            g_helpPages.emplace_back(kind, value);
        }, "html box test");
        b.isShiftDown.Claim(+[] { return g_shift; }, "html box test");
        // Reports success without starting a browser.
        b.openUrlInBrowser.Claim(+[](const char* url) {
            g_opened.emplace_back(url);
            return true;
        }, "html box test");
        b.leaveFullScreen.Claim(+[] {
            ++g_leftFullScreen;
            return true;
        }, "html box test");
        SetCallReportObserver(+[](const CallReport& call) { g_calls.push_back(call); });
        ClearVisitedLinks();
        // An unconnected link keeps the commands the links send.
        CreateMessengerConnection();
        // Parent of the boxes: destroying it in TearDown takes them along, so tests need not
        // delete what MakeBox returns.
        window_ = new CGump(0, 0, 0, nullptr, 1, 400, 300);
        CGump::Attach(window_, nullptr);
    }
    void TearDown() override {
        SetCallReportObserver(nullptr);
        DeleteMessengerConnection();
        GumpBoundary& b = GetGumpBoundary();
        b.isShiftDown.Reset();
        b.openUrlInBrowser.Reset();
        b.leaveFullScreen.Reset();
        b.pushHelpHistory.Reset();
        // The boxes hold drawn surfaces, so they go before the screen closes.
        DestroyAllGumps();
        screen_.Close();
    }

    // Places the box at (10, 20) in the parent window, the start from which the move test counts.
    HTMLBox* MakeBox(uint32_t flags, const char16_t* text, int w = 200, int h = 100) {
        auto* box = new HTMLBox(window_, 7, flags, 0, true);
        box->SetText(text, 1);
        box->SetRect(10, 20, w, h);
        return box;
    }
    /// Presses and releases at a point of the box.
    static void Click(HTMLBox* box, int x, int y) {
        // Both events come at one point, so no movement can count as a drag.
        box->OnLeftDown(x, y);
        box->OnLeftUp(x, y);
    }
    static bool Called(const char* name, const std::string& text) {
        for (const CallReport& c : g_calls)
            if (c.name == name && c.text == text) return true;
        return false;
    }

    Screen screen_;
    CGump* window_ = nullptr;
};

TEST_F(HtmlBoxTest, TheFrameLeavesTheTextAreaBesideTheScrollBarAndTheContentScrolls) {
    ASSERT_EQ(GumpArtWidth(3003), 3) << "the sample frame's edges";
    ASSERT_EQ(GumpArtWidth(HTMLBox::kScrollBarWidthArt), 16);
    HTMLBox* box = MakeBox(0x2002, u"1<BR>2<BR>3<BR>4<BR>5<BR>6<BR>7<BR>8<BR>9<BR>10");
    EXPECT_EQ(box->frameArts[0], 3000);
    // The edges are 3 wide and the bar 16. In a 200 by 100 box the bar starts at 200 - 16 = 184,
    // and the text runs from 3 to 184 - 3 = 181 across and from 3 to 100 - 3 = 97 down.
    EXPECT_EQ(box->textRect.left, 3);
    EXPECT_EQ(box->textRect.top, 3);
    EXPECT_EQ(box->textRect.right, 181);
    EXPECT_EQ(box->textRect.bottom, 97);
    ASSERT_NE(box->scrollBar, nullptr);
    EXPECT_EQ(box->scrollBar->x, 184);
    EXPECT_EQ(box->scrollBar->y, 0);
    EXPECT_EQ(box->scrollBar->height, 100);
    // This is the scroll range, not the height of the text: 10 lines of 18 make 180, less the 94
    // that show.
    EXPECT_EQ(box->contentHeight, 86) << "ten lines in a 94-high area";
    EXPECT_NE(box->surfaces[0].surface->At(1, 1), 0) << "the frame is drawn";

    // Negative notches scroll down. For the arrows, a first argument of 1 is down and 0 is up.
    box->OnWheel(0, 0, -2);
    EXPECT_EQ(box->scrollY, 20) << "10 a notch";
    box->OnBarArrow(1, box->scrollBar);
    EXPECT_EQ(box->scrollY, 38) << "18 an arrow";
    box->OnWheel(0, 0, -100);
    EXPECT_EQ(box->scrollY, 86) << "held to the content";
    box->OnBarArrow(0, box->scrollBar);
    EXPECT_EQ(box->scrollY, 68);

    // These flags leave neither bar nor frame, so the text takes the full width.
    HTMLBox* bare = MakeBox(0x2086, u"x");
    EXPECT_EQ(bare->scrollBar, nullptr);
    EXPECT_EQ(bare->textRect.left, 0);
    EXPECT_EQ(bare->textRect.right, 200);
    EXPECT_EQ(MakeBox(0x2, u"x")->frameArts[0], 3500);
}

TEST_F(HtmlBoxTest, KeysMoveTheCaretSelectAndEdit) {
    // Each case starts from "hello" with the caret at 0. Equal caret and selectionEnd mean that
    // nothing is selected, and -1 means no caret. In the Up case both lines begin with h, so index
    // 7, after the second h, lies right under index 1.
    struct Case {
        const char* name;
        std::vector<uint32_t> keys;  // 0x10000 + key: with Shift
        const char16_t* text;
        int caret;
        int selectionEnd;
    } const cases[] = {
        {"a letter at the caret", {u'X'}, u"Xhello", 1, 1},
        {"End then Backspace", {0xE023, 8}, u"hell", 4, 4},
        {"Backspace at 0 changes nothing", {8}, u"hello", 0, 0},
        {"Right twice then Delete", {0xE027, 0xE027, 0xE02E}, u"helo", 2, 2},
        {"Shift+End selects, a letter replaces", {0x1E023, u'Z'}, u"Z", 1, 1},
        {"Shift+Right twice then Backspace", {0x1E027, 0x1E027, 8}, u"llo", 0, 0},
        {"Left at 0 stays", {0xE025}, u"hello", 0, 0},
        {"Right stops at the end", {0xE023, 0xE027}, u"hello", 5, 5},
        {"Home after End", {0xE023, 0xE024}, u"hello", 0, 0},
        {"Tab types four spaces", {9}, u"    hello", 4, 4},
        {"Enter types a line break", {0xE023, 13}, u"hello\n", 6, 6},
        {"Down onto the next line", {0xE023, 13, u'a', 0xE024, 0xE028}, u"hello\na", 6, 6},
        {"Up from the second line", {0xE023, 13, u'h', 0xE026}, u"hello\nh", 1, 1},
        {"Escape drops the caret", {27}, u"hello", -1, -1},
        {"a key without a glyph is not typed", {0x2603}, u"hello", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HTMLBox* box = MakeBox(0x2000, u"hello");
        // Marks "hello" as ordinary text; as a prompt it could be emptied instead of edited.
        box->placeholder = 0;
        box->caret = box->selectionEnd = 0;
        for (uint32_t key : c.keys) {
            // Bit 0x10000 exists only in the table: it sets the answer of isShiftDown and is
            // masked off before the key reaches the box.
            g_shift = (key & 0x10000) != 0;
            box->OnKey(key & 0xFFFF);
        }
        g_shift = false;
        EXPECT_EQ(box->EditText(), c.text);
        EXPECT_EQ(box->caret, c.caret);
        EXPECT_EQ(box->selectionEnd, c.selectionEnd);
        delete box;
    }
}

TEST_F(HtmlBoxTest, ReadOnlyAndSingleLineBoxesRefuseWhatTheyMust) {
    HTMLBox* readOnly = MakeBox(0x2002, u"fixed");
    // Set by hand, so that the refusals below cannot be due to a missing caret.
    readOnly->caret = readOnly->selectionEnd = 0;
    readOnly->OnKey(u'x');
    readOnly->Insert(u"y");
    EXPECT_EQ(readOnly->EditText(), u"fixed");
    readOnly->OnLeftDown(20, 10);
    EXPECT_EQ(readOnly->caret, 0) << "a click does not place a caret";

    HTMLBox* line = MakeBox(0x1, u"");
    // Starts editing, so that the typed keys have a caret to go to.
    line->BeginEdit();
    for (int k = 0; k < 101; ++k) line->OnKey(u'a');
    EXPECT_EQ(line->EditText().size(), 101u);
    line->OnKey(u'a');
    EXPECT_EQ(line->EditText().size(), 101u) << "the 102nd character is refused";
    line->OnKey(13);
    EXPECT_EQ(line->EditText().size(), 101u) << "no Enter in a single line";

    HTMLBox* big = MakeBox(0x2000, u"");
    big->BeginEdit();
    // A single call far over the limit: the front of the text is kept and the rest cut, where
    // refusing the whole paste would leave the box empty.
    big->Insert(std::u16string(40000, u'b').c_str());
    EXPECT_EQ(big->EditText().size(), static_cast<size_t>(HTMLBox::kTextLimit + 1)) << "a paste stops at the limit";
}

TEST_F(HtmlBoxTest, CutAndPasteGoThroughTheClipboardAndThePromptGoesOnTheFirstClick) {
    HTMLBox* box = MakeBox(0x2000, u"Type here");
    box->OnLeftDown(20, 10);
    box->OnLeftUp(20, 10);
    EXPECT_EQ(box->EditText(), u"") << "the prompt is emptied";
    EXPECT_EQ(box->caret, 0);
    EXPECT_EQ(FocusGump, box);
    box->Insert(u"one two");
    // Home and three Shift+Right steps select from 0 to 3, the word "one"; the space stays with "
    // two".
    box->OnKey(0xE024);
    g_shift = true;
    for (int k = 0; k < 3; ++k) box->OnKey(0xE027);
    box->OnKey(0xE02E);
    EXPECT_EQ(HtmlClipboardText(), u"one") << "Shift+Delete cuts";
    EXPECT_EQ(box->EditText(), u" two");
    // Shift is still held and the cut left the caret at 0, so the word goes back before the space
    // and the caret ends after it.
    box->OnKey(0xE02D);
    g_shift = false;
    EXPECT_EQ(box->EditText(), u"one two") << "Shift+Insert puts it back";
    EXPECT_EQ(box->caret, 3);
}

TEST_F(HtmlBoxTest, AShiftDragResizesDownToThirtyAndAPlainDragMoves) {
    HTMLBox* box = MakeBox(0x2002, u"x");
    // With both allowed, Shift at the press decides between resizing and moving.
    box->resizable = box->movable = 1;
    g_shift = true;
    box->OnLeftDown(100, 50);
    // The handlers are called directly, so the test itself gives the box the mouse capture.
    SetMouseCaptureGump(box);
    // A move of 180 to the left would leave 200 - 180 = 20. The step is ignored, not cut to 30.
    box->OnMouseMove(100 - 180, 50);
    EXPECT_EQ(box->width, 200) << "below 30 wide: unchanged";
    // Counted from the press at (100, 50): 200 + 50 wide and 100 + 30 high.
    box->OnMouseMove(150, 80);
    EXPECT_EQ(box->width, 250);
    EXPECT_EQ(box->height, 130);
    EXPECT_EQ(g_htmlBoxWidth, 250);
    EXPECT_EQ(g_htmlBoxHeight, 130);
    box->OnLeftUp(150, 80);

    g_shift = false;
    box->OnLeftDown(5, 5);
    SetMouseCaptureGump(box);
    // The drag goes 20 right and 10 down, which takes the box from (10, 20) to (30, 30).
    box->OnMouseMove(25, 15);
    box->OnLeftUp(25, 15);
    EXPECT_EQ(box->x, 30);
    EXPECT_EQ(box->y, 30);
    EXPECT_EQ(g_htmlBoxX, 30);
    EXPECT_EQ(g_htmlBoxY, 30);
}

TEST_F(HtmlBoxTest, LinksGoToTheMessengerTheBrowserHelpOrTheAnchor) {
    HTMLBox* box = MakeBox(0x2082, u"<A INT HREF=\"inbox\">mail</A><BR><A HREF=\"http://example.com/a b\">web</A><BR>"
                                  u"<A HREF=\"?ForceTopic4\">help</A><BR><A HREF=\"?RelatedTopics5\">more</A><BR>"
                                  u"<A HREF=\"#end\">down</A><BR><BR><BR><BR><BR><BR><BR><A NAME=\"end\">end</A>");
    Click(box, 2, 5);
    EXPECT_EQ(TestSupport::QueuedMessengerCommands(), (std::vector<std::string>{"1 inbox"}));
    Click(box, 2, 18 + 5);
    ASSERT_EQ(g_opened.size(), 1u);
    // The address arrives as written, with its space not encoded.
    EXPECT_EQ(g_opened[0], "http://example.com/a b");
    EXPECT_EQ(g_leftFullScreen, 1);
    // A forced topic becomes the newest help page and opens the context help window, whose own links then
    // take the "?" links that are not topics.
    Click(box, 2, 36 + 5);
    ASSERT_EQ(g_helpPages.size(), 1u);
    EXPECT_EQ(g_helpPages[0], std::make_pair(1, 4)) << "a forced help topic";
    ASSERT_NE(GetContextHelpInterface(), nullptr);
    Click(box, 2, 54 + 5);
    ASSERT_EQ(g_helpPages.size(), 2u);
    EXPECT_EQ(g_helpPages[1], std::make_pair(2, 5)) << "the related topics of topic 5";
    Click(box, 2, 72 + 5);
    // The anchor lies 11 * 18 = 198 down, but the twelve lines are only 216 high, too little to
    // bring it to the top of a 100-high box. The scroll range is then the smaller value.
    EXPECT_EQ(box->scrollY, std::min(11 * 18, box->contentHeight)) << "scrolled to the anchor";
    EXPECT_GT(box->scrollY, 0);
    EXPECT_EQ(g_opened.size(), 1u);

    HTMLBox* plain = MakeBox(0x2062, u"<A HREF=\"http://x\">web</A>");
    Click(plain, 2, 5);
    EXPECT_EQ(g_opened.size(), 1u) << "no links without them";

    static CGump* menuBox = nullptr;
    // A static keeps its value when the test is repeated in one process, so it is emptied on each
    // run.
    menuBox = nullptr;
    GetGumpBoundary().openGmPageMenu.Claim(+[](CGump* pageBox, int32_t, int32_t) { menuBox = pageBox; }, "html box test");
    box->OnRightDown(4, 6);
    EXPECT_EQ(menuBox, nullptr) << "no menu without the GM-page flag";
    box->gmPage = 1;
    box->OnRightDown(4, 6);
    EXPECT_EQ(menuBox, box) << "the GM tools' menu";
    // TearDown does not reset this entry, so the test does.
    GetGumpBoundary().openGmPageMenu.Reset();
}

TEST(HtmlEscape, EveryTagOpenerAndBackslashIsEscaped) {
    // The opening bracket and the backslash each get a backslash in front; the closing bracket
    // stays bare.
    EXPECT_EQ(EscapeHtmlText(u"a<B>\\c"), u"a\\<B>\\\\c");
    // The trailing backslash is doubled too. A tag that took effect would give the run a style.
    const HtmlLayout shown(EscapeHtmlText(u"<B>x\\").c_str(), 0, 1);
    ASSERT_EQ(shown.RunCount(), 1);
    EXPECT_EQ(shown.runs[0].style, 0u) << "no tag took effect";
    EXPECT_EQ(EscapeHtmlText(nullptr), u"");
}

}  // namespace
