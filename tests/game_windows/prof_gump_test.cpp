// The character profile window: where its pieces stand, its content and scroll range, scrolling, resizing,
// editing, the display packet that opens it, its pixels with and without a lower text, and the request and
// update over the loopback test peer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/chat_boundary.h"
#include "frame/boundary_wiring.h"
#include "frontend/frontend_boundary.h"
#include "game_windows/game_window_boundary.h"
#include "game_windows/game_window_options.h"
#include "game_windows/prof_gump.h"
#include "game_windows_fixture.h"
#include "gumps/button_gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/thumb_gump.h"
#include "journal_data.h"
#include "net/game_connection.h"
#include "net/handlers/profile_handlers.h"
#include "net/packet_codec.h"
#include "net/profile_requests.h"
#include "server_windows/resize_gump.h"
#include "server_windows/server_window_boundary.h"
#include "small_windows_data.h"
#include "support/profile_packet_bytes.h"
#include "support/test_peer.h"
#include "world/player.h"

namespace {

using namespace WindowTest;
using TestSupport::Bytes;
using TestSupport::ProfileDisplayPacket;
using TestSupport::TestPeer;

// SetUp creates the player object under this serial, and Open gives it to editable windows. The
// trader's serial has no object behind it in these tests.
constexpr uint32_t kPlayer = 0x00000100;
constexpr uint32_t kTrader = 0x00000200;
/// A line of the sample's Unicode font 1; its letters advance 8 pixels, its space 6.
constexpr int kLine = 18;
// The two colours differ from each other, so a pixel count in the drawn frame tells which of the
// two texts put ink there.
constexpr uint16_t kProfileColour = GumpTest::Rgb(31, 4, 4);
constexpr uint16_t kLowerColour = GumpTest::Rgb(4, 31, 4);
constexpr int kThumbHeight = 14;

/// n short lines, each ended by a line break but the last.
std::u16string Lines(int n) {
    // Lines(3) is "line\rline\rline" and Lines(0) is empty. With no break at the end, n is also
    // the number of lines the window measures, for n of 1 or more.
    std::u16string text;
    for (int i = 0; i < n; ++i) {
        if (i > 0) text += u'\r';
        text += u"line";
    }
    return text;
}

/// n words "WWW" (24 pixels each, 6 between).
std::u16string Words(int n) {
    // The width is 24n + 6(n - 1) pixels: Words(4) takes 96 + 18 = 114 and Words(5) takes 120 + 24
    // = 144, on either side of the title's wrap width of 140.
    std::u16string text;
    for (int i = 0; i < n; ++i) text += i > 0 ? u" WWW" : u"WWW";
    return text;
}

// Builds the expected request with the client's own builder, then writes the packet length into
// bytes 1 and 2, high byte first. The high byte can be a plain 0 because the buffer holds no more
// than 16 bytes.
Bytes Request(uint32_t serial) {
    PacketBuffer<16> packet;
    BuildProfileRequestPacket(packet, serial);
    const PacketView view = packet.View();
    Bytes bytes(view.data, view.data + view.size);
    bytes[1] = 0;
    bytes[2] = static_cast<uint8_t>(view.size);
    return bytes;
}

// Walks the top-level gumps from the front, so a window opened later comes earlier in the result;
// the display test relies on this when it takes the trader's window as shown[0]. Child gumps are
// not visited.
std::vector<ProfGump*> Profiles() {
    std::vector<ProfGump*> found;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
        if (gump->IsProfGump()) found.push_back(static_cast<ProfGump*>(gump));
    return found;
}

// Gives each test an open screen, a player object and known text colours. Windows made by Open
// belong to the gump list: a test may delete one itself, and TearDown destroys those that remain.
class ProfileWindow : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Install::Open()); }
    static void TearDownTestSuite() { Install::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("profile"));
        // Routes the focus commit of profile gumps to CommitProfileGump, so that moving the focus
        // to another window can end the editing in the one that had it.
        GetGumpBoundary().commitFocus.StandIn(FocusCommit::ProfGump, CommitProfileGump);
        savedColours_[0] = ProfileColor1;
        savedColours_[1] = ProfileColor2;
        // The numbering runs against the order on screen: ProfileColor1 colours the lower text and
        // ProfileColor2 the profile text above it.
        ProfileColor1 = kLowerColour;
        ProfileColor2 = kProfileColour;
        CreatePlayerObject(kPlayer);
    }
    void TearDown() override {
        // Windows go first, while the player object, the boundary slots and the screen they may
        // still use exist.
        DestroyAllGumps();
        DeletePlayerObject();
        // The resize grips' wiring claims slots of these tables.
        GetFrontEndBoundary().Reset();
        GetServerWindowBoundary().Reset();
        GetGameWindowBoundary().Reset();
        GetChatBoundary().Reset();
        ProfileColor1 = savedColours_[0];
        ProfileColor2 = savedColours_[1];
        screen_.Close();
    }
    // The serial follows from editable: true opens the player's own profile, false the trader's.
    // Attaching with a null parent makes the window a top-level gump.
    static ProfGump* Open(const std::u16string& title, const std::u16string& lower, const std::u16string& text,
                          bool editable) {
        auto* window = new ProfGump(title, lower, text, editable, editable ? kPlayer : kTrader);
        CGump::Attach(window, nullptr);
        return window;
    }
    // One press and release, sent straight to the window without a hit test. That is why it also
    // works on a minimised window, whose picture is 60 x 44 and does not contain (100, 100).
    static void Click(ProfGump* window) {
        window->OnLeftDown(100, 100);
        window->OnLeftUp(100, 100);
    }
    // Finds a direct child by its exact position in the window, which is how the tests tell the
    // minimise button from the grip. The result is null when no child stands there.
    static CGump* ChildAt(CGump* window, int x, int y) {
        for (CGump* child = window->firstChild; child != nullptr; child = child->next)
            if (child->x == x && child->y == y) return child;
        return nullptr;
    }
    // Draws the gump layer over the whole screen and reads it back row by row, so the pixel at (x,
    // y) is frame[y * kW + x].
    std::vector<uint16_t> Frame() {
        DrawGumpLayer(GumpRect{0, 0, kW, kH}, true);
        std::vector<uint16_t> frame;
        EXPECT_TRUE(screen_.ReadBack(frame));
        return frame;
    }

    Screen screen_;
    int32_t savedColours_[2] = {};
};

