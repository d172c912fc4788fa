// Tests of the panel and frame drawers on small hand-made arts: the nine pieces, single-image panels,
// decorations from an injected random sequence (the endless case included), missing arts, strips and the
// highlight bar's blend.
#include "gumps/panel_drawers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <vector>

#include "gump_fixture.h"
#include "gump_panel_data.h"
#include "net/client_state.h"
#include "render/hues/hues.h"
#include "render/text/surface.h"

namespace {

using namespace GumpTest;

constexpr uint16_t kBack = 0x1234;

// The injected random sequence: answers in order, and the bounds each call asked for.
std::vector<int32_t> g_answers;
std::vector<int32_t> g_asked;
int32_t NextAnswer(int32_t n) {
    g_asked.push_back(n);
    if (g_answers.empty()) return 0;
    const int32_t value = g_answers.front();
    g_answers.erase(g_answers.begin());
    return value;
}

class PanelDrawers : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ArtInstall::Open()); }
    static void TearDownTestSuite() { ArtInstall::Close(); }
    void SetUp() override {
        g_answers.clear();
        g_asked.clear();
        SetRandomBelowSource(NextAnswer);
    }
    void TearDown() override { SetRandomBelowSource(nullptr); }
};

/// The column (or -1) of the first pixel of a colour on a row.
int FirstColumnOf(const GumpSurface& surface, int row, uint16_t colour) {
    for (int x = 0; x < surface.width; ++x)
        if (surface.At(x, row) == colour) return x;
    return -1;
}

TEST_F(PanelDrawers, TheNinePiecesFillTheSurfaceEdgesBetweenCornersCentreInside) {
    GumpSurface surface(45, 33, kBack);
    DrawFramedPanel(kDecoratedBase, surface, true);
    struct Probe {
        int x, y, piece;
    } const probes[] = {
        {0, 0, 0},   {9, 9, 0},   {10, 0, 1},  {34, 9, 1},  {35, 0, 2},  {44, 9, 2},  {0, 10, 3},
        {9, 22, 3},  {10, 10, 4}, {34, 22, 4}, {35, 10, 5}, {44, 22, 5}, {0, 23, 6},  {9, 32, 6},
        {10, 23, 7}, {34, 32, 7}, {35, 23, 8}, {44, 32, 8},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(surface.At(p.x, p.y), PieceColour(p.piece));
    }
}

TEST_F(PanelDrawers, ASingleImagePanelIsDrawnAloneAtTheCorner) {
    GumpSurface surface(60, 40, kBack);
    DrawFramedPanel(kSinglePanel, surface, false);
    EXPECT_EQ(surface.At(0, 0), kSinglePanelColour);
    EXPECT_EQ(surface.At(29, 19), kSinglePanelColour);
    EXPECT_EQ(surface.At(30, 0), kBack);
    EXPECT_EQ(surface.At(0, 20), kBack);
    EXPECT_EQ(surface.At(59, 39), kBack);
    EXPECT_TRUE(g_asked.empty());
}

