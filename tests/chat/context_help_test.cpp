// The help windows on the sample install (its "helpindx.dat" and texts): the context help window's layout,
// buttons, links, search and mouse, the server's context help command (0xBF 0x17), the help request
// (0x9B), the help text window, and both windows' pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/help_index.h"
#include "chat/help_requests.h"
#include "gump_fixture.h"
#include "gumps/button_gump.h"
#include "gumps/chat_text_box.h"
#include "gumps/context_help_gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/help_gump.h"
#include "gumps/html_box.h"
#include "gumps/unicode_input_control.h"
#include "net/handlers/help_handlers.h"
#include "net/packet_codec.h"
#include "net/packet_reader.h"
#include "render/back_buffer.h"
#include "render/hues/hues.h"
#include "render/text/gump_art.h"

namespace {

using namespace GumpTest;

// Opens the sample install for the suite. SetUpTestSuite calls Open once and SharedInstall::Close
// ends it, so the tests below share one install and reset only the screen, the help and the flags
// between them.
class HelpInstall : public SharedInstall {
public:
    static bool Open() { return OpenWith({}, true); }
};

/// Packets queued on the main connection, caught instead of sent.
class Catcher : public PacketSendTarget {
public:
    // Counting plays no part here: the request test compares only the bytes.
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    // The bytes are copied, so a test can compare them after the sender's buffer has gone.
    // Returning true tells the sender that the packet was taken.
    bool AppendToSendBuffer(const uint8_t* bytes, uint32_t n) override {
        packets.emplace_back(bytes, bytes + n);
        return true;
    }
    std::vector<std::vector<uint8_t>> packets;
};

/// One context help command (the fields after the sub-command) as the general information handler hands
/// it on: the reader past the sub-command of a whole 0xBF packet.
void ContextHelpCommand(const std::vector<uint8_t>& body) {
    // The id, two length bytes filled in below, then the sub-command 0x0017 with its high byte
    // first.
    std::vector<uint8_t> packet = {0xBF, 0, 0, 0x00, 0x17};
    packet.insert(packet.end(), body.begin(), body.end());
    // The length counts the whole packet, header included: the six byte body {1, 0, 0, 0, 2, 0}
    // makes 5 + 6 = 11, written as 00 0B.
    packet[1] = static_cast<uint8_t>(packet.size() >> 8);
    packet[2] = static_cast<uint8_t>(packet.size());
    PacketReader reader(PacketView{packet.data(), static_cast<uint32_t>(packet.size())});
    // Reads past the sub-command, so the handler starts at the first byte of the body.
    reader.U16();
    HandleContextHelpPacket(reader);
}

// Fixture for the window tests: the install lives for the suite, while the screen, the help's
// state and the boundary functions are set up and taken down around each test.
class HelpWindows : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(HelpInstall::Open()); }
    static void TearDownTestSuite() { SharedInstall::Close(); }
    void SetUp() override {
        // A failed assertion here skips the test body, but TearDown still runs.
        ASSERT_TRUE(screen_.Open("help windows"));
        GumpBoundary& help = GetGumpBoundary();
        // The gumps reach the help through these four boundary slots. Filling them with the help's
        // own functions makes a button or link change the same history that HelpHistory() shows to
        // the tests.
        help.pushHelpHistory.StandIn(PushHelpHistory);
        help.helpCurrentPage.StandIn(ShowHelpCurrentPage);
        help.helpGoBack.StandIn(HelpGoBack);
        help.helpRecentPage.StandIn(BuildRecentTopicsPage);
        // Leaves the contents page in the history, so Newest() has an entry to return even before
        // a window opens.
        InitHelp();
        // Both flags are globals that outlive a test, so each test starts with them off.
        ContextHelpHighlight = false;
        HelpGumpRememberPosition = false;
    }
    void TearDown() override {
        // The windows go first, while the help and the boundary functions they may call are still
        // in place.
        DestroyAllGumps();
        FreeHelp();
        GumpBoundary& help = GetGumpBoundary();
        help.pushHelpHistory.Reset();
        help.helpCurrentPage.Reset();
        help.helpGoBack.Reset();
        help.helpRecentPage.Reset();
        HelpGumpRememberPosition = false;
        screen_.Close();
    }
    // Draws the gumps over the whole screen and reads the result back as one array, row after row
    // with kW pixels in each, which is the layout At counts on.
    std::vector<uint16_t> Frame() {
        DrawGumpLayer(GumpRect{0, 0, kW, kH}, true);
        std::vector<uint16_t> shown;
        EXPECT_TRUE(screen_.ReadBack(shown));
        return shown;
    }
    // Row y starts at y * kW, so the caller must keep x below kW and y below kH, and neither may
    // be negative.
    static uint16_t At(const std::vector<uint16_t>& frame, int x, int y) {
        return frame[static_cast<size_t>(y) * kW + static_cast<size_t>(x)];
    }
    // Counts exact matches of one colour. The right and bottom edges are left out: left 200, top
    // 170, 400 by 20 covers columns 200 to 599 and rows 170 to 189.
    static int Count(const std::vector<uint16_t>& frame, int left, int top, int w, int h, uint16_t colour) {
        int n = 0;
        for (int y = top; y < top + h; ++y)
            for (int x = left; x < left + w; ++x) n += At(frame, x, y) == colour ? 1 : 0;
        return n;
    }
    // New pages go in at the front. The history must not be empty, which InitHelp sees to.
    static const HelpPageEntry& Newest() { return HelpHistory().front(); }
    Screen screen_;
};

