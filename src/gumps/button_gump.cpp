// Buttons: faces, hit tests, the press, release and repeat rules with their callbacks, the blink cycle, and
// the labelled button's painted face.
#include "gumps/button_gump.h"

#include <algorithm>

#include "gumps/gump_boundary.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_text.h"
#include "gumps/mouse_input.h"
#include "gumps/panel_drawers.h"
#include "render/back_buffer.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"

namespace {

// The caption of a captioned button: bitmap font 1 in hue 902, two pixels below the centre.
constexpr int kCaptionFont = 1;
constexpr int kCaptionHue = 902;
constexpr int kCaptionDrop = 2;
// The label of a labelled button is measured and drawn in Unicode font 1; its line is 16 pixels.
constexpr int kLabelFont = 1;
constexpr int kLabelLine = 16;
constexpr int kPressedLabelDrop = 2;

/// The size of an art button: its normal art, or its pressed art when the normal one is 0.
GumpArtSize ButtonArtSize(int32_t normalArt, int32_t pressedArt) {
    return GumpArtSizeOf(normalArt != 0 ? normalArt : pressedArt);
}

int32_t HotAreaWidth(int32_t left, int32_t right) {
    const int32_t w = right - left + 1;
    return (w & 1) != 0 ? w + 1 : w;
}

void SetDefaultPointer() {
    const GumpBoundary& boundary = GetGumpBoundary();
    boundary.setDefaultCursor(0);
}

/// Keeps the Unicode font of the caller across a labelled button's drawing.
class UnicodeFontScope {
public:
    explicit UnicodeFontScope(int font) : saved_(GetUnicodeFont()) { SetUnicodeFont(font); }
    ~UnicodeFontScope() { SetUnicodeFont(saved_); }
    UnicodeFontScope(const UnicodeFontScope&) = delete;
    UnicodeFontScope& operator=(const UnicodeFontScope&) = delete;

private:
    int saved_;
};

}  // namespace

CButtonGump::CButtonGump(int32_t bx, int32_t by, CGump* /*parentGump*/, int32_t buttonKind, int32_t initialState,
                         ButtonCallback onAct, int32_t normalArt, int32_t pressedArtNumber, int32_t buttonPage)
    : CGump(bx, by, 0, nullptr, 2, ButtonArtSize(normalArt, pressedArtNumber).width,
            ButtonArtSize(normalArt, pressedArtNumber).height) {
    InitCommon(buttonKind, initialState, onAct, buttonPage);
    artId = normalArt;
    pressedArt = pressedArtNumber;
    pixelHitTest = 1;
}

CButtonGump::CButtonGump(int32_t left, int32_t top, int32_t right, int32_t bottom, CGump* /*parentGump*/,
                         int32_t buttonKind, int32_t initialState, ButtonCallback onAct, int32_t buttonPage)
    : CGump(left, top, 0, nullptr, 2, HotAreaWidth(left, right), bottom - top + 1) {
    InitCommon(buttonKind, initialState, onAct, buttonPage);
    artId = 0;
}

CButtonGump::CButtonGump(int32_t bx, int32_t by, int32_t w, CGump* /*parentGump*/, int32_t buttonKind,
                         int32_t initialState, ButtonCallback onAct, int32_t normalArt,
                         int32_t pressedArtNumber, const char* caption, int32_t buttonPage)
    : CGump(bx, by, 0, nullptr, 2, w, GumpArtHeight(normalArt)) {
    InitCommon(buttonKind, initialState, onAct, buttonPage);
    artId = normalArt;
    pressedArt = pressedArtNumber;
    prerendered = 1;
    pixelHitTest = 1;
    const int32_t faces[2] = {normalArt, pressedArtNumber};
    int textWidth = 0;
    int textHeight = 0;
    int ascent = 0;
    const bool measured = caption != nullptr && MeasureText(kCaptionFont, caption, &textWidth, &textHeight, &ascent);
    for (int slot = 0; slot < 2; ++slot) {
        MakeSurface(slot, width, height);
        GumpSurface& face = *surfaces[static_cast<size_t>(slot)].surface;
        DrawArtStrip(faces[slot], face);
        if (measured) {
            DrawText((width - textWidth) / 2, (height - textHeight) / 2 + ascent + kCaptionDrop, kCaptionFont,
                     kCaptionHue, caption, face.Pixels(), face.width, GumpRect{0, 0, face.width, face.height});
        }
    }
}

void CButtonGump::InitCommon(int32_t buttonKind, int32_t initialState, ButtonCallback onAct, int32_t buttonPage) {
    kindName = "Button gump";
    kind = buttonKind;
    currentSurface = initialState;
    callback = onAct;
    page = buttonPage;
}

