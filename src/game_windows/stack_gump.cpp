// The amount splitter: its background, text and caret, the slider and the OK button, typing, dragging,
// accepting and the commit when the focus leaves it.
#include "game_windows/stack_gump.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "assets/legacy/allocation.h"
#include "gumps/button_gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "gumps/thumb_gump.h"
#include "render/spans.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"
#include "world/item.h"
#include "world/object_lists.h"
#include "world/object_actions.h"

namespace {

constexpr uint32_t kBackspace = 8;
constexpr uint32_t kEnter = 13;

std::string Decimal(int32_t value) {
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%d", value);
    return digits;
}

/// The text's value; the text holds at most one digit more than the largest amount, so it fits 64 bits.
int64_t ValueOf(const std::string& text) { return text.empty() ? 0 : std::strtoll(text.c_str(), nullptr, 10); }

/// The OK button's action: the window accepts.
void OnStackOk(CGump* window) {
    if (window != nullptr && IsValidObject(window) && window->IsStackGump()) static_cast<CStackGump*>(window)->Accept();
}

}  // namespace

CStackGump::CStackGump(int32_t gx, int32_t gy, CItem* item)
    : CGump(gx, gy, 0, nullptr, 1, GumpStride(GumpArtWidth(kBackgroundArt)), GumpArtHeight(kBackgroundArt)) {
    // 1. The kind and the background's surface (its width raised to a multiple of 8).
    kindName = "stack gump";
    artId = kBackgroundArt;
    MakeSurface(0, width, height);
    // 2. The amounts: the item's whole stack, or 0 of 1 without an item. The window keeps the serial and
    // gives the item its back-link.
    if (item != nullptr) {
        itemSerial = item->serial;
        ownerSerial = item->serial;
        amount = maxAmount = item->amount;
        item->attachedGump1 = this;
    } else {
        amount = 0;
        maxAmount = 1;
    }
    amountText = Decimal(amount);
    typed = 0;
    // 3. The keyboard focus, and the picture.
    SetFocusGump(this);
    Redraw();
    // 4. The slider, placed for the amount.
    slider = new CThumbGump(kThumbX, kThumbY, false, kTrackEnd, this, kThumbArt);
    slider->hoverArt = static_cast<uint16_t>(kThumbHoverArt);
    Attach(slider, this);
    PlaceSlider();
    // 5. The OK button.
    okButton = AttachPushButton(this, kOkX, kOkY, kOkArt, kOkPressedArt, kOkHoverArt, OnStackOk);
}

CStackGump::~CStackGump() {
    // Only an item that still exists has a back-link to clear.
    if (CItem* item = LiveItem(); item != nullptr && item->attachedGump1 == this) item->attachedGump1 = nullptr;
}

CItem* CStackGump::LiveItem() const { return itemSerial != 0 ? FindObjBySerial(itemSerial) : nullptr; }

void CStackGump::PlaceSlider() {
    if (slider != nullptr) slider->SetPosition(amount, maxAmount);
}

void CStackGump::Redraw() {
    if (surfaces.empty() || !surfaces[0].surface) return;
    GumpSurface& surface = *surfaces[0].surface;
    std::fill(surface.pixels.begin(), surface.pixels.end(), uint16_t{0});
    // 1. The background.
    DrawGumpArt(CopySpanTransparent, kBackgroundArt, 0, 0, surface.Pixels(), surface.width, surface.height);
    // 2.-3. The amount and, with the focus, the caret after it, on one line whose top is at y 42.
    int textWidth = 0;
    int textHeight = 0;
    int ascent = 0;
    MeasureText(kTextFont, amountText.empty() ? "0" : amountText.c_str(), &textWidth, &textHeight, &ascent);
    const int baseline = kTextTop + ascent;
    const GumpRect clip{0, 0, surface.width, surface.height};
    int shownWidth = 0;
    if (!amountText.empty()) {
        DrawText(kTextX, baseline, kTextFont, kTextHue, amountText.c_str(), surface.Pixels(), surface.width, clip);
        MeasureText(kTextFont, amountText.c_str(), &shownWidth, &textHeight, &ascent);
    }
    if (FocusGump == this)
        DrawText(kCaretX + shownWidth, baseline, kTextFont, kTextHue, "_", surface.Pixels(), surface.width, clip);
}

void CStackGump::OnKey(uint32_t code) {
    if (code == kEnter) {
        Accept();
        return;
    }
    const bool digit = code >= '0' && code <= '9';
    if (!digit && code != kBackspace) return;
    // The first key replaces the text.
    if (typed == 0) {
        typed = 1;
        amountText.clear();
    }
    if (code == kBackspace) {
        if (!amountText.empty()) amountText.pop_back();
    } else if (!(code == '0' && amountText.empty())) {
        amountText += static_cast<char>(code);
        if (ValueOf(amountText) > maxAmount) amountText.pop_back();
    }
    amount = static_cast<int32_t>(ValueOf(amountText));
    Redraw();
    PlaceSlider();
}

void CStackGump::OnThumbMoved(int position, int range, CGump*) {
    amount = range > 0 ? static_cast<int32_t>(int64_t{position} * maxAmount / range) : 0;
    amountText = Decimal(amount);
    Redraw();
}

void CStackGump::Accept() {
    // 1. What to take, and of what: the item while it still exists (a server object).
    const int32_t taken = amount;
    CItem* const item = LiveItem();
    // 2. The window closes as by a right click (it is gone after this line).
    OnRightUp(0, 0);
    // 3. The pick-up.
    if (item != nullptr && item->IsDynamic() && taken != 0) PickUpObject(item, taken);
}

void CStackGump::CommitAmount() {
    amount = static_cast<int32_t>(ValueOf(amountText));
    Redraw();
    PlaceSlider();
}

void CStackGump::Draw(const GumpRect& clip) { CGump::Draw(clip); }

bool CStackGump::HitTest(int px, int py) { return px >= 0 && py >= 0 && px < width && py < height; }

void CStackGump::OnLeftDown(int px, int py) {
    pressed = 1;
    pressX = px;
    pressY = py;
    BringToFront(false);
    SetFocusGump(this);
    Redraw();
}

void CStackGump::OnLeftUp(int, int) {
    pressed = 0;
    SetMouseCaptureGump(nullptr);
}

void CStackGump::OnRightUp(int, int) {
    SetMouseCaptureGump(nullptr);
    delete this;
}

void CStackGump::OnMouseOver(int, int) {
    const GumpBoundary& boundary = GetGumpBoundary();
    boundary.setDefaultCursor(0);
}

void CStackGump::OnMouseMove(int px, int py) {
    if (pressed == 0) return;
    GumpRect area;
    MoveClamped(this, px - pressX, py - pressY, true, &area, true);
}

void CommitStackGumpAmount(CGump* gump) {
    if (gump == nullptr || !IsValidObject(gump) || !gump->IsStackGump()) return;
    static_cast<CStackGump*>(gump)->CommitAmount();
}

CGump* OpenStackGump(CObj* object, int32_t x, int32_t y) {
    CItem* item = object != nullptr && IsValidObject(object) && object->IsDynamic() ? static_cast<CItem*>(object)
                                                                                    : nullptr;
    auto* window = new CStackGump(x, y, item);
    CGump::Attach(window, nullptr);
    window->pressed = 1;
    window->pressX = window->width / 2;
    window->pressY = window->height / 2;
    SetMouseCaptureGump(window);
    return window;
}
