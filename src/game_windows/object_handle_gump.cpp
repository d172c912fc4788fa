// CObjectHandleGump: construction, text, placement, drawing and the mouse.
#include "game_windows/object_handle_gump.h"

#include <cstdlib>

#include "game_windows/map_gump.h"
#include "gumps/double_click_time.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "gumps/object_handles.h"
#include "gumps/context_menu.h"
#include "net/packet_codec.h"
#include "net/target_cursor.h"
#include "net/world_requests.h"
#include "platform/clock.h"
#include "render/cursor.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "render/text/surface.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/mobile_draw.h"
#include "world/object_lists.h"
#include "world/object_names.h"
#include "world/property_cache.h"
#include "world/world_boundary.h"

namespace {

/// The cursor of a target cursor that is up.
constexpr int kTargetCursor = 19;
constexpr int kAutomaticCursor = 0;
/// The text keeps this many pixels of the plate's width free; a text shorter than this many characters is
/// never cut.
constexpr int kTextMargin = 5;
constexpr size_t kShortestCut = 5;
constexpr char16_t kEllipsis[] = u"...";

CItem* ObjectOf(uint32_t serial) { return serial != 0 ? FindObjBySerial(serial) : nullptr; }

bool TargetCursorShown() { return GetCurrentCursorType() == kTargetCursor; }

std::u16string Widen(const char* text) {
    std::u16string wide;
    for (const char* c = text; c != nullptr && *c != '\0'; ++c) wide.push_back(static_cast<unsigned char>(*c));
    return wide;
}

std::u16string FromWide(const CWideString& text) {
    const char16_t* units = text.c_str();
    return units != nullptr ? std::u16string(units) : std::u16string();
}

int TextWidth(const std::u16string& text) {
    int width = 0;
    int height = 0;
    int top = 0;
    MeasureUnicodeText(text.c_str(), &width, &height, &top);
    return width;
}

}  // namespace

bool ObjectRectMeetsView(const CObj& object) {
    const WorldRect& rect = object.screenRect;
    return rect.right >= ViewCorner.x && rect.left <= ViewCorner.x + GetGameViewWidth() &&
           rect.bottom >= ViewCorner.y && rect.top <= ViewCorner.y + GetGameViewHeight();
}

CObjectHandleGump::CObjectHandleGump(CObj* object) : CGump(0, 0, 0, nullptr, 1, kWidth, kHeight) {
    kindName = "object handle gump";
    // 1. The serial, a clear click state, the surface and the object's back reference.
    CItem* item = object != nullptr && object->IsDynamic() ? static_cast<CItem*>(object) : nullptr;
    serial = item != nullptr ? item->serial : 0;
    // Windows that look for the object by serial (a dropped item's target) read the base's field.
    ownerSerial = serial;
    MakeSurface(0, kWidth, kHeight);
    if (item != nullptr) item->namePlate = this;
    // 2. The frame in hue 0.
    DrawFrame(0);
    if (item == nullptr) return;
    if (item->IsMobile()) {
        // 3. A mobile's name comes with the name reply; its frame takes its notoriety hue.
        body = item->graphic;
        PacketBuffer<16> request;
        BuildNameRequestPacket(request, serial);
        SendPacket(request);
        DrawFrame(GetNotorietyHue(static_cast<CMobile*>(item)));
        return;
    }
    // 4. Another object: its property-list title, else its display name, else its tile-data name.
    std::u16string text = FromWide(GetObjectTitleMarkup(serial, false));
    if (text.empty()) text = FromWide(GetDisplayName(*item));
    if (text.empty()) text = Widen(item->GetTileName());
    SetTextWide(text);
}

CObjectHandleGump::~CObjectHandleGump() {
    // The object is looked up again: it may have gone, or another plate may have taken its place.
    if (CItem* item = ObjectOf(serial); item != nullptr && item->namePlate == this) item->namePlate = nullptr;
    ForgetObjectHandleGump(serial, this);
}

void CObjectHandleGump::DrawFrame(int32_t hue) {
    frameHue_ = hue;
    int32_t arts[9];
    for (int i = 0; i < 9; ++i) arts[i] = kFrameArt + i;
    CGump::DrawArtToSurface(this, 0, 0, width, height, arts, true, hue, 0);
}

void CObjectHandleGump::SetText(const char* text) { SetTextWide(Widen(text)); }

void CObjectHandleGump::SetTextWide(const std::u16string& text) {
    const int savedFont = GetUnicodeFont();
    SetUnicodeFont(kTextFont);
    // 1. Cut one character at a time, the end becoming "...", while too wide and long enough to cut.
    std::u16string shown = text;
    while (TextWidth(shown) > width - kTextMargin && shown.size() >= kShortestCut) {
        shown.pop_back();
        shown.replace(shown.size() - 3, 3, kEllipsis);
    }
    text_ = shown;
    // 2. A fresh frame, then the text centred on it.
    DrawFrame(frameHue_);
    int textWidth = 0;
    int lineHeight = 0;
    int top = 0;
    MeasureUnicodeText(shown.c_str(), &textWidth, &lineHeight, &top);
    GumpSurface* surface = CurrentSurface();
    if (surface != nullptr) {
        DrawUnicodeText(surface->Pixels(), surface->width, shown.c_str(), (width - textWidth) / 2,
                        (height - lineHeight) / 2 + 1, kTextColour, GumpRect{0, 0, width, height});
    }
    SetUnicodeFont(savedFont);
}

