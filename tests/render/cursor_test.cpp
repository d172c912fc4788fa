// Tests of the software pointer: types, direction and near rules, forced and waiting types, hot spots and
// pictures from cursor art, the pointer in presented frames, and the timer's drawing on the screen.
#include "render/cursor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "interface_data.h"
#include "platform/window.h"
#include "render/back_buffer.h"
#include "render/colors.h"
#include "render/cursor_images.h"
#include "render/hues/hues.h"
#include "render/render_boundary.h"
#include "render/render_options.h"
#include "support/headless_world_view.h"
#include "support/interface_writers.h"
#include "support/sample_install.h"

namespace {

constexpr uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }

// The state the tests publish for the pointer, and where the "real" mouse is.
CursorGameState g_state;
std::atomic<int32_t> g_mouseX{0};
std::atomic<int32_t> g_mouseY{0};
CursorGameState TestState() { return g_state; }
void TestMouse(int32_t& x, int32_t& y) {
    x = g_mouseX.load();
    y = g_mouseY.load();
}

class CursorState : public testing::Test {
protected:
    void SetUp() override {
        g_state = CursorGameState{};
        g_state.connected = true;
        g_state.viewWidth = 640;
        g_state.viewHeight = 480;
        GetRenderBoundary().cursorGameState.StandIn(TestState);
        SetCursorMouseSource(TestMouse);
        InitCursorTable();
        RefreshCursorGameState();
    }
    void TearDown() override {
        GetRenderBoundary().cursorGameState.Reset();
        SetCursorMouseSource(nullptr);
        InitCursorTable();
    }
};

TEST_F(CursorState, TypesCoverTheirArtRangesInBothSets) {
    struct Case {
        int type, first, last;
    };
    const Case cases[] = {{0, 24659, 24659},  {7, 24666, 24666},  {8, 24659, 24659},  {15, 24666, 24666},
                          {16, 24667, 24667}, {17, 24668, 24669}, {20, 24672, 24672}, {22, 24674, 24674},
                          {23, 24682, 24682}, {31, 24682, 24682}, {39, 24690, 24690}, {40, 24691, 24692},
                          {45, 24697, 24697}};
    for (const Case& c : cases) {
        EXPECT_EQ(CursorTypeTable[c.type].firstArtId, c.first) << c.type;
        EXPECT_EQ(CursorTypeTable[c.type].lastArtId, c.last) << c.type;
    }
}

TEST_F(CursorState, DirectionsAroundTheViewCentreAndTheNearEllipse) {
    struct Case {
        int x, y, direction;
    };
    const Case cases[] = {{320, 240, 0}, {320, 100, 0}, {420, 100, 1}, {500, 230, 2}, {420, 380, 3},
                          {340, 400, 4}, {220, 380, 5}, {100, 250, 6}, {220, 100, 7}};
    for (const Case& c : cases) EXPECT_EQ(DirectionFromViewCentre(c.x, c.y, g_state), c.direction) << c.x << "," << c.y;
    // 9 dx^2 + 16 dy^2 = 409600 is near; the next values the integers reach are not.
    EXPECT_TRUE(IsNearViewCentre(320, 240 + 160, g_state));
    EXPECT_FALSE(IsNearViewCentre(321, 240 + 160, g_state));
    EXPECT_FALSE(IsNearViewCentre(320, 240 - 161, g_state));
    MoveCursorTo(700, 10);
    EXPECT_EQ(GetMouseDirection(false), -1);
    EXPECT_EQ(GetMouseDirection(true), 1);
}

TEST_F(CursorState, TheTypeFollowsTheMouseTheSetAndTheOverride) {
    MoveCursorTo(320, 240);  // the view centre: direction 0, near
    EXPECT_EQ(GetCurrentCursorType(), 8 + 23);  // no player: the second set
    g_state.hasPlayer = true;
    g_state.warMode = true;
    RefreshCursorGameState();
    UpdateCursorType();
    EXPECT_EQ(GetCurrentCursorType(), 8);
    EXPECT_EQ(GetCurrentCursorArtId(), 24659);
    MoveCursorTo(630, 240);  // far, east
    EXPECT_EQ(GetCurrentCursorType(), 2);
    MoveCursorTo(700, 240);  // outside the view
    EXPECT_EQ(GetCurrentCursorType(), 17);
    SetCursorOverride(20);
    UpdateCursorType();
    EXPECT_EQ(GetCurrentCursorType(), 20);
    EXPECT_TRUE(IsCursorChanged());
}

