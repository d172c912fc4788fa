// The picture of the carried item: its drawing from the drag record, following the pointer, the paperdoll
// highlight, and the release's drop by the kind of window under the pointer.
#include "server_windows/drag_gump.h"

#include <cstdlib>

#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "net/feature_flags.h"
#include "net/game_connection.h"
#include "net/world_requests.h"
#include "render/art.h"
#include "render/colors.h"
#include "render/cursor.h"
#include "render/text/gump_art.h"
#include "server_windows/container_gump.h"
#include "server_windows/server_window_boundary.h"
#include "world/drag_record.h"
#include "world/facet_map.h"
#include "world/graphic_classes.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/object_actions.h"
#include "world/object_draw.h"
#include "world/object_lists.h"
#include "world/multi_move.h"
#include "world/picking.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_options.h"

namespace {

constexpr DragGumpSeams kWorldCalls{PickObjAtScreenPoint, PickDrawItemAtScreenPoint};

// Program lifetime: the world's picks, unless a test stood its own in.
DragGumpSeams g_seams = kWorldCalls;
CDragGump* g_dragGump = nullptr;

// The picture.
constexpr int32_t kFirstGumpArtGraphic = 13700;
constexpr int32_t kLastGumpArtGraphic = 13729;
constexpr int32_t kGumpArtGraphicOffset = 11369;
constexpr int32_t kMissingArtId = 0x4000;
constexpr uint64_t kTileFlagWearable = 0x400000;

// Drops that name no place: into a container or a book, wherever it puts the item.
constexpr uint16_t kAnyPlace = 0xFFFF;
constexpr uint32_t kGround = 0xFFFFFFFF;
constexpr int32_t kEyeHeight = 12;

// Layers that some animations are worn on whatever their tile data says, unless the newer rules are on.
constexpr int32_t kCloakAnimation = 529;
constexpr int32_t kCloakLayer = 24;
constexpr int32_t kFirstShirtAnimation = 921;
constexpr int32_t kLastShirtAnimation = 925;
constexpr int32_t kShirtLayer = 5;
constexpr int32_t kSashAnimation = 926;
constexpr int32_t kSashLayer = 23;

struct GraphicRange {
    int32_t first;
    int32_t last;
};
constexpr GraphicRange kSpellbookContent[] = {{3827, 3833}, {7981, 8050}, {8800, 8828}, {11601, 11616}};

bool IsLiveGump(const CGump* gump) { return gump != nullptr && IsValidObject(gump); }

void PlayRefusalSound() {
    GetGumpBoundary().playSoundEffect(CDragGump::kRefusalSound);
}

/// The tile data of the carried item (graphic + increment).
const StaticTileRecord& CarriedTile() {
    return GetStaticTileRecord(static_cast<int64_t>(g_dragRecord.graphic) + g_dragRecord.increment);
}

/// The world view gump under a screen point (the picture left out), or null.
CGump* WorldViewAt(const CGump* picture, int sx, int sy) {
    CGump* under = GumpAtPoint(sx, sy, picture, false);
    return IsLiveGump(under) && under->IsMapGump() ? under : nullptr;
}

/// What the picture shows and how large it is.
struct PictureLayout {
    bool gumpArt = false;
    int32_t artId = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool doubled = false;
};

PictureLayout LayoutPicture() {
    PictureLayout layout;
    const int32_t graphic = g_dragRecord.graphic;
    if (graphic >= kFirstGumpArtGraphic && graphic <= kLastGumpArtGraphic) {
        layout.gumpArt = true;
        layout.artId = graphic - kGumpArtGraphicOffset;
        GetGumpArtSize(layout.artId, &layout.width, &layout.height);
    } else {
        layout.artId = DragPictureArtId(graphic, g_dragRecord.amount);
        if (GetArtImage(layout.artId) == nullptr) layout.artId = kMissingArtId;
        const ArtImage image(GetArtImage(layout.artId));
        layout.width = image.Width();
        layout.height = image.Height();
    }
    layout.doubled = (CarriedTile().flags & kTileFlagStackable) != 0 && g_dragRecord.amount > 1;
    if (layout.doubled) {
        layout.width += CDragGump::kPileOffset;
        layout.height += CDragGump::kPileOffset;
    }
    return layout;
}

/// The span and hue row of the picture: the blood filter, else the carried hue (partial by the tile data),
/// else plain.
SpanFunction PictureSpan() {
    if (CensorBlood && IsListedGraphicNumber(g_dragRecord.graphic)) return BloodCensorSpan;
    if (g_dragRecord.hue == 0) return CopySpanTransparent;
    g_spanHueIndex = static_cast<int>(g_dragRecord.hue) - 1;
    return (CarriedTile().flags & kTileFlagPartialHue) != 0 ? PartialHueTransparentSpan : HueTransparentSpan;
}

void DrawPicture(const PictureLayout& layout, GumpSurface& surface) {
    const int savedHue = g_spanHueIndex;
    uint16_t* const savedBits = GetDrawTargetBits();
    const int savedPitch = GetDrawTargetPitch();
    const SpanFunction span = PictureSpan();
    const int copies = layout.doubled ? 2 : 1;
    for (int copy = 0; copy < copies; ++copy) {
        const int at = copy * CDragGump::kPileOffset;
        if (layout.gumpArt) {
            DrawGumpArt(span, layout.artId, at, at, surface.Pixels(), surface.width, surface.height);
        } else {
            SetDrawTarget(surface.Pixels(), surface.width);
            DrawArtImageClipped(span, ArtImage(GetArtImage(layout.artId)), ClipRect{0, 0, surface.width, surface.height},
                                at, at);
        }
    }
    // The gump art drawer converts for a 565 display itself; item art is converted here.
    if (g_use565 && !layout.gumpArt) {
        for (uint16_t& pixel : surface.pixels)
            if (pixel != 0) pixel = ConvertColor555To565(pixel);
    }
    SetDrawTarget(savedBits, savedPitch);
    g_spanHueIndex = savedHue;
}

/// The drop height over a land cell: the mean of its right and left corners, toward zero.
int32_t LandDropZ(const CDrawItem& land) {
    const int8_t* corners = GetLandCorners(land.x, land.y);
    return (static_cast<int32_t>(corners[1]) + corners[3]) / 2;
}

/// The drop height at a ground target, walking the cell downward: a surface gives its top, land its corner
/// mean; false when an impassable item lies there first. Running out of items leaves 0.
bool GroundDropZ(CDrawItem* target, int32_t& z) {
    z = 0;
    for (CDrawItem* item = target; item != nullptr; item = item->prevInCell) {
        if (item->IsMapTile()) {
            z = LandDropZ(*item);
            return true;
        }
        if (!item->IsObj()) continue;
        const uint64_t flags = item->GetTileFlags();
        if ((flags & kTileFlagSurface) != 0) {
            z = item->z + static_cast<CObj*>(item)->GetHeight();
            return true;
        }
        if ((flags & kTileFlagImpassable) != 0) return false;
    }
    return true;
}

/// The topmost draw item (land included) at a world view point.
CDrawItem* PickGround(int32_t x, int32_t y) {
    return g_seams.pickDrawItem(x, y, false, false);
}

void RedrawPaperdoll(CGump* paperdoll, int32_t layer) {
    GetServerWindowBoundary().highlightPaperdoll(paperdoll, layer);
}

}  // namespace

