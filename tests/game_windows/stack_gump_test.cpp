// The amount splitter: its parts and the slider's place, typed keys, the slider, accepting, the commit when
// the focus leaves it, opening at the pointer, dragging, and an item that leaves the world while it is open.
#include "game_windows/stack_gump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/call_report.h"
#include "game_windows_fixture.h"
#include "gumps/button_gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "gumps/standard_gumps.h"
#include "gumps/thumb_gump.h"
#include "render/cursor.h"
#include "net/packet_codec.h"
#include "world/drag_record.h"
#include "world/item.h"
#include "world/object_actions.h"
#include "world/object_lists.h"

namespace {

using namespace WindowTest;

// The serial's four bytes, 40 00 01 23, come back in the pick-up packet that the accepting test
// compares, so a change here must be made there too.
constexpr uint32_t kSerial = 0x40000123;
constexpr uint16_t kGraphic = 0x0EED;

std::vector<CallReport> g_calls;
void Record(const CallReport& call) { g_calls.push_back(call); }

/// The requests that go out, as the main connection would queue them.
class SentPackets : public PacketSendTarget {
public:
    // Construction makes this the packet target, and destruction leaves no target at all rather
    // than the earlier one, so two of these must not overlap in one test.
    SentPackets() { SetMainPacketTarget(this); }
    ~SentPackets() override { SetMainPacketTarget(nullptr); }
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    // The bytes are copied, so an entry does not depend on the caller's buffer after the call.
    // Each call becomes one entry, which lets the tests count requests.
    bool AppendToSendBuffer(const uint8_t* bytes, uint32_t n) override {
        packets.emplace_back(bytes, bytes + n);
        return true;
    }
    std::vector<std::vector<uint8_t>> packets;
};

// Each test gets its own screen and one stack of 100 in the world; the install is opened once for
// the suite. item_ is a plain pointer and dangles once a pick-up or a Release has taken the item,
// so a test that goes on afterwards has to reset or replace it.
class StackGump : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Install::Open()); }
    static void TearDownTestSuite() { Install::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("stack gump"));
        g_calls.clear();
        SetCallReportObserver(Record);
        item_ = AllocItem(kSerial, kGraphic, 0, 0);
        item_->amount = 100;
    }
    void TearDown() override {
        SetCallReportObserver(nullptr);
        screen_.Close();
        // Looked up by serial rather than through item_, because a test may have released the item
        // or seen it picked up. The lookup then gives null and nothing is released twice.
        if (CItem* item = FindObjBySerial(kSerial)) item->Release();
        ClearDragRecord();
    }
    CStackGump* Open() {
        auto* window = new CStackGump(40, 50, item_);
        CGump::Attach(window, nullptr);
        return window;
    }
    static void Keys(CStackGump* window, const std::string& keys) {
        // 'B' stands for Backspace, character code 8, so a capital B cannot be typed through this
        // helper. Other characters go in as their own code, the way OnKey takes them.
        for (char key : keys) window->OnKey(key == 'B' ? 8u : static_cast<uint32_t>(key));
    }
    Screen screen_;
    CItem* item_ = nullptr;
};

TEST_F(StackGump, ItOpensWithTheWholeStackAndTheSliderHeldAtTheTrackEnd) {
    CStackGump* window = Open();
    EXPECT_STREQ(window->kindName, "stack gump");
    EXPECT_TRUE(window->IsStackGump());
    EXPECT_EQ(window->width, 152) << "the 150-pixel art raised to a multiple of 8";
    EXPECT_EQ(window->height, 64);
    EXPECT_EQ(window->amount, 100);
    EXPECT_EQ(window->maxAmount, 100);
    EXPECT_EQ(window->amountText, "100");
    EXPECT_EQ(item_->attachedGump1, window);
    EXPECT_EQ(FocusGump, window);
    ASSERT_NE(window->slider, nullptr);
    EXPECT_EQ(window->slider->width, 14);
    EXPECT_EQ(window->slider->x, 122) << "28 + 95 = 123 is past the track's end less the thumb";
    EXPECT_EQ(window->slider->y, 16);
    EXPECT_EQ(window->slider->hoverArt, 2118);
    ASSERT_NE(window->okButton, nullptr);
    EXPECT_EQ(window->okButton->x, 102);
    EXPECT_EQ(window->okButton->y, 37);
    EXPECT_EQ(window->okButton->artId, 2141);
    EXPECT_EQ(window->okButton->pressedArt, 2142);
    EXPECT_EQ(window->okButton->hoverArt, 2076);
    // Typing 50 puts the slider at 28 + 95 * 50 / 100.
    Keys(window, "50");
    // The division is in whole numbers: 95 * 50 / 100 = 47, and 28 + 47 = 75.
    EXPECT_EQ(window->slider->x, 75);
}

