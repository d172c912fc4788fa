// Tests of the per-frame gump pass on a headless screen: overlapping gumps with children and transparency
// over a ring start that splits the pass, then the world image put back; the same with more pieces than
// the save list once held; the tooltip and the menu bar; and the modal box driven by window messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assets/legacy/allocation.h"
#include "frame/main_window.h"
#include "gump_fixture.h"
#include "gump_panel_data.h"
#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "gumps/gump_text.h"
#include "gumps/mouse_input.h"
#include "gumps/waiting_gump.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "render/back_buffer.h"
#include "render/cursor.h"
#include "support/menu_bar_stand_in.h"
#include "support/window_messages.h"

namespace {

using namespace GumpTest;

constexpr size_t kN = static_cast<size_t>(kW) * kH;

/// The world image: every ring pixel distinct-ish and never 0.
uint16_t WorldPixel(size_t index) { return static_cast<uint16_t>(((index * 40503u) >> 3 & 0x7FFF) | 1); }

class GumpFrame : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(screen_.Open("gump frame")); }
    void TearDown() override {
        WorldViewStart = 0;
        screen_.Close();
    }
    /// Fills the ring with the world image and sets the ring start; returns the ring's copy.
    std::vector<uint16_t> PaintWorld(int32_t ringStart) {
        WorldViewStart = ringStart;
        uint16_t* bits = GetBackBufferBits();
        for (size_t i = 0; i < kN; ++i) bits[i] = WorldPixel(i);
        return std::vector<uint16_t>(bits, bits + kN);
    }
    /// The screen image of the ring as presentation shows it.
    static std::vector<uint16_t> ScreenOf(const std::vector<uint16_t>& ring) {
        const size_t start = static_cast<size_t>(GetScreenStart());
        std::vector<uint16_t> screen(kN);
        for (size_t i = 0; i < kN; ++i) screen[i] = ring[(start + i) % kN];
        return screen;
    }
    Screen screen_;
};

/// Paints a solid gump's pixels, then its children from the last, into a screen image.
void Paint(const CGump& gump, std::vector<uint16_t>& screen) {
    if (gump.visible == 0) return;
    int sx = 0, sy = 0;
    CGump::LocalToScreen(&gump, sx, sy);
    const auto& solid = static_cast<const SolidGump&>(gump);
    const GumpSurface& surface = *gump.surfaces[0].surface;
    for (int y = 0; y < gump.height; ++y)
        for (int x = 0; x < gump.width; ++x) {
            const int px = sx + x, py = sy + y;
            if (px < 0 || py < 0 || px >= kW || py >= kH || surface.At(x, y) == 0) continue;
            screen[static_cast<size_t>(py) * kW + px] = solid.colour;
        }
    for (const CGump* child = gump.lastChild; child != nullptr; child = child->prev) Paint(*child, screen);
}

TEST_F(GumpFrame, GumpsAreShownOverTheWorldAndTheWorldIsPutBackAcrossTheRingsWrap) {
    // The ring starts at row 123, column 456: the screen is four pieces, and the gumps cross both cuts.
    const std::vector<uint16_t> ring = PaintWorld(123 * kW + 456);
    auto* a = new SolidGump(250, 400, 300, 150, Rgb(31, 0, 0), {{10, 10}, {100, 80}});
    CGump::Attach(a, nullptr);
    auto* b = new SolidGump(40, 30, 120, 90, Rgb(0, 31, 0), {{5, 5}});
    CGump::Attach(b, a);
    auto* c = new SolidGump(420, 450, 200, 120, Rgb(0, 0, 31), {{0, 0}});
    CGump::Attach(c, nullptr);
    auto* d = new SolidGump(-30, 100, 60, 40, Rgb(31, 31, 0));  // reaches out of its parent
    CGump::Attach(d, c);
    auto* hidden = new SolidGump(0, 0, 50, 50, Rgb(31, 31, 31));
    hidden->visible = 0;
    CGump::Attach(hidden, nullptr);
    auto* edge = new SolidGump(780, 590, 40, 40, Rgb(16, 0, 16));  // cut by the screen
    CGump::Attach(edge, nullptr);

    DrawGumpLayer(GumpRect{0, 0, kW, kH}, true);
    std::vector<uint16_t> shown;
    ASSERT_TRUE(screen_.ReadBack(shown));
    std::vector<uint16_t> expected = ScreenOf(ring);
    for (const CGump* g = TopGumpTail; g != nullptr; g = g->prev) Paint(*g, expected);
    EXPECT_EQ(shown[410 * kW + 260], expected[410 * kW + 260]) << "a's hole shows the world";
    EXPECT_EQ(shown[430 * kW + 290], Rgb(0, 31, 0));
    EXPECT_EQ(shown[550 * kW + 395], Rgb(31, 31, 0)) << "d outside its parent";
    EXPECT_EQ(shown, expected);
    // The back buffer holds the world alone again, and the save list is empty.
    const uint16_t* bits = GetBackBufferBits();
    EXPECT_TRUE(std::equal(bits, bits + kN, ring.begin()));
    EXPECT_TRUE(GetSaveList().empty());
}