// ---- Where the pieces stand ----

TEST_F(ProfileWindow, ThePiecesStandWhereTheArtsPlaceThem) {
    ProfGump* window = Open(u"Rowan", u"", u"Hello", true);
    EXPECT_STREQ(window->kindName, "profile gump");
    EXPECT_EQ(window->x, 170);
    EXPECT_EQ(window->y, 90);
    EXPECT_EQ(window->width, SampleData::kJournalArtWidth);
    EXPECT_EQ(window->height, 300);
    EXPECT_EQ(window->caret, 5) << "at the end of the text";
    // The minimise and grip arts are 20 high: the track ends at 224, the grip stands at 277.
    ASSERT_NE(window->slider, nullptr);
    EXPECT_EQ(window->slider->x, 256);
    EXPECT_EQ(window->slider->y, 72);
    // The track's end is the height of 300 less 76. The slider's y is its top edge, so its own 14
    // pixels come off as well: 224 - 14 = 210.
    EXPECT_EQ(window->slider->maxY, 224 - kThumbHeight);
    ASSERT_NE(ChildAt(window, 137, 0), nullptr) << "the minimise button";
    auto* grip = static_cast<CButtonGump*>(ChildAt(window, 137, 277));
    ASSERT_NE(grip, nullptr);
    EXPECT_EQ(grip->hoverArt, 2095);

    // The title wraps at 140 pixels (four words take 114, five 144); the text at 210 (seven words take 204,
    // eight 234). The separator stands 30 below the title's top less 56, the text 44 below it.
    struct Case {
        const char* name;
        int titleWords, textWords, titleLines, textLines;
    } cases[] = {{"one line each", 4, 7, 1, 1}, {"both wrapped", 5, 8, 2, 2}};
    // In the second case the title's 144 pixels pass 140 and wrap to two lines, giving a height of
    // 36 and a separator at 30 + 36 = 66; the text's 234 pass 210 and wrap likewise.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProfGump* shown = Open(Words(c.titleWords), u"", Words(c.textWords), false);
        EXPECT_EQ(shown->titleHeight, c.titleLines * kLine);
        EXPECT_EQ(shown->separatorY, 30 + c.titleLines * kLine);
        EXPECT_EQ(shown->textHeight, c.textLines * kLine);
        delete shown;
    }

    // The separator's right art (8 wide, rimmed) ends at x 255, 45 short of the right edge. (Under a one-line
    // title the separator lies above the clip's top, 60.)
    delete window;
    window = Open(Words(5), u"", u"Hello", false);
    ASSERT_EQ(window->separatorY, 66);
    // The window's own surface is read here, not the screen, so x and y count from the window's
    // corner.
    const GumpSurface& surface = *window->surfaces[0].surface;
    const int row = window->separatorY + 2;
    // The right art covers columns 247 to 254: the first and the last are rim, and 250 lies on the
    // face between them.
    EXPECT_EQ(surface.Pixels()[row * surface.width + 247], SampleData::kJournalRim);
    EXPECT_EQ(surface.Pixels()[row * surface.width + 250], SampleData::kHeadingFace);
    EXPECT_EQ(surface.Pixels()[row * surface.width + 254], SampleData::kJournalRim);
}

