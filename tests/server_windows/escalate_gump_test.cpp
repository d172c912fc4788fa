// The escalation window: layout, the keys and the caret, the 255-character limit, scrolling, the bytes it
// sends for a message page and for any other, and the page box it closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gumps/button_gump.h"
#include "gumps/dumb_gump.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "gumps/thumb_gump.h"
#include "server_windows/escalate_gump.h"
#include "server_windows/server_window_boundary.h"
#include "small_windows_fixture.h"

namespace {

using namespace SmallWindowsTest;

// The help queue as the tests set it.
CGump* g_helpBox = nullptr;
// Any value other than -16 makes the send take the ordinary path; the send test sets -16 to reach
// the message-page path.
int32_t g_helpPage = -1;
int g_cleared = 0;

// Child positions are relative to the window, so the numbers here are the layout's own. The first
// match in list order wins, and a place with no child gives null, which callers must check.
CGump* ChildAtPlace(CGump* window, int cx, int cy) {
    for (CGump* child = window->firstChild; child != nullptr; child = child->next)
        if (child->x == cx && child->y == cy) return child;
    return nullptr;
}

// Swaps the help queue behind the server window boundary for the variables above, so each test
// decides which box and page the window sees and can count how often the box pointer is cleared.
class Escalation : public SmallWindows {
protected:
    void SetUp() override {
        SmallWindows::SetUp();
        // These variables outlive a single test, so they go back to their defaults before each
        // one; otherwise a page of -16 left by the send test would change the bytes of a later
        // send.
        g_helpBox = nullptr;
        g_helpPage = -1;
        g_cleared = 0;
        ServerWindowBoundary& boundary = GetServerWindowBoundary();
        boundary.helpPageBox.StandIn([] { return g_helpBox; });
        // Besides counting, it drops the pointer, so a later query of the box answers null.
        boundary.clearHelpPageBox.StandIn([] {
            ++g_cleared;
            g_helpBox = nullptr;
        });
        boundary.helpPageNumber.StandIn([] { return g_helpPage; });
        // This text comes back in the message-page packet as '7', '7' and a zero.
        boundary.helpPageIdText.StandIn([] { return "77"; });
    }
    // SolidGumpBox is declared further down, which is allowed because member function bodies are
    // compiled once the class is complete. The box is a plain pointer: either the window's send
    // destroys it or the test must delete it.
    static CGump* NewBox() {
        auto* box = new SolidGumpBox();
        CGump::Attach(box, nullptr);
        return box;
    }
    static EscalateGump* Open(int32_t category, CGump* box) {
        auto* window = new EscalateGump(category, box);
        CGump::Attach(window, nullptr);
        return window;
    }
    // Feeds one UTF-16 unit per key press, so the text passes the same caret and length rules as
    // real typing.
    static void Type(EscalateGump* window, const std::u16string& text) {
        for (char16_t unit : text) window->OnKey(unit);
    }
    /// A page box stand-in: any plain gump.
    class SolidGumpBox : public CGump {
    public:
        SolidGumpBox() : CGump(500, 10, 0, nullptr, 1, 20, 20) {}
    };
};

TEST_F(Escalation, LayoutAndControls) {
    EscalateGump* window = Open(3, nullptr);
    EXPECT_STREQ(window->kindName, "escalate gump");
    EXPECT_TRUE(window->IsEscalateGump());
    EXPECT_EQ(window->x, 170);
    EXPECT_EQ(window->y, 90);
    EXPECT_EQ(window->width, 250);
    EXPECT_EQ(window->height, 300);
    EXPECT_EQ(window->prompt, u"Enter call escalation text to be passed to the GQ menu.");
    ASSERT_NE(window->thumb, nullptr);
    EXPECT_EQ(window->thumb->x, 256);
    EXPECT_EQ(window->thumb->minY, 72);
    // The thumb travels from 72 to 212, a track of 140 pixels, the same length the scrolling test
    // hands to OnThumbMoved.
    EXPECT_EQ(window->thumb->maxY, 228 - 16);
    const struct {
        int x, y, art, pressed;
    } buttons[] = {{65, 240, 2074, 2075}, {190, 240, 2071, 2072}, {137, 281, 2094, 2095}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.art);
        // The cast gives null both for an empty place and for a child that is not a button, so the
        // one assertion below covers both.
        auto* button = dynamic_cast<CButtonGump*>(ChildAtPlace(window, b.x, b.y));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->artId, b.art);
        EXPECT_EQ(button->pressedArt, b.pressed);
    }
    // A click gives it the keyboard; a right release only lets the pointer go.
    Click(window->x + 120, window->y + 200);
    EXPECT_EQ(FocusGump, window);
    RightClick(window->x + 120, window->y + 200);
    EXPECT_TRUE(IsValidObject(window));
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
}

