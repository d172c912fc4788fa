// The chat windows on the sample install: the layouts from their worked values, the prompt dialog's ways of
// ending and what it reports, the channel chooser, the chat window's member list, command menu and
// minimised image, the GM chat window's session commands and translated lines, and their pixels on a
// headless screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/call_report.h"
#include "base/wide_text.h"
#include "chat/channel_chat.h"
#include "chat/channel_select_gump.h"
#include "chat/chat_boundary.h"
#include "chat/chat_dialog.h"
#include "chat/chat_gump.h"
#include "chat/chat_options.h"
#include "chat/chat_state.h"
#include "chat/chat_window_layout.h"
#include "chat/client_language.h"
#include "chat/gm_chat_gump.h"
#include "frame/boundary_wiring.h"
#include "frontend/frontend_boundary.h"
#include "game_windows/game_window_boundary.h"
#include "gump_fixture.h"
#include "gumps/button_gump.h"
#include "gumps/chat_pulldown.h"
#include "gumps/chat_scroll_bar.h"
#include "gumps/chat_text_box.h"
#include "gumps/desktop_layout.h"
#include "gumps/gump_manager.h"
#include "gumps/menu_bar_height.h"
#include "net/messenger_link.h"
#include "platform/clock.h"
#include "render/back_buffer.h"
#include "render/render_boundary.h"
#include "server_windows/resize_gump.h"
#include "server_windows/server_window_boundary.h"
#include "support/messenger_wire.h"

namespace {

using namespace GumpTest;

// Distinct colours, so that a pixel tells which box or line it belongs to.
constexpr uint16_t kListBackground = Rgb(2, 2, 6);
// The names' colours differ from each other and from the backgrounds, so finding one colour in a
// rectangle shows which status a line was drawn with.
constexpr uint16_t kListName = Rgb(20, 20, 20);
constexpr uint16_t kSelectedName = Rgb(31, 16, 0);
constexpr uint16_t kOpsName = Rgb(0, 31, 0);
constexpr uint16_t kMutedName = Rgb(12, 12, 12);
constexpr uint16_t kMenuBackground = Rgb(4, 0, 8);
constexpr uint16_t kInputBackground = Rgb(1, 6, 1);
constexpr uint16_t kDialogBackground = Rgb(6, 1, 1);
constexpr uint16_t kTextBackground = Rgb(1, 1, 9);
constexpr uint16_t kConferenceBackground = Rgb(9, 9, 1);

/// The sample art as the worked values have it: strips 8 thick, arrows 16 x 16, buttons 16 x 16, the
/// confirm button 40 x 20 and the grip 12 x 12.
constexpr ChatArtSizes kSampleArt = {8, 8, 16, 16, 16, 16, 16, 40, 20, 12, 12};

// The recorders are plain globals because the observer and the clock are passed as bare function
// pointers, which cannot carry a fixture. SetUp empties or resets them, so nothing crosses from
// one test to the next.
std::vector<CallReport> g_calls;
void RecordCall(const CallReport& call) { g_calls.push_back(call); }
// The queue is read without being emptied, so each later check lists the earlier commands again
// before the new one.
std::vector<std::string> MessengerCommands() { return TestSupport::QueuedMessengerCommands(); }

std::vector<std::string> g_systemLines;
// Time moves only when a test changes this value, which makes the double-click test independent of
// how fast it runs.
uint32_t g_now = 1000;
uint32_t Now() { return g_now; }
// SetClockOverride gets this object's address, so it has to outlive each test; at namespace scope
// it lasts for the whole run.
const Platform::ClockOverride kClock = {Now, nullptr, nullptr};

class ChatInstall : public SharedInstall {
public:
    static bool Open() { return OpenWith({}, true); }
};

/// What every recorder heard, kept past the recorder's own end.
std::vector<std::string> g_reports;

/// A parent that records what a dialog tells it.
class Recorder : public ChatControl {
public:
    // The parent is 300 x 200 and has no parent of its own; a test attaches it to the desktop
    // before giving it a dialog.
    Recorder() : ChatControl(0, 0, 0, nullptr, 1, 300, 200) {}
    void OnDialogCancelled(CGump*) override { Report("cancelled"); }
    // The second text is null when the dialog has one prompt, so a name alone reads "committed
    // Lounge". With two prompts the texts would be joined by a bar, as in "committed Lounge|pw".
    void OnDialogCommitted(CGump*, const char16_t* first, const char16_t* second) override {
        Report("committed " + WideStringToUtf8(first) +
               (second != nullptr ? "|" + WideStringToUtf8(second) : ""));
    }
    // Each report goes to two places: the member list serves tests whose parent is still alive,
    // the global one the test that deletes the parent and can no longer read its members.
    void Report(const std::string& text) {
        reports.push_back(text);
        g_reports.push_back(text);
    }
    std::vector<std::string> reports;
};

// Copies the line texts in list order, so the result stays valid after the box or its window has
// been destroyed.
std::vector<std::u16string> Texts(const ChatTextBox* box) {
    std::vector<std::u16string> texts;
    for (const ChatLine& line : box->Lines())
        texts.push_back(line.text);
    return texts;
}

// Sends one key per UTF-16 unit to the window itself, not to an input box, so the text lands in
// whichever input the window currently gives its keys to.
void Type(CGump* gump, const std::u16string& text) {
    for (const char16_t unit : text)
        gump->OnKey(unit);
}

class ChatWindows : public testing::Test {
protected:
    // The install is opened once for the whole suite and shared; everything a test may change is
    // put back by SetUp and TearDown instead.
    static void SetUpTestSuite() { ASSERT_TRUE(ChatInstall::Open()); }
    static void TearDownTestSuite() { SharedInstall::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("chat windows"));
        // The language code comes back as the tag of a translated GM chat line, so the translation
        // test depends on this value.
        SetClientLanguageCode("enu");
        ChatColorUserListBackground = kListBackground;
        ChatColorName = kListName;
        ChatColorSelfName = kSelectedName;
        ChatColorOpsName = kOpsName;
        ChatColorMutedName = kMutedName;
        ChatColorCommandMenuBackground = kMenuBackground;
        ChatColorInputBackground = kInputBackground;
        ChatColorDialogBackground = kDialogBackground;
        ChatColorTextBackground = kTextBackground;
        ChatColorConferenceMenuBackground = kConferenceBackground;
        ChatChannelList = {u"General", u"Trade", u"Help"};
        ChatChannelName = u"General";
        // Forgets the remembered window places, so a chat window opens at its default place unless
        // the test writes a record first.
        ResetDesktopState();
        g_calls.clear();
        g_systemLines.clear();
        SetCallReportObserver(RecordCall);
        // Stands in for the on-screen text call and keeps only the text, which lets the join test
        // read the message that would have been shown to the player. TearDown puts the slot back.
        GetRenderBoundary().showUnicodeBark.StandIn(
            [](const char16_t* text, uint16_t, uint16_t, const char*) {
                g_systemLines.push_back(WideStringToUtf8(text));
            });
        g_now = 1000;
        Platform::SetClockOverride(&kClock);
        // An unconnected link keeps the commands the windows send.
        CreateMessengerConnection();
    }
    // The order matters: a GM chat window queues its closing command when it is destroyed, so the
    // windows go while the messenger connection and the boundary slots are still there. The
    // screen, opened first in SetUp, is closed last.
    void TearDown() override {
        DestroyAllGumps();
        DeleteMessengerConnection();
        Platform::SetClockOverride(nullptr);
        SetCallReportObserver(nullptr);
        GetRenderBoundary().showUnicodeBark.Reset();
        GetChatBoundary().Reset();
        // The resize grips' wiring claims slots of these tables too.
        GetFrontEndBoundary().Reset();
        GetServerWindowBoundary().Reset();
        GetGameWindowBoundary().Reset();
        // Also clears the mark that the chat name has been asked for, so each test begins like a
        // new login.
        ResetChatState();
        ChatChannelName.clear();
        screen_.Close();
    }
    // Draws the gumps over the whole screen and copies the pixels out. The copy does not follow
    // later changes, so a test that alters a window has to take a new frame.
    std::vector<uint16_t> Frame() {
        DrawGumpLayer(GumpRect{0, 0, kW, kH}, true);
        std::vector<uint16_t> shown;
        EXPECT_TRUE(screen_.ReadBack(shown));
        return shown;
    }
    // The frame is stored row by row, kW pixels to a row: on the 800 wide screen the point (500,
    // 20) is element 20 * 800 + 500 = 16500. The point has to lie on the screen, as nothing here
    // checks it.
    static uint16_t At(const std::vector<uint16_t>& frame, int x, int y) {
        return frame[static_cast<size_t>(y) * kW + static_cast<size_t>(x)];
    }
    /// Whether any pixel of the screen rectangle has the colour.
    static bool Holds(const std::vector<uint16_t>& frame, int left, int top, int w, int h, uint16_t colour) {
        // The right and bottom edges are exclusive. One matching pixel is enough for true, so a
        // false answer means that the whole rectangle lacks the colour.
        for (int y = top; y < top + h; ++y)
            for (int x = left; x < left + w; ++x)
                if (At(frame, x, y) == colour) return true;
        return false;
    }
    /// A left press and release at a point of a window, as the mouse handlers deliver them.
    static void Click(CGump* gump, int px, int py) {
        // The coordinates are relative to the window, not to the screen. Both events go straight
        // to the given gump, without a hit test to choose the target.
        gump->OnLeftDown(px, py);
        gump->OnLeftUp(px, py);
    }
    Screen screen_;
};

