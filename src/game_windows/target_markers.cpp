// The splat's two parts, the target health bar and the health plates: their pictures, their places over
// the world view, their clicks, and the health-bar slots the plates take.
#include "game_windows/target_markers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game_windows/health_bar_slots.h"
#include "game_windows/map_gump.h"
#include "game_windows/target_system.h"
#include "gumps/desktop_layout.h"
#include "gumps/double_click_time.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "net/packet_codec.h"
#include "net/target_cursor.h"
#include "net/world_requests.h"
#include "platform/clock.h"
#include "render/back_buffer.h"
#include "render/colors.h"
#include "render/cursor.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "render/spans.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"
#include "world/character_records.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/mobile_draw.h"
#include "world/object_lists.h"
#include "world/object_names.h"
#include "world/player.h"
#include "world/tile_data.h"

namespace {

constexpr int32_t kTargetCursorType = 19;
constexpr uint8_t kStatusRequestType = 4;
constexpr int32_t kDragDistance = 4;

// Reticle arts.
constexpr int32_t kRingArts[3] = {30063, 30062, 30061};
constexpr int32_t kMobileFrameArts[3] = {30060, 30059, 30058};
constexpr int32_t kObjectFrameArts[3] = {30075, 30076, 30077};
constexpr int32_t kReticleBarArt = 30078;
constexpr int32_t kReticleBarLeft = 31;
constexpr int32_t kReticleBarSpan = 30;
constexpr int32_t kNormalBarHue = 89;
constexpr int32_t kPoisonedBarHue = 63;

// The target health bar.
constexpr int32_t kBarBackground = 2052;
constexpr int32_t kBarTrack = 2053;
constexpr int32_t kBarNormal = 2054;
constexpr int32_t kBarState1 = 2056;
constexpr int32_t kBarState2 = 2057;
constexpr int32_t kTrackX = 34;
constexpr int32_t kTrackY = 38;
constexpr int32_t kTrackBottom = 48;
constexpr int32_t kGoneTrackWidth = 114;
constexpr int32_t kTrackWidth = 109;
constexpr uint16_t kGoneBackgroundHue = 902;
constexpr uint16_t kGoneTrackHue = 972;
constexpr int32_t kNameFont = 1;
constexpr int32_t kNameHue = 902;
constexpr int32_t kNameX = 16;
constexpr int32_t kNameTop = 14;
constexpr int32_t kNameWidth = 138;

// The plates.
constexpr int32_t kPlateArt = 4200;
constexpr int32_t kPlateBarArt = 4201;
constexpr int32_t kPlateBarSpan = 34;

// The one splat, the one health bar and the open plates. The destructors clear their own entry
// here, so a gump that is deleted directly, as on a right click or in Tick, leaves no dangling
// pointer behind.
CSplatGump* g_splat = nullptr;
CTargetStatusGump* g_healthBar = nullptr;
std::vector<TargetGump*> g_plates;

bool IsLive(const CGump* gump) { return gump != nullptr && IsValidObject(gump); }

CItem* ObjectOf(uint32_t serial) { return serial != 0 ? FindObjBySerial(serial) : nullptr; }

const CMobile* AsMobile(const CItem* object) {
    return object != nullptr && object->IsMobile() ? static_cast<const CMobile*>(object) : nullptr;
}

/// Mobiles and kind-3 items show health.
bool ShowsHealth(const CItem* object) {
    return object != nullptr && (object->IsMobile() || object->createdAsItem != 0);
}

// Hues count from 1 and the index from 0, so hue 89 becomes 88; the mask keeps the low 14 bits.
// Hue 0 would wrap to 0x3FFF, which is why DrawArtInto treats it as plain before coming here.
int HueIndexOf(int32_t hue) { return static_cast<int>((hue - 1) & 0x3FFF); }

int32_t BarHue(const CItem* object) {
    const CMobile* mobile = AsMobile(object);
    return mobile != nullptr && HasHealthBarState(mobile->serial, 1) ? kPoisonedBarHue : kNormalBarHue;
}

/// Draws an art into a surface in a hue (0: plain), cut to the clip.
void DrawArtInto(GumpSurface& surface, int32_t art, int x, int y, int32_t hue, const GumpRect& clip) {
    SpanFunction span = CopySpanTransparent;
    if (hue != 0) {
        SetSpanHueIndex(HueIndexOf(hue));
        span = HueTransparentSpan;
    }
    DrawGumpArtClipped(span, art, clip, x, y, surface.Pixels(), surface.width, surface.height);
}

void Clear(GumpSurface& surface) { std::fill(surface.pixels.begin(), surface.pixels.end(), uint16_t{0}); }

/// A window hung on an object: the screen point of its anchor with an offset, kept inside the game view.
void PlaceAt(CGump* gump, int32_t sx, int32_t sy) {
    // The inner max matters when the gump is larger than the view: right - width then falls left
    // of the view, and the gump is pinned to the left or top edge instead. With a view from 0 to
    // 800 and a gump 100 wide, sx ends between 0 and 700.
    const int32_t left = GameViewPos.x;
    const int32_t top = GameViewPos.y;
    const int32_t right = left + GetGameViewWidth();
    const int32_t bottom = top + GetGameViewHeight();
    sx = std::min(std::max(sx, left), std::max(left, right - gump->width));
    sy = std::min(std::max(sy, top), std::max(top, bottom - gump->height));
    GumpRect area;
    // MoveClamped takes a distance, not a position, so the gump's present place is subtracted.
    CGump::MoveClamped(gump, sx - gump->x, sy - gump->y, gump->parent == nullptr, &area, false);
}

void AnchorOnScreen(const CItem& object, int32_t& sx, int32_t& sy) {
    int32_t ax = 0;
    int32_t ay = 0;
    object.GetScreenAnchor(ax, ay);
    // The anchor is in the coordinates of ViewCorner: subtracting the corner makes it relative to
    // the view, and adding GameViewPos puts it on the screen.
    sx = GameViewPos.x + ax - ViewCorner.x;
    sy = GameViewPos.y + ay - ViewCorner.y;
}

}  // namespace

