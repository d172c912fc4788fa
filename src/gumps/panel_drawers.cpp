// Panel and frame drawers: nine-piece frames with decorations, tiling, strips and the highlight bar.
#include "gumps/panel_drawers.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "net/client_state.h"
#include "render/colors.h"
#include "render/spans.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"

namespace {

// Arts that are a whole panel on their own.
constexpr int32_t kSingleImagePanels[] = {2053, 2054, 30584};
// Decorations keep this far from the edge's ends, and need the edge to be this much longer than both.
constexpr int kDecorationInset = 10;
constexpr int kDecorationRoom = 80;
constexpr int kFar = std::numeric_limits<int>::max() / 2;

GumpRect SurfaceRect(const GumpSurface& surface) { return GumpRect{0, 0, surface.width, surface.height}; }

GumpRect Intersection(const GumpRect& a, const GumpRect& b) {
    return GumpRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                    std::min(a.bottom, b.bottom)};
}

void DrawPiece(SpanFunction span, int32_t art, int x, int y, const GumpRect& clip, GumpSurface& surface) {
    DrawGumpArtClipped(span, art, Intersection(clip, SurfaceRect(surface)), x, y, surface.Pixels(), surface.width,
                       surface.height);
}

/// Repeats an art from (x0, y0) in steps of its size while a copy starts inside the clip, each copy cut to
/// it. An art of no size is left out. The copies before the clip are stepped over at once, so that a start
/// however far outside it costs nothing.
void Tile(SpanFunction span, int32_t art, int64_t x0, int64_t y0, const GumpRect& clip, GumpSurface& surface) {
    const GumpArtSize size = GumpArtSizeOf(art);
    if (!size.Exists()) return;
    const GumpRect cut = Intersection(clip, SurfaceRect(surface));
    if (cut.IsEmpty()) return;
    for (int64_t ty = FirstTileReaching(y0, cut.top, size.height); ty < cut.bottom; ty += size.height) {
        for (int64_t tx = FirstTileReaching(x0, cut.left, size.width); tx < cut.right; tx += size.width) {
            DrawGumpArtClipped(span, art, cut, static_cast<int>(tx), static_cast<int>(ty), surface.Pixels(),
                               surface.width, surface.height);
        }
    }
}

/// A rectangle given in 64 bits (sums of server numbers), cut to the surface: exact wherever it can show.
GumpRect CutToSurface(int64_t left, int64_t top, int64_t right, int64_t bottom, const GumpSurface& surface) {
    const auto cut = [](int64_t v, int limit) { return static_cast<int>(std::clamp<int64_t>(v, 0, limit)); };
    return GumpRect{cut(left, surface.width), cut(top, surface.height), cut(right, surface.width),
                    cut(bottom, surface.height)};
}

/// A position given in 64 bits held to a range where every drawer's own sums stay exact; anything moved by
/// it lies far outside every surface either way.
int Near(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -kFar, kFar)); }

/// The nine pieces inside (ox, oy, ox + w, oy + h); the edge sums are made in 64 bits, since a server
/// gives the rectangle.
void DrawNinePiece(int32_t base, int64_t ox, int64_t oy, int64_t w, int64_t h, GumpSurface& surface) {
    GumpArtSize p[9];
    for (int i = 0; i < 9; ++i) p[i] = GumpArtSizeOf(base + i);
    const SpanFunction span = CopySpanTransparent;
    const GumpRect everywhere{-kFar, -kFar, kFar, kFar};
    // 2. The top row; without a top edge the frame ends after its first corner.
    DrawPiece(span, base + 0, Near(ox), Near(oy), everywhere, surface);
    if (p[1].width <= 0) return;
    Tile(span, base + 1, ox + p[0].width, oy,
         CutToSurface(ox + p[0].width, oy, ox + w - p[2].width, oy + p[1].height, surface), surface);
    DrawPiece(span, base + 2, Near(ox + w - p[2].width), Near(oy), everywhere, surface);
    // 3. The left column.
    Tile(span, base + 3, ox, oy + p[0].height,
         CutToSurface(ox, oy + p[0].height, ox + p[3].width, oy + h - p[6].height, surface), surface);
    DrawPiece(span, base + 6, Near(ox), Near(oy + h - p[6].height), everywhere, surface);
    // 4. The right column.
    const int64_t rightX = ox + w - p[5].width;
    Tile(span, base + 5, rightX, oy + p[2].height,
         CutToSurface(rightX, oy + p[2].height, ox + w, oy + h - p[8].height, surface), surface);
    DrawPiece(span, base + 8, Near(ox + w - p[8].width), Near(oy + h - p[8].height), everywhere, surface);
    // 5. The bottom row.
    const int64_t bottomY = oy + h - p[7].height;
    Tile(span, base + 7, ox + p[6].width, bottomY,
         CutToSurface(ox + p[6].width, bottomY, ox + w - p[8].width, oy + h, surface), surface);
    // 6. The centre.
    const int64_t centreLeft = ox + p[3].width;
    const int64_t centreTop = oy + p[1].height;
    Tile(span, base + 4, centreLeft, centreTop,
         CutToSurface(centreLeft, centreTop, ox + w - p[5].width, oy + h - p[7].height, surface), surface);
}

