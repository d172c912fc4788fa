// The base of everything drawn in the world view: its screen rectangle, cell links, position and sort keys.
#pragma once

#include <cstdint>

#include "assets/legacy/allocation.h"
#include "render/art.h"

// A draw item that is shown is *placed*: linked into the draw list of one cell of the 64 x 64 world cell
// grid (cell_grid.h). Each cell's list is kept sorted so that walking it from head to tail paints the cell
// back to front. In world pixels a tile's 44 x 44 diamond is centred horizontally on sortColumn x 22 and
// its top vertex lies at sortRow x 22 - z x 4; every screen rectangle derives from these two numbers.
//
// Others test a draw item for liveness with `IsValidObject`: the live-object base carries the marker
// 0xFEEDBEEF from construction to destruction and registers the object while it lives.
// Main thread only.

/// A rectangle in world pixels: left and top inclusive, right and bottom exclusive.
struct WorldRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

class CDrawItem : public LiveObject {
public:
    CDrawItem();
    /// Takes the item out of its cell when placed, then clears the marker, the rectangle and the links.
    ~CDrawItem() override;
    CDrawItem(const CDrawItem&) = delete;
    CDrawItem& operator=(const CDrawItem&) = delete;

    /// Gives the item up: deletes it (pooled classes return it to their pool instead).
    virtual void Release();
    /// Draws the item clipped to a rectangle of the view, into the draw target (view coordinates).
    virtual void Draw(const ClipRect& clip) = 0;
    /// Sets `screenRect` from the item's position and image.
    virtual void ComputeScreenRect() = 0;
    /// Sets the sort keys (sortZ = z) and inserts the item in order into its cell; a placed item is
    /// unplaced first.
    virtual void Place();
    /// Lists the item's area as dirty (unless hidden) and takes it out of its cell; nothing when not placed.
    virtual void Unplace();

    // Type tests.
    virtual bool IsObj() const { return false; }
    virtual bool IsMapTile() const { return false; }
    virtual bool IsStretchedLand() const { return false; }
    virtual bool IsMobile() const { return false; }
    virtual bool IsPlayer() const { return false; }
    /// False for statics and house-design floor tiles: they stay in their cell when it is cleared.
    virtual bool IsDynamic() const { return true; }
    virtual bool IsContainer() const { return false; }
    virtual bool IsMissile() const { return false; }
    virtual bool IsBigMobComponent() const { return false; }
    /// Not drawn: by default while not placed.
    virtual bool IsHidden() const { return placed == 0; }

    /// The 64-bit tile data flags (0 by default).
    virtual uint64_t GetTileFlags() const { return 0; }
    virtual int32_t GetTopZ() const { return z; }
    virtual int32_t GetZ() const { return z; }
    /// The altitude toward a direction (0-7).
    virtual int32_t GetZAt(int32_t direction) const;
    virtual void RemoveFromWorld() {}
    /// True when both abs(x - this x) and abs(y - this y) are at most the range.
    virtual bool IsInRange(int32_t range, int32_t px, int32_t py) const;
    /// `IsInRange` around the view centre.
    virtual bool IsInRangeOfView(int32_t range) const;
    /// `IsInRangeOfView` with the player's update range, or the effective range without a player.
    virtual bool IsInUpdateRange() const;
    /// May a cell that scrolls out of the view release the item?
    virtual bool CanReleaseWithCell() const { return true; }

    /// When the item is alive and placed, lists its screen rectangle, taken to view coordinates, as dirty.
    void Invalidate();

    WorldRect screenRect;
    CDrawItem* nextInCell = nullptr;  ///< drawn after this one
    CDrawItem* prevInCell = nullptr;  ///< drawn before this one; null for the head
    int32_t placed = 0;               ///< 1 while linked into a cell list
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
    int32_t sortColumn = 0;  ///< x + facet width - y
    int32_t sortRow = 0;     ///< x + y
    int32_t sortZ = 0;       ///< orders the items of one cell

protected:
    /// sortColumn and sortRow from the position, and sortZ as given.
    void SetSortKeys(int32_t sortAltitude);
};

// Sort keys of the item kinds that their own classes place. Within a cell, items are ordered by sortZ.

/// Flat land tiles: z - 1.
constexpr int32_t LandTileSortZ(int32_t z) { return z - 1; }
/// Stretched land tiles: their top z - 1.
constexpr int32_t StretchedLandSortZ(int32_t topZ) { return topZ - 1; }
/// Statics and items: z, minus 1 with tile flag 0x1 (background), plus 1 when the item has height.
constexpr int32_t ObjSortZ(int32_t z, uint64_t tileFlags, int32_t height) {
    return z - ((tileFlags & 0x1) != 0 ? 1 : 0) + (height > 0 ? 1 : 0);
}
/// Corpses: z + 1.
constexpr int32_t CorpseSortZ(int32_t z) { return z + 1; }
/// Mobiles and the player: z, plus 1 when the body has height.
constexpr int32_t MobileSortZ(int32_t z, int32_t height) { return z + (height > 0 ? 1 : 0); }

/// The cell offset of a wide figure: how many whole tile widths its image reaches to the right of its
/// tile. With e = image right edge - tile centre x + 22: e / 44 when e > 44, else 0.
int32_t ComputeCellOffset(int32_t imageRight, int32_t tileCentreX);

/// The cell of a mobile shown in the middle of a step the server sent, by the step's direction (0 north
/// ... 7 north-west): moved so that the figure is drawn after both tiles of its step (north and west
/// leave its new tile drawn before the old one).
void ShiftCellForMovingMobile(int32_t direction, int32_t& cellX, int32_t& cellY);
/// The same for the player while a walk step is in progress.
void ShiftCellForWalkingPlayer(int32_t direction, int32_t& cellX, int32_t& cellY);

/// An angle in radians as a direction in 256 steps, truncated toward zero from radians x 128 / 3.14152.
/// Values that do not fit give 0.
int32_t RadiansToAngle256(double radians);