double HealthFraction(int32_t hits, int32_t maxHits) {
    // The order of the tests decides the odd cases. 0 of 0 gives 1.0, so a marker that has no
    // figures yet shows a full bar, and the division is never reached with a zero maximum. 0 of 50
    // gives 0.0, 25 of 50 gives 0.5 and 60 of 50 gives 1.0.
    if (hits > maxHits || maxHits == 0) return 1.0;
    if (hits <= 0 || maxHits < 0) return 0.0;
    return static_cast<double>(hits) / maxHits;
}

int32_t SizeClassOfWidth(int32_t width) { return width <= 65 ? 0 : width <= 100 ? 1 : 2; }

// ---- The reticle parts ----

CReticleGump::CReticleGump(uint32_t objectSerial, bool frame) {
    kindName = "reticle gump";
    ownerSerial = objectSerial;
    isFrame = frame ? 1 : 0;
    surfaces.resize(1);
    // The surface is sized once, from the art of size class 2, and is kept for every class and
    // target. Redraw cuts whatever art it picks to this size.
    const GumpArtSize size = GumpArtSizeOf(frame ? kMobileFrameArts[2] : kRingArts[2]);
    width = size.width;
    height = size.height;
    stride = GumpStride(width);
    MakeSurface(0, width, height);
    // Remembered so that Tick can notice when the mobile changes its graphic and measure again.
    if (const CMobile* mobile = AsMobile(ObjectOf(ownerSerial))) body = mobile->graphic;
    Measure();
    Redraw();
}

CReticleGump::~CReticleGump() {
    // Either part takes the whole splat with it. g_splat is cleared first, so the other part's
    // destructor finds null and does not delete the splat a second time. This part's own pointer
    // is cleared as well, or the splat's destructor would delete an object already being
    // destroyed.
    if (g_splat != nullptr) {
        CSplatGump* splat = g_splat;
        g_splat = nullptr;
        if (splat->ring == this) splat->ring = nullptr;
        if (splat->frame == this) splat->frame = nullptr;
        delete splat;
    }
}

