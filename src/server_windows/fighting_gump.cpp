// The fighting-style window: layout, the mode pair, sliders and nudges, apply, and the mouse.
#include "server_windows/fighting_gump.h"

#include <algorithm>
#include <cstdlib>

#include "gumps/button_gump.h"
#include "gumps/double_click_time.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "net/fighting_style.h"
#include "net/packet_codec.h"
#include "net/play_requests.h"
#include "platform/clock.h"
#include "render/spans.h"
#include "render/text/gump_art.h"
#include "world/player.h"
#include "server_windows/window_moves.h"

namespace {

// The position is in the window's own coordinates, followed by the gump art for the idle, pressed
// and hovered button.
struct ArtButton {
    int32_t x, y, normal, pressed, hover;
};
constexpr ArtButton kSlidersButton = {151, 64, 2111, 2112, 2113};
constexpr ArtButton kPlainButton = {85, 64, 2114, 2115, 2116};
constexpr ArtButton kCloseButton = {25, 177, 2119, 2120, 2121};
constexpr ArtButton kApplyButton = {88, 178, 2122, 2123, 2124};
constexpr ArtButton kPlainChoiceButton = {151, 177, 2125, 2126, 2127};
constexpr ArtButton kOkButton = {213, 177, 2128, 2129, 2130};
constexpr int32_t kThumbArt = 2117;
constexpr int32_t kThumbHoverArt = 2118;
constexpr int32_t kSliderX = 92;
constexpr int32_t kSliderOneY = 107;
constexpr int32_t kSliderTwoY = 150;
constexpr int32_t kTrackEnd = 197;
// An area that shows no art of its own; it lies over arrows or marks already painted in the
// window's picture.
struct HotArea {
    int32_t left, top, right, bottom;
};
constexpr HotArea kMinimizeArea = {254, 20, 277, 44};
// Left then right for slider one, then the same for slider two; the constructor pairs them with
// their callbacks by index. They flank the track: the left ones end at x 91, just before it starts
// at 92, and the right ones begin at 198, just past its end at 197.
constexpr HotArea kNudges[4] = {{81, 108, 91, 121}, {198, 108, 206, 121}, {81, 150, 91, 164}, {198, 150, 206, 164}};
constexpr int32_t kDragDistance = 4;
/// Where `OpenFightingStyleGump` makes the window.
constexpr int32_t kOpenX = 100;
constexpr int32_t kOpenY = 100;

// Program lifetime: the one window.
CFightingGump* g_fightingGump = nullptr;

// The validity test comes before the virtual call, so a pointer to a window that is already gone
// is not called through. Null, invalid and foreign windows give null, which the callbacks treat as
// nothing to do.
CFightingGump* AsFighting(CGump* window) {
    if (window == nullptr || !IsValidObject(window) || !window->IsFightingGump()) return nullptr;
    return dynamic_cast<CFightingGump*>(window);
}

// The hover art is set after construction because the constructor takes only the idle and pressed
// art. With a null action, as for the mode pair, the window learns of a click through OnChildKey
// instead.
CButtonGump* AttachArtButton(CGump* window, const ArtButton& b, int32_t kind, ButtonCallback action) {
    auto* button = new CButtonGump(b.x, b.y, window, kind, 0, action, b.normal, b.pressed, 0);
    button->hoverArt = b.hover;
    CGump::Attach(button, window);
    return button;
}

void AttachHotArea(CGump* window, const HotArea& a, int32_t kind, ButtonCallback action) {
    auto* area = new CButtonGump(a.left, a.top, a.right, a.bottom, window, kind, 0, action, 0);
    CGump::Attach(area, window);
}

// HitTest and ChildAt go by the minimized flag while currentSurface names the picture, so the two
// change together; OpenFightingStyleGump undoes both.
void MinimizeFighting(CGump* window) {
    if (CFightingGump* fighting = AsFighting(window)) {
        fighting->Minimize();
        fighting->currentSurface = 1;
    }
}

// Closes without Apply: slider and mode changes not yet applied are dropped.
void CloseFighting(CGump* window) {
    if (CFightingGump* fighting = AsFighting(window)) delete fighting;
}

void NudgeSlider(CGump* window, bool second, int32_t dx) {
    CFightingGump* fighting = AsFighting(window);
    if (fighting == nullptr) return;
    CFightingSlider* slider = second ? fighting->sliderTwo : fighting->sliderOne;
    if (slider != nullptr) slider->Nudge(dx);
}

void DrawArtSurface(GumpSurface* surface, int32_t art) {
    if (surface != nullptr) DrawGumpArt(CopySpanTransparent, art, 0, 0, surface->Pixels(), surface->width, surface->height);
}

}  // namespace