TEST_F(GumpFrame, OverlappingWindowsCutByEachClipAreDrawnAndTheWorldIsPutBackWhole) {
    // Windows stacked over each other (their union is far smaller than their sum), one with a child that
    // reaches out of it, drawn through clips at the screen's edges, across the ring's cuts and beyond the
    // screen: inside the clip the frame shows what painting them would, outside it the world, and afterwards
    // the back buffer holds the world alone.
    const std::vector<uint16_t> ring = PaintWorld(301 * kW + 77);
    for (int i = 0; i < 12; ++i) {
        std::vector<std::pair<int, int>> holes;
        for (int h = 0; h < 40; ++h) holes.push_back({(h * 37 + i) % 180, (h * 23 + i * 3) % 120});
        auto* window = new SolidGump(i % 4 * 140 - 30, i / 4 * 150 + i * 7 - 20, 180 + i * 10, 120,
                                     static_cast<uint16_t>(Rgb(i + 3, 31 - i, i * 2)), holes);
        CGump::Attach(window, nullptr);
        if (i % 3 == 0) CGump::Attach(new SolidGump(150, 90, 60, 50, Rgb(31, 31, i)), window);
    }
    struct Case {
        const char* name;
        GumpRect clip;
    } const cases[] = {
        {"the screen", {0, 0, kW, kH}},
        {"past every edge", {-40, -40, kW + 40, kH + 40}},
        {"the top-left pixel", {0, 0, 1, 1}},
        {"the bottom-right pixel", {kW - 1, kH - 1, kW, kH}},
        {"one column", {155, 0, 156, kH}},
        {"one row across the ring's cut", {0, 298, kW, 299}},
        {"a box around both ring cuts", {60, 280, 500, 320}},
        {"the right edge", {kW - 7, 10, kW + 3, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawGumpLayer(c.clip, false);
        const uint16_t* bits = GetBackBufferBits();
        const std::vector<uint16_t> shown = ScreenOf(std::vector<uint16_t>(bits, bits + kN));
        std::vector<uint16_t> painted = ScreenOf(ring);
        for (const CGump* g = TopGumpTail; g != nullptr; g = g->prev) Paint(*g, painted);
        std::vector<uint16_t> expected = ScreenOf(ring);
        for (int y = std::max(c.clip.top, 0); y < std::min(c.clip.bottom, kH); ++y)
            for (int x = std::max(c.clip.left, 0); x < std::min(c.clip.right, kW); ++x)
                expected[static_cast<size_t>(y) * kW + x] = painted[static_cast<size_t>(y) * kW + x];
        EXPECT_EQ(shown, expected);
        RestoreSaveUnder();
        EXPECT_TRUE(std::equal(bits, bits + kN, ring.begin()));
        EXPECT_TRUE(GetSaveList().empty());
    }
}

TEST_F(GumpFrame, AGumpThatFailsTheLivenessTestLeavesTheListUntouchedAndEndsThePass) {
    // Such a gump can only be gone already: the pass takes it out of the list without destroying it again.
    PaintWorld(0);
    auto* oldest = new SolidGump(0, 0, 10, 10, Rgb(31, 0, 0));
    CGump::Attach(oldest, nullptr);
    auto* gone = new SolidGump(20, 0, 10, 10, Rgb(0, 31, 0));
    CGump::Attach(gone, nullptr);
    auto* newest = new SolidGump(40, 0, 10, 10, Rgb(0, 0, 31));
    CGump::Attach(newest, nullptr);
    gone->validMarker = 0;
    const size_t live = GetLiveObjectCount();
    DrawGumpLayer(GumpRect{0, 0, kW, kH}, false);
    ASSERT_EQ(GetLiveObjectCount(), live) << "nothing was destroyed";
    EXPECT_EQ(TopGumpList, newest);
    EXPECT_EQ(newest->next, oldest);
    EXPECT_EQ(oldest->prev, newest);
    EXPECT_EQ(TopGumpTail, oldest);
    // The walk ended there: the oldest was drawn, the newest not.
    EXPECT_EQ(GetBackBufferBits()[0], Rgb(31, 0, 0));
    EXPECT_EQ(GetBackBufferBits()[40], WorldPixel(40));
    RestoreSaveUnder();
    // The test's own gump: out of every list, it is destroyed here.
    gone->next = gone->prev = nullptr;
    gone->validMarker = kLiveObjectMarker;
    delete gone;
}

TEST_F(GumpFrame, MorePiecesThanTheOldLimitAreAllPutBack) {
    const std::vector<uint16_t> ring = PaintWorld(200 * kW + 100);
    constexpr int kGumps = 33000;
    for (int i = 0; i < kGumps; ++i) {
        auto* dot = new SolidGump(i % 700, i / 700, 1, 1, static_cast<uint16_t>(0x4000 | (i & 0x3FFF)));
        CGump::Attach(dot, nullptr);
    }
    DrawGumpLayer(GumpRect{0, 0, kW, kH}, true);
    std::vector<uint16_t> shown;
    ASSERT_TRUE(screen_.ReadBack(shown));
    for (int i : {0, 699, 700, 32767, 32768, kGumps - 1}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[static_cast<size_t>(i / 700) * kW + i % 700], 0x4000 | (i & 0x3FFF));
    }
    const uint16_t* bits = GetBackBufferBits();
    EXPECT_TRUE(std::equal(bits, bits + kN, ring.begin())) << "every saved piece was put back";
}

uint32_t g_now = 5000;
uint32_t TestNow() { return g_now; }
const Platform::ClockOverride kTestClock{TestNow, nullptr, nullptr};

const CWideString* OneTooltip(const char* name, int32_t row, int32_t* count) {
    static CWideString text(u"tip");
    *count = std::string(name) == "gt_0000" ? 10 : -1;
    return *count > row ? &text : nullptr;
}

/// The pass's tooltip here: an 8 x 26 box with a border of colour 1 that attaches itself at the head.
CGump* MakeTestTooltip(int32_t x, int32_t y, const CWideString&) {
    auto* tip = new SolidGump(x, y, 8, 26, 5);
    for (int py = 0; py < 26; ++py)
        for (int px = 0; px < 8; ++px)
            if (px == 0 || py == 0 || px == 7 || py == 25) tip->surfaces[0].surface->At(px, py) = 1;
    CGump::Attach(tip, nullptr);
    return tip;
}

TEST_F(GumpFrame, TheTooltipWaitsForItsDelayOpensAwayFromTheCornerAndLivesOneFrame) {
    Platform::SetClockOverride(&kTestClock);
    GetGumpBoundary().createToolTip.StandIn(MakeTestTooltip);
    GumpText::SetStringTableSource(OneTooltip);
    UseToolTips = true;
    const int32_t savedDelay = ToolTipPreDelay;
    ToolTipPreDelay = 100;
    auto* window = new SolidGump(0, 0, kW, kH, Rgb(2, 2, 2));
    window->tooltipId = 3;
    CGump::Attach(window, nullptr);
    // The tooltip here is 8 x 26.
    struct Case {
        int px, py, left, top;
    } const cases[] = {{400, 300, 392, 274}, {100, 100, 100, 100}, {320, 241, 320, 215}, {321, 240, 313, 240}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << "," << c.py);
        MoveCursorTo(c.px, c.py);
        ResetGumpManagerForTests();
        DrawGumpLayer(GumpRect{0, 0, kW, kH}, true);  // remembers the gump and text
        g_now += 100;
        DrawGumpLayer(GumpRect{0, 0, kW, kH}, true);  // not more than the delay yet
        std::vector<uint16_t> shown;
        ASSERT_TRUE(screen_.ReadBack(shown));
        EXPECT_EQ(shown[static_cast<size_t>(c.top) * kW + c.left], Rgb(2, 2, 2));
        g_now += 1;
        DrawGumpLayer(GumpRect{0, 0, kW, kH}, true);
        ASSERT_TRUE(screen_.ReadBack(shown));
        EXPECT_EQ(shown[static_cast<size_t>(c.top) * kW + c.left], 1) << "the tooltip's border";
        EXPECT_EQ(shown[static_cast<size_t>(c.top + 25) * kW + c.left + 7], 1);
        EXPECT_EQ(FrameToolTipGump, nullptr);
        EXPECT_EQ(TopGumpList, window) << "it lived for the frame only";
        EXPECT_EQ(GetBackBufferBits()[static_cast<size_t>(c.top) * kW + c.left], 0) << "the world came back";
    }
    ToolTipPreDelay = savedDelay;
    GetGumpBoundary().createToolTip.StandIn(nullptr);
    GumpText::SetStringTableSource(nullptr);
    Platform::SetClockOverride(nullptr);
}

