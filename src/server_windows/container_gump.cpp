// The container window: surfaces, drawing, hit tests, clicks and drags, drops, the art 9 flicker, the
// bank box and the opening and closing sounds.
#include "server_windows/container_gump.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "gumps/button_gump.h"
#include "gumps/container_art.h"
#include "gumps/double_click_time.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "gumps/mouse_input.h"
#include "gumps/context_menu.h"
#include "net/feature_flags.h"
#include "net/game_connection.h"
#include "net/packet_codec.h"
#include "net/target_cursor.h"
#include "net/world_requests.h"
#include "platform/clock.h"
#include "render/art.h"
#include "render/back_buffer.h"
#include "render/colors.h"
#include "render/cursor.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"
#include "server_windows/spellbook_gump.h"
#include "server_windows/window_drawing_internal.h"
#include "world/container.h"
#include "world/drag_record.h"
#include "world/mobile.h"
#include "world/object_actions.h"
#include "world/object_draw.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"
#include "world/world_options.h"

namespace {

constexpr int32_t kPlainBackpackArt = 60;
// The minimized picture of each of these is the next art number, as in 30558 and 30559; the plain
// backpack's is listed separately.
constexpr int32_t kStyledBackpackArts[] = {30558, 30560, 30562};
constexpr int32_t kMinimizedPlainBackpackArt = 80;
constexpr int32_t kOffsetArt = 2330;
// Art 2330 is drawn this far down, and its window is made taller by the same amount so that its
// lower edge is not cut off.
constexpr int32_t kOffsetArtShift = 20;
constexpr int32_t kGumpArtItemsArts[] = {2330, 2350};
constexpr int32_t kFlickerArt = 9;
constexpr int32_t kFlickerFrameArt = 69;
constexpr int32_t kFlickerX = 45;
constexpr int32_t kFlickerY = 30;
constexpr int32_t kFirstFlickerThreshold = 20;
constexpr int32_t kBankBoxLayer = 29;
constexpr int32_t kMinimizeButtonWidth = 20;
constexpr int32_t kMinimizeButtonHeight = 19;
constexpr int32_t kDragDistance = 5;
constexpr int32_t kDefaultCarriedSize = 40;
constexpr int32_t kHighlightHueRow = 53;
constexpr uint16_t kHueNumberMask = 0x3FFF;
constexpr uint16_t kMobilePlainHueBit = 0x4000;
constexpr uint16_t kLastPlainHue = 60000;
constexpr uint16_t kLastDisplayGraphic = 65500;
constexpr uint64_t kTileFlagWearable = 0x400000;
constexpr int32_t kPileOffset = 5;
constexpr int32_t kTargetCursorType = 19;
constexpr int32_t kCascadeStep = 16;
constexpr int32_t kScreenRightMargin = 10;
constexpr int32_t kScreenTopMargin = 10;
// Sent as both coordinates when an item is dropped on a container's picture instead of at a place
// in the window.
constexpr uint16_t kIntoContainer = 0xFFFF;
/// The character-list flag bit of context menus.
constexpr int kContextMenuFlagBit = 3;

int (*g_animationRandom)() = std::rand;
int32_t g_animationThreshold = kFirstFlickerThreshold;
// Does not own the window: the constructor sets it, and that window's destructor clears it.
CContainerGump* g_bankBoxWindow = nullptr;
// The position of the last cascaded window, kept between openings so that the next one lands one
// step further on.
int32_t g_lastCascadeX = 0;
int32_t g_lastCascadeY = 0;

// Decides in the constructor whether the window gets a second surface and a minimize button.
bool HasMinimizedPicture(int32_t art) {
    if (art == kPlainBackpackArt) return true;
    return std::find(std::begin(kStyledBackpackArts), std::end(kStyledBackpackArts), art) !=
           std::end(kStyledBackpackArts);
}

void PlaySound(int32_t sound) {
    const GumpBoundary& boundary = GetGumpBoundary();
    if (sound != 0) boundary.playSoundEffect(sound);
}

bool ContextMenusEnabled() { return IsCharacterListFlagSet(kContextMenuFlagBit) || IsDirectServerMode(); }

bool IsPlayerDead() { return g_player != nullptr && g_player->IsGhost(); }

/// An item of the contents chain as an item with a serial; null for anything else.
CItem* AsItem(CObj* object) {
    return object != nullptr && object->IsDynamic() ? static_cast<CItem*>(object) : nullptr;
}

/// Worn-only pictures (hair, beard and the like, layers 11, 15, 16) do not show in a container, nor do
/// graphics 0 and 1.
bool IsHiddenContent(const CObj& object, uint16_t tileGraphic) {
    if (object.graphic < 2) return true;
    if (tileGraphic >= kLastDisplayGraphic) return false;
    const StaticTileRecord& record = GetStaticTileRecord(tileGraphic);
    if ((record.flags & kTileFlagWearable) == 0) return false;
    return record.layer == 11 || record.layer == 15 || record.layer == 16;
}

/// The contents from the last (oldest) to the first.
std::vector<CObj*> ContentsOldestFirst(const CContainer& container) {
    std::vector<CObj*> contents;
    // New contents stand at the head of the chain. Drawing from the far end puts the newest on
    // top, and ItemAt walks the chain unreversed, so it meets the topmost picture first.
    for (CObj* c = container.firstContent; c != nullptr; c = c->groundNext)
        contents.push_back(c);
    std::reverse(contents.begin(), contents.end());
    return contents;
}

/// The picture of an item in a window: its art image, or the neutral item for gore under the filter.
ArtImage ItemPicture(const CObj& object) {
    // Drawing, hit testing and placing all take the picture from here, so a click matches what is
    // shown even under the filter.
    if (CensorFlesh && object.IsGoreGraphic()) return ArtImage(GetItemArtImage(kCensoredFleshGraphic));
    return ArtImage(object.GetArt());
}

bool HasPartialHue(const CObj& object) {
    return (GetItemTileDataFlags(static_cast<uint32_t>(object.TileGraphic()) & 0xFFFF) &
            kTileFlagPartialHue) != 0;
}

/// How an item's picture is drawn: the hue row and the spans of its picture and of a pile's copy.
struct ItemLook {
    int32_t row = 0;
    SpanFunction span = CopySpanTransparent;
    SpanFunction copySpan = CopySpanTransparent;
};

ItemLook LookOf(const CObj& object, bool hovered) {
    ItemLook look;
    const uint16_t hue = object.drawHue;
    const bool mobile = object.IsMobile();
    const bool partial = HasPartialHue(object);
    const bool filtered = hue == 0 && CensorBlood && object.IsListedGraphic();
    // The row is one less than the hue number: hue 33 uses row 32. Mobiles and partly hued items
    // drop the two top bits first, so 0x8021 also gives 33 - 1 = 32. The highlight replaces the
    // item's own hue, and hues above 60000 share row 1.
    if (hovered) {
        look.row = kHighlightHueRow;
    } else if (hue > kLastPlainHue) {
        look.row = 1;
    } else if (mobile || partial) {
        look.row = (hue & kHueNumberMask) - 1;
    } else {
        look.row = hue - 1;
    }
    // Tested before the plain case, which would otherwise catch it because the hue is 0. It also
    // overrides the hover highlight.
    if (filtered) {
        look.span = look.copySpan = BloodCensorSpan;
        return look;
    }
    // A hovered item without a hue goes on past this line, or it would be drawn without its
    // highlight.
    if (hue == 0 && !hovered) return look;  // plain
    if (partial && !hovered)
        look.span = PartialHueTransparentSpan;
    else if (mobile && (hue & kMobilePlainHueBit) != 0)  // hovered or not
        look.span = CopySpanTransparent;
    else
        look.span = HueTransparentSpan;
    // Chosen without regard to hovering: under the pointer a partly hued pile gets the full
    // highlight on its front picture, while the copy behind it keeps the partial span.
    look.copySpan = partial ? PartialHueTransparentSpan : HueTransparentSpan;
    return look;
}

/// The gump art that shows an item in the special layout.
int32_t GumpArtOfItem(const CObj& object) {
    return static_cast<int32_t>(object.artGraphic) - kContainerGumpArtItemsOffset;
}

using ServerWindowDrawing::DrawStateScope;

CContainerGump* AsContainerWindow(CGump* gump) {
    // Validity is tested before the virtual call, since a gump that is gone cannot answer it. A
    // gump of another class comes back as null, so callers test one result.
    if (gump == nullptr || !IsValidObject(gump) || !gump->IsContainerGump()) return nullptr;
    return dynamic_cast<CContainerGump*>(gump);
}

/// Every container window (top-level or embedded), collected before any of them is touched.
void CollectContainerWindows(CGump* list, std::vector<CContainerGump*>& out) {
    for (CGump* gump = list; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) break;
        if (CContainerGump* window = AsContainerWindow(gump)) out.push_back(window);
        // Goes into the children as well, which is how container windows embedded in another
        // window are found.
        CollectContainerWindows(gump->firstChild, out);
    }
}

