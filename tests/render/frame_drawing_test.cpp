// Tests of frame drawing: the dirty-rectangle list, the wrap split, the ring scroll, the world pass through
// the ring, screen effects and the frame's dependence on a game connection.
#include "render/frame_drawing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "interface_data.h"
#include "net/game_connection.h"
#include "render/back_buffer.h"
#include "render/colors.h"
#include "render/game_view.h"
#include "render/render_boundary.h"
#include "render/render_options.h"
#include "render/text/gump_art.h"
#include "support/sample_install.h"
#include "support/test_peer.h"

namespace {

constexpr int kW = 800;
constexpr int kH = 600;
constexpr int64_t kN = int64_t{kW} * kH;

// A comparable, printable copy of a rectangle. Right and bottom are exclusive, so a width is right
// - left and a rectangle with left == right is empty.
struct Rect {
    int32_t left, top, right, bottom;
    bool operator==(const Rect&) const = default;
};
Rect Of(const ClipRect& r) { return {r.left, r.top, r.right, r.bottom}; }
// GoogleTest finds this operator by argument-dependent lookup and uses it to print rectangles,
// also inside vectors, when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

// A snapshot in list order. It stays valid after the list is drawn or changed, and the tests that
// compare it with an expected vector also check the order in which pieces were added.
std::vector<Rect> Listed() {
    std::vector<Rect> rects;
    for (int i = 0; i < GetDirtyRectCount(); ++i)
        rects.push_back(Of(GetDirtyRect(i)));
    return rects;
}

/// A view-sized mask of the pixels the listed rectangles cover; fails on any overlap.
std::vector<uint8_t> Coverage(const std::vector<Rect>& rects) {
    // The index is not clamped, so the rectangles must already lie inside the view, as listed ones
    // do after clipping. Raw input goes to CoverageOfUnion instead.
    std::vector<uint8_t> mask(static_cast<size_t>(kN), 0);
    for (const Rect& r : rects)
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                uint8_t& m = mask[static_cast<size_t>(y) * kW + x];
                EXPECT_EQ(m, 0) << "pixel " << x << "," << y << " listed twice, in " << r;
                m = 1;
            }
    return mask;
}

// The reference for Coverage: takes rectangles as a caller adds them, clips them to the view and
// lets them overlap, since a pixel is set to 1 however often it is hit.
std::vector<uint8_t> CoverageOfUnion(const std::vector<Rect>& rects) {
    std::vector<uint8_t> mask(static_cast<size_t>(kN), 0);
    for (const Rect& r : rects)
        for (int y = std::max(r.top, 0); y < std::min(r.bottom, kH); ++y)
            for (int x = std::max(r.left, 0); x < std::min(r.right, kW); ++x)
                mask[static_cast<size_t>(y) * kW + x] = 1;
    return mask;
}

/// True when the rectangle's pixels all lie on one side of the ring's wrap for the current ring start.
bool OnOneSideOfTheWrap(const Rect& r) {
    // The view index of the pixel stored at ring index 0. With a ring start of 0 this is kN,
    // beyond the last view pixel, so every rectangle inside the view passes.
    const int64_t wrap = kN - WorldViewStart;
    // The top left pixel has the lowest view index of the rectangle and the bottom right one the
    // highest, so comparing these two with the wrap settles it for all pixels between.
    const int64_t first = r.left + int64_t{r.top} * kW;
    const int64_t last = r.right - 1 + int64_t{r.bottom - 1} * kW;
    return (first < wrap) == (last < wrap);
}

/// An 800 x 600 game view in a back buffer of the same size; the list empty and no effect running.
class FrameDrawingTest : public testing::Test {
protected:
    void SetUp() override {
        SetScreenSize(kW, kH);
        GameViewPos = GameViewPoint{0, 0};
        SetGameViewSize(kW, kH);  // rebuilds the back buffer
        ASSERT_NE(GetBackBufferBits(), nullptr);
        ASSERT_EQ(GetBackBufferPixelCount(), static_cast<size_t>(kN));
        // The hooks are cleared before EmptyList, which runs the world pass and would call a
        // drawing hook for whatever the size change has listed.
        GetRenderBoundary().Reset();
        EmptyList();
    }
    void TearDown() override {
        // A running effect has to be stepped to its end first: while it is active, nothing is
        // listed and invalidation does nothing, so the reset below could not take hold.
        while (IsScreenEffectActive())
            ScreenEffectStep();
        ResetWorldView();
        GetRenderBoundary().Reset();
        // The global pointer is cleared before the object is deleted, so nothing called later in
        // the teardown can reach a freed connection. Tests that made no connection delete a null
        // pointer, which does nothing.
        SetMainConnection(nullptr);
        delete connection_;
        SetGameViewSize(640, 480);
        FreeBackBufferDib();
        EmptyList();
        WorldViewStart = 0;
        SetUse565(false);
    }

