// The view over the current facet: the centre, grid scrolling, the statics window, land loading and moves
// across the wrap seam.
#include "world/world_view.h"

#include <algorithm>
#include <vector>

#include "render/frame_drawing.h"
#include "world/cell_grid.h"
#include "world/cut_away.h"
#include "world/facet_map.h"
#include "world/land_draw.h"
#include "world/land_tile.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"
#include "world/world_object.h"
#include "world/world_objects.h"

namespace {

constexpr int kBlockSide = 8;
constexpr int kGridHalf = kCellGridSide / 2;
constexpr int32_t kNoWindow = -9999;
constexpr uint16_t kLastStaticGraphic = 0xFFDC;

struct ViewCentre {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
};

/// A block of statics that is loaded, by where its statics lie (its block position, which beyond the
/// wrap seam differs from the data block it was read from).
struct LoadedBlock {
    bool used = false;
    int32_t blockX = 0;
    int32_t blockY = 0;
};

// World session: the view.
ViewCentre g_centre;
struct {
    int32_t x = -1;
    int32_t y = -1;
    bool firstTime = true;
} g_previousCentre;
// One slot for every block of the 7 x 7 window, so that every loaded block is remembered.
LoadedBlock g_loadedBlocks[kLoadedBlockSlots];
int32_t g_lastWindowX = kNoWindow;
int32_t g_lastWindowY = kNoWindow;
ViewLoadStats g_stats;

bool IsPlayerInWorld() { return g_player != nullptr && g_player->detached == 0; }

bool IsInWrappingRegion() { return g_centre.x < GetMapState().wrapWidth; }

void ForgetLoadedBlocks() {
    for (LoadedBlock& slot : g_loadedBlocks)
        slot = LoadedBlock{};
    g_lastWindowX = kNoWindow;
    g_lastWindowY = kNoWindow;
}

bool IsBlockLoaded(int32_t blockX, int32_t blockY) {
    return std::any_of(std::begin(g_loadedBlocks), std::end(g_loadedBlocks), [&](const LoadedBlock& slot) {
        return slot.used && slot.blockX == blockX && slot.blockY == blockY;
    });
}

void RememberBlock(int32_t blockX, int32_t blockY) {
    for (LoadedBlock& slot : g_loadedBlocks) {
        if (!slot.used) {
            slot = LoadedBlock{true, blockX, blockY};
            return;
        }
    }
}

/// True for a map static: neither a server item nor a multi component.
bool IsMapStatic(const CObj& object) { return !object.IsDynamic() && !object.HasObjFlag1(); }

/// Releases every map static for which `outside` says yes.
template <typename Fn>
void ReleaseStaticsWhere(Fn outside) {
    CObj* object = GroundListHead;
    while (object != nullptr) {
        CObj* const next = object->groundNext;
        if (IsMapStatic(*object) && outside(*object)) object->Release();
        object = next;
    }
}

/// Lets go of every loaded static with the record of the blocks that loaded them. The record alone must not
/// be forgotten: the next load would make each static a second time, in whatever season it then is.
void ReleaseLoadedStatics() {
    ReleaseStaticsWhere([](const CObj&) { return true; });
    ForgetLoadedBlocks();
}

/// Brings a coordinate into 0..size-1 by one addition or subtraction; false when it lies further out.
bool BringInto(int32_t& value, int32_t size) {
    if (value < 0)
        value += size;
    else if (value >= size)
        value -= size;
    return value >= 0 && value < size;
}

// ---- 1. Grid scrolling ----

void ScrollCellGrid() {
    const MapState& map = GetMapState();
    const CellPoint corner{g_centre.x - kGridHalf, g_centre.y - kGridHalf};
    CellPoint previous = PreviousGridCorner;
    if (corner.x == previous.x && corner.y == previous.y) return;
    if (previous.x + kGridHalf < map.wrapWidth) {
        if (previous.x >= map.wrapWidth - kCellGridSide && corner.x < 0) previous.x -= map.wrapWidth;
        if (previous.x < 0 && corner.x > map.wrapWidth - kCellGridSide) previous.x += map.wrapWidth;
        if (previous.y >= map.wrapHeight - kCellGridSide && corner.y < 0) previous.y -= map.wrapHeight;
        if (previous.y < 0 && corner.y > map.wrapHeight - kCellGridSide) previous.y += map.wrapHeight;
    }
    if (std::abs(corner.x - previous.x) >= kCellGridSide ||
        std::abs(corner.y - previous.y) >= kCellGridSide) {
        ClearAllCells();
    } else {
        for (int32_t column = std::min(previous.x, corner.x); column < std::max(previous.x, corner.x);
             ++column)
            ClearCellColumn(column & kCellGridMask);
        for (int32_t row = std::min(previous.y, corner.y); row < std::max(previous.y, corner.y); ++row)
            ClearCellRow(row & kCellGridMask);
    }
    PreviousGridCorner = corner;
    GridCorner = CellPoint{corner.x & kCellGridMask, corner.y & kCellGridMask};
}

// ---- 2. The statics window ----

/// Makes the statics of one 7-byte record at block position (blockX, blockY).
void LoadStaticRecord(const uint8_t* record, int32_t blockX, int32_t blockY) {
    uint16_t graphic = static_cast<uint16_t>(record[0] | record[1] << 8);
    const int8_t cellX = static_cast<int8_t>(record[2]);
    const int8_t cellY = static_cast<int8_t>(record[3]);
    const int8_t altitude = static_cast<int8_t>(record[4]);
    const uint16_t recordHue = static_cast<uint16_t>(record[5] | record[6] << 8);
    // A record that names a tile outside its block is damaged: it would lie in another block's place, be
    // released with that block and loaded again with this one, and a sign value would step out of the map.
    if (cellX < 0 || cellX >= kBlockSide || cellY < 0 || cellY >= kBlockSide) return;
    if (graphic >= kLastStaticGraphic) graphic = 1;
    // The season may show another graphic in its place.
    graphic = GetWorldBoundary().seasonStaticTile(graphic);
    const uint64_t flags = GetItemTileDataFlags(graphic);
    if (IsNoDrawGraphic(graphic) && (flags & (kTileFlagSurface | kTileFlagNoDraw)) == 0) return;

    CObj* object = AllocStaticObj(graphic);
    if ((flags & kTileFlagLightSource) != 0) object->direction = GetStaticTileRecord(graphic).layer;
    object->hue = recordHue;
    object->drawHue = recordHue == 0 ? ComputeDrawHue(graphic, 0) : NormalizeHue(recordHue);
    object->MoveTo(blockX * kBlockSide + cellX, blockY * kBlockSide + cellY, altitude);
}

/// The data block that block position (blockX, blockY) shows, or -1 for none: in the wrapping region a
/// position beyond the seam shows the wrapped block, as the land there does. Skipping those blocks would
/// leave bare land beside the seam (no walls, no trees) until the view centre itself crosses it.
int32_t DataBlockFor(int32_t blockX, int32_t blockY) {
    const MapState& map = GetMapState();
    int32_t dataX = blockX;
    int32_t dataY = blockY;
    if (IsInWrappingRegion()) {
        if (!BringInto(dataX, map.wrapWidth / kBlockSide) || !BringInto(dataY, map.wrapHeight / kBlockSide))
            return -1;
    }
    if (dataX < 0 || dataX >= map.blocksWide || dataY < 0 || dataY >= map.blocksHigh) return -1;
    return dataX * map.blocksHigh + dataY;
}

void LoadStaticsAroundView() {
    const WorldBoundary& boundary = GetWorldBoundary();
    if (boundary.isPlayerInsideDesign()) return;
    // 1. The window of blocks around the view; nothing to do while it has not moved.
    const int32_t range = GetEffectiveUpdateRange();
    const int32_t windowX = (g_centre.x - range) >> 3;
    const int32_t windowY = (g_centre.y - range) >> 3;
    if (windowX == g_lastWindowX && windowY == g_lastWindowY) return;
    ++g_stats.staticsWindowMoves;
    const auto outside = [&](int32_t blockX, int32_t blockY) {
        return blockX < windowX || blockX >= windowX + kStaticsWindowBlocks || blockY < windowY ||
               blockY >= windowY + kStaticsWindowBlocks;
    };
    // 2.-3. Statics and remembered blocks outside the window are let go.
    ReleaseStaticsWhere([&](const CObj& object) { return outside(object.x >> 3, object.y >> 3); });
    for (LoadedBlock& slot : g_loadedBlocks)
        if (slot.used && outside(slot.blockX, slot.blockY)) slot = LoadedBlock{};
    // 4. Each block of the window not loaded yet reads its statics.
    for (int32_t blockY = windowY; blockY < windowY + kStaticsWindowBlocks; ++blockY) {
        for (int32_t blockX = windowX; blockX < windowX + kStaticsWindowBlocks; ++blockX) {
            if (IsBlockLoaded(blockX, blockY)) continue;
            const int32_t dataBlock = DataBlockFor(blockX, blockY);
            if (dataBlock < 0) continue;
            int32_t length = 0;
            const uint8_t* statics = GetStaticsBlock(dataBlock, &length, nullptr);
            for (int32_t at = 0; statics != nullptr && length - at >= kMapStaticRecordBytes;
                 at += kMapStaticRecordBytes)
                LoadStaticRecord(statics + at, blockX, blockY);
            RememberBlock(blockX, blockY);
            ++g_stats.staticsBlocksLoaded;
        }
    }
    // 5. The window is remembered.
    g_lastWindowX = windowX;
    g_lastWindowY = windowY;
}

// ---- 3. Land tiles ----

bool CellHasMapTileAt(int32_t x, int32_t y) {
    for (const CDrawItem* item = CellHead(x, y); item != nullptr; item = item->nextInCell)
        if (item->IsMapTile() && item->x == x && item->y == y) return true;
    return false;
}

void LoadLandTile(int32_t x, int32_t y) {
    const MapState& map = GetMapState();
    int32_t dataX = x;
    int32_t dataY = y;
    uint16_t graphic = 0;
    if (IsInWrappingRegion()) {
        BringInto(dataX, map.wrapWidth);
        BringInto(dataY, map.wrapHeight);
        graphic = GetLandGraphicAt(dataX, dataY);
    } else if (x < map.wrapWidth || x >= map.mapWidth || y < 0 || y >= map.wrapHeight) {
        graphic = kVoidLandGraphic;
    } else {
        graphic = GetLandGraphicAt(x, y);
    }
    int8_t corners[4];
    std::copy_n(GetLandCorners(dataX, dataY), 4, corners);
    const bool cornersDiffer =
        corners[1] != corners[0] || corners[2] != corners[0] || corners[3] != corners[0];
    const bool stretched =
        GetLandTileRecord(graphic).texture != 0 && (cornersDiffer || !IsFlatAround(dataX, dataY, corners[0]));
    if (stretched) {
        const int32_t average = (corners[0] + corners[1] + corners[2] + corners[3]) >> 2;
        CStretchedLandObj* tile = AllocStretchedLandTile(graphic, x, y, average, corners);
        InitStretchedLand(*tile, dataX, dataY);
        tile->Place();
    } else {
        AllocLandTile(graphic, x, y, corners[0])->Place();
    }
    ++g_stats.landTilesLoaded;
}

void LoadMissingLandTiles() {
    const int32_t range = GetEffectiveUpdateRange();
    for (int32_t y = g_centre.y - range; y <= g_centre.y + range; ++y)
        for (int32_t x = g_centre.x - range; x <= g_centre.x + range; ++x)
            if (!CellHasMapTileAt(x, y)) LoadLandTile(x, y);
}

}  // namespace