// Returns a list made beforehand, because redrawing or deleting a window can change the gump list.
// Callers still test each window with IsValidObject, as handling one may have ended another.
std::vector<CContainerGump*> WindowsOf(uint32_t serial) {
    std::vector<CContainerGump*> all;
    CollectContainerWindows(TopGumpList, all);
    std::vector<CContainerGump*> shown;
    for (CContainerGump* window : all)
        if (window->ContainerSerial() == serial) shown.push_back(window);
    return shown;
}

void MinimizeContainer(CGump* window) {
    if (CContainerGump* container = AsContainerWindow(window)) {
        container->Minimize();
        // Surface 1 holds the minimized picture; DoubleClickAction sets the index back to 0 when
        // it restores the window.
        container->currentSurface = 1;
    }
}

}  // namespace

// ---- Construction and destruction ----

CContainerGump::CContainerGump(int32_t gx, int32_t gy, CGump*, CItem* container, int32_t surfaceSlots,
                               int32_t w, int32_t h, int32_t backgroundArt, bool hitAll)
    : CGump(gx, gy, 0, container, HasMinimizedPicture(backgroundArt) ? 2 : std::max(surfaceSlots, 1), w,
            h + (backgroundArt == kOffsetArt ? kOffsetArtShift : 0)) {
    kindName = "container gump";
    artId = backgroundArt;
    backgroundOffset = backgroundArt == kOffsetArt ? kOffsetArtShift : 0;
    hitEverywhere = hitAll ? 1 : 0;
    // Container looks the item up by this serial at each use, so a container released in the
    // meantime reads as null instead of a dangling pointer.
    containerSerial_ = container != nullptr ? container->serial : 0;
    // The container points back to its window. A later window for the same container replaces the
    // link, which is why the destructor clears it only when it still points to itself.
    if (container != nullptr && container->IsContainer())
        static_cast<CContainer*>(container)->openWindow = this;
    // Keeps the surface at least one pixel each way when the art reports no size.
    MakeSurface(0, std::max(width, 1), std::max(height, 1));
    if (HasMinimizedPicture(backgroundArt)) {
        const int32_t small =
            backgroundArt == kPlainBackpackArt ? kMinimizedPlainBackpackArt : backgroundArt + 1;
        int sw = 0;
        int sh = 0;
        GetGumpArtSize(small, &sw, &sh);
        minimizedWidth = sw;
        minimizedHeight = sh;
        // The minimized picture is painted once, here. Redraw touches surface 0 alone, and HitTest
        // reads this surface while the window is minimized.
        MakeSurface(1, std::max(sw, 1), std::max(sh, 1));
        if (GumpSurface* picture = surfaces[1].surface.get(); picture != nullptr)
            DrawGumpArt(CopySpanTransparent, small, 0, 0, picture->Pixels(), picture->width, picture->height);
        const int32_t top = backgroundArt == kPlainBackpackArt ? 161 : 177;
        // Both corners are inclusive: the plain backpack's button covers 103 to 122 across and 161
        // to 179 down, 20 by 19 pixels.
        auto* button =
            new CButtonGump(103, top, 103 + kMinimizeButtonWidth - 1, top + kMinimizeButtonHeight - 1, this,
                            CButtonGump::kPush, 0, MinimizeContainer, 0);
        CGump::Attach(button, this);
    }
    Redraw();
    // The bank box is recognised by being worn by the player on layer 29. The mark set here makes
    // the destructor release the item along with the window.
    if (g_player != nullptr && container != nullptr && container->parent == g_player &&
        g_player->GetEquipment(kBankBoxLayer) == container) {
        g_bankBoxWindow = this;
        bankBox_ = true;
    }
    PlaySound(ContainerOpenSound(backgroundArt));
}