TEST_F(GumpFrame, TheLastPieceRefreshesTheStatusBarsBeforeItPresents) {
    static std::vector<std::string> calls;
    calls.clear();
    class Status : public SolidGump {
    public:
        Status() : SolidGump(0, 0, 4, 4, 9) {}
        bool IsStatusGump() const override { return true; }
    };
    CGump::Attach(new Status(), nullptr);
    CGump::Attach(new SolidGump(10, 10, 4, 4, 9), nullptr);
    GetGumpBoundary().updateStatusFields.StandIn([](CGump*) { calls.push_back("status"); });
    GetGumpBoundary().updateTargetStatus.StandIn([] { calls.push_back("target"); });
    PaintWorld(100 * kW + 50);  // four pieces: only the last finishes the frame
    DrawGumpLayer(GumpRect{0, 0, kW, kH}, true);
    EXPECT_EQ(calls, (std::vector<std::string>{"status", "target"}));
    DrawGumpLayer(GumpRect{0, 0, kW, kH}, false);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(GumpFrame, TheMenuBarIsKeptTopmostUnlessTheOptionHidesIt) {
    auto* window = new SolidGump(0, 0, 10, 10, 5);
    CGump::Attach(window, nullptr);
    DisableMenubar = false;
    GetGumpBoundary().createMenuBar.StandIn(CreateMenuBarStandIn);
    DrawGumpLayer(GumpRect{0, 0, kW, kH}, true);
    ASSERT_NE(MenuBarGump, nullptr);
    EXPECT_EQ(TopGumpList, MenuBarGump);
    CGump::Attach(window, nullptr);
    DrawGumpLayer(GumpRect{}, false);
    EXPECT_EQ(TopGumpList, MenuBarGump) << "raised again, even for an empty rectangle";
    DisableMenubar = true;
    DrawGumpLayer(GumpRect{}, false);
    EXPECT_EQ(MenuBarGump, nullptr);
    EXPECT_EQ(TopGumpList, window);
}

// ---- The modal box, driven by window messages ----

std::vector<std::string> g_log;

class Window : public SolidGump {
public:
    Window(const char* name, int gx, int gy) : SolidGump(gx, gy, 100, 100, Rgb(9, 9, 9)), label(name) {}
    void OnLeftDown(int, int) override { g_log.push_back(label + " left down"); }
    void OnRightDown(int, int) override { g_log.push_back(label + " right down"); }
    void OnWheel(int, int, int) override { g_log.push_back(label + " wheel"); }
    std::string label;
};

void Send(Platform::MessageKind kind, int x, int y, int64_t lParam = 0) {
    TestSupport::PostMouseMessage(kind, x, y, lParam);
}

class ModalBox : public GumpFrame {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ArtInstall::Open()); }
    static void TearDownTestSuite() { ArtInstall::Close(); }
};