int32_t GetViewCentreX() { return g_centre.x; }
int32_t GetViewCentreY() { return g_centre.y; }
int32_t GetViewCentreZ() { return g_centre.z; }

void InitWorldViewState() {
    ViewCorner = WorldPoint{};
    FacetExtent = 0;
    ResetLevelCut();
}

void ResetViewState() {
    g_centre = ViewCentre{};
    ReleaseLoadedStatics();
    ForgetPreviousViewCentre();
}

void ResetMapCaches() {
    ReleaseLoadedStatics();
    ClearAllCells();
}

void ForgetPreviousViewCentre() {
    g_previousCentre.x = -1;
    g_previousCentre.y = -1;
    g_previousCentre.firstTime = true;
}

void SetViewCentre(int32_t x, int32_t y, int32_t z) {
    InvalidateWorldView();
    if (x != -1) g_centre = ViewCentre{x, y, z};
    if (x == -1 || !IsPlayerInWorld()) return;
    ReloadViewCells();
    DestroyAllMissiles();
}

void MoveView(int32_t dx, int32_t dy, int32_t z) {
    const MapState& map = GetMapState();
    if (IsInWrappingRegion()) {
        g_centre.y += dy;
        g_centre.x += dx;
        if (g_centre.x >= map.wrapWidth) {
            g_centre.x -= map.wrapWidth;
            ShiftAllObjects(-map.wrapWidth, 0);
        } else if (g_centre.x < 0) {
            g_centre.x += map.wrapWidth;
            ShiftAllObjects(map.wrapWidth, 0);
        }
        if (g_centre.y >= map.wrapHeight) {
            g_centre.y -= map.wrapHeight;
            ShiftAllObjects(0, -map.wrapHeight);
        } else if (g_centre.y < 0) {
            g_centre.y += map.wrapHeight;
            ShiftAllObjects(0, map.wrapHeight);
        }
    } else {
        g_centre.x += dx;
        g_centre.y += dy;
    }
    g_centre.z = z;
    if (!IsPlayerInWorld()) return;
    ReloadViewCells();

    const int32_t range = GetPlayerUpdateRange();
    if (g_previousCentre.firstTime) {
        RefreshRangeTransitions(g_centre.x, g_centre.y, range, g_centre.x, g_centre.y, range, true);
    } else if (g_previousCentre.x != g_centre.x || g_previousCentre.y != g_centre.y) {
        RefreshRangeTransitions(g_previousCentre.x, g_previousCentre.y, range, g_centre.x, g_centre.y, range,
                                false);
    }
    g_previousCentre.x = g_centre.x;
    g_previousCentre.y = g_centre.y;
    g_previousCentre.firstTime = false;
}

