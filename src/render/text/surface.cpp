// Rectangle fill, lines and blitters over 16-bit images, each cut to the image it writes.
#include "render/text/surface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "render/colors.h"
#include "render/text/surface_internal.h"

namespace {

// Draws into 16-bit images in two ways: fills and lines write through a `GumpSurface`, while the
// blitters hand runs of pixels to a caller's span function over raw arrays. The line drawers share
// one walker that knows no image bounds, so each tests a position before touching a pixel. The
// blitters first reduce position, clip and sizes to a window of drawable columns and rows, which
// keeps the addresses computed from it inside the destination. Turned blits cut the turned image
// and map that window back to source pixels.
constexpr int kFixedShift = 16;

// `GumpSurface::At` indexes without a bounds check, so the line drawers ask this first. It tests
// the 64-bit position, before that is narrowed to int.
bool Inside(const GumpSurface& surface, int64_t x, int64_t y) {
    return x >= 0 && y >= 0 && x < surface.width && y < surface.height;
}

/// Calls plot(x, y) for every pixel of the line from (x0, y0) to (x1, y1), both ends included, in the order
/// the line is drawn. Coordinates are taken in 64 bits so that no position overflows.
template <typename Plot>
void WalkLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, Plot plot) {
    // Also takes the single point, plotted once. Upright and flat lines run from the smaller
    // coordinate to the larger whichever end came first; past these two cases neither difference
    // is zero.
    if (x0 == x1) {
        for (int64_t y = std::min(y0, y1); y <= std::max(y0, y1); ++y) plot(x0, y);
        return;
    }
    if (y0 == y1) {
        for (int64_t x = std::min(x0, x1); x <= std::max(x0, x1); ++x) plot(x, y0);
        return;
    }
    const int64_t dx = x1 - x0;
    const int64_t dy = y1 - y0;
    // The longer axis steps one pixel at a time; y counts as longer when both are equal.
    const bool xLonger = std::llabs(dx) > std::llabs(dy);
    const int64_t longStart = xLonger ? x0 : y0;
    const int64_t longEnd = xLonger ? x1 : y1;
    const int64_t longStep = longEnd > longStart ? 1 : -1;
    const int64_t shortDiff = xLonger ? dy : dx;
    // The short axis' advance per step in 1/65536 pixels; the divisor can't be zero here. From (0,
    // 0) to (4, 2) it is 2 * 65536 / 4 = 32768, half a pixel, so x = 0, 1, 2, 3, 4 gets y = 0, 0,
    // 1, 1, 2.
    const int64_t slope = (shortDiff * (int64_t{1} << kFixedShift)) / std::llabs(longEnd - longStart);
    int64_t accumulator = (xLonger ? y0 : x0) * (int64_t{1} << kFixedShift);
    for (int64_t along = longStart;; along += longStep) {
        const int64_t across = accumulator >> kFixedShift;  // floors, also below zero
        if (xLonger) {
            plot(along, across);
        } else {
            plot(across, along);
        }
        // Tested after plotting, so the last position on the long axis is drawn too; equality
        // serves both step directions.
        if (along == longEnd) break;
        accumulator += slope;
    }
}

}  // namespace

void GumpSurface::Resize(int w, int h, uint16_t fill) {
    // Clamped before the cast: 70000 becomes 65535, where the cast alone would wrap to 4464. A
    // negative size gives an empty surface.
    width = static_cast<uint16_t>(std::clamp(w, 0, 0xFFFF));
    height = static_cast<uint16_t>(std::clamp(h, 0, 0xFFFF));
    // Replaces every pixel, so the old picture is lost and pointers taken earlier from `Pixels()`
    // may dangle. The size_t cast keeps the product out of int, which 65535 * 65535 would
    // overflow.
    pixels.assign(static_cast<size_t>(width) * height, fill);
}