TEST_F(ModalBox, ClicksElsewhereHitNothingARightPressOrTheWheelOutsideRaisesItEnterRunsOk) {
    auto* under = new Window("under", 20, 20);
    CGump::Attach(under, nullptr);
    CWaitingGump* box = ShowWaitingGump("Waiting for the world.", nullptr, true, false, true);
    EXPECT_EQ(box->width, 2 * SampleData::kStoneCorner + 320);
    EXPECT_EQ(box->height, 2 * SampleData::kStoneCorner + 200);
    EXPECT_EQ(box->x, 320 - box->width / 2);
    EXPECT_EQ(box->y, 240 - box->height / 2);
    EXPECT_EQ(FocusGump, box);
    auto* over = new Window("over", 30, 30);
    CGump::Attach(over, nullptr);
    // A press on the other windows goes nowhere.
    Send(Platform::MessageKind::LButtonDown, 50, 50);
    Send(Platform::MessageKind::LButtonUp, 50, 50);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
    // A right press outside brings the box to the front; so does the wheel.
    Send(Platform::MessageKind::RButtonDown, 50, 50);
    EXPECT_EQ(TopGumpList, box);
    CGump::Attach(over, nullptr);
    MoveCursorTo(50, 50);
    Send(Platform::MessageKind::MouseWheel, 0, 0, -240);
    EXPECT_EQ(TopGumpList, box);
    EXPECT_TRUE(g_log.empty());
    // A box with the button cannot be dragged.
    const int bx = box->x;
    Send(Platform::MessageKind::LButtonDown, box->x + 10, box->y + 10);
    EXPECT_EQ(GetMouseCaptureGump(), box);
    MoveCursorTo(box->x + 40, box->y + 30);
    UpdateMouseHover();
    Send(Platform::MessageKind::LButtonUp, box->x + 40, box->y + 30);
    EXPECT_EQ(box->x, bx);
    // Enter answers it: the box goes, the modal pointer with it, the focus back to nobody.
    SendKeyToFocusGump(13);
    EXPECT_EQ(ModalGump, nullptr);
    EXPECT_EQ(TopGumpList, over);
    EXPECT_EQ(FocusGump, nullptr);
    Send(Platform::MessageKind::LButtonDown, 50, 50);
    EXPECT_EQ(g_log, (std::vector<std::string>{"over left down"}));
}

