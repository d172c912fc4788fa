// Hit testing and cell queries: reverse draw-order walks with pixel, frame and diamond tests.
#include "world/picking.h"

#include <cstdlib>

#include "render/frame_drawing.h"
#include "render/render_options.h"
#include "world/cell_grid.h"
#include "world/corpse.h"
#include "world/cut_away.h"
#include "world/mobile.h"
#include "world/mobile_draw.h"
#include "world/object_draw.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"
#include "world/world_object.h"
#include "world/world_options.h"

namespace {

constexpr int32_t kPileOffset = 5;
constexpr uint64_t kDrawFlagsTranslucent = 0x8;
constexpr uint64_t kDrawFlagsNotDrawn = 0x4;

int CellIndexOf(int32_t x, int32_t y) { return (y & kCellGridMask) * kCellGridSide + (x & kCellGridMask); }

bool Contains(const WorldRect& rect, int32_t px, int32_t py) {
    return rect.left <= px && px < rect.right && rect.top <= py && py < rect.bottom;
}

/// Calls visit for every item from the frontmost to the backmost: cells in reverse visiting order, each
/// list from its tail; stops when visit answers true.
template <typename Visit>
void ForEachFrontToBack(Visit visit) {
    for (int i = CellDrawOrder.count - 1; i >= 0; --i) {
        const int offset = CellDrawOrder.offsets[i];
        CDrawItem* item = WorldCellGrid[CellIndexOf(offset % kCellGridSide + GridCorner.x,
                                                    offset / kCellGridSide + GridCorner.y)];
        if (item == nullptr) continue;
        while (item->nextInCell != nullptr)
            item = item->nextInCell;
        for (; item != nullptr; item = item->prevInCell)
            if (visit(item)) return;
    }
}

/// The object tests (steps 4-8): the circle and draw-flag skips, then rectangle, frames or art pixels.
bool HitsObject(CObj& object, int32_t px, int32_t py, bool rectOnly) {
    const WorldBoundary& boundary = GetWorldBoundary();
    const bool insideDesign = boundary.isPlayerInsideDesign();
    if (!insideDesign && UseCircleTrans && IsInTransparencyCircle(object)) return false;
    if (object.drawFlags == kDrawFlagsTranslucent || object.drawFlags == kDrawFlagsNotDrawn) return false;
    if (rectOnly) return true;
    if (object.IsCorpse()) return HitTestCorpseFigure(static_cast<CCorpse&>(object), px, py);
    if (object.IsMobile()) return HitTestMobileFigure(static_cast<CMobile&>(object), px, py);
    if (IsNoDrawGraphic(object.artGraphic)) return false;
    const ArtImage art(GetShownArt(object));
    const int32_t dx = px - object.screenRect.left;
    const int32_t dy = py - object.screenRect.top;
    if (!art.IsValid()) return IsInLandDiamond(dx, dy);
    if (GetArtImagePixel(art, dx, dy) != 0) return true;
    return object.ShowsAsPile() && GetArtImagePixel(art, dx - kPileOffset, dy - kPileOffset) != 0;
}

}  // namespace

bool IsInLandDiamond(int32_t dx, int32_t dy) {
    const int32_t down = dx + dy;
    const int32_t up = 43 - dx + dy;
    return down > 20 && down < 66 && up > 20 && up < 66;
}

CDrawItem* PickDrawItemAtScreenPoint(int32_t px, int32_t py, bool noMapTiles, bool rectOnly) {
    const int32_t wx = px + ViewCorner.x;
    const int32_t wy = py + ViewCorner.y;
    const CutAwayState& cut = GetCutAway();
    CDrawItem* found = nullptr;
    ForEachFrontToBack([&](CDrawItem* item) {
        // 1.-2. Only a visible object under the point; big-mob pieces and missiles aside.
        // A big mob's piece is skipped: its owner answers from its own cell.
        if (!Contains(item->screenRect, wx, wy) || item->IsHidden() || item->IsBigMobComponent() ||
            item->IsMissile())
            return false;
        // 3. Land within its diamond, unless left out or cut away.
        if (item->IsMapTile()) {
            if (noMapTiles || (cut.levelCut && item->z > cut.cutLevel)) return false;
            if (!IsInLandDiamond(wx - item->screenRect.left, wy - item->screenRect.top)) return false;
            found = item;
            return true;
        }
        // 4.-8. Another object where its picture has a pixel (or its rectangle, when asked).
        if (!item->IsObj() || !HitsObject(static_cast<CObj&>(*item), wx, wy, rectOnly)) return false;
        found = item;
        return true;
    });
    return found;
}

// The client never calls it: clicks, targeting, dragging and the cursor take the land under a point from
// `PickDrawItemAtScreenPoint`, whose diamond test is exact, so no caller needs the nearest rectangle centre.
CDrawItem* FindMapTileNearestScreenPoint(int32_t px, int32_t py) {
    const int32_t wx = px + ViewCorner.x;
    const int32_t wy = py + ViewCorner.y;
    CDrawItem* nearest = nullptr;
    int32_t best = 9999;
    ForEachFrontToBack([&](CDrawItem* item) {
        if (!item->IsMapTile() || !Contains(item->screenRect, wx, wy)) return false;
        const WorldRect& r = item->screenRect;
        const int32_t d = std::abs(wx - (r.left + r.right) / 2) + std::abs(wy - (r.top + r.bottom) / 2);
        if (d < best) {
            best = d;
            nearest = item;
        }
        return false;
    });
    return nearest;
}

CDrawItem* TopItemOfCell(int32_t x, int32_t y) {
    CDrawItem* last = WorldCellGrid[CellIndexOf(x, y)];
    if (last == nullptr) return nullptr;
    while (last->nextInCell != nullptr)
        last = last->nextInCell;
    CDrawItem* before = last->prevInCell;
    if (before != nullptr && before->IsObj() && static_cast<CObj*>(before)->HasObjFlag1() &&
        (before->GetTileFlags() & kTileFlagRoof) != 0 && (last->GetTileFlags() & kTileFlagSurface) != 0)
        return before;
    return last;
}

bool IsRectOutsideClip(const CDrawItem& item, const ClipRect& clip) {
    const WorldRect& r = item.screenRect;
    return !(r.left - ViewCorner.x >= clip.left && r.right - ViewCorner.x <= clip.right &&
             r.top - ViewCorner.y >= clip.top && r.bottom - ViewCorner.y <= clip.bottom);
}

bool RectsOverlap(const WorldRect& a, const WorldRect& b) {
    return b.left < a.right && a.left < b.right && b.top < a.bottom && a.top < b.bottom;
}

int32_t GetTileScreenX(const CDrawItem& item) { return (item.x + FacetExtent - item.y) * 22 - ViewCorner.x; }

int32_t GetTileScreenY(const CDrawItem& item) {
    return (item.x + item.y) * 22 - 4 * item.z - ViewCorner.y + 20;
}