DragGumpSeams& GetDragGumpSeams() { return g_seams; }
void ResetDragGumpSeams() { g_seams = kWorldCalls; }

bool IsSpellbookContentGraphic(int32_t graphic) {
    for (const GraphicRange& range : kSpellbookContent)
        if (graphic >= range.first && graphic <= range.last) return true;
    return false;
}

int32_t DragPictureArtId(int32_t graphic, int32_t amount) {
    if (IsCoinGraphic(graphic)) {
        const int32_t step = amount <= 1 ? 0 : amount <= 5 ? 1 : 2;
        return graphic + kItemArtIdBase + step;
    }
    if (CensorFlesh && IsGoreGraphicNumber(graphic)) return kCensoredFleshGraphic + kItemArtIdBase;
    return graphic + kItemArtIdBase;
}

CDragGump::CDragGump() : CGump(0, 0, 0, nullptr, 1, 0, 0) {
    kindName = "drag gump";
    // An older picture goes: one item is carried at a time.
    if (g_dragGump != nullptr && g_dragGump != this) delete g_dragGump;
    const PictureLayout layout = LayoutPicture();
    width = layout.width;
    height = layout.height;
    stride = GumpStride(width);
    MakeSurface(0, width, height);
    DrawPicture(layout, *surfaces[0].surface);
    // Centred on the pointer, on top, holding the capture, with the normal cursor.
    int mx = 0;
    int my = 0;
    GetMousePosition(&mx, &my);
    x = mx - width / 2;
    y = my - height / 2;
    g_dragGump = this;
    g_dragInProgress = true;
    Attach(this, nullptr);
    SetMouseCaptureGump(this);
    GetGumpBoundary().setDefaultCursor(0);
    MoveStep(width / 2, height / 2);
}