bool CReticleGump::Measure() {
    const CItem* object = ObjectOf(ownerSerial);
    if (object == nullptr) {
        // With no object to measure, the class falls back to 2 and verticalOffset keeps its last
        // value.
        sizeClass = 2;
        return false;
    }
    const int32_t w = object->screenRect.right - object->screenRect.left;
    const int32_t h = object->screenRect.bottom - object->screenRect.top;
    sizeClass = SizeClassOfWidth(w);
    // Only the ring uses this offset, as its distance above the anchor. A mobile whose screen
    // rectangle is 60 wide and 80 high gets class 0 and offset 110; an object with createdAsItem
    // set would get 50 and any other 100.
    verticalOffset = object->IsMobile() ? h + 30 : object->createdAsItem != 0 ? h - 30 : h + 20;
    return true;
}

bool CReticleGump::Redraw() {
    const CItem* object = ObjectOf(ownerSerial);
    if (object == nullptr || surfaces.empty() || !surfaces[0].surface) return false;
    GumpSurface& surface = *surfaces[0].surface;
    ::Clear(surface);
    // g_use565 is off while the art goes into the surface and gets its old value back at the end.
    // A return added between the two must restore it too, or later drawing would run with the
    // wrong setting.
    const bool convert = g_use565;
    g_use565 = false;
    const GumpRect all{0, 0, surface.width, surface.height};
    const CMobile* mobile = AsMobile(object);
    if (isFrame == 0) {
        DrawArtInto(surface, kRingArts[sizeClass], 0, 0, 0, all);
        int32_t overlay = 30064;
        // An object that is not a mobile counts as notoriety 1 and, like values without a case,
        // keeps overlay 30064.
        switch (mobile != nullptr ? mobile->GetNotoriety() : 1) {
            case 2: overlay = 30065; break;
            case 3:
            case 4: overlay = 30066; break;
            case 5: overlay = 30067; break;
            case 6: overlay = 30070; break;
            case 7: overlay = 30069; break;
            default: break;
        }
        DrawArtInto(surface, overlay, 0, 0, 0, all);
    } else {
        DrawArtInto(surface, mobile != nullptr ? kMobileFrameArts[sizeClass] : kObjectFrameArts[sizeClass], 0, 0, 0,
                    all);
        if (ShowsHealth(object)) {
            const double fraction = HealthFraction(hits, maxHits);
            // The bar is shortened by clipping its art, not by scaling it. At half health the
            // right edge is 30 + 15 = 45; at zero it is 30, left of the start at 31, so nothing is
            // drawn. The cast truncates: 1 of 100 also gives 30 and looks empty.
            const GumpRect bar{kReticleBarLeft, 0, kReticleBarSpan + static_cast<int>(kReticleBarSpan * fraction),
                               surface.height};
            DrawArtInto(surface, kReticleBarArt, 0, 0, BarHue(object), bar);
        }
    }
    g_use565 = convert;
    return true;
}

void CReticleGump::Draw(const GumpRect& clip) { CGump::Draw(clip); }
// A marker gives the mouse capture up on every press and release, so it cannot be dragged or hold
// on to the pointer.
void CReticleGump::OnLeftDown(int, int) { ReleaseCaptureIfGump(this); }
void CReticleGump::OnLeftUp(int, int) { ReleaseCaptureIfGump(this); }
void CReticleGump::OnRightDown(int, int) { ReleaseCaptureIfGump(this); }
void CReticleGump::OnRightUp(int, int) { ReleaseCaptureIfGump(this); }