    // Empties the list by running the world pass, so a registered drawObjectsInRect hook is called
    // for the rectangles still listed. It also ends the state in which the whole view is listed
    // and further rectangles are ignored.
    static void EmptyList() { DrawWorldDirtyRects(); }
    static uint16_t* Ring() { return GetBackBufferBits(); }
    /// The ring pixel of view pixel (x, y).
    static uint16_t& ViewPixel(int x, int y) { return Ring()[(WorldViewStart + int64_t{y} * kW + x) % kN]; }
    // The multiplier is odd, so the 15-bit values repeat only every 32768 pixels. Content that is
    // off by a pixel or a row therefore differs from what is expected.
    static void FillRing() {
        for (int64_t i = 0; i < kN; ++i)
            Ring()[i] = static_cast<uint16_t>(((i * 0x2A5) + 0x123) & 0x7FFF);
    }
    // The object is only constructed and registered, not connected to anything: DrawFrame asks for
    // its existence. The fixture owns it and deletes it in TearDown.
    void GiveConnectionObject() {
        connection_ = new C2DClientSock;
        SetMainConnection(connection_);
    }

    C2DClientSock* connection_ = nullptr;
};

TEST_F(FrameDrawingTest, ListedRectanglesNeverOverlap) {
    struct Case {
        const char* what;
        std::vector<Rect> added;
        std::vector<Rect> expected;  // empty: only the union is checked
        // 0 leaves the number of rectangles unchecked; the coverage comparison still applies.
        size_t count;
    } const cases[] = {
        {"the same rectangle twice adds nothing",
         {{10, 10, 20, 20}, {10, 10, 20, 20}},
         {{10, 10, 20, 20}},
         1},
        {"a rectangle around a listed one adds the parts left, right, above and below",
         {{10, 10, 20, 20}, {0, 0, 30, 30}},
         {{10, 10, 20, 20}, {0, 10, 10, 20}, {20, 10, 30, 20}, {0, 0, 30, 10}, {0, 20, 30, 30}},
         5},
        {"partial overlaps", {{0, 0, 50, 50}, {25, 25, 75, 75}, {40, -10, 60, 90}}, {}, 0},
        {"outside the view and empty ones are dropped",
         {{kW, 0, kW + 10, 10}, {-10, 0, 0, 10}, {0, kH, 10, kH + 5}, {0, -5, 10, 0}, {5, 5, 5, 9}},
         {},
         0},
        {"clipped to the view",
         {{-20, -20, 10, 10}, {kW - 5, kH - 5, kW + 50, kH + 50}},
         {{0, 0, 10, 10}, {kW - 5, kH - 5, kW, kH}},
         2},
    };
    // Order and number are compared only where the case gives them. The coverage check runs for
    // each case and catches both gaps and overlaps. For the rectangle around a listed one, the
    // side pieces take only rows 10 to 19, while the pieces above and below take the full width
    // from 0 to 30.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyList();
        for (const Rect& r : c.added)
            AddDirtyRect({r.left, r.top, r.right, r.bottom});
        const std::vector<Rect> listed = Listed();
        if (!c.expected.empty()) {
            EXPECT_EQ(listed, c.expected);
        }
        if (c.count != 0) {
            EXPECT_EQ(listed.size(), c.count);
        }
        EXPECT_TRUE(Coverage(listed) == CoverageOfUnion(c.added)) << "the list covers exactly what was added";
    }
}

