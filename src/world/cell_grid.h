// The world cell grid: 64 x 64 wrapping cells of sorted draw lists, their visiting order and grid-wide work.
#pragma once

#include <cstdint>

#include "render/art.h"

class CDrawItem;
class CMobile;

// Every placed draw item is linked into the list of cell (x & 63, y & 63); a cell list is sorted so that
// its head is drawn first (furthest back). The renderer visits the cells in a fixed diagonal order,
// relative to the grid corner, and paints every list it meets, so cells earlier in the order lie behind
// later ones and drawing needs no sorting. Main thread only.

inline constexpr int kCellGridSide = 64;
inline constexpr int kCellGridMask = kCellGridSide - 1;
inline constexpr int kCellCount = kCellGridSide * kCellGridSide;

/// The list heads, index (y & 63) x 64 + (x & 63).
extern CDrawItem* WorldCellGrid[kCellCount];

/// A cell or tile position.
struct CellPoint {
    int32_t x = 0;
    int32_t y = 0;
};
/// The view's top corner tile, x & 63 and y & 63: the cell at which the visiting order starts.
extern CellPoint GridCorner;
/// The tile corner of the previous view, (-128, -128) after a reset; the view code scrolls the grid from it.
extern CellPoint PreviousGridCorner;

/// The cell visiting order: offsets dy x 64 + dx relative to the grid corner, ordered by diagonal
/// dx + dy and then by dx, keeping the cells with -39 <= dx - dy <= 39 and 31 <= dx + dy <= 97 (the
/// diamond the view can show): 2565 cells from (0, 31) to (63, 34).
struct CellDrawOrderList {
    uint16_t offsets[kCellCount] = {};
    int32_t count = 0;
};
constexpr CellDrawOrderList BuildCellDrawOrder() {
    CellDrawOrderList order;
    for (int diagonal = 0; diagonal <= 2 * kCellGridMask; ++diagonal) {
        for (int dx = 0; dx <= kCellGridMask; ++dx) {
            const int dy = diagonal - dx;
            if (dy < 0 || dy > kCellGridMask) continue;
            if (dx - dy < -39 || dx - dy > 39 || diagonal < 31 || diagonal > 97) continue;
            order.offsets[order.count++] = static_cast<uint16_t>(dy * kCellGridSide + dx);
        }
    }
    return order;
}
inline constexpr CellDrawOrderList CellDrawOrder = BuildCellDrawOrder();

/// The head of cell (x & 63, y & 63).
CDrawItem*& CellHead(int32_t x, int32_t y);

/// The ordered insertion of every `Place` but the shifted ones, into cell (x, y) (a container moved by
/// its cell offset d to (x + d, y - d)). Within the cell: ascending sortZ; at equal sortZ a map tile goes
/// before the other items and other items after those already there; thin multi components go before
/// every item of their key; big-figure pieces go last. Then the item is placed, its rectangle computed
/// and, unless hidden, listed as dirty.
void InsertIntoCell(CDrawItem* item, int32_t x, int32_t y);
/// The plain insertion of corpses and mobiles: the rectangle is computed first (it sets the cell offset
/// d), the cell is moved to (cellX + d, cellY - d) and returned through the arguments, and the item goes
/// after the last entry whose sortZ is not above its own.
void InsertIntoCellShifted(CDrawItem* item, int32_t& cellX, int32_t& cellY);
/// Unlinks a placed item whose cell is (cellX, cellY); when the item heads no list there (its position
/// changed while placed), every head is searched. Clears the links and `placed`.
void RemoveFromCell(CDrawItem* item, int32_t cellX, int32_t cellY);

/// Empties a cell that scrolls out of the view: every dynamic item and map tile is unlinked without
/// invalidation and released (statics stay; the player is placed again and the whole view redrawn).
void ClearCell(int32_t cellX, int32_t cellY);
void ClearCellColumn(int32_t cellX);
void ClearCellRow(int32_t cellY);
void ClearAllCells();
/// Clears every head without touching the items; grid corner (0, 0), previous corner (-128, -128).
void ResetCellGrid();

/// Lists as dirty every placed map tile whose land graphic at its position is the given one.
void InvalidateLandTilesOf(uint16_t landGraphic);
/// Lists as dirty the light area of every light source a placed mobile wears (the 26 equipment layers) and,
/// for the player while the circle of transparency is on, the circle's rectangle: called before the mobile
/// leaves its place, so that what its lights lit is drawn again where they no longer are.
void InvalidateCarriedLights(CMobile& mobile);
/// Unplaces and places again every placed object, mobiles aside, whose graphic + increment is the given one.
void ReplaceObjectsOfGraphic(uint32_t graphic);
/// After the view centre moved: lists as dirty each placed item in the view whose in-range state between
/// the old and the new centre changed (with force, also each that is out of range now).
void RefreshRangeTransitions(int32_t oldX, int32_t oldY, int32_t oldRange, int32_t newX, int32_t newY,
                             int32_t newRange, bool force);

/// The world pass of one view rectangle: visits the cells in order and draws each item whose rectangle
/// touches the rectangle (edges included) and that is not hidden; a hidden object with tile flag 0x20000
/// (foliage) is drawn translucent instead, its tile data entry carrying flag 0x8 for that draw.
void DrawWorldObjectsInRect(const ClipRect& viewRect);

/// Start-up: resets the grid (the frame's wiring gives frame drawing the world pass).
void InitWorldDrawGlobals();

/// The list of flagged draw items: a head and a count that start-up clears in its place in the start-up
/// order. No pass of this client adds to it, so it stays empty for the program's life.
struct FlaggedDrawList {
    CDrawItem* head = nullptr;
    int32_t count = 0;
};
/// Start-up: clears the flagged draw-item list's head and count (its clean-up has nothing to do).
void InitFlaggedDrawList();