// Follows the object: finds it by serial, measures again only if the mobile's graphic changed,
// redraws, and then moves the part to the new anchor.
void CReticleGump::Tick() {
    const CItem* object = ObjectOf(ownerSerial);
    if (object == nullptr) {
        // The destructor removes the other part and the splat too, so nothing of this object may
        // be touched afterwards.
        delete this;
        return;
    }
    if (const CMobile* mobile = AsMobile(object); mobile != nullptr && mobile->graphic != body) {
        body = mobile->graphic;
        Measure();
    }
    Redraw();
    int32_t sx = 0;
    int32_t sy = 0;
    AnchorOnScreen(*object, sx, sy);
    sx -= width / 2;
    // Screen y grows downward. The frame therefore hangs 10 pixels below the anchor, or 20 for an
    // object with createdAsItem set, while the ring is raised by verticalOffset.
    if (isFrame != 0)
        sy += 10 + (object->createdAsItem != 0 ? 10 : 0);
    else
        sy -= verticalOffset;
    PlaceAt(this, sx, sy);
}

// ---- The splat ----

CSplatGump::CSplatGump(uint32_t objectSerial) : serial(objectSerial) {
    // Both parts are attached without a parent, as windows of their own, and each places itself in
    // its Tick. Their hits start as 0 of 0, so the frame's bar is full until SetHealth brings
    // figures.
    ring = new CReticleGump(objectSerial, false);
    frame = new CReticleGump(objectSerial, true);
    CGump::Attach(ring, nullptr);
    CGump::Attach(frame, nullptr);
    SendStatusRequest(kStatusRequestType, objectSerial);
}

CSplatGump::~CSplatGump() {
    // g_splat and both part pointers are cleared before anything is deleted, because the
    // destructor of a part deletes the splat that g_splat still names. The local array keeps the
    // parts reachable for the loop.
    if (g_splat == this) g_splat = nullptr;
    CReticleGump* parts[2] = {ring, frame};
    ring = frame = nullptr;
    for (CReticleGump* part : parts)
        if (IsLive(part)) delete part;
}

// Reuses the two windows for another object. Each part is measured before it is redrawn, since the
// size class picks the art.
void CSplatGump::Retarget(uint32_t objectSerial) {
    serial = objectSerial;
    for (CReticleGump* part : {ring, frame}) {
        if (!IsLive(part)) continue;
        part->ownerSerial = objectSerial;
        part->Measure();
    }
    SendStatusRequest(kStatusRequestType, objectSerial);
    for (CReticleGump* part : {ring, frame})
        if (IsLive(part)) part->Redraw();
}

void CSplatGump::SetHealth(int32_t newHits, int32_t newMaxHits) {
    for (CReticleGump* part : {ring, frame}) {
        if (!IsLive(part)) continue;
        part->hits = newHits;
        part->maxHits = newMaxHits;
        part->Redraw();
    }
}

CSplatGump* GetSplat() { return g_splat; }

void ShowSplat(uint32_t serial) {
    if (g_splat != nullptr) {
        g_splat->Retarget(serial);
        return;
    }
    g_splat = new CSplatGump(serial);
}

void UpdateSplatIfTarget(uint32_t serial) {
    if (serial != 0 && serial == CurrentTargetSerial()) ShowSplat(serial);
}

void DestroySplat() {
    // Clearing the global before the delete keeps the parts' destructors from deleting the splat
    // again.
    CSplatGump* splat = g_splat;
    g_splat = nullptr;
    delete splat;
}

// ---- The target health bar ----

namespace {
std::string NameOf(const CItem* object) {
    // Anything that shows health gets no name here; its name arrives with a status message through
    // UpdateTargetStatusGump. For other objects the characters outside ASCII are dropped, and the
    // tile name steps in if none are left.
    if (object == nullptr || ShowsHealth(object)) return {};
    std::string name;
    const CWideString display = GetDisplayName(*object);
    for (const char16_t* unit = display.c_str(); unit != nullptr && *unit != 0; ++unit)
        if (*unit < 0x80) name.push_back(static_cast<char>(*unit));
    if (name.empty()) name = object->GetTileName();
    return name;
}
}  // namespace