CContainerGump::~CContainerGump() {
    // Overhead texts shown over this window go with it.
    const GumpBoundary& boundary = GetGumpBoundary();
    // Gathered first and deleted afterwards, since deleting during the walk would break the link
    // to the next gump.
    std::vector<CGump*> texts;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) break;
        if (gump->IsBarkGump() && boundary.overheadTextWindow(gump) == this) texts.push_back(gump);
    }
    for (CGump* text : texts)
        if (IsValidObject(text)) delete text;
    // Must be fetched before the serial is cleared, because Container finds nothing after that.
    CItem* container = Container();
    // From here on no look-up by serial finds this window (releasing the contents or the bank box asks).
    containerSerial_ = 0;
    if (container != nullptr && container->IsContainer()) {
        auto* holder = static_cast<CContainer*>(container);
        if (holder->openWindow == this) holder->openWindow = nullptr;
        // The client forgets what a closed container holds; a corpse keeps its contents.
        if (!container->IsCorpse()) {
            // While the flag is set Redraw returns at once, so windows are not repainted from a
            // half-deleted chain. The old value is put back rather than false, in case a
            // destruction further out has already set it.
            const bool saved = GumpDestroyingFlag;
            GumpDestroyingFlag = true;
            holder->DeleteContents();
            GumpDestroyingFlag = saved;
        }
    }
    if (g_bankBoxWindow == this) {
        // Cleared before the bank box is released, so that nothing the release sets off can reach
        // this window through the pointer and delete it again.
        g_bankBoxWindow = nullptr;
        // The bank box itself is forgotten with its window (unless it is already going).
        if (bankBox_ && container != nullptr && !containerGoing_) container->Release();
    }
    owner = nullptr;  // the container is looked up by serial; it may be gone already
    PlaySound(ContainerCloseSound(artId));
}

// Can return null at any time in the window's life, so each caller has to test the result.
CItem* CContainerGump::Container() const {
    if (containerSerial_ == 0) return nullptr;
    if (g_player != nullptr && g_player->serial == containerSerial_) return g_player;
    return FindObjBySerial(containerSerial_);
}

CGump* CContainerGump::OwningWindow() const { return owningWindow_.Get(); }

bool CContainerGump::SpecialLayout() const {
    return std::find(std::begin(kGumpArtItemsArts), std::end(kGumpArtItemsArts), artId) !=
           std::end(kGumpArtItemsArts);
}