enum class Edge { Top, Bottom, Left, Right };

/// One pair of decorations along an edge of the rectangle (ox, oy, w, h).
void DecorateEdge(int32_t a, int32_t b, Edge edge, int64_t ox, int64_t oy, int w, int h, GumpSurface& surface) {
    const GumpArtSize sizeA = GumpArtSizeOf(a);
    const GumpArtSize sizeB = GumpArtSizeOf(b);
    if (!sizeA.Exists() || !sizeB.Exists()) return;
    const bool horizontal = edge == Edge::Top || edge == Edge::Bottom;
    const int length = horizontal ? w : h;
    const int alongA = horizontal ? sizeA.width : sizeA.height;
    const int alongB = horizontal ? sizeB.width : sizeB.height;
    if (alongA + alongB + kDecorationRoom >= length) return;
    const auto place = [&](int32_t art, const GumpArtSize& size, int position) {
        int64_t px = ox + position;
        int64_t py = oy + position;
        switch (edge) {
            case Edge::Top:
                py = oy;
                break;
            case Edge::Bottom:
                py = oy + h - size.height;
                break;
            case Edge::Left:
                px = ox;
                break;
            case Edge::Right:
                px = ox + w - size.width;
                break;
        }
        DrawGumpArt(CopySpan, art, Near(px), Near(py), surface.Pixels(), surface.width, surface.height);
    };
    const int rangeA = length - alongA - 2 * kDecorationInset;
    const int rangeB = length - alongB - 2 * kDecorationInset;
    const int p1 = RandomBelow(rangeA) + kDecorationInset;
    place(a, sizeA, p1);
    // The second piece is drawn again until it lies far enough from the first. When no position of it
    // can, it is left out: the retry would never end.
    const int distance = alongA + kDecorationInset;
    const int lowest = kDecorationInset;
    const int highest = kDecorationInset + rangeB - 1;
    if (highest - p1 < distance && p1 - lowest < distance) return;
    int p2 = 0;
    do {
        p2 = RandomBelow(rangeB) + kDecorationInset;
    } while (std::abs(p1 - p2) < distance);
    place(b, sizeB, p2);
}

void Decorate(int32_t base, int64_t ox, int64_t oy, int w, int h, GumpSurface& surface) {
    DecorateEdge(base + 11, base + 12, Edge::Top, ox, oy, w, h, surface);
    DecorateEdge(base + 17, base + 18, Edge::Bottom, ox, oy, w, h, surface);
    DecorateEdge(base + 13, base + 14, Edge::Left, ox, oy, w, h, surface);
    DecorateEdge(base + 15, base + 16, Edge::Right, ox, oy, w, h, surface);
}

void LightenHalf(uint16_t& pixel) {
    const uint16_t mask = static_cast<uint16_t>(g_blendMaskHalf >> 1);
    pixel = static_cast<uint16_t>(((pixel >> 1) & mask) + g_blendMaskHalfShifted);
}

/// Lightens the surface under the non-zero pixels of an art placed at (x, y).
void LightenUnderShape(int32_t art, int x, int y, GumpSurface& surface) {
    const GumpArtSize size = GumpArtSizeOf(art);
    for (int row = 0; row < size.height; ++row) {
        const int sy = y + row;
        if (sy < 0 || sy >= surface.height) continue;
        for (int column = 0; column < size.width; ++column) {
            const int sx = x + column;
            if (sx < 0 || sx >= surface.width || GetGumpArtPixel(art, column, row) == 0) continue;
            LightenHalf(surface.At(sx, sy));
        }
    }
}

}  // namespace

void DrawFramedPanel(int32_t base, GumpSurface& surface, bool noDecorations) {
    // 1. A panel that is one image.
    if (std::find(std::begin(kSingleImagePanels), std::end(kSingleImagePanels), base) != std::end(kSingleImagePanels)) {
        DrawGumpArt(CopySpanTransparent, base, 0, 0, surface.Pixels(), surface.width, surface.height);
        return;
    }
    DrawNinePiece(base, 0, 0, surface.width, surface.height, surface);
    if (!noDecorations) Decorate(base, 0, 0, surface.width, surface.height, surface);
}