// ---- The slider ----

CFightingSlider::CFightingSlider(int32_t tx, int32_t ty, int32_t trackEnd, CGump* parentGump, int32_t art)
    : CThumbGump(tx, ty, false, trackEnd, parentGump, art) {
    // Until the first Place the thumb counts as placed at 0, so Value gives 0.
    placedX = x;
}

// placedX is taken after SetPosition, since it must hold the pixel the thumb really landed on;
// Value compares against it. Out-of-range input is clamped, so a stored byte of 255 places at 100.
void CFightingSlider::Place(int32_t percent) {
    placedPercent = std::clamp(percent, 0, 100);
    SetPosition(placedPercent, 100);
    placedX = x;
}

// On a track 105 pixels long, 33 % lands 34 pixels in, and 34 x 100 / 105 would read 32; the
// placedX test returns 33 instead, so opening and applying without a move does not shift the
// stored value. One nudge right gives 35 pixels, which also reads 33. A thumb moved back to its
// placed pixel gives the placed percentage again.
int32_t CFightingSlider::Value() const {
    if (maxX - minX <= 0) return 0;
    if (x == placedX) return placedPercent;
    return std::clamp((x - minX) * 100 / (maxX - minX), 0, 100);
}

// Only the sign of dx counts. placedX is left alone, so after a step Value works from the pixel.
void CFightingSlider::Nudge(int32_t dx) {
    if (enabled == 0) return;
    if (dx < 0 && x > minX) --x;
    if (dx > 0 && x < maxX) ++x;
}

void CFightingSlider::OnLeftDown(int px, int py) {
    if (enabled != 0) CThumbGump::OnLeftDown(px, py);
}

void CFightingSlider::OnMouseMove(int px, int py) {
    if (enabled != 0) CThumbGump::OnMouseMove(px, py);
}

// ---- The window ----