TEST_F(CursorState, ForcedTypesWaitAndThe17BeforeTheGame) {
    g_state.connected = false;
    EXPECT_EQ(SetCursorType(5), 17);
    EXPECT_EQ(SetCursorType(20), 17);  // not connected: 17, and no waiting starts
    EXPECT_EQ(GetWaitCounter(), 0);
    g_state.connected = true;
    EXPECT_EQ(SetCursorType(20), 20);  // the counter at 0 is raised first
    EXPECT_EQ(GetWaitCounter(), 1);
    EXPECT_EQ(SetCursorType(3), 20);
    EXPECT_EQ(GetCursorOverride(), 20);
    EndWaitCursor();
    EndWaitCursor();
    EXPECT_EQ(GetWaitCounter(), 0);
    EXPECT_EQ(SetCursorType(3), 3);
    EXPECT_EQ(GetCursorOverride(), 3);
}

// ---- Hot spots and pictures from fixture art ----

struct ArtRecord {
    std::string bytes;
    ArtImage Image() const { return ArtImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()); }
};

/// 9 x 6 cursor art: markers at top-row column 3 and left-column row 4, the rest of row 0 zeros, the rest
/// of column 0 a gap; elsewhere pixel (x, y) = (x + y, 2, 0).
ArtRecord MarkedArt(int hx, int hy) {
    return {TestSupport::BuildItemArt(9, 6, [=](int x, int y) {
        if (y == 0) return x == hx ? 0x03E0 : 0;
        if (x == 0) return y == hy ? 0x03E0 : -1;
        return static_cast<int>(Rgb(x + y, 2, 0));
    })};
}

TEST(CursorImages, HotSpotsComeFromTheMarkersAndMissingOnesStayZero) {
    const CursorHotSpot spot = FindCursorHotSpot(MarkedArt(3, 4).Image());
    EXPECT_EQ(spot.x, 3);
    EXPECT_EQ(spot.y, 4);
    const CursorHotSpot none = FindCursorHotSpot(MarkedArt(-1, -1).Image());
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);
    // Every cut of the record is read inside its bytes.
    const ArtRecord art = MarkedArt(3, 4);
    for (size_t size = 0; size < art.bytes.size(); ++size) {
        FindCursorHotSpot(ArtImage(reinterpret_cast<const uint8_t*>(art.bytes.data()), size));
        BuildCursorImage(ArtImage(reinterpret_cast<const uint8_t*>(art.bytes.data()), size));
    }
}

TEST(CursorImages, PicturesLeaveOutTheMarkersAndTheRightColumnThenTintAndHue) {
    CursorImage image = BuildCursorImage(MarkedArt(3, 4).Image());
    ASSERT_EQ(image.width, 8);  // an odd width loses its last column
    ASSERT_EQ(image.height, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = y >= 1 && x >= 1 && x <= 6;
            EXPECT_EQ(image.At(x, y), inside ? Rgb(x + y, 2, 0) : 0) << x << "," << y;
        }
    // The tint: red level R becomes (R e.red >> 5, R e.green >> 5, R e.blue >> 5).
    CursorImage tinted = image;
    TintCursorImage(tinted, Rgb(31, 16, 8));
    EXPECT_EQ(tinted.At(3, 2), Rgb((5 * 31) >> 5, (5 * 16) >> 5, (5 * 8) >> 5));
    EXPECT_EQ(tinted.At(0, 0), 0);
    // The peace set's hue at the red level, zero channels raised to 1 first.
    HueEntry saved = g_hueTable[kPeaceSetHueIndex];
    for (int level = 0; level < 32; ++level) g_hueTable[kPeaceSetHueIndex].colours[level] = Rgb(0, level, 31);
    CursorImage hued = image;
    hued.pixels[static_cast<size_t>(1 * 8 + 1)] = Rgb(0, 4, 4);
    HueCursorImage(hued, kPeaceSetHueIndex);
    EXPECT_EQ(hued.At(1, 1), Rgb(0, 1, 31));
    EXPECT_EQ(hued.At(3, 2), Rgb(0, 5, 31));
    EXPECT_EQ(hued.At(0, 0), 0);
    g_hueTable[kPeaceSetHueIndex] = saved;
}

// ---- The pointer in frames and on the screen, with the sample install's cursor art ----