CTargetStatusGump::CTargetStatusGump(uint32_t objectSerial) {
    kindName = "target status gump";
    serial = objectSerial;
    name = NameOf(ObjectOf(serial));
    SendStatusRequest(kStatusRequestType, serial);
    // Every new bar opens at the place the desktop layout remembers for it.
    const DesktopPlacement& place = GetDesktopState().targetHealthBar;
    x = restoreX = place.x;
    y = restoreY = place.y;
    const GumpArtSize size = GumpArtSizeOf(kBarBackground);
    width = size.width;
    height = size.height;
    stride = GumpStride(width);
    // UpdateFields paints slot 1 with the background and name and slot 2 with the health layer,
    // and returns early unless both exist. The surfaces must therefore be made before the call
    // below.
    surfaces.resize(3);
    for (int slot = 0; slot < 3; ++slot) MakeSurface(slot, stride, height);
    UpdateFields();
}

CTargetStatusGump::~CTargetStatusGump() {
    if (g_healthBar == this) g_healthBar = nullptr;
}

// The window and its place on the screen are kept. Clearing the click and drag state stops a press
// begun on the old target from ending as a drag or double click on the new one. Health of 0 of 0
// draws as a full bar until the requested status arrives.
void CTargetStatusGump::Reset(uint32_t newSerial) {
    serial = newSerial;
    hits = maxHits = 0;
    clickState = 0;
    moved = 0;
    leftDown = 0;
    name = NameOf(ObjectOf(serial));
    SendStatusRequest(kStatusRequestType, serial);
    UpdateFields();
}

void CTargetStatusGump::UpdateFields() {
    if (visible == 0 || surfaces.size() < 3 || !surfaces[1].surface || !surfaces[2].surface) return;
    GumpSurface& back = *surfaces[1].surface;
    GumpSurface& layer = *surfaces[2].surface;
    ::Clear(back);
    ::Clear(layer);
    const bool convert = g_use565;
    g_use565 = false;
    const GumpRect all{0, 0, back.width, back.height};
    const CItem* object = ObjectOf(serial);
    const CMobile* mobile = AsMobile(object);
    int32_t hue = 0;
    // Notorieties 3 and 4 keep the plain background, as do objects that are not mobiles.
    if (mobile != nullptr && mobile->GetNotoriety() != 3 && mobile->GetNotoriety() != 4)
        hue = GetNotorietyHue(mobile);
    DrawArtInto(back, kBarBackground, 0, 0, hue, all);
    if (object == nullptr) DrawArtInto(back, kBarBackground, 0, 0, kGoneBackgroundHue, all);
    // The health layer.
    const auto track = [&](int32_t barArt, int32_t trackWidth, int32_t h, int32_t m) {
        if (object == nullptr) {
            DrawArtInto(layer, kBarTrack, kTrackX, kTrackY, kGoneTrackHue, all);
            return;
        }
        DrawArtInto(layer, kBarTrack, kTrackX, kTrackY, 0, all);
        // The right edge follows the fraction, cut down to whole pixels: at half health 109 * 0.5
        // gives 54, so the edge is 34 + 54 - 1 = 87. At zero it is 33, before the start at 34, and
        // only the track shows.
        const int32_t right = kTrackX + static_cast<int32_t>(trackWidth * HealthFraction(h, m)) - 1;
        DrawArtInto(layer, barArt, kTrackX, kTrackY, 0, GumpRect{kTrackX, kTrackY, right, kTrackBottom});
    };
    // A missing object or statusFlags of 255 takes the empty form: 0 of 1 makes the fraction 0. An
    // object that shows no health matches neither branch, so its layer stays clear and only
    // background and name appear.
    if (object == nullptr || object->statusFlags == 255) {
        track(kBarNormal, kGoneTrackWidth, 0, 1);
    } else if (ShowsHealth(object)) {
        // State 1 wins when both states are set.
        const int32_t art = HasHealthBarState(object->serial, 1)   ? kBarState1
                            : HasHealthBarState(object->serial, 2) ? kBarState2
                                                                   : kBarNormal;
        track(art, kTrackWidth, hits, maxHits);
    }
    if (!name.empty()) {
        int w = 0;
        int h = 0;
        int ascent = 0;
        // A fixed sample is measured instead of the name, so the baseline does not shift with the
        // letters a name happens to contain.
        MeasureText(kNameFont, "Ap", &w, &h, &ascent);
        const GumpRect clip{0, 0, std::min<int>(kNameWidth, back.width), back.height};
        DrawText(kNameX, kNameTop + ascent, kNameFont, kNameHue, name.c_str(), back.Pixels(), back.width, clip);
    }
    g_use565 = convert;
}

