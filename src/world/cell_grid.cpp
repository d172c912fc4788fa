// The world cell grid: sorted insertion and removal, cell clearing, grid-wide passes and the world pass.
#include "world/cell_grid.h"

#include <array>
#include <vector>

#include "render/frame_drawing.h"
#include "render/circle_trans.h"
#include "render/game_view.h"
#include "render/render_options.h"
#include "world/draw_item.h"
#include "world/facet_map.h"
#include "world/mobile.h"
#include "world/picking.h"
#include "world/tile_data.h"
#include "world/update_range.h"
#include "world/world_boundary.h"
#include "world/world_object.h"

CDrawItem* WorldCellGrid[kCellCount] = {};
CellPoint GridCorner;
CellPoint PreviousGridCorner{-128, -128};

namespace {

int CellIndex(int32_t x, int32_t y) { return (y & kCellGridMask) * kCellGridSide + (x & kCellGridMask); }

/// The non-empty cells in visiting order, kept between passes so that a pass walks only cells with items.
/// A cell that fills or empties marks the list stale; a list made for another grid corner is stale too.
struct OccupiedCells {
    std::array<uint16_t, kCellCount> cells;
    int count = 0;
    CellPoint corner;
    bool stale = true;
};
OccupiedCells g_occupied;

/// Notes a head that changes between empty and not: the list of occupied cells must be made again.
void NoteHeadChange(const CDrawItem* before, const CDrawItem* after) {
    if ((before == nullptr) != (after == nullptr)) g_occupied.stale = true;
}

/// The list of occupied cells for the current grid corner, made again when stale.
const OccupiedCells& OccupiedCellsInOrder() {
    OccupiedCells& list = g_occupied;
    if (!list.stale && list.corner.x == GridCorner.x && list.corner.y == GridCorner.y) return list;
    // One sweep of independent reads, which the processor overlaps.
    int count = 0;
    for (int i = 0; i < CellDrawOrder.count; ++i) {
        const int offset = CellDrawOrder.offsets[i];
        const int index =
            CellIndex((offset % kCellGridSide) + GridCorner.x, (offset / kCellGridSide) + GridCorner.y);
        list.cells[count] = static_cast<uint16_t>(index);
        count += WorldCellGrid[index] != nullptr ? 1 : 0;
    }
    list.count = count;
    list.corner = GridCorner;
    list.stale = false;
    return list;
}

/// Links an unlinked item after `after`, or at the head of the cell when there is none.
void LinkAfter(CDrawItem* item, CDrawItem* after, CDrawItem*& head) {
    if (after == nullptr) NoteHeadChange(head, item);
    item->prevInCell = after;
    if (after != nullptr) {
        item->nextInCell = after->nextInCell;
        after->nextInCell = item;
    } else {
        item->nextInCell = head;
        head = item;
    }
    if (item->nextInCell != nullptr) item->nextInCell->prevInCell = item;
}

/// Marks a linked item placed, computes its rectangle and lists it as dirty unless hidden.
void FinishPlacing(CDrawItem* item) {
    item->placed = 1;
    item->ComputeScreenRect();
    if (!item->IsHidden()) item->Invalidate();
}

/// Unlinks an item from its list and clears its links and `placed`; nothing is listed as dirty.
void Unlink(CDrawItem* item, CDrawItem*& head) {
    if (item->nextInCell != nullptr) item->nextInCell->prevInCell = item->prevInCell;
    if (item->prevInCell != nullptr) {
        item->prevInCell->nextInCell = item->nextInCell;
    } else if (head == item) {
        NoteHeadChange(head, item->nextInCell);
        head = item->nextInCell;
    } else {
        // The item's position changed while it was placed: find the list it heads.
        for (CDrawItem*& other : WorldCellGrid) {
            if (other == item) {
                NoteHeadChange(other, item->nextInCell);
                other = item->nextInCell;
                break;
            }
        }
    }
    item->nextInCell = nullptr;
    item->prevInCell = nullptr;
    item->placed = 0;
}

/// Does the item's world rectangle touch the other, edges included?
bool Touches(const WorldRect& item, const WorldRect& area) {
    return item.top <= area.bottom && item.bottom >= area.top && item.left <= area.right &&
           item.right >= area.left;
}

/// The bytes of an item fetched ahead: its base fields (the rectangle, the links, the sort keys) and the
/// state an object's draw reads past them (its flags and kept answers end 200 bytes in; an item's serial
/// and status lie 304-310 bytes in).
constexpr int kFetchedBytes = 320;
constexpr int kCacheLine = 64;

/// Asks for the memory of an item ahead of use.
void FetchAhead(const CDrawItem* item) {
    const char* const bytes = reinterpret_cast<const char*>(item);
    for (int at = 0; at < kFetchedBytes; at += kCacheLine)
        __builtin_prefetch(bytes + at);
    __builtin_prefetch(bytes + kFetchedBytes - 1);
}

/// Calls fn for every item of every cell in visiting order. fn must leave the lists alone.
/// Items lie scattered over the heap and the visiting order crosses the grid's rows, so a plain walk
/// would wait for memory at every cell and item. The walk goes over the kept list of occupied cells; while
/// fn handles an item, the next item of its cell and the head of the next occupied cell are already being
/// fetched.
template <typename Fn>
void ForEachInDrawOrder(Fn fn) {
    const OccupiedCells& occupied = OccupiedCellsInOrder();
    const uint16_t* const cells = occupied.cells.data();
    const int count = occupied.count;
    for (int i = 0; i < count; ++i) {
        if (i + 2 < count) __builtin_prefetch(&WorldCellGrid[cells[i + 2]]);
        if (i + 1 < count) FetchAhead(WorldCellGrid[cells[i + 1]]);
        for (CDrawItem* item = WorldCellGrid[cells[i]]; item != nullptr; item = item->nextInCell) {
            if (item->nextInCell != nullptr) FetchAhead(item->nextInCell);
            fn(item);
        }
    }
}

/// The placed items of every cell, collected first so that the caller may move them between cells. The
/// pieces of tall figures are left out: their owners make them afresh when placed.
std::vector<CDrawItem*> CollectPlacedItems() {
    std::vector<CDrawItem*> items;
    for (CDrawItem* head : WorldCellGrid)
        for (CDrawItem* item = head; item != nullptr; item = item->nextInCell)
            if (!item->IsBigMobComponent()) items.push_back(item);
    return items;
}

}  // namespace