// The gaps share what four buttons leave of 400 - 84 = 316, rounded down: (316 - 240) / 3 = 25 and
// (316 - 296) / 3 = 6. The search field ends 4 pixels before the fourth button: 193 + 100 = 293
// against 297, and 266 + 12 = 278 against 282.
TEST(ContextHelpLayout, ButtonsTakeTheNarrowArtWhenFourWideOnesWouldNotFit) {
    const struct {
        const char* name;
        int32_t wide, narrow, search;
        int32_t art;
        int32_t x[4];
        int32_t searchX;
    } cases[] = {
        // 4 x 80 + 84 reaches 400: art 2443 (60), gap 25.
        {"wide art of 80", 80, 60, 100, 2443, {42, 127, 212, 297}, 75 + 180 - 100 + 38},
        // The sample's faces: 4 x 74 + 84 = 380, art 2445 (74), gap 6.
        {"wide art of 74", 74, 52, 12, 2445, {42, 122, 202, 282}, 18 + 222 - 12 + 38},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ContextHelpButtonRow row = LayOutContextHelpButtons(c.wide, c.narrow, c.search);
        EXPECT_EQ(row.art, c.art);
        // Copied into vectors so that the four positions are compared by value and a failure
        // prints them.
        EXPECT_EQ((std::vector<int32_t>(row.x, row.x + 4)), (std::vector<int32_t>(c.x, c.x + 4)));
        EXPECT_EQ(row.searchX, c.searchX);
    }
}

TEST_F(HelpWindows, F1OpensTheContentsCentredAndRaisesAnOpenWindow) {
    ShowContextHelpWindow();
    CContextHelpInterface* window = GetContextHelpInterface();
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(window->kindName, "Context Help");
    // A window of 400 by 300 centred on the 800 by 600 screen: (800 - 400) / 2 = 200 and (600 -
    // 300) / 2 = 150.
    EXPECT_EQ(window->x, 200);
    EXPECT_EQ(window->y, 150);
    ASSERT_NE(window->box, nullptr);
    EXPECT_EQ((std::vector<int32_t>{window->box->x, window->box->y, window->box->width, window->box->height}),
              (std::vector<int32_t>{20, 42, 362, 216}));
    const std::vector<std::u16string> labels = {u"Back", u"Contents", u"Recent", u"Search"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(std::u16string(window->buttons[i]->label.c_str()), labels[static_cast<size_t>(i)]);
        EXPECT_EQ(window->buttons[i]->y, 260);
    }
    EXPECT_EQ(Newest().kind, kHelpContents);

    // A second top-level gump goes in front, since without it the window would already be on top
    // and the check of TopGumpList would prove nothing. DestroyAllGumps in TearDown removes it.
    auto* other = new SolidGump(0, 0, 10, 10, 1);
    CGump::Attach(other, nullptr);
    // At 700 the 400 wide window would run past the right edge, so showing it again must bring it
    // back to 800 - 400 = 400.
    window->x = 700;
    ShowContextHelpWindow();
    EXPECT_EQ(GetContextHelpInterface(), window) << "one window";
    EXPECT_EQ(TopGumpList, window);
    EXPECT_EQ(window->x, 400) << "kept inside the screen";
}