// The item must still exist and still lie in this container. One that was lifted out or moved
// elsewhere stops counting as hovered without anyone clearing the serial.
CItem* CContainerGump::HoveredItem() const {
    if (hoveredSerial_ == 0) return nullptr;
    CItem* item = FindObjBySerial(hoveredSerial_);
    if (item == nullptr || item->parent == nullptr || item->parent->serial != containerSerial_)
        return nullptr;
    return item;
}

// ---- Drawing ----

void CContainerGump::Redraw() {
    // 1. Nothing while gumps are being destroyed or without a surface.
    if (GumpDestroyingFlag) return;
    GumpSurface* surface = surfaces.empty() ? nullptr : surfaces[0].surface.get();
    if (surface == nullptr) return;
    ++redrawCount;
    DrawStateScope scope;
    // Everything is drawn in 555 and converted once at the end in 565 mode.
    const bool convert = g_use565;
    // The earlier mode is remembered in `convert`, as the global reads false from here on.
    // Converting picture by picture as well as at the end would change pixels twice.
    g_use565 = false;
    // 2. The background art on a cleared surface.
    std::fill(surface->pixels.begin(), surface->pixels.end(), uint16_t{0});
    // The right and bottom edges are inclusive: a width of 100 gives 99. The limit at 0 keeps an
    // empty window from getting negative edges.
    const GumpRect clip{0, 0, std::max(width - 1, 0), std::max(height - 1, 0)};
    DrawGumpArtClipped(CopySpanTransparent, artId, clip, 0, backgroundOffset, surface->Pixels(),
                       surface->width, surface->height);
    // 3. The contents, oldest first, hidden ones left out, each in its look (the hovered one lit).
    auto* container = static_cast<CContainer*>(Container());
    if (container != nullptr && container->IsContainer()) {
        SetDrawTarget(surface->Pixels(), surface->width);
        const ::ClipRect itemClip{clip.left, clip.top, clip.right, clip.bottom};
        // Looked up once for the whole loop; null matches no object, so nothing is lit.
        const CItem* hovered = HoveredItem();
        const bool special = SpecialLayout();
        for (CObj* object : ContentsOldestFirst(*container)) {
            if (IsHiddenContent(*object, object->artGraphic)) continue;
            const ItemLook look = LookOf(*object, object == hovered);
            // The span functions take the row from this global, so it must be set for each item
            // before its picture is drawn.
            g_spanHueIndex = look.row;
            if (special) {
                // 6. A special layout draws each item's gump art at its place.
                DrawGumpArtClipped(look.span, GumpArtOfItem(*object), clip, object->x, object->y,
                                   surface->Pixels(), surface->width, surface->height);
                continue;
            }
            // 4.-5. Otherwise the item's art picture; a pile is drawn twice, the copy offset.
            const ArtImage picture = ItemPicture(*object);
            if (!picture.IsValid()) continue;
            // The copy goes 5 pixels right and down and is drawn first, so the main picture covers
            // it where they overlap.
            if (object->ShowsAsPile())
                DrawArtImageClipped(look.copySpan, picture, itemClip, object->x + kPileOffset,
                                    object->y + kPileOffset);
            DrawArtImageClipped(look.span, picture, itemClip, object->x, object->y);
        }
    }
    // Art 9's light keeps its frame over the redrawn picture.
    if (artId == kFlickerArt) DrawAnimationFrame();
    // 7. In 565 mode the finished picture is converted once.
    if (convert)
        for (uint16_t& p : surface->pixels)
            if (p != 0) p = ConvertColor555To565(p);
}

void CContainerGump::DrawAnimationFrame() {
    GumpSurface* surface = surfaces.empty() ? nullptr : surfaces[0].surface.get();
    if (surface == nullptr) return;
    // Frame 0 or 1 selects art 69 or 70. It goes over the existing picture at a fixed place, so
    // Tick can change the light without a full Redraw.
    DrawGumpArt(CopySpanTransparent, kFlickerFrameArt + animationFrame, kFlickerX, kFlickerY,
                surface->Pixels(), surface->width, surface->height);
}

void CContainerGump::Draw(const GumpRect& clip) { DrawRestoredOrMinimized(clip); }

// ---- Hit tests ----