TEST_F(FrameDrawingTest, TheRectangleAfterTheLimitRedrawsTheWholeView) {
    // A start other than 0 and a filled ring make it visible that going over the limit moves the
    // start back to 0 and clears the pixels.
    WorldViewStart = 12345;
    FillRing();
    // Single pixels on a grid 10 apart, 32 to a row: none overlap, so each add lists exactly one
    // rectangle. Index 33, for instance, gives (10, 10, 11, 11).
    for (int i = 0; i < kDirtyRectLimit; ++i)
        AddDirtyRect({(i % 32) * 10, (i / 32) * 10, (i % 32) * 10 + 1, (i / 32) * 10 + 1});
    ASSERT_EQ(GetDirtyRectCount(), kDirtyRectLimit);
    EXPECT_FALSE(IsWorldViewInvalidated());

    AddDirtyRect({0, 0, 1, 1});  // already listed, but the list is full
    EXPECT_EQ(Listed(), (std::vector<Rect>{{0, 0, kW, kH}}));
    EXPECT_TRUE(IsWorldViewInvalidated());
    EXPECT_EQ(WorldViewStart, 0);
    for (int64_t i = 0; i < kN; ++i)
        ASSERT_EQ(Ring()[i], 0) << "pixel " << i;

    // While the whole view is listed, nothing more is added and invalidation does nothing.
    AddDirtyRect({5, 5, 9, 9});
    // A marker in the cleared ring: if the next invalidation cleared the view again, the marker
    // would be gone.
    Ring()[7] = 0x1234;
    InvalidateWorldView();
    EXPECT_EQ(GetDirtyRectCount(), 1);
    EXPECT_EQ(Ring()[7], 0x1234);
    // A reset invalidates afresh.
    ResetWorldView();
    EXPECT_EQ(Ring()[7], 0);
    EXPECT_TRUE(IsWorldViewInvalidated());
}