// ---- Layouts ----

TEST(ChatWindowLayouts, FollowTheWorkedValues) {
    {
        SCOPED_TRACE("a dialog with one prompt");
        const ChatDialogLayout d = LayOutChatDialog(kSampleArt, 18, false, 40, 0);
        // The height adds up from the top: edge 8, title 18, strip 8, prompt 18, strip 8, buttons
        // 20, edge 8, which makes 88.
        EXPECT_EQ(d.height, 88);
        ASSERT_EQ(d.stripCount, 6);
        // Strips 0 and 1 are the top and bottom edges, and the dividers follow from index 4, so
        // the indices are listed here in the order 0, 4, 5, 1 to read from top to bottom.
        EXPECT_EQ((std::vector<int32_t>{d.strips[0].y, d.strips[4].y, d.strips[5].y, d.strips[1].y}),
                  (std::vector<int32_t>{0, 26, 52, 80}));
        EXPECT_EQ(d.title, (ChatPlace{8, 8, 184, 18}));
        EXPECT_EQ(d.firstLabel, (ChatPlace{8, 34, 40, 18}));
        // The input begins where the 40 wide label ends, 8 + 40 = 48, and runs to the right side
        // strip at 192, which leaves 144.
        EXPECT_EQ(d.firstInput, (ChatPlace{48, 34, 144, 18}));
        // The buttons are placed from the right: 200 - 8 - 16 = 176 for cancel, then 176 - 40 =
        // 136 for confirm, with no gap between them.
        EXPECT_EQ(d.cancelX, 176);
        EXPECT_EQ(d.confirmX, 136);
        EXPECT_EQ(d.buttonY, 60);
        // The side strip fills the space between the top and bottom edges: 88 - 2 * 8 = 72.
        EXPECT_EQ(d.strips[3], (ChatStrip{true, 192, 8, 72}));
    }
    {
        SCOPED_TRACE("a dialog with two prompts");
        const ChatDialogLayout d = LayOutChatDialog(kSampleArt, 18, true, 40, 60);
        // The second prompt adds a text row and a strip, 18 + 8 = 26, so 88 becomes 114 and the
        // buttons move down from 60 to 86.
        EXPECT_EQ(d.height, 114);
        ASSERT_EQ(d.stripCount, 7);
        EXPECT_EQ(d.strips[6].y, 78);
        EXPECT_EQ(d.secondLabel, (ChatPlace{8, 60, 60, 18}));
        EXPECT_EQ(d.buttonY, 86);
        int32_t x = 0, y = 0;
        // Without a parent the dialog is centred in a 640 x 480 area: (640 - 200) / 2 = 220 and
        // (480 - 114) / 2 = 183.
        PlaceChatDialog(false, 0, 0, d.height, x, y);
        EXPECT_EQ(x, 220);
        EXPECT_EQ(y, 183);
    }
    {
        SCOPED_TRACE("the chat window, 400 x 300");
        const ChatGumpLayout c = LayOutChatGump(kSampleArt, 400, 300, 120);
        // The list height is measured from the bottom of the window, so the divider stands at 300
        // - 120 = 180.
        EXPECT_EQ(c.divider, 180);
        EXPECT_EQ((std::vector<int32_t>{c.strips[0].y, c.strips[4].y, c.strips[5].y, c.strips[1].y}),
                  (std::vector<int32_t>{0, 24, 180, 292}));
        EXPECT_EQ(c.commandLine, (ChatPlace{24, 8, 344, 16}));
        EXPECT_EQ(c.minimise.x, 360);
        EXPECT_EQ(c.close.x, 376);
        EXPECT_EQ(c.conference, (ChatPlace{8, 32, 384, 16}));
        // The bar and the member list share the rows from 48 to the divider, 180 - 48 = 132. The
        // bar takes the 16 pixels after the left edge and the list starts where it ends, at 24.
        EXPECT_EQ(c.scrollBar, (ChatPlace{8, 48, 16, 132}));
        EXPECT_EQ(c.members, (ChatPlace{24, 48, 368, 132}));
        // The input fills what is left below the divider strip: from 180 + 8 = 188 down to the
        // bottom edge at 292, so 104 high.
        EXPECT_EQ(c.input, (ChatPlace{8, 188, 384, 104}));
        // The grip sits in the inner corner: 400 - 8 - 12 = 380 across and 300 - 8 - 12 = 280
        // down, over the end of the input area.
        EXPECT_EQ(c.grip, (ChatPlace{380, 280, 12, 12}));
        EXPECT_EQ(c.pulldown.y, 24);
    }
    {
        SCOPED_TRACE("the chat window at its least size: the divider stays at 90");
        const ChatGumpLayout c = LayOutChatGump(kSampleArt, 93, 98, 120);
        // 98 - 120 would put the divider above the window, so the lower limit of 90 applies. The
        // input then starts at 98, where no room is left, and its height is held at 1 instead of
        // going negative.
        EXPECT_EQ(c.divider, 90);
        EXPECT_EQ(c.input, (ChatPlace{8, 98, 77, 1}));
    }
    {
        SCOPED_TRACE("a list height of 150 read from the layout");
        EXPECT_EQ(LayOutChatGump(kSampleArt, 400, 300, 150).divider, 150);
    }
    {
        SCOPED_TRACE("the GM chat window, 640 x 480");
        const GMChatLayout g = LayOutGMChat(kSampleArt, 640, 480);
        // The title stops at 600, which leaves 32 pixels before the right side strip at 632, the
        // width of two 16 wide buttons.
        EXPECT_EQ(g.title, (ChatPlace{8, 8, 592, 16}));
        EXPECT_EQ(g.scrollBar, (ChatPlace{8, 32, 18, 328}));
        // The conversation starts after the 18 wide bar, 8 + 18 = 26, and ends at 360. The divider
        // strip takes the next 8 pixels, so the input begins at 368.
        EXPECT_EQ(g.conversation, (ChatPlace{26, 32, 606, 328}));
        EXPECT_EQ(g.input, (ChatPlace{8, 368, 624, 104}));
    }
}