class CursorScreen : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(install_.Open());
        ASSERT_TRUE(view_.Open("cursor"));
        g_state = CursorGameState{};
        g_state.connected = true;
        g_state.viewWidth = WorldTest::kW;
        g_state.viewHeight = WorldTest::kH;
        GetRenderBoundary().cursorGameState.StandIn(TestState);
        SetCursorMouseSource(TestMouse);
        g_mouseX = 500;
        g_mouseY = 200;
        InitCursorTable();
        InitCursors();
        EnableSoftwareCursor();
        SetCursorScreen(&view_.Window());
        width_ = WorldTest::kW;
        height_ = WorldTest::kH;
    }
    void TearDown() override {
        KillCursorTimer();
        SetCursorScreen(nullptr);
        ShutdownCursors();
        GetRenderBoundary().cursorGameState.Reset();
        SetCursorMouseSource(nullptr);
        InitCursorTable();
        CombatHueColor = 0;
        SetUse565(false);
        WorldViewStart = 0;
        view_.Close();
    }

    /// Fills the ring with a pattern that changes with `seed`.
    void FillRing(int seed) {
        uint16_t* ring = GetBackBufferBits();
        for (size_t i = 0; i < GetBackBufferPixelCount(); ++i) ring[i] = static_cast<uint16_t>((i * 7 + seed * 13 + 3) & 0x7FFF);
    }
    /// The ring in screen order.
    std::vector<uint16_t> Unrolled() const {
        std::vector<uint16_t> pixels(GetBackBufferPixelCount());
        const size_t start = static_cast<size_t>(GetScreenStart());
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = GetBackBufferBits()[(start + i) % pixels.size()];
        return pixels;
    }
    std::vector<uint16_t> Screen() {
        std::vector<uint16_t> pixels(static_cast<size_t>(width_) * height_);
        view_.Window().ReadScreenRect(0, 0, width_, height_, pixels.data());
        return pixels;
    }
    struct Rect {
        int left, top, right, bottom;
        bool Contains(int x, int y) const { return x >= left && y >= top && x < right && y < bottom; }
    };
    static Rect PointerRect() {
        int x = 0, y = 0, w = 0, h = 0;
        GetMousePositionLocked(&x, &y);
        GetCursorSize(&w, &h);
        return {x, y, x + w, y + h};
    }

    TestSupport::SampleInstallSession install_;
    WorldTest::HeadlessWorldView view_;
    int width_ = 0;
    int height_ = 0;
};

TEST_F(CursorScreen, HotSpotsAndSizesOfTheSampleArt) {
    // The north arrow's tip is its hot spot; the pointer of type 17 (31 wide) has its tip at (2, 2).
    EXPECT_EQ(CursorTypeTable[0].loaded, 1);
    EXPECT_EQ(CursorTypeTable[0].hotSpotX, 16);
    EXPECT_EQ(CursorTypeTable[0].hotSpotY, 4);
    EXPECT_EQ(CursorTypeTable[17].hotSpotX, 2);
    EXPECT_EQ(CursorTypeTable[17].hotSpotY, 2);
    EXPECT_EQ(CursorTypeTable[17].largestWidth, 30);
    EXPECT_EQ(CursorTypeTable[17].largestHeight, 32);
}

TEST_F(CursorScreen, APresentedFrameShowsThePointerAndTheRingIsRestored) {
    // A ring start that is not 0 and not on a row start.
    WorldViewStart = WorldTest::kW * 7 + 13;
    FillRing(1);
    const std::vector<uint16_t> before(GetBackBufferBits(), GetBackBufferBits() + GetBackBufferPixelCount());
    const std::vector<uint16_t> expected = Unrolled();
    PresentFrame();
    EXPECT_EQ(std::vector<uint16_t>(GetBackBufferBits(), GetBackBufferBits() + GetBackBufferPixelCount()), before);

    std::vector<uint16_t> shown;
    ASSERT_TRUE(view_.ReadBack(shown));
    // (500, 200) from the centre (400, 300): north-east and near, second set: the arrow's tip is grey 24.
    EXPECT_EQ(GetCurrentCursorType(), 9 + 23);
    EXPECT_EQ(shown[200 * static_cast<size_t>(width_) + 500], SampleData::kFrameLight);
    const Rect rect = PointerRect();
    int changed = 0;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const size_t at = static_cast<size_t>(y) * width_ + x;
            if (shown[at] == expected[at]) continue;
            ++changed;
            ASSERT_TRUE(rect.Contains(x, y)) << x << "," << y;
        }
    EXPECT_GT(changed, 20);
}

