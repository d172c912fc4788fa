// Tests of the surface primitives: the pair fill, the fixed-point lines, the blended pixel and the blitters,
// each cut to its destination.
#include "render/text/surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// Each test draws on a small surface or pixel array in a known background and then compares the
// pixels, or the counts of copied spans, with what is expected. Expected pixels come from a table
// of worked cases or from a reference drawing: the same primitive moved onto a larger surface, or
// run with a wider clip, so that the cut result must equal the matching window. The blitter tests
// pass the span copier in as an argument; a counting version of it adds to shared counters, which
// have to be cleared before a blit is measured.
constexpr uint16_t kBack = 0x1111;
constexpr uint16_t kInk = 0x7C00;

using Points = std::vector<std::pair<int, int>>;

/// The pixels of a surface that differ from the background, row by row.
Points Marked(const GumpSurface& surface, uint16_t background = kBack) {
    Points points;
    for (int y = 0; y < surface.height; ++y)
        for (int x = 0; x < surface.width; ++x)
            if (surface.At(x, y) != background) points.emplace_back(x, y);
    return points;
}

// Puts points in the order in which Marked scans, by row and then by column. Vector equality
// depends on order, so an expected list has to pass through here before it is compared with
// Marked's result.
Points Sorted(Points points) {
    std::sort(points.begin(), points.end(), [](auto a, auto b) { return std::pair(a.second, a.first) < std::pair(b.second, b.first); });
    return points;
}

TEST(FillSurfaceRect, WritesPixelPairsFromTheEvenColumnAtOrBelowTheStart) {
    struct Case {
        const char* name;
        // Both corners are inclusive, whereas the expected block below is half-open: (0, 5) to (1,
        // 7) fills columns 0-1 and rows 5-7, written as 0, 2, 5, 8. Columns go in pairs, so 3 to 6
        // starts at column 2 and stops after column 5.
        int x0, y0, x1, y1;
        int firstColumn, endColumn, firstRow, endRow;  // the filled block; empty when endColumn <= firstColumn
    };
    const Case cases[] = {
        {"odd start, even end", 3, 1, 6, 1, 2, 6, 1, 2},
        {"one column fills nothing", 4, 0, 4, 3, 0, 0, 0, 0},
        {"three rows", 0, 5, 1, 7, 0, 2, 5, 8},
        {"odd last column is left out", 2, 0, 6, 0, 2, 6, 0, 1},
        {"bottom above top fills nothing", 0, 4, 7, 3, 0, 0, 0, 0},
        {"whole even-width surface", 0, 0, 7, 9, 0, 8, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GumpSurface surface(8, 10, kBack);
        // True is expected even for the cases that fill nothing, so the result does not tell
        // whether a pixel was written.
        EXPECT_TRUE(FillSurfaceRect(c.x0, c.y0, c.x1, c.y1, kInk, surface));
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool inside = x >= c.firstColumn && x < c.endColumn && y >= c.firstRow && y < c.endRow;
                ASSERT_EQ(surface.At(x, y), inside ? kInk : kBack) << x << "," << y;
            }
    }
}

TEST(FillSurfaceRect, RectanglesPartlyOutsideWriteExactlyTheirPixelsInside) {
    // The same fill on a surface with a margin of 20 pixels shows which pixels the fill means.
    const int rects[][4] = {{-7, -3, 4, 2}, {5, 8, 30, 40}, {-50, -50, -10, 3}, {-3, 2, 2, 2}, {1, -9, 100, 100}};
    for (const auto& r : rects) {
        SCOPED_TRACE(std::to_string(r[0]) + "," + std::to_string(r[1]) + "," + std::to_string(r[2]) + "," +
                     std::to_string(r[3]));
        GumpSurface surface(10, 10, kBack);
        GumpSurface reference(50, 50, kBack);
        FillSurfaceRect(r[0], r[1], r[2], r[3], kInk, surface);
        // The margin has to be even. The fill starts at an even column, so an odd shift would
        // change which columns pair up and the two surfaces would no longer agree. Some rectangles
        // overrun the reference too, but only beyond the window of columns and rows 20-29 that is
        // compared.
        FillSurfaceRect(r[0] + 20, r[1] + 20, r[2] + 20, r[3] + 20, kInk, reference);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) ASSERT_EQ(surface.At(x, y), reference.At(x + 20, y + 20)) << x << "," << y;
    }
}