CItem* CContainerGump::ItemAt(int32_t px, int32_t py) {
    if (px < 0 || py < 0 || px >= width || py >= height) return nullptr;
    auto* container = static_cast<CContainer*>(Container());
    if (container == nullptr || !container->IsContainer()) return nullptr;
    const bool special = SpecialLayout();
    // Follows the chain from its newest item, the reverse of the drawing order, so where pictures
    // overlap the one on top is returned.
    for (CObj* object = container->firstContent; object != nullptr; object = object->groundNext) {
        CItem* item = AsItem(object);
        // Skipping hidden contents lets a click reach what is visible at that point.
        if (item == nullptr || IsHiddenContent(*object, object->graphic)) continue;
        if (special) {
            const int32_t art = GumpArtOfItem(*object);
            int aw = 0;
            int ah = 0;
            GetGumpArtSize(art, &aw, &ah);
            const int lx = px - object->x;
            const int ly = py - object->y;
            // The bounds are checked before the pixel is read. Pixel 0 is transparent, so a click
            // through a gap goes on to the item underneath.
            if (lx >= 0 && ly >= 0 && lx < aw && ly < ah && GetGumpArtPixel(art, lx, ly) != 0) return item;
            continue;
        }
        const ArtImage picture = ItemPicture(*object);
        if (!picture.IsValid()) continue;
        if (GetArtImagePixel(picture, px - object->x, py - object->y) != 0) return item;
        // Shifts the pointer back by the copy's offset: 7 pixels right of the item's x is column 2
        // of the copy. Without this the copy's exposed edge could not be clicked.
        if (object->ShowsAsPile() &&
            GetArtImagePixel(picture, px - object->x - kPileOffset, py - object->y - kPileOffset) != 0)
            return item;
    }
    return nullptr;
}

bool CContainerGump::HitTest(int px, int py) {
    // Tests the picture that is showing. Transparent pixels let the pointer through to whatever
    // lies behind, unless the window was made to be hit everywhere.
    const int32_t surfaceIndex = minimized != 0 ? 1 : 0;
    const GumpSurface* surface =
        surfaceIndex < static_cast<int32_t>(surfaces.size()) ? surfaces[surfaceIndex].surface.get() : nullptr;
    if (surface == nullptr || px < 0 || py < 0 || px >= surface->width || py >= surface->height) return false;
    return hitEverywhere != 0 || surface->At(px, py) != 0;
}

CGump* CContainerGump::ChildAt(int px, int py, const CGump* excluded) {
    // While minimized the window answers for itself or not at all; its children, such as the
    // minimize button, are not offered.
    if (minimized != 0) return this != excluded && HitTest(px, py) ? this : nullptr;
    return CGump::ChildAt(px, py, excluded);
}

// ---- The item area ----

void CContainerGump::PlaceInArea(CItem& item) const {
    // Moves the item strictly inside the art's item area by changing its own x and y, which
    // drawing and hit testing then use. With a right edge of 100 and a width of 44, x = 90 becomes
    // 100 - 1 - 44 = 55. The right and bottom tests come last, so those edges win for an item
    // larger than the area.
    const GumpRect area = GetContainerItemArea(artId);
    int w = 0;
    int h = 0;
    if (SpecialLayout()) {
        GetGumpArtSize(GumpArtOfItem(item), &w, &h);
    } else {
        const ArtImage picture = ItemPicture(item);
        w = picture.Width();
        h = picture.Height();
    }
    int32_t nx = item.x;
    int32_t ny = item.y;
    if (nx <= area.left) nx = area.left + 1;
    if (nx + w >= area.right) nx = area.right - 1 - w;
    if (ny <= area.top) ny = area.top + 1;
    if (ny + h >= area.bottom) ny = area.bottom - 1 - h;
    item.x = static_cast<int16_t>(nx);
    item.y = static_cast<int16_t>(ny);
}

void CContainerGump::RedrawItem(CItem* item) {
    if (item == nullptr || !IsValidObject(item)) return;
    PlaceInArea(*item);
    // In content mode only the position is corrected, which spares a repaint for each item of a
    // batch; RedrawContainerAfterContents can then paint them together.
    if (!g_containerContentMode) Redraw();
}

void RedrawContainerAfterContents(CGump* window) {
    if (CContainerGump* container = AsContainerWindow(window))
        container->Redraw();
    else if (window != nullptr && IsValidObject(window))
        RefreshContainerWindow(window);
}

// ---- Pointer ----

CGump* CContainerGump::FrontWindow() {
    // An embedded container raises the window that holds it, not itself.
    CGump* front = parent != nullptr && IsValidObject(parent) ? parent : this;
    front->BringToFront(false);
    return front;
}

void CContainerGump::SetHovered(CItem* item) {
    const uint32_t serial = item != nullptr ? item->serial : 0;
    // The pointer reports here again and again while it rests on an item; leaving early limits the
    // repaint and the property call to real changes.
    if (serial == hoveredSerial_) return;
    hoveredSerial_ = serial;
    Redraw();
    if (serial != 0)
        GetGumpBoundary().showItemProps(serial, false);
    else
        GetGumpBoundary().hideItemPropGump(1);
}

void CContainerGump::OnMouseOver(int px, int py) {
    SetCursorType(IsTargetCursorActive() && minimized == 0 ? kTargetCursorType : 0);
    // A minimized window shows no items, so there is nothing to hover over.
    if (minimized != 0) return;
    SetHovered(ItemAt(px, py));
}

void CContainerGump::OnMouseLeave() {
    // The click below can end in this window's deletion. The handle then gives null, and no member
    // is read after that.
    const GumpHandle self(this);
    // A pending first click resolves on the item it pressed, before the hover forgets that item.
    if (clickState == 1) ResolvePendingClick();
    if (self.Get() == nullptr) return;
    if (hoveredSerial_ != 0) {
        hoveredSerial_ = 0;
        Redraw();
    }
    GetGumpBoundary().hideItemPropGump(1);
}

