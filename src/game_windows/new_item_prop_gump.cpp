// CNewItemPropGump and CItemPropertiesIconGump: opening, refreshing, placing, painting and hiding the item
// property window, the mode changes and the mouse rules of the window and its icon.
#include "game_windows/new_item_prop_gump.h"

#include <algorithm>
#include <cstdlib>

#include "game_windows/game_window_boundary.h"
#include "game_windows/game_window_options.h"
#include "gumps/button_gump.h"
#include "gumps/desktop_layout.h"
#include "gumps/double_click_time.h"
#include "gumps/gump_manager.h"
#include "gumps/html_box.h"
#include "gumps/mouse_input.h"
#include "gumps/panel_drawers.h"
#include "net/feature_flags.h"
#include "platform/clock.h"
#include "render/back_buffer.h"
#include "render/cursor.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"
#include "world/mobile.h"
#include "world/mobile_draw.h"
#include "world/object_lists.h"
#include "world/property_cache.h"
#include "world/property_requests.h"

namespace {

// The index is the mode number, so the order must match the kItemProps mode constants. The same
// strings go to the config through SetItemPropsMode, so rewording one changes what is stored.
constexpr const char* kModeNames[] = {"At Icon", "Always Up", "Follow Mouse", "Single Click"};
constexpr int32_t kItemPropsModeKey = 149;
// Used for both coordinates while no place is known. The window's readers of the saved position
// clamp to the screen afterwards, which is what makes such a large value usable.
constexpr int32_t kDefaultSavedPosition = 2000;
constexpr int32_t kCollapsedArtFollowMouse = 225;
constexpr int32_t kCollapsedArtSingleClick = 236;
constexpr int32_t kCollapsedArtOther = 227;
constexpr int32_t kBodyTile = 9274;
constexpr int32_t kTopTile = 9204;
constexpr int32_t kSideTile = 9203;
constexpr int32_t kCloseArt = 2710;
constexpr int32_t kClosePressedArt = 2711;
constexpr int32_t kCloseInset = 21;
// Compared with a strict "greater than" on each axis: from an anchor at (10, 10), the pointer at
// (14, 14) is still a click, while (15, 10) starts a drag.
constexpr int kDragDistance = 4;
constexpr int kMeasureWidth = 640;
constexpr int kPointerGap = 10;

/// The program-wide state of the window (the mode itself is the property queue's `g_itemPropsMode`).
struct ItemPropState {
    // The last value given to ShowItemProps. It is kept because later refreshes and the delayed
    // hover build the title again without a caller to ask.
    bool centreTitle = true;
    uint32_t currentSerial = 0;
    uint32_t hoverSerial = 0;
    // Zero means that no hover is waiting, so a real deadline may never be stored as zero;
    // ShowItemProps turns such a value into 1.
    uint32_t hoverDeadline = 0;
    uint32_t singleClickExpiry = 0;
    // Does not own the window. The functions below fetch the pointer again and test it for null,
    // since the window can be destroyed between calls.
    BasicGumpHandle<CNewItemPropGump> window;
};
ItemPropState g_props;

bool Feature() { return IsFeature5Enabled(); }
uint32_t Now() { return Platform::TickMs(); }
/// Wrap-safe: `now` is at or past `moment`.
bool Reached(uint32_t now, uint32_t moment) { return static_cast<int32_t>(now - moment) >= 0; }

int32_t EntryCount(uint32_t serial) { return serial != 0 ? GetPropertyCache().GetPropertyEntryCount(serial) : 0; }

// The more entries there are to read, the longer the window stays: with 5 entries the time is
// kItemPropClickMsPerEntry * (5 + kItemPropClickExtraEntries) from now.
void SetExpiry() {
    g_props.singleClickExpiry = Now() + kItemPropClickMsPerEntry *
                                            (static_cast<uint32_t>(EntryCount(g_props.currentSerial)) +
                                             kItemPropClickExtraEntries);
}

/// Moves the window to the icon's place, remembers it and ends the icon.
void TakeIconPlace(CNewItemPropGump& window) {
    CItemPropertiesIconGump* icon = window.iconGump.Get();
    if (icon == nullptr) return;
    CGump::MoveTo(&window, icon->x, icon->y, true, nullptr, false);
    SetItemPropSavedPosition(icon->x, icon->y);
    // The handle is emptied and the mouse capture released before the delete, so neither still
    // refers to the icon while it is being destroyed.
    window.iconGump = BasicGumpHandle<CItemPropertiesIconGump>();
    ReleaseCaptureIfGump(icon);
    delete icon;
}

// Clamps the window only; the stored position keeps its raw value. The window's width and height
// must be set beforehand, as the clamping has to fit the current size.
void PlaceAtSaved(CNewItemPropGump& window) {
    GetItemPropSavedPosition(window.x, window.y);
    CGump::ClampToScreen(&window);
}

}  // namespace