bool FillSurfaceRect(int x0, int y0, int x1, int y1, uint16_t colour, GumpSurface& surface) {
    // The pixel pairs as the fill writes them: from the even column at or below x0, (x1 - x0 + 1) / 2 pairs.
    const int64_t start = int64_t{x0} & ~int64_t{1};
    // With x0 = 3 and x1 = 6 the start is column 2 and there are (6 - 3 + 1) / 2 = 2 pairs, so
    // columns 2 to 5 are filled.
    const int64_t pairs = (int64_t{x1} - x0 + 1) / 2;
    if (pairs <= 0 || y1 < y0) return true;
    const int64_t left = std::max<int64_t>(start, 0);
    const int64_t right = std::min<int64_t>(start + 2 * pairs, surface.width);
    const int64_t top = std::max<int64_t>(y0, 0);
    const int64_t bottom = std::min<int64_t>(y1, int64_t{surface.height} - 1);
    if (left >= right || top > bottom) return true;
    for (int64_t y = top; y <= bottom; ++y) {
        uint16_t* row = surface.Pixels() + static_cast<size_t>(y) * surface.width;
        std::fill(row + left, row + right, colour);
    }
    return true;
}

bool DrawSurfaceLine(int x0, int y0, int x1, int y1, uint16_t colour, GumpSurface& surface) {
    WalkLine(x0, y0, x1, y1, [&](int64_t x, int64_t y) {
        if (Inside(surface, x, y)) surface.At(static_cast<int>(x), static_cast<int>(y)) = colour;
    });
    return true;
}

bool DrawSurfaceLineBlended(int x0, int y0, int x1, int y1, GumpSurface& surface) {
    // The mask clears the bit that the shift moves from each colour channel into the one below.
    // With the header's 0x3DEF as mask and addend, a 5-bit channel reaches at most 15 + 15 = 30,
    // so no sum carries into its neighbour: black 0x0000 gives 0x3DEF, white 0x7FFF gives 0x7BDE.
    const uint16_t mask = static_cast<uint16_t>(g_blendMaskHalf >> 1);
    const uint16_t halfWhite = g_blendMaskHalfShifted;
    WalkLine(x0, y0, x1, y1, [&](int64_t x, int64_t y) {
        if (!Inside(surface, x, y)) return;
        uint16_t& pixel = surface.At(static_cast<int>(x), static_cast<int>(y));
        pixel = static_cast<uint16_t>(((pixel >> 1) & mask) + halfWhite);
    });
    return true;
}

bool CopySurfaceLine(int x0, int y0, int x1, int y1, GumpSurface& destination, const GumpSurface& source) {
    WalkLine(x0, y0, x1, y1, [&](int64_t x, int64_t y) {
        if (Inside(destination, x, y) && Inside(source, x, y)) {
            destination.At(static_cast<int>(x), static_cast<int>(y)) = source.At(static_cast<int>(x), static_cast<int>(y));
        }
    });
    return true;
}

BlitWindow ClipBlitWindow(int64_t x, int64_t y, int64_t width, int64_t height, const GumpRect& clip,
                          int destinationWidth, int destinationHeight) {
    BlitWindow window;
    if (width <= 0 || height <= 0) return window;
    if (x >= clip.right || y >= clip.bottom || x + width < clip.left || y + height < clip.top) return window;
    // The clip's left and top edges, and the destination's own: nothing is written left of or above it.
    const int64_t left = std::max<int64_t>(clip.left, 0);
    const int64_t top = std::max<int64_t>(clip.top, 0);
    // From here values are relative to the image, not the destination. An image 10 wide at x = -3
    // with a clip from 0 to 5 gives first = 3 and end = 5 + 3 = 8, so columns 3 to 7 land on
    // destination columns 0 to 4.
    int64_t first = left > x ? left - x : 0;
    int64_t end = clip.right < x + width ? clip.right - x : width;
    if (x + end >= destinationWidth) end = destinationWidth - x;
    int64_t firstRow = top > y ? top - y : 0;
    int64_t lastRow = clip.bottom < y + height ? clip.bottom - y - 1 : height - 1;
    if (y + lastRow >= destinationHeight) lastRow = destinationHeight - y - 1;
    if (first >= end || firstRow > lastRow) return window;
    window.firstColumn = static_cast<int>(first);
    window.endColumn = static_cast<int>(end);
    window.firstRow = static_cast<int>(firstRow);
    window.lastRow = static_cast<int>(lastRow);
    return window;
}

void BlitSurface(SpanFunction span, const uint16_t* source, int sourceWidth, int sourceHeight, int x, int y,
                 uint16_t* destination, int destinationWidth, int destinationHeight) {
    BlitSurfaceClipped(span, source, GumpRect{0, 0, destinationWidth, destinationHeight}, sourceWidth,
                       sourceHeight, x, y, destination, destinationWidth, destinationHeight);
}