TEST_F(ProfileWindow, TheContentEndGivesTheScrollRange) {
    // With a one-line title the separator stands at 48 and the text at 92; a lower text stands 26 below its
    // separator, which ends the profile text (an empty text still measures one line). The range is the
    // content end less the height, plus 80.
    struct Case {
        const char* name;
        int textLines, lowerLines;
        // A lowerSeparator of -1 is what the window holds when the lower text is empty.
        int lowerSeparator, contentEnd, maximum;
    } cases[] = {
        {"empty text, no lower text", 0, 0, -1, 110, 0},
        {"three lines, no lower text", 3, 0, -1, 146, 0},
        {"three lines and a lower text", 3, 1, 146, 190, 0},
        {"twelve lines and a lower text", 12, 1, 308, 352, 132},
        {"twelve lines, no lower text", 12, 0, -1, 308, 88},
    };
    // Twelve lines end at 92 + 12 * 18 = 308; a one-line lower text adds 26 + 18, so the content
    // ends at 352 and the range is 352 - 300 + 80 = 132. For three lines and a lower text the sum
    // is 190 - 220 = -30, which is held at 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProfGump* window =
            Open(u"Rowan", c.lowerLines > 0 ? Lines(c.lowerLines) : u"", c.textLines > 0 ? Lines(c.textLines) : u"",
                 false);
        EXPECT_EQ(window->separatorY, 48);
        EXPECT_EQ(window->lowerSeparatorY, c.lowerSeparator);
        EXPECT_EQ(window->contentEnd, c.contentEnd);
        EXPECT_EQ(window->maxScroll, c.maximum);
        delete window;
    }
}

// ---- Scrolling and resizing ----

TEST_F(ProfileWindow, TheWheelAndTheSliderScrollWithinTheRange) {
    ProfGump* window = Open(u"Rowan", Lines(1), Lines(12), false);
    ASSERT_EQ(window->maxScroll, 132);
    const int sliderY = window->slider->y;
    struct Step {
        const char* name;
        bool wheel;
        // For a wheel step a is the number of notches, negative for down, and b is unused. For a
        // slider step a is the slider's position and b the length of its track.
        int a, b;
        int scroll;
    } steps[] = {
        {"wheel down a notch", true, -1, 0, 10},
        {"wheel up three notches at 10", true, 3, 0, 0},
        {"wheel far down: the maximum", true, -100, 0, 132},
        {"slider at 50 of 152", false, 50, 152, 43},
        {"slider at its end", false, 152, 152, 132},
        {"slider at its start", false, 0, 152, 0},
        {"a track of no length changes nothing", false, 30, 0, 0},
    };
    // The steps share one window, so each starts from the scroll the last one left. A notch is 10
    // pixels: three up from 10 would give -20 and stop at 0. The slider maps its share of the
    // track onto the range: 50 * 132 / 152 is 43.4, cut to 43. A track length of 0 cannot be
    // divided by, so that step leaves the scroll alone.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.wheel) {
            window->OnWheel(0, 0, s.a);
        } else {
            window->OnThumbMoved(s.a, s.b, window->slider);
        }
        EXPECT_EQ(window->scroll, s.scroll);
        // Positions are kept with the scroll already taken off, so every change of scroll needs a
        // new layout. At the maximum of 132 the separator stands at 48 - 132 = -84, above the
        // window.
        EXPECT_EQ(window->separatorY, 48 - s.scroll) << "laid out again";
        EXPECT_EQ(window->slider->y, sliderY) << "only dragging moves the slider";
    }
}