// Prefers the spot to the lower left of the pointer and changes sides when clamping pushes the
// window back. With the pointer at (500, 300) and a 200 by 100 window, the first try is (290,
// 310). The size must be final before the call.
void PlaceItemPropWindowByPointer(CNewItemPropGump& window, int px, int py) {
    window.x = px - window.width - kPointerGap;
    window.y = py + kPointerGap;
    CGump::ClampToScreen(&window);
    // True once the window's right edge has passed the pointer. With the pointer at x = 50 and a
    // width of 200, the first try is -160; clamped to 0 it is greater than -150, so the window
    // goes to x = 60 instead.
    if (window.x > px - window.width) {
        window.x = px + kPointerGap;
        CGump::ClampToScreen(&window);
    }
    // Any upward push by the clamp counts here. On a screen 600 high, with the pointer at y = 580
    // and a height of 100, 590 is clamped to 500, so the window moves above the pointer, to 480.
    if (window.y < py + kPointerGap) {
        window.y = py - window.height;
        CGump::ClampToScreen(&window);
    }
}

// ---- The shared mouse rules ----

void ItemPropClicks::Press(int px, int py) {
    dragging = 1;
    anchorX = px;
    anchorY = py;
    const uint32_t now = Now();
    // A second press within the double-click time makes clickState 2, which Release reports. The
    // unsigned subtraction stays right when the tick counter wraps. A late second press counts as
    // a new first one.
    if (clickState == 1 && now - lastClickTime < kDoubleClickTimeMs) {
        clickState = 2;
    } else {
        clickState = 1;
        lastClickTime = now;
    }
}

// Returns true while a drag is under way. Once the threshold is passed, moved stays set until
// Release, so returning close to the anchor does not end the drag. Starting a drag also clears
// clickState, so it cannot count towards a double click.
bool ItemPropClicks::Move(int px, int py) {
    if (dragging != 0 && clickState > 0 &&
        (std::abs(px - anchorX) > kDragDistance || std::abs(py - anchorY) > kDragDistance)) {
        moved = 1;
        clickState = 0;
    }
    return moved != 0 && dragging != 0;
}

// Returns true only when a double click has just been completed, and the caller then changes the
// mode. The end of a drag returns false.
bool ItemPropClicks::Release() {
    dragging = 0;
    if (moved != 0) {
        moved = 0;
        clickState = 0;
        return false;
    }
    // After a single press clickState stays at 1 on purpose: the next Press needs it to recognise
    // the double click.
    if (clickState != 2) return false;
    clickState = 0;
    return true;
}

// ---- The window ----

CNewItemPropGump::CNewItemPropGump(int32_t gx, int32_t gy) : CGump() {
    // 1.-2. Both images: the expanded window and the collapsed picture.
    kindName = "new item Prop gump";
    artId = kBodyTile;
    surfaceCount = 2;
    surfaces.resize(2);
    width = kExpandedWidth;
    height = kExpandedHeight;
    stride = width;
    // The collapsed size is taken once, from this art. Paint draws the collapsed art of the other
    // modes into the same surface.
    GetGumpArtSize(kCollapsedArtOther, &minimizedWidth, &minimizedHeight);
    MakeSurface(0, width, height);
    MakeSurface(1, std::max(minimizedWidth, 1), std::max(minimizedHeight, 1));
    // 3. Collapsed, at the place asked or the saved one.
    Minimize();
    // The pair (-1, -1) asks for the saved position; one coordinate of -1 alone is taken as a real
    // place.
    if (gx == -1 && gy == -1) {
        width = minimizedWidth;
        height = minimizedHeight;
        int32_t sx = 0;
        int32_t sy = 0;
        GetItemPropSavedPosition(sx, sy);
        x = sx;
        y = sy;
        ClampToScreen(this);
        // Stores the clamped place, so the large default is replaced by real coordinates the first
        // time a window is made.
        SetItemPropSavedPosition(x, y);
    } else {
        x = gx;
        y = gy;
        ClampToScreen(this);
    }
    // 4. The two views, the close button, and the window on top.
    titleView = new HTMLBox(this, 0, kViewFlags, 0, true);
    titleView->SetText(u" ", kBodyColour);
    titleView->SetRect(4, 4, std::max(width - 8, 1), 24);
    titleView->visible = 0;
    bodyView = new HTMLBox(this, 0, kViewFlags, 0, true);
    bodyView->SetText(u" ", kBodyColour);
    bodyView->SetRect(4, 20, std::max(width - 8, 1), std::max(height - 24, 1));
    bodyView->visible = 0;
    closeButton = new CButtonGump(width - kCloseInset, 0, this, CButtonGump::kPush, 0,
                                  [](CGump* parent) {
                                      if (parent != nullptr && parent->IsNewItemPropGump())
                                          static_cast<CNewItemPropGump*>(parent)->Collapse();
                                  },
                                  kCloseArt, kClosePressedArt, 0);
    Attach(closeButton, this);
    Attach(this, nullptr);
    // Must come before the refresh below, which finds the window through this handle and would
    // return at once if it were empty.
    g_props.window = BasicGumpHandle<CNewItemPropGump>(this);
    // 5.-6. Always Up opens at once.
    if (GetItemPropsMode() == kItemPropsAlwaysUp) {
        RefreshItemPropGump(false);
    }
    if (!Feature()) visible = 0;
    Paint();
}

