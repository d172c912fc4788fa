// CIconGump: the icon's picture, its hit test and its mouse rules.
#include "gumps/icon_gump.h"

#include "gumps/double_click_time.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "platform/clock.h"
#include "render/back_buffer.h"
#include "render/text/surface.h"

CIconGump::CIconGump(int32_t gx, int32_t gy) : CGump(gx, gy, 0, nullptr, 1, 0, 0) {}

CIconGump::~CIconGump() = default;

// Sets the size and the surface together, because HitTest goes by width and height while Draw goes
// by the surface's own size.
void CIconGump::MakeIconSurface(int32_t w, int32_t h) {
    width = w;
    height = h;
    stride = w;
    MakeSurface(0, w, h);
}

void CIconGump::Draw(const GumpRect& clip) {
    const GumpSurface* surface = CurrentSurface();
    if (surface == nullptr) return;
    int sx = 0;
    int sy = 0;
    LocalToScreen(this, sx, sy);
    if (!RectsIntersect(GumpRect{sx, sy, sx + surface->width, sy + surface->height}, clip)) return;
    uint16_t* const bits = GetGumpDrawBits();
    if (bits == nullptr) return;
    BlitSurfaceClipped(CopySpanTransparent, surface->Pixels(), clip, surface->width, surface->height, sx, sy, bits,
                       GetScreenWidth(), GetScreenHeight());
}

// The right and bottom edges are exclusive: an icon 44 wide accepts px 0 to 43.
bool CIconGump::HitTest(int px, int py) { return px >= 0 && py >= 0 && px < width && py < height; }

void CIconGump::OnLeftDown(int px, int py) {
    pressX = px;
    pressY = py;
    BringToFront(false);
    pressed = 1;
    // Only a press that finds state 1 counts as the second; from 0 or 2 it starts a new pair and
    // restarts the clock.
    if (clickState == 1) {
        clickState = 2;
    } else {
        clickState = 1;
        firstClickTime = Platform::TickMs();
    }
}

void CIconGump::OnMouseMove(int px, int py) {
    // With the press at x 10 and the pointer now at 14, the icon is asked to move by 4.
    if (pressed == 0) return;
    // The press point stays where it was on the icon, so the icon follows the pointer.
    MoveClamped(this, px - pressX, py - pressY, true, nullptr, true);
}

void CIconGump::OnHover() {
    // State 2 never expires here, so a second press may be held for any time and its release still
    // activates.
    if (clickState != 1 || Platform::TickMs() - firstClickTime <= kDoubleClickTimeMs) return;
    clickState = 0;
    if (pressed != 0) dragged = 1;
}

void CIconGump::OnLeftUp(int px, int py) {
    pressed = 0;
    // A short first click leaves clickState at 1, which lets the next press become the second.
    if (dragged != 0) {
        dragged = 0;
        clickState = 0;
    } else if (clickState == 2) {
        // Reset before Activate, since the members may be gone afterwards.
        clickState = 0;
        // The action may destroy the icon (a kind that closes itself); the capture is released either way.
        const GumpHandle self(this);
        Activate(px, py);
        if (self.Get() == nullptr) return;
    }
    ReleaseCaptureIfGump(this);
}

void CIconGump::OnRightUp(int, int) {
    ReleaseCaptureIfGump(this);
    delete this;
}

void CIconGump::OnMouseOver(int, int) { GetGumpBoundary().setDefaultCursor(0); }

void CIconGump::Activate(int, int) {}