TEST_F(PanelDrawers, DecorationsComeFromTheRandomSequenceAndLeaveTheSecondOutWhenNoPlaceQualifies) {
    struct Case {
        const char* name;
        int width;
        std::vector<int32_t> answers;
        std::vector<int32_t> asked;
        int firstAt, secondAt;  // -1: not drawn
    } const cases[] = {
        // 300 wide: p1 = 50 + 10; p2 = 55 + 10 is too near (5 < 110), then 200 + 10.
        {"drawn again until far enough", 300, {50, 55, 200}, {180, 279, 279}, 60, 210},
        // 182 wide, pieces 100 and 1: p1 = 61 leaves no p2 in 10-170 at least 110 away.
        {"no place for the second piece", 182, {51}, {62}, 61, -1},
        // 181 is not longer than 100 + 1 + 80: no decorations at all.
        {"edge too short", 181, {}, {}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_answers = c.answers;
        g_asked.clear();
        GumpSurface surface(c.width, 30, kBack);
        DrawFramedPanel(kDecoratedBase, surface, false);
        EXPECT_EQ(g_asked, c.asked);
        EXPECT_EQ(FirstColumnOf(surface, 0, kDecorationA), c.firstAt);
        EXPECT_EQ(FirstColumnOf(surface, 0, kDecorationB), c.secondAt);
    }
    // With the flag there are none.
    g_asked.clear();
    GumpSurface plain(300, 30, kBack);
    DrawFramedPanel(kDecoratedBase, plain, true);
    EXPECT_TRUE(g_asked.empty());
}

TEST_F(PanelDrawers, MissingArtsAreLeftOutAndTheFrameStillEnds) {
    // The left edge and centre are missing: they are not tiled (a zero step would never end).
    GumpSurface surface(50, 50, kBack);
    DrawFramedPanel(kHoleyBase, surface, true);
    EXPECT_EQ(surface.At(0, 0), PieceColour(0));
    EXPECT_EQ(surface.At(0, 20), kBack);
    EXPECT_EQ(surface.At(25, 25), kBack);
    EXPECT_EQ(surface.At(45, 25), PieceColour(5));
    // A base with nothing at all, and a rectangle frame of it, draw nothing.
    GumpSurface empty(40, 40, kBack);
    DrawFramedPanel(77777, empty, false);
    DrawResizePic(5, 5, 20, 20, 77777, empty, false);
    TileArtOverSurface(77777, empty);
    FillRectWithArt(77777, empty, 0, 0, 40, 40);
    DrawArtClipped(0, 0, 40, 40, 77777, empty, false);
    EXPECT_EQ(std::count(empty.pixels.begin(), empty.pixels.end(), kBack), 40 * 40);
}

TEST_F(PanelDrawers, AResizePicFramesItsRectangleOnly) {
    GumpSurface surface(80, 60, kBack);
    DrawResizePic(10, 5, 45, 33, kDecoratedBase, surface, true);
    EXPECT_EQ(surface.At(9, 5), kBack);
    EXPECT_EQ(surface.At(10, 5), PieceColour(0));
    EXPECT_EQ(surface.At(54, 37), PieceColour(8));
    EXPECT_EQ(surface.At(30, 20), PieceColour(4));
    EXPECT_EQ(surface.At(55, 37), kBack);
    EXPECT_EQ(surface.At(30, 38), kBack);
}

TEST_F(PanelDrawers, AFrameOrTilingFromAFarOffOriginCostsOnlyTheCopiesThatShow) {
    // A server may place a frame two thousand million pixels off: only the copies that reach the surface are
    // stepped through, and the sums of origin and size do not overflow.
    const auto started = std::chrono::steady_clock::now();
    GumpSurface far(45, 33, kBack);
    DrawResizePic(-2000000000, -2000000000, 2000000045, 2000000033, kDecoratedBase, far, true);
    EXPECT_EQ(far.At(0, 0), PieceColour(4));
    EXPECT_EQ(far.At(44, 0), PieceColour(5));
    EXPECT_EQ(far.At(0, 32), PieceColour(7));
    EXPECT_EQ(far.At(44, 32), PieceColour(8));
    GumpSurface wide(45, 33, kBack);
    g_answers = {0, 500};  // the top decorations at 10 and 510
    DrawResizePic(10, 5, std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), kDecoratedBase, wide, false);
    EXPECT_EQ(wide.At(10, 5), PieceColour(0));
    EXPECT_EQ(wide.At(21, 5), kDecorationA);
    EXPECT_EQ(wide.At(44, 10), PieceColour(1));
    EXPECT_EQ(wide.At(44, 32), PieceColour(4));
    GumpSurface tiles(20, 12, kBack);
    FillRectWithArt(kThumbArt, tiles, -2000000000, -2000000000, std::numeric_limits<int>::max(),
                    std::numeric_limits<int>::max());
    EXPECT_EQ(std::count(tiles.pixels.begin(), tiles.pixels.end(), kThumbColour), 20 * 12);
    int32_t arts[9];
    for (int i = 0; i < 9; ++i) arts[i] = kDecoratedBase + i;
    SolidGump gump(0, 0, 45, 33, kBack);
    CGump::DrawArtToSurface(&gump, -2000000000, -2000000000, 2000000045, 2000000033, arts, false, 0, 0);
    EXPECT_EQ(gump.surfaces[0].surface->At(0, 0), PieceColour(4));
    EXPECT_EQ(gump.surfaces[0].surface->At(44, 32), PieceColour(8));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}

TEST_F(PanelDrawers, StripsTilesAndClippedTiles) {
    GumpSurface strip(30, 5, kBack);
    DrawArtStrip(kStripBase, strip);
    EXPECT_EQ(strip.At(0, 0), PieceColour(0));
    EXPECT_EQ(strip.At(4, 0), PieceColour(1));
    EXPECT_EQ(strip.At(25, 4), PieceColour(1));
    EXPECT_EQ(strip.At(26, 0), PieceColour(2));
    // Without its middle a strip draws nothing at all.
    GumpSurface none(30, 5, kBack);
    DrawArtStrip(kStripWithoutMiddle, none);
    EXPECT_EQ(std::count(none.pixels.begin(), none.pixels.end(), kBack), 30 * 5);
    // A rectangle wider than the surface and less tall: cut at the surface's right edge and its own bottom.
    GumpSurface tiles(25, 30, kBack);
    DrawArtClipped(3, 2, 100, 14, kThumbArt, tiles, false);
    EXPECT_EQ(tiles.At(3, 2), kThumbColour);
    EXPECT_EQ(tiles.At(24, 15), kThumbColour);
    EXPECT_EQ(tiles.At(24, 16), kBack);
    EXPECT_EQ(tiles.At(2, 2), kBack);
    // The stipple draws every other pixel.
    GumpSurface stippled(8, 1, kBack);
    DrawArtClipped(0, 0, 8, 1, kThumbArt, stippled, true);
    EXPECT_EQ(std::count(stippled.pixels.begin(), stippled.pixels.end(), kThumbColour), 4);
    // Tiling over the whole surface cuts the copies at its edges.
    GumpSurface whole(20, 12, kBack);
    TileArtOverSurface(kThumbArt, whole);
    EXPECT_EQ(std::count(whole.pixels.begin(), whole.pixels.end(), kThumbColour), 20 * 12);
}