TEST_F(Escalation, KeysEditTheTextAtTheCaret) {
    EscalateGump* window = Open(3, nullptr);
    const struct {
        const char* name;
        std::u16string text;
        int caret;
        uint32_t key;
        std::u16string expected;
        int expectedCaret;
    } cases[] = {
        {"typed in the middle", u"ac", 1, u'b', u"abc", 2},
        {"Enter is a character", u"ab", 2, 13, u"ab\r", 3},
        {"Backspace deletes left", u"abc", 2, 8, u"ac", 1},
        {"Backspace at the start", u"abc", 0, 8, u"abc", 0},
        {"Delete at the caret", u"abc", 1, 0xE02E, u"ac", 1},
        {"Delete at the end", u"abc", 3, 0xE02E, u"abc", 3},
        {"Tab ignored", u"abc", 1, 9, u"abc", 1},
        {"Home", u"abc", 2, 0xE024, u"abc", 0},
        {"Up", u"abc", 2, 0xE026, u"abc", 0},
        {"End", u"abc", 1, 0xE023, u"abc", 3},
        {"Down", u"abc", 1, 0xE028, u"abc", 3},
        {"Left", u"abc", 1, 0xE025, u"abc", 0},
        {"Left at the start", u"abc", 0, 0xE025, u"abc", 0},
        {"Right", u"abc", 1, 0xE027, u"abc", 2},
        {"Right at the end", u"abc", 3, 0xE027, u"abc", 3},
        {"no glyph", u"abc", 3, 0x4E00 + 500, u"abc", 3},
    };
    // One window serves all rows, which works because text and caret are both overwritten before
    // each key. Editing keys and characters go through the same OnKey; the ones above 0xE000 move
    // or delete and are not inserted.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window->text = c.text;
        window->caret = c.caret;
        window->OnKey(c.key);
        EXPECT_EQ(window->text, c.expected);
        EXPECT_EQ(window->caret, c.expectedCaret);
    }
    // The 255th character goes in, the 256th does not.
    window->text = std::u16string(254, u'x');
    // The caret still stands where the last row left it, at 3. Without moving it the new character
    // would land in the middle and the check of the last character would fail.
    window->caret = 254;
    window->OnKey(u'y');
    EXPECT_EQ(window->text.size(), 255u);
    window->OnKey(u'z');
    EXPECT_EQ(window->text.size(), 255u);
    // Still the 255th character: the refused one did not replace it either.
    EXPECT_EQ(window->text.back(), u'y');
    // Escape ends the editing.
    SetFocusGump(window);
    window->OnKey(27);
    EXPECT_EQ(FocusGump, nullptr);
}

TEST_F(Escalation, LongTextScrollsWithTheCaret) {
    EscalateGump* window = Open(3, nullptr);
    SetFocusGump(window);
    for (int i = 0; i < 40; ++i) Type(window, u"line\r");
    // The caret's line shows above the bottom margin; the end lies a little further.
    const int32_t typedScroll = window->scroll;
    // Forty times five characters is 200, below the limit of 255, so every line went in.
    EXPECT_GT(typedScroll, 0);
    EXPECT_LT(typedScroll, window->MaxScroll());
    // With a height of 300, the content's end lies 230 pixels below the scroll offset.
    EXPECT_EQ(window->ContentHeight() - typedScroll, window->height - 70);
    // Home and End act on the whole text, not on the current line, as the caret at 0 after forty
    // line breaks shows.
    window->OnKey(0xE024);  // Home
    EXPECT_EQ(window->scroll, 0);
    EXPECT_EQ(window->caret, 0);
    window->OnKey(0xE023);  // End
    EXPECT_EQ(window->scroll, window->MaxScroll());
    // The thumb sets the offset as a share of the largest.
    window->OnThumbMoved(70, 140, window->thumb);
    // The multiplication comes before the integer division; 70 / 140 on its own would be 0.
    EXPECT_EQ(window->scroll, 70 * window->MaxScroll() / 140);
}

