// Gump surfaces and the primitives that draw into 16-bit images: rectangle fill, lines and the blitters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/gump_rect.h"
#include "render/spans.h"

// Every window and control keeps its picture in a `GumpSurface` and composes it from fills, lines, copies
// of other images, gump art and text. The primitives here allocate nothing and work row by row on raw
// 16-bit pixel arrays whose pitch equals their width. They move pixel values unchanged unless their span
// function changes them (the 565 conversion belongs to the art and text drawers).
//
// Each primitive keeps to the image it writes: fills, lines and blits are cut at all four edges of the
// destination, so a rectangle, line or position partly or wholly outside it writes only the pixels inside,
// exactly as they would be without the cut. Main thread only.

/// A 16-bit (555) image: width x height pixels, row after row, each row exactly `width` pixels long.
struct GumpSurface {
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<uint16_t> pixels;

    GumpSurface() = default;
    GumpSurface(int w, int h, uint16_t fill = 0) { Resize(w, h, fill); }
    /// Makes the surface w x h (each held to 0-65535), every pixel `fill`.
    void Resize(int w, int h, uint16_t fill = 0);
    uint16_t* Pixels() { return pixels.data(); }
    const uint16_t* Pixels() const { return pixels.data(); }
    uint16_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + static_cast<size_t>(x)]; }
    uint16_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + static_cast<size_t>(x)]; }
};

/// Orientations of the turned drawers: the drawn image for a W x H source is W x H for 0 and 2 and H x W for
/// 1 and 3. Source pixel (row r, column c) lands on drawn pixel: 0 (r, c); 1 (W-1-c, r), a quarter turn
/// counter-clockwise; 2 (H-1-r, W-1-c), a half turn; 3 (c, H-1-r), a quarter turn clockwise.
inline constexpr int kOrientationCount = 4;

/// Fills rows y0-y1 (inclusive) two pixels at a time: from the even column at or below x0, (x1 - x0 + 1) / 2
/// pairs, so an odd last column is left out and x1 = x0 fills nothing. Returns true.
bool FillSurfaceRect(int x0, int y0, int x1, int y1, uint16_t colour, GumpSurface& surface);
/// A straight line including both ends. Along the longer axis (y when |dx| = |dy|) it steps one pixel at a
/// time; the other coordinate advances in 16.16 fixed point from the start and is floored. Returns true.
bool DrawSurfaceLine(int x0, int y0, int x1, int y1, uint16_t colour, GumpSurface& surface);

// The client never calls these two: the windows draw their lines in one colour (the course map's route).
/// The same pixels, each lightened half way toward white: ((p >> 1) & 0x3DEF) + 0x3DEF in 555. Returns true.
bool DrawSurfaceLineBlended(int x0, int y0, int x1, int y1, GumpSurface& surface);
/// Copies the source pixels on the line into the same places of the destination (a point must lie inside
/// both surfaces). Returns true.
bool CopySurfaceLine(int x0, int y0, int x1, int y1, GumpSurface& destination, const GumpSurface& source);

/// Which source columns and rows a blit draws: columns [firstColumn, endColumn), rows firstRow-lastRow.
struct BlitWindow {
    int firstColumn = 0;
    int endColumn = 0;
    int firstRow = 0;
    int lastRow = -1;
    bool IsEmpty() const { return firstColumn >= endColumn || firstRow > lastRow; }
};
/// The part of a w x h image at (x, y) that lies inside the clip rectangle and the destination; empty when
/// none does. Sums are taken in 64 bits, so any sizes and positions are safe.
BlitWindow ClipBlitWindow(int64_t x, int64_t y, int64_t width, int64_t height, const GumpRect& clip,
                          int destinationWidth, int destinationHeight);

/// Draws the whole source with its top-left at (x, y), one span call per row, cut to the destination.
void BlitSurface(SpanFunction span, const uint16_t* source, int sourceWidth, int sourceHeight, int x, int y,
                 uint16_t* destination, int destinationWidth, int destinationHeight);
/// Draws the source at (x, y) cut to the clip rectangle and to the destination, one span call per row.
void BlitSurfaceClipped(SpanFunction span, const uint16_t* source, const GumpRect& clip, int sourceWidth,
                        int sourceHeight, int x, int y, uint16_t* destination, int destinationWidth,
                        int destinationHeight);
/// `BlitSurfaceClipped` with an orientation 0-3 (others draw nothing). Orientation 0 passes whole row
/// pieces; the turned ones pass single pixels, so the span's transparency and blending apply pixel by
/// pixel. A clip that cuts a turned image shows exactly the part of the turned image inside it.
void BlitSurfaceOriented(SpanFunction span, const uint16_t* source, const GumpRect& clip, int sourceWidth,
                         int sourceHeight, int x, int y, uint16_t* destination, int destinationWidth,
                         int destinationHeight, int orientation);
/// Copies a sub-rectangle of the source (left and top inclusive, right and bottom exclusive, cut to the
/// source) so that its top-left pixel lands on (x, y), cut to the destination. The client never calls it:
/// windows copy whole surfaces, and pieces of gump art through `CopyGumpArtRect`.
void BlitSurfaceRect(SpanFunction span, const uint16_t* source, const GumpRect& sourceRect, int sourceWidth,
                     int sourceHeight, int x, int y, uint16_t* destination, int destinationWidth,
                     int destinationHeight);

/// Where source pixel (r, c) of a W x H image lands in the drawn image of an orientation.
struct TurnedPoint {
    int row;
    int column;
};
inline TurnedPoint TurnPoint(int orientation, int r, int c, int width, int height) {
    switch (orientation) {
        case 1: return {width - 1 - c, r};
        case 2: return {height - 1 - r, width - 1 - c};
        case 3: return {c, height - 1 - r};
        default: return {r, c};
    }
}
