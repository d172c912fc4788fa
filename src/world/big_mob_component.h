// CBigMobComponent: a horizontal band of a tall figure's picture, filed in a cell further down the screen.
#pragma once

#include <cstdint>

#include "world/draw_item.h"
#include "world/fwd.h"

// A figure is drawn in its own cell down to its anchor line; the part below the line is drawn by pieces
// placed in the cells one diagonal step (44 pixels) lower each, so that what stands in front of the
// figure's tile is painted before its lower part. A piece draws its owner clipped to its band. The owner
// (a mobile or a corpse) makes its pieces when it is placed, keeps them in its piece list and releases
// them when it is unplaced or destroyed. Main thread only.
class CBigMobComponent : public CDrawItem {
public:
    /// A piece of tile (x, y) covering rows [bandTop, bandBottom) of its owner's picture: the owner's left
    /// and right, its sortColumn and sortZ, and sortRow x + y.
    CBigMobComponent(int32_t tileX, int32_t tileY, int32_t top, int32_t bottom, CContainer* pieceOwner);
    ~CBigMobComponent() override;

    /// The owner's `Draw`, clipped to the band, with the piece flag set.
    void Draw(const ClipRect& clip) override;
    /// Nothing: the maker sets the rectangle.
    void ComputeScreenRect() override {}
    /// Into the cell it was made for.
    void Place() override;
    void Unplace() override;
    bool IsBigMobComponent() const override { return true; }
    /// The owner's answer.
    bool IsHidden() const override;

    int32_t bandTop = 0;
    int32_t bandBottom = 0;
    CContainer* owner = nullptr;
    int32_t cellX = 0;  ///< the cell it is filed in
    int32_t cellY = 0;
};

/// True while a piece has its owner draw (the owner then keeps its clip's bottom).
bool IsDrawingBigMobPiece();

/// Releases the pieces an owner keeps.
void ReleaseFigurePieces(CContainer& owner);
/// The pieces of a corpse below its anchor line, one band of 44 rows per cell from the shifted cell
/// (cellX, cellY) down and to the right.
void PlaceCorpsePieces(CCorpse& corpse, int32_t cellX, int32_t cellY);
/// The pieces of a mobile or the player whose body, or whose mount's body, is drawn in pieces; a rider of
/// a tall mount first gets a piece around its anchor line.
void PlaceMobilePieces(CMobile& mobile, int32_t cellX, int32_t cellY);
