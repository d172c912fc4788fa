// The sign: its picture with the text, dragging and closing.
#include "gumps/sign_gump.h"

#include <algorithm>

#include "gumps/container_art.h"
#include "gumps/mouse_input.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"

namespace {

// Paints a sign once and afterwards only moves or destroys it. The constructor lays the art and
// then the text into surface 0, and no handler here repaints it. A left press records the grab
// point, moves shift the gump by the pointer's distance from that point, and a release ends the
// drag.
constexpr int kSignFont = 1;
constexpr int kSignHue = 902;

}  // namespace

CSignGump::CSignGump(int32_t gx, int32_t gy, int32_t signArt, const char* /*title*/, const char* text,
                     CObj* ownerObject)
    : CGump(gx, gy, 0, ownerObject, 1, GumpArtWidth(signArt), GumpArtHeight(signArt)) {
    kindName = "sign gump";
    MakeSurface(0, width, height);
    GumpSurface& surface = *surfaces[0].surface;
    DrawGumpArt(CopySpanTransparent, signArt, 0, 0, surface.Pixels(), surface.width, surface.height);
    // The text goes into the art's text area.
    const GumpRect area = GetContainerItemArea(signArt);
    if (text != nullptr && !area.IsEmpty()) {
        const GumpRect clip{std::max(area.left, 0), std::max(area.top, 0),
                            std::min<int32_t>(area.right, surface.width), std::min<int32_t>(area.bottom, surface.height)};
        if (!clip.IsEmpty()) {
            // The wrap width comes from the uncut area, so a tighter clip hides pixels without
            // changing the line breaks. Both edges count: left 20 and right 119 give 100 pixels.
            DrawTextWrapped(area.left, area.top, kSignFont, kSignHue, text, area.right - area.left + 1, surface.Pixels(),
                            surface.width, clip, 0, 0, false);
        }
    }
}

CSignGump::~CSignGump() = default;

void CSignGump::OnLeftDown(int px, int py) {
    BringToFront(false);
    dragging = 1;
    dragX = px;
    dragY = py;
}

void CSignGump::OnMouseMove(int px, int py) {
    if (dragging == 0) return;
    GumpRect area;
    MoveClamped(this, px - dragX, py - dragY, true, &area, true);
}

void CSignGump::OnLeftUp(int, int) {
    dragging = 0;
    SetMouseCaptureGump(nullptr);
}

void CSignGump::OnRightUp(int, int) {
    SetMouseCaptureGump(nullptr);
    // Must stay last, because no member may be touched once the gump is gone.
    delete this;
}
