// The toggle: its surface (art and label), its art choice and its mouse rules.
#include "gumps/toggle_control.h"

#include "gumps/gump_boundary.h"
#include "gumps/mouse_input.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"

namespace {

// Rounds an odd number up to the next even one: 21 becomes 22, 22 stays.
int EvenUp(int value) { return (value & 1) != 0 ? value + 1 : value; }

struct LabelSize {
    int width = 0;
    int height = 0;
    int ascent = 0;
};

// A null or empty label measures as all zeros, which the constructor takes as no label to draw.
LabelSize MeasureLabel(int32_t font, const char* label) {
    LabelSize size;
    if (label != nullptr && label[0] != '\0') MeasureText(font, label, &size.width, &size.height, &size.ascent);
    return size;
}

constexpr int kLabelGap = 4;
constexpr int kLabelDrop = 2;

}  // namespace

// The surface is the art, the gap and the label, rounded up to an even width: art 21 and label 40
// give 65, so 66. The gap is included even without a label.
CToggleControl::CToggleControl(int32_t tx, int32_t ty, CGump* /*parentGump*/, int32_t offArt,
                               int32_t onArtNumber, int32_t font, int32_t hue, const char* label,
                               uint8_t initialState, int32_t disabledOff, int32_t disabledOn)
    : CGump(tx, ty, 0, nullptr, 1,
            EvenUp(GumpArtSizeOf(offArt).width + MeasureLabel(font, label).width + kLabelGap),
            GumpArtSizeOf(offArt).height) {
    kindName = "ToggleControl gump";
    artId = offArt;
    onArt = onArtNumber;
    disabledOffArt = disabledOff;
    disabledOnArt = disabledOn;
    isOn = initialState;
    MakeSurface(0, width, height);
    GumpSurface& surface = *surfaces[0].surface;
    const LabelSize labelSize = MeasureLabel(font, label);
    if (labelSize.width > 0) {
        const GumpArtSize art = GumpArtSizeOf(offArt);
        // Centres the label's height on the art, then goes down to its baseline: art 20 high,
        // label 14 with ascent 11 gives 3 + 11 + 2 = 16.
        const int baseline = (art.height - labelSize.height) / 2 + labelSize.ascent + kLabelDrop;
        DrawText(art.width + kLabelGap, baseline, font, hue, label, surface.Pixels(), surface.width,
                 GumpRect{0, 0, surface.width, surface.height});
    }
    Redraw();
}

CToggleControl::~CToggleControl() = default;

// Must be called after a change to the state or to an art number, since the picture is kept in the
// surface and not chosen while drawing.
void CToggleControl::Redraw() {
    if (surfaces.empty() || !surfaces[0].surface) return;
    GumpSurface& surface = *surfaces[0].surface;
    // 1. The box part is cleared; the label beside it stays.
    const GumpArtSize off = GumpArtSizeOf(artId);
    // At most one pixel wider than the art, so the clearing stops short of the label, which starts
    // 4 pixels past the art and is not drawn again. Without it the old art would show through the
    // transparent parts of the new one.
    const int boxWidth = EvenUp(off.width);
    if (boxWidth > 0 && off.height > 0) FillSurfaceRect(0, 0, boxWidth - 1, off.height - 1, 0, surface);
    // 2. The art for the state: hover look first, then disabled, then plain.
    int32_t art = 0;
    // `hoverOffArt` alone switches the hover look on for both states, so an owner that sets it
    // needs `hoverOnArt` too. This look also wins over the disabled one.
    if (hoverOffArt != 0 && hovered != 0) {
        art = isOn != 0 ? hoverOnArt : hoverOffArt;
    } else if (disabled != 0) {
        art = isOn != 0 ? disabledOnArt : disabledOffArt;
    } else {
        art = isOn != 0 ? onArt : artId;
    }
    DrawGumpArt(CopySpanTransparent, art, 0, 0, surface.Pixels(), surface.width, surface.height);
}

bool CToggleControl::HitTest(int px, int py) {
    const GumpSurface* surface = surfaces.empty() ? nullptr : surfaces[0].surface.get();
    if (surface == nullptr) return false;
    return px >= 0 && py >= 0 && px < surface->width && py < surface->height;
}

void CToggleControl::OnLeftDown(int px, int py) {
    if (parent != nullptr) parent->BringToFront(false);
    pressed = 1;
    pressX = px;
    pressY = py;
}

// The capture is given up even when the box is disabled. The flip and the repaint come before the
// parent is told, so it reads the new `isOn`.
void CToggleControl::OnLeftUp(int, int) {
    pressed = 0;
    SetMouseCaptureGump(nullptr);
    if (disabled != 0) return;
    isOn = isOn != 0 ? 0 : 1;
    Redraw();
    if (parent != nullptr) parent->OnChildKey(this);
}

void CToggleControl::OnRightUp(int px, int py) {
    SetMouseCaptureGump(nullptr);
    if (parent != nullptr) parent->OnRightUp(px, py);
}

void CToggleControl::OnMouseOver(int, int) {
    // This is called again while the pointer stays, so only the first call repaints. A disabled
    // box still takes the hover flag but leaves the cursor alone.
    if (hovered == 0) {
        hovered = 1;
        if (hoverOffArt != 0) Redraw();
    }
    if (disabled != 0) return;
    const GumpBoundary& boundary = GetGumpBoundary();
    boundary.setDefaultCursor(0);
}

void CToggleControl::OnMouseLeave() {
    if (hovered == 0) return;
    hovered = 0;
    if (hoverOffArt != 0) Redraw();
}