// The window ends its icon along with itself. The icon's link back is cleared first, so that the
// icon's destructor does not write to a window that is already being destroyed.
CNewItemPropGump::~CNewItemPropGump() {
    if (CItemPropertiesIconGump* icon = iconGump.Get()) {
        icon->ownerWindow = BasicGumpHandle<CNewItemPropGump>();
        ReleaseCaptureIfGump(icon);
        delete icon;
    }
}

// Never returns an empty text: "..." stands in when there is no title markup for the current
// object.
CWideString CNewItemPropGump::BuildTitleText(bool /*quiet*/) const {
    CWideString title;
    GetObjectTitleMarkup(g_props.currentSerial, title, g_props.centreTitle, false);
    if (title.IsEmpty()) title = CWideString("...");
    return title;
}

// Also sets hasBody, which MeasureTexts, RefreshItemPropGump and Paint read, so it has to run
// before them whenever the object changes.
CWideString CNewItemPropGump::BuildBodyText(bool quiet) {
    hasBody = 1;
    CWideString body;
    const uint32_t serial = g_props.currentSerial;
    // "No Data" needs both to be missing, the object and its property list. It leaves hasBody at
    // 0, so Follow Mouse and Single Click do not show this text, while the other two modes do.
    if (FindObjBySerial(serial) == nullptr && !HasPropertyList(serial)) {
        hasBody = 0;
        return CWideString("No Data");
    }
    const int32_t mode = GetItemPropsMode();
    BuildPropertyListHtml(serial, body, mode == kItemPropsFollowMouse || mode == kItemPropsSingleClick, quiet);
    if (body.IsEmpty()) hasBody = 0;
    return body;
}

// Gives the wider of the two texts plus 20, but the height of the body alone; the caller adds the
// room for the title row. A body of 150 by 60 under a title 180 wide gives 200 by 60.
void CNewItemPropGump::MeasureTexts(int32_t& outWidth, int32_t& outHeight) const {
    int bodyWidth = 0;
    int bodyHeight = 0;
    const int32_t mode = GetItemPropsMode();
    // In Follow Mouse and Single Click an object without a body measures 0 high, which shrinks the
    // window to its title row.
    if (hasBody != 0 || mode == kItemPropsAtIcon || mode == kItemPropsAlwaysUp)
        HtmlLayout(bodyText.c_str(), kViewFlags, kBodyColour).Measure(kMeasureWidth, &bodyWidth, &bodyHeight);
    int titleWidth = 0;
    int titleHeight = 0;
    HtmlLayout(titleText.c_str(), kViewFlags, kBodyColour).Measure(kMeasureWidth, &titleWidth, &titleHeight);
    outWidth = std::max(bodyWidth + 20, titleWidth + 20);
    outHeight = bodyHeight;
}