CDrawItem*& CellHead(int32_t x, int32_t y) { return WorldCellGrid[CellIndex(x, y)]; }

void InsertIntoCell(CDrawItem* item, int32_t x, int32_t y) {
    if (item == nullptr) return;
    int32_t cellX = x;
    int32_t cellY = y;
    if (item->IsContainer()) {
        const int32_t d = GetContainerCellOffset(*item);
        cellX += d;
        cellY -= d;
    }
    CDrawItem*& head = CellHead(cellX, cellY);
    const bool thin = item->IsObj() && IsThinMultiComponent(*item);
    const bool bigPiece = item->IsBigMobComponent();
    const bool mapTile = item->IsMapTile();

    CDrawItem* after = nullptr;
    for (CDrawItem* entry = head; entry != nullptr; entry = entry->nextInCell) {
        if (bigPiece) {
            after = entry;
            continue;
        }
        if (thin && entry->sortZ == item->sortZ) continue;
        if (entry->sortZ > item->sortZ) break;
        if (entry->sortZ == item->sortZ && mapTile && !entry->IsMapTile()) break;
        after = entry;
    }
    LinkAfter(item, after, head);
    FinishPlacing(item);
}

void InsertIntoCellShifted(CDrawItem* item, int32_t& cellX, int32_t& cellY) {
    if (item == nullptr) return;
    item->placed = 1;
    item->ComputeScreenRect();
    const int32_t d = GetContainerCellOffset(*item);
    cellX = (cellX + d) & kCellGridMask;
    cellY = (cellY - d) & kCellGridMask;
    CDrawItem*& head = CellHead(cellX, cellY);

    CDrawItem* after = nullptr;
    for (CDrawItem* entry = head; entry != nullptr && entry->sortZ <= item->sortZ;
         entry = entry->nextInCell) {
        after = entry;
    }
    LinkAfter(item, after, head);
    if (!item->IsHidden()) item->Invalidate();
}

void RemoveFromCell(CDrawItem* item, int32_t cellX, int32_t cellY) {
    if (item == nullptr || item->placed == 0) return;
    Unlink(item, CellHead(cellX, cellY));
}

void ClearCell(int32_t cellX, int32_t cellY) {
    CDrawItem*& head = CellHead(cellX, cellY);
    CDrawItem* player = nullptr;
    CDrawItem* item = head;
    while (item != nullptr) {
        CDrawItem* const next = item->nextInCell;
        if (item->IsDynamic() || item->IsMapTile()) {
            Unlink(item, head);
            if (item->IsPlayer()) {
                player = item;
            } else if (item->CanReleaseWithCell() && !item->IsBigMobComponent()) {
                // A big-figure piece belongs to its figure, which releases it; unlinked, it is unplaced.
                item->Release();
            }
        }
        item = next;
    }
    if (player != nullptr) {
        InvalidateWorldView();
        player->Place();
    }
}

