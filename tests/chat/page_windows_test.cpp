// The messenger's page windows on the sample install: the bottom row's position codes, the page history,
// minimum sizes, the minimised icon, Back, the GM's chat request (id 51) of the OK/Cancel box, and the box
// of the GM's end of a chat, its text clear of its button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/call_report.h"
#include "base/wide_text.h"
#include "chat/gm_chat_gump.h"
#include "chat/html_base_gump.h"
#include "chat/html_page_model.h"
#include "frame/boundary_wiring.h"
#include "gump_fixture.h"
#include "gumps/button_gump.h"
#include "gumps/desktop_layout.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/html_layout.h"
#include "frame/boundary_wiring.h"
#include "net/messenger_boundary.h"
#include "net/messenger_link.h"
#include "net/messenger_protocol.h"
#include "net/wire_constants.h"
#include "render/text/gump_art.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"
#include "support/messenger_wire.h"

namespace {

using namespace GumpTest;

// RecordCall is a plain function and keeps no state of its own, so the reports gather at file
// scope; SetUp empties the list so that none carries over from the test before.
std::vector<CallReport> g_calls;
void RecordCall(const CallReport& call) { g_calls.push_back(call); }
/// The messenger commands sent, as "command text".
std::vector<std::string> MessengerCommands() { return TestSupport::QueuedMessengerCommands(); }
// The default page's request as MessengerCommands reports it: command 1, a space, then the page's
// address in UTF-8.
const std::string kDefaultPageCommand = "1 " + WideStringToUtf8(Wire::kDefaultMessengerPage);

class PageInstall : public SharedInstall {
public:
    static bool Open() { return OpenWith({}, true); }
};

/// An owner that answers a dialog as told and keeps what it heard.
class Owner : public HTMLBaseGump {
public:
    Owner() : HTMLBaseGump(nullptr, 0, 0, 400, 300, 0) { Open(); }
    // Writes one "code text value" line per call, with "-" for a null text so that it differs from
    // an empty one. The answer decides the dialog's fate: false keeps it open, true lets it close.
    bool OnNotify(int32_t code, const char16_t* text, int32_t value) override {
        heard.push_back(std::to_string(code) + " " + (text != nullptr ? WideStringToUtf8(text) : "-") + " " +
                        std::to_string(value));
        return agree;
    }
    std::vector<std::string> heard;
    bool agree = false;
};

class PageWindows : public testing::Test {
protected:
    // The install is opened once for the whole suite and closed after its last test; the screen,
    // by contrast, is opened anew for each test in SetUp.
    static void SetUpTestSuite() { ASSERT_TRUE(PageInstall::Open()); }
    static void TearDownTestSuite() { SharedInstall::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("page windows"));
        ResetDesktopState();
        PageHistory().Clear();
        g_calls.clear();
        SetCallReportObserver(RecordCall);
        // An unconnected link keeps the commands the windows send.
        CreateMessengerConnection();
    }
    // The gumps go first, while the link, the observer and the screen that they may still use are
    // there. The history is global, so it is emptied here as well as in SetUp.
    void TearDown() override {
        DestroyAllGumps();
        DeleteMessengerConnection();
        SetCallReportObserver(nullptr);
        PageHistory().Clear();
        screen_.Close();
    }
    Screen screen_;
};