void CTargetStatusGump::Draw(const GumpRect& clip) {
    if (visible == 0) return;
    uint16_t* bits = GetGumpDrawBits();
    if (bits == nullptr) return;
    int sx = 0;
    int sy = 0;
    LocalToScreen(this, sx, sy);
    // Slot 1 goes first so that the health layer lies on top of the background.
    for (int slot : {1, 2}) {
        const GumpSurface* surface = surfaces.size() > 2 ? surfaces[slot].surface.get() : nullptr;
        if (surface == nullptr) continue;
        BlitSurfaceClipped(CopySpanTransparent, surface->Pixels(), clip, surface->width, surface->height, sx, sy,
                           bits, GetScreenWidth(), GetScreenHeight());
    }
}

bool CTargetStatusGump::HitTest(int px, int py) {
    const GumpSurface* surface = surfaces.size() > 1 ? surfaces[1].surface.get() : nullptr;
    if (surface == nullptr || px < 0 || py < 0 || px >= surface->width || py >= surface->height) return false;
    // A zero pixel in the background surface is transparent and does not count as part of the bar,
    // so clicks on such pixels miss it.
    return surface->Pixels()[static_cast<ptrdiff_t>(py) * surface->width + px] != 0;
}

void CTargetStatusGump::OnLeftDown(int px, int py) {
    pressX = px;
    pressY = py;
    leftDown = 1;
    CItem* object = ObjectOf(serial);
    if (object != nullptr && IsTargetCursorActive()) TargetWithNotorietyCheck(object);
    // clickState is 0 when idle, 1 after a first press and 2 after a second. No time is compared
    // here: OnHover takes an expired 1 back to 0, so a press that still finds 1 counts as the
    // second of a double click.
    if (clickState == 1) {
        clickState = 2;
    } else {
        clickState = 1;
        clickTime = Platform::TickMs();
    }
}

void CTargetStatusGump::OnMouseMove(int px, int py) {
    if (leftDown == 0) return;
    GumpRect area;
    // The point is local to the bar, so its distance from the press point is how far the bar must
    // move to stay under the pointer.
    MoveClamped(this, px - pressX, py - pressY, parent == nullptr, &area, true);
    // The bar moves with any offset, but only one above 4 pixels on either axis makes the press a
    // drag: 4 may still become a click, 5 cancels it.
    if (std::abs(px - pressX) > kDragDistance || std::abs(py - pressY) > kDragDistance) {
        moved = 1;
        clickState = 0;
    }
}

void CTargetStatusGump::OnHover() {
    // A first press that outlives the double-click time is forgotten. If the button is still down
    // it turns into a drag, so its release stores the place instead of counting as a click.
    if (clickState == 1 && Platform::TickMs() - clickTime > kDoubleClickTimeMs) {
        clickState = 0;
        if (leftDown != 0) moved = 1;
    }
}

void CTargetStatusGump::OnLeftUp(int, int) {
    ReleaseCaptureIfGump(this);
    leftDown = 0;
    // After a drag the place goes into the desktop state, where the constructor of the next bar
    // reads it. The return keeps the end of a drag from opening anything.
    if (moved != 0) {
        moved = 0;
        clickState = 0;
        DesktopPlacement& place = GetDesktopState().targetHealthBar;
        place.x = x;
        place.y = y;
        place.known = true;
        return;
    }
    if (clickState == 2) {
        clickState = 0;
        // The double click acts on the current target, looked up afresh, and not on the bar's own
        // serial.
        CItem* object = ObjectOf(CurrentTargetSerial());
        if (object != nullptr && GetWorldViewGump() != nullptr) DoubleClickWorldObject(object);
    }
}

void CTargetStatusGump::OnRightUp(int, int) {
    // The capture is released while the gump still exists; the destructor then clears g_healthBar.
    ReleaseCaptureIfGump(this);
    delete this;
}