TEST_F(HelpWindows, ButtonsAndLinksPushPagesOnTheHistory) {
    ShowContextHelpWindow();
    CContextHelpInterface* window = GetContextHelpInterface();
    ASSERT_NE(window, nullptr);
    // The three forms of link: "?RelatedTopics" with a topic number, "?Index", and a bare topic
    // number. Topic 143 comes last because the checks of Back and of the recent topics below build
    // on it.
    const struct {
        const char16_t* href;
        int32_t kind;
        int32_t value;
    } links[] = {
        {u"?RelatedTopics3", kHelpRelatedTopics, 3},
        {u"?Index", kHelpContents, 0},
        {u"?143", kHelpTopic, 143},
    };
    for (const auto& link : links) {
        // The trace needs a narrow string, and the links are plain ASCII, so copying unit by unit
        // loses nothing.
        SCOPED_TRACE(std::string(link.href, link.href + std::char_traits<char16_t>::length(link.href)));
        const size_t before = HelpHistory().size();
        window->HandleHelpLink(link.href);
        ASSERT_EQ(HelpHistory().size(), before + 1);
        EXPECT_EQ(Newest().kind, link.kind);
        EXPECT_EQ(Newest().value, link.value);
    }
    const size_t before = HelpHistory().size();
    window->HandleHelpLink(u"?0");
    window->HandleHelpLink(u"#anchor");
    EXPECT_EQ(HelpHistory().size(), before) << "\"?0\" does nothing";

    // Back drops the newest page; Contents pushes one; Recent shows the topics seen.
    OnContextHelpButton0(window->buttons[0]);
    EXPECT_EQ(Newest().kind, kHelpContents);
    OnContextHelpButton1(window->buttons[1]);
    // Back took the size to before - 1 and Contents brought it up again. The size is what proves
    // the push, because the page that Back uncovered was already a contents page, from "?Index".
    EXPECT_EQ(HelpHistory().size(), before);
    EXPECT_EQ(Newest().kind, kHelpContents);
    std::u16string recent;
    BuildRecentTopicsPage(recent);
    // Topic 143 is still listed although Back dropped its page: the recent topics are kept apart
    // from the history.
    EXPECT_EQ(recent, u"<A HREF=\"?143\">House design</A><BR>");
}

TEST_F(HelpWindows, SearchShowsAFieldThenSearchesAndBringsTheButtonsBack) {
    ShowContextHelpWindow();
    CContextHelpInterface* window = GetContextHelpInterface();
    ASSERT_NE(window, nullptr);
    // The first press only opens the field; nothing is searched until Enter or a second press.
    OnContextHelpButton3(window->buttons[3]);
    ASSERT_NE(window->searchField, nullptr);
    EXPECT_EQ(window->searchField->maxLength, 80);
    EXPECT_EQ(window->searchField->x, window->searchX);
    EXPECT_EQ(window->searchField->y, 258);
    EXPECT_EQ(FocusGump, window->searchField) << "the field takes the focus";
    for (CButtonGumpLabeled* button : window->buttons) EXPECT_EQ(button->visible, 0);
    // Typed one unit at a time through OnKey, the way keys arrive. Enter then runs the search and
    // takes the field away, so the pointer is read afresh from the window afterwards.
    for (const char16_t unit : std::u16string(u"BAG")) window->searchField->OnKey(unit);
    window->searchField->OnKey(CUnicodeInputControl::kEnter);
    EXPECT_EQ(window->searchField, nullptr);
    for (CButtonGumpLabeled* button : window->buttons) EXPECT_EQ(button->visible, 1);
    EXPECT_EQ(Newest().kind, kHelpSearch);
    EXPECT_EQ(Newest().text, u"BAG");
    EXPECT_EQ(HelpSearchResults(), (std::vector<int32_t>{5})) << "\"Bags and items\"";

    // A second press with an empty field still searches, for nothing.
    OnContextHelpButton3(window->buttons[3]);
    // The same button now runs the search, as Enter did above. The empty text still becomes a
    // history entry.
    OnContextHelpButton3(window->buttons[3]);
    EXPECT_EQ(Newest().kind, kHelpSearch);
    EXPECT_EQ(Newest().text, u"");
    EXPECT_EQ(window->buttons[0]->visible, 1);
}

