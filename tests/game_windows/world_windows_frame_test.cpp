// A frame drawn headless from the sample install: a backdrop window, the amount splitter with a typed amount,
// and the tooltip the pass shows for the backdrop; checked by chosen pixels and against the picture that was
// looked at (written as a PPM when KZ_WORLD_WINDOWS_PPM names a path).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game_windows/stack_gump.h"
#include "game_windows_fixture.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "gumps/thumb_gump.h"
#include "platform/clock.h"
#include "render/cursor.h"
#include "render/spans.h"
#include "render/text/surface.h"
#include "support/world_list_check.h"
#include "world/item.h"
#include "world_window_data.h"

namespace {

using namespace WindowTest;

/// The picture the frame was checked against by eye (FNV-1a over the pixels, low byte first).
constexpr uint64_t kExpectedFrameHash = 0x95BBAA3CF0A56E79ULL;

constexpr uint16_t kBackdrop = 5 << 10 | 9 << 5 | 6;

uint32_t g_now = 50000;
uint32_t TestNow() { return g_now; }
const Platform::ClockOverride kTestClock{TestNow, nullptr, nullptr};

/// A window over the whole screen in one colour, with a tooltip.
class Backdrop : public CGump {
public:
    Backdrop() : CGump(0, 0, 0, nullptr, 1, kW, kH) {
        MakeSurface(0, kW, kH);
        std::fill(surfaces[0].surface->pixels.begin(), surfaces[0].surface->pixels.end(), kBackdrop);
    }
    CWideString GetTooltipText(int, int) override { return CWideString(u"Drag the slider or type an amount, then OK"); }
};

class WorldWindowsFrame : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Install::Open()); }
    static void TearDownTestSuite() { Install::Close(); }
    void SetUp() override { ASSERT_TRUE(screen_.Open("world windows")); }
    void TearDown() override {
        Platform::SetClockOverride(nullptr);
        screen_.Close();
        // The splitter's item leaves with the world, so that later tests of this binary start without it.
        TestSupport::TearDownWorld();
    }
    Screen screen_;
};

TEST_F(WorldWindowsFrame, ASplitterAndATooltipDrawTheKnownFrame) {
    Platform::SetClockOverride(&kTestClock);
    CGump::Attach(new Backdrop(), nullptr);
    CItem* item = AllocItem(0x40000777, 0x0EED, 0, 0);
    item->amount = 100;
    auto* splitter = new CStackGump(200, 150, item);
    CGump::Attach(splitter, nullptr);
    splitter->OnKey('2');
    splitter->OnKey('5');

    UseToolTips = true;
    ToolTipPreDelay = 200;
    ToolTipTextColor = 0x7FFF;
    ToolTipFont = 1;
    MoveCursorTo(500, 400);
    int px = 0;
    int py = 0;
    GetMousePosition(&px, &py);
    const GumpRect all{0, 0, kW, kH};
    DrawGumpLayer(all, true);
    g_now += 201;
    g_checkerboardPhase = 0;
    // The tooltip's place and size, seen before the pass deletes it: the first gump the pass attaches.
    DrawGumpLayer(all, true);
    std::vector<uint16_t> frame;
    ASSERT_TRUE(screen_.ReadBack(frame));
    WorldTest::SaveFramePpm(frame, "KZ_WORLD_WINDOWS_PPM");
    const auto at = [&](int x, int y) { return frame[static_cast<size_t>(y) * kW + x]; };

    // The splitter: its rim and fill, the thumb a quarter along (drawn one pixel right), the OK face.
    EXPECT_EQ(at(200, 150), SampleData::kSplitterRim);
    EXPECT_EQ(at(200 + 60, 150 + 8), SampleData::kSplitterFill);
    EXPECT_EQ(splitter->slider->x, 28 + 95 * 25 / 100);
    EXPECT_EQ(at(200 + splitter->slider->x + 1 + 6, 150 + 16 + 6), SampleData::kSplitterThumbFills[0]);
    EXPECT_EQ(at(200 + 102 + 4, 150 + 37 + 4), SampleData::kSplitterOkFills[0]);
    // The typed "25" and its caret: pixels of neither the fill nor the track between x 29 and 60 from y 42.
    int textPixels = 0;
    for (int y = 42; y < 58; ++y)
        for (int x = 29; x < 60; ++x) {
            const uint16_t p = at(200 + x, 150 + y);
            textPixels += p != SampleData::kSplitterFill && p != SampleData::kSplitterTrack ? 1 : 0;
        }
    EXPECT_GT(textPixels, 10);

    // The tooltip ends at the pointer (left of and above it): its bottom-right corner pixel lies one left
    // and one above the pointer. Its background shows on every other pixel; its text is white.
    int tipLeft = px;
    while (tipLeft > 0 && (at(tipLeft - 1, py - 1) != kBackdrop || at(tipLeft - 2, py - 1) != kBackdrop)) --tipLeft;
    int tipTop = py;
    while (tipTop > 0 && (at(px - 1, tipTop - 1) != kBackdrop || at(px - 2, tipTop - 1) != kBackdrop)) --tipTop;
    const int tipWidth = px - tipLeft;
    const int tipHeight = py - tipTop;
    EXPECT_GE(tipWidth, 65 + 6 - 16) << "at least about the first trial width";
    EXPECT_GE(tipWidth, 2 * (tipHeight - 2)) << "about twice as wide as high";
    int background = 0;
    int white = 0;
    for (int y = tipTop; y < py; ++y)
        for (int x = tipLeft; x < px; ++x) {
            background += at(x, y) == SampleData::kToolTipBackgroundFill ? 1 : 0;
            white += at(x, y) == 0x7FFF ? 1 : 0;
        }
    EXPECT_GT(background, tipWidth * tipHeight / 4);
    EXPECT_LT(background, tipWidth * tipHeight / 2 + 1);
    EXPECT_GT(white, 20);
    EXPECT_EQ(FrameToolTipGump, nullptr);

    const uint64_t hash = HashFrame(frame);
    EXPECT_EQ(hash, kExpectedFrameHash) << "frame hash 0x" << std::hex << hash;
}

}  // namespace
