// The mail list controls on the sample art, over a small mail table: the title line of each mail state,
// the groups by recipient and sender, an open group's rows, selection (a second click opens, Shift makes a
// range, a click on an open group closes it), scrolling in whole rows, and the address book's rows.
#include "gumps/mail_lists.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "base/wide_text.h"
#include "gump_fixture.h"
#include "gumps/chat_scroll_bar.h"
#include "gumps/gump_boundary.h"
#include "gumps/html_box.h"
#include "gumps/html_layout.h"
#include "gumps/mail_tables.h"
#include "net/messenger_boundary.h"
#include "net/messenger_link.h"
#include "net/messenger_protocol.h"
#include "platform/socket.h"

namespace {

using namespace GumpTest;

bool g_shift = false;

class SampleInstall : public SharedInstall {
public:
    static bool Open() { return OpenWith({}, false); }
};

/// The mail window's stand-in: a chat control that keeps the commands its list asks for.
class Window : public ChatControl {
public:
    Window() : ChatControl(0, 0, 0, nullptr, 1, 500, 400) {}
    void OnCommand(int command) override { commands.push_back(command); }
    std::vector<int> commands;
};

/// A message header of the mail list reply.
std::u16string Header(int id, const char16_t* to, const char16_t* from, int read) {
    // The id line comes first, then named fields, each ended by CR LF. The date is the same in all
    // headers, so it cannot decide the order inside a group, and the subject carries the id so
    // that a row can be recognised.
    return Utf8StringToWide(std::to_string(id)) + u"\r\nTo: " + to + u"\r\nFrom: " + from +
           u"\r\nDate: Tue Mar 14 10:20:30 2006 GMT\r\nSubject: Subject " +
           Utf8StringToWide(std::to_string(id)) + u"\r\nRead: " + Utf8StringToWide(std::to_string(read)) +
           u"\r\n";
}

// UTF-8 allows comparison with plain literals and gives readable failure messages.
std::string Text(const HTMLBox* box) { return WideStringToUtf8(box->EditText()); }

class MailListsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SampleInstall::Open()); }
    static void TearDownTestSuite() { SharedInstall::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("mail lists"));
        g_shift = false;
        GetGumpBoundary().isShiftDown.Claim(
            +[] { return g_shift; }, "mail lists test");
        // The mail tables and MessengerState are global, so what an earlier test left would show
        // up as extra rows. They are emptied before a window or list exists.
        ClearMailMessages();
        ClearMailAddresses();
        window_ = new Window();
        CGump::Attach(window_, nullptr);
    }
    void TearDown() override {
        GetGumpBoundary().isShiftDown.Reset();
        // The gumps go first: an open list refreshes itself when the tables change, so the link
        // and the tables are taken down after the lists that show them.
        DestroyAllGumps();
        DeleteMessengerConnection();
        ClearMailMessages();
        ClearMailAddresses();
        MessengerState = 0;
        screen_.Close();
    }
    /// A link that stands, to a listener of the test's own.
    void Connect() {
        ASSERT_TRUE(listener_.OpenTcp());
        // Port 0 lets the system choose a free one; the connection then asks the listener which it
        // got.
        ASSERT_TRUE(listener_.Listen(Platform::kLoopbackAddress, 0));
        ConnectMessengerTo(Platform::kLoopbackAddress, listener_.LocalPort());
        // The connection advances when it is pumped, so the loop pumps and waits up to 400 x 5 ms,
        // two seconds. The listener accepts nothing itself: the system completes a TCP connection
        // while it waits in the listen queue.
        for (int i = 0; i < 400 && !IsMessengerConnected(); ++i) {
            PumpMessengerConnection();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(IsMessengerConnected());
    }
    /// Three to Rowan (one unread), one to Mira, two from Ash without a recipient; state 2.
    void FillMail() {
        // The quoted names decide the groups: by recipient where there is one, by sender where the
        // To field is empty. Message 2 is the unread one.
        MailListReceived(Header(1, u"\"Rowan\"", u"\"Ash\"", 1) + Header(2, u"\"Rowan\"", u"\"Iris\"", 0) +
                         Header(3, u"\"Rowan\"", u"\"Ash\"", 1) + Header(4, u"\"Mira\"", u"\"Ash\"", 1) +
                         Header(5, u"", u"\"Ash\"", 1) + Header(6, u"", u"\"Ash\"", 1));
        // In state 2, with a standing link, the list shows its rows or says that there are none.
        MessengerState = 2;
    }
    // The list comes back laid out, with rows for what the table holds at that moment. A test that
    // changes the table or the state afterwards calls Refresh().
    HTMLMailList* MakeList() {
        auto* list = new HTMLMailList(window_, window_);
        list->SetLayout(GumpRect{10, 10, 410, 310}, -1, -1, -1);
        return list;
    }
    /// Presses on the middle of a row.
    static void Press(HTMLMailList* list, const CGump* row) {
        // 9 is half of the 18-pixel row height. A press can empty or refill the row arrays, so the
        // tests fetch the row anew for each press.
        list->OnLeftDown(row->x + row->width / 2, row->y + 9);
    }

    Screen screen_;
    Window* window_ = nullptr;
    Platform::Socket listener_;
};

