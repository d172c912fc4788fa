// The simple button: state arts, the surface for hit tests, and the release that notifies the target.
#include "gumps/simple_button.h"

#include <algorithm>

#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "render/back_buffer.h"
#include "render/spans.h"
#include "render/text/gump_art.h"

// Shows one of three arts according to its state and reports a left release to its target. The
// mouse handlers change the hover and pressed flags and then repaint surface 0, while drawing puts
// the current art straight into the back buffer instead of copying that surface.
SimpleButton::SimpleButton(int32_t bx, int32_t by, int32_t w, int32_t h) : CGump(bx, by, 0, nullptr, 1, w, h) {
    kindName = "Simple button";
}

SimpleButton::~SimpleButton() = default;

int32_t SimpleButton::CurrentArt() const {
    if (pressed != 0) return pressedArt;
    if (hover != 0) return hoverArt;
    return normalArt;
}

void SimpleButton::Redraw() {
    if (width <= 0 || height <= 0 || !MakeSurface(0, width, height)) return;
    GumpSurface& surface = *surfaces[0].surface;
    DrawGumpArt(CopySpanTransparent, CurrentArt(), kArtX, kArtY, surface.Pixels(), surface.width, surface.height);
}

void SimpleButton::Draw(const GumpRect& clip) {
    if (visible == 0) return;
    uint16_t* const bits = GetGumpDrawBits();
    if (bits == nullptr) return;
    int sx = 0;
    int sy = 0;
    LocalToScreen(this, sx, sy);
    DrawGumpArtClipped(CopySpanTransparent, CurrentArt(), clip, sx, sy, bits, GetScreenWidth(), GetScreenHeight());
}

// A plain rectangle test that ignores the art's transparent pixels: a width of 20 accepts px from
// 1 to 19.
bool SimpleButton::HitTest(int px, int py) { return px > 0 && px < width && py > 0 && py < height; }

void SimpleButton::OnMouseOver(int px, int py) {
    CGump::OnMouseOver(px, py);
    // Repaints only on entry, not on each further call while the pointer stays.
    if (hover != 0) return;
    hover = 1;
    Redraw();
}

void SimpleButton::OnMouseLeave() {
    CGump::OnMouseLeave();
    hover = 0;
    Redraw();
}

void SimpleButton::OnLeftDown(int, int) {
    pressed = 1;
    Redraw();
}

void SimpleButton::OnLeftUp(int, int) {
    pressed = 0;
    SetMouseCaptureGump(nullptr);
    Redraw();
    // Target and code are read before the call, which stays last because the target may destroy
    // this button.
    NotifyTarget* const target = notifyTarget;
    const int32_t code = notifyCode;
    if (target != nullptr) target->Notify(code);
}