void BlitSurfaceClipped(SpanFunction span, const uint16_t* source, const GumpRect& clip, int sourceWidth,
                        int sourceHeight, int x, int y, uint16_t* destination, int destinationWidth,
                        int destinationHeight) {
    if (span == nullptr || source == nullptr || destination == nullptr) return;
    const BlitWindow window =
        ClipBlitWindow(x, y, sourceWidth, sourceHeight, clip, destinationWidth, destinationHeight);
    if (window.IsEmpty()) return;
    const int count = window.endColumn - window.firstColumn;
    for (int row = window.firstRow; row <= window.lastRow; ++row) {
        // Adding the window's offsets brings a negative position back inside: with y = -2 the
        // first row is 2, which lands on destination row 0.
        span(destination + static_cast<ptrdiff_t>(y + row) * destinationWidth + x + window.firstColumn,
             source + static_cast<ptrdiff_t>(row) * sourceWidth + window.firstColumn, count);
    }
}

void BlitSurfaceOriented(SpanFunction span, const uint16_t* source, const GumpRect& clip, int sourceWidth,
                         int sourceHeight, int x, int y, uint16_t* destination, int destinationWidth,
                         int destinationHeight, int orientation) {
    if (orientation == 0) {
        BlitSurfaceClipped(span, source, clip, sourceWidth, sourceHeight, x, y, destination, destinationWidth,
                           destinationHeight);
        return;
    }
    if (orientation < 0 || orientation >= kOrientationCount) return;
    if (span == nullptr || source == nullptr || destination == nullptr) return;
    const bool swapped = orientation != 2;
    const int drawnWidth = swapped ? sourceHeight : sourceWidth;
    const int drawnHeight = swapped ? sourceWidth : sourceHeight;
    // Cut in drawn coordinates; the walker converts the window to source rows and columns. A 4 x 2
    // source in orientation 1 is drawn 2 wide and 4 high, and its pixel at row 0, column 3 lands
    // on drawn row 0, column 0.
    const BlitWindow window = ClipBlitWindow(x, y, drawnWidth, drawnHeight, clip, destinationWidth, destinationHeight);
    if (window.IsEmpty()) return;
    SurfaceInternal::ForEachTurnedPixel(
        orientation, sourceWidth, sourceHeight, window,
        [&](int row, int firstColumn, int) { return source + static_cast<ptrdiff_t>(row) * sourceWidth + firstColumn; },
        [&](int drawnRow, int drawnColumn, const uint16_t* pixel) {
            span(destination + static_cast<ptrdiff_t>(y + drawnRow) * destinationWidth + x + drawnColumn, pixel, 1);
        });
}

void BlitSurfaceRect(SpanFunction span, const uint16_t* source, const GumpRect& sourceRect, int sourceWidth,
                     int sourceHeight, int x, int y, uint16_t* destination, int destinationWidth,
                     int destinationHeight) {
    if (span == nullptr || source == nullptr || destination == nullptr) return;
    // The rectangle cut to the source; nothing when it starts beyond it or is empty after the cut.
    if (sourceRect.left >= sourceWidth || sourceRect.top >= sourceHeight) return;
    // A negative edge moves to 0 without moving (x, y): for left = -5, source column 0 is drawn at
    // x, not at x + 5.
    const int left = std::max(sourceRect.left, 0);
    const int top = std::max(sourceRect.top, 0);
    const int right = std::min(sourceRect.right, sourceWidth);
    const int bottom = std::min(sourceRect.bottom, sourceHeight);
    if (left >= right || top >= bottom) return;
    // The rectangle's top-left lands on (x, y): the same blit as the rectangle alone at that place.
    const BlitWindow window = ClipBlitWindow(x, y, right - left, bottom - top,
                                             GumpRect{0, 0, destinationWidth, destinationHeight}, destinationWidth,
                                             destinationHeight);
    if (window.IsEmpty()) return;
    const int count = window.endColumn - window.firstColumn;
    for (int row = window.firstRow; row <= window.lastRow; ++row) {
        // The window counts from the cut rectangle, so `left` and `top` are added back for the
        // source address, while the row pitch stays that of the whole source.
        span(destination + static_cast<ptrdiff_t>(y + row) * destinationWidth + x + window.firstColumn,
             source + static_cast<ptrdiff_t>(top + row) * sourceWidth + left + window.firstColumn, count);
    }
}