TEST_F(CursorScreen, The565BackBufferGetsThePictureIn565) {
    SetUse565(true);
    FillRing(2);
    std::lock_guard<std::recursive_mutex> drawing(GetCursorDrawingLock());
    DrawCursorIntoBackBuffer();
    EXPECT_EQ(GetBackBufferBits()[200 * static_cast<size_t>(width_) + 500], ConvertColor555To565(SampleData::kFrameLight));
    RestoreUnderCursor();
}

TEST_F(CursorScreen, WarSetTintAndPeaceSetHue) {
    // War mode on facet 0: the first set, tinted at start-up with the combat colour.
    ShutdownCursors();
    CombatHueColor = Rgb(31, 0, 0);
    InitCursors();
    g_state.hasPlayer = true;
    g_state.warMode = true;
    FillRing(3);
    {
        std::lock_guard<std::recursive_mutex> drawing(GetCursorDrawingLock());
        DrawCursorIntoBackBuffer();
        EXPECT_EQ(GetCurrentCursorType(), 9);
        EXPECT_EQ(GetBackBufferBits()[200 * static_cast<size_t>(width_) + 500], Rgb(30, 0, 0));  // (31, 16, 0) tinted
        RestoreUnderCursor();
    }
    // Peace on another facet: the second set in hue index 50 at the red level. The timer's next call finds
    // the new type.
    g_state.warMode = false;
    g_state.facet = 1;
    RefreshCursorGameState();
    SampleCursorTimer(0, nullptr);
    {
        std::lock_guard<std::recursive_mutex> drawing(GetCursorDrawingLock());
        DrawCursorIntoBackBuffer();
        EXPECT_EQ(GetBackBufferBits()[200 * static_cast<size_t>(width_) + 500], g_hueTable[kPeaceSetHueIndex].colours[24]);
        RestoreUnderCursor();
    }
}

TEST_F(CursorScreen, TheTimerChangesNothingOutsideTheOldAndNewPointerRectangles) {
    FillRing(4);
    PresentFrame();
    std::vector<uint16_t> frame = Unrolled();  // the presented frame without the pointer
    for (int step = 0; step < 120; ++step) {
        if (step % 15 == 14) {
            FillRing(step);
            PresentFrame();
            frame = Unrolled();
        }
        const Rect before = PointerRect();
        const std::vector<uint16_t> screenBefore = Screen();
        g_mouseX = 20 + (step * 37) % 760;
        g_mouseY = 10 + (step * 53) % 580;
        SampleCursorTimer(0, nullptr);  // no timer runs: its id is 0
        const Rect after = PointerRect();
        const std::vector<uint16_t> screen = Screen();
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const size_t at = static_cast<size_t>(y) * width_ + x;
                if (screen[at] != screenBefore[at]) {
                    ASSERT_TRUE(before.Contains(x, y) || after.Contains(x, y)) << step;
                }
                if (screen[at] != frame[at]) {
                    ASSERT_TRUE(after.Contains(x, y)) << step << ": " << x << "," << y;
                }
            }
        // The arrow's tip sits where the mouse is.
        ASSERT_EQ(screen[static_cast<size_t>(g_mouseY) * width_ + g_mouseX], SampleData::kFrameLight) << step;
    }
}

TEST_F(CursorScreen, TheRunningTimerAndFramesShareTheScreen) {
    FillRing(5);
    PresentFrame();
    ASSERT_NE(StartCursorTimer(), 0u);
    for (int step = 0; step < 40; ++step) {
        g_mouseX = 30 + (step * 71) % 700;
        g_mouseY = 30 + (step * 29) % 500;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (step % 4 == 3) {
            FillRing(step);
            PresentFrame();
        }
        view_.Window().ShowScreenUpdates();
        std::lock_guard<std::recursive_mutex> drawing(GetCursorDrawingLock());
        // Whatever the timer has done, the screen is the last frame but for the pointer it drew last.
        const std::vector<uint16_t> frame = Unrolled();
        const std::vector<uint16_t> screen = Screen();
        int outside = 0;
        const Rect rect = PointerRect();
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const size_t at = static_cast<size_t>(y) * width_ + x;
                if (screen[at] != frame[at] && !rect.Contains(x, y)) ++outside;
            }
        // The pointer may have moved since its last drawing, by at most one rectangle.
        EXPECT_LE(outside, 32 * 32) << step;
    }
    KillCursorTimer();
}

}  // namespace