TEST_F(ProfileWindow, AResizeKeepsTheWidthAndMovesTheLowerChildren) {
    ProfGump* window = Open(u"Rowan", Lines(1), Lines(12), false);
    // Starts at the greatest scroll, 132, so that the first case, whose range shrinks to 32, has
    // to pull the scroll back.
    window->OnWheel(0, 0, -100);
    struct Case {
        const char* name;
        // The asked width has no effect: 999 and 300 both leave the width of the art.
        int askedWidth, askedHeight;
        int height, maximum;
    } cases[] = {
        {"taller", 999, 400, 400, 32},
        {"below 220", 300, 100, 220, 212},
        {"past the screen's bottom less 20", 300, 5000, kH - 90 - 20, 0},
        {"back to 300", 300, 300, 300, 132},
    };
    // The content end of 352 plus 80 makes 432, and the range is that less the new height: 432 -
    // 400 = 32 and 432 - 220 = 212. A height of 300 brings back 132, so nothing is lost on the way
    // through the other sizes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->Resize(c.askedWidth, c.askedHeight, 0);
        EXPECT_EQ(window->width, SampleData::kJournalArtWidth);
        EXPECT_EQ(window->height, c.height);
        EXPECT_EQ(window->surfaces[0].surface->height, c.height);
        EXPECT_NE(ChildAt(window, 137, c.height - 23), nullptr) << "the grip follows the bottom";
        EXPECT_NE(ChildAt(window, 137, 0), nullptr) << "the minimise button stays";
        EXPECT_EQ(window->slider->y, 72);
        // At a height of 400 the slider's lowest place is 400 - 76 - 14 = 310, where it was 210 at
        // 300.
        EXPECT_EQ(window->slider->maxY, c.height - 76 - kThumbHeight) << "the track stretches";
        EXPECT_EQ(window->maxScroll, c.maximum);
        EXPECT_LE(window->scroll, window->maxScroll);
    }
}

TEST_F(ProfileWindow, TheGripOpensAFrameOfTheWindowsWidthFrom220ToTwentyAboveTheScreensBottom) {
    // Connects the grips to the resize frame. The slots this claims outlive the window, so
    // TearDown resets their tables for the next test.
    WireResizeGrips();
    ProfGump* window = Open(u"Rowan", Lines(1), Lines(12), false);
    auto* grip = static_cast<CButtonGump*>(ChildAt(window, 137, 277));
    ASSERT_NE(grip, nullptr);
    const int32_t evenWidth = window->width + window->width % 2;  // the frame keeps widths even
    struct Case {
        const char* name;
        int32_t y;
        int32_t maxHeight;
    };
    // Too near the bottom for 220 pixels: the greatest height is the least one.
    const Case cases[] = {{"where it opens", 90, kH - 90 - 20}, {"near the bottom", kH - 100, 220}};
    // The greatest height is what fits between the window's top and 20 pixels above the screen's
    // bottom. With the top at kH - 100 that leaves 80, less than the least height, so 220 is used
    // for both.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->y = c.y;
        grip->OnLeftDown(2, 2);
        grip->OnLeftUp(2, 2);
        // The new frame is expected in front. The checked cast gives null if another kind of gump
        // is there, which the next line catches.
        auto* frame = dynamic_cast<CResizeGump*>(TopGumpList);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->target.Get(), window);
        EXPECT_EQ((std::vector<int32_t>{frame->minWidth, frame->minHeight, frame->maxWidth, frame->maxHeight}),
                  (std::vector<int32_t>{evenWidth, 220, evenWidth, c.maxHeight}));
        // Removed so that the next round's TopGumpList can only be the frame which that round's
        // press opened.
        delete frame;
    }
}