/// How many pixels of a colour the list's title line holds, and how far right the last one lies.
std::pair<int, int> TitlePixels(HTMLMailList* list, uint16_t colour) {
    // Looks at the first row of the area alone, for an exact match of the 16-bit colour. Without a
    // match the result is {0, -1}.
    const GumpSurface& s = *list->surfaces[0].surface;
    int count = 0;
    int right = -1;
    for (int y = list->areaTop; y < list->areaTop + kMailRowHeight; ++y) {
        // Starts at the text's left edge, two pixels into the first column; the width check
        // measures from the same point.
        for (int x = list->fromX + 2; x < list->areaLeft + list->areaWidth; ++x) {
            if (s.At(x, y) != colour) continue;
            ++count;
            right = std::max(right, x);
        }
    }
    return {count, right};
}

HTMLMailList* g_shownList = nullptr;

TEST_F(MailListsTest, AListWaitingForMessagesSaysNotAvailableWhenTheLinkIsLost) {
    HTMLMailList* list = MakeList();
    Connect();
    MessengerState = 1;
    list->Refresh();
    // Proves that the waiting text was really drawn, so its absence at the end means something.
    ASSERT_GT(TitlePixels(list, 0x3DEF).first, 0) << "waiting";
    g_shownList = list;
    // The test does not refresh the list itself after the break. The new title can appear only if
    // losing the link asks for this refresh.
    GetMessengerBoundary().refreshMailIndicators.StandIn([] { g_shownList->Refresh(); });
    // A message longer than the link's buffer breaks the link.
    const std::vector<uint8_t> filler(CGMSSock::kReceiveBufferSize, 0x41);
    GetMessengerLink()->TakeReceived(filler);
    PumpMessengerConnection();
    GetMessengerBoundary().refreshMailIndicators.Reset();
    EXPECT_FALSE(IsMessengerConnected());
    EXPECT_GT(TitlePixels(list, 0x3C00).first, 0) << "not available, in red";
    // The old text is gone, so the title was repainted and not drawn over.
    EXPECT_EQ(TitlePixels(list, 0x3DEF).first, 0);
}