CButtonGump::~CButtonGump() = default;

void CButtonGump::Act() {
    CGump* const owner = parent;
    if (hasButtonId != 0 && owner != nullptr) owner->commandId = buttonId;
    if (callback != nullptr) callback(owner);
}

void CButtonGump::Draw(const GumpRect& clip) {
    // 1. Not shown, or not on the parent's page.
    if (visible == 0) return;
    if (parent != nullptr && parent->minimized != 0 && page == 0) return;
    // 2. Inside the clip.
    int sx = 0;
    int sy = 0;
    LocalToScreen(this, sx, sy);
    if (!RectsIntersect(GumpRect{sx, sy, sx + width, sy + height}, clip)) return;
    uint16_t* const bits = GetGumpDrawBits();
    if (bits == nullptr) return;
    const int screenWidth = GetScreenWidth();
    const int screenHeight = GetScreenHeight();
    // 3. A ready-made face.
    if (prerendered != 0) {
        const GumpSurface* face = CurrentSurface();
        if (face != nullptr) {
            BlitSurfaceClipped(CopySpanTransparent, face->Pixels(), clip, face->width, face->height, sx, sy, bits,
                               screenWidth, screenHeight);
        }
        return;
    }
    // 4. One art: pressed, hovered, blinking or normal; greyed while disabled.
    int32_t art = 0;
    if (currentSurface == 1) {
        art = pressedArt;
    } else if (hovered != 0 && disabled == 0 && hoverArt != 0) {
        art = hoverArt;
    } else {
        art = blinkPhase == 1 && blinkArt != 0 ? blinkArt : artId;
    }
    if (art <= 0) return;
    SpanFunction span = CopySpanTransparent;
    if (disabled != 0) {
        SetSpanHueIndex(kDisabledHue - 1);
        span = HueTransparentSpan;
    }
    DrawGumpArtClipped(span, art, clip, sx, sy, bits, screenWidth, screenHeight);
}

bool CButtonGump::HitTest(int px, int py) {
    if (visible == 0 || px < 0 || py < 0 || px >= width || py >= height) return false;
    if (pixelHitTest != 0 && prerendered == 0) return GetGumpArtPixel(artId, px, py) != 0;
    return true;
}

void CButtonGump::OnLeftDown(int, int) {
    const GumpHandle self(this);
    // 1. The window comes to the front (not the mahjong text window) and its second command word clears.
    if (parent != nullptr) {
        if (!parent->IsMahjongTextGump()) parent->BringToFront(false);
        parent->commandWord2 = 0;
    }
    held = 1;
    if (disabled != 0) return;
    switch (kind) {
        case kPush:
            currentSurface = 1;
            break;
        case kRepeat: {
            currentSurface = 1;
            const GumpHandle window(parent);
            Act();
            if (self.Get() != nullptr && window.Get() != nullptr) repeatDelay = kRepeatDelay;
            break;
        }
        default:
            break;  // a toggle changes on the release
    }
}

void CButtonGump::OnLeftUp(int, int) {
    const GumpHandle self(this);
    // 2. The capture goes in any case.
    held = 0;
    SetMouseCaptureGump(nullptr);
    if (parent != nullptr) parent->commandWord2 = 0;
    if (disabled != 0) return;
    switch (kind) {
        case kPush:
            currentSurface = 0;
            Act();
            break;
        case kToggle: {
            currentSurface = 1 - currentSurface;
            const GumpHandle window(parent);
            Act();
            if (self.Get() != nullptr && window.Get() != nullptr) window.Get()->OnChildKey(this);
            break;
        }
        default:
            currentSurface = 0;  // a repeat button stops without acting
            break;
    }
}

void CButtonGump::OnRightDown(int px, int py) {
    if (parent != nullptr) parent->OnRightDown(px, py);
}

void CButtonGump::OnRightUp(int px, int py) {
    if (parent != nullptr) parent->OnRightUp(px, py);
}

void CButtonGump::OnMouseOver(int, int) {
    hovered = 1;
    SetDefaultPointer();
}

void CButtonGump::OnMouseLeave() { hovered = 0; }

void CButtonGump::OnMouseMove(int, int) {}

void CButtonGump::OnHover() {
    // 3. A held repeat button counts its delay down, then acts on every call.
    if (kind != kRepeat || held == 0 || disabled != 0) return;
    if (repeatDelay > 0) {
        --repeatDelay;
        return;
    }
    Act();
}

