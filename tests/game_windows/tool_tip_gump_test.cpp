// The tooltip: its text and tags, the width trials against scripted heights, the checkerboard background,
// its place beside the pointer, the delay of the gump pass, and a tooltip that deletes itself.
#include "game_windows/tool_tip_gump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "game_windows_fixture.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "gumps/html_box.h"
#include "platform/clock.h"
#include "render/back_buffer.h"
#include "render/cursor.h"
#include "render/spans.h"
#include "render/text/surface.h"
#include "world_window_data.h"

namespace {

using namespace WindowTest;

// Tests the tooltip gump on its own and through DrawGumpLayer, the pass that creates, places,
// draws and deletes it. Time comes from g_now, and a scripted measure can replace the text layout,
// so that trial widths and gump sizes are exact numbers. For the pass tests a full-screen
// TipSource supplies the text, and the createToolTip hook makes a WatchedTip that notes its place
// in g_seen while it is drawn. The pass needs two calls with the delay between them: the first
// remembers the gump and text under the pointer, a later one shows the tip.
uint32_t g_now = 10000;
uint32_t TestNow() { return g_now; }
const Platform::ClockOverride kTestClock{TestNow, nullptr, nullptr};

// A layout double: heights scripted by trial width; every trial width is recorded.
std::vector<int> g_trials;
// The measure is a plain function and takes its script from these globals. Set g_heightAt before a
// tooltip is built with it, since it is called without a null check.
int g_scriptedWidth = 0;
int (*g_heightAt)(int trialWidth) = nullptr;
void ScriptedMeasure(const char16_t*, int trialWidth, int* width, int* height) {
    // The reported width is the same for every trial; just the height may depend on the trial
    // width.
    g_trials.push_back(trialWidth);
    *width = g_scriptedWidth;
    *height = g_heightAt(trialWidth);
}

/// A gump over the whole screen whose tooltip text the test sets.
class TipSource : public CGump {
public:
    TipSource() : CGump(0, 0, 0, nullptr, 1, kW, kH) { MakeSurface(0, kW, kH); }
    // Hits everywhere, so a pointer at any tested place rests on this gump whatever its surface
    // holds.
    bool HitTest(int, int) override { return true; }
    CWideString GetTooltipText(int, int) override { return CWideString(tip.c_str()); }
    std::u16string tip;
};

/// Where the pass put its tooltip, seen while it was drawn.
struct SeenTip {
    int count = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
// Holds copied numbers rather than a pointer, because the tip is gone by the time the test looks.
SeenTip g_seen;
class WatchedTip : public ToolTipGump {
public:
    WatchedTip(int32_t gx, int32_t gy, const char16_t* text) : ToolTipGump(gx, gy, text) {}
    void Draw(const GumpRect& clip) override {
        // The old count is read before the assignment, so the number of draws adds up until a test
        // resets g_seen.
        g_seen = SeenTip{g_seen.count + 1, x, y, width, height};
        ToolTipGump::Draw(clip);
    }
};
CGump* MakeWatchedTip(int32_t x, int32_t y, const CWideString& text) { return new WatchedTip(x, y, text.c_str()); }

class ToolTip : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Install::Open()); }
    static void TearDownTestSuite() { Install::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("tooltips"));
        Platform::SetClockOverride(&kTestClock);
        g_trials.clear();
        g_seen = SeenTip{};
    }
    void TearDown() override {
        Platform::SetClockOverride(nullptr);
        screen_.Close();
    }
    /// Two passes with the pointer resting past the delay.
    void RestAndDraw(int px, int py) {
        MoveCursorTo(px, py);
        // Forgets what the pointer rested on in an earlier case, so that the first pass below
        // starts a fresh delay.
        ResetGumpManagerForTests();
        DrawGumpLayer(GumpRect{0, 0, kW, kH}, true);
        // One more than the delay, as a rest of exactly the delay shows nothing yet.
        g_now += static_cast<uint32_t>(ToolTipPreDelay) + 1;
        DrawGumpLayer(GumpRect{0, 0, kW, kH}, true);
    }
    Screen screen_;
};

std::u16string Repeat(char16_t c, size_t n) { return std::u16string(n, c); }

