// CGump's pixels: saving the world under a gump, drawing it and its children into the back buffer, the
// opaque-pixel test, the row copy and the nine-piece frame drawn into surface 0.
#include <algorithm>
#include <cstring>

#include "gumps/gump.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_manager_internal.h"
#include "gumps/panel_drawers.h"
#include "gumps/row_copy.h"
#include "render/art.h"
#include "render/back_buffer.h"
#include "render/colors.h"
#include "render/game_view.h"
#include "render/spans.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"

namespace {

/// The rectangle a gump's drawing covers on the screen: its position and `width` x `height`.
GumpRect DrawnRect(const CGump& gump) {
    int left = 0;
    int top = 0;
    LiveGumpToScreen(gump, left, top);
    return GumpRect{left, top, left + gump.width, top + gump.height};
}

GumpRect Intersection(const GumpRect& a, const GumpRect& b) {
    return GumpRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                    std::min(a.bottom, b.bottom)};
}

bool Contains(const GumpRect& outer, const GumpRect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

GumpRect ScreenBounds() { return GumpRect{0, 0, GetScreenWidth(), GetScreenHeight()}; }

/// Children draw without a cut to their parent, so a child that reaches outside the rectangle its top
/// gump saved would leave its pixels in the world image. Such descendants are saved as well. Positions are
/// summed on the way down (the game view position added once, as `LocalToScreen` does).
void SaveStrayDescendants(const CGump& gump, int sumX, int sumY, bool relative, const GumpRect& covered,
                          const GumpRect& clip) {
    for (const CGump* child = gump.firstChild; child != nullptr; child = child->next) {
        if (!IsLinkedGumpLive(*child)) return;
        if (child->visible == 0) continue;
        const int childX = sumX + child->x;
        const int childY = sumY + child->y;
        const bool childRelative = relative || child->IsGameViewRelative();
        const int left = childX + (childRelative ? GameViewPos.x : 0);
        const int top = childY + (childRelative ? GameViewPos.y : 0);
        const GumpRect rect{left, top, left + child->width, top + child->height};
        if (!Contains(covered, rect)) {
            const GumpRect piece = Intersection(Intersection(rect, ScreenBounds()), clip);
            if (!piece.IsEmpty()) SaveUnderRect(piece);
        }
        if (child->firstChild != nullptr) SaveStrayDescendants(*child, childX, childY, childRelative, covered, clip);
    }
}

/// The sum of the positions of a gump and its ancestors, without the game view, and whether any of them
/// is placed from the game view.
void PositionSum(const CGump& gump, int& sumX, int& sumY, bool& relative) {
    sumX = sumY = 0;
    relative = false;
    for (const CGump* g = &gump; g != nullptr; g = g->parent) {
        if (!IsLinkedGumpLive(*g)) break;
        sumX += g->x;
        sumY += g->y;
        relative = relative || g->IsGameViewRelative();
    }
}

// The blending copies of the nine-piece frame: each pixel half way toward the blend colour.
uint16_t g_frameBlendColour = 0;

uint16_t BlendHalf(uint16_t source) {
    const uint16_t mask = static_cast<uint16_t>(g_blendMaskHalf >> 1);
    return static_cast<uint16_t>(((source >> 1) & mask) + ((g_frameBlendColour >> 1) & mask));
}

void BlendColourSpan(uint16_t* target, const uint16_t* source, int count) {
    for (int i = 0; i < count; ++i) target[i] = BlendHalf(source[i]);
}

void BlendColourTransparentSpan(uint16_t* target, const uint16_t* source, int count) {
    for (int i = 0; i < count; ++i)
        if (source[i] != 0) target[i] = BlendHalf(source[i]);
}

/// Tiles an art from (startX, startY) in steps of its size over the clip cut to the surface; an art without
/// pixels is left out (stepping by a size of 0 would never end).
void TileClipped(SpanFunction span, int32_t art, int startX, int startY, const GumpRect& clip, GumpSurface& surface) {
    const GumpRect cut = Intersection(clip, GumpRect{0, 0, surface.width, surface.height});
    if (art == 0 || cut.IsEmpty()) return;
    int w = 0;
    int h = 0;
    GetGumpArtSize(art, &w, &h);
    if (w <= 0 || h <= 0) return;
    // The copies before the clip are stepped over at once.
    for (int64_t ty = FirstTileReaching(startY, cut.top, h); ty < cut.bottom; ty += h) {
        for (int64_t tx = FirstTileReaching(startX, cut.left, w); tx < cut.right; tx += w)
            DrawGumpArtClipped(span, art, cut, static_cast<int>(tx), static_cast<int>(ty), surface.Pixels(),
                               surface.width, surface.height);
    }
}

}  // namespace