// ---- Editing ----

TEST_F(ProfileWindow, TheOwnProfileTakesKeysWhileEditing) {
    ProfGump* window = Open(u"Rowan", u"", u"ab", true);
    Click(window);
    ASSERT_EQ(window->editing, 1);
    EXPECT_EQ(FocusGump, window);
    struct Step {
        const char* name;
        // Codes with 0xE0 in the high byte carry a Windows virtual-key code in the low one: 0xE025
        // is the left arrow and 0xE02E is Delete. Without that mark they would read as the
        // characters '%' and '.'.
        uint32_t code;
        const char16_t* text;
        int caret;
    } steps[] = {
        {"backspace", 8, u"a", 1},
        {"left", 0xE025, u"a", 0},
        {"backspace at the start", 8, u"a", 0},
        {"left at the start", 0xE025, u"a", 0},
        {"delete", 0xE02E, u"", 0},
        {"delete at the end", 0xE02E, u"", 0},
        {"H", 'H', u"H", 1},
        {"i", 'i', u"Hi", 2},
        {"space", ' ', u"Hi ", 3},
        {"home", 0xE024, u"Hi ", 0},
        {"end", 0xE023, u"Hi ", 3},
        {"up", 0xE026, u"Hi ", 0},
        {"right", 0xE027, u"Hi ", 1},
        {"down", 0xE028, u"Hi ", 3},
        {"right at the end", 0xE027, u"Hi ", 3},
        {"tab", 9, u"Hi ", 3},
        {"enter", 13, u"Hi \r", 4},
        {"a letter the font lacks", 0xE9, u"Hi \r", 4},
        {"a function key", 0xE070, u"Hi \r", 4},
    };
    // The steps build on each other, starting from "ab" with the caret at 2. Backspace removes the
    // unit before the caret and Delete the one after it. In the single line "Hi " up goes to the
    // start and down to the end. Enter adds '\r', the same line break that Lines uses.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        window->OnKey(s.code);
        EXPECT_EQ(window->text, s.text);
        EXPECT_EQ(window->caret, s.caret);
    }
    window->OnKey(27);
    EXPECT_EQ(window->editing, 0) << "escape ends editing";
    EXPECT_EQ(FocusGump, nullptr);
    window->OnKey('x');
    EXPECT_EQ(window->text, u"Hi \r") << "no keys once editing ended";

    // The second click counts as the double click; the third edits again.
    Click(window);
    EXPECT_EQ(window->editing, 0);
    Click(window);
    ASSERT_EQ(window->editing, 1);

    // Typing stops at 511 units.
    ProfGump* full = Open(u"Rowan", u"", std::u16string(510, u'a'), true);
    // The first window must still be editing at this point, which the assertion above makes sure
    // of; otherwise the last expectation of this test would hold without the focus having moved.
    Click(full);
    // The text has 510 units, so 'b' fits as the 511th and 'c' is dropped.
    full->OnKey('b');
    full->OnKey('c');
    EXPECT_EQ(full->text.size(), 511u);
    EXPECT_EQ(full->text.back(), u'b');
    EXPECT_EQ(window->editing, 0) << "the other window's editing ended when this one took the focus";
}

// Neither the press nor the key has an effect: the window was opened with editable false, so it
// does not start editing and leaves FocusGump null.
TEST_F(ProfileWindow, AnotherMobilesProfileNeverTakesTheFocus) {
    ProfGump* window = Open(u"Orla", u"", u"Stall", false);
    Click(window);
    EXPECT_EQ(window->editing, 0);
    EXPECT_EQ(FocusGump, nullptr);
    window->OnKey('x');
    EXPECT_EQ(window->text, u"Stall");
}