void ClearCellColumn(int32_t cellX) {
    for (int32_t cellY = 0; cellY < kCellGridSide; ++cellY)
        ClearCell(cellX, cellY);
}

void ClearCellRow(int32_t cellY) {
    for (int32_t cellX = 0; cellX < kCellGridSide; ++cellX)
        ClearCell(cellX, cellY);
}

void ClearAllCells() {
    for (int32_t cellY = 0; cellY < kCellGridSide; ++cellY)
        ClearCellRow(cellY);
}

void ResetCellGrid() {
    for (CDrawItem*& head : WorldCellGrid)
        head = nullptr;
    g_occupied.stale = true;
    GridCorner = CellPoint{0, 0};
    PreviousGridCorner = CellPoint{-128, -128};
}

void InvalidateLandTilesOf(uint16_t landGraphic) {
    for (CDrawItem* head : WorldCellGrid)
        for (CDrawItem* item = head; item != nullptr; item = item->nextInCell)
            if (item->IsMapTile() && GetLandGraphicAt(item->x, item->y) == landGraphic) item->Invalidate();
}

void InvalidateCarriedLights(CMobile& mobile) {
    if (mobile.placed == 0) return;
    // The layers that can hold worn items; the mount and the layers past it carry no light.
    constexpr int32_t kWornLayers = 26;
    for (int32_t layer = 0; layer < kWornLayers; ++layer) {
        CItem* item = mobile.GetEquipment(layer);
        if (item != nullptr && item->IsLightSource()) AddLightDirtyRect(*item);
    }
    if (UseCircleTrans && mobile.IsPlayer()) {
        const CCircleTrans& circle = GetCircleTrans();
        AddDirtyRect(ClipRect{circle.left, circle.top, circle.right, circle.bottom});
    }
}

void ReplaceObjectsOfGraphic(uint32_t graphic) {
    for (CDrawItem* item : CollectPlacedItems()) {
        if (!item->IsObj() || item->IsMobile() || GetObjTileGraphic(*item) != graphic) continue;
        item->Unplace();
        item->Place();
    }
}

void RefreshRangeTransitions(int32_t oldX, int32_t oldY, int32_t oldRange, int32_t newX, int32_t newY,
                             int32_t newRange, bool force) {
    const WorldRect view{ViewCorner.x, ViewCorner.y, ViewCorner.x + GetGameViewWidth(),
                         ViewCorner.y + GetGameViewHeight()};
    ForEachInDrawOrder([&](CDrawItem* item) {
        if (!Touches(item->screenRect, view)) return;
        if (item->IsHidden() && !(item->IsObj() && (item->GetTileFlags() & kTileFlagFoliage) != 0)) return;
        const bool wasInRange = item->IsInRange(oldRange, oldX, oldY);
        const bool isInRange = item->IsInRange(newRange, newX, newY);
        if (wasInRange != isInRange || (force && !isInRange)) item->Invalidate();
    });
}

void DrawWorldObjectsInRect(const ClipRect& viewRect) {
    const WorldRect area{viewRect.left + ViewCorner.x, viewRect.top + ViewCorner.y,
                         viewRect.right + ViewCorner.x, viewRect.bottom + ViewCorner.y};
    ForEachInDrawOrder([&](CDrawItem* item) {
        if (!Touches(item->screenRect, area)) return;
        if (!item->IsHidden()) {
            item->Draw(viewRect);
            return;
        }
        if (!item->IsObj() || (item->GetTileFlags() & kTileFlagFoliage) == 0) return;
        // Hidden foliage is drawn see-through: its tile data says so for the length of the draw.
        const uint32_t graphic = GetObjTileGraphic(*item);
        const uint64_t flags = GetItemTileDataFlags(graphic);
        SetItemTileDataFlags(graphic, flags | kTileFlagTranslucent);
        item->Draw(viewRect);
        SetItemTileDataFlags(graphic, flags);
    });
}

void InitWorldDrawGlobals() { ResetCellGrid(); }

namespace {
// Program lifetime.
FlaggedDrawList g_flaggedDrawList;
}  // namespace

void InitFlaggedDrawList() { g_flaggedDrawList = FlaggedDrawList{}; }