TEST_F(ToolTip, TheTextIsWrappedInTheTagsOfItsSizeUnlessItIsLong) {
    struct Case {
        // Font 0 gives size 7, font 1 gives 4, and both 2 and 12 give 1. The length decides the
        // tags: 1946 characters are still wrapped, 1947 are shown bare, and 3000 are cut to 2047.
        int32_t font;
        size_t length;
        std::u16string prefix;  // empty: shown bare
        size_t shownLength;
    } const cases[] = {
        {0, 5, u"<CENTER><BASEFONT SIZE 7>", 5},       {1, 5, u"<CENTER><BASEFONT SIZE 4>", 5},
        {2, 5, u"<CENTER><BASEFONT SIZE 1>", 5},       {12, 5, u"<CENTER><BASEFONT SIZE 1>", 5},
        {1, 1946, u"<CENTER><BASEFONT SIZE 4>", 1946}, {1, 1947, u"", 1947},
        {0, 3000, u"", 2047},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "font " << c.font << ", length " << c.length);
        ToolTipFont = c.font;
        const std::u16string text = Repeat(u'a', c.length);
        const std::u16string shown = BuildToolTipText(text.c_str()).c_str();
        if (c.prefix.empty()) {
            // The cut length is compared for bare texts alone; a wrapped text is expected whole.
            EXPECT_EQ(shown, text.substr(0, c.shownLength));
        } else {
            EXPECT_EQ(shown, c.prefix + text + u"</CENTER>");
        }
    }
}

int Height20(int) { return 20; }
int Height40(int) { return 40; }
int Height0(int) { return 0; }
// The height changes between trials, which shows that each trial measures again: 65 / 40 is 1,
// then 81 / 20 is 4 and the trials end with height 20.
int Height40Then20(int width) { return width < 81 ? 40 : 20; }
// Takes ten trials: 193 / 100 is still 1 and 209 / 100 is the first to reach 2.
int Height100(int) { return 100; }

TEST_F(ToolTip, TheWidthGrowsBy16UntilItIsTwiceTheHeightAndSizesTheGump) {
    struct Case {
        const char* name;
        int (*heightAt)(int);
        std::vector<int> trials;
        int height;
    } const cases[] = {
        {"20 high: 65 / 20 is 3", Height20, {65}, 20},
        {"40 high: 65 / 40 is 1, 81 / 40 is 2", Height40, {65, 81}, 40},
        {"40 high, then 20 at 81", Height40Then20, {65, 81}, 20},
        {"0 high counts as 1", Height0, {65}, 0},
        {"100 high", Height100, {65, 81, 97, 113, 129, 145, 161, 177, 193, 209}, 100},
    };
    SetToolTipMeasure(ScriptedMeasure);
    // The measured width sizes the gump, not the trial width: 57 + 6 = 63 wide whether the trials
    // end at 65 or at 209.
    g_scriptedWidth = 57;
    ToolTipTextColor = 0x1234;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_trials.clear();
        g_heightAt = c.heightAt;
        // The trials run inside the constructor, so the list must be cleared and the height
        // function set before this line.
        auto* tip = new ToolTipGump(0, 0, u"Some tip");
        EXPECT_EQ(g_trials, c.trials);
        EXPECT_EQ(tip->width, 57 + 6);
        EXPECT_EQ(tip->height, c.height + 2);
        EXPECT_EQ(tip->frameSize[0], tip->width);
        EXPECT_EQ(tip->frameSize[1], tip->height);
        EXPECT_EQ(TopGumpList, tip) << "it attaches itself on top";
        ASSERT_NE(tip->box, nullptr);
        EXPECT_EQ(tip->firstChild, tip->box);
        EXPECT_EQ(tip->box->flags, 0x8086u);
        EXPECT_EQ(tip->box->textColour, 0x1234);
        EXPECT_EQ(std::u16string(tip->box->text.c_str()), u"<CENTER><BASEFONT SIZE 4>Some tip</CENTER>");
        EXPECT_EQ(tip->box->x, 2);
        EXPECT_EQ(tip->box->y, 2);
        // The box leaves 2 pixels on each side, 63 - 4 = 59 wide. With a text height of 0 the gump
        // is 2 high, and 2 - 4 is held at 0.
        EXPECT_EQ(tip->box->width, std::max(tip->width - 4, 0));
        EXPECT_EQ(tip->box->height, std::max(tip->height - 4, 0));
        EXPECT_TRUE(tip->IsToolTipGump());
        EXPECT_STREQ(tip->kindName, "normal gump");
        // Deleting the tip also takes it off the gump list, so the next case starts without it.
        delete tip;
    }
}