CDragGump::~CDragGump() {
    if (g_dragGump == this) {
        g_dragGump = nullptr;
        g_dragInProgress = false;
    }
    ReleaseCaptureIfGump(this);
    if (CGump* lit = highlightedPaperdoll.Get()) RedrawPaperdoll(lit, -1);
    highlightedPaperdoll.Reset();
}

int32_t CDragGump::EquipLayerOf(int32_t animation, int32_t layer) {
    if (IsFeature5Enabled() || IsDirectServerMode()) return layer;
    if (animation == kCloakAnimation) return kCloakLayer;
    if (animation >= kFirstShirtAnimation && animation <= kLastShirtAnimation) return kShirtLayer;
    if (animation == kSashAnimation) return kSashLayer;
    return layer;
}

void CDragGump::SetHighlight(CGump* paperdoll, int32_t layer) {
    CGump* old = highlightedPaperdoll.Get();
    if (paperdoll == old && layer == highlightedLayer) return;
    highlightedPaperdoll = paperdoll;
    highlightedLayer = paperdoll != nullptr ? layer : -1;
    if (old != nullptr && old != paperdoll) RedrawPaperdoll(old, -1);
    if (paperdoll != nullptr) RedrawPaperdoll(paperdoll, layer);
}

void CDragGump::MoveStep(int px, int py) {
    // 1. Centred on the pointer (whose screen point is taken before the move).
    int sx = px;
    int sy = py;
    LocalToScreen(this, sx, sy);
    GumpRect area;
    MoveClamped(this, px - width / 2, py - height / 2, true, &area, true);
    // 2. The window under the pointer.
    CGump* under = GumpAtPoint(sx, sy, this, false);
    if (!IsLiveGump(under)) under = nullptr;
    // 3. The paperdoll slot a wearable item would go to.
    if (g_dragRecord.serial != kNoDraggedSerial) {
        CGump* lit = nullptr;
        int32_t layer = -1;
        const StaticTileRecord& tile = CarriedTile();
        if (under != nullptr && under->IsPaperdollGump() && (tile.flags & kTileFlagWearable) != 0) {
            layer = EquipLayerOf(tile.animation, tile.layer);
            const uint32_t mobileSerial = GetServerWindowBoundary().paperdollMobile(under);
            CItem* holder = FindObjBySerial(mobileSerial);
            if (holder != nullptr && holder->IsMobile() &&
                static_cast<CMobile*>(holder)->GetEquipment(layer) == nullptr)
                lit = under;
        }
        SetHighlight(lit, lit != nullptr ? layer : -1);
    }
    // 4. Walking with the right button goes on under the picture.
    if (rightDown != 0 && under != nullptr && under->IsMapGump()) {
        int lx = sx;
        int ly = sy;
        ScreenToLocal(under, lx, ly);
        under->OnMouseMove(lx, ly);
    }
}

void CDragGump::OnMouseMove(int px, int py) { MoveStep(px, py); }

void CDragGump::OnMouseOver(int px, int py) {
    SetMouseCaptureGump(this);
    MoveStep(px, py);
}

void CDragGump::OnHover() {
    CGump* view = nullptr;
    for (CGump* gump = TopGumpList; gump != nullptr && IsValidObject(gump); gump = gump->next) {
        if (gump->IsMapGump()) {
            view = gump;
            break;
        }
    }
    if (view != nullptr) view->OnHover();
}

void CDragGump::OnRightDown(int px, int py) {
    rightDown = 1;
    int sx = px;
    int sy = py;
    LocalToScreen(this, sx, sy);
    if (CGump* view = WorldViewAt(this, sx, sy)) {
        ScreenToLocal(view, sx, sy);
        view->OnMouseOver(sx, sy);
        view->OnRightDown(sx, sy);
    }
}