// The title takes a colour from the notoriety hue of a mobile. Items, unknown serials and hues
// outside the table get the default. The cast is valid only because IsMobile was tested first.
uint16_t CNewItemPropGump::TitleColour() const {
    const CObj* object = FindObjBySerial(g_props.currentSerial);
    if (object == nullptr || !object->IsMobile()) return kDefaultTitleColour;
    switch (GetNotorietyHue(static_cast<const CMobile*>(object))) {
        case 89: return 0x03FF;
        case 63: return 0x03E0;
        case 946: return 0x5AD6;
        case 144: return 0x7DE0;
        case 34: return 0x5C00;
        default: return kDefaultTitleColour;
    }
}

// Repaints only the form now showing, from the current mode, size and texts. Call it after any of
// these change, because Draw merely copies the finished surface.
void CNewItemPropGump::Paint() {
    const int32_t mode = GetItemPropsMode();
    if (IsCollapsed()) {
        GumpSurface& small = *surfaces[1].surface;
        // Cleared first because the art is drawn with transparency: pixels of the previous mode's
        // picture would show through, and HitTest would still count them as solid.
        std::fill(small.pixels.begin(), small.pixels.end(), 0);
        const int32_t art = mode == kItemPropsFollowMouse  ? kCollapsedArtFollowMouse
                            : mode == kItemPropsSingleClick ? kCollapsedArtSingleClick
                                                            : kCollapsedArtOther;
        DrawGumpArt(CopySpanTransparent, art, 0, 0, small.Pixels(), small.width, small.height);
        return;
    }
    stride = width;
    // The surface is made anew for each size, and at least 1 by 1 so that a zero size still gives
    // a surface.
    MakeSurface(0, std::max(width, 1), std::max(height, 1));
    GumpSurface& image = *surfaces[0].surface;
    // These modes get a frame: a title row 20 high, sides 4 wide and a bottom edge 4 high. For a
    // 200 by 100 window the body tile fills 192 by 76 from (4, 20), and the bottom edge starts at
    // y = 96.
    if (mode == kItemPropsAtIcon || mode == kItemPropsAlwaysUp) {
        DrawArtClipped(4, 20, width - 8, height - 24, kBodyTile, image, true);
        DrawArtClipped(0, 0, width, 20, kTopTile, image, true);
        DrawArtClipped(0, 20, 4, height - 20, kSideTile, image, true);
        DrawArtClipped(width - 4, 20, 4, height - 20, kSideTile, image, true);
        DrawArtClipped(4, height - 4, width - 8, 4, kTopTile, image, true);
    } else {
        if (hasBody != 0) DrawArtClipped(0, 20, width, height - 20, kBodyTile, image, true);
        DrawArtClipped(0, 0, width, 20, kBodyTile, image, true);
    }
    if (titleView != nullptr) titleView->SetText(titleText.c_str(), TitleColour());
    if (bodyView != nullptr) bodyView->SetText(bodyText.c_str(), kBodyColour);
    // Only Always Up has the close button, as it is the only mode whose expanded window can be hit
    // by the mouse.
    if (closeButton != nullptr) closeButton->visible = mode == kItemPropsAlwaysUp && Feature() ? 1 : 0;
}

void CNewItemPropGump::Collapse() {
    // Must come first. The mode change below calls Collapse on a window that is still expanded, so
    // without this step the two functions would call each other again.
    Minimize();
    if (titleView != nullptr) titleView->visible = 0;
    if (bodyView != nullptr) bodyView->visible = 0;
    if (GetItemPropsMode() == kItemPropsAlwaysUp) SetItemPropsMode(kItemPropsFollowMouse, true);
    width = minimizedWidth;
    height = minimizedHeight;
    // Comes after the size change, so that the collapsed size, not the expanded one, is fitted to
    // the screen.
    PlaceAtSaved(*this);
    Paint();
}

// While an icon stands in for the window, the window itself sits by the pointer, so the icon's
// position is the lasting one. Otherwise the window's own position is given.
void CNewItemPropGump::GetAnchorPosition(int32_t& ax, int32_t& ay) const {
    const int32_t mode = GetItemPropsMode();
    const CItemPropertiesIconGump* icon = iconGump.Get();
    if ((mode == kItemPropsFollowMouse || mode == kItemPropsSingleClick) && icon != nullptr) {
        ax = icon->x;
        ay = icon->y;
        return;
    }
    ax = x;
    ay = y;
}