int Height5000(int) { return 5000; }

TEST_F(ToolTip, ATextTallerThanTheScreenStopsTheTrialsAtItsWidthAndIsCutToIt) {
    // No trial width reaches twice 5000: the trials end at the screen's width, and the gump and its box
    // are no larger than the screen.
    SetToolTipMeasure(ScriptedMeasure);
    g_scriptedWidth = 3000;
    g_heightAt = Height5000;
    auto* tip = new ToolTipGump(0, 0, u"tip");
    ASSERT_FALSE(g_trials.empty());
    // The last trial is the widest step that still fits. On a screen 800 wide that is 65 + 45 * 16
    // = 785, as 801 would be too wide.
    EXPECT_LE(g_trials.back(), GetScreenWidth());
    EXPECT_GT(g_trials.back() + 16, GetScreenWidth());
    // The measure asks for 3006 by 5002; the gump, its surface and its box are all held to the
    // screen.
    EXPECT_EQ(tip->width, GetScreenWidth());
    EXPECT_EQ(tip->height, GetScreenHeight());
    EXPECT_EQ(tip->surfaces[0].surface->width, GetScreenWidth());
    EXPECT_EQ(tip->surfaces[0].surface->height, GetScreenHeight());
    EXPECT_EQ(tip->box->width, GetScreenWidth() - 4);
    EXPECT_EQ(tip->box->height, GetScreenHeight() - 4);
    delete tip;
    // The same with the real layout: a long word and 500 line breaks.
    SetToolTipMeasure(nullptr);
    // A word with no place to break presses on the width, the line breaks on the height.
    std::u16string text(1000, u'w');
    for (int i = 0; i < 500; ++i) text += u"<BR>";
    const auto started = std::chrono::steady_clock::now();
    tip = new ToolTipGump(0, 0, text.c_str());
    EXPECT_LE(tip->width, GetScreenWidth());
    EXPECT_LE(tip->height, GetScreenHeight());
    delete tip;
    // A generous bound that fails if the trials over a long text take far too long. The steady
    // clock does not follow the test clock.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST_F(ToolTip, TheBackgroundShowsItsArtOnEveryOtherPixelInACheckerboard) {
    SetToolTipMeasure(ScriptedMeasure);
    g_scriptedWidth = 60;  // 66 wide: three tiles across
    g_heightAt = Height40;  // 42 high: two tile rows
    // The phase is shared between drawings, so it is set here to make the pattern independent of
    // tooltips built earlier.
    g_checkerboardPhase = 0;
    auto* tip = new ToolTipGump(0, 0, u"tip");
    const GumpSurface& surface = *tip->surfaces[0].surface;
    ASSERT_EQ(surface.width, 66);
    ASSERT_EQ(surface.height, 42);
    int wrong = 0;
    for (int y = 0; y < surface.height; ++y)
        for (int x = 0; x < surface.width; ++x) {
            // Pixel (0,0) stays 0, while (1,0) and (0,1) show the art. The constructor has already
            // painted this; no Draw call is needed.
            const uint16_t expected = (x + y) % 2 == 1 ? SampleData::kToolTipBackgroundFill : 0;
            // Mismatches are counted so that a wrong phase gives one failure rather than one for
            // each of the 2772 pixels.
            if (surface.At(x, y) != expected) ++wrong;
        }
    EXPECT_EQ(wrong, 0) << "the phase starts at 0 (odd pixels first) and flips every row";
    delete tip;
}