void DrawResizePic(int x, int y, int width, int height, int32_t base, GumpSurface& surface, bool noDecorations) {
    DrawNinePiece(base, x, y, width, height, surface);
    if (!noDecorations) Decorate(base, x, y, width, height, surface);
}

void TileArtOverSurface(int32_t art, GumpSurface& surface) {
    if (surface.height == 0) return;
    Tile(CopySpanTransparent, art, 0, 0, SurfaceRect(surface), surface);
}

void FillRectWithArt(int32_t art, GumpSurface& surface, int x, int y, int width, int height) {
    Tile(CopySpanTransparent, art, x, y, CutToSurface(x, y, int64_t{x} + width, int64_t{y} + height, surface), surface);
}

void DrawArtClipped(int x, int y, int width, int height, int32_t art, GumpSurface& surface, bool stipple) {
    Tile(stipple ? CopySpanCheckerboard : CopySpanTransparent, art, x, y,
         CutToSurface(x, y, int64_t{x} + width, int64_t{y} + height, surface), surface);
}

int64_t FirstTileReaching(int64_t start, int64_t edge, int step) {
    if (step <= 0 || start >= edge) return start;
    return start + (edge - start) / step * step;
}

void DrawArtStrip(int32_t base, GumpSurface& surface) {
    const GumpArtSize left = GumpArtSizeOf(base);
    const GumpArtSize middle = GumpArtSizeOf(base + 1);
    const GumpArtSize right = GumpArtSizeOf(base + 2);
    if (!left.Exists() || !middle.Exists() || !right.Exists()) return;
    DrawGumpArt(CopySpanTransparent, base, 0, 0, surface.Pixels(), surface.width, surface.height);
    for (int x = left.width; x < surface.width - right.width; x += middle.width)
        DrawGumpArt(CopySpanTransparent, base + 1, x, 0, surface.Pixels(), surface.width, surface.height);
    DrawGumpArt(CopySpanTransparent, base + 2, surface.width - right.width, 0, surface.Pixels(), surface.width,
                surface.height);
}

void DrawHighlightBar(int x, int y, int width, int32_t base, GumpSurface& surface) {
    const GumpArtSize left = GumpArtSizeOf(base);
    const GumpArtSize right = GumpArtSizeOf(base + 1);
    // The left end's shape, the middle run on every row of the bar, the right end's shape.
    LightenUnderShape(base, x, y, surface);
    const int middleStart = x + left.width;
    const int middleEnd = middleStart + (width - left.width - right.width);
    for (int row = 0; row < left.height; ++row) {
        const int sy = y + row;
        if (sy < 0 || sy >= surface.height) continue;
        for (int sx = std::max(middleStart, 0); sx < std::min(middleEnd, static_cast<int>(surface.width)); ++sx)
            LightenHalf(surface.At(sx, sy));
    }
    LightenUnderShape(base + 1, middleEnd - 1, y, surface);
}

void DrawVerticalTiledArt(int32_t base, int pieces, GumpSurface& surface, int top, int bottomGap) {
    const GumpRect whole = SurfaceRect(surface);
    if (whole.IsEmpty()) return;
    const auto centredX = [&surface](const GumpArtSize& size) { return (surface.width - size.width) / 2; };
    const GumpArtSize topSize = GumpArtSizeOf(base);
    const int32_t bottomArt = base + pieces + 1;
    const GumpArtSize bottomSize = GumpArtSizeOf(bottomArt);
    const int bottomTop = surface.height - bottomGap - bottomSize.height;
    int y = top;
    if (topSize.Exists()) {
        DrawPiece(CopySpanTransparent, base, centredX(topSize), y, whole, surface);
        y += topSize.height;
    }
    const GumpRect middle{0, std::max(y, 0), surface.width, std::min<int>(bottomTop, surface.height)};
    for (int piece = 0; pieces > 0 && y < bottomTop; piece = (piece + 1) % pieces) {
        const int32_t art = base + 1 + piece;
        const GumpArtSize size = GumpArtSizeOf(art);
        if (!size.Exists()) break;
        if (!middle.IsEmpty()) DrawPiece(CopySpanTransparent, art, centredX(size), y, middle, surface);
        y += size.height;
    }
    if (bottomSize.Exists()) DrawPiece(CopySpanTransparent, bottomArt, centredX(bottomSize), bottomTop, whole, surface);
}
