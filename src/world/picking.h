// Hit testing and cell queries: the item under a point of the view, the nearest land tile, a cell's top item.
#pragma once

#include <cstdint>

#include "render/art.h"
#include "world/draw_item.h"

// Picking walks the cells and their lists in the reverse of the drawing order, front to back, and takes the
// first item whose picture (art pixels, animation frames, the land diamond) covers the point. Hidden
// items, missiles and objects seen through the circle of transparency are never picked. Main thread only.

/// The frontmost item under view point (px, py), or null: land tiles left out with `noMapTiles`, objects
/// taken by their rectangle alone with `rectOnly`. A worn item picks its wearer; a piece of a tall figure
/// picks its owner where the owner's frames cover the point.
CDrawItem* PickDrawItemAtScreenPoint(int32_t px, int32_t py, bool noMapTiles, bool rectOnly);
/// Among the map tiles whose rectangles contain view point (px, py), the one whose rectangle centre is
/// nearest by abs(dx) + abs(dy) (the frontmost on a tie); null when none.
CDrawItem* FindMapTileNearestScreenPoint(int32_t px, int32_t py);
/// The last item of cell (x & 63, y & 63); a roof multi component just before a last surface instead; null
/// for an empty cell.
CDrawItem* TopItemOfCell(int32_t x, int32_t y);
/// False when the item's rectangle lies entirely inside the clip (view coordinates).
bool IsRectOutsideClip(const CDrawItem& item, const ClipRect& clip);
/// Strict overlap of two rectangles.
bool RectsOverlap(const WorldRect& a, const WorldRect& b);
/// The view position of an item's tile anchor.
int32_t GetTileScreenX(const CDrawItem& item);
int32_t GetTileScreenY(const CDrawItem& item);
/// The land diamond test of a 44 x 44 box: (dx, dy) from its top-left corner.
bool IsInLandDiamond(int32_t dx, int32_t dy);
