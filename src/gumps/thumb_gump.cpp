// The scroll thumb: its travel, dragging with the reports to its parent, placing and drawing.
#include "gumps/thumb_gump.h"

#include <algorithm>

#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "render/back_buffer.h"
#include "render/text/gump_art.h"

namespace {

/// The thumb is drawn one pixel right of its position.
constexpr int kDrawShift = 1;

}  // namespace

// The parent argument goes unused, so the caller attaches the thumb itself. The fixed axis gets
// equal minimum and maximum, which later cancels sideways dragging. A vertical thumb 10 high at y
// 20 with `trackEnd` 120 gets `maxY` 110, a span of 90. On a track shorter than the thumb the
// maximum falls below the minimum, so the methods that place it guard for that.
CThumbGump::CThumbGump(int32_t tx, int32_t ty, bool isVertical, int32_t trackEnd, CGump* /*parentGump*/,
                       int32_t art)
    : CGump(tx, ty, 0, nullptr, 1, GumpArtWidth(art), GumpArtHeight(art)) {
    kindName = "Thumb gump";
    artId = art;
    vertical = isVertical ? 1 : 0;
    minX = maxX = tx;
    minY = maxY = ty;
    if (vertical != 0) {
        maxY = trackEnd - height;
    } else {
        maxX = trackEnd - width;
    }
}

CThumbGump::~CThumbGump() = default;

int32_t CThumbGump::Offset() const { return vertical != 0 ? y - minY : x - minX; }
int32_t CThumbGump::Span() const { return vertical != 0 ? maxY - minY : maxX - minX; }

// The travel counts both end pixels, hence the + 1. With low 20 and high 110, 5 of 10 gives 20 +
// 91 * 5 / 10 = 65, and 10 of 10 gives 111, which the clamp brings back to 110. The product is
// taken in 64 bits so that large values do not overflow.
void CThumbGump::SetPosition(int32_t value, int32_t range) {
    const int32_t low = vertical != 0 ? minY : minX;
    const int32_t high = vertical != 0 ? maxY : maxX;
    int32_t position = low;
    if (range != 0) position = low + static_cast<int32_t>(int64_t{high - low + 1} * value / range);
    // `std::clamp` needs ordered bounds; the inner max supplies them when the track is shorter
    // than the thumb and pins it at low.
    position = std::clamp(position, low, std::max(low, high));
    (vertical != 0 ? y : x) = position;
}

// Works on `y` alone. Without a parent, or with an empty list, the total stays 0 and the thumb
// goes to the top, which also avoids the division by zero below.
void CThumbGump::SyncToList() {
    int32_t above = 0;
    int32_t offset = 0;
    int32_t total = 0;
    if (parent != nullptr) GetGumpBoundary().textListScroll(parent, &above, &offset, &total);
    if (total == 0) {
        y = minY;
        return;
    }
    const int64_t position = minY + int64_t{maxY - minY + 1} * (int64_t{above} + offset) / total;
    y = static_cast<int32_t>(std::clamp<int64_t>(position, minY, std::max(minY, maxY)));
}

void CThumbGump::Draw(const GumpRect& clip) {
    if (visible == 0) return;
    int sx = 0;
    int sy = 0;
    LocalToScreen(this, sx, sy);
    if (!RectsIntersect(GumpRect{sx, sy, sx + width, sy + height}, clip)) return;
    uint16_t* const bits = GetGumpDrawBits();
    if (bits == nullptr) return;
    const int32_t art = hovered != 0 && hoverArt != 0 ? hoverArt : artId;
    DrawGumpArtClipped(CopySpanTransparent, art, clip, sx + kDrawShift, sy, bits, GetScreenWidth(), GetScreenHeight());
}

bool CThumbGump::HitTest(int px, int py) { return px >= 0 && py >= 0 && px < width && py < height; }

void CThumbGump::OnLeftDown(int px, int py) {
    dragging = 1;
    grabX = px;
    grabY = py;
}

void CThumbGump::OnMouseMove(int px, int py) {
    if (dragging == 0) return;
    // The pointer arrives in the thumb's own coordinates, so `x + px` is in the parent's and less
    // the grab point gives the new corner. A thumb at y 30 held at 4 with the pointer at 9 goes to
    // 35.
    const int32_t nx = std::clamp(x + px - grabX, minX, std::max(minX, maxX));
    const int32_t ny = std::clamp(y + py - grabY, minY, std::max(minY, maxY));
    GumpRect area;
    MoveClamped(this, nx - x, ny - y, true, &area, false);
    // Reported after the move, and also when the clamp left the thumb where it was.
    if (parent != nullptr) parent->OnThumbMoved(Offset(), Span(), this);
}

void CThumbGump::OnLeftUp(int, int) {
    dragging = 0;
    SetMouseCaptureGump(nullptr);
    if (parent != nullptr) parent->OnThumbReleased(Offset(), Span(), this);
}

void CThumbGump::OnRightDown(int px, int py) {
    if (parent != nullptr) parent->OnRightDown(px, py);
}

void CThumbGump::OnRightUp(int px, int py) {
    if (parent != nullptr) parent->OnRightUp(px, py);
}

void CThumbGump::OnMouseOver(int, int) {
    // `Draw` picks the art from this flag each time, so nothing has to be repainted here.
    hovered = 1;
    const GumpBoundary& boundary = GetGumpBoundary();
    boundary.setDefaultCursor(0);
}

void CThumbGump::OnMouseLeave() { hovered = 0; }