TEST_F(MailListsTest, TheTitleLineShowsTheMailState) {
    HTMLMailList* list = MakeList();
    MessengerState = 2;
    list->Refresh();
    // Refresh() does more than draw: finding no link, it puts the state back from 2 to 0.
    EXPECT_EQ(MessengerState, 0) << "without a link there is no list";
    EXPECT_GT(TitlePixels(list, 0x3C00).first, 0) << "not available, in red";

    // From here on there is a link, so Refresh() leaves the state as each case sets it.
    Connect();
    struct Case {
        const char* name;
        int32_t state;
        uint16_t colour;
        std::u16string text;
    };
    const Case cases[] = {
        {"waiting", 1, 0x3DEF, u"Waiting for messages..."},
        {"being replaced", 3, 0x3DEF, u"Processing..."},
        {"an empty list", 2, 1, u"You have no messages."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessengerState = c.state;
        list->Refresh();
        EXPECT_EQ(MessengerState, c.state);
        // Measures the expected words the way the title is drawn, on one line in the big style.
        // The 1000 leaves ample width.
        HtmlLayout measure(c.text.c_str(), kHtmlPlainText | kHtmlSingleLine | kHtmlNoWrap, 1);
        measure.runs[0].style = kHtmlStyleBig;
        int w = 0;
        int h = 0;
        measure.Measure(1000, &w, &h);
        const auto [count, right] = TitlePixels(list, c.colour);
        EXPECT_GT(count, 0);
        // The last lit pixel lies within the last glyph's advance: the text's own width.
        EXPECT_LE(right - (list->fromX + 2), w);
        // The two bounds tie the picture to the expected words: the last lit pixel may lie up to
        // six pixels short of the measured width, for the blank edge of the last glyph. A much
        // shorter or longer text would fall outside.
        EXPECT_GE(right - (list->fromX + 2), w - 6);
        EXPECT_TRUE(list->groupsAbove.empty());
    }
    FillMail();
    list->Refresh();
    EXPECT_GT(TitlePixels(list, 0x3DEF).first, 0) << "the column titles";
    // Ash, Mira and Rowan.
    EXPECT_EQ(list->groupsAbove.size() + list->groupsBelow.size(), 3u);
}

TEST_F(MailListsTest, GroupsOpenSelectAndOpenTheMessage) {
    Connect();
    FillMail();
    HTMLMailList* list = MakeList();
    EXPECT_EQ(list->fromX, list->areaLeft);
    EXPECT_GT(list->dateX, list->subjectX);
    ASSERT_EQ(list->groupsAbove.size(), 3u) << "nothing open: every group is in the first array";
    // The messages without a recipient come first, under their sender. The table order behind the
    // indexes below is therefore 0 and 1 for Ash, 2 for Mira, and 3 to 5 for Rowan.
    EXPECT_EQ(Text(list->groupsAbove[0]->box), "2 Messages from Ash");
    EXPECT_EQ(Text(list->groupsAbove[1]->box), "1 Message for Mira");
    EXPECT_EQ(Text(list->groupsAbove[2]->box), "3 Messages for Rowan");
    EXPECT_EQ(list->groupsAbove[2]->box->flags, kMailRowBoxFlags | kHtmlAllItalic)
        << "an unread message in it";
    EXPECT_EQ(list->groupsAbove[1]->box->flags, kMailRowBoxFlags);
    // The title line takes the first row, so the third group stands in the fourth: areaTop + 54.
    EXPECT_EQ(list->groupsAbove[2]->y, list->areaTop + 3 * kMailRowHeight) << "below the title line";

    // A click on the closed Rowan group selects its first message and opens it.
    Press(list, list->groupsAbove[2]);
    // The selection is kept as table indexes, not ids or row numbers: Rowan's first message is
    // record 3.
    EXPECT_EQ(list->FirstSelected(), 3);
    EXPECT_EQ(list->LastSelected(), 3);
    ASSERT_EQ(list->messageRows.size(), 3u);
    // The first array holds the groups up to and including the open one. Rowan's is the last
    // group, so nothing is left for the array below.
    ASSERT_EQ(list->groupsAbove.size(), 3u);
    EXPECT_TRUE(list->groupsBelow.empty());
    EXPECT_EQ(list->groupsAbove[2]->expanded, 1);
    HTMLMailHeader* first = list->messageRows[0];
    EXPECT_EQ(first->selected, 1);
    EXPECT_EQ(first->boxes[0]->inverted, 1);
    EXPECT_EQ(Text(first->boxes[0]), "Ash");
    EXPECT_EQ(Text(first->boxes[1]), "Subject 1");
    EXPECT_EQ(Text(first->boxes[2]), "3/14/06");
    // A row's boxes are placed relative to the row, which is why areaLeft is taken off.
    EXPECT_EQ(first->boxes[0]->x, list->fromX + 30 - list->areaLeft);
    // The sender's box ends two pixels before the subject column, so a long name cannot run into
    // the subject.
    EXPECT_EQ(first->boxes[0]->x + first->boxes[0]->width, list->subjectX - list->areaLeft - 2);
    EXPECT_EQ(list->messageRows[1]->boxes[1]->flags, kMailRowBoxFlags | kHtmlAllItalic) << "the unread one";
    EXPECT_EQ(list->messageRows[1]->selected, 0);
    // Opening a group and selecting its first message does not yet open the message.
    EXPECT_TRUE(window_->commands.empty());

    // The same message again: the window opens it.
    Press(list, list->messageRows[0]);
    EXPECT_EQ(window_->commands, std::vector<int>{kMailOpenCommand});

    // Shift on the last, then Shift on a message above the first: ranges.
    g_shift = true;
    // Record 3 is still selected and the last row is record 5, so the range becomes 3 to 5.
    Press(list, list->messageRows[2]);
    EXPECT_EQ(list->FirstSelected(), 3);
    EXPECT_EQ(list->LastSelected(), 5);
    // Narrows the selection to record 4, so the next Shift press, on record 3, lies above it and
    // extends the range upwards.
    list->Select(4);
    Press(list, list->messageRows[0]);
    EXPECT_EQ(list->FirstSelected(), 3);
    EXPECT_EQ(list->LastSelected(), 4) << "the old first became the last";
    EXPECT_EQ(list->SelectedMessages(), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(list->messageRows[2]->selected, 0);
    g_shift = false;

    // A click on the open group closes it.
    Press(list, list->groupsAbove[2]);
    // -1 stands for no selection.
    EXPECT_EQ(list->FirstSelected(), -1);
    EXPECT_TRUE(list->messageRows.empty());

    // Opening the first group puts the later groups in the third array.
    list->Select(0);
    // Record 0 is Ash's, in the first group: one group up to the open one, its two messages, and
    // two groups after it.
    EXPECT_EQ(list->groupsAbove.size(), 1u);
    EXPECT_EQ(list->messageRows.size(), 2u);
    EXPECT_EQ(list->groupsBelow.size(), 2u);
    // Still the one command from the second press: the ranges, the closing and Select() sent none.
    EXPECT_EQ(window_->commands.size(), 1u);
}

TEST_F(MailListsTest, TheScrollRangeCountsEveryRowInWholeRows) {
    Connect();
    std::u16string list15;
    for (int i = 1; i <= 15; ++i) {
        // Adding 100 gives every name three digits, so the order by name is the order by number;
        // "R2" would sort after "R10". Each recipient has one message, so group and message
        // indexes agree.
        const std::u16string to = u"\"R" + Utf8StringToWide(std::to_string(100 + i)) + u"\"";
        list15 += Header(i, to.c_str(), u"\"Ash\"", 1);
    }
    MailListReceived(list15);
    MessengerState = 2;
    HTMLMailList* list = MakeList();
    // A small area with round edges, set directly. The title takes 40 to 58, and ten rows of 18
    // end at 238; an eleventh would pass 240.
    list->areaTop = 40;
    list->areaBottom = 240;
    list->Refresh();
    EXPECT_EQ(list->contentHeight, 90) << "15 x 18 + 40 - 240 + 18 = 88, raised to whole rows";
    EXPECT_EQ(list->groupsAbove.size(), 10u) << "only the rows wholly inside the area below the title";
    EXPECT_EQ(list->groupsAbove.front()->y, 58);
    EXPECT_EQ(list->groupsAbove.back()->y + kMailRowHeight, 238);
    list->SetScroll(25);
    // Rounded down to a whole row: 25 becomes 18.
    EXPECT_EQ(list->scrollY, 18);
    // One row scrolled away, so the second group, with message index 1, is on top.
    EXPECT_EQ(list->groupsAbove.front()->firstMessage, 1);
    list->SetScroll(1000);
    // Held at the end of the range.
    EXPECT_EQ(list->scrollY, 90);
    list->OnBarArrow(0, list->scrollBar);
    // One arrow step is one row: 90 - 18.
    EXPECT_EQ(list->scrollY, 72);
    list->OnBarThumbMoved(1, 2, list->scrollBar);
    // The thumb counts rows, not pixels: 2 x 18 = 36.
    EXPECT_EQ(list->scrollY, 36);

    // Removing index 0 each time takes the front message, because the rest move up; five remain.
    for (int i = 1; i <= 10; ++i)
        RemoveMailMessage(0);
    list->Refresh();
    // 5 x 18 + 40 - 240 + 18 is negative, and the range is held at 1. The old offset of 36 falls
    // back to 0 with it.
    EXPECT_EQ(list->contentHeight, 1) << "five rows fit";
    EXPECT_EQ(list->scrollY, 0);
}

TEST_F(MailListsTest, TheAddressBookShowsNamesWithPlacesAndSelects) {
    // The character 1 before a place marks a group: "Staff" moves to the front and is shown
    // without its place. The others follow by name, whatever order they arrived in.
    AddressListReceived(
        u"<2@m> \"Iris\" (Tailor)\r\n<3@m> \"Ash\" (Smith)\r\n<4@m> \"Staff\" (\x01staff)\r\n"
        u"<5@m> \"Moss\"\r\n.\r\n");
    auto* book = new HTMLAddressList(window_, window_, 1);
    book->SetLayout(GumpRect{5, 5, 305, 205});
    ASSERT_EQ(book->rows.size(), 4u);
    const char* texts[] = {"Staff", "Ash (Smith)", "Iris (Tailor)", "Moss"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Text(book->rows[i]->box), texts[i]) << i;
    // Unlike the mail list, the book has no title line, so its first row starts at the top of the
    // area.
    EXPECT_EQ(book->rows[0]->y, book->areaTop);
    EXPECT_EQ(book->rows[1]->box->x, 2);
    // The text box is inset two pixels on either side.
    EXPECT_EQ(book->rows[1]->box->width, book->rows[1]->width - 4);
    // All four rows fit, and the range is then 1, as in the mail list.
    EXPECT_EQ(book->contentHeight, 1);
    book->OnLeftDown(book->rows[2]->x + 5, book->rows[2]->y + 5);
    EXPECT_EQ(book->Selected(), 2);
    EXPECT_EQ(book->rows[2]->selected, 1);
    EXPECT_EQ(book->rows[2]->box->inverted, 1);
    EXPECT_EQ(book->rows[1]->selected, 0);
    // A new book refreshes the open list.
    ResetMailAddresses();
    AddressListReceived(u"<3@m> \"Ash\" (Smith)\r\n");
    // The test calls no refresh: the open book has to rebuild its rows when the new entries
    // arrive. Index 2 would now lie outside them.
    EXPECT_EQ(book->rows.size(), 1u);
    EXPECT_EQ(book->Selected(), -1) << "the selection is gone with its entry";
}

}  // namespace
