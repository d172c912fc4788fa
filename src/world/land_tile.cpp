// Land tiles: their pools, rectangles, sort keys and corner heights.
#include "world/land_tile.h"

#include <algorithm>

#include "render/frame_drawing.h"
#include "world/cell_grid.h"

namespace {

// At a rise of 11 the bottom vertex, drawn at T + 44 - 4 x 11, climbs to the row of a top vertex
// at height 0, so the front of the tile has folded shut.
constexpr int32_t kFacesAwayRise = 11;

// The pool's link is the field `nextInCell` itself, so a tile must be out of its cell before it is
// given back.
template <typename T>
struct CellLink {
    static T* Get(const T& tile) { return static_cast<T*>(tile.nextInCell); }
    static void Set(T& tile, T* next) { tile.nextInCell = next; }
};
using LandPool = ObjectPool<CLandTileObj, 128, CellLink<CLandTileObj>>;
using StretchedPool = ObjectPool<CStretchedLandObj, 128, CellLink<CStretchedLandObj>>;

// Program lifetime; never destroyed, so the blocks stay reachable.
LandPool& Land() {
    static auto* pool = new LandPool();
    return *pool;
}
StretchedPool& Stretched() {
    static auto* pool = new StretchedPool();
    return *pool;
}

}  // namespace

void CLandTileObj::Init(uint16_t landGraphic, int32_t tileX, int32_t tileY, int32_t tileZ) {
    graphic = landGraphic;
    x = static_cast<int16_t>(tileX);
    y = static_cast<int16_t>(tileY);
    z = static_cast<int16_t>(tileZ);
    // Left empty: the rectangle depends on the sort row and column, which are not set here.
    screenRect = WorldRect{};
}

// Unplacing comes first, while the cell links still hold. The pointer is dead to the caller
// afterwards, whichever way the tile goes.
void CLandTileObj::Release() {
    if (placed != 0) Unplace();
    if (fromPool == 0) {
        delete this;
        return;
    }
    Land().Give(this);
}

// Needs current sort keys. Column 3, row 5 and z 10 give left 44, top 110 - 40 = 70, right 88 and
// bottom 114.
void CLandTileObj::ComputeScreenRect() {
    const int32_t left = sortColumn * 22 - 22;
    const int32_t top = sortRow * 22 - z * 4;
    screenRect = WorldRect{left, top, left + 44, top + 44};
}

void CLandTileObj::Place() {
    // Placing again is allowed: the tile first leaves its old cell, so it is never linked twice.
    if (placed != 0) Unplace();
    SetSortKeys(LandTileSortZ(z));
    InsertIntoCell(this, x, y);
}

void CStretchedLandObj::Init(uint16_t landGraphic, int32_t tileX, int32_t tileY, int32_t tileZ,
                             const int8_t tileCorners[4]) {
    graphic = landGraphic;
    x = static_cast<int16_t>(tileX);
    y = static_cast<int16_t>(tileY);
    z = static_cast<int16_t>(tileZ);
    for (int i = 0; i < 4; ++i)
        corners[i] = tileCorners[i];
    facesAway = corners[2] >= corners[0] + kFacesAwayRise ? 1 : 0;
    screenRect = WorldRect{};
}

void CStretchedLandObj::Release() {
    if (placed != 0) Unplace();
    if (fromPool == 0) {
        delete this;
        return;
    }
    Stretched().Give(this);
}

void CStretchedLandObj::ComputeScreenRect() {
    const int32_t left = sortColumn * 22 - 22;
    const int32_t t = sortRow * 22;
    // A raised corner can overtake the others, so top and bottom are searched among all four. With
    // T = 44 and corners 0, 5, 10, 0 the rows are 44, 46, 48, 66: the left corner is the lowest on
    // screen.
    const int32_t rows[4] = {t - 4 * corners[0], t + 22 - 4 * corners[1], t + 44 - 4 * corners[2],
                             t + 22 - 4 * corners[3]};
    screenRect =
        WorldRect{left, *std::min_element(rows, rows + 4), left + 44, *std::max_element(rows, rows + 4)};
}

void CStretchedLandObj::Place() {
    if (placed != 0) Unplace();
    // The key comes from the corners, not from the stored z, so `Init` must have run.
    SetSortKeys(StretchedLandSortZ(GetTopZ()));
    InsertIntoCell(this, x, y);
}

// Corners 0, 10, 4, 0 differ by 4 from top to bottom and by 10 across, so the result is (0 + 4) /
// 2 = 2. Division rounds towards zero, also for negative heights.
int32_t CStretchedLandObj::GetTopZ() const {
    if (IsSteepByteDelta(corners[0], corners[1], corners[2], corners[3])) return (corners[0] + corners[2]) / 2;
    return (corners[1] + corners[3]) / 2;
}

int32_t CStretchedLandObj::GetZ() const { return *std::min_element(corners, corners + 4); }

int32_t CStretchedLandObj::GetZAt(int32_t direction) const {
    // Bits above the low three are ignored. Direction 7 gives half 3 and next 0, the top corner;
    // direction 6 averages left and top.
    const int32_t half = (direction & 7) / 2;
    const int32_t next = (half + 1) & 3;
    if ((direction & 1) != 0) return corners[next];
    return (corners[half] + corners[next]) / 2;
}

CLandTileObj* AllocLandTile(uint16_t graphic, int32_t x, int32_t y, int32_t z) {
    CLandTileObj* tile = Land().Take();
    tile->fromPool = 1;
    tile->Init(graphic, x, y, z);
    return tile;
}

CStretchedLandObj* AllocStretchedLandTile(uint16_t graphic, int32_t x, int32_t y, int32_t z,
                                          const int8_t corners[4]) {
    CStretchedLandObj* tile = Stretched().Take();
    // Without this mark `Release` would delete a tile that lies inside a pool block.
    tile->fromPool = 1;
    // Lights and triangle split are not set here; `InitStretchedLand` derives them from these
    // corners.
    tile->Init(graphic, x, y, z, corners);
    return tile;
}

const ObjectPoolStats& GetLandTilePoolStats() { return Land().Stats(); }