CFightingGump::CFightingGump(int32_t gx, int32_t gy)
    : CGump(gx, gy, 0, nullptr, 2, std::max(GumpArtWidth(kArt), 1), std::max(GumpArtHeight(kArt), 1)) {
    // Art without a size still gives surfaces of at least 1 x 1.
    kindName = "fightingstyle gump";
    // 1. The two pictures.
    MakeSurface(0, width, height);
    DrawArtSurface(surfaces[0].surface.get(), kArt);
    minimizedWidth = std::max(GumpArtWidth(kMinimizedArt), 1);
    minimizedHeight = std::max(GumpArtHeight(kMinimizedArt), 1);
    MakeSurface(1, minimizedWidth, minimizedHeight);
    DrawArtSurface(surfaces[1].surface.get(), kMinimizedArt);
    // 2. The mode pair, from the stored mode.
    const uint8_t* style = GetFightingStyleBytes();
    slidersButton = AttachArtButton(this, kSlidersButton, CButtonGump::kToggle, nullptr);
    plainButton = AttachArtButton(this, kPlainButton, CButtonGump::kToggle, nullptr);
    // 3. The sliders from the stored percentages, and their nudges.
    sliderOne = new CFightingSlider(kSliderX, kSliderOneY, kTrackEnd, this, kThumbArt);
    sliderTwo = new CFightingSlider(kSliderX, kSliderTwoY, kTrackEnd, this, kThumbArt);
    for (CFightingSlider* slider : {sliderOne, sliderTwo}) {
        slider->hoverArt = kThumbHoverArt;
        CGump::Attach(slider, this);
    }
    // Place works whether or not the slider is enabled, so the percentages are set even when the
    // plain mode is about to switch the sliders off.
    sliderOne->Place(style[1]);
    sliderTwo->Place(style[2]);
    AttachHotArea(this, kNudges[0], CButtonGump::kRepeat, OnFightingSlider1Left);
    AttachHotArea(this, kNudges[1], CButtonGump::kRepeat, OnFightingSlider1Right);
    AttachHotArea(this, kNudges[2], CButtonGump::kRepeat, OnFightingSlider2Left);
    AttachHotArea(this, kNudges[3], CButtonGump::kRepeat, OnFightingSlider2Right);
    // This must follow the creation of both buttons and both sliders, because ChooseMode writes to
    // all four. A stored mode other than 1 counts as the plain style.
    ChooseMode(style[0] == 1 ? slidersButton : plainButton);
    // 4. Minimise, close, apply, the plain style, apply and close.
    AttachHotArea(this, kMinimizeArea, CButtonGump::kPush, MinimizeFighting);
    AttachArtButton(this, kCloseButton, CButtonGump::kPush, CloseFighting);
    AttachArtButton(this, kApplyButton, CButtonGump::kPush, OnFightingApply);
    AttachArtButton(this, kPlainChoiceButton, CButtonGump::kPush, OnFightingFirstStyle);
    AttachArtButton(this, kOkButton, CButtonGump::kPush, OnFightingOk);
    // 5. The one window: a predecessor stays open but is no longer the one.
    g_fightingGump = this;
}

// A second window made directly takes over the global while the first stays open; the test keeps
// the older one's end from clearing the pointer to the newer.
CFightingGump::~CFightingGump() {
    if (g_fightingGump == this) g_fightingGump = nullptr;
}

bool CFightingGump::SlidersChosen() const { return slidersButton != nullptr && slidersButton->currentSurface != 0; }

// A button that is not one of the pair changes nothing. The surfaces are set before SlidersChosen
// is asked, as it reads them. Sliders that are switched off keep their positions.
void CFightingGump::ChooseMode(CButtonGump* button) {
    if (button != slidersButton && button != plainButton) return;
    slidersButton->currentSurface = button == slidersButton ? 1 : 0;
    plainButton->currentSurface = button == plainButton ? 1 : 0;
    const int32_t enabled = SlidersChosen() ? 1 : 0;
    sliderOne->enabled = enabled;
    sliderTwo->enabled = enabled;
}

// The slider values are stored and sent in either mode, so going back to the sliders later finds
// the percentages again. The packet is built from the stored bytes, after they are set; with no
// player the war flag is 0.
void CFightingGump::Apply() {
    const uint8_t mode = SlidersChosen() ? 1 : 0;
    SetFightingStyleBytes(mode, static_cast<uint8_t>(sliderOne->Value()), static_cast<uint8_t>(sliderTwo->Value()));
    const uint8_t warFlag = g_player != nullptr && g_player->warMode != 0 ? 1 : 0;
    PacketBuffer<8> packet;
    BuildWarModePacket(packet, warFlag, GetFightingStyleBytes());
    SendPacket(packet);
}

void CFightingGump::OnChildKey(CGump* child) {
    // A toggle flips on its release: the one that was on and is clicked again stays on.
    if (child == slidersButton || child == plainButton) ChooseMode(static_cast<CButtonGump*>(child));
}

void CFightingGump::Draw(const GumpRect& clip) { DrawRestoredOrMinimized(clip); }

// Pixels of value 0 are outside the window, so a click on a transparent corner falls through to
// what lies behind.
bool CFightingGump::HitTest(int px, int py) {
    const size_t slot = minimized != 0 ? 1 : 0;
    const GumpSurface* surface = surfaces.size() > slot ? surfaces[slot].surface.get() : nullptr;
    if (surface == nullptr || px < 0 || py < 0 || px >= surface->width || py >= surface->height) return false;
    return surface->At(px, py) != 0;
}

