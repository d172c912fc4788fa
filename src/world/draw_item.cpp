// The draw item base: placing, unplacing, invalidation, range tests and the per-kind cell rules.
#include "world/draw_item.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "render/frame_drawing.h"
#include "world/cell_grid.h"
#include "world/player.h"
#include "world/world_boundary.h"
#include "world/world_view.h"

namespace {

// Puts draw items into the cell grid and takes them out, and holds the arithmetic for sort keys,
// cell shifts and angles. `Place` derives the keys and links the item; `Unplace` marks its area
// dirty while it is still linked, then unlinks it. Both name the cell by the current x and y, so
// the position is to stay unchanged between them.
constexpr int32_t kTileWidth = 44;
constexpr int32_t kTileHalfWidth = 22;
/// The divisor of the angle conversion, as the effect code has always used it.
constexpr double kAnglePi = 3.14152;

}  // namespace

CDrawItem::CDrawItem() = default;

CDrawItem::~CDrawItem() {
    // The derived parts are already gone, so the base versions run, `IsHidden` included. The
    // marker is cleared afterwards because `Invalidate` needs a valid object.
    if (placed != 0) CDrawItem::Unplace();
    validMarker = 0;
    screenRect = WorldRect{};
    nextInCell = nullptr;
    prevInCell = nullptr;
}

void CDrawItem::Release() { delete this; }

void CDrawItem::SetSortKeys(int32_t sortAltitude) {
    sortColumn = x + FacetExtent - y;
    sortRow = x + y;
    sortZ = sortAltitude;
}

void CDrawItem::Place() {
    if (placed != 0) Unplace();
    SetSortKeys(z);
    InsertIntoCell(this, x, y);
}

void CDrawItem::Unplace() {
    if (placed == 0) return;
    // Must come before the removal, as `Invalidate` does nothing for an unplaced item.
    if (!IsHidden()) Invalidate();
    RemoveFromCell(this, x, y);
}

int32_t CDrawItem::GetZAt(int32_t) const { return z; }

bool CDrawItem::IsInRange(int32_t range, int32_t px, int32_t py) const {
    // The range is a square: 18 covers 37 x 37 tiles.
    return std::abs(px - static_cast<int32_t>(x)) <= range && std::abs(py - static_cast<int32_t>(y)) <= range;
}

bool CDrawItem::IsInRangeOfView(int32_t range) const {
    return IsInRange(range, GetViewCentreX(), GetViewCentreY());
}

bool CDrawItem::IsInUpdateRange() const {
    return IsInRangeOfView(g_player != nullptr ? GetPlayerUpdateRange() : GetEffectiveUpdateRange());
}

void CDrawItem::Invalidate() {
    if (!IsValidObject(this) || placed == 0) return;
    AddDirtyRect({screenRect.left - ViewCorner.x, screenRect.top - ViewCorner.y,
                  screenRect.right - ViewCorner.x, screenRect.bottom - ViewCorner.y});
}

int32_t ComputeCellOffset(int32_t imageRight, int32_t tileCentreX) {
    // With the tile centre at 100, an image ending at 178 reaches 100 pixels, giving 2; one ending
    // at 122 reaches 44, giving 0.
    const int32_t reach = imageRight - tileCentreX + kTileHalfWidth;
    return reach > kTileWidth ? reach / kTileWidth : 0;
}

void ShiftCellForMovingMobile(int32_t direction, int32_t& cellX, int32_t& cellY) {
    switch (direction) {
        case 0:
        case 1:
            ++cellY;
            break;
        case 5:
        case 6:
            ++cellX;
            break;
        case 7:
            ++cellX;
            ++cellY;
            break;
        default:
            break;
    }
}

// Starting from the tile being left, this gives the larger x and y of the step's two tiles:
// north-east from (9, 101) to (10, 100) gives (10, 101).
void ShiftCellForWalkingPlayer(int32_t direction, int32_t& cellX, int32_t& cellY) {
    switch (direction) {
        case 1:
        case 2:
            ++cellX;
            break;
        case 3:
            ++cellX;
            ++cellY;
            break;
        case 4:
        case 5:
            ++cellY;
            break;
        default:
            break;
    }
}

int32_t RadiansToAngle256(double radians) {
    const double angle = radians * 128.0 / kAnglePi;
    // Checked first because converting a double that does not fit is undefined. The divisor lies
    // just below pi, so a quarter turn gives 64.001 and truncates to 64, not 63.
    if (!std::isfinite(angle) || angle <= static_cast<double>(std::numeric_limits<int32_t>::min()) - 1.0 ||
        angle >= static_cast<double>(std::numeric_limits<int32_t>::max()) + 1.0) {
        return 0;
    }
    return static_cast<int32_t>(angle);
}