TEST_F(StackGump, DigitsAndBackspaceEditTheAmountWithinTheStack) {
    struct Case {
        const char* keys;  // B is Backspace
        const char* text;
        int32_t amount;
    } const cases[] = {
        {"2", "2", 2},   {"25", "25", 25},   {"250", "25", 25}, {"0", "", 0},        {"B", "", 0},
        {"2B", "", 0},   {"00", "", 0},      {"100", "100", 100}, {"a", "100", 100}, {"1001", "100", 100},
        {"2\x1b", "2", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Each case needs a new window, because the first key replaces the opening "100" and later
        // keys add to it. Thus a leading Backspace empties the whole text, "a" is ignored and
        // leaves 100, and the last digit of "250" is dropped because 250 is more than the stack.
        CStackGump* window = Open();
        Keys(window, c.keys);
        EXPECT_EQ(window->amountText, c.text);
        EXPECT_EQ(window->amount, c.amount);
        delete window;
    }
}

TEST_F(StackGump, TheSliderSetsTheAmountAndTheFirstKeyStillReplacesIt) {
    CStackGump* window = Open();
    // The thumb's travel: the track's end less the thumb's width and the track's start, 94 pixels.
    const int span = 136 - 14 - 28;
    window->OnThumbMoved(0, span, window->slider);
    EXPECT_EQ(window->amountText, "0");
    window->OnThumbMoved(span, span, window->slider);
    EXPECT_EQ(window->amount, 100);
    // 47 of 94 is half the travel, so half of the 100 in the stack.
    window->OnThumbMoved(47, span, window->slider);
    EXPECT_EQ(window->amountText, "50");
    Keys(window, "7");
    EXPECT_EQ(window->amountText, "7") << "the typed flag was clear: the key replaces the slider's value";
    // 10 * 100 / 94 is 10.6, cut to 10. The "7" typed before has set the typed flag and moving the
    // slider does not clear it, so the next digit joins the slider's text.
    window->OnThumbMoved(10, span, window->slider);
    EXPECT_EQ(window->amountText, "10");
    Keys(window, "0");
    EXPECT_EQ(window->amountText, "100") << "the typed flag was set: the key is appended";
}

TEST_F(StackGump, AcceptingClosesTheWindowAndPicksUpOnlyAnAmount) {
    struct Case {
        const char* keys;
        bool byEnter;
        int pickUps;
    } const cases[] = {{"25", false, 1}, {"25", true, 1}, {"0", false, 0}, {"0", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keys << (c.byEnter ? " Enter" : " OK"));
        // Made anew for each case, so the packet count starts at 0 and the target is cleared again
        // at the end of the round.
        SentPackets sent;
        // A pick-up takes the item out of the world: each case has one of its own.
        if (FindObjBySerial(kSerial) == nullptr) {
            item_ = AllocItem(kSerial, kGraphic, 0, 0);
            item_->amount = 100;
        }
        CStackGump* window = Open();
        Keys(window, c.keys);
        if (c.byEnter) {
            window->OnKey(13);
        } else {
            CGump* ok = window->okButton;
            // The button acts on a press followed by a release, so both have to be sent to it, at
            // the same point.
            ok->OnLeftDown(5, 5);
            ok->OnLeftUp(5, 5);
        }
        EXPECT_EQ(TopGumpList, nullptr) << "the window closed";
        ASSERT_EQ(static_cast<int>(sent.packets.size()), c.pickUps);
        if (c.pickUps == 1) {
            // Packet 0x07: the serial in four bytes, then the amount in two, high byte first, so
            // 25 is 00 19.
            EXPECT_EQ(sent.packets[0], (std::vector<uint8_t>{0x07, 0x40, 0x00, 0x01, 0x23, 0x00, 25}));
            EXPECT_EQ(FindObjBySerial(kSerial), nullptr) << "the item left the world with the pick-up";
        } else {
            // item_ may be read here because an amount of 0 leaves the item in the world; after a
            // pick-up the pointer would be stale.
            EXPECT_EQ(item_->attachedGump1, nullptr);
        }
    }
}

TEST_F(StackGump, LosingTheFocusTakesTheTypedAmountWithoutAcceptingOrDragging) {
    // The real commit function goes into the boundary's hook, so that SetFocusGump below reaches
    // it when the splitter loses the focus.
    GetGumpBoundary().commitFocus.StandIn(FocusCommit::StackGump, CommitStackGumpAmount);
    SentPackets sent;
    CStackGump* window = Open();
    Keys(window, "25");
    const GumpSurface& surface = *window->surfaces[0].surface;
    // A copy, not a reference: the repaint writes into the same surface, and the comparison needs
    // the pixels from before.
    const std::vector<uint16_t> withCaret(surface.pixels.begin(), surface.pixels.end());
    // The amount as the text gives it, whatever the field held: the slider follows the text.
    window->amount = 3;
    auto* other = new CGump(0, 0, 0, nullptr, 1, 10, 10);
    CGump::Attach(other, nullptr);
    SetFocusGump(other);
    EXPECT_EQ(FocusGump, other);
    EXPECT_EQ(window->amount, 25);
    EXPECT_EQ(window->amountText, "25");
    // 95 * 25 / 100 is 23 in whole numbers, so the slider stands at 51. Had the commit used the
    // field's 3, it would stand at 30.
    EXPECT_EQ(window->slider->x, 28 + 95 * 25 / 100);
    EXPECT_NE(std::vector<uint16_t>(surface.pixels.begin(), surface.pixels.end()), withCaret)
        << "repainted without its caret";
    // Still open, still the item's splitter, and nothing was picked up.
    EXPECT_TRUE(IsValidObject(window));
    EXPECT_EQ(item_->attachedGump1, window);
    EXPECT_EQ(FindObjBySerial(kSerial), item_);
    EXPECT_FALSE(IsHoldingObject());
    EXPECT_TRUE(sent.packets.empty());
    // Only a splitter takes the commit.
    CommitStackGumpAmount(other);
    CommitStackGumpAmount(nullptr);
    EXPECT_TRUE(IsValidObject(other));
}

TEST_F(StackGump, AnItemThatLeftTheWorldIsNeitherPickedUpNorTouched) {
    SentPackets sent;
    CStackGump* window = Open();
    Keys(window, "25");
    // The item goes while the splitter is still open. The window has to find this out through
    // LiveItem, since a pointer it kept would now be stale.
    item_->Release();
    item_ = nullptr;
    EXPECT_EQ(window->LiveItem(), nullptr);
    window->OnKey(13);  // under the sanitizers: the freed item is never read or written
    EXPECT_EQ(TopGumpList, nullptr);
    EXPECT_TRUE(sent.packets.empty()) << "no pick-up request";
    // Closed by a right click, the destructor leaves a gone item alone as well.
    item_ = AllocItem(kSerial + 1, kGraphic, 0, 0);
    item_->amount = 5;
    window = Open();
    item_->Release();
    item_ = nullptr;
    window->OnRightUp(0, 0);
    EXPECT_EQ(TopGumpList, nullptr);
}

TEST_F(StackGump, NumberFortyNineOpensItAtThePointerPressedAndFollowingIt) {
    MoveCursorTo(300, 200);
    int px = 0;
    int py = 0;
    // The expected place is worked out from the position read back, not from the 300, 200 asked
    // for.
    GetMousePosition(&px, &py);
    CGump* opened = OpenGumpByArtId(item_, kStackSplitterGumpArt, 0, 0, 0);
    ASSERT_NE(opened, nullptr);
    ASSERT_TRUE(opened->IsStackGump());
    auto* window = static_cast<CStackGump*>(opened);
    EXPECT_EQ(window->x, px - 50);
    EXPECT_EQ(window->y, py - 37);
    EXPECT_EQ(window->pressed, 1);
    // The grab point is the window's middle, 76 and 32, although the window was placed 50 and 37
    // pixels from the pointer. Dragging is measured from this point, which is why the move below
    // adds its offset to pressX and pressY.
    EXPECT_EQ(window->pressX, window->width / 2);
    EXPECT_EQ(window->pressY, window->height / 2);
    EXPECT_EQ(GetMouseCaptureGump(), window);
    EXPECT_EQ(TopGumpList, window);
    // A second request for the item raises the same window.
    EXPECT_EQ(OpenGumpByArtId(item_, kStackSplitterGumpArt, 0, 0, 0), window);
    // The window is first in the list and has nothing after it, so no second splitter was made.
    EXPECT_EQ(window->next, nullptr);
    // The pointer drags it until the button goes up.
    const int x0 = window->x;
    const int y0 = window->y;
    window->OnMouseMove(window->pressX + 10, window->pressY + 5);
    EXPECT_EQ(window->x, x0 + 10);
    EXPECT_EQ(window->y, y0 + 5);
    window->OnLeftUp(0, 0);
    EXPECT_EQ(window->pressed, 0);
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
    // With the button up, the same kind of move must leave the window where the drag ended.
    window->OnMouseMove(50, 50);
    EXPECT_EQ(window->x, x0 + 10);
    // Another number opens a plain window owned by the item, never a second splitter.
    CGump* plain = OpenGumpByArtId(item_, 23, 0, 0, 0);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->IsStackGump());
    EXPECT_EQ(plain->owner, item_);
    delete plain;
}

}  // namespace