// The first body byte picks the action: 1 shows a topic, 2 sets the highlight, 3 places the
// window, 4 locks it and 5 pins it. For 1, a four byte topic number follows, high byte first, then
// a flag that opens the window.
TEST_F(HelpWindows, TheServerShowsPlacesLocksAndPinsTheWindow) {
    // Show topic 2 without opening: the highlight, and F1 then shows the topic.
    ContextHelpCommand({1, 0, 0, 0, 2, 0});
    EXPECT_EQ(GetContextHelpInterface(), nullptr);
    EXPECT_TRUE(ContextHelpHighlight);
    EXPECT_EQ(Newest().kind, kHelpTopic);
    EXPECT_EQ(Newest().value, 2);
    ContextHelpCommand({2, 0});
    EXPECT_FALSE(ContextHelpHighlight);
    ContextHelpCommand({1, 0, 0, 0, 0, 1});
    EXPECT_EQ(GetContextHelpInterface(), nullptr) << "topic 0 does nothing";
    // Dropped whole: the newest page stays topic 2 instead of becoming topic 3.
    ContextHelpCommand({1, 0, 0, 0, 3});  // short: no flag
    EXPECT_EQ(Newest().value, 2);

    ContextHelpCommand({3, 9});
    EXPECT_EQ(GetContextHelpInterface(), nullptr) << "placing needs a window";
    // Set by hand, because the {2, 0} command above turned it off and the check below needs to see
    // it go from on to off.
    ContextHelpHighlight = true;
    ContextHelpCommand({1, 0, 0, 0, 3, 1});
    CContextHelpInterface* window = GetContextHelpInterface();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(ContextHelpHighlight) << "opening the window clears the highlight";
    EXPECT_EQ(Newest().value, 3);

    // Places 1 to 9 run row by row over a three by three grid: 5 is the centre, 6 the middle of
    // the right edge, 7 the bottom left corner. Numbers outside that range leave the window alone,
    // so 0 must follow 9 and 10 must follow 1, each repeating the position before it.
    const struct {
        uint8_t place;
        int32_t x, y;
    } places[] = {{5, 200, 150}, {9, 400, 300}, {0, 400, 300}, {1, 0, 0}, {10, 0, 0}, {6, 400, 150}, {7, 0, 300}};
    for (const auto& place : places) {
        SCOPED_TRACE("place " + std::to_string(place.place));
        ContextHelpCommand({3, place.place});
        EXPECT_EQ(window->x, place.x);
        EXPECT_EQ(window->y, place.y);
    }

    // Locked, the window stays put; unlocked it follows the mouse.
    ContextHelpCommand({3, 5});
    ContextHelpCommand({4, 1});
    window->OnLeftDown(10, 10);
    window->OnMouseMove(30, 25);
    // Read before the button is released, so it is the move itself that is shown to do nothing.
    EXPECT_EQ(window->x, 200);
    window->OnLeftUp(30, 25);
    ContextHelpCommand({4, 0});
    window->OnLeftDown(10, 10);
    window->OnMouseMove(30, 25);
    window->OnLeftUp(30, 25);
    // The locked drag left the window at 200, 150; this one adds the mouse's way from (10, 10) to
    // (30, 25), which is 20 and 15.
    EXPECT_EQ((std::vector<int32_t>{window->x, window->y}), (std::vector<int32_t>{220, 165}));

    // Pinned, a right click leaves it open; unpinned it closes.
    ContextHelpCommand({5, 1});
    window->OnRightUp(5, 5);
    ASSERT_EQ(GetContextHelpInterface(), window);
    ContextHelpCommand({5, 0});
    window->OnRightUp(5, 5);
    EXPECT_EQ(GetContextHelpInterface(), nullptr);
}

TEST_F(HelpWindows, TheHelpRequestIsTwoHundredFiftyEightBytes) {
    Catcher catcher;
    // The target is a local of this test, so it is taken off again right after the send.
    SetMainPacketTarget(&catcher);
    SendHelpRequest();
    SetMainPacketTarget(nullptr);
    // One id byte and 257 zeros.
    std::vector<uint8_t> expected(258, 0);
    expected[0] = 0x9B;
    ASSERT_EQ(catcher.packets.size(), 1u);
    EXPECT_EQ(catcher.packets[0], expected);
}