void CTargetStatusGump::OnMouseOver(int, int) {
    if (ObjectOf(serial) == nullptr) return;
    SetCursorType(IsTargetCursorActive() ? kTargetCursorType : 0);
}

CTargetStatusGump* GetTargetHealthBar() { return g_healthBar; }

void ShowTargetHealthBar(uint32_t serial) {
    if (g_healthBar != nullptr) {
        g_healthBar->Reset(serial);
        return;
    }
    g_healthBar = new CTargetStatusGump(serial);
    CGump::Attach(g_healthBar, nullptr);
}

bool HasTargetHealthBar() { return g_healthBar != nullptr; }

void EmptyTargetHealthBar() {
    if (g_healthBar == nullptr) return;
    // Serial 0 finds no object, so UpdateFields draws the form for a missing one.
    g_healthBar->serial = 0;
    g_healthBar->UpdateFields();
}

void DestroyTargetHealthBar() {
    CTargetStatusGump* bar = g_healthBar;
    g_healthBar = nullptr;
    if (IsLive(bar)) delete bar;
}

void CloseTargetStatusGumpsOf(CMobile& mobile) {
    // An emptied bar has serial 0, so without the zero test a mobile with serial 0 would match it
    // and close it.
    if (IsLive(g_healthBar) && mobile.serial != 0 && g_healthBar->serial == mobile.serial) DestroyTargetHealthBar();
}

void UpdateTargetStatusGump() {
    if (g_healthBar != nullptr) g_healthBar->UpdateFields();
}

// ---- The plates ----

TargetGump::TargetGump(CObj* object) {
    kindName = "target gump";
    // Without a dynamic object the serial stays 0: the plate files no health-bar slot, asks for no
    // status, and its first Tick deletes it.
    const CItem* item = object != nullptr && object->IsDynamic() ? static_cast<const CItem*>(object) : nullptr;
    serial = item != nullptr ? item->serial : 0;
    ownerSerial = serial;
    const GumpArtSize size = GumpArtSizeOf(kPlateArt);
    width = size.width;
    height = size.height;
    stride = GumpStride(width);
    surfaces.resize(1);
    MakeSurface(0, width, height);
    Redraw();
    g_plates.push_back(this);
    if (serial != 0) {
        FileHealthBarSerial(serial);
        SendStatusRequest(kStatusRequestType, serial);
    }
}

TargetGump::~TargetGump() {
    // This changes g_plates, so a loop over that list must stop as soon as it has deleted a plate.
    g_plates.erase(std::remove(g_plates.begin(), g_plates.end(), this), g_plates.end());
    // The slots give the serial up (and tell the server) when no other bar shows it.
    ReleaseHealthBarSerial(serial);
}

void TargetGump::Redraw() {
    if (surfaces.empty() || !surfaces[0].surface) return;
    GumpSurface& surface = *surfaces[0].surface;
    ::Clear(surface);
    const bool convert = g_use565;
    g_use565 = false;
    const CItem* object = ObjectOf(serial);
    const GumpRect all{0, 0, surface.width, surface.height};
    const CMobile* mobile = AsMobile(object);
    DrawArtInto(surface, kPlateArt, 0, 0, mobile != nullptr ? GetNotorietyHue(mobile) : 0, all);
    if (ShowsHealth(object)) {
        // At half health the edge is 17 - 1 = 16; at zero it is -1, which leaves nothing to draw.
        // Hits start as 1 of 1, so a new plate shows a full bar.
        const int32_t right = static_cast<int32_t>(kPlateBarSpan * HealthFraction(hits, maxHits)) - 1;
        DrawArtInto(surface, kPlateBarArt, 0, 0, BarHue(object), GumpRect{0, 0, right, surface.height});
    }
    g_use565 = convert;
}