void ReloadViewCells() {
    ScrollCellGrid();
    LoadStaticsAroundView();
    LoadMissingLandTiles();
    RebuildRadar();
    UpdateLevelCut();
}

void ShiftAllObjects(int32_t dx, int32_t dy) {
    InvalidateWorldView();
    // Collected first: an item that moves to another cell must not be met, and moved, twice. The pieces
    // of tall figures stay out: their owners make them afresh when placed again.
    std::vector<CDrawItem*> placedItems;
    for (CDrawItem* head : WorldCellGrid)
        for (CDrawItem* item = head; item != nullptr; item = item->nextInCell)
            if (!item->IsBigMobComponent()) placedItems.push_back(item);
    std::vector<CObj*> unplacedObjects;
    for (CObj* object = GroundListHead; object != nullptr; object = object->groundNext)
        if (object->placed == 0) unplacedObjects.push_back(object);

    for (CDrawItem* item : placedItems) {
        item->Unplace();
        item->x = static_cast<int16_t>(item->x + dx);
        item->y = static_cast<int16_t>(item->y + dy);
        item->Place();
    }
    for (CObj* object : unplacedObjects) {
        object->x = static_cast<int16_t>(object->x + dx);
        object->y = static_cast<int16_t>(object->y + dy);
    }
    // The loaded statics moved with everything else; so does the record of where they lie.
    const int32_t blockDx = dx / kBlockSide;
    const int32_t blockDy = dy / kBlockSide;
    for (LoadedBlock& slot : g_loadedBlocks) {
        if (!slot.used) continue;
        slot.blockX += blockDx;
        slot.blockY += blockDy;
    }
    if (g_lastWindowX != kNoWindow) {
        g_lastWindowX += blockDx;
        g_lastWindowY += blockDy;
    }
}

const ViewLoadStats& GetViewLoadStats() { return g_stats; }

void GetLastStaticsWindow(int32_t* blockX, int32_t* blockY) {
    if (blockX != nullptr) *blockX = g_lastWindowX;
    if (blockY != nullptr) *blockY = g_lastWindowY;
}

namespace {

// World session: the served map area.
MapArea g_mapArea;

}  // namespace

void SetMapArea(const MapArea& area) { g_mapArea = area; }
const MapArea& GetMapArea() { return g_mapArea; }