void CObjectHandleGump::PlaceOverObject(bool force) {
    // 1. A plate under the pointer stays where it is.
    if (HoverGump == this) return;
    // 2. A missing object: nothing.
    CItem* item = ObjectOf(serial);
    if (item == nullptr) return;
    // 3. A mobile moves when told to or when its body changed.
    if (item->IsMobile()) {
        if (!force && body == item->graphic) return;
        body = item->graphic;
    }
    // 4. Centred above the rectangle while it is in view; otherwise the plate ends (after the walk).
    if (!ObjectRectMeetsView(*item)) {
        DestroyObjectHandleLater(this);
        return;
    }
    const WorldRect& rect = item->screenRect;
    const int viewX = (rect.left + rect.right) / 2 - kWidth / 2 - ViewCorner.x;
    const int viewY = rect.top - kHeight - ViewCorner.y;
    // The world view gump lies at the game view's origin: its local points are view points.
    CGump::MoveTo(this, viewX + GameViewPos.x, viewY + GameViewPos.y, true, nullptr, true);
}

void CObjectHandleGump::Draw(const GumpRect& clip) {
    const CItem* item = ObjectOf(serial);
    if (item == nullptr || !ObjectRectMeetsView(*item)) {
        DestroyObjectHandleLater(this);
        return;
    }
    CGump::Draw(clip);
}

void CObjectHandleGump::OnLeftDown(int px, int py) {
    leftDown = 1;
    if (clickState == 1) {
        clickState = 2;
    } else {
        clickState = 1;
        clickTime = Platform::TickMs();
    }
    pressX_ = px;
    pressY_ = py;
}

void CObjectHandleGump::OnMouseMove(int px, int py) {
    if (leftDown == 0 || clickState <= 0) return;
    if (std::abs(px - pressX_) <= kDragDistance && std::abs(py - pressY_) <= kDragDistance) return;
    CItem* item = ObjectOf(serial);
    if (item == nullptr) {
        delete this;  // the pointer routing checks the capture's liveness after this call
        return;
    }
    dragged = 1;
    clickState = 0;
    DragObjectFromWorldView(item);
}

void CObjectHandleGump::OnHover() {
    if (clickState != 1 || Platform::TickMs() - clickTime <= kDoubleClickTimeMs) return;
    clickState = 0;
    if (leftDown != 0) {
        dragged = 1;  // held past the time: no drag starts until the pointer moves
    } else {
        ClickAction();
    }
}

void CObjectHandleGump::OnLeftUp(int, int) {
    const GumpHandle self(this);
    BringToFront(false);
    leftDown = 0;
    if (dragged != 0) {
        dragged = 0;
        clickState = 0;
    } else if (clickState == 2) {
        clickState = 0;
        CItem* item = ObjectOf(serial);
        if (item == nullptr) {
            delete this;
            return;
        }
        DoubleClickWorldObject(item);
        if (self.Get() == nullptr) return;
    } else if (clickState == 0 || TargetCursorShown()) {
        clickState = 0;
        ClickAction();
        if (self.Get() == nullptr) return;
    }
    ReleaseCaptureIfGump(this);
}

void CObjectHandleGump::ClickAction() {
    CItem* item = ObjectOf(serial);
    if (item == nullptr) return;
    if (TargetCursorShown()) {
        TargetWithNotorietyCheck(item);
    } else {
        RequestContextMenu(serial);
    }
}

void CObjectHandleGump::OnRightUp(int, int) {
    ReleaseCaptureIfGump(this);
    delete this;
}

void CObjectHandleGump::OnMouseOver(int, int) {
    SetCursorType(IsTargetCursorActive() ? kTargetCursor : kAutomaticCursor);
}

CGump* CreateObjectHandleGump(CObj* object) { return new CObjectHandleGump(object); }

void PlaceObjectHandleGump(CGump* plate, bool force) {
    if (plate != nullptr && plate->IsObjectHandleGump()) static_cast<CObjectHandleGump*>(plate)->PlaceOverObject(force);
}

void SetObjectHandleGumpText(CGump* plate, const char* text) {
    if (plate != nullptr && plate->IsObjectHandleGump()) static_cast<CObjectHandleGump*>(plate)->SetText(text);
}

void PlaceMobileNamePlate(CMobile& mobile, bool moved) {
    CGump* plate = mobile.namePlate;
    if (plate == nullptr || !IsValidObject(plate)) return;
    PlaceObjectHandleGump(plate, moved);
    // The movement update runs outside the frame's walks: a plate that ended goes now.
    DestroyPendingObjectHandles();
}