TEST_F(ModalBox, OnlyABoxWithoutTheButtonIsDraggedAndItsButtonAnswersIt) {
    CWaitingGump* box = ShowWaitingGump("Small.", nullptr, false, false, false);
    EXPECT_EQ(box->width, 2 * SampleData::kStoneCorner + 115);
    EXPECT_EQ(box->height, 2 * SampleData::kStoneCorner + 33);
    const int bx = box->x;
    const int by = box->y;
    Send(Platform::MessageKind::LButtonDown, bx + 5, by + 5);
    ASSERT_EQ(GetMouseCaptureGump(), box);
    MoveCursorTo(bx + 35, by + 25);
    UpdateMouseHover();
    Send(Platform::MessageKind::LButtonUp, bx + 35, by + 25);
    EXPECT_EQ(box->x, bx + 30);
    EXPECT_EQ(box->y, by + 20);
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
    // The OK button (green without the button flag), twice its height above the bottom.
    CGump* ok = box->firstChild;
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->artId, SampleData::kGreenButtonArt);
    EXPECT_EQ(ok->x, (box->width - SampleData::kGreenButtonWidth) / 2);
    EXPECT_EQ(ok->y, box->height - 2 * SampleData::kGreenButtonHeight);
    const int okX = box->x + ok->x + SampleData::kGreenButtonWidth / 2;
    const int okY = box->y + ok->y + SampleData::kGreenButtonHeight / 2;
    Send(Platform::MessageKind::LButtonDown, okX, okY);
    Send(Platform::MessageKind::LButtonUp, okX, okY);
    EXPECT_EQ(TopGumpList, nullptr);
    EXPECT_EQ(ModalGump, nullptr);
}

}  // namespace