void CNewItemPropGump::Draw(const GumpRect& clip) {
    if (visible == 0) return;
    const GumpSurface* image = surfaces[IsCollapsed() ? 1 : 0].surface.get();
    uint16_t* const bits = GetGumpDrawBits();
    if (image != nullptr && bits != nullptr) {
        int sx = 0;
        int sy = 0;
        LocalToScreen(this, sx, sy);
        BlitSurfaceClipped(CopySpanTransparent, image->Pixels(), clip, image->width, image->height, sx, sy, bits,
                           GetScreenWidth(), GetScreenHeight());
    }
    // Runs from the last child to the first, so the first child is painted last and ends up on
    // top. The walk stops at an invalid child instead of following its link.
    for (CGump* child = lastChild; child != nullptr; child = child->prev) {
        if (!IsValidObject(child)) break;
        child->Draw(clip);
    }
}

// An expanded window takes the mouse only in Always Up; in the other modes clicks pass through to
// whatever lies beneath. A collapsed window is hit only on the non-zero pixels of its picture.
bool CNewItemPropGump::HitTest(int px, int py) {
    if (visible == 0) return false;
    if (!IsCollapsed()) {
        return GetItemPropsMode() == kItemPropsAlwaysUp && px >= 0 && py >= 0 && px < width && py < height;
    }
    const GumpSurface& small = *surfaces[1].surface;
    return px >= 0 && py >= 0 && px < small.width && py < small.height && small.At(px, py) != 0;
}

void CNewItemPropGump::OnLeftDown(int px, int py) {
    BringToFront(false);
    clicks.Press(px, py);
}

void CNewItemPropGump::OnMouseMove(int px, int py) {
    if (!clicks.Move(px, py)) return;
    // Computed before the move, since MoveClamped changes x and y. What gets saved is the place
    // asked for, not the clamped one; PlaceAtSaved clamps it again when it is used.
    const int nx = x + px - clicks.anchorX;
    const int ny = y + py - clicks.anchorY;
    MoveClamped(this, px - clicks.anchorX, py - clicks.anchorY, true, nullptr, true);
    SetItemPropSavedPosition(nx, ny);
}

void CNewItemPropGump::OnLeftUp(int, int) {
    ReleaseCaptureIfGump(this);
    // A double click steps to the next mode and wraps round: from 3, (3 + 1) % 4 gives 0.
    if (clicks.Release()) SetItemPropsMode((GetItemPropsMode() + 1) % 4, true);
}

void CNewItemPropGump::OnRightUp(int, int) {
    ReleaseCaptureIfGump(this);
    // In Always Up this also changes the stored mode to Follow Mouse, because Collapse does so.
    if (!IsCollapsed()) Collapse();
}

// ---- The icon ----

CItemPropertiesIconGump::CItemPropertiesIconGump(int32_t gx, int32_t gy, CNewItemPropGump* window)
    : CIconGump(gx, gy), ownerWindow(window) {
    kindName = "ItemPropertiesIcon gump";
    // Two pictures are enough: RefreshItemPropGump makes an icon only in Follow Mouse and Single
    // Click.
    const int32_t art = GetItemPropsMode() == kItemPropsFollowMouse ? kCollapsedArtFollowMouse
                                                                   : kCollapsedArtSingleClick;
    int w = 0;
    int h = 0;
    GetGumpArtSize(art, &w, &h);
    MakeIconSurface(std::max(GumpStride(w), 8), std::max(h, 1));
    GumpSurface& surface = *surfaces[0].surface;
    DrawGumpArt(CopySpanTransparent, art, 0, 0, surface.Pixels(), surface.width, surface.height);
    Attach(this, nullptr);
    if (!Feature()) visible = 0;
}

CItemPropertiesIconGump::~CItemPropertiesIconGump() {
    // Clears the window's link when the icon ends first. When the window ends it, ownerWindow is
    // already empty and nothing is done.
    if (CNewItemPropGump* window = ownerWindow.Get()) window->iconGump = BasicGumpHandle<CItemPropertiesIconGump>();
}

// The whole rectangle counts, transparent pixels included, unlike the collapsed window's test by
// pixel.
bool CItemPropertiesIconGump::HitTest(int px, int py) {
    return visible != 0 && px >= 0 && py >= 0 && px < width && py < height;
}

void CItemPropertiesIconGump::OnLeftDown(int px, int py) {
    BringToFront(false);
    clicks.Press(px, py);
}

void CItemPropertiesIconGump::OnMouseMove(int px, int py) {
    // Dragging moves only the icon. The new place reaches the window and the saved position later,
    // through TakeIconPlace.
    if (clicks.Move(px, py)) MoveClamped(this, px - clicks.anchorX, py - clicks.anchorY, true, nullptr, true);
}

