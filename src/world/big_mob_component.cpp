// Pieces of tall figures: their drawing, and the making of a corpse's and a mobile's pieces.
#include "world/big_mob_component.h"

#include <algorithm>

#include "assets/legacy/body_types.h"
#include "render/frame_drawing.h"
#include "world/cell_grid.h"
#include "world/corpse.h"
#include "world/mobile.h"
#include "world/world_boundary.h"

namespace {

/// One band of a figure per cell step.
constexpr int32_t kBandHeight = 44;
/// A rider's first piece reaches this far above and below the anchor line.
constexpr int32_t kRiderReach = 22;
/// At most this many bands: every piece then lies in a cell of its own, never in its owner's, however
/// tall a frame from the data files claims to be.
constexpr int32_t kMaxBands = kCellGridSide - 2;

// Set while a piece has its owner draw.
bool g_drawingPiece = false;

/// Mount graphics whose riders get the piece around their anchor line.
bool IsTallMountGraphic(uint16_t graphic) {
    switch (graphic) {
        case 0x3E90:
        case 0x3E94:
        case 0x3E95:
        case 0x3E98:
        case 0x3EBC:
        case 0x3EBD:
        case 0x3EBE:
        case 0x3EDA:
            return true;
        default:
            return (graphic >= 0x3EC6 && graphic <= 0x3ECC) || (graphic >= 0x3ECE && graphic <= 0x3ED2);
    }
}

/// Makes a piece of rows [top, bottom) in cell (cellX, cellY) and places it; the tile is that cell's.
void AddPiece(CContainer& owner, int32_t cellX, int32_t cellY, int32_t top, int32_t bottom) {
    if (top >= bottom) return;
    auto* piece = new CBigMobComponent(cellX, cellY, top, bottom, &owner);
    owner.pieceList.push_back(piece);
    piece->Place();
}

/// The bands below the anchor line, one per cell down and to the right of the owner's cell.
void AddBands(CContainer& owner, int32_t cellX, int32_t cellY) {
    const int32_t anchor = owner.anchorLine;
    const int32_t bottom = owner.screenRect.bottom;
    for (int32_t k = 0; k < kMaxBands && anchor + kBandHeight * k < bottom; ++k)
        AddPiece(owner, cellX + 1 + k, cellY + 1 + k, anchor + kBandHeight * k,
                 std::min(anchor + kBandHeight * (k + 1), bottom));
}

}  // namespace

CBigMobComponent::CBigMobComponent(int32_t tileX, int32_t tileY, int32_t top, int32_t bottom,
                                   CContainer* pieceOwner)
    : bandTop(top), bandBottom(bottom), owner(pieceOwner), cellX(tileX), cellY(tileY) {
    x = static_cast<int16_t>(tileX);
    y = static_cast<int16_t>(tileY);
    screenRect.top = top;
    screenRect.bottom = bottom;
    if (owner != nullptr) {
        screenRect.left = owner->screenRect.left;
        screenRect.right = owner->screenRect.right;
        sortColumn = owner->sortColumn;
        sortZ = owner->sortZ;
    }
    sortRow = x + y;
}

CBigMobComponent::~CBigMobComponent() {
    if (placed != 0) CBigMobComponent::Unplace();
    owner = nullptr;
}

void CBigMobComponent::Place() {
    if (placed != 0) Unplace();
    InsertIntoCell(this, cellX, cellY);
}

void CBigMobComponent::Unplace() {
    if (placed == 0) return;
    if (!IsHidden()) Invalidate();
    RemoveFromCell(this, cellX, cellY);
}

bool CBigMobComponent::IsHidden() const {
    return placed == 0 || owner == nullptr || !IsValidObject(owner) || owner->IsHidden();
}

void CBigMobComponent::Draw(const ClipRect& clip) {
    if (owner == nullptr || !IsValidObject(owner)) return;
    ClipRect band = clip;
    band.top = std::max(band.top, bandTop - ViewCorner.y);
    band.bottom = std::min(band.bottom, bandBottom - ViewCorner.y);
    if (band.top >= band.bottom) return;
    g_drawingPiece = true;
    owner->Draw(band);
    g_drawingPiece = false;
}

bool IsDrawingBigMobPiece() { return g_drawingPiece; }

void ReleaseFigurePieces(CContainer& owner) {
    // Taken out of the list first: a piece's release must not meet the list it is being removed from.
    std::vector<CDrawItem*> pieces;
    pieces.swap(owner.pieceList);
    for (CDrawItem* piece : pieces)
        if (piece != nullptr) piece->Release();
}

void PlaceCorpsePieces(CCorpse& corpse, int32_t cellX, int32_t cellY) { AddBands(corpse, cellX, cellY); }

void PlaceMobilePieces(CMobile& mobile, int32_t cellX, int32_t cellY) {
    const CMobTypeTable& types = GetMobileTypeTable();
    const CItem* mount = mobile.GetEquipment(CMobile::kMountLayer);
    const bool tallMount = mount != nullptr && types.CheckFlag2000Rule(GetWorldBoundary().mountItemToBody(mount->graphic));
    if (!types.CheckFlag2000Rule(mobile.graphic) && !tallMount) return;
    if (tallMount && (IsTallMountGraphic(mount->graphic) || types.HasFlag2000(mobile.graphic))) {
        const int32_t anchor = mobile.anchorLine;
        if (mobile.IsPlayer()) {
            AddPiece(mobile, cellX + 1, cellY + 1, anchor - kRiderReach, mobile.screenRect.bottom);
            AddPiece(mobile, cellX + 2, cellY, anchor - kRiderReach, mobile.screenRect.bottom);
        } else {
            AddPiece(mobile, cellX + 1, cellY + 1, anchor - kRiderReach,
                     std::min(anchor + kRiderReach, mobile.screenRect.bottom));
        }
    }
    AddBands(mobile, cellX, cellY);
}