TEST_F(PanelDrawers, TheHighlightBarBlendsHalfWayToWhiteUnderItsShape) {
    // 0x7FFF gives 0x7BDE, 0 gives 0x3DEF (the renderer's blended line).
    for (const uint16_t start : {uint16_t{0x7FFF}, uint16_t{0}}) {
        SCOPED_TRACE(start);
        const uint16_t lit = start == 0x7FFF ? 0x7BDE : 0x3DEF;
        GumpSurface surface(30, 8, start);
        DrawHighlightBar(2, 1, 20, kBarBase, surface);
        EXPECT_EQ(surface.At(2, 1), start) << "the left end's transparent corner";
        EXPECT_EQ(surface.At(3, 1), lit);
        EXPECT_EQ(surface.At(10, 4), lit) << "the middle run";
        EXPECT_EQ(surface.At(10, 5), start) << "below the bar";
        // The right end sits one pixel before the middle's end (x = 2 + 20 - 3 - 1 = 18).
        EXPECT_EQ(surface.At(20, 4), start) << "the right end's transparent corner";
        EXPECT_EQ(surface.At(20, 3), lit);
        EXPECT_EQ(surface.At(21, 1), start);
    }
}

TEST_F(PanelDrawers, AGumpsNinePieceFrameDrawsPlainHuedOrBlendedIntoItsFirstSurface) {
    int32_t arts[9];
    for (int i = 0; i < 9; ++i) arts[i] = kDecoratedBase + i;
    SolidGump gump(0, 0, 45, 33, kBack);
    const GumpSurface& surface = *gump.surfaces[0].surface;
    CGump::DrawArtToSurface(&gump, 0, 0, 0, 33, arts, false, 0, 0);
    EXPECT_EQ(surface.At(0, 0), kBack) << "nothing for a width of 0";
    arts[4] = 0;  // no centre
    CGump::DrawArtToSurface(&gump, 0, 0, 45, 33, arts, false, 0, 0);
    EXPECT_EQ(surface.At(0, 0), PieceColour(0));
    EXPECT_EQ(surface.At(34, 9), PieceColour(1));
    EXPECT_EQ(surface.At(44, 32), PieceColour(8));
    EXPECT_EQ(surface.At(9, 22), PieceColour(3));
    EXPECT_EQ(surface.At(20, 20), kBack);
    EXPECT_EQ(surface.At(45, 0), kBack) << "the surface is wider than the frame";
    arts[4] = kDecoratedBase + 4;
    CGump::DrawArtToSurface(&gump, 0, 0, 45, 33, arts, false, 5, 0);
    EXPECT_EQ(surface.At(20, 20), g_hueTable[4].colours[3 * 4 + 2]) << "hue 5 at the piece's red level";
    CGump::DrawArtToSurface(&gump, 0, 0, 45, 33, arts, true, 0, 0x7FFF);
    const uint16_t piece = PieceColour(4);
    EXPECT_EQ(surface.At(20, 20), ((piece >> 1) & 0x3DEF) + 0x3DEF) << "half way to the blend colour";
}

TEST_F(PanelDrawers, TheSamplePanelHasItsStoneBorderAndParchment) {
    GumpSurface surface(120, 100, kBack);
    DrawFramedPanel(SampleData::kStonePanelArt, surface, false);
    EXPECT_EQ(surface.At(0, 0), SampleData::kPanelRim);
    EXPECT_EQ(surface.At(5, 5), SampleData::kPanelStud);
    EXPECT_EQ(surface.At(41, 5), SampleData::kPanelStoneLight);  // the top edge's stripes
    EXPECT_EQ(surface.At(20, 20), SampleData::kParchment);       // the corner within the stone band
    EXPECT_EQ(surface.At(40, 40), SampleData::kParchmentDot);
    EXPECT_EQ(surface.At(41, 40), SampleData::kParchment);
    EXPECT_EQ(surface.At(119, 99), SampleData::kPanelRim);
}

}  // namespace