TEST(DrawSurfaceLine, StepsTheLongerAxisAndFloorsTheOtherInFixedPoint) {
    struct Case {
        const char* name;
        int x0, y0, x1, y1;
        Points pixels;  // in drawing order's rows, sorted
    };
    // The shallow line climbs half a row per column: y runs 0, 0.5, 1, 1.5, 2 and floors to 0, 0,
    // 1, 1, 2. The steep one moves 2/5 of a column per row, which binary fixed point cannot hold
    // exactly; the truncated slope leaves x just under 2 in row 5, so the last pixel is (1, 5) and
    // not (2, 5).
    const std::vector<Case> cases = {
        {"shallow, y floored", 0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {"rising, floors below half", 0, 2, 4, 0, {{3, 0}, {4, 0}, {1, 1}, {2, 1}, {0, 2}}},
        {"steep: the slope truncates, the end may fall short", 0, 0, 2, 5, {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}, {1, 5}}},
        {"single point", 3, 3, 3, 3, {{3, 3}}},
        {"vertical upwards", 1, 4, 1, 1, {{1, 1}, {1, 2}, {1, 3}, {1, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GumpSurface surface(8, 8, kBack);
        EXPECT_TRUE(DrawSurfaceLine(c.x0, c.y0, c.x1, c.y1, kInk, surface));
        EXPECT_EQ(Marked(surface), Sorted(c.pixels));
    }
}

TEST(DrawSurfaceLine, HorizontalLinesColourTheSamePixelsInEitherDirection) {
    GumpSurface forward(12, 5, kBack);
    GumpSurface backward(12, 5, kBack);
    DrawSurfaceLine(2, 3, 10, 3, kInk, forward);
    DrawSurfaceLine(10, 3, 2, 3, kInk, backward);
    // Columns 2 to 10 with both ends drawn make nine pixels. Without this count, two empty
    // surfaces would pass the comparison that follows.
    EXPECT_EQ(Marked(forward).size(), 9u);
    EXPECT_EQ(Marked(forward), Marked(backward));
}

TEST(DrawSurfaceLine, EndsOutsideTheSurfaceDrawOnlyThePixelsInside) {
    const int lines[][4] = {{-5, -5, 5, 5}, {-20, 3, 30, 4}, {7, -10, 2, 30}, {-3, -3, -1, -1}};
    for (const auto& l : lines) {
        GumpSurface surface(6, 6, kBack);
        GumpSurface reference(70, 70, kBack);
        DrawSurfaceLine(l[0], l[1], l[2], l[3], kInk, surface);
        // A shift by whole pixels leaves the slope and its fractions alone, and 30 brings every
        // end inside the reference, so nothing is cut there. Cutting must keep the fraction
        // reached at the edge: the line from (7, -10) to (2, 30) loses 1/8 column per row, is at x
        // = 5.75 in row 0 and so colours column 5.
        DrawSurfaceLine(l[0] + 30, l[1] + 30, l[2] + 30, l[3] + 30, kInk, reference);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) ASSERT_EQ(surface.At(x, y), reference.At(x + 30, y + 30)) << x << "," << y;
    }
}

TEST(DrawSurfaceLine, BlendedLineLightensHalfWayTowardWhiteAndCopyLineCopiesTheLine) {
    GumpSurface surface(4, 1, 0);
    surface.At(1, 0) = 0x7FFF;
    surface.At(2, 0) = 0x4210;  // (16, 16, 16)
    // The expected values fit halving each five-bit channel, rounding down, and adding 15, which
    // is half of 31 rounded down: 0 gives 15, 16 gives 8 + 15 = 23, and 31 gives 15 + 15 = 30.
    // Column 3 lies past the line's inclusive end and must stay black.
    DrawSurfaceLineBlended(0, 0, 2, 0, surface);
    EXPECT_EQ(surface.At(0, 0), 0x3DEF);  // black becomes half white
    EXPECT_EQ(surface.At(1, 0), 0x7BDE);  // white stays white but for the lowest bits
    EXPECT_EQ(surface.At(2, 0), (23 << 10) | (23 << 5) | 23);
    EXPECT_EQ(surface.At(3, 0), 0);

    GumpSurface source(5, 5, kInk);
    GumpSurface destination(5, 5, kBack);
    // The destination comes before the source here. The source is one solid colour, so the check
    // shows which pixels were written, not which source pixel each came from.
    CopySurfaceLine(0, 0, 4, 4, destination, source);
    EXPECT_EQ(Marked(destination), (Points{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}));
}

// ---- Blitters ----

int g_spanCalls = 0;
// The copier is a plain function with no state of its own, so its counts are kept in globals. They
// carry over from one blit to the next unless the test resets them.
int g_spanPixels = 0;
void CountingCopySpan(uint16_t* target, const uint16_t* source, int count) {
    ++g_spanCalls;
    g_spanPixels += count;
    CopySpan(target, source, count);
}

// Numbering starts at 1, so no source pixel can be mistaken for a destination cleared to 0. Values
// stay distinct up to 65535 pixels; the largest image used here has 10000.
std::vector<uint16_t> Numbered(int width, int height) {
    std::vector<uint16_t> pixels(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint16_t>(i + 1);
    return pixels;
}

TEST(BlitSurface, ClippedBlitPassesTheVisibleRowsAndColumns) {
    struct Case {
        const char* name;
        int sourceWidth, sourceHeight, x, y;
        GumpRect clip;
        // One call is expected for each visible row, and pixels is rows times visible columns. A
        // 10 x 10 image at (5, 5) under the clip {7, 6, 12, 9}, whose right and bottom are
        // exclusive, shows columns 7-11 of rows 6-8: 3 calls and 15 pixels.
        int calls, pixels;
    };
    const Case cases[] = {
        {"wholly left of the clip", 10, 10, 0, 0, {20, 0, 40, 40}, 0, 0},
        {"right edge on the clip's left", 10, 10, 10, 0, {20, 0, 40, 40}, 0, 0},
        {"cut by the clip on every side", 10, 10, 5, 5, {7, 6, 12, 9}, 3, 15},
        {"cut by the destination", 100, 100, 600, 450, {0, 0, 640, 480}, 30, 1200},
        {"clip reaching left of the destination", 10, 10, -4, -2, {-50, -50, 640, 480}, 8, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = Numbered(c.sourceWidth, c.sourceHeight);
        std::vector<uint16_t> destination(640 * 480, 0);
        g_spanCalls = g_spanPixels = 0;
        BlitSurfaceClipped(CountingCopySpan, source.data(), c.clip, c.sourceWidth, c.sourceHeight, c.x, c.y,
                           destination.data(), 640, 480);
        EXPECT_EQ(g_spanCalls, c.calls);
        EXPECT_EQ(g_spanPixels, c.pixels);
    }
}

TEST(BlitSurface, UnclippedBlitCutsAtEveryDestinationEdge) {
    const auto source = Numbered(100, 100);
    std::vector<uint16_t> destination(640 * 480, 0);
    g_spanCalls = g_spanPixels = 0;
    BlitSurface(CountingCopySpan, source.data(), 100, 100, 600, 450, destination.data(), 640, 480);
    EXPECT_EQ(g_spanCalls, 30);
    EXPECT_EQ(g_spanPixels, 30 * 40);
    // The destination's last pixel is 39 columns and 29 rows into the image placed at (600, 450),
    // which also checks the source stride.
    EXPECT_EQ(destination[479 * 640 + 639], source[29 * 100 + 39]);

    // Left of and above the destination: the pixels inside, from the matching source pixels.
    std::vector<uint16_t> small(8 * 6, 0);
    BlitSurface(CopySpan, source.data(), 100, 100, -3, -2, small.data(), 8, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(small[static_cast<size_t>(y) * 8 + x], source[(y + 2) * 100 + x + 3]);
}

TEST(BlitSurface, RectBlitCopiesTheSourceRectangleCutToBothImages) {
    const auto source = Numbered(6, 4);
    std::vector<uint16_t> destination(5 * 5, 0);
    BlitSurfaceRect(CopySpan, source.data(), GumpRect{2, 1, 10, 3}, 6, 4, 1, 3, destination.data(), 5, 5);
    // Columns 2-5 of rows 1-2 at (1, 3): four columns fit, both rows fit.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            const bool inside = x >= 1 && y >= 3;
            // Maps a destination pixel back by undoing the position (1, 3) and adding the
            // rectangle's corner (2, 1): (4, 4) comes from column 5 of row 2. No upper bounds are
            // needed above, since the copy reaches the destination's right and bottom edges.
            const uint16_t expected = inside ? source[static_cast<size_t>(y - 3 + 1) * 6 + (x - 1 + 2)] : 0;
            ASSERT_EQ(destination[static_cast<size_t>(y) * 5 + x], expected) << x << "," << y;
        }
    std::vector<uint16_t> untouched(25, 0);
    // The rectangle starts at column 6, just past the six-column source, so nothing is left to
    // copy.
    BlitSurfaceRect(CopySpan, source.data(), GumpRect{6, 0, 8, 2}, 6, 4, 0, 0, untouched.data(), 5, 5);
    EXPECT_EQ(untouched, std::vector<uint16_t>(25, 0));
}

/// A 3 x 2 source "abc" / "def" turned by each orientation, as rows of letters.
std::vector<std::string> Turned(int orientation) {
    const uint16_t source[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
    // Odd orientations are quarter turns, which swap width and height. The destination is exactly
    // the turned size and starts as dots, so a pixel left unwritten shows in the result.
    const int width = (orientation % 2 == 1) ? 2 : 3;
    const int height = (orientation % 2 == 1) ? 3 : 2;
    std::vector<uint16_t> destination(static_cast<size_t>(width) * height, '.');
    BlitSurfaceOriented(CopySpan, source, GumpRect{0, 0, width, height}, 3, 2, 0, 0, destination.data(), width, height,
                        orientation);
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) row += static_cast<char>(destination[static_cast<size_t>(y) * width + x]);
        rows.push_back(row);
    }
    return rows;
}

TEST(BlitSurfaceOriented, TurnsA3By2SourceInEachOrientation) {
    EXPECT_EQ(Turned(0), (std::vector<std::string>{"abc", "def"}));
    // A quarter turn anticlockwise: the source's right column, c over f, becomes the top row.
    // Orientation 3 turns clockwise, and 2 is a half turn.
    EXPECT_EQ(Turned(1), (std::vector<std::string>{"cf", "be", "ad"}));
    EXPECT_EQ(Turned(2), (std::vector<std::string>{"fed", "cba"}));
    EXPECT_EQ(Turned(3), (std::vector<std::string>{"da", "eb", "fc"}));
}

TEST(BlitSurfaceOriented, ACutTurnedImageShowsThePartOfTheWholeTurnedImageInsideTheClip) {
    const auto source = Numbered(7, 4);
    const GumpRect clips[] = {{0, 0, 30, 30}, {11, 12, 13, 20}, {9, 10, 30, 12}, {0, 13, 11, 30}, {-5, -5, 12, 11}};
    for (int orientation = 0; orientation < kOrientationCount; ++orientation) {
        // The uncut image comes from the same blitter, so this test checks only the cutting; the
        // letter test above pins down the turning itself.
        std::vector<uint16_t> whole(30 * 30, 0);
        BlitSurfaceOriented(CopySpan, source.data(), GumpRect{0, 0, 30, 30}, 7, 4, 10, 10, whole.data(), 30, 30,
                            orientation);
        for (const GumpRect& clip : clips) {
            SCOPED_TRACE("orientation " + std::to_string(orientation) + ", clip " + std::to_string(clip.left) + "," +
                         std::to_string(clip.top));
            std::vector<uint16_t> cut(30 * 30, 0);
            BlitSurfaceOriented(CopySpan, source.data(), clip, 7, 4, 10, 10, cut.data(), 30, 30, orientation);
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 30; ++x) {
                    const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                    ASSERT_EQ(cut[static_cast<size_t>(y) * 30 + x], inside ? whole[static_cast<size_t>(y) * 30 + x] : 0)
                        << x << "," << y;
                }
        }
    }
}

TEST(BlitSurfaceOriented, TurnedOrientationsPassSinglePixelsAndOthersDrawNothing) {
    const auto source = Numbered(5, 3);
    std::vector<uint16_t> destination(20 * 20, 0);
    g_spanCalls = g_spanPixels = 0;
    BlitSurfaceOriented(CountingCopySpan, source.data(), GumpRect{0, 0, 20, 20}, 5, 3, 2, 2, destination.data(), 20,
                        20, 3);
    // In a quarter turn, neighbours along a destination row are a whole source row apart, so each
    // of the 5 x 3 pixels needs a span of its own.
    EXPECT_EQ(g_spanCalls, 15);
    EXPECT_EQ(g_spanPixels, 15);
    g_spanCalls = 0;
    BlitSurfaceOriented(CountingCopySpan, source.data(), GumpRect{0, 0, 20, 20}, 5, 3, 2, 2, destination.data(), 20,
                        20, 4);
    EXPECT_EQ(g_spanCalls, 0);
}

}  // namespace