void TargetGump::Draw(const GumpRect& clip) {
    if (visible == 0) return;
    // The splat's frame already shows this object's health, so the plate stays hidden while both
    // have the same serial. It still ticks and takes updates, and appears again when the splat
    // moves on.
    if (g_splat != nullptr && g_splat->serial == serial) return;
    const GumpSurface* surface = surfaces.empty() ? nullptr : surfaces[0].surface.get();
    uint16_t* bits = GetGumpDrawBits();
    if (surface == nullptr || bits == nullptr) return;
    int sx = 0;
    int sy = 0;
    LocalToScreen(this, sx, sy);
    BlitSurfaceClipped(Blend75TransparentSpan, surface->Pixels(), clip, surface->width, surface->height, sx, sy, bits,
                       GetScreenWidth(), GetScreenHeight());
}

void TargetGump::OnLeftDown(int, int) { ReleaseCaptureIfGump(this); }
void TargetGump::OnLeftUp(int, int) { ReleaseCaptureIfGump(this); }
void TargetGump::OnRightDown(int, int) { ReleaseCaptureIfGump(this); }
void TargetGump::OnRightUp(int, int) { ReleaseCaptureIfGump(this); }

void TargetGump::Tick() {
    const CItem* object = ObjectOf(serial);
    if (object == nullptr) {
        delete this;
        return;
    }
    Redraw();
    int32_t sx = 0;
    int32_t sy = 0;
    AnchorOnScreen(*object, sx, sy);
    PlaceAt(this, sx - width / 2, sy + 10);
}

namespace {
void OpenPlate(CObj* object, int32_t kind) {
    if (object == nullptr || !object->IsDynamic()) return;
    // The older plate must close before the new one is made. A new plate enters g_plates with kind
    // 1 by default, so closing kind 1 afterwards could delete the plate just opened.
    CloseTargetGumpOfKind(kind);
    auto* plate = new TargetGump(object);
    plate->windowKind = kind;
    CGump::Attach(plate, nullptr);
}
}  // namespace

void OpenTargetGump(CObj* object) { OpenPlate(object, 1); }
void OpenCombatantGump(CObj* object) { OpenPlate(object, 2); }

void CloseTargetGumpOfKind(int32_t kind) {
    for (TargetGump* plate : g_plates)
        if (plate->windowKind == kind) {
            // Deleting the plate removes it from g_plates and invalidates the loop, so the return
            // has to follow at once. One match is enough because OpenPlate keeps a single plate
            // per kind.
            delete plate;
            return;
        }
}

TargetGump* FindTargetGumpBySerial(uint32_t serial) {
    if (serial == 0) return nullptr;
    for (TargetGump* plate : g_plates)
        if (plate->serial == serial) return plate;
    return nullptr;
}

const std::vector<TargetGump*>& TargetGumps() { return g_plates; }

// ---- What the status messages tell ----

void UpdateTargetStatusGump(uint32_t serial, const char* name, int32_t hits, int32_t maxHits) {
    CTargetStatusGump* bar = g_healthBar;
    // A status for another serial is ignored, and so is serial 0, which an emptied bar would
    // otherwise match.
    if (serial == 0 || !IsLive(bar) || bar->serial != serial) return;
    if (name != nullptr) bar->name = name;
    bar->hits = hits;
    bar->maxHits = maxHits;
    bar->UpdateFields();
}

void SetSplatHealth(uint32_t serial, int32_t hits, int32_t maxHits) {
    if (serial != 0 && g_splat != nullptr && g_splat->serial == serial) g_splat->SetHealth(hits, maxHits);
}

void UpdateTargetGumps(uint32_t serial, bool mobileExists, int32_t hits, int32_t maxHits) {
    if (serial == 0) return;
    // A status of a mobile that has gone closes the plate that showed it (and no other: a stray status must
    // not take the combatant's plate away).
    if (!mobileExists) {
        if (TargetGump* plate = FindTargetGumpBySerial(serial)) delete plate;
        return;
    }
    // The loop goes on after a match because one mobile can have a plate of each kind.
    for (TargetGump* plate : g_plates) {
        if (plate->serial != serial) continue;
        plate->hits = hits;
        plate->maxHits = maxHits;
        plate->Redraw();
    }
}


