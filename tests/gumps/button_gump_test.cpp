// Tests of buttons and thumbs: sizes, hit tests, the push, toggle and repeat rules with their callbacks,
// callbacks that close their window, blinking, pages, drawing, and a thumb dragged past its track.
#include "gumps/button_gump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gump_fixture.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "gumps/thumb_gump.h"
#include "render/back_buffer.h"
#include "render/cursor.h"
#include "support/loop_clock.h"
#include "support/window_messages.h"

namespace {

using namespace GumpTest;

// Shared by the window and the free callback functions, so one list shows their calls in order. It
// also outlives a window that a callback deletes, which lets the tests compare entries after the
// window is gone.
std::vector<std::string> g_log;

/// A window that records the notifications of its children.
class RecordingWindow : public SolidGump {
public:
    // The window's corner at (100, 80) is what turns the children's positions into the screen
    // points used below: a child at (10, 20) starts at screen (110, 100).
    RecordingWindow() : SolidGump(100, 80, 200, 120, Rgb(4, 4, 4)) {}
    // Logs the window's own commandId rather than anything of the child passed in, so the entry
    // shows which id the button had written by then.
    void OnChildKey(CGump*) override { g_log.push_back("child key " + std::to_string(commandId)); }
    void OnThumbMoved(int position, int range, CGump*) override {
        g_log.push_back("moved " + std::to_string(position) + "/" + std::to_string(range));
    }
    void OnThumbReleased(int position, int range, CGump*) override {
        g_log.push_back("released " + std::to_string(position) + "/" + std::to_string(range));
    }
    void OnRightUp(int px, int py) override { g_log.push_back("right up " + std::to_string(px) + "," + std::to_string(py)); }
};

// Reads the id from the parent, so "act 7" proves that the button stored its id there before it
// made the call. A null parent is logged as -1.
void Record(CGump* parent) { g_log.push_back("act " + std::to_string(parent != nullptr ? parent->commandId : -1)); }
// Stands for a callback that closes its own window. The parent is deleted while the button's
// handler is still running, so the handler must not use the button or the window once the callback
// returns.
void CloseWindow(CGump* parent) {
    g_log.push_back("close");
    delete parent;
}

class Buttons : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ArtInstall::Open()); }
    static void TearDownTestSuite() { ArtInstall::Close(); }
    void SetUp() override {
        g_log.clear();
        ASSERT_TRUE(screen_.Open("buttons"));
        window_ = new RecordingWindow();
        CGump::Attach(window_, nullptr);
    }
    // The window is left alone here because some tests let a callback delete it, after which
    // window_ may no longer be valid.
    void TearDown() override { screen_.Close(); }

    // Places a button at (10, 20) in the window. With the 10 by 6 art it covers screen x 110 to
    // 119 and y 100 to 105, so the pointer events sent to (115, 103) land on its local point (5,
    // 3).
    CButtonGump* AddButton(int kind, ButtonCallback callback, int id = 7) {
        auto* button = new CButtonGump(10, 20, window_, kind, 0, callback, kButtonNormal, kButtonPressed, 0);
        button->buttonId = id;
        button->hasButtonId = 1;
        CGump::Attach(button, window_);
        return button;
    }

    Screen screen_;
    RecordingWindow* window_ = nullptr;
};