// The outer places keep 5 pixels from the corners: code 1 at 20 + 5 = 25, code 5 at 400 - 50 - 20
// - 5 = 325. Codes 6 to 9 fall between them in steps of 60. Code 2 is centred at (400 - 50) / 2 =
// 175, codes 3 and 4 lie 50 to either side of it, and a code without a place of its own, such as 0
// or 12, is centred too.
TEST(PageWindowRules, ButtonCodesPlaceTheBottomRow) {
    // W 400, corners 20, buttons 50 wide.
    const struct {
        int32_t code;
        int32_t x;
    } cases[] = {{1, 25}, {6, 85}, {7, 145}, {8, 205}, {9, 265}, {5, 325}, {3, 125}, {4, 225}, {2, 175}, {0, 175},
                 {12, 175}};
    for (const auto& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        EXPECT_EQ(HtmlButtonX(c.code, 400, 20, 50), c.x);
    }
    // In a window only 60 wide, code 5 would come to 60 - 50 - 20 - 5 = -15.
    EXPECT_EQ(HtmlButtonX(5, 60, 20, 50), 0) << "a negative place becomes 0";
    EXPECT_FALSE(IsBottomRowCode(0));
    // The art depends on both the button code and the frame style; a code without standard art,
    // such as 15, gives art 0.
    EXPECT_EQ(StandardButtonArts(kHtmlOk, 0).normal, 4023);
    EXPECT_EQ(StandardButtonArts(kHtmlOk, 2).normal, 249);
    EXPECT_EQ(StandardButtonArts(kHtmlCancel, 3).pressed, 241);
    EXPECT_EQ(StandardButtonArts(15, 0).normal, 0);
    EXPECT_EQ((std::vector<int32_t>{HtmlFrameBase(0), HtmlFrameBase(1), HtmlFrameBase(2), HtmlFrameBase(3)}),
              (std::vector<int32_t>{2600, 5054, 9200, 3500}));
}

TEST(PageWindowRules, BackSwitchesBetweenTheTwoNewestPages) {
    HtmlPageHistory& history = PageHistory();
    history.Clear();
    std::u16string page;
    EXPECT_FALSE(history.Back(page)) << "nothing to go back to";
    history.StartWith(u"home");
    // StartWith only fills an empty history, so this second call leaves "home" in place.
    history.StartWith(u"ignored");
    ASSERT_TRUE(history.Back(page));
    EXPECT_EQ(page, u"home");
    EXPECT_FALSE(history.CanGoBack()) << "the first Back fetches the default page and disables Back";

    // Links followed in any HTML view join the ring.
    history.Follow(u"A");
    AddVisitedLink(u"B");
    std::vector<std::u16string> fetched;
    // The loop ends early when Back refuses, so a failure shows as a list shorter than three
    // rather than as a repeated page.
    for (int i = 0; i < 3 && history.Back(page); ++i) fetched.push_back(page);
    EXPECT_EQ(fetched, (std::vector<std::u16string>{u"A", u"B", u"A"}));

    // The ring keeps 500: the 501st link takes the first slot.
    history.Clear();
    const auto name = [](int i) {
        std::u16string text = u"p";
        for (const char digit : std::to_string(i)) text.push_back(static_cast<char16_t>(digit));
        return text;
    };
    // The names run from p0 to p500: the first 500 fill slots 0 to 499, and p500 then overwrites
    // p0. Afterwards the index stands at 499, so the first Back reads p499 and the second passes
    // the end of the ring.
    for (int i = 0; i < 501; ++i) history.Follow(name(i));
    EXPECT_EQ(history.Index(), 499);
    ASSERT_TRUE(history.Back(page));
    EXPECT_EQ(page, u"p499");
    ASSERT_TRUE(history.Back(page));
    EXPECT_EQ(page, u"p500") << "index 500 reads slot 0, where the 501st link went";
    history.Clear();
}

TEST_F(PageWindows, WindowsOpenAtLeastAtTheirMinimumSize) {
    // Each window is asked for at 0 x 0, so the size it opens with is purely its own minimum. None
    // is deleted here: DestroyAllGumps in TearDown takes them.
    const struct {
        const char* name;
        HTMLBaseGump* window;
        int32_t w;
        int32_t h;
    } cases[] = {
        {"OK box", new OkGump(nullptr, 5, 5, 0, 0, 1, u"Saved."), 150, 100},
        {"OK/Cancel box", new OkCancelGump(nullptr, 5, 5, 0, 0, 2, u"Sure?", 0), 150, 100},
        {"edit line", new EditLineGump(nullptr, 5, 5, 0, 0, 3, u"Name:", u"old"), 150, 75},
        {"page window", new HTMLGump(5, 5, 0, 0), 320, 160},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.window->width, c.w);
        EXPECT_EQ(c.window->height, c.h);
        // Width and height are judged separately. The first call has no positive size and changes
        // nothing; the next gives a valid width with a height of 10, so the OK box becomes 190
        // wide but stays 100 high.
        c.window->Resize(-1, 0, 0);
        EXPECT_EQ(c.window->width, c.w) << "sizes of 0 or less keep the size";
        c.window->Resize(c.w + 40, 10, 0);
        EXPECT_EQ(c.window->width, c.w + 40);
        EXPECT_EQ(c.window->height, c.h) << "raised to the minimum";
    }
}