TEST_F(HelpWindows, TheHelpTextWindowRemembersWhereItWasDragged) {
    OpenHelpGump(100, 80, 160, 100, u"A chair.");
    HelpGump* help = CurrentHelpGump();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->textBox->Lines().front().text, u"A chair.");
    // White in 15 bit colour, the value the drawing test counts as text.
    EXPECT_EQ(help->textBox->Lines().front().colour, 0x7FFF);
    help->OnRightUp(5, 5);
    ASSERT_EQ(CurrentHelpGump(), help) << "a right click does nothing of its own";
    help->OnLeftDown(10, 10);
    help->OnMouseMove(40, 30);
    help->OnLeftUp(40, 30);
    // The drag from (10, 10) to (40, 30) adds 30 and 20 to the opening position of 100, 80. The
    // position is remembered even though the flag is still off; the flag decides only whether the
    // next window uses it.
    EXPECT_EQ((std::vector<int32_t>{help->x, help->y}), (std::vector<int32_t>{130, 100}));
    EXPECT_EQ((std::vector<int32_t>{HelpGumpRememberedX, HelpGumpRememberedY}), (std::vector<int32_t>{130, 100}));

    // With the flag on, the 0, 0 passed to OpenHelpGump gives way to the remembered position; with
    // it off again, the passed position counts.
    HelpGumpRememberPosition = true;
    OpenHelpGump(0, 0, 160, 100, u"Again.");
    EXPECT_EQ((std::vector<int32_t>{CurrentHelpGump()->x, CurrentHelpGump()->y}), (std::vector<int32_t>{130, 100}));
    HelpGumpRememberPosition = false;
    OpenHelpGump(0, 0, 160, 100, u"Once more.");
    EXPECT_EQ(CurrentHelpGump()->x, 0);
    int open = 0;
    // Building a std::string makes this compare the text of the names and not their addresses.
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) open += gump->kindName == std::string("help gump");
    EXPECT_EQ(open, 1) << "a new window replaces the old";
}

TEST_F(HelpWindows, BothWindowsDrawTheirFramesAndTexts) {
    // The help text window: borders of art 2700 and 2701, the scroll bar on the left, white text on the
    // help background right of it.
    OpenHelpGump(10, 10, 160, 100, u"Help text");
    const int edge = GumpArtHeight(HelpGump::kEdgeArt);
    const int side = GumpArtWidth(HelpGump::kSideArt);
    const int bar = GumpArtWidth(HelpGump::kScrollBarArt);
    ASSERT_GT(edge, 0);
    ASSERT_GT(side, 0);
    std::vector<uint16_t> frame = Frame();
    EXPECT_NE(At(frame, 10 + 80, 10), 0) << "the top border";
    EXPECT_NE(At(frame, 10, 10 + 50), 0) << "the left border";
    // The text area lies between the bar and the right border. Asking for more than 10 white
    // pixels shows that text was drawn without tying the test to the shapes of the letters.
    EXPECT_GT(Count(frame, 10 + side + bar, 10 + edge, 160 - 2 * side - bar, 20, 0x7FFF), 10) << "the text";
    EXPECT_EQ(Count(frame, 10 + side, 10 + edge, bar, 100 - 2 * edge, 0x7FFF), 0) << "no text over the bar";
    // Closed so that the next frame holds the context help window alone.
    CloseHelpGump();

    // The context help window: the stone frame over its whole size, the title in hue 902 in rows 20-40.
    ShowContextHelpWindow();
    frame = Frame();
    EXPECT_NE(At(frame, 200, 150), 0);
    // The window's last pixel: 200 + 400 - 1 = 599 and 150 + 300 - 1 = 449.
    EXPECT_NE(At(frame, 599, 449), 0);
    EXPECT_EQ(At(frame, 199, 150), 0) << "nothing left of the window";
    // GetHueColor is given 901 for hue 902, one less than the hue's number.
    const uint16_t titleColour = GetHueColor(901, 30);
    // The window's top is at 150, so screen rows 170 to 189 are its rows 20 to 39.
    EXPECT_GT(Count(frame, 200, 170, 400, 20, titleColour), 10) << "the title";
    EXPECT_EQ(Count(frame, 200, 150, 400, 20, titleColour), 0) << "nothing of the title above row 20";
}

}  // namespace