TEST_F(Buttons, SizesComeFromTheArtOrTheHotAreaWhoseWidthIsMadeEven) {
    CButtonGump art(0, 0, nullptr, CButtonGump::kPush, 0, nullptr, kButtonNormal, kButtonPressed, 0);
    EXPECT_EQ(art.width, 10);
    EXPECT_EQ(art.height, 6);
    EXPECT_EQ(art.stride, 16);
    EXPECT_EQ(art.pixelHitTest, 1);
    EXPECT_STREQ(art.kindName, "Button gump");
    // With no normal art the size falls back to the pressed art, here the thumb picture, 8 pixels
    // wide.
    CButtonGump pressedOnly(0, 0, nullptr, CButtonGump::kPush, 0, nullptr, 0, kThumbArt, 0);
    EXPECT_EQ(pressedOnly.width, 8);
    // Both edges belong to the hot area, so 10..20 is 11 wide and is rounded up to 12, while
    // 10..19 is 10 and stays. Heights are not rounded: 5..9 gives 5 and 5..5 gives 1. An area of
    // all zeros still measures 2 by 1.
    struct Case {
        int left, top, right, bottom, width, height;
    } const cases[] = {{10, 5, 20, 9, 12, 5}, {10, 5, 19, 5, 10, 1}, {0, 0, 0, 0, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << ".." << c.right);
        CButtonGump hot(c.left, c.top, c.right, c.bottom, nullptr, CButtonGump::kPush, 0, nullptr, 0);
        EXPECT_EQ(hot.width, c.width);
        EXPECT_EQ(hot.height, c.height);
        EXPECT_EQ(hot.x, c.left);
        // The last pixel of the measured size must hit, so the column added by the rounding counts
        // as part of the button: x = 11 in the first case.
        EXPECT_TRUE(hot.HitTest(c.width - 1, c.height - 1));
    }
    // The art button hits only opaque pixels of its normal art; hidden buttons nothing.
    EXPECT_FALSE(art.HitTest(0, 0));
    EXPECT_TRUE(art.HitTest(1, 0));
    // The art is 10 wide, so x = 10 is the first column outside it.
    EXPECT_FALSE(art.HitTest(10, 0));
    art.visible = 0;
    EXPECT_FALSE(art.HitTest(1, 0));
}

TEST_F(Buttons, APushButtonActsOnItsReleaseAndWritesItsIdFirst) {
    CButtonGump* button = AddButton(CButtonGump::kPush, Record);
    button->OnLeftDown(1, 1);
    EXPECT_EQ(button->currentSurface, 1);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(TopGumpList, window_) << "the press raised the window";
    button->OnLeftUp(1, 1);
    EXPECT_EQ(button->currentSurface, 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"act 7"}));
}

TEST_F(Buttons, ADisabledPushButtonNeitherActsNorChangesYetReleasesTheCapture) {
    CButtonGump* button = AddButton(CButtonGump::kPush, Record);
    button->disabled = 1;
    // The handlers are called directly here, without the pointer routing, so the capture is set by
    // hand to show that the release gives it up.
    SetMouseCaptureGump(button);
    button->OnLeftDown(1, 1);
    // The press is still recorded on a disabled button although its face does not change; the
    // release then clears it.
    EXPECT_EQ(button->held, 1);
    EXPECT_EQ(button->currentSurface, 0);
    button->OnLeftUp(1, 1);
    EXPECT_EQ(button->held, 0);
    EXPECT_EQ(button->currentSurface, 0);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
}

TEST_F(Buttons, AToggleClickedTwiceIsBackAtZeroAndTellsItsParentAfterEachCallback) {
    CButtonGump* button = AddButton(CButtonGump::kToggle, Record);
    button->OnLeftDown(1, 1);
    EXPECT_EQ(button->currentSurface, 0) << "a toggle changes on the release";
    button->OnLeftUp(1, 1);
    EXPECT_EQ(button->currentSurface, 1);
    button->OnLeftDown(1, 1);
    button->OnLeftUp(1, 1);
    EXPECT_EQ(button->currentSurface, 0);
    // Each click gives a pair, the callback first and the parent's notification second.
    EXPECT_EQ(g_log, (std::vector<std::string>{"act 7", "child key 7", "act 7", "child key 7"}));
}