TEST_F(FrameDrawingTest, RectanglesAreCutAtTheRingWrap) {
    // With this start the ring wraps 100 rows and 300 columns after the view's first pixel.
    const int32_t wrapStart = static_cast<int32_t>(kN - (100 * kW + 300));
    struct Case {
        const char* what;
        int32_t start;
        Rect rect;
        std::vector<Rect> pieces;
    } const cases[] = {
        {"ring start 0: nothing wraps", 0, {200, 50, 400, 150}, {{200, 50, 400, 150}}},
        {"above the wrap row", wrapStart, {0, 0, kW, 50}, {{0, 0, kW, 50}}},
        {"wrap column inside: four pieces",
         wrapStart,
         {200, 50, 400, 150},
         {{200, 50, 300, 101}, {300, 50, 400, 100}, {300, 100, 400, 150}, {200, 101, 300, 150}}},
        {"wrap column at or left of the rectangle",
         wrapStart,
         {300, 50, 400, 150},
         {{300, 50, 400, 100}, {300, 100, 400, 150}}},
        {"wrap column right of the rectangle",
         wrapStart,
         {100, 50, 250, 150},
         {{100, 50, 250, 101}, {100, 101, 250, 150}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyList();
        // The start is set before the add, because the rectangle is cut against the ring start in
        // force at that moment.
        WorldViewStart = c.start;
        AddDirtyRect({c.rect.left, c.rect.top, c.rect.right, c.rect.bottom});
        const std::vector<Rect> listed = Listed();
        EXPECT_EQ(listed, c.pieces);
        for (const Rect& r : listed)
            EXPECT_TRUE(OnOneSideOfTheWrap(r)) << r;
        EXPECT_TRUE(Coverage(listed) == CoverageOfUnion({c.rect}));
    }
}

TEST_F(FrameDrawingTest, ScrollingMovesTheRingStartAndExposesStrips) {
    struct Case {
        int32_t start, dx, dy;
    } const cases[] = {
        {0, 5, -3},       {0, -7, 4},       {0, 0, 0}, {kW * 250 + 17, 12, 0}, {kW * 599 + 799, 0, -9},
        {1234, -30, -40}, {kN - 1, 31, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " scroll " << c.dx << ", " << c.dy);
        EmptyList();
        WorldViewStart = c.start;
        FillRing();
        // The view is saved in view coordinates, not as a copy of the ring, because the scroll
        // changes which ring pixel each view pixel maps to.
        std::vector<uint16_t> before(static_cast<size_t>(kN));
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                before[static_cast<size_t>(y) * kW + x] = ViewPixel(x, y);

        ScrollWorldView(c.dx, c.dy);
        // The remainder of a negative number is negative in C++, hence the added kN and second
        // remainder. From start 0, a scroll by (-7, 4) gives 7 - 3200 = -3193, which becomes
        // 476807. A scroll by (5, -3) gives 2395, so view pixel (5, 0) now shows ring pixel 2400,
        // formerly at (0, 3).
        EXPECT_EQ(WorldViewStart, ((c.start - c.dx - int64_t{c.dy} * kW) % kN + kN) % kN);

        // The listed strips: the columns and rows that came into view, nothing else, none across the wrap.
        const std::vector<Rect> listed = Listed();
        for (const Rect& r : listed)
            EXPECT_TRUE(OnOneSideOfTheWrap(r)) << r;
        const std::vector<uint8_t> covered = Coverage(listed);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // A positive dx moves the content right and opens columns at the left edge; a
                // negative one opens them at the right edge. The same holds for dy with the top
                // and bottom rows.
                const bool exposed = (c.dx > 0 && x < c.dx) || (c.dx < 0 && x >= kW + c.dx) ||
                                     (c.dy > 0 && y < c.dy) || (c.dy < 0 && y >= kH + c.dy);
                // ASSERT leaves the test at the first wrong pixel, where EXPECT could report up to
                // 480000 of them.
                ASSERT_EQ(covered[static_cast<size_t>(y) * kW + x], exposed ? 1 : 0)
                    << "view pixel " << x << "," << y;
                // The content moved by (dx, dy) without a pixel being copied; what came in is cleared.
                const uint16_t expected =
                    exposed ? 0 : before[static_cast<size_t>(y - c.dy) * kW + (x - c.dx)];
                ASSERT_EQ(ViewPixel(x, y), expected) << "view pixel " << x << "," << y;
            }
    }
    // In words: a scroll by (5, -3) lists a 5-pixel strip at the left and a 3-pixel strip at the bottom
    // from x 5 to the right edge.
    EmptyList();
    WorldViewStart = 0;
    ScrollWorldView(5, -3);
    EXPECT_TRUE(Coverage(Listed()) == CoverageOfUnion({{0, 0, 5, kH}, {5, kH - 3, kW, kH}}));
}

TEST_F(FrameDrawingTest, ListedRectanglesMoveWithTheContent) {
    AddDirtyRect({100, 100, 120, 120});
    AddDirtyRect({kW - 10, 0, kW, 10});
    ScrollWorldView(5, 7);
    const std::vector<Rect> listed = Listed();
    // The strips exposed by the scroll are listed after the two moved rectangles, so only a lower
    // bound is checked. The second rectangle moves to (795, 7, 805, 17) and loses the 5 columns
    // beyond the right edge.
    ASSERT_GE(listed.size(), 2u);
    EXPECT_EQ(listed[0], (Rect{105, 107, 125, 127}));
    EXPECT_EQ(listed[1], (Rect{kW - 5, 7, kW, 17})) << "clamped to the view";

    // A scroll by a whole view keeps nothing: the view is redrawn whole.
    ScrollWorldView(kW, 0);
    EXPECT_TRUE(IsWorldViewInvalidated());
    EXPECT_EQ(WorldViewStart, 0);
}

TEST_F(FrameDrawingTest, TheWorldPassDrawsThroughTheRingAndFrameNeedsAConnectionObject) {
    // The hooks below capture nothing, so what they record lives in statics. These outlive the
    // test and are cleared by hand in case it runs more than once in a process.
    static std::vector<Rect> passRects;
    static int previewMoves = 0;
    passRects.clear();
    previewMoves = 0;
    GetRenderBoundary().drawObjectsInRect.StandIn([](const ClipRect& r) {
        passRects.push_back(Of(r));
        // Mark the rectangle's corners through the draw target, which addresses view coordinates.
        uint16_t* target = GetDrawTargetBits();
        const int pitch = GetDrawTargetPitch();
        target[int64_t{r.top} * pitch + r.left] = 0x7C00;
        target[int64_t{r.bottom - 1} * pitch + r.right - 1] = 0x001F;
    });
    GetRenderBoundary().isPlacementPreviewActive.StandIn([] { return true; });
    GetRenderBoundary().movePlacementPreviewToMouse.StandIn([] { ++previewMoves; });
    // The 300 single pixels have a gap of one pixel between them and lie in row 0, above the wrap
    // row, so none overlaps another and none is cut: the count after the frame must be exactly
    // 300.
    GetRenderBoundary().clearPlacementPreview.StandIn([] {
        // Taking the preview away may list more than the usual limit.
        for (int i = 0; i < 300; ++i)
            AddDirtyRect({i * 2, 0, i * 2 + 1, 1});
    });

    WorldViewStart = static_cast<int32_t>(kN - (100 * kW + 300));
    AddDirtyRect({200, 50, 400, 150});  // four pieces, two on each side of the wrap
    const std::vector<Rect> pieces = Listed();
    ASSERT_EQ(pieces.size(), 4u);

    uint16_t* const targetBefore = GetDrawTargetBits();
    // Without a connection object the frame stops before the world pass, so the four pieces stay
    // listed for the next DrawFrame.
    DrawFrame();
    EXPECT_TRUE(passRects.empty()) << "no game connection object: nothing is drawn";
    EXPECT_EQ(GetDirtyRectCount(), 4);

    GiveConnectionObject();
    DrawFrame();
    // The pass draws the four pieces in list order. The 300 rectangles from the preview hook are
    // not among them, so they were listed after the pass and wait for the next frame.
    EXPECT_EQ(passRects, pieces);
    // Counts both frames, so the one without a connection did not move the preview either.
    EXPECT_EQ(previewMoves, 1);
    for (const Rect& r : pieces) {
        SCOPED_TRACE(testing::Message() << r);
        // The hook wrote at view coordinates and this reads through the ring formula, so both must
        // agree on each side of the wrap. Piece (300, 100, 400, 150) starts at view index 80300,
        // and 399700 + 80300 = 480000 puts its first mark at ring pixel 0.
        EXPECT_EQ(ViewPixel(r.left, r.top), 0x7C00);
        EXPECT_EQ(ViewPixel(r.right - 1, r.bottom - 1), 0x001F);
    }
    EXPECT_EQ(GetDirtyRectCount(), 300) << "listed under the large limit while the preview went";
    EXPECT_FALSE(IsWorldViewInvalidated());
    EXPECT_EQ(GetDrawTargetBits(), targetBefore) << "the draw target is put back";
}

TEST_F(FrameDrawingTest, TheGumpPassTheResetAndTheSpeechLineGoThroughTheRegisteredHooks) {
    static std::vector<Rect> gumpRects;
    static std::vector<bool> presents;
    static int resets = 0;
    static int refreshes = 0;
    gumpRects.clear();
    presents.clear();
    resets = 0;
    refreshes = 0;
    GetRenderBoundary().drawGumpLayer.StandIn([](const GumpRect& r, bool present) {
        gumpRects.push_back({r.left, r.top, r.right, r.bottom});
        presents.push_back(present);
    });
    GetRenderBoundary().resetGumpDC.StandIn([] { ++resets; });
    GetRenderBoundary().refreshSpeechInputText.StandIn([] { ++refreshes; });

    // 1. Each frame runs the gump pass over the whole screen; the speech line follows only with the counter.
    GiveConnectionObject();
    // FrameCounter is a global that the fixture does not restore, so the test keeps its value and
    // puts it back.
    const bool savedCounter = FrameCounter;
    FrameCounter = false;
    DrawFrame();
    FrameCounter = true;
    DrawFrame();
    FrameCounter = savedCounter;
    // 2. A size change leaves the rebuild to the registered reset.
    uint16_t* const bits = GetBackBufferBits();
    SetGameViewSize(1024, 768);
    GetRenderBoundary().Reset();
    GetRenderBoundary().Reset();

    EXPECT_EQ(gumpRects, (std::vector<Rect>{{0, 0, kW, kH}, {0, 0, kW, kH}}));
    EXPECT_EQ(presents, (std::vector<bool>{true, true}));
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(GetBackBufferBits(), bits) << "with a registered reset the renderer does not rebuild on its own";
}

TEST_F(FrameDrawingTest, ABackdropTakesTheWorldsPlaceUntilTheViewIsReset) {
    TestSupport::SampleInstallSession install;
    ASSERT_TRUE(install.Open());
    static int passes = 0;
    GetRenderBoundary().drawObjectsInRect.StandIn([](const ClipRect&) { ++passes; });
    struct Case {
        const char* what;
        int32_t art;
    };
    const Case cases[] = {
        {"a 300 x 200 picture shows at the view's corner over black", SampleData::kCheckerPanelArt},
        {"a missing picture leaves the view black", 9999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        passes = 0;
        FillRing();
        WorldViewStart = 12345;
        SetViewBackdrop(c.art);
        EXPECT_EQ(WorldViewStart, 0);
        // Mismatches are counted and checked once, so a misplaced picture gives one failure and
        // not one for each pixel. The comparison covers the whole view, also where the picture
        // does not reach.
        int wrong = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (ViewPixel(x, y) != GetGumpArtPixel(c.art, x, y)) ++wrong;
        EXPECT_EQ(wrong, 0);

        // While it is set, the listed rectangles draw nothing and the picture stays.
        DrawWorldDirtyRects();
        // The list is emptied just before this, because an add does nothing while the whole view
        // is listed.
        AddDirtyRect({0, 0, 50, 50});
        DrawWorldDirtyRects();
        EXPECT_EQ(passes, 0);
        EXPECT_EQ(ViewPixel(9, 1), GetGumpArtPixel(c.art, 9, 1));

        // The reset takes it away: the view is cleared and the world drawn again.
        ResetWorldView();
        EXPECT_EQ(ViewPixel(9, 1), 0);
        DrawWorldDirtyRects();
        // The reset lists the whole view as one rectangle, and with the ring start at 0 nothing
        // cuts it, so the hook runs exactly once.
        EXPECT_EQ(passes, 1);
    }
}

// Darkening takes 1 from each channel, brightening adds 1 and flashing adds 8, held within 0 to
// 31. So (31, 0, 31) flashes to (31, 8, 31). In the 565 format green is stepped in its upper five
// bits and bit 5 is dropped: 0xF860 brightens to 0xF881, with red 31, green 2 and blue 1.
TEST(TintSpans, ChangeEachChannelOfTheStoredFormat) {
    struct Case {
        bool use565;
        uint16_t pixel, darker, brighter, flashed;
    } const cases[] = {
        {false, 0x4210, 0x3DEF, 0x4631, 0x6318},  // (16, 16, 16)
        {false, 0x7FFF, 0x7BDE, 0x7FFF, 0x7FFF}, {false, 0x0000, 0x0000, 0x0421, 0x2108},
        {false, 0x7C1F, 0x781E, 0x7C3F, 0x7D1F},  // (31, 0, 31)
        {true, 0xF860, 0xF000, 0xF881, 0xFA48},   // red 31, green 1 in bits 6-10 with bit 5 set, blue 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.pixel << (c.use565 ? " 565" : " 555"));
        SetUse565(c.use565);
        // The spans are changed in place, so each operation gets its own copy of the pixel.
        uint16_t pixels[3] = {c.pixel, c.pixel, c.pixel};
        DarkenSpan(&pixels[0], 1);
        BrightenSpan(&pixels[1], 1);
        FlashSpan(&pixels[2], 1);
        EXPECT_EQ(pixels[0], c.darker);
        EXPECT_EQ(pixels[1], c.brighter);
        EXPECT_EQ(pixels[2], c.flashed);
    }
    // This test has no fixture to restore the pixel format, so it sets the global back itself.
    SetUse565(false);
}

TEST_F(FrameDrawingTest, ScreenEffectsTintTheViewForTheirStepsThenRedrawIt) {
    struct Case {
        int32_t kind;
        int32_t steps;
        uint16_t afterOneStep;  // from (16, 16, 16)
    } const cases[] = {{0, 32, 0x3DEF}, {1, 32, 0x4631}, {2, 4, 0x6318}, {3, 80, 0x4631}, {7, 0, 0x4210}};
    // Kind 0 darkens and kind 1 brightens by 1 a step, kind 2 adds 8 a step, and kind 3 brightens
    // for 48 steps, then darkens for 32. Each starts from mid grey, so a step in either direction
    // shows.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        EmptyList();
        WorldViewStart = 54321;
        std::fill(Ring(), Ring() + kN, uint16_t{0x4210});
        StartScreenEffect(c.kind, false);
        EXPECT_TRUE(IsScreenEffectActive());
        ScreenEffectStep();
        if (c.steps == 0) {
            EXPECT_FALSE(IsScreenEffectActive()) << "an unknown kind ends at once";
            EXPECT_TRUE(IsWorldViewInvalidated());
            continue;
        }
        // The first and last view pixels lie on different sides of the wrap at this start, so the
        // tint must reach both parts of the ring.
        EXPECT_EQ(ViewPixel(0, 0), c.afterOneStep);
        EXPECT_EQ(ViewPixel(kW - 1, kH - 1), c.afterOneStep);
        // While it runs, nothing is listed and invalidation does nothing.
        AddDirtyRect({0, 0, 10, 10});
        InvalidateWorldView();
        EXPECT_EQ(GetDirtyRectCount(), 0);
        EXPECT_EQ(WorldViewStart, 54321);
        // Starts at 1 for the step already taken above.
        int steps = 1;
        while (IsScreenEffectActive()) {
            // Checked after 50 steps: brightening takes 16 up to 31, where it stays, and two
            // darker steps leave 29 in each channel, which is 0x77BD.
            if (c.kind == 3 && steps == 50) {
                EXPECT_EQ(ViewPixel(3, 3), 0x77BD) << "48 brighter steps to 31, then two darker";
            }
            ScreenEffectStep();
            ++steps;
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(Listed(), (std::vector<Rect>{{0, 0, kW, kH}})) << "its end redraws the whole view";
        EXPECT_EQ(ViewPixel(3, 3), 0);
    }
}

TEST_F(FrameDrawingTest, TheDeathFadeTellsTheServerWhenItEnds) {
    using TestSupport::TestPeer;
    SetDirectServer(Platform::kLoopbackAddress, 1);
    TestPeer peer(TestPeer::Role::DirectServer);
    ASSERT_TRUE(peer.Listening());
    // Only the faded death screen answers; a fade without the reply flag sends nothing first.
    peer.Accept().Expect({0x2C, 0x02});
    peer.Start();
    EnsureClientSocket();
    ASSERT_TRUE(ConnectClientSocket(peer.Address(), peer.Port()));

    // Each DrawFrame advances the effect by one step and kind 0 lasts 32 steps. The second fade
    // must therefore still run after 31 frames and end, with its reply, on the next one.
    StartScreenEffect(0, false);
    for (int i = 0; i < 32; ++i)
        DrawFrame();
    EXPECT_FALSE(IsScreenEffectActive());
    StartScreenEffect(0, true);
    for (int i = 0; i < 31; ++i)
        DrawFrame();
    EXPECT_TRUE(IsScreenEffectActive());
    DrawFrame();
    EXPECT_FALSE(IsScreenEffectActive());
    // Pushes out what the last frame queued, so the peer's wait does not depend on a later frame
    // sending it.
    GetMainConnection()->FlushAll();
    EXPECT_TRUE(peer.Wait(5000));
    EXPECT_EQ(peer.Failure(), "");

    // The client socket was made through EnsureClientSocket and not by the fixture's helper, so
    // the test shuts it down itself.
    ShutdownClientSocket();
    ClearDirectServer();
}

TEST(TileToViewPoint, UsesTheFacetWidthAndTheViewCorner) {
    FacetExtent = 1000;
    ViewCorner = WorldPoint{21000, 3000};
    int32_t x = 0;
    int32_t y = 0;
    TileToViewPoint(100, 50, &x, &y);
    // 1050 * 22 - 21000 = 2100 across, and 150 * 22 - 3000 + 20 = 320 down.
    EXPECT_EQ(x, (1000 + 100 - 50) * 22 - 21000);
    EXPECT_EQ(y, 150 * 22 - 3000 + 20);
    // These globals are set back by hand, since no fixture does it here.
    FacetExtent = 0;
    ViewCorner = WorldPoint{};

    // The second and fourth arguments are compared with the first and third: the result is true
    // when the former pair differs by at least as much. Here that is 255 against 0, and in the
    // last check 0 against 255.
    EXPECT_TRUE(IsSteepByteDelta(0, -128, 0, 127)) << "differences in full integers: 255 >= 0";
    EXPECT_TRUE(IsSteepByteDelta(1, 2, 3, 4)) << "equal differences";
    EXPECT_FALSE(IsSteepByteDelta(-128, 0, 127, 0));
}

}  // namespace