void CButtonGump::Tick() {
    ++blinkCounter;
    blinkPhase = blinkCounter > blinkOffTicks ? 1 : 0;
    if (blinkCounter > blinkOffTicks + blinkOnTicks) blinkCounter = 0;
}

// ---- The labelled button ----

CButtonGumpLabeled::CButtonGumpLabeled(int32_t bx, int32_t by, CGump* parentGump, int32_t buttonKind,
                                       int32_t initialState, ButtonCallback onAct, int32_t normalArt,
                                       int32_t pressedArtNumber, int32_t buttonPage)
    : CButtonGump(bx, by, parentGump, buttonKind, initialState, onAct, normalArt, pressedArtNumber, buttonPage) {
    int w = 0;
    int h = 0;
    GetGumpArtSize(normalArt, &w, &h);
    MakeSurface(0, w, h);
    blinkOnTicks = 5;
}

CButtonGumpLabeled::~CButtonGumpLabeled() = default;

void CButtonGumpLabeled::SetLabel(const char16_t* text) {
    label = text;
    int textWidth = 0;
    {
        UnicodeFontScope font(kLabelFont);
        textWidth = GetUnicodeTextWidth(label.c_str());
    }
    labelX = std::max((width - textWidth) / 2, 0);
    labelY = (height - kLabelLine) / 2;
    labelY = labelY < 2 ? 0 : labelY - 1;
    drawnState = 0;  // the face shows the new label on its next draw
}

void CButtonGumpLabeled::SetLabelFromCliloc(uint32_t number) {
    CWideString text;
    GumpText::LocalisedText(number, text);
    SetLabel(text.c_str());
}

void CButtonGumpLabeled::SetLabelHue(int32_t colour) {
    labelColour = colour;
    drawnState = 0;
}

void CButtonGumpLabeled::Tick() {
    if (blinkArt == 0) {
        // Held at the end of the off part, so that enabling the blink lights the next tick.
        blinkCounter = blinkOffTicks;
        blinkPhase = 0;
        return;
    }
    ++blinkCounter;
    const int32_t limit = blinkPhase == 0 ? blinkOffTicks : blinkOnTicks;
    if (blinkCounter > limit) {
        blinkPhase = 1 - blinkPhase;
        blinkCounter = 1;
    }
}

void CButtonGumpLabeled::Draw(const GumpRect& clip) {
    // 1. Nothing without a face; the caller's Unicode font comes back on every way out.
    GumpSurface* face = surfaces.empty() ? nullptr : surfaces[0].surface.get();
    if (visible == 0 || face == nullptr || face->pixels.empty()) return;
    UnicodeFontScope font(kLabelFont);
    // 2. The tick, then the clip.
    Tick();
    int sx = 0;
    int sy = 0;
    LocalToScreen(this, sx, sy);
    if (!RectsIntersect(GumpRect{sx, sy, sx + width, sy + height}, clip)) return;
    // 3. The face is painted again only when another one is wanted.
    uint8_t wanted = 1;
    if (currentSurface == 1) {
        wanted = 3;
    } else if ((hovered != 0 || blinkPhase == 1) && hoverArt != 0) {
        wanted = 2;
    }
    if (wanted != drawnState) {
        const int32_t art = wanted == 3 ? pressedArt : wanted == 2 ? hoverArt : artId;
        if (art > 0) {
            std::fill(face->pixels.begin(), face->pixels.end(), uint16_t{0});
            DrawGumpArt(CopySpanTransparent, art, 0, 0, face->Pixels(), face->width, face->height);
            const uint16_t colour = wanted == 1 ? static_cast<uint16_t>(labelColour) : kHighlightColour;
            const int dy = wanted == 3 ? kPressedLabelDrop : 0;
            DrawUnicodeText(face->Pixels(), face->width, label.c_str(), labelX, labelY + dy, colour,
                                      GumpRect{0, 0, face->width, face->height});
        }
        drawnState = wanted;
    }
    // 4. The face into the back buffer.
    uint16_t* const bits = GetGumpDrawBits();
    if (bits == nullptr) return;
    BlitSurfaceClipped(CopySpanTransparent, face->Pixels(), clip, face->width, face->height, sx, sy, bits,
                       GetScreenWidth(), GetScreenHeight());
}

CButtonGump* AttachPushButton(CGump* window, int x, int y, int32_t upArt, int32_t pressedArt,
                              int32_t hoverArt, ButtonCallback action, int32_t tooltip) {
    auto* button = new CButtonGump(x, y, window, CButtonGump::kPush, 0, action, upArt, pressedArt, 0);
    button->hoverArt = hoverArt;
    button->tooltipId = tooltip;
    CGump::Attach(button, window);
    return button;
}