TEST_F(ChatWindows, TheSampleArtHasTheWorkedSizes) {
    // Ties the constants of the layout test to the art in the install. If the sample art changes,
    // this test fails and shows that the worked values need new numbers.
    const ChatArtSizes art = ReadChatArtSizes();
    EXPECT_EQ(art.edgeHeight, kSampleArt.edgeHeight);
    EXPECT_EQ(art.sideWidth, kSampleArt.sideWidth);
    EXPECT_EQ(art.arrowWidth, kSampleArt.arrowWidth);
    EXPECT_EQ(art.arrowHeight, kSampleArt.arrowHeight);
    EXPECT_EQ(art.closeWidth, kSampleArt.closeWidth);
    EXPECT_EQ(art.minimiseWidth, kSampleArt.minimiseWidth);
    EXPECT_EQ(art.confirmWidth, kSampleArt.confirmWidth);
    EXPECT_EQ(art.confirmHeight, kSampleArt.confirmHeight);
}

// ---- The prompt dialog ----

TEST_F(ChatWindows, ADialogReportsOnceByTheWayItEnds) {
    // Each case ends a fresh dialog in its own way after the same text has been typed. The list of
    // reports is compared whole, so a second report, such as a cancel sent on destruction after a
    // commit, would fail the case.
    struct Case {
        const char* name;
        void (*end)(ChatDialog*);
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {"Enter in the input confirms", [](ChatDialog* d) { d->OnKey(13); }, {"committed Lounge"}},
        {"the confirm button confirms",
         [](ChatDialog* d) {
             // The button acts on a complete press and release, and the dialog is destroyed in the
             // course of it, so the dialog must not be used after this pair.
             d->confirmButton->OnLeftDown(1, 1);
             d->confirmButton->OnLeftUp(1, 1);
         },
         {"committed Lounge"}},
        {"the cancel button cancels",
         [](ChatDialog* d) {
             d->cancelButton->OnLeftDown(1, 1);
             d->cancelButton->OnLeftUp(1, 1);
         },
         {"cancelled"}},
        {"a right-button release cancels", [](ChatDialog* d) { d->OnRightUp(5, 5); }, {"cancelled"}},
        {"closed any other way counts as cancelled", [](ChatDialog* d) { delete d; }, {"cancelled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* parent = new Recorder();
        CGump::Attach(parent, nullptr);
        // The null second label makes this a dialog with one prompt, so a commit passes a null
        // second text.
        auto* dialog = new ChatDialog(parent, -1, u"Create a channel:", u"Name:", nullptr);
        EXPECT_EQ(FocusGump, dialog) << "the dialog takes the keys";
        Type(dialog, u"Lounge");
        c.end(dialog);
        EXPECT_EQ(parent->reports, c.reports);
        // The dialog was the only chat control given to this parent, so a first child of that kind
        // would mean it is still attached.
        EXPECT_EQ(parent->firstChild != nullptr && parent->firstChild->IsChatControl(), false)
            << "the dialog is gone";
        delete parent;
    }
}

TEST_F(ChatWindows, ADialogEndingWithItsParentReportsNothing) {
    // A parent closing under its dialog is in its own destruction: the dialog tells it nothing.
    g_reports.clear();
    // The parent's own list dies with it, so the check after the delete reads the global one.
    auto* parent = new Recorder();
    CGump::Attach(parent, nullptr);
    new ChatDialog(parent, -1, u"Create a channel:", u"Name:", nullptr);
    delete parent;
    EXPECT_TRUE(g_reports.empty());
    // The chooser closes under an open create dialog (a join notice does that): no report, no focus left.
    CreateChannelSelectGump(50, 50, 350, 400);
    OnChannelCreate(g_channelSelectGump);
    // The create dialog has taken the focus from the chooser, so these keys go to the name input
    // and the chooser is closed over unfinished text.
    Type(FocusGump, u"Lounge");
    CloseChannelSelectGump();
    EXPECT_FALSE(IsChannelSelectGumpOpen());
    // The focus pointed at the dialog that went with its parent; left as it was, the next key
    // would go to a destroyed window.
    EXPECT_EQ(FocusGump, nullptr);
}

TEST_F(ChatWindows, ALowerReleaseFocusesTheSecondInput) {
    auto* dialog = new ChatDialog(nullptr, 4, u"Create a channel:", u"Name:", u"Password:");
    EXPECT_EQ(dialog->x, 220);
    EXPECT_EQ(dialog->y, 183);
    // Pixels: the title over the dialog background, the confirm face left of the cancel face on one row.
    const std::vector<uint16_t> frame = Frame();
    // The point (180, 10) lies inside the title box, which covers 8 to 192 across and 8 to 26
    // down, but to the right of the title's text, so the background shows.
    EXPECT_EQ(At(frame, 220 + 180, 183 + 10), kDialogBackground);
    const uint16_t confirmFace = Rgb(10, 12, 20);
    EXPECT_EQ(At(frame, 220 + 136 + 2, 183 + 86 + 2), confirmFace);
    EXPECT_EQ(At(frame, 220 + 176 + 2, 183 + 86 + 2), confirmFace);
    // Two pixels left of 136 is outside the confirm button, which pins its left edge and not just
    // its presence.
    EXPECT_NE(At(frame, 220 + 136 - 2, 183 + 86 + 2), confirmFace);
    // Both releases use the same x and differ only in height. The second input is filled first, so
    // the texts can only end up right if the focus follows the release and not the order of
    // typing.
    dialog->OnLeftUp(20, dialog->secondInput->y + 2);
    Type(dialog, u"pw");
    dialog->OnLeftUp(20, dialog->firstInput->y + 2);
    Type(dialog, u"Lounge");
    EXPECT_EQ(std::u16string(dialog->firstInput->GetInputText().c_str()), u"Lounge");
    EXPECT_EQ(std::u16string(dialog->secondInput->GetInputText().c_str()), u"pw");
}

// ---- The chooser ----

TEST_F(ChatWindows, TheChooserListsTheChannelsAndMarksTheSelection) {
    CreateChannelSelectGump(50, 50, 350, 400);
    ASSERT_TRUE(IsChannelSelectGumpOpen());
    ChannelSelectGump* chooser = g_channelSelectGump;
    EXPECT_EQ(Texts(chooser->list), (std::vector<std::u16string>{u"General", u"Trade", u"Help"}));
    // The places are relative to the chooser, which itself stands at (50, 50); the pixel checks
    // below add the two. The bar follows one pixel after the list, 70 + 195 + 1 = 266.
    EXPECT_EQ((std::vector<int32_t>{chooser->list->x, chooser->list->y, chooser->list->width,
                                    chooser->list->height}),
              (std::vector<int32_t>{70, 70, 195, 200}));
    EXPECT_EQ(chooser->bar->x, 266);
    // Two picks in a row are needed to see that the second one also restores the line marked by
    // the first.
    chooser->OnLinePicked(CWideString(u"Trade"), chooser->list);
    chooser->OnLinePicked(CWideString(u"Help"), chooser->list);
    EXPECT_EQ(chooser->selected, u"Help");
    EXPECT_EQ(chooser->list->Lines()[1].colour, kListName) << "the earlier pick gets the list colour back";
    EXPECT_EQ(chooser->list->Lines()[2].colour, kSelectedName);
    // Pixels: the selected name's ink shows in the list; the other names in theirs.
    const std::vector<uint16_t> frame = Frame();
    EXPECT_TRUE(Holds(frame, 50 + 70, 50 + 70, 195, 200, kSelectedName));
    EXPECT_TRUE(Holds(frame, 50 + 70, 50 + 70, 195, 200, kListName));
    // This point is near the bottom right corner of the 195 x 200 list, clear of the three short
    // names at its top.
    EXPECT_EQ(At(frame, 50 + 70 + 190, 50 + 70 + 190), kListBackground);
    // The channel goes: so does the selection.
    RemoveChannelSelectLine(u"Help");
    EXPECT_EQ(chooser->selected, u"");
    AddChannelSelectLine(u"Lounge");
    EXPECT_EQ(Texts(chooser->list).back(), u"Lounge");
}

TEST_F(ChatWindows, TheChooserButtonsEdgeCases) {
    {
        SCOPED_TRACE("join without a selection: the message, the chooser stays");
        CreateChannelSelectGump(50, 50, 350, 400);
        // The chooser left open by this block is the one the next block joins from, so the two
        // have to stay in this order.
        OnChannelJoin(g_channelSelectGump);
        EXPECT_TRUE(IsChannelSelectGumpOpen());
        EXPECT_EQ(g_systemLines, (std::vector<std::string>{"Please select a channel to join."}));
    }
    {
        SCOPED_TRACE("join with a selection closes it");
        g_channelSelectGump->OnLinePicked(CWideString(u"Trade"), g_channelSelectGump->list);
        OnChannelJoin(g_channelSelectGump);
        EXPECT_FALSE(IsChannelSelectGumpOpen());
    }
    {
        SCOPED_TRACE("leave without a current channel still closes it");
        // SetUp names a current channel, so it has to be removed to reach the case of leaving
        // without one.
        ChatChannelName.clear();
        CreateChannelSelectGump(50, 50, 350, 400);
        OnChannelLeave(g_channelSelectGump);
        EXPECT_FALSE(IsChannelSelectGumpOpen());
    }
    {
        SCOPED_TRACE("create opens the name dialog over the chooser");
        CreateChannelSelectGump(50, 50, 350, 400);
        OnChannelCreate(g_channelSelectGump);
        auto* dialog = dynamic_cast<ChatDialog*>(FocusGump);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->parent, g_channelSelectGump);
        // A dialog with a parent is centred in it, in the parent's own coordinates: (350 - 200) /
        // 2 = 75 and (400 - 88) / 2 = 156.
        EXPECT_EQ(dialog->x, 75);
        EXPECT_EQ(dialog->y, 156);
        EXPECT_EQ(dialog->id, -1);
        EXPECT_EQ(Texts(dialog->titleBox), (std::vector<std::u16string>{u"Create a channel:"}));
    }
    {
        SCOPED_TRACE("a right-button release closes the chooser");
        // The create dialog is still open as a child here, so this also closes the chooser with a
        // dialog over it.
        g_channelSelectGump->OnRightUp(10, 10);
        EXPECT_FALSE(IsChannelSelectGumpOpen());
    }
}

TEST_F(ChatWindows, TheLoginsFirstChatPressAlsoAsksTheChatName) {
    OpenChannelSelectFromMenu(50, 50, 350, 400);
    auto* dialog = dynamic_cast<ChatDialog*>(FocusGump);
    ASSERT_NE(dialog, nullptr);
    // The name dialog belongs to the desktop and not to the chooser, so it is placed like any
    // dialog without a parent: (480 - 88) / 2 = 196 for one prompt.
    EXPECT_EQ(dialog->parent, nullptr);
    EXPECT_EQ(dialog->x, 220);
    EXPECT_EQ(dialog->y, 196);
    EXPECT_EQ(Texts(dialog->titleBox), (std::vector<std::u16string>{u"Choose your chat name:"}));
    // The dialog is deleted on its own because closing the chooser does not take it along; left
    // open, it would still hold the focus at the next check.
    delete dialog;
    CloseChannelSelectGump();
    OpenChannelSelectFromMenu(50, 50, 350, 400);
    EXPECT_EQ(dynamic_cast<ChatDialog*>(FocusGump), nullptr) << "the second press asks nothing";
    // The mark that the name was asked for lives in the chat state and not in the chooser, so
    // closing and opening the chooser alone does not bring the question back.
    ResetChatState();
    CloseChannelSelectGump();
    OpenChannelSelectFromMenu(50, 50, 350, 400);
    EXPECT_NE(dynamic_cast<ChatDialog*>(FocusGump), nullptr) << "a new login asks again";
}

// ---- The chat window ----

TEST_F(ChatWindows, TheChatWindowOpensWhereTheLayoutHadIt) {
    // Without a remembered place, the join of world entry opens it at the top right corner below the menu
    // bar, right of the player standing at the 800 x 600 view's centre (a tile's width beside the centre
    // stays free for the figure), 400 pixels wide where the screen has the room.
    const struct {
        const char* what;
        int32_t screenWidth;
        std::vector<int32_t> place;
    } cases[] = {
        {"800 x 600: narrower, so as to leave the player free", kW, {kW / 2 + 44, kMenuBarHeight, kW / 2 - 44, 300}},
        {"a screen wider than the view: at the right edge", 1024, {1024 - 400, kMenuBarHeight, 400, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetScreenSize(c.screenWidth, kH);
        // Closing the window leaves its place in the desktop record, so the record has to be
        // emptied for the next case to get the default place again. At 800 wide that is x = 444
        // and width 356, at 1024 wide x = 624 and width 400.
        ResetDesktopState();
        HandleChatMessage(1009, "enu", u"General", u"");
        ASSERT_TRUE(IsChatGumpOpen());
        EXPECT_EQ((std::vector<int32_t>{g_chatGump->x, g_chatGump->y, g_chatGump->width, g_chatGump->height}),
                  c.place);
        CloseChatGump();
    }
    // The screen size is global and the pixel tests count on kW by kH, so it is put back before
    // going on.
    SetScreenSize(kW, kH);
    ResetDesktopState();
    HandleChatMessage(1009, "enu", u"General", u"");
    ASSERT_TRUE(IsChatGumpOpen());
    EXPECT_EQ(g_chatGump->listHeight, 120);
    EXPECT_EQ(g_chatGump->input->y, 188);
    EXPECT_EQ(GetDesktopState().chat.open, 1);
    CloseChatGump();
    EXPECT_EQ(GetDesktopState().chat.open, 0);
    // This is a reference to the live record, so the assignment is what the next opening reads.
    // The fifth value, 150, is the list height and gives the divider 300 - 150 = 150.
    DesktopPlacement& place = GetDesktopState().chat;
    place = {30, 40, 400, 300, 150, 0, 1, true};
    OpenChatGump();
    EXPECT_EQ(g_chatGump->x, 30);
    EXPECT_EQ(g_chatGump->layout.divider, 150);
    // At this size the divider is held at 90, which is less than the stored list height asks for.
    // The record keeps 150 and not the limited value, so enlarging the window can bring the
    // player's own list height back.
    g_chatGump->Resize(93, 98, 0);
    EXPECT_EQ(g_chatGump->input->y, 98);
    EXPECT_EQ(g_chatGump->input->height, 1);
    EXPECT_EQ(GetDesktopState().chat.state, 150) << "the list height stays in the chat record";
}

TEST_F(ChatWindows, EachChatWindowsGripOpensTheFreeResizeFrameAtLeastAsLargeAsTheLeastSize) {
    // Without this wiring a grip has nothing to open the resize frame with; TearDown gives the
    // slots back.
    WireResizeGrips();
    OpenChatGump();
    auto* gm = new GMChatGump(0, 0, 640, 480, 7, u"Iris");
    const int32_t sw = GetScreenWidth();
    const int32_t sh = GetScreenHeight();
    struct Case {
        const char* name;
        CGump* window;
        CButtonGump* grip;
        int32_t x, y;
        std::vector<int32_t> bounds;  // least width and height, greatest width and height
    };
    // The greatest size is the distance from the window's corner to the screen's edge. In the last
    // case only 40 x 30 remain, less than the least size, so the maximum is raised to 94 x 98 and
    // never falls below the minimum.
    const Case cases[] = {
        {"chat window, room to the screen's edge", g_chatGump, g_chatGump->grip, 30, 40, {94, 98, sw - 30, sh - 40}},
        {"GM chat window, room to the screen's edge", gm, gm->grip, 50, 20, {94, 98, sw - 50, sh - 20}},
        // Nearer the corner than the least size: the greatest size is the least one.
        {"chat window in the corner", g_chatGump, g_chatGump->grip, sw - 40, sh - 30, {94, 98, 94, 98}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.window->x = c.x;
        c.window->y = c.y;
        c.grip->OnLeftDown(2, 2);
        c.grip->OnLeftUp(2, 2);
        // A new frame becomes the head of the top-level list. It is deleted at the end of each
        // pass, so that the next pass cannot find the old one there.
        auto* frame = dynamic_cast<CResizeGump*>(TopGumpList);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->target.Get(), c.window);
        EXPECT_EQ((std::vector<int32_t>{frame->minWidth, frame->minHeight, frame->maxWidth, frame->maxHeight}),
                  c.bounds);
        delete frame;
    }
}

TEST_F(ChatWindows, TheMemberListKeepsOneLinePerNameInItsStatusColour) {
    OpenChatGump();
    ChatGump* chat = g_chatGump;
    chat->AddMember(u"Ash", 1);
    // Adding a name that is already listed changes its status instead of adding a line: Ash keeps
    // the first place and turns from status 1 to the muted colour of status 2.
    chat->AddMember(u"Ash", 2);
    chat->AddMember(u"Iris", 0);
    EXPECT_EQ(Texts(chat->members), (std::vector<std::u16string>{u"Ash", u"Iris"}));
    EXPECT_EQ(chat->members->Lines()[0].colour, kMutedName);
    EXPECT_EQ(chat->members->Lines()[1].colour, kListName);
    chat->RemoveMember(u"Ash");
    EXPECT_EQ(Texts(chat->members), (std::vector<std::u16string>{u"Iris"}));
    chat->ShowChannel(u"Trade");
    EXPECT_EQ(Texts(chat->conference), (std::vector<std::u16string>{u"Channel: Trade"}));
    // Emptying the member list also drops the channel's name, while the heading keeps its
    // "Channel: " label.
    chat->ClearMembers();
    EXPECT_TRUE(chat->members->Lines().empty());
    EXPECT_EQ(Texts(chat->conference), (std::vector<std::u16string>{u"Channel: "}));
}

TEST_F(ChatWindows, APickedMemberGoesIntoTheInputLine) {
    OpenChatGump();
    ChatGump* chat = g_chatGump;
    chat->AddMember(u"Ash", 0);
    // The box passed along tells the window where the pick came from. With an empty input the name
    // becomes an address, "@Ash " with a space after it, ready for the message.
    chat->OnLinePicked(CWideString(u"Ash"), chat->members);
    EXPECT_EQ(std::u16string(chat->input->GetInputText().c_str()), u"@Ash ");
    EXPECT_EQ(FocusGump, chat);
    // With text already in the line the name is appended plainly, without the sign or the space.
    chat->input->ReplaceInputText(u"hi ");
    chat->OnLinePicked(CWideString(u"Ash"), chat->members);
    EXPECT_EQ(std::u16string(chat->input->GetInputText().c_str()), u"hi Ash");
}

TEST_F(ChatWindows, TheCommandMenuOpensADialogForItsItems) {
    OpenChatGump();
    ChatGump* chat = g_chatGump;
    // The same command opens the menu when it is closed; the menu hangs at y = 24, directly below
    // the command line, which covers 8 to 24.
    chat->OnCommand(ChatGump::kCommandId);
    ChatPulldown* menu = chat->OpenPulldown();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ((std::vector<int32_t>{menu->x, menu->y, menu->height}), (std::vector<int32_t>{0, 24, 70}));
    EXPECT_EQ(Texts(menu->box),
              (std::vector<std::u16string>{u"Ignore someone", u"Join a channel", u"Give a voice"}));
    // Pixels: the menu's rows over its background.
    const std::vector<uint16_t> frame = Frame();
    EXPECT_TRUE(Holds(frame, chat->x + 24, chat->y + 32, 40, 50, kMenuBackground));
    // The second item: a dialog with id 3 and the second dialog notice as its title; the menu closes.
    menu->OnLinePicked(CWideString(u"Join a channel"), menu);
    EXPECT_EQ(chat->OpenPulldown(), nullptr);
    auto* dialog = dynamic_cast<ChatDialog*>(FocusGump);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->id, 3);
    EXPECT_EQ(dialog->parent, chat);
    EXPECT_EQ(Texts(dialog->titleBox), (std::vector<std::u16string>{u"Which channel do you want to join?"}));
    // A release on the command line's zone opens the menu; elsewhere the input line takes the keys.
    delete dialog;
    // The same release first opens the menu and then closes it, so the zone works as a switch.
    chat->OnLeftUp(chat->layout.commandLine.x + 2, chat->layout.commandLine.y + 2);
    EXPECT_NE(chat->OpenPulldown(), nullptr);
    chat->OnLeftUp(chat->layout.commandLine.x + 2, chat->layout.commandLine.y + 2);
    EXPECT_EQ(chat->OpenPulldown(), nullptr);
    chat->OnLeftUp(100, 100);
    EXPECT_EQ(FocusGump, chat);
    // A command ending in "$" goes at once without a dialog, and the later items count from 96.
    chat->menu[0].command = u"/i$";
    chat->OnCommand(ChatGump::kCommandId);
    chat->OnLinePicked(CWideString(u"Ignore someone"), chat->OpenPulldown());
    EXPECT_EQ(dynamic_cast<ChatDialog*>(FocusGump), nullptr);
    EXPECT_EQ(std::u16string(chat->input->GetInputText().c_str()), u"");
    chat->OnCommand(ChatGump::kCommandId);
    chat->OnLinePicked(CWideString(u"Join a channel"), chat->OpenPulldown());
    dialog = dynamic_cast<ChatDialog*>(FocusGump);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Texts(dialog->titleBox), (std::vector<std::u16string>{u"Whom do you want to ignore?"}));
    // An item no line matches only closes the menu.
    delete dialog;
    chat->OnCommand(ChatGump::kCommandId);
    chat->OnLinePicked(CWideString(u"Nothing"), chat->OpenPulldown());
    EXPECT_EQ(chat->OpenPulldown(), nullptr);
}

TEST_F(ChatWindows, ADoubleClickRestoresTheMinimisedWindowAndClearsTheMark) {
    OpenChatGump();
    ChatGump* chat = g_chatGump;
    // The mark is tried once before minimising, since in an open window the player already sees
    // new lines.
    chat->MarkActivity();
    EXPECT_FALSE(chat->alertMark) << "only a minimised window is marked";
    chat->Minimize();
    ASSERT_NE(chat->minimized, 0);
    chat->MarkActivity();
    EXPECT_TRUE(chat->alertMark);
    // Pixels: only the small image, with the mark's badge, where the window now stands.
    std::vector<uint16_t> frame = Frame();
    const int left = chat->x;
    const int top = chat->y;
    // The badge is looked for in a 14 x 14 square, 50 pixels in from the left of the small image.
    EXPECT_TRUE(Holds(frame, left + 50, top, 14, 14, Rgb(31, 6, 4))) << "the alert badge";
    EXPECT_TRUE(chat->HitTest(5, 5));
    EXPECT_FALSE(chat->HitTest(100, 100)) << "the restored window's children are not hit";
    // Two presses with a hover past the double-click time between them: no restore.
    Click(chat, 5, 5);
    // The hover is what notices that the time has run out and forgets the first press. The click
    // after it therefore counts as a new first press and not as the second of a pair.
    g_now += 501;
    chat->OnHover();
    Click(chat, 5, 5);
    EXPECT_NE(chat->minimized, 0);
    // Two presses within it: restored, the mark gone.
    g_now += 100;
    // This click pairs with the one 100 ms earlier, the last of the failed attempt, so a single
    // further click is enough to restore the window.
    Click(chat, 5, 5);
    EXPECT_EQ(chat->minimized, 0);
    EXPECT_FALSE(chat->alertMark);
    frame = Frame();
    EXPECT_FALSE(Holds(frame, chat->x, chat->y, 64, 32, Rgb(31, 6, 4)));
    // Minimising again shows that the mark was really cleared and not merely hidden by the
    // restored window.
    chat->Minimize();
    frame = Frame();
    EXPECT_FALSE(Holds(frame, chat->x + 50, chat->y, 14, 14, Rgb(31, 6, 4)))
        << "the image is redrawn without 2643";
}

// ---- The GM chat window ----

TEST_F(ChatWindows, TheGMChatSessionTravelsAsMessengerCommands) {
    auto* gm = new GMChatGump(0, 0, 640, 480, 7, u"Iris");
    // Creating the window opens the session: the constructor queues this command with the session
    // number and the name, before any key is typed.
    EXPECT_EQ(MessengerCommands(), (std::vector<std::string>{"10 7 Iris"}));
    EXPECT_TRUE(gm->IsGMChatControl());
    // The GM window and its boxes answer no to being chat controls, so code that picks out chat
    // controls by this test passes them over.
    EXPECT_FALSE(gm->IsChatControl());
    EXPECT_FALSE(gm->conversation->IsChatControl());
    EXPECT_EQ((std::vector<int32_t>{gm->titleBox->x, gm->titleBox->y, gm->titleBox->width}),
              (std::vector<int32_t>{8, 8, 592}));
    EXPECT_EQ((std::vector<int32_t>{gm->scrollBar->x, gm->scrollBar->y, gm->scrollBar->width,
                                    gm->scrollBar->height}),
              (std::vector<int32_t>{8, 32, 18, 328}));
    EXPECT_EQ(gm->conversation->x, 26);
    EXPECT_EQ(gm->input->y, 368);
    EXPECT_FALSE(gm->conversation->selectable);
    // The point (300, 400) lies in the input, which covers 368 to 472 down, so the release gives
    // it the keys. Enter then sends the line with the session's number and name in front.
    gm->OnLeftUp(300, 400);
    Type(gm, u"hi");
    gm->OnKey(13);
    EXPECT_EQ(MessengerCommands(), (std::vector<std::string>{"10 7 Iris", "12 7 Iris hi"}));
    // Pixels: the title box, the conversation and the input in their backgrounds.
    const std::vector<uint16_t> frame = Frame();
    // Each of the three points is well inside its box and to the right of its short text: row 20
    // in the title, 300 in the conversation, 450 in the input.
    EXPECT_EQ(At(frame, 500, 20), kConferenceBackground);
    EXPECT_EQ(At(frame, 500, 300), kTextBackground);
    EXPECT_EQ(At(frame, 500, 450), kInputBackground);
    // 257 lines: the welcome line goes.
    EXPECT_EQ(Texts(gm->conversation).front(), u"Welcome to Veloria Online GM chat!");
    // The welcome line plus 256 more would be 257; the box keeps 256 and drops the oldest, so the
    // front line changes from the welcome to "line".
    for (int i = 0; i < 256; ++i)
        AddGMChatLine(u"line", 0, -1, -1, nullptr);
    EXPECT_EQ(gm->conversation->LineCount(), 256);
    EXPECT_EQ(Texts(gm->conversation).front(), u"line");
    // The destructor ends the session: it clears the global pointer and queues the closing
    // command, which is why the last check finds one more entry.
    delete gm;
    EXPECT_EQ(g_gmChatGump, nullptr);
    EXPECT_EQ(MessengerCommands(), (std::vector<std::string>{"10 7 Iris", "12 7 Iris hi", "11 7 Iris"}));
}

TEST_F(ChatWindows, ATranslationReachesOnlyTheOpenGMChatWindow) {
    auto* gm = new GMChatGump(0, 0, 640, 480, 7, u"Iris");
    // The speaker's name is put before the text as "Iris: "; with a null name the text stands
    // alone. The line is tagged with the client's own language, set to "enu" in SetUp.
    ShowTranslatedGMChatLine(gm->conversation, gm, u"Iris", u"Hello");
    EXPECT_EQ(Texts(gm->conversation).back(), u"Iris: Hello");
    EXPECT_EQ(std::u16string(gm->conversation->Lines().back().tag), u"enu");
    ShowTranslatedGMChatLine(gm->conversation, gm, nullptr, u"Bye");
    EXPECT_EQ(Texts(gm->conversation).back(), u"Bye");
    // The box goes with its window, so its address has to be taken before the delete. The late
    // reply then passes two stale pointers, which the function may only compare with the open
    // window and must not follow.
    ChatTextBox* box = gm->conversation;
    delete gm;
    // A reply for the closed window lands nowhere.
    ShowTranslatedGMChatLine(box, gm, u"Iris", u"Late");
    // Without automatic translation a line comes as it is, with its colours and tag.
    gm = new GMChatGump(0, 0, 640, 480, 8, u"Iris");
    // The line keeps the sender's tag, "DEU", and not the client's language, and gets the colour
    // of the player's own text.
    AddGMChatLineTranslated("DEU", 4, u"Hallo", u"Iris", u"Hallo");
    EXPECT_EQ(Texts(gm->conversation).back(), u"Hallo");
    EXPECT_EQ(gm->conversation->Lines().back().colour, static_cast<uint16_t>(ChatColorSelfText));
    EXPECT_EQ(std::u16string(gm->conversation->Lines().back().tag), u"DEU");
}

TEST_F(ChatWindows, TheGMChatWindowOpensOnlyWithTheMessenger) {
    // The opening function takes no arguments and reads the session from these globals, so with
    // both filled in the unconnected link is the only reason left for it to refuse.
    GMChatSessionNumber = 7;
    GMChatPeerName = u"Iris";
    OpenGMChatGump();
    EXPECT_EQ(g_gmChatGump, nullptr) << "no messenger connection yet";
    // The window's constructor queues a command, so an empty queue shows that no window was built
    // even for a moment.
    EXPECT_TRUE(MessengerCommands().empty());
}

}  // namespace