void CContainerGump::OnLeftDown(int px, int py) {
    FrontWindow();
    mouseDown = 1;
    // A second press counts as a double click as long as OnHover has not yet resolved the first
    // one, wherever it lands in the window.
    if (clickState == 1) {
        clickState = 2;
    } else {
        clickState = 1;
        pressTime = Platform::TickMs();
    }
    pressX = px;
    pressY = py;
    CItem* item = minimized == 0 ? ItemAt(px, py) : nullptr;
    if (minimized == 0) {
        const uint32_t serial = item != nullptr ? item->serial : 0;
        // The hover is brought up to date at the press itself, since OnMouseMove and HoveredItem
        // must refer to the item pressed even when no OnMouseOver came before it.
        if (serial != hoveredSerial_) {
            hoveredSerial_ = serial;
            Redraw();
        }
    }
    // A press on the body moves the window until the release, however long it is held and wherever the
    // pointer runs between frames; only a press on an item can lift one.
    movingWindow = item == nullptr ? 1 : 0;
}

void CContainerGump::OnMouseMove(int px, int py) {
    if (mouseDown == 0) return;
    if (movingWindow == 0 && HoveredItem() != nullptr) {
        // Five pixels along either axis lift the item: 4 across and 4 down is still a click, 5
        // across is a drag. With the click state at 0 the press has already been used up.
        if (clickState != 0 &&
            (std::abs(px - pressX) >= kDragDistance || std::abs(py - pressY) >= kDragDistance)) {
            dragging = 1;
            clickState = 0;
            PickUp();
        }
        // A press that began on an item does not move the window, even below the drag distance.
        return;
    }
    if (dragging != 0) return;
    // Dragging the body of an embedded container moves the whole window around it.
    CGump* moved = parent != nullptr && IsValidObject(parent) ? parent : this;
    GumpRect area;
    MoveClamped(moved, px - pressX, py - pressY, moved->parent == nullptr, &area, true);
}

void CContainerGump::OnLeftUp(int, int) {
    const GumpHandle self(this);
    mouseDown = 0;
    movingWindow = 0;
    // The cases go by what the press became: a drag ends without a click, state 2 acts at once,
    // and state 1 is left for OnHover to resolve. After a pick-up suppressClick is 1, so the
    // release does not click.
    if (dragging != 0) {
        dragging = 0;
        clickState = 0;
        suppressClick = 0;
    } else if (clickState == 2) {
        clickState = 0;
        DoubleClickAction();
        // Each action may delete this window, so its members are not touched until the handle has
        // been checked.
        if (self.Get() == nullptr) return;
    } else if (clickState == 0 && suppressClick == 0) {
        // Reached, for one, when the double-click time ran out with the button still down on the
        // body: ResolvePendingClick then set the state to 0 without clicking.
        SingleClickAction();
        if (self.Get() == nullptr) return;
    }
    suppressClick = 0;
    ReleaseCaptureIfGump(this);
}

void CContainerGump::OnHover() {
    if (clickState == 1 && Platform::TickMs() - pressTime > static_cast<uint32_t>(kDoubleClickTimeMs))
        ResolvePendingClick();
}

void CContainerGump::ResolvePendingClick() {
    // Reset before acting, so that a call made from within the action cannot resolve the same
    // click again.
    clickState = 0;
    if (mouseDown != 0) {
        // A held press on the body goes on moving the window; one held on an item lifts it.
        if (movingWindow != 0) return;
        // Holding an item still for longer than the double-click time lifts it just as a drag
        // would.
        dragging = 1;
        PickUp();
    } else {
        SingleClickAction();
    }
}

void CContainerGump::OnRightUp(int px, int py) {
    if (parent != nullptr && IsValidObject(parent)) {
        // Adding the window's own offset turns the point into the parent's coordinates. The parent
        // then decides whether to close, and takes this window with it if it does.
        parent->OnRightUp(px + x, py + y);
        return;
    }
    ReleaseCaptureIfGump(this);
    delete this;  // the pointer routing tests the gump's liveness after this call
}

void CContainerGump::OnDropAt(int px, int py) { DropDragged(px, py); }

// ---- Actions ----

CItem* CContainerGump::ClickedObject() const {
    // The object noted at the press wins over the hovered one, as the pointer may have moved on by
    // the time the click resolves. If it no longer exists, the hovered item is used.
    if (const uint32_t pressed = GetMouseDownObject(); pressed != 0)
        if (CItem* item = FindObjBySerial(pressed)) return item;
    return HoveredItem();
}

void CContainerGump::SingleClickAction() {
    CItem* object = ClickedObject();
    if (object == nullptr) return;
    if (IsTargetCursorActive()) {
        // A registered answer uses up the click. Without one, it is handled as an ordinary click
        // even though the target cursor is up.
        if (TargetCursorAnswer answer = GetTargetCursorAnswer(); answer != nullptr) {
            answer(object);
            return;
        }
    }
    // The two must agree: with the option set, Shift has to be down at the release, and with it
    // off, Shift has to be up. The ordinary single click is sent in either case.
    if (ContextMenusEnabled() && ShiftForContext == WasShiftDownAtLeftRelease())
        RequestContextMenu(object->serial);
    SingleClickObject(object);
}