void CDragGump::OnRightUp(int px, int py) {
    rightDown = 0;
    int sx = px;
    int sy = py;
    LocalToScreen(this, sx, sy);
    if (CGump* view = WorldViewAt(this, sx, sy)) {
        ScreenToLocal(view, sx, sy);
        view->OnMouseOver(sx, sy);
        view->OnRightUp(sx, sy);
    }
    // The world view lets go of a capture it holds; the picture keeps its own.
    SetMouseCaptureGump(this);
}

void CDragGump::Refuse() { PlayRefusalSound(); }

void CDragGump::DropAndClose(uint16_t dx, uint16_t dy, int8_t dz, uint32_t target) {
    SendDropRequest(g_dragRecord.serial, dx, dy, dz, target);
    g_dragPending = true;
    delete this;
}

void CDragGump::OnLeftUp(int px, int py) {
    // The picture keeps the capture while the item stays in hand; a drop deletes it, which lets go.
    SetMouseCaptureGump(this);
    int sx = px;
    int sy = py;
    LocalToScreen(this, sx, sy);
    CGump* target = GumpAtPoint(sx, sy, this, false);
    // Over no window, or one that takes no objects, the item stays in hand.
    if (!IsLiveGump(target) || !target->AcceptsObjects()) return;
    if (g_dragRecord.serial == kNoDraggedSerial) {
        // Nothing real is carried: only the world view takes it, at the ground point.
        if (!target->IsMapGump()) return;
        int lx = sx;
        int ly = sy;
        ScreenToLocal(target, lx, ly);
        CDrawItem* cell = PickGround(lx + width / 2 - kGroundOffset, ly + height / 2 - kGroundOffset);
        if (cell != nullptr) DropWithoutItem(cell->x, cell->y);
        delete this;
        return;
    }
    if (target->IsMapGump()) {
        ReleaseOnWorldView(target, sx, sy);
    } else if (target->IsPaperdollGump()) {
        ReleaseOnPaperdoll(target, sx, sy);
    } else if (target->IsObjectHandleGump()) {
        if (CItem* object = FindObjBySerial(target->ownerSerial)) DropOnObject(object);
    } else if (target->IsContainerGump()) {
        ReleaseOnContainerWindow(target, sx, sy);
    } else if (target->IsSpellBookGump()) {
        ReleaseOnSpellbook(target);
    } else {
        Refuse();
    }
}

void CDragGump::ReleaseOnWorldView(CGump* view, int sx, int sy) {
    int vx = sx;
    int vy = sy;
    ScreenToLocal(view, vx, vy);
    // 1. An object under the point may take the item.
    CObj* object = g_seams.pickObject(vx, vy, false);
    if (object != nullptr && DropOnObject(object)) return;
    // 2. The ground cell under the picture's foot.
    CDrawItem* cell = PickGround(vx + width / 2 - kGroundOffset, vy + height / 2 - kGroundOffset);
    if (cell == nullptr) return;
    // 3. Within reach and in sight.
    if (g_player == nullptr || std::abs(cell->x - g_player->x) > kGroundReach ||
        std::abs(cell->y - g_player->y) > kGroundReach ||
        !IsLineClear({g_player->x, g_player->y}, g_player->z + kEyeHeight, {cell->x, cell->y}, cell->z,
                     kTileFlagImpassable)) {
        Refuse();
        return;
    }
    // 4. The height: a surface's top, the land's corners, or nothing in the way.
    int32_t z = 0;
    if (!GroundDropZ(cell, z)) {
        Refuse();
        return;
    }
    // 5. The item goes down on the cell at that height.
    DropAndClose(static_cast<uint16_t>(cell->x), static_cast<uint16_t>(cell->y), static_cast<int8_t>(z), kGround);
}