void CItemPropertiesIconGump::OnLeftUp(int px, int py) {
    ReleaseCaptureIfGump(this);
    // The mode change destroys the icon: it is the last thing done here.
    if (clicks.Release()) Activate(px, py);
}

void CItemPropertiesIconGump::OnRightUp(int, int) { ReleaseCaptureIfGump(this); }

// SetItemPropsMode ends in TakeIconPlace, which deletes this icon, so no member may be touched
// after the call.
void CItemPropertiesIconGump::Activate(int, int) { SetItemPropsMode((GetItemPropsMode() + 1) % 4, true); }

// ---- The calls ----

int32_t GetItemPropsMode() { return g_itemPropsMode; }

const char* ItemPropsModeName(int32_t mode) { return mode >= 0 && mode < 4 ? kModeNames[mode] : ""; }

CNewItemPropGump* GetItemPropWindow() { return g_props.window.Get(); }
uint32_t ItemPropCurrentSerial() { return g_props.currentSerial; }
uint32_t ItemPropHoverSerial() { return g_props.hoverSerial; }

void GetItemPropSavedPosition(int32_t& sx, int32_t& sy) {
    const DesktopPlacement& place = GetDesktopState().newItemProp;
    sx = place.known ? place.x : kDefaultSavedPosition;
    sy = place.known ? place.y : kDefaultSavedPosition;
}

void SetItemPropSavedPosition(int32_t sx, int32_t sy) {
    DesktopPlacement& place = GetDesktopState().newItemProp;
    place.x = sx;
    place.y = sy;
    place.known = true;
}

// Drops the handle without deleting a window that is still open, and resets the option's text but
// does not write the config.
void ResetItemPropState() {
    g_props = ItemPropState();
    g_itemPropsMode = kItemPropsFollowMouse;
    ItemPropsMode = kModeNames[kItemPropsFollowMouse];
    GetDesktopState().newItemProp = DesktopPlacement();
}

// In At Icon and Follow Mouse the first call for an object only starts the hover delay.
// UpdateItemPropGump calls again with the same serial once the delay is over, and that call opens
// the window.
void ShowItemProps(uint32_t serial, bool clicked, bool centreTitle) {
    // 1. Nothing without property lists.
    if (!Feature()) return;
    g_props.centreTitle = centreTitle;
    const int32_t mode = GetItemPropsMode();
    const uint32_t now = Now();
    // 2. A click serves Single Click only; a hover waits in modes 0 and 2.
    if (clicked) {
        if (mode != kItemPropsSingleClick) return;
    } else if (mode == kItemPropsSingleClick) {
        return;
    } else if (mode != kItemPropsAlwaysUp) {
        // A different object restarts the delay, so sweeping the pointer across several objects
        // opens nothing until it rests on one.
        if (g_props.hoverDeadline == 0 || serial != g_props.hoverSerial) {
            g_props.hoverSerial = serial;
            g_props.hoverDeadline = now + kItemPropHoverDelayMs;
            if (g_props.hoverDeadline == 0) g_props.hoverDeadline = 1;
            return;
        }
        if (!Reached(now, g_props.hoverDeadline)) return;
    }
    // 3. Single Click shows the object of the last press, asking for a fresh list of a shown one.
    if (mode == kItemPropsSingleClick) {
        // The pressed object takes precedence over the serial passed in, which is used only when
        // no press is recorded.
        if (const uint32_t pressed = GetMouseDownObject(); pressed != 0) serial = pressed;
        if (HasPropertyList(serial) && !GetPropertyCache().IsPropertyListPending(serial))
            QueuePropertyListRequest(serial);
    }
    // 4. An object without a list, or a held button, opens nothing (Always Up still opens its window).
    const int32_t entries = EntryCount(serial);
    CNewItemPropGump* window = g_props.window.Get();
    if (entries == 0 || IsLeftMouseDown() || IsRightMouseDown()) {
        // An expanded Always Up window keeps its present object here. In the hover modes this
        // return leaves hoverDeadline set, so each later tick tries again until the list has
        // entries and the buttons are up.
        if (mode != kItemPropsAlwaysUp || (window != nullptr && !window->IsCollapsed())) return;
    }
    // 5. The window, on top, for this object.
    if (window == nullptr) window = new CNewItemPropGump(-1, -1);
    window->BringToFront(false);
    // Set before the refresh, because the title, the body and the title colour are all built from
    // this serial.
    g_props.currentSerial = serial;
    g_props.hoverSerial = 0;
    RefreshItemPropGump(false);
    if (mode == kItemPropsSingleClick)
        g_props.singleClickExpiry = now + kItemPropClickMsPerEntry *
                                              (static_cast<uint32_t>(entries) + kItemPropClickExtraEntries);
    g_props.hoverDeadline = 0;
}