void CContainerGump::DoubleClickAction() {
    if (IsTargetCursorActive()) return;
    // Restoring comes before the ghost test, so a dead player can still open a minimized window
    // but cannot use what is in it.
    if (minimized != 0) {
        Maximize();
        currentSurface = 0;
        return;
    }
    if (IsPlayerDead()) return;
    if (CItem* item = HoveredItem()) UseObject(item);
}

void CContainerGump::PickUp() {
    CItem* object = ClickedObject();
    // Nothing is taken from the other party's trade view.
    if (OwningWindow() != nullptr && partnerView_) {
        hoveredSerial_ = 0;
    } else if (object != nullptr && !IsHoldingObject() && !IsPlayerDead()) {
        // The drag record outlives the picture until the server answers a drop; only the picture (the
        // drag-in-progress flag) says that an item is in hand.
        PickUpObject(object, 0);
    }
    // The press ends here even if nothing was lifted, for instance because an item is already in
    // hand; otherwise the next move would try again.
    dragging = 0;
    mouseDown = 0;
    clickState = 0;
    // The release that ends this press is the drop's, not a click.
    suppressClick = 1;
}

// Returns false without sending anything when the drop is refused: on the partner's trade view,
// without a container or a carried item, or onto a container too small for it.
bool CContainerGump::DropDragged(int32_t px, int32_t py) {
    FrontWindow();
    if (OwningWindow() != nullptr && partnerView_) return false;
    CItem* container = Container();
    if (container == nullptr || !g_dragRecord.active) return false;
    // The carried item's size is its picture's.
    int32_t w = kDefaultCarriedSize;
    int32_t h = kDefaultCarriedSize;
    // Takes the size from the carried picture and raises it again, since FrontWindow has just put
    // this window on top. Raising reorders the list, so the walk has to stop there; without such a
    // picture 40 by 40 is assumed.
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) break;
        if (!gump->IsDragGump()) continue;
        w = gump->width;
        h = gump->height;
        gump->BringToFront(false);
        break;
    }
    const DragRecord& carried = g_dragRecord;
    const bool carriedStacks =
        (GetItemTileDataFlags(static_cast<uint32_t>(carried.graphic + carried.increment) & 0xFFFF) &
         kTileFlagStackable) != 0;
    uint16_t dx = 0;
    uint16_t dy = 0;
    int8_t dz = 0;
    uint32_t target = container->serial;
    // 1. Onto a container or a matching stack in the window.
    CItem* under = ItemAt(px, py);
    const bool underStacks =
        under != nullptr && (GetItemTileDataFlags(static_cast<uint32_t>(under->TileGraphic()) & 0xFFFF) &
                             kTileFlagStackable) != 0;
    if (under != nullptr && under->IsContainer()) {
        const GumpRect area = GetContainerItemArea(ContainerGumpArtForItem(under->graphic));
        // An exact fit is accepted: an area 40 wide takes a width of 40.
        if (area.right - area.left < w || area.bottom - area.top < h) return false;
        dx = dy = kIntoContainer;
        target = under->serial;
    } else if (under != nullptr && underStacks && carriedStacks && under->graphic == carried.graphic &&
               under->hue == carried.hue) {
        // The drop is aimed at the stack itself and carries its position, not the pointer's.
        dx = static_cast<uint16_t>(under->x);
        dy = static_cast<uint16_t>(under->y);
        dz = static_cast<int8_t>(under->z);
        target = under->serial;
    } else {
        // 2. Into this window's container, inside its item area.
        const GumpRect area = GetContainerItemArea(ContainerGumpArtForItem(container->graphic));
        // Centres the item under the pointer: x 100 and width 40 give 80. The left and top tests
        // come last, so an item larger than the area lines up with its upper left corner, unlike
        // in PlaceInArea.
        int32_t nx = px - w / 2;
        if (nx + w > area.right) nx = area.right - w;
        if (nx < area.left) nx = area.left;
        int32_t ny = py - h / 2;
        if (ny + h > area.bottom) ny = area.bottom - h;
        if (ny < area.top) ny = area.top;
        dx = static_cast<uint16_t>(nx);
        dy = static_cast<uint16_t>(ny);
    }
    // 3. The drop goes to the server.
    PacketBuffer<16> packet;
    // Neither the contents nor the drag record is changed here; the method just reports the drop
    // to the server.
    BuildDropItemPacket(packet, carried.serial, dx, dy, dz, target);
    SendPacket(packet);
    return true;
}

// ---- Art 9 ----

void CContainerGump::Tick() {
    if (artId != kFlickerArt) return;
    if (++animationCounter != g_animationThreshold) return;
    animationCounter = 0;
    // With a remainder of 0 to 19 the next change comes after 5 to 24 ticks; the first one takes
    // 20. The threshold is shared by the windows, while each has its own counter.
    g_animationThreshold = 5 + (g_animationRandom() % 20);
    animationFrame = animationFrame == 0 ? 1 : 0;
    DrawAnimationFrame();
}