void CDragGump::ReleaseOnPaperdoll(CGump* paperdoll, int sx, int sy) {
    int lx = sx;
    int ly = sy;
    ScreenToLocal(paperdoll, lx, ly);
    const ServerWindowBoundary& paperdolls = GetServerWindowBoundary();
    const uint32_t mobileSerial = paperdolls.paperdollMobile(paperdoll);
    CItem* holder = FindObjBySerial(mobileSerial);
    CMobile* mobile = holder != nullptr && holder->IsMobile() ? static_cast<CMobile*>(holder) : nullptr;
    // 1. A worn container under the point takes the item.
    const int32_t slot = paperdolls.paperdollLayerAt(paperdoll, lx, ly);
    if (mobile != nullptr && slot >= 0 && slot < CMobile::kLayerCount) {
        CItem* worn = mobile->GetEquipment(slot);
        if (worn != nullptr && worn->IsContainer()) {
            SetHighlight(nullptr, -1);
            DropAndClose(kAnyPlace, kAnyPlace, 0, worn->serial);
            return;
        }
    }
    // 2. The lit paperdoll: the item is worn.
    if (highlightedPaperdoll.Is(paperdoll) && mobile != nullptr) {
        SetHighlight(nullptr, -1);
        const StaticTileRecord& tile = CarriedTile();
        SendEquipRequest(g_dragRecord.serial, static_cast<uint8_t>(EquipLayerOf(tile.animation, tile.layer)),
                         mobile->serial);
        g_dragPending = true;
        delete this;
        return;
    }
    // 3. Anywhere else on the paperdoll the item goes back.
    Refuse();
}

void CDragGump::ReleaseOnContainerWindow(CGump* gump, int sx, int sy) {
    auto* window = static_cast<CContainerGump*>(gump);
    CItem* container = window->Container();
    if (container == nullptr || !CanPlayerSeeObject(container)) {
        Refuse();
        return;
    }
    int lx = sx;
    int ly = sy;
    ScreenToLocal(window, lx, ly);
    if (window->DropDragged(lx, ly)) {
        delete this;
        return;
    }
    Refuse();
}

void CDragGump::ReleaseOnSpellbook(CGump* book) {
    if (!IsSpellbookContentGraphic(g_dragRecord.graphic)) {
        Refuse();
        return;
    }
    ReleaseCaptureIfGump(this);
    DropAndClose(kAnyPlace, kAnyPlace, 0, book->ownerSerial);
}

bool CDragGump::DropOnObject(CObj* object) {
    if (object == nullptr) return false;
    // 1. An object out of sight sends the item back.
    if (!CanPlayerSeeObject(object)) {
        Refuse();
        return true;
    }
    const uint32_t serial = GetDrawItemSerial(*object);
    // 2.-3. A mobile or a container takes it wherever it likes.
    if (serial != 0 && (object->IsMobile() || object->IsContainer())) {
        DropAndClose(kAnyPlace, kAnyPlace, 0, serial);
        return true;
    }
    // 4. A stack of the same kind takes it onto itself.
    const uint64_t flags = object->GetTileFlags();
    if (serial != 0 && object->amount != 0 && (flags & kTileFlagStackable) != 0 &&
        (g_dragRecord.tileFlags & kTileFlagStackable) != 0 && object->graphic == g_dragRecord.graphic &&
        object->hue == g_dragRecord.hue) {
        ReleaseCaptureIfGump(this);
        DropAndClose(static_cast<uint16_t>(object->x), static_cast<uint16_t>(object->y), static_cast<int8_t>(object->z),
                     serial);
        return true;
    }
    // 5. A piece of a moving multi: the place relative to the multi.
    if (const uint32_t multiSerial = FindMovingMultiHolding(*object); multiSerial != 0) {
        CItem* multi = FindObjBySerial(multiSerial);
        if (multi == nullptr) return false;
        DropAndClose(static_cast<uint16_t>(object->x - multi->x), static_cast<uint16_t>(object->y - multi->y),
                     static_cast<int8_t>(object->z), multiSerial);
        return true;
    }
    // 6. Land and surfaces are the ground's business.
    if (object->IsMapTile() || (flags & kTileFlagSurface) != 0) return false;
    // 7. Any other object sends the item back.
    Refuse();
    return true;
}

CDragGump* GetDragGump() { return IsLiveGump(g_dragGump) ? g_dragGump : nullptr; }

void DeleteDragGump() {
    if (CDragGump* picture = GetDragGump()) delete picture;
    g_dragGump = nullptr;
    g_dragInProgress = false;
}

void CreateDragGump() { new CDragGump(); }