TEST_F(ToolTip, ThePassPlacesItBesideThePointerAndDeletesItAfterTheFrame) {
    GetGumpBoundary().createToolTip.StandIn(MakeWatchedTip);
    SetToolTipMeasure(ScriptedMeasure);
    // 94 + 6 is 100 wide, and 40 + 2 is 42 high.
    g_scriptedWidth = 94;  // 100 x 42
    g_heightAt = Height40;
    UseToolTips = true;
    ToolTipPreDelay = 100;
    auto* source = new TipSource();
    source->tip = u"A tip";
    CGump::Attach(source, nullptr);
    int cursorWidth = 0;
    int cursorHeight = 0;
    GetCursorSize(&cursorWidth, &cursorHeight);
    // With this bound the tip right of a pointer at 320 ends at 320 + 250 + 100 = 670 at the
    // furthest.
    ASSERT_LE(cursorWidth, 250);
    struct Case {
        // At 320,240 the tip starts right of the cursor and level with the pointer. One pixel
        // further on both axes it ends at the pointer instead: 321 - 100 = 221 and 241 - 42 = 199.
        int px, py, x, y;
    } const cases[] = {
        {320, 240, 320 + cursorWidth, 240},
        {321, 241, 321 - 100, 241 - 42},
        {10, 10, 10 + cursorWidth, 10},
        {799, 599, 799 - 100, 599 - 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << "," << c.py);
        g_seen = SeenTip{};
        RestAndDraw(c.px, c.py);
        // One draw from two passes: the first pass must not show the tip yet. Without a draw the
        // place below would mean nothing.
        ASSERT_EQ(g_seen.count, 1);
        EXPECT_EQ(g_seen.x, c.x);
        EXPECT_EQ(g_seen.y, c.y);
        EXPECT_EQ(FrameToolTipGump, nullptr);
        EXPECT_EQ(TopGumpList, source) << "the tooltip lived for its frame only";
    }
}

TEST_F(ToolTip, TheDelayRestartsOnAnotherGumpOrTextButNotOnLetterCase) {
    GetGumpBoundary().createToolTip.StandIn(MakeWatchedTip);
    SetToolTipMeasure(ScriptedMeasure);
    g_scriptedWidth = 30;
    g_heightAt = Height20;
    UseToolTips = true;
    ToolTipPreDelay = 100;
    auto* source = new TipSource();
    source->tip = u"Hello";
    CGump::Attach(source, nullptr);
    MoveCursorTo(100, 100);
    const GumpRect all{0, 0, kW, kH};
    DrawGumpLayer(all, true);  // remembered
    g_now += 100;
    DrawGumpLayer(all, true);
    EXPECT_EQ(g_seen.count, 0) << "not more than the delay";
    source->tip = u"HELLO";
    // Now 101 have passed since the first pass, which counts only if the new letter case did not
    // restart the delay.
    g_now += 1;
    DrawGumpLayer(all, true);
    EXPECT_EQ(g_seen.count, 1) << "a change of letter case keeps the time";
    source->tip = u"Other";
    // Long past the delay, but this pass is the first to see the new text, so it merely starts the
    // time again.
    g_now += 1000;
    DrawGumpLayer(all, true);
    EXPECT_EQ(g_seen.count, 1) << "another text restarts the delay";
    g_now += 101;
    DrawGumpLayer(all, true);
    EXPECT_EQ(g_seen.count, 2);
    // Another gump with the same text restarts it too.
    auto* second = new TipSource();
    second->tip = u"Other";
    // Attached on top of the first source and just as large, it takes over the hits under the
    // resting pointer.
    CGump::Attach(second, nullptr);
    g_now += 1000;
    DrawGumpLayer(all, true);
    EXPECT_EQ(g_seen.count, 2);
    // An empty text never makes one.
    second->tip.clear();
    g_now += 1000;
    // Two passes are needed: the first could stay silent because the text changed, the second has
    // the full delay behind it and must still show nothing.
    DrawGumpLayer(all, true);
    g_now += 1000;
    DrawGumpLayer(all, true);
    EXPECT_EQ(g_seen.count, 2);
}

TEST_F(ToolTip, ATooltipThatDeletesItselfClearsThePassReference) {
    SetToolTipMeasure(ScriptedMeasure);
    g_scriptedWidth = 30;
    g_heightAt = Height20;
    for (int how = 0; how < 2; ++how) {
        SCOPED_TRACE(how == 0 ? "right release" : "pointer leaves");
        auto* tip = new ToolTipGump(5, 5, u"tip");
        // Stands in for the pass, which would hold the tip it made through this reference.
        FrameToolTipGump = tip;
        if (how == 0) {
            // The tip deletes itself in this call, so the pointer must not be used afterwards.
            tip->OnRightUp(1, 1);
        } else {
            tip->OnMouseLeave();
        }
        EXPECT_EQ(FrameToolTipGump, nullptr);
        EXPECT_EQ(TopGumpList, nullptr);
        DrawGumpLayer(GumpRect{0, 0, kW, kH}, true);  // the end of the pass deletes nothing twice
    }
}

}  // namespace