TEST_F(Buttons, ARepeatButtonHeldTenFramesActsOnThePressTheSixthHoverAndEachAfter) {
    CButtonGump* button = AddButton(CButtonGump::kRepeat, Record);
    std::vector<int> actedAt;
    button->OnLeftDown(1, 1);
    // Index 0 stands for the press itself, so a list beginning with 0 means that the button acted
    // at once.
    if (!g_log.empty()) actedAt.push_back(0);
    for (int hover = 1; hover <= 10; ++hover) {
        const size_t before = g_log.size();
        button->OnHover();
        if (g_log.size() > before) actedAt.push_back(hover);
    }
    // Hovers 1 to 5 pass silently as the delay runs out; from the sixth on, each one acts.
    EXPECT_EQ(actedAt, (std::vector<int>{0, 6, 7, 8, 9, 10}));
    // Released: back up without acting; hovers do nothing more.
    const size_t acts = g_log.size();
    button->OnLeftUp(1, 1);
    button->OnHover();
    EXPECT_EQ(button->currentSurface, 0);
    EXPECT_EQ(g_log.size(), acts);
}

TEST_F(Buttons, AHeldRepeatButtonActsByTheFramesOfTheMainLoopSoAnOrdinaryClickActsOnce) {
    // Pressed and released as window events, with the loop's passes every 10 ms and a frame every 50 ms:
    // each frame hands the button two hover calls, as the button under the pointer and as the capture.
    struct Case {
        const char* name;
        uint32_t heldMs;
        // The press counts once, then the hover calls from the sixth on. 80 ms holds one frame and
        // two calls, so 1 act; 160 ms holds three frames and six calls, so 1 + 1 = 2; 500 ms holds
        // ten frames and twenty calls, so 1 + 15 = 16.
        size_t acts;
    } const cases[] = {
        {"a 20 ms tap, before any frame", 20, 1},
        {"an ordinary 80 ms click, over one frame", 80, 1},
        {"held over three frames: the sixth hover call acts", 160, 2},
        {"held over ten frames: the press, then hover calls 6 to 20", 500, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_log.clear();
        TestSupport::LoopClock clock;
        AddButton(CButtonGump::kRepeat, Record);
        TestSupport::QueueMouseMessage(Platform::MessageKind::LButtonDown, 115, 103);
        ASSERT_TRUE(clock.Run(c.heldMs));
        TestSupport::QueueMouseMessage(Platform::MessageKind::LButtonUp, 115, 103);
        // Another 200 ms, about four frames, passes after the release, so a button that went on
        // repeating would raise the count.
        ASSERT_TRUE(clock.Run(200));
        EXPECT_EQ(g_log.size(), c.acts);
        EXPECT_EQ(GetMouseCaptureGump(), nullptr);
        // Removes this row's button, so that the next row's takes the same place without another
        // one beneath it.
        delete window_->firstChild;
    }
}

TEST_F(Buttons, ACallbackThatClosesItsWindowLeavesNothingTouchedAfterIt) {
    // Repeat: the delay is not written into the destroyed button.
    CButtonGump* repeat = AddButton(CButtonGump::kRepeat, CloseWindow);
    repeat->OnLeftDown(1, 1);
    EXPECT_EQ(TopGumpList, nullptr);
    // Toggle: the destroyed window is not told.
    window_ = new RecordingWindow();
    CGump::Attach(window_, nullptr);
    CButtonGump* toggle = AddButton(CButtonGump::kToggle, CloseWindow);
    // No press comes first: a toggle acts on the release alone, so this is enough to run the
    // callback.
    toggle->OnLeftUp(1, 1);
    EXPECT_EQ(TopGumpList, nullptr);
    // Through the pointer routing: press and release on a push button that closes the window.
    window_ = new RecordingWindow();
    CGump::Attach(window_, nullptr);
    AddButton(CButtonGump::kPush, CloseWindow);
    OnLeftMouseDown(115, 103);
    OnLeftMouseUp(115, 103);
    EXPECT_EQ(TopGumpList, nullptr);
    // The log has no "child key" entry, which shows that the toggle skipped the notification once
    // its window was gone.
    EXPECT_EQ(g_log, (std::vector<std::string>{"close", "close", "close"}));
    // The routing captured a button that was then destroyed, so the capture must be empty rather
    // than point at it.
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
}

TEST_F(Buttons, RightClicksGoToTheParentUnchanged) {
    CButtonGump* button = AddButton(CButtonGump::kPush, Record);
    // The point arrives as given, 3,4, without the button's offset of (10, 20) being added.
    button->OnRightUp(3, 4);
    EXPECT_EQ(g_log, (std::vector<std::string>{"right up 3,4"}));
}

TEST_F(Buttons, BlinkCyclesAreTenOffTwoOnAndForTheLabelledButtonTenOffFiveOn) {
    // Ticks the button and writes one digit for each tick, 1 while the blink phase is on, so that
    // a whole cycle can be read as a string.
    const auto phases = [](CButtonGump& button, int ticks) {
        std::string seen;
        for (int i = 0; i < ticks; ++i) {
            button.Tick();
            seen += button.blinkPhase != 0 ? '1' : '0';
        }
        return seen;
    };
    CButtonGump plain(0, 0, nullptr, CButtonGump::kPush, 0, nullptr, kButtonNormal, kButtonPressed, 0);
    // Two full cycles of twelve ticks, each of ten off and then two on.
    EXPECT_EQ(phases(plain, 24), "000000000011000000000011");
    CButtonGumpLabeled labelled(0, 0, nullptr, CButtonGump::kPush, 0, nullptr, kButtonNormal, kButtonPressed, 0);
    EXPECT_EQ(phases(labelled, 5), "00000") << "no blink art: held off";
    labelled.blinkArt = kButtonBlink;
    // Once the art is set the cycle begins with its five lit ticks, then ten dark ones. 31 ticks
    // cover two cycles of fifteen and the first tick of a third.
    EXPECT_EQ(phases(labelled, 31), "1111100000000001111100000000001");
}

TEST_F(Buttons, FacesDrawnAndPagesHitAsTheParentsPageSays) {
    CButtonGump* button = AddButton(CButtonGump::kPush, Record);
    button->hoverArt = kButtonHover;
    // Lies on page 1 at window x 40, so its point (2, 1) is screen (142, 101), and (42, 21) in the
    // window coordinates that ChildAt takes.
    auto* pageOne = new CButtonGump(40, 20, window_, CButtonGump::kPush, 0, Record, kButtonNormal, kButtonPressed, 1);
    CGump::Attach(pageOne, window_);
    const GumpRect all{0, 0, kW, kH};
    // Blanks the whole buffer before drawing, so the pixel read back comes from this draw and not
    // from a face painted earlier.
    const auto drawnAt = [&](int x, int y) {
        std::fill(GetBackBufferBits(), GetBackBufferEnd(), uint16_t{0});
        window_->Draw(all);
        return GetBackBufferBits()[static_cast<size_t>(y) * kW + x];
    };
    // Normal, hover, pressed, disabled (greyed through a hue: not the normal colour).
    EXPECT_EQ(drawnAt(112, 101), kButtonColours[0]);
    EXPECT_EQ(drawnAt(110, 100), window_->colour) << "the art's transparent pixel";
    button->hovered = 1;
    EXPECT_EQ(drawnAt(112, 101), kButtonColours[2]);
    // The hover flag is still set, so this also shows that the pressed face wins over the hover
    // face.
    button->currentSurface = 1;
    EXPECT_EQ(drawnAt(112, 101), kButtonColours[1]);
    button->currentSurface = 0;
    button->disabled = 1;
    EXPECT_NE(drawnAt(112, 101), kButtonColours[0]);
    EXPECT_NE(drawnAt(112, 101), kButtonColours[2]) << "no hover face while disabled";
    // A page-1 button on a parent that is not minimised is drawn but never hit.
    EXPECT_EQ(drawnAt(142, 101), kButtonColours[0]);
    // ChildAt answers with the window itself when no child is hit, so this result means a miss.
    EXPECT_EQ(window_->ChildAt(42, 21, nullptr), window_);
    EXPECT_EQ(window_->ChildAt(12, 21, nullptr), button);
    // Minimised: the page-0 button is neither drawn nor hit, the page-1 one is hit.
    window_->minimized = 1;
    EXPECT_EQ(drawnAt(112, 101), window_->colour);
    EXPECT_EQ(window_->ChildAt(12, 21, nullptr), window_);
    EXPECT_EQ(window_->ChildAt(42, 21, nullptr), pageOne);
}

TEST_F(Buttons, ALabelledButtonCentresItsLabelAndPaintsItsFaces) {
    auto* labelled =
        new CButtonGumpLabeled(10, 20, window_, CButtonGump::kPush, 0, Record, kButtonNormal, kButtonPressed, 0);
    CGump::Attach(labelled, window_);
    labelled->SetLabel(u"");
    EXPECT_EQ(labelled->labelX, 5);
    EXPECT_EQ(labelled->labelY, 0) << "(6 - 16) / 2 is below 2";
    window_->Draw(GumpRect{0, 0, kW, kH});
    // drawnState tells which face was last painted: 1 after the normal face, 3 after the pressed
    // one.
    EXPECT_EQ(labelled->drawnState, 1);
    EXPECT_EQ(GetBackBufferBits()[101 * kW + 112], kButtonColours[0]);
    labelled->currentSurface = 1;
    window_->Draw(GumpRect{0, 0, kW, kH});
    EXPECT_EQ(labelled->drawnState, 3);
    EXPECT_EQ(GetBackBufferBits()[101 * kW + 112], kButtonColours[1]);
}

TEST_F(Buttons, AThumbDraggedPastItsTrackStopsAtItsEndWithTheOffsetEqualToTheSpan) {
    auto* thumb = new CThumbGump(180, 10, true, 110, window_, kThumbArt);
    CGump::Attach(thumb, window_);
    EXPECT_STREQ(thumb->kindName, "Thumb gump");
    // The thumb's y may run from 10 to 102, a span of 92; that span is the range reported to the
    // window below.
    EXPECT_EQ(thumb->minY, 10);
    EXPECT_EQ(thumb->maxY, 102);
    // Equal limits pin a vertical thumb sideways, which is why the pointer's move to x = 290 later
    // leaves x at 180.
    EXPECT_EQ(thumb->minX, 180);
    EXPECT_EQ(thumb->maxX, 180);
    // Grabbed at (3, 4) through the routing, dragged down by 40 and then far past the end.
    OnLeftMouseDown(283, 94);
    EXPECT_EQ(GetMouseCaptureGump(), thumb);
    MoveCursorTo(283, 134);
    UpdateMouseHover();
    // The pointer went down from 94 to 134, so the thumb moves by the same 40, from 10 to 50.
    EXPECT_EQ(thumb->y, 50);
    MoveCursorTo(290, 500);
    UpdateMouseHover();
    EXPECT_EQ(thumb->y, 102);
    EXPECT_EQ(thumb->x, 180);
    OnLeftMouseUp(290, 500);
    // Positions are counted from the track's start: y 50 is reported as 40 and y 102 as 92. The
    // release repeats the last position under its own notification.
    EXPECT_EQ(g_log, (std::vector<std::string>{"moved 40/92", "moved 92/92", "released 92/92"}));
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
    // Placing by value and range; a range of 0 keeps the minimum.
    thumb->SetPosition(1, 2);
    // Half of 93 is 46 in whole numbers, so value 1 of 2 puts the thumb at y 56.
    EXPECT_EQ(thumb->y, 10 + 93 / 2);
    thumb->SetPosition(5, 0);
    EXPECT_EQ(thumb->y, 10);
    // A value above its range is held at the end of the track instead of running past it.
    thumb->SetPosition(9, 2);
    EXPECT_EQ(thumb->y, 102);
    // With no list state (an empty journal) it stays at the top.
    thumb->y = 50;
    thumb->SyncToList();
    EXPECT_EQ(thumb->y, 10);
}

}  // namespace