TEST_F(ProfileWindow, EditingKeepsTheEndOfTheTextInView) {
    // Twelve lines are 216 high and start at 92, so they end at 308, below the clip's bottom at
    // 300 - 70 = 230. Editing therefore has to scroll by 78, which is within this window's range
    // of 88.
    ProfGump* window = Open(u"Rowan", u"", Lines(12), true);
    ASSERT_EQ(window->scroll, 0);
    Click(window);
    // The text's bottom (308 at offset 0) comes up to the clip's bottom, 230.
    EXPECT_EQ(window->scroll, 78);
    EXPECT_EQ(window->separatorY + 44 + window->textHeight, 230);
    // Three notches up would take the scroll from 78 to 48, but the layout brings the end of the
    // text back into view. After StopEditing the same turn does reach 48.
    window->OnWheel(0, 0, 3);
    EXPECT_EQ(window->scroll, 78) << "while editing the end stays in view";
    window->StopEditing();
    window->OnWheel(0, 0, 3);
    EXPECT_EQ(window->scroll, 48);
}

TEST_F(ProfileWindow, TheSecondPressRestoresAMinimisedWindow) {
    ProfGump* window = Open(u"Rowan", u"", u"Hello", true);
    // The minimised picture has its own hit area with exclusive edges: (59, 43) is inside and x =
    // 60 is outside.
    window->Minimize();
    EXPECT_TRUE(window->HitTest(59, 43)) << "the minimised picture is 60 x 44";
    EXPECT_FALSE(window->HitTest(60, 10));
    Click(window);
    EXPECT_EQ(window->minimized, 1) << "the first press";
    EXPECT_EQ(window->editing, 0);
    // Restoring uses up both presses: the count returns to 0 and editing does not begin. The next
    // click is then a first press on an open window and starts editing.
    Click(window);
    EXPECT_EQ(window->minimized, 0) << "the second press";
    EXPECT_EQ(window->clickCount, 0);
    EXPECT_EQ(window->editing, 0);
    EXPECT_TRUE(window->HitTest(299, 299));
    Click(window);
    EXPECT_EQ(window->editing, 1);
}

// ---- The display packet ----

TEST_F(ProfileWindow, TheDisplayOpensOneWindowPerSerial) {
    HandleProfilePacket(TestSupport::View(ProfileDisplayPacket(kPlayer, "Rowan the Wanderer", u"Veloria", u"Hi")));
    HandleProfilePacket(TestSupport::View(ProfileDisplayPacket(kTrader, "Orla the Trader", u"", u"Stall")));
    std::vector<ProfGump*> shown = Profiles();
    ASSERT_EQ(shown.size(), 2u);
    ProfGump* trader = shown[0];
    ProfGump* own = shown[1];
    EXPECT_EQ(own->serial, kPlayer);
    EXPECT_EQ(own->editable, 1);
    EXPECT_EQ(own->title, u"Rowan the Wanderer");
    EXPECT_EQ(own->lowerText, u"Veloria");
    EXPECT_EQ(own->text, u"Hi");
    EXPECT_EQ(trader->serial, kTrader);
    EXPECT_EQ(trader->editable, 0);
    EXPECT_EQ(trader->ownerSerial, kTrader) << "the close-by-kind request finds it by its mobile";

    // A second display for an open window only brings it back onto the screen.
    trader->x = kW + 50;
    trader->y = -40;
    HandleProfilePacket(TestSupport::View(ProfileDisplayPacket(kTrader, "Orla", u"New", u"Changed")));
    ASSERT_EQ(Profiles().size(), 2u);
    EXPECT_EQ(trader->text, u"Stall");
    EXPECT_EQ(trader->lowerText, u"");
    EXPECT_EQ(trader->x, kW - trader->width);
    EXPECT_EQ(trader->y, 20);
}