TEST_F(PageWindows, DialogButtonsSitByTheirCodes) {
    auto* box = new OkCancelGump(nullptr, 0, 0, 400, 200, 2, u"Sure?", 0);
    // The corner sizes come from the frame art, so the expected places are worked out from them
    // rather than written as fixed numbers.
    const int32_t c = box->CornerWidth();
    const int32_t ch = box->CornerHeight();
    CButtonGump* ok = box->buttons[kHtmlOk];
    CButtonGump* cancel = box->buttons[kHtmlCancel];
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(ok->x, c + 5);
    EXPECT_EQ(cancel->x, 400 - cancel->width - c - 5);
    // The buttons stand directly on the frame's lower corners: the button's height and the
    // corner's are both taken off the box's height, with no further gap.
    EXPECT_EQ(ok->y, 200 - ok->height - ch);
    EXPECT_EQ(ok->width, GumpArtWidth(4023)) << "frame style 0 uses the plain OK art";
    auto* single = new OkGump(nullptr, 0, 0, 300, 120, 1, u"Saved.");
    // The same button code is centred when OK is the only button, while beside a Cancel it goes to
    // the left corner.
    EXPECT_EQ(single->buttons[kHtmlOk]->x, (300 - single->buttons[kHtmlOk]->width) / 2);
    auto* styled = new OkCancelGump(nullptr, 0, 0, 300, 150, 2, u"<B>Sure?</B>", 1);
    EXPECT_EQ(styled->buttons[kHtmlOk]->width, GumpArtWidth(249)) << "a framed style uses its own OK art";
    ASSERT_NE(styled->messageBox, nullptr);
}

TEST_F(PageWindows, DialogsAskTheirOwnerBeforeClosing) {
    auto* owner = new Owner();
    auto* ok = new OkGump(owner, 0, 0, 200, 120, 7, u"Saved.");
    EXPECT_EQ(ok->parent, owner) << "a dialog is its owner's child";
    ok->OnCommand(kHtmlOk);
    // The dialog's id 7, a null text and the value 0: a plain OK box has no text to hand over.
    EXPECT_EQ(owner->heard, (std::vector<std::string>{"7 - 0"}));
    EXPECT_NE(owner->firstChild, nullptr) << "the owner said no";
    owner->agree = true;
    // The handle reads null once its gump is gone, so the closing can be checked without touching
    // the deleted dialog through its old pointer.
    const GumpHandle handle(ok);
    ok->OnCommand(kHtmlOk);
    EXPECT_EQ(handle.Get(), nullptr);

    auto* edit = new EditLineGump(owner, 0, 0, 200, 120, 9, u"Name:", u"Rowan");
    edit->OnCommand(kHtmlOk);
    EXPECT_EQ(owner->heard.back(), "9 Rowan 0") << "the edited line goes to the owner";

    auto* cancel = new OkCancelGump(owner, 0, 0, 200, 120, 4, u"Sure?", 0);
    const GumpHandle cancelled(cancel);
    // The count is taken before Cancel and compared after it, because the owner has already heard
    // the earlier dialogs.
    const size_t heard = owner->heard.size();
    cancel->OnCommand(kHtmlCancel);
    EXPECT_EQ(cancelled.Get(), nullptr);
    EXPECT_EQ(owner->heard.size(), heard) << "Cancel tells the owner nothing";
}

TEST_F(PageWindows, OkOnTheGMsRequestWithoutOwnerOpensGMChat) {
    // The chat window is made before the request, so the request covers it and the later change of
    // the top gump can only come from OK.
    auto* gm = new GMChatGump(0, 0, 640, 480, 7, u"Iris");
    auto* request = new OkCancelGump(nullptr, 10, 10, 200, 120, OkCancelGump::kGMChatRequest, u"Chat?", 0);
    ASSERT_EQ(TopGumpList, request);
    request->OnCommand(kHtmlOk);
    EXPECT_EQ(TopGumpList, gm) << "the GM chat window comes to the front";

    // Id 50 is right beside the request's 51, so this shows that the exact id is matched. The chat
    // window is on top again only because the box above it has gone.
    auto* other = new OkCancelGump(nullptr, 10, 10, 200, 120, 50, u"Other?", 0);
    const GumpHandle handle(other);
    other->OnCommand(kHtmlOk);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(TopGumpList, gm) << "another id only closes the box";
}