void CContainerGump::SetAnimationRandom(int (*random)()) {
    // Null brings std::rand back, so the pointer can be called without a test.
    g_animationRandom = random != nullptr ? random : std::rand;
}
int32_t CContainerGump::AnimationThreshold() { return g_animationThreshold; }
void CContainerGump::ResetAnimationThreshold() { g_animationThreshold = kFirstFlickerThreshold; }

// ---- Free functions ----

CContainerGump* GetBankBoxWindow() { return g_bankBoxWindow; }

void DestroyPlayerPackWindow() {
    // The window's destructor clears the pointer and releases the bank box, so a second call does
    // nothing.
    if (g_bankBoxWindow != nullptr) delete g_bankBoxWindow;
}

void CloseUnseenContainerWindows(bool bankBoxToo) {
    if (bankBoxToo) DestroyPlayerPackWindow();
    // A window's close may close others (its overhead texts), so the walk starts again after each.
    for (bool closed = true; closed;) {
        closed = false;
        for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
            if (!gump->IsContainerGump()) continue;
            const CItem* container = static_cast<CContainerGump*>(gump)->Container();
            // A window whose container can no longer be found is closed as well, not just one
            // whose container is out of sight.
            if (container != nullptr && CanPlayerSeeObject(container)) continue;
            delete gump;
            closed = true;
            break;
        }
    }
}

// Art without an entry gives 0, which PlaySound ignores. The closing sound is derived from this
// result, so a new art number added to a group gets both sounds.
int32_t ContainerOpenSound(int32_t art) {
    if (art == 60 || art == 61 || art == 259) return 72;
    if (art == 63 || art == 65 || art == 258 || art == 264) return 79;
    if (art == 62 || art == 72 || art == 77 || art == 81 || (art >= 260 && art <= 263) ||
        (art >= 268 && art <= 270))
        return 47;
    if ((art >= 66 && art <= 68) || (art >= 73 && art <= 76) || art == 78 || art == 79 ||
        (art >= 265 && art <= 267))
        return 45;
    if (art == 10851) return 391;
    return 0;
}

int32_t ContainerCloseSound(int32_t art) {
    switch (ContainerOpenSound(art)) {
        case 72:
        case 79:
            return 88;
        case 47:
            return 46;
        case 45:
            return 44;
        case 391:
            return 457;
        default:
            return 0;
    }
}

CGump* CreateContainerGump(CItem* container, int32_t art) {
    int w = 0;
    int h = 0;
    GetGumpArtSize(art, &w, &h);
    int32_t gx = 0;
    int32_t gy = 0;
    if (OffsetGumps) {
        gx = g_lastCascadeX + kCascadeStep;
        gy = g_lastCascadeY + kCascadeStep;
        // Each window opens 16 pixels right of and below the last. When it would come within 16
        // pixels of an edge, both coordinates start again at 16: on a screen 800 wide, a width of
        // 230 fits at 544 (774) but not at 560 (790 > 784).
        if (gx + w > GetScreenWidth() - kCascadeStep || gy + h > GetScreenHeight() - kCascadeStep)
            gx = gy = kCascadeStep;
        g_lastCascadeX = gx;
        g_lastCascadeY = gy;
    } else {
        // Without the cascade each window opens at the upper right: 800 - 230 - 10 = 560 across
        // and 10 down.
        gx = GetScreenWidth() - w - kScreenRightMargin;
        gy = kScreenTopMargin;
    }
    return new CContainerGump(gx, gy, nullptr, container, 1, w, h, art, false);
}

// ---- The world's notices ----

void ContainerWindowsItemAdded(CItem& container, CItem& item) {
    for (CContainerGump* window : WindowsOf(container.serial))
        if (IsValidObject(window)) window->RedrawItem(&item);
}

void ContainerWindowsItemLeftWorld(CItem& /*item*/, CItem* formerParent, bool /*wasWorn*/) {
    // An item that had no parent was in no window. In content mode the repaint is left out, as in
    // RedrawItem.
    if (formerParent == nullptr || g_containerContentMode) return;
    for (CContainerGump* window : WindowsOf(formerParent->serial))
        if (IsValidObject(window)) window->Redraw();
}

void ContainerWindowsItemReleased(CItem& item) {
    // The windows of a released container close with it.
    for (CContainerGump* window : WindowsOf(item.serial)) {
        if (!IsValidObject(window)) continue;
        // Marked before the delete, so that the destructor of a bank box window does not release
        // an item that is already being released.
        window->MarkContainerReleased();
        delete window;
    }
}

CGump* OpenContainerWindowFor(CObj* object, int32_t art) {
    CItem* item = AsItem(object);
    // An object that is not a valid item with a serial opens nothing, and the caller gets null.
    return item != nullptr && IsValidObject(item) ? CreateContainerGump(item, art) : nullptr;
}
