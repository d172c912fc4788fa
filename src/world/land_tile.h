// The land tiles of the cell grid: flat tiles and stretched tiles whose corners differ in height.
#pragma once

#include <cstdint>

#include "world/draw_item.h"
#include "world/object_pool.h"

// Both come from pools of 128 that never give memory back, are loaded for the cells around the view
// (world_view.h) and go back to their pool when their cell is cleared. Their x and y are the position
// asked for, which may lie outside the facet (beyond the wrap seam); the land they show was read from
// the wrapped position. Main thread only.

/// A flat land tile drawn as one 44 x 44 diamond.
class CLandTileObj : public CDrawItem {
public:
    CLandTileObj() = default;

    /// Sets graphic and position (z is the tile's top corner).
    void Init(uint16_t landGraphic, int32_t tileX, int32_t tileY, int32_t tileZ);

    void Release() override;
    void Draw(const ClipRect& clip) override;
    /// The 44 x 44 diamond: left = sortColumn x 22 - 22, top = sortRow x 22 - z x 4.
    void ComputeScreenRect() override;
    /// Sort key z - 1.
    void Place() override;
    bool IsMapTile() const override { return true; }
    /// Unplaced, or above the level cut.
    bool IsHidden() const override;

    uint16_t graphic = 0;
    uint8_t fromPool = 0;
};

/// A land tile drawn as two textured triangles between its four corner heights.
class CStretchedLandObj : public CDrawItem {
public:
    CStretchedLandObj() = default;

    /// Stores graphic, position, z (the corner average) and the four corners (top, right, bottom, left);
    /// the tile faces away when its bottom corner is 11 or more above its top corner.
    void Init(uint16_t landGraphic, int32_t tileX, int32_t tileY, int32_t tileZ, const int8_t tileCorners[4]);

    void Release() override;
    void Draw(const ClipRect& clip) override;
    /// The 44-wide box around the four vertices T - 4 top, T + 22 - 4 right, T + 44 - 4 bottom and
    /// T + 22 - 4 left with T = sortRow x 22.
    void ComputeScreenRect() override;
    /// Sort key: the top z - 1.
    void Place() override;
    bool IsMapTile() const override { return true; }
    bool IsStretchedLand() const override { return true; }
    /// Unplaced, or both triangles' highest corners above the level cut.
    bool IsHidden() const override;
    /// The average of the two corners of the flatter diagonal.
    int32_t GetTopZ() const override;
    /// The lowest corner.
    int32_t GetZ() const override;
    /// For an odd direction the corner (direction / 2 + 1) & 3, for an even one the average of the corners
    /// direction / 2 and (direction / 2 + 1) & 3.
    int32_t GetZAt(int32_t direction) const override;

    int32_t graphic = 0;
    int32_t cornerLight[4] = {};
    int32_t triangleA[3] = {};
    int32_t triangleB[3] = {};
    int32_t highCornerA = 0;
    int32_t highCornerB = 0;
    int8_t corners[4] = {};  ///< top, right, bottom, left
    int32_t facesAway = 0;
    uint8_t fromPool = 0;
};

/// Takes a tile from its pool, initialised; the caller places it.
CLandTileObj* AllocLandTile(uint16_t graphic, int32_t x, int32_t y, int32_t z);
CStretchedLandObj* AllocStretchedLandTile(uint16_t graphic, int32_t x, int32_t y, int32_t z,
                                          const int8_t corners[4]);
/// Serves tests: the flat land tile pool's counters.
const ObjectPoolStats& GetLandTilePoolStats();