TEST_F(ProfileWindow, TheDisplaysTextsEndAtTheirTerminatorsTheFieldOrThePacket) {
    const std::string longTitle(1500, 'T');
    const std::u16string longText(2000, u'x');
    // Built by hand as id, two length bytes, serial, title bytes with a zero, then the lower text
    // and the profile text in 16-bit units. The last text goes in without its terminator. Close
    // comes last, once the whole packet is there to be measured.
    Bytes unterminated = {0xB8, 0, 0};
    TestSupport::Put32(unterminated, 0x300);
    for (char c : std::string("Pell")) unterminated.push_back(static_cast<uint8_t>(c));
    unterminated.push_back(0);
    TestSupport::PutProfileText(unterminated, u"low");
    TestSupport::PutProfileText(unterminated, u"cut off", false);
    unterminated.push_back('z');  // half a unit: no character
    TestSupport::Close(unterminated);
    // The serial bytes 0, 0, 4, 0 are 0x400 with the high byte first. The packet stops right after
    // "Sir", so neither the title's terminator nor the two other texts are present.
    Bytes titleOnly = {0xB8, 0, 0, 0, 0, 4, 0, 'S', 'i', 'r'};
    TestSupport::Close(titleOnly);
    struct Case {
        const char* name;
        Bytes packet;
        uint32_t serial;
        std::u16string title, lower, text;
    } cases[] = {
        {"long texts keep 1023 units", ProfileDisplayPacket(0x300, longTitle, longText, longText), 0x300,
         std::u16string(1023, u'T'), std::u16string(1023, u'x'), std::u16string(1023, u'x')},
        {"an unterminated text ends with the packet", unterminated, 0x300, u"Pell", u"low", u"cut off"},
        {"an unterminated title leaves the rest empty", titleOnly, 0x400, u"Sir", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandleProfilePacket(TestSupport::View(c.packet));
        ProfGump* window = FindProfGump(c.serial);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->title, c.title);
        EXPECT_EQ(window->lowerText, c.lower);
        EXPECT_EQ(window->text, c.text);
        // The first two cases use the serial 0x300. A window left open would keep its old texts,
        // and the second packet would not be read into a new one.
        delete window;
    }
    // The packet ends after three of the serial's four bytes.
    const Bytes shortSerial = {0xB8, 0, 6, 0, 0, 1};
    HandleProfilePacket(TestSupport::View(shortSerial));
    EXPECT_TRUE(Profiles().empty()) << "no serial, no window";
}

// ---- Pixels ----

TEST_F(ProfileWindow, ProfilesDrawTheirTextsWithAndWithoutALowerText) {
    struct Case {
        const char* name;
        std::u16string lower;
        int32_t profileColour;
        uint16_t drawnColour;
    } cases[] = {
        {"with a lower text", u"Veloria test shard", kProfileColour, kProfileColour},
        {"without a lower text", u"", kProfileColour, kProfileColour},
        {"with the colour options unset", u"Veloria test shard", 0, ProfGump::kTextColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileColor2 = c.profileColour;
        // Zero stands for an unset option, and both texts then fall back to kTextColour, the
        // colour the title has in all three cases.
        ProfileColor1 = c.profileColour == 0 ? 0 : kLowerColour;
        ProfGump* window = Open(u"Rowan the Wanderer", c.lower, u"Hello there", false);
        const std::vector<uint16_t> frame = Frame();
        // Turns window coordinates into a place in the screen's frame by adding the window's
        // corner.
        const auto at = [&](int x, int y) { return frame[static_cast<size_t>(window->y + y) * kW + window->x + x]; };
        // Counts the pixels of one colour over the window's full width, from row top up to but not
        // including row bottom.
        const auto count = [&](uint16_t colour, int top, int bottom) {
            int n = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = 0; x < window->width; ++x) n += at(x, y) == colour ? 1 : 0;
            return n;
        };
        // The title in its fixed colour, then the profile text, each in its rows.
        EXPECT_GT(count(ProfGump::kTextColour, 56, 74), 0) << "the title";
        const int textTop = window->separatorY + 44;
        EXPECT_GT(count(c.drawnColour, textTop, textTop + kLine), 0) << "the profile text";
        // This has a meaning only with a lower text. Without one the separator is -1 and the
        // resulting 25 goes unused.
        const int lowerTop = window->lowerSeparatorY + 26;
        if (c.lower.empty()) {
            EXPECT_EQ(window->lowerSeparatorY, -1);
            EXPECT_EQ(count(kLowerColour, 0, window->height), 0) << "no lower text";
            // The profile text is one line, so a lower separator would stand at textTop + kLine.
            // This looks at the same spot within it that the other branch expects to find drawn.
            EXPECT_NE(at(44, textTop + kLine + 11), SampleData::kHeadingFace) << "no lower separator";
        } else {
            EXPECT_EQ(at(44, window->lowerSeparatorY + 11), SampleData::kHeadingFace) << "the lower separator";
            const uint16_t lowerColour = c.profileColour == 0 ? ProfGump::kTextColour : kLowerColour;
            EXPECT_GT(count(lowerColour, lowerTop, lowerTop + kLine), 0) << "the lower text";
        }
        // Nothing of the texts outside the clip's rows.
        EXPECT_EQ(count(c.drawnColour, 0, 60) + count(c.drawnColour, window->height - 70, window->height), 0);
        delete window;
    }
}