// Minimised, the children are passed over; otherwise the buttons and sliders of the full picture
// would still take clicks over the small one.
CGump* CFightingGump::ChildAt(int px, int py, const CGump* excluded) {
    if (minimized != 0) return this != excluded && HitTest(px, py) ? this : nullptr;
    return CGump::ChildAt(px, py, excluded);
}

// A second press within the double-click time makes clickState 2; a later one, or a third press,
// starts again at 1 with a new time. The unsigned difference survives the tick counter's wrap:
// from 0xFFFFFFF0 to 0x10 is 32 ms.
void CFightingGump::OnLeftDown(int px, int py) {
    BringToFront(false);
    pressX = px;
    pressY = py;
    pressed = 1;
    const uint32_t now = Platform::TickMs();
    if (clickState == 1 && now - pressTime <= kDoubleClickTimeMs) {
        clickState = 2;
    } else {
        clickState = 1;
        pressTime = now;
    }
}

// Forgets a single press once it is too old to become a double click. OnLeftDown checks the time
// itself, so it does not depend on this running.
void CFightingGump::OnHover() {
    if (clickState == 1 && Platform::TickMs() - pressTime > kDoubleClickTimeMs) clickState = 0;
}

void CFightingGump::OnMouseMove(int px, int py) {
    if (pressed == 0) return;
    DragPressedWindow(*this, px, py, kDragDistance, dragging, clickState);
}

void CFightingGump::OnLeftUp(int, int) {
    ReleasePressedWindow(*this, pressed, dragging, clickState);
}

// A right click closes without applying. The capture is released first, while the window still
// exists.
void CFightingGump::OnRightUp(int, int) {
    ReleaseCaptureIfGump(this);
    delete this;  // the pointer routing tests the gump's liveness after this call
}

CFightingGump* GetFightingGump() { return g_fightingGump; }

CGump* OpenFightingStyleGump() {
    if (CFightingGump* open = g_fightingGump) {
        if (open->minimized != 0) {
            open->Maximize();
            open->currentSurface = 0;
        }
        open->BringToFront(false);
        return open;
    }
    auto* window = new CFightingGump(kOpenX, kOpenY);
    CGump::Attach(window, nullptr);
    return window;
}

// Reusing the open window keeps to one at a time, since constructing another would take over the
// global and leave the first open.
CGump* CreateDesktopFightingGump(int32_t x, int32_t y) {
    CFightingGump* window = g_fightingGump;
    if (window == nullptr) {
        window = new CFightingGump(x, y);
        CGump::Attach(window, nullptr);
    }
    return window;
}

// ---- The buttons ----

void OnFightingApply(CGump* window) {
    if (CFightingGump* fighting = AsFighting(window)) fighting->Apply();
}

// Apply must come first, as it reads the sliders and buttons of the window; after the delete the
// window pointer is dead.
void OnFightingOk(CGump* window) {
    CFightingGump* fighting = AsFighting(window);
    if (fighting == nullptr) return;
    fighting->Apply();
    delete fighting;
}

// Only switches the pair, as a click on the plain button would; nothing is stored or sent until an
// apply.
void OnFightingFirstStyle(CGump* window) {
    CFightingGump* fighting = AsFighting(window);
    if (fighting != nullptr) fighting->ChooseMode(fighting->plainButton);
}

// A button's callback receives only the window, so each nudge area has its own function to say
// which slider and which way.
void OnFightingSlider1Left(CGump* window) { NudgeSlider(window, false, -1); }
void OnFightingSlider1Right(CGump* window) { NudgeSlider(window, false, 1); }
void OnFightingSlider2Left(CGump* window) { NudgeSlider(window, true, -1); }
void OnFightingSlider2Right(CGump* window) { NudgeSlider(window, true, 1); }