TEST_F(PageWindows, RepeatedGMChatRequestsShowOneBoxAtATime) {
    GetMessengerBoundary().Reset();
    WireMessenger();
    // Walks the desktop's gump list from the top and counts by dynamic type, so a box hidden under
    // another window would be counted as well.
    auto boxes = [] {
        int n = 0;
        for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
            if (dynamic_cast<OkCancelGump*>(gump) != nullptr) ++n;
        return n;
    };
    const std::vector<uint8_t> request = TestSupport::MessengerMessageBytes(u"/i\r\n7 Iris");
    // While a box is open, further requests are dropped and not queued: after the one Cancel
    // below, the count is 0 and no held-back request opens a box.
    for (int i = 0; i < 10000; ++i)
        HandleMessengerMessage(request);
    EXPECT_EQ(boxes(), 1);
    // Once answered, the next request has a box of its own.
    static_cast<OkCancelGump*>(TopGumpList)->OnCommand(kHtmlCancel);
    EXPECT_EQ(boxes(), 0);
    HandleMessengerMessage(TestSupport::MessengerMessageBytes(u"/i\r\n8 Ash"));
    EXPECT_EQ(boxes(), 1);
    GetMessengerBoundary().Reset();
}

// The GM's end of a chat ("/e") leaves a 150 x 100 box centred on the GM chat window, in a frame whose
// corners are 40 pixels: its text and its OK button both show, the text wholly above the button.
TEST_F(PageWindows, TheGMsEndOfAChatShowsItsTextClearOfItsButton) {
    GetMessengerBoundary().Reset();
    WireMessenger();
    auto* gm = new GMChatGump(100, 50, 400, 300, 7, u"Iris");
    // The chat window's place and size are copied before the message is handled, so the checks
    // below do not need the window to outlive it.
    const int32_t gmX = gm->x;
    const int32_t gmY = gm->y;
    const int32_t gmW = gm->width;
    const int32_t gmH = gm->height;
    HandleMessengerMessage(TestSupport::MessengerMessageBytes(u"/e"));
    GetMessengerBoundary().Reset();
    ASSERT_NE(TopGumpList, nullptr);
    // The kind is asserted before the cast below, which does no check of its own.
    ASSERT_STREQ(TopGumpList->kindName, "OkGump");
    auto* box = static_cast<OkGump*>(TopGumpList);
    EXPECT_EQ(box->width, 150);
    EXPECT_EQ(box->height, 100);
    // The box's centre is put on the window's centre, hence half of 150 and half of 100. For a
    // window of 400 x 300 at 100, 50 that gives 225, 150.
    EXPECT_EQ(box->x, gmX + gmW / 2 - 75);
    EXPECT_EQ(box->y, gmY + gmH / 2 - 50);
    EXPECT_EQ(box->CornerHeight(), 40) << "the sample's frame: a box too small for the usual margins";
    const CButtonGump* ok = box->buttons[kHtmlOk];
    ASSERT_NE(ok, nullptr);
    // The text's rows: every row of the window's own picture that holds a pixel of the text colour.
    const GumpSurface& surface = *box->surfaces[0].surface;
    int32_t first = -1;
    int32_t last = -1;
    // Rows are scanned from the top, so the first hit fixes the upper edge and each later hit
    // moves the lower one down. The pixels are stored row by row, which makes the index y * width
    // + x.
    for (int32_t y = 0; y < surface.height; ++y)
        for (int32_t x = 0; x < surface.width; ++x)
            if (surface.pixels[static_cast<size_t>(y) * surface.width + x] == 1) {
                if (first < 0) first = y;
                last = y;
            }
    // This must stop the test: with no text drawn, both rows stay at -1 and the check against the
    // button would pass for nothing.
    ASSERT_GE(first, 0) << "the text is drawn";
    EXPECT_LT(last, ok->y) << "the text ends above the button";
    EXPECT_GE(ok->y, 0);
    EXPECT_LE(ok->y + ok->height, box->height) << "the button lies inside the box";
    // Nothing of the text is cut: all its lines lie inside the box.
    int textWidth = 0;
    int textHeight = 0;
    int textTop = 0;
    // The text style is shared state, so it is set for the measuring and restored right after it.
    SetUnicodeTextStyle(0);
    MeasureUnicodeTextWrapped(u"The GM has ended this chat session.", box->width - box->CornerWidth(), &textWidth,
                              &textHeight, &textTop);
    RestoreUnicodeTextStyle();
    EXPECT_GT(textHeight, 18) << "more than one line";
    EXPECT_LE(last - first + 1, textHeight);
    // One line counts as 18 pixels. If three lines measure 54, the drawn rows must span 37 to 54;
    // with the last line missing they could span 36 at most.
    EXPECT_GT(last - first + 1, textHeight - 18) << "the last line is drawn";
}