// Rebuilds the texts, sizes, expands and paints the window for the current object. With
// refreshOnly set it keeps the window's place and leaves a collapsed one alone.
void RefreshItemPropGump(bool refreshOnly) {
    const int32_t mode = GetItemPropsMode();
    // 1. Single Click counts its time from the newest list.
    if (mode == kItemPropsSingleClick) SetExpiry();
    // 2. A collapsed window stays as it is for a mere refresh.
    CNewItemPropGump* window = g_props.window.Get();
    if (window == nullptr) return;
    if (window->IsCollapsed() && refreshOnly) return;
    // 3. The texts and their size.
    window->titleText = window->BuildTitleText(true);
    // Comes before MeasureTexts, which depends on the hasBody value set in this call.
    window->bodyText = window->BuildBodyText(true);
    int32_t w = 0;
    int32_t h = 0;
    window->MeasureTexts(w, h);
    // 4. The size by mode; an icon stands in for the collapsed window in modes 2 and 3.
    if (mode == kItemPropsAlwaysUp) {
        // A measured text of 200 by 60 becomes 208 by 84 in At Icon and 200 by 82 in the pointer
        // modes. Always Up first raises each side to the expanded minimum, then adds the same
        // margins as At Icon.
        w = std::max(w, CNewItemPropGump::kExpandedWidth) + 8;
        h = std::max(h, CNewItemPropGump::kExpandedHeight) + 24;
    } else if (mode == kItemPropsFollowMouse || mode == kItemPropsSingleClick) {
        h += 22;
        // Has to happen before Maximize and before the placing: the test needs the window still
        // collapsed, and the icon takes over the position the window is about to leave.
        if (ItemPropsIcon && window->iconGump.Get() == nullptr && window->IsCollapsed())
            window->iconGump = BasicGumpHandle<CItemPropertiesIconGump>(
                new CItemPropertiesIconGump(window->x, window->y, window));
    } else {
        w += 8;
        h += 24;
    }
    window->width = w;
    window->height = h;
    window->stride = w;
    // 5. Expanded, from where it was.
    if (!window->IsCollapsed() && mode != kItemPropsAlwaysUp) window->Minimize();
    window->Maximize();
    // 6. Its place, unless only the texts changed.
    if (!refreshOnly) {
        if (mode == kItemPropsAtIcon || mode == kItemPropsAlwaysUp) {
            PlaceAtSaved(*window);
        } else {
            int px = 0;
            int py = 0;
            if (mode == kItemPropsFollowMouse) {
                GetMousePosition(&px, &py);
            } else {
                // Single Click uses the place of the press, so the window opens by the clicked
                // object even if the pointer has moved on since.
                GetLastMouseDownPos(&px, &py);
            }
            PlaceItemPropWindowByPointer(*window, px, py);
        }
    }
    // 7. The views.
    window->titleView->SetRect(4, 4, std::max(w - 8, 1), 24);
    window->titleView->visible = 1;
    // The height test matters for a title alone: with no body in a pointer mode h is 22, so h - 24
    // is -2 and the view must stay hidden.
    if ((window->hasBody != 0 || mode == kItemPropsAtIcon || mode == kItemPropsAlwaysUp) && h - 24 > 0) {
        window->bodyView->SetRect(4, 20, std::max(w - 8, 1), h - 24);
        window->bodyView->visible = 1;
    } else {
        window->bodyView->visible = 0;
    }
    // 8. Shown, with the close button at the top right.
    if (Feature()) window->visible = 1;
    // Placed again on each refresh, because the right edge moves with the new width.
    window->closeButton->x = w - kCloseInset;
    window->closeButton->y = 0;
    // Last, since it reads the size, the texts and hasBody settled above.
    window->Paint();
}