// ---- The request and the update over the loopback test peer ----

class ProfilePeer : public ProfileWindow {
protected:
    // The connection the screen opened with is set aside and the main one cleared before the
    // socket for the peer is opened. TearDown goes the other way: it shuts that socket and puts
    // the old connection back before the base class closes the screen.
    void SetUp() override {
        ProfileWindow::SetUp();
        viewConnection_ = GetMainConnection();
        SetMainConnection(nullptr);
        TestSupport::OpenGameSocketForPeer();
    }
    void TearDown() override {
        ShutdownClientSocket();
        SetMainConnection(viewConnection_);
        ProfileWindow::TearDown();
    }
    // Pumps the network until a window for the serial exists. If none comes, the expectation fails
    // and the result is null, so callers assert on it before using the window.
    static ProfGump* WaitForWindow(uint32_t serial) {
        ProfGump* window = nullptr;
        EXPECT_TRUE(TestSupport::PumpNetworkUntil([&] { return (window = FindProfGump(serial)) != nullptr; }));
        return window;
    }

    C2DClientSock* viewConnection_ = nullptr;
};

TEST_F(ProfilePeer, OnlyAChangedOwnProfileGoesBack) {
    const Bytes own = ProfileDisplayPacket(kPlayer, "Rowan the Wanderer", u"Veloria test shard", u"");
    // Read high byte first: id 0xB8, length 0x0010 = 16, a 1 where the request has 0, serial
    // 0x00000100, the 16-bit value 1, the count of 2 units, then 'H' (0x48) and 'i' (0x69).
    const Bytes update = {0xB8, 0x00, 0x10, 0x01, 0x00, 0x00, 0x01, 0x00,
                          0x00, 0x01, 0x00, 0x02, 0x00, 0x48, 0x00, 0x69};
    TestPeer peer(TestPeer::Role::GameServer);
    peer.Accept().ReadPreamble();
    // The order of the script proves that nothing was sent for the first two windows: an update
    // from either would reach the peer where it expects the next request, and the exchange would
    // fail.
    peer.Expect({0xB8, 0x00, 0x08, 0x00, 0x00, 0x00, 0x01, 0x00}).Send(own);
    peer.Expect(Request(kTrader)).Send(ProfileDisplayPacket(kTrader, "Orla the Trader", u"", u"Stall"));
    peer.Expect(Request(kPlayer)).Send(own);
    peer.Expect(update);
    ASSERT_TRUE(TestSupport::ConnectGameSocketToPeer(peer));

    // The own profile: a character typed and deleted leaves the text as it came.
    RequestCharacterProfile(kPlayer);
    ProfGump* window = WaitForWindow(kPlayer);
    ASSERT_NE(window, nullptr) << peer.Failure();
    Click(window);
    // The text is empty again after these two keys, so the window must compare it with what
    // arrived; a mere note that a key was pressed would send an update here.
    window->OnKey('x');
    window->OnKey(8);
    // The right button closes the window, and this is the moment an update would go out. Closing
    // also matters for the third request, since an open window would not take the new display's
    // text.
    window->OnRightUp(0, 0);
    // The trader's takes no typing.
    RequestCharacterProfile(kTrader);
    window = WaitForWindow(kTrader);
    ASSERT_NE(window, nullptr) << peer.Failure();
    Click(window);
    window->OnKey('x');
    window->OnRightUp(0, 0);
    // The own profile again, changed.
    RequestCharacterProfile(kPlayer);
    window = WaitForWindow(kPlayer);
    ASSERT_NE(window, nullptr) << peer.Failure();
    Click(window);
    // This profile arrived with an empty text, so the update carries just the two units typed
    // here.
    window->OnKey('H');
    window->OnKey('i');
    window->OnRightUp(0, 0);
    TestSupport::FinishPeer(peer);
    EXPECT_TRUE(Profiles().empty());
}

}  // namespace