TEST_F(PageWindows, ThePageWindowKeepsItsHistoryAndSaysLeaving) {
    OpenHTMLGump();
    HTMLGump* page = GetHTMLGump();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->width, 640);
    EXPECT_EQ(page->height, 480);
    EXPECT_EQ(page->title, u"LOADING");
    EXPECT_EQ(MessengerCommands(), (std::vector<std::string>{kDefaultPageCommand}));
    OpenHTMLGump();
    EXPECT_EQ(GetHTMLGump(), page) << "at most one page window";

    page->Refresh();
    EXPECT_EQ(page->buttons[kHtmlBack]->disabled, 0);
    // Emptying the queue before each step leaves just that step's commands to compare.
    TestSupport::ClearQueuedMessengerCommands();
    page->OnCommand(kHtmlBack);
    EXPECT_EQ(MessengerCommands(), (std::vector<std::string>{kDefaultPageCommand}));
    EXPECT_EQ(page->buttons[kHtmlBack]->disabled, 1) << "the first Back fetches the default and disables Back";

    TestSupport::ClearQueuedMessengerCommands();
    AddVisitedLink(u"http://127.0.0.1/a.htm");
    AddVisitedLink(u"http://127.0.0.1/b.htm");
    // Three Backs after two links show the switching: a, then b, then a again. The page left by
    // the earlier Back to the default does not come up.
    page->OnCommand(kHtmlBack);
    page->OnCommand(kHtmlBack);
    page->OnCommand(kHtmlBack);
    EXPECT_EQ(MessengerCommands(), (std::vector<std::string>{"1 http://127.0.0.1/a.htm", "1 http://127.0.0.1/b.htm",
                                                             "1 http://127.0.0.1/a.htm"}));

    ShowMessengerPage(u"<TITLE>Mail</TITLE><BODY>You have mail.</BODY>");
    EXPECT_EQ(page->title, u"Mail");
    // Out of the world the closing says nothing (the test is never in the world).
    TestSupport::ClearQueuedMessengerCommands();
    // Deleting the window must also clear the pointer that GetHTMLGump returns, or the next
    // OpenHTMLGump would find a dead window.
    delete page;
    EXPECT_EQ(GetHTMLGump(), nullptr);
    EXPECT_TRUE(MessengerCommands().empty());
}

TEST_F(PageWindows, AMinimisedWindowShowsTheReadIconAndRestoresOnADoubleClick) {
    auto* page = new HTMLGump(40, 40, 320, 200);
    page->Minimize();
    ASSERT_NE(page->minimized, 0);
    // The width is held to at least 1, so the icon keeps an area to click even if its art has no
    // width.
    EXPECT_EQ(page->minimizedWidth, std::max(GumpArtWidth(HTMLBaseGump::kIconArt), 1))
        << "no unread mail: icon 4001";
    // Two full presses and releases at the same point make the double click; the point 1, 1 is
    // counted from the icon's own corner.
    page->OnLeftDown(1, 1);
    page->OnLeftUp(1, 1);
    page->OnLeftDown(1, 1);
    page->OnLeftUp(1, 1);
    EXPECT_EQ(page->minimized, 0);
}

}  // namespace