TEST_F(Escalation, SendBytesOnEitherPageAndCancel) {
    // Any page but a message page: the category's action request with the text.
    EscalateGump* window = Open(3, nullptr);
    Type(window, u"Hi");
    window->OnCommand(EscalateGump::kSendCommand);
    EXPECT_FALSE(IsValidObject(window));
    // Bytes two and three hold the packet's full size, 12. The category 3 travels as the digit
    // 0x33 with a closing zero, then 4 counts the text's bytes: two characters of two bytes, low
    // byte first, with no terminator.
    EXPECT_EQ(Take(), (std::vector<Bytes>{{0x12, 0x00, 0x0C, 0xEF, 0x33, 0x00, 0x00, 0x04, 0x48, 0x00, 0x69, 0x00}}));
    // A message page: the escalation request with the page's ID text.
    g_helpPage = -16;
    window = Open(3, nullptr);
    Type(window, u"Hi");
    // Two pixels inside the send button, so this send comes through the mouse, where the first one
    // called the command directly.
    Click(window->x + 65 + 2, window->y + 240 + 2);
    EXPECT_FALSE(IsValidObject(window));
    // The size is 0x1F, 31 bytes. After the ID text come three fields, each led by its byte count:
    // 8 for the word, 4 for the category padded with zeros, and 6 for the text, which here
    // includes a two-byte terminator.
    const Bytes escalation = {0x12, 0x00, 0x1F, 0xF7, '7', '7', 0x00, 0x00, 0x08, 'E', 'S', 'C', 'A', 'L', 'A',
                              'T',  'E',  0x00, 0x04, '3', 0x00, 0x00, 0x00, 0x00, 0x06, 'H', 0x00, 'i', 0x00,
                              0x00, 0x00};
    EXPECT_EQ(Take(), std::vector<Bytes>{escalation});
    // Cancel sends nothing.
    window = Open(3, nullptr);
    Click(window->x + 190 + 2, window->y + 240 + 2);
    EXPECT_FALSE(IsValidObject(window));
    // Take has emptied the list of sent packets after each send above, so anything found here
    // would come from Cancel.
    EXPECT_TRUE(Take().empty());
}

TEST_F(Escalation, SendClosesThePageBoxItWasOpenedFor) {
    struct Case {
        const char* name;
        bool helpKeepsIt;    // the help queue's pointer names the window's box
        bool helpKeepsOther; // the pointer names another box
        bool boxGone;        // the window's box was destroyed before the send
        bool boxDestroyed;
        int cleared;
    };
    const Case cases[] = {
        {"the help queue's own box", true, false, false, true, 1},
        {"no help box: the box stays", false, false, false, false, 0},
        {"the help queue keeps another box", false, true, false, true, 0},
        {"the box is gone already", true, false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once per test, not once per row, so the count starts over here.
        g_cleared = 0;
        CGump* box = NewBox();
        CGump* other = NewBox();
        // The first flag wins over the second; with neither set the help queue names no box.
        g_helpBox = c.helpKeepsIt ? box : c.helpKeepsOther ? other : nullptr;
        EscalateGump* window = Open(14, box);
        // Destroyed after the window took it but before the send. In this row g_helpBox still
        // holds the old address, so the expected count of 0 shows that a matching stale pointer
        // does not lead to a clear.
        if (c.boxGone) delete box;
        window->OnCommand(EscalateGump::kSendCommand);
        // A box the test itself deleted says nothing about the window, so its boxDestroyed value
        // is not compared.
        if (!c.boxGone) {
            EXPECT_EQ(!IsValidObject(box), c.boxDestroyed);
        }
        EXPECT_EQ(g_cleared, c.cleared);
        EXPECT_TRUE(IsValidObject(other));
        // Only the row without a help box leaves the box alive; in the others it is already gone
        // and a second delete would be an error.
        if (IsValidObject(box)) delete box;
        delete other;
        // Throws away the packets of this row's send, which other tests check.
        Take();
    }
}

}  // namespace