void CGump::SaveUnder(const GumpRect& clip) {
    // 1. Nothing for an invisible gump.
    if (visible == 0) return;
    // 2. The screen rectangle cut to the screen and the clip.
    const GumpRect rect = DrawnRect(*this);
    const GumpRect piece = Intersection(Intersection(rect, ScreenBounds()), clip);
    // 3.-4. The piece is recorded and copied.
    if (!piece.IsEmpty()) SaveUnderRect(piece);
    if (firstChild != nullptr) {
        int sumX = 0;
        int sumY = 0;
        bool relative = false;
        PositionSum(*this, sumX, sumY, relative);
        SaveStrayDescendants(*this, sumX, sumY, relative, rect, clip);
    }
}

void CGump::Draw(const GumpRect& clip) {
    // 1. An invisible gump draws nothing, not even its children.
    if (visible == 0) return;
    const GumpRect rect = DrawnRect(*this);
    // 2. The draw target is the back buffer as the pass addresses it.
    uint16_t* const bits = GetGumpDrawBits();
    const int pitch = GetScreenWidth();
    if (bits != nullptr) SetDrawTarget(bits, pitch);
    // 3. The overlap with the clip, from the current surface (never past the surface or the screen).
    GumpSurface* surface = CurrentSurface();
    if (bits != nullptr && surface != nullptr && RectsIntersect(rect, clip)) {
        GumpRect part;
        ClipRect(rect, clip, part);
        part = Intersection(part, ScreenBounds());
        part = Intersection(part, GumpRect{rect.left, rect.top, rect.left + surface->width, rect.top + surface->height});
        if (!part.IsEmpty()) {
            const int rows = part.bottom - part.top;
            const int count = part.right - part.left;
            const uint16_t* source = surface->Pixels() + static_cast<ptrdiff_t>(part.top - rect.top) * surface->width +
                                     (part.left - rect.left);
            uint16_t* target = bits + static_cast<ptrdiff_t>(part.top) * pitch + part.left;
            if (UsesTransparency()) {
                BlitRows16(rows, count, target, source, pitch, surface->width);
            } else {
                for (int row = 0; row < rows; ++row)
                    std::memcpy(target + static_cast<ptrdiff_t>(row) * pitch,
                                source + static_cast<ptrdiff_t>(row) * surface->width, sizeof(uint16_t) * count);
            }
        }
    }
    // 4. The children from the last, so that the first ends on top.
    for (CGump* child = lastChild; child != nullptr; child = child->prev) {
        if (!IsLinkedGumpLive(*child)) break;
        child->Draw(clip);
    }
}

bool CGump::HitTest(int px, int py) {
    // 1. Switched off.
    if (hitTestDisabled != 0) return false;
    // 2. The background art's pixels.
    if (artId >= 0) {
        int w = 0;
        int h = 0;
        GetGumpArtSize(artId, &w, &h);
        return px >= 0 && py >= 0 && px < w && py < h && GetGumpArtPixel(artId, px, py) != 0;
    }
    // 3. The rectangle, and the current surface's pixel (read with the surface's own pitch, as drawn).
    if (px < 0 || py < 0 || px >= width || py >= height) return false;
    const GumpSurface* surface = CurrentSurface();
    if (surface == nullptr || !UsesTransparency()) return true;
    if (px >= surface->width || py >= surface->height) return false;
    return surface->At(px, py) != 0;
}