void HideItemPropGump(int32_t cancelHover) {
    // 1.-2. A waiting hover ends; Single Click keeps its window until its time is up.
    if (cancelHover != 0) g_props.hoverDeadline = 0;
    const int32_t mode = GetItemPropsMode();
    // Hide requests that come before the expiry are ignored, so moving the pointer off the object
    // does not close a clicked window early.
    if (mode == kItemPropsSingleClick && !Reached(Now(), g_props.singleClickExpiry)) return;
    CNewItemPropGump* window = g_props.window.Get();
    if (window == nullptr) return;
    // 3. Collapsed, without its object: it shows in its icon form.
    if (mode != kItemPropsAlwaysUp && !window->IsCollapsed()) {
        window->Minimize();
        window->titleView->visible = 0;
        window->bodyView->visible = 0;
        window->width = window->minimizedWidth;
        window->height = window->minimizedHeight;
        // With no current object, a property list arriving later no longer matches in
        // RefreshItemPropsFor and cannot refresh the window.
        g_props.currentSerial = 0;
        window->visible = ItemPropsIcon && Feature() ? 1 : 0;
        window->Paint();
    }
    // 4. The icon hands its place to the window.
    TakeIconPlace(*window);
}

// The periodic step that drives both timers. The hover delay and the Single Click expiry take
// effect only when this runs.
void UpdateItemPropGump() {
    const int32_t mode = GetItemPropsMode();
    // 1. The collapsed window is seen as itself only in modes 0 and 1, or with the icon option.
    if (CNewItemPropGump* window = g_props.window.Get()) {
        if ((mode == kItemPropsFollowMouse || mode == kItemPropsSingleClick) && window->IsCollapsed() &&
            !ItemPropsIcon) {
            window->visible = 0;
        } else if (Feature()) {
            window->visible = 1;
        }
    }
    // 2. The timed hide, or the hover whose delay ran out.
    if (mode == kItemPropsSingleClick) {
        // Once expired, this runs on every call; after the first, the window is already collapsed
        // and without an icon, so nothing more changes.
        if (Reached(Now(), g_props.singleClickExpiry)) HideItemPropGump(1);
    } else if (g_props.hoverDeadline != 0 && Reached(Now(), g_props.hoverDeadline)) {
        ShowItemProps(g_props.hoverSerial, false, g_props.centreTitle);
    }
}

void SetItemPropsMode(int32_t mode, bool store) {
    // 1. The mode, and what the property cache does on entering it.
    if (mode >= 4 || mode < 0) mode = kItemPropsAtIcon;
    // Set before anything below, because Collapse, Paint and ShowItemProps all read the mode from
    // here.
    g_itemPropsMode = mode;
    if (mode == kItemPropsSingleClick) {
        CancelPropertyRequests();
    } else {
        RequeuePendingPropertyLists();
    }
    // 2. Stored under its name: the option's text too, so that the options window shows the mode in use
    // and its OK keeps it.
    if (store) {
        ItemPropsMode = kModeNames[mode];
        GetGameWindowBoundary().writeConfigKey(kItemPropsModeKey, kModeNames[mode]);
    }
    // 3. The window follows.
    CNewItemPropGump* window = g_props.window.Get();
    if (window == nullptr) return;
    if (mode == kItemPropsAlwaysUp) {
        g_props.hoverDeadline = Now();
        // Always Up does not wait for the hover delay, so the window expands within this call,
        // even when the current object has no entries.
        ShowItemProps(g_props.currentSerial, false, true);
    } else if (!window->IsCollapsed()) {
        // The new mode is already in force and is not Always Up, so Collapse does not change the
        // mode again.
        window->Collapse();
    } else {
        window->Paint();
    }
    if ((window = g_props.window.Get()) == nullptr) return;
    // The old icon shows the previous mode's picture, so it goes on every mode change. A later
    // refresh makes a new one if the mode needs it.
    TakeIconPlace(*window);
    if (mode == kItemPropsAtIcon) g_props.currentSerial = 0;
}

void GetItemPropSerials(uint32_t* shown, uint32_t* preparing) {
    if (shown != nullptr) *shown = g_props.currentSerial;
    if (preparing != nullptr) *preparing = g_props.hoverSerial;
}

void ShowItemPropsOnHover(uint32_t serial) { ShowItemProps(serial, false, true); }

void RefreshItemPropsFor(uint32_t serial) {
    // Zero is excluded because currentSerial is zero when nothing is shown, and the two would
    // match.
    if (serial != 0 && serial == g_props.currentSerial) RefreshItemPropGump(true);
}

void ItemPropTick() { UpdateItemPropGump(); }

void OpenItemPropWindowAtEntry() {
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) break;
        if (gump->IsNewItemPropGump()) return;
    }
    // The pointer need not be kept: the constructor attaches the window to the gump list and
    // registers it in g_props.
    new CNewItemPropGump(-1, -1);
}