void CGump::BlitRows16(int rows, int pixelsPerRow, uint16_t* destination, const uint16_t* source,
                       int destinationPitch, int sourcePitch) {
    GumpRowCopy::CopyRows(rows, pixelsPerRow, destination, source, destinationPitch, sourcePitch);
}

void CGump::DrawArtToSurface(CGump* gump, int fx, int fy, int w, int h, const int32_t arts[9], bool transparent,
                             int32_t hue, uint16_t blendColour) {
    if (gump == nullptr || arts == nullptr || w == 0 || h == 0) return;
    if (gump->surfaces.empty() || !gump->surfaces[0].surface) return;
    GumpSurface& surface = *gump->surfaces[0].surface;
    // 1. The span: blending with the colour, else hued, else plain; transparent when asked.
    SpanFunction span = transparent ? CopySpanTransparent : CopySpan;
    if (blendColour != 0) {
        g_frameBlendColour = blendColour;
        span = transparent ? BlendColourTransparentSpan : BlendColourSpan;
    } else if (hue != 0) {
        SetSpanHueIndex(hue - 1);
        span = transparent ? HueTransparentSpan : HueSpan;
    }
    int sizes[9][2] = {};
    for (int i = 0; i < 9; ++i) {
        if (arts[i] != 0) GetGumpArtSize(arts[i], &sizes[i][0], &sizes[i][1]);
    }
    const GumpRect frame{fx, fy, fx + w, fy + h};
    // 2. The centre, tiled from the frame's corner over the inner rectangle.
    const GumpRect inner{fx + sizes[0][0], fy + sizes[0][1], fx + w - sizes[8][0], fy + h - sizes[8][1]};
    TileClipped(span, arts[4], fx, fy, inner, surface);
    // 3. The edges between the corners.
    const GumpRect top{fx + sizes[0][0], fy, fx + w - sizes[2][0], fy + sizes[1][1]};
    TileClipped(span, arts[1], top.left, top.top, top, surface);
    const GumpRect bottom{fx + sizes[6][0], fy + h - sizes[7][1], fx + w - sizes[8][0], fy + h};
    TileClipped(span, arts[7], bottom.left, bottom.top, bottom, surface);
    const GumpRect left{fx, fy + sizes[0][1], fx + sizes[3][0], fy + h - sizes[6][1]};
    TileClipped(span, arts[3], left.left, left.top, left, surface);
    const GumpRect right{fx + w - sizes[5][0], fy + sizes[2][1], fx + w, fy + h - sizes[8][1]};
    TileClipped(span, arts[5], right.left, right.top, right, surface);
    // 4. The corners, clipped to the frame.
    const int cornerX[4] = {fx, fx + w - sizes[2][0], fx, fx + w - sizes[8][0]};
    const int cornerY[4] = {fy, fy, fy + h - sizes[6][1], fy + h - sizes[8][1]};
    const int corner[4] = {0, 2, 6, 8};
    for (int i = 0; i < 4; ++i) {
        if (arts[corner[i]] == 0) continue;
        DrawGumpArtClipped(span, arts[corner[i]], frame, cornerX[i], cornerY[i], surface.Pixels(), surface.width,
                           surface.height);
    }
}

void CGump::DrawRestoredOrMinimized(const GumpRect& clip) {
    if (visible == 0) return;
    if (minimized == 0) {
        currentSurface = 0;
        CGump::Draw(clip);
        return;
    }
    currentSurface = 1;
    const GumpSurface* small = surfaces.size() > 1 ? surfaces[1].surface.get() : nullptr;
    uint16_t* const bits = GetGumpDrawBits();
    if (small == nullptr || bits == nullptr) return;
    int sx = 0;
    int sy = 0;
    LiveGumpToScreen(*this, sx, sy);
    BlitSurfaceClipped(CopySpanTransparent, small->Pixels(), clip, small->width, small->height, sx, sy, bits,
                       GetScreenWidth(), GetScreenHeight());
}
