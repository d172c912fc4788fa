// The paperdoll: construction and buttons, the picture (background, title, body, jewellery, layers, the
// dragged item's preview), the layer under a point, clicks and drags, and the requests it sends.
#include "game_windows/paperdoll_gump.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "assets/legacy/def_tables.h"
#include "assets/legacy/equip_conv.h"
#include "game_windows/game_window_boundary.h"
#include "game_windows/new_item_prop_gump.h"
#include "game_windows/party_gump.h"
#include "game_windows/prof_gump.h"
#include "game_windows/skill_gump.h"
#include "game_windows/status_gump.h"
#include "gumps/button_gump.h"
#include "gumps/desktop_layout.h"
#include "gumps/double_click_time.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "gumps/mouse_input.h"
#include "gumps/context_menu.h"
#include "gumps/standard_gumps.h"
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
#include "render/spans.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "world/drag_record.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/object_actions.h"
#include "world/object_lists.h"
#include "world/object_names.h"
#include "world/player.h"
#include "world/tile_data.h"

namespace {

constexpr int32_t kTargetCursorType = 19;
constexpr int32_t kDragDistance = 4;
constexpr int32_t kContextMenuFlagBit = 3;  // character-list flag 0x08

// Buttons: all at x 185.
constexpr int32_t kButtonX = 185;
constexpr int32_t kFemaleStep = 10000;
constexpr int32_t kAliasFemaleLimit = 60000;

// The title.
constexpr int32_t kTitleWidth = 186;
constexpr int32_t kTitleLineHeight = 13;
constexpr int32_t kTitleFont = 1;
constexpr int32_t kTitleHue = 902;
constexpr int32_t kTitleX = 39;
constexpr int32_t kPlayerTitleY = 264;
constexpr int32_t kOtherTitleY = 263;
constexpr int32_t kTitleBottomMargin = 22;

// The scrolls, the art-113 box and the ability books.
constexpr int32_t kScrollArt = 2002;
constexpr int32_t kProfileScrollX = 38;
constexpr int32_t kPartyScrollX = 52;
constexpr int32_t kScrollY = 196;
constexpr int32_t kBoxArt = 113;
constexpr int32_t kBoxX = 80;
constexpr int32_t kBoxY = 4;
constexpr int32_t kBoxRight = 112;
constexpr int32_t kBoxBottom = 36;
constexpr int32_t kCombatBookArt = 11060;
constexpr int32_t kCombatBookX = 156;
constexpr int32_t kRacialBookArt = 11048;
constexpr int32_t kRacialBookX = 24;
constexpr int32_t kBooksY = 198;
constexpr int32_t kCombatBookGump = 11010;
constexpr int32_t kRacialBookGump = 11049;

// The jewellery slots.
constexpr int32_t kJewelFrameArt = 9028;
constexpr int32_t kJewelBackArt = 9274;
constexpr int32_t kJewelX = 2;
constexpr int32_t kJewelHitLeft = 4;
struct JewelSlot {
    int32_t y;
    int32_t layer;
};
constexpr JewelSlot kJewelSlots[] = {{75, 6}, {96, 18}, {117, 10}, {138, 8}, {159, 14}};
constexpr int32_t kNoRace3JewelLayer = 6;

// Layers.
constexpr int32_t kFirstPreviewLayer = 1;
constexpr int32_t kLastPreviewLayer = 24;
constexpr int32_t kFirstHitArt = 50001;
constexpr int32_t kLastHitArt = 115525;
constexpr int32_t kBackpackStyleArt = 30586;  // + style 1-3

// Texts.
constexpr const char* kLogoutQuestion = "Quit         Veloria Online?";
constexpr const char* kDeadText = "I am dead and cannot do that.";
constexpr uint16_t kLabelHue = 995;
constexpr uint16_t kLabelFont = 3;
constexpr uint16_t kDeadUsableGraphic = 51;

// Requests.
constexpr uint8_t kGumpReplyId = 0xB1;
constexpr uint32_t kPaperdollReplyGump = 461;
constexpr uint32_t kPaperdollReplyButton = 1;
constexpr uint16_t kGuildCommand = 0x28;
constexpr uint16_t kQuestCommand = 0x32;
constexpr uint8_t kSkillsStatusType = 5;
constexpr uint32_t kOwnPaperdollBit = 0x80000000U;
constexpr uint32_t kItemSerialBit = 0x40000000U;

struct BodyRow {
    int32_t body;
    int32_t art;
    int32_t variant;
    bool female;
    bool ghost;
};
constexpr BodyRow kBodyRows[] = {
    {400, 12, 400, false, false},    {744, 12, 400, false, false},   {402, 12, 400, false, true},
    {401, 13, 401, true, false},     {745, 13, 401, true, false},    {403, 13, 401, true, true},
    {605, 14, 605, false, false},    {607, 14, 605, false, true},    {606, 15, 606, true, false},
    {608, 15, 606, true, true},      {666, 666, 666, false, false},  {694, 666, 666, false, true},
    {667, 665, 667, true, false},    {695, 665, 667, true, true},    {1253, 51253, 1253, false, false},
};
constexpr int32_t kTwinBody = 987;
constexpr uint16_t kTwinBodyHue = 1002;
constexpr int32_t kTwinOverlayArt = 50987;

bool IsLive(const CGump* gump) { return gump != nullptr && IsValidObject(gump); }

bool GumpArtExists(int32_t art) { return art > 0 && GumpArtSizeOf(art).Exists(); }

/// The hue index of a 1-based hue (masked to 14 bits).
int HueIndexOf(uint16_t hue) { return static_cast<int>((hue - 1U) & 0x3FFFU); }

bool PlayerIsGhost() { return g_player != nullptr && g_player->IsGhost(); }

bool ContextMenusEnabled() { return IsCharacterListFlagSet(kContextMenuFlagBit) || IsDirectServerMode(); }

CPaperdollGump* AsPaperdoll(CGump* gump) {
    return IsLive(gump) && gump->IsPaperdollGump() ? static_cast<CPaperdollGump*>(gump) : nullptr;
}

// ---- Button actions (each receives the paperdoll) ----

CPaperdollGump* PaperdollOf(CGump* window) { return AsPaperdoll(window); }

void OnPeaceWarButton(CGump* window) {
    CPaperdollGump* doll = PaperdollOf(window);
    if (doll == nullptr || g_player == nullptr || doll->mobileSerial != g_player->serial) return;
    GetGameWindowBoundary().toggleWarMode();
}
void OnGuildButton(CGump*) { SendGuildButton(); }
void OnQuestButton(CGump*) { SendQuestButton(); }
void OnOptionsButton(CGump*) { OpenGumpByArtId(5000); }
void OnHelpButton(CGump*) { GetGameWindowBoundary().sendHelpRequest(); }
void OnSkillsButton(CGump*) {
    if (g_player == nullptr) return;
    SendStatusRequest(kSkillsStatusType, g_player->serial);
    SetSkillGumpWanted(true);
}
void CloseBox(CGump* box) {
    if (IsLive(box)) delete box;
}
void OnLogoutYes(CGump* box) {
    CloseBox(box);
    GetGameWindowBoundary().logout();
}
void OnLogoutButton(CGump*) {
    SaveDesktopLayout();
    GetGameWindowBoundary().openYesNoBox(kLogoutQuestion, OnLogoutYes, CloseBox);
}
void OnStatusButton(CGump* window) { OpenStatusFromPaperdoll(window); }
void OnMinimizeBox(CGump* window) {
    if (CPaperdollGump* doll = PaperdollOf(window)) doll->Minimize();
}

/// The opaque bounding box of an item art (x0, y0 inclusive, x1, y1 exclusive); empty for none.
GumpRect OpaqueBounds(const ArtImage& image) {
    GumpRect box{0, 0, 0, 0};
    const int w = image.Width();
    const int h = image.Height();
    bool any = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (GetArtImagePixel(image, x, y) == 0) continue;
            if (!any) {
                box = GumpRect{x, y, x + 1, y + 1};
                any = true;
                continue;
            }
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    return box;
}

/// The span of a worn or previewed picture: plain for hue 0, else hued (grey pixels only when partial),
/// translucent for a preview.
SpanFunction LayerSpan(uint16_t hue, bool partial, bool translucent) {
    if (hue == 0) return translucent ? Blend75TransparentSpan : CopySpanTransparent;
    if (translucent) return partial ? PartialHueBlend75TransparentSpan : HueBlend75TransparentSpan;
    return partial ? PartialHueTransparentSpan : HueTransparentSpan;
}

/// The desktop queue's first kind-0 entry, taken out of the queue.
bool TakeDesktopPlacement(PendingDesktopEntry& out) {
    DesktopState& desktop = GetDesktopState();
    for (int i = 0; i < desktop.pendingCount && i < kMaxPendingDesktopEntries; ++i) {
        if (desktop.pending[i].type != 0) continue;
        out = desktop.pending[i];
        for (int j = i + 1; j < desktop.pendingCount && j < kMaxPendingDesktopEntries; ++j)
            desktop.pending[j - 1] = desktop.pending[j];
        --desktop.pendingCount;
        return true;
    }
    return false;
}

}  // namespace

// ---- The body ----

PaperdollBody ResolvePaperdollBody(uint16_t graphic, uint16_t hue, uint8_t status, int32_t race,
                                   bool displayOverride) {
    PaperdollBody out;
    int32_t body = graphic;
    if (DefTables.body != nullptr && DefTables.body->Contains(graphic)) {
        body = DefTables.body->PickRandomAlias(graphic, 0);
        if (hue == 0) hue = static_cast<uint16_t>(DefTables.body->LookupHue(graphic));
    }
    out.body = body;
    out.hue = hue;
    const bool f = (status & 0x02) != 0;
    const int32_t fi = f ? 1 : 0;
    bool listed = false;
    for (const BodyRow& row : kBodyRows) {
        if (row.body != body) continue;
        out.art = row.art;
        out.variant = row.variant;
        out.female = row.female;
        out.ghost = row.ghost;
        listed = true;
    }
    if (body == kTwinBody) {
        out.art = 12 + fi;
        out.variant = 400 + fi;
        out.female = f;
        out.hue = kTwinBodyHue;
        listed = true;
    }
    if (!listed) {
        out.female = f;
        switch (race) {
            case 1:
                out.art = 12 + fi;
                out.variant = 400 + fi;
                break;
            case 2:
                out.art = 14 + fi;
                out.variant = 605 + fi;
                break;
            case 3:
                out.art = 666 - fi;
                out.variant = 666 + fi;
                break;
            default:
                out.art = 12;
                out.variant = 400;
                break;
        }
    }
    out.partialHue = listed && !displayOverride;
    return out;
}

// ---- Layer adapters ----

void CollectLayerGraphics(const CMobile& mobile, uint16_t graphics[kLayerGraphicsCount]) {
    for (int layer = 0; layer < kLayerGraphicsCount; ++layer) {
        const CItem* item = mobile.GetEquipment(layer);
        graphics[layer] = item != nullptr ? item->graphic : 0;
    }
}

void ComputeLayerOrderForItems(uint8_t order[kLayerOrderLength], const CMobile& mobile) {
    uint16_t graphics[kLayerGraphicsCount];
    CollectLayerGraphics(mobile, graphics);
    ComputeLayerOrder(order, graphics);
}

int32_t RemapLayerGump(int32_t gump, int32_t layer, const CMobile& mobile) {
    uint16_t graphics[kLayerGraphicsCount];
    CollectLayerGraphics(mobile, graphics);
    RemapLayerGumpByGraphics(&gump, layer, graphics);
    return gump;
}

bool IsLayerHidden(int32_t layer, const CMobile& mobile, int32_t race) {
    uint16_t graphics[kLayerGraphicsCount];
    CollectLayerGraphics(mobile, graphics);
    return IsLayerHiddenByOthers(layer, graphics, race);
}

int32_t PaperdollItemArt(uint16_t graphic, int32_t variant, bool female, uint16_t& hue) {
    const int32_t animation = GetTileAnimation(graphic);
    int32_t art = GetEquipConvGump(variant, animation);
    if (female && GumpArtExists(art + kFemaleStep)) art += kFemaleStep;
    if (!GumpArtExists(art) && art >= 0 && art <= 0xFFFF && DefTables.gump != nullptr &&
        DefTables.gump->Contains(static_cast<uint16_t>(art))) {
        const auto id = static_cast<uint16_t>(art);
        if (hue == 0) hue = static_cast<uint16_t>(DefTables.gump->LookupHue(id));
        art = DefTables.gump->PickRandomAlias(id, 0);
        if (art < kAliasFemaleLimit && female && GumpArtExists(art + kFemaleStep)) art += kFemaleStep;
    }
    return art;
}

// ---- Construction ----

CPaperdollGump::CPaperdollGump(int32_t gx, int32_t gy, CMobile* mobile, const char* titleText, bool warMode)
    : CGump(gx, gy, 0, mobile, 2, GumpArtWidth(kPlayerBackground), GumpArtHeight(kPlayerBackground)) {
    kindName = "paperdoll gump";
    // 1. The desktop queue's place, else the arguments; the mobile by serial.
    PendingDesktopEntry placed;
    if (TakeDesktopPlacement(placed)) {
        x = restoreX = placed.x;
        y = restoreY = placed.y;
        minimized = placed.minimized != 0 ? 1 : 0;
    }
    if (mobile != nullptr) {
        mobileSerial = mobile->serial;
        ownerSerial = mobile->serial;
        isPlayer = mobile->IsPlayer();
    }
    // 2. The two surfaces, the minimised picture, the title.
    MakeSurface(0, width, height);
    const GumpArtSize small = GumpArtSizeOf(kMinimizedArt);
    minimizedWidth = small.width;
    minimizedHeight = small.height;
    if (MakeSurface(1, small.width, small.height) && surfaces[1].surface) {
        GumpSurface& mini = *surfaces[1].surface;
        DrawGumpArt(CopySpanTransparent, kMinimizedArt, 0, 0, mini.Pixels(), mini.width, mini.height);
    }
    if (titleText != nullptr) title.assign(titleText, strnlen(titleText, 59));
    selectedLayer = -1;
    redraw = 1;
    // 3. The buttons.
    AttachPushButton(this, kButtonX, 233, 2027, 2028, 2029, OnStatusButton);
    if (isPlayer) {
        const int32_t* arts = warMode ? kWarButtonArts : kPeaceButtonArts;
        warButton = AttachPushButton(this, kButtonX, 205, arts[0], arts[1], arts[2], OnPeaceWarButton);
        AttachPushButton(this, kButtonX, 124, 22453, 22455, 22454, OnQuestButton);
        AttachPushButton(this, kButtonX, 151, 2015, 2016, 2017, OnSkillsButton);
        AttachPushButton(this, kButtonX, 179, 22450, 22452, 22451, OnGuildButton);
        AttachPushButton(this, kButtonX, 71, 2006, 2007, 2008, OnOptionsButton);
        AttachPushButton(this, kButtonX, 44, 2031, 2032, 2033, OnHelpButton);
        AttachPushButton(this, kButtonX, 98, 2009, 2010, 2011, OnLogoutButton);
        auto* box = new CButtonGump(223, 258, 245, 280, this, CButtonGump::kPush, 0, OnMinimizeBox, 0);
        Attach(box, this);
    }
}

CPaperdollGump::~CPaperdollGump() {
    // The labels shown over this paperdoll go with it.
    const GumpBoundary& boundary = GetGumpBoundary();
    std::vector<CGump*> labels;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) break;
        if (gump != this && gump->IsBarkGump() && boundary.overheadTextWindow(gump) == this) labels.push_back(gump);
    }
    for (CGump* label : labels)
        if (IsValidObject(label)) delete label;
    // Nothing keeps a pointer to this window: the mobile is found by serial and finds its paperdoll by
    // walking the windows.
    owner = nullptr;
    mobileSerial = 0;
}

CMobile* CPaperdollGump::Mobile() const {
    if (mobileSerial == 0) return nullptr;
    CItem* found = FindObjBySerial(mobileSerial);
    return found != nullptr && found->IsMobile() ? static_cast<CMobile*>(found) : nullptr;
}

CItem* CPaperdollGump::WornOn(int32_t layer) const {
    const CMobile* mobile = Mobile();
    if (mobile == nullptr || layer < 0 || layer >= CMobile::kLayerCount) return nullptr;
    return mobile->GetEquipment(layer);
}

void CPaperdollGump::SetSelectedLayer(int32_t layer) {
    selectedLayer = layer;
    Invalidate();
}

// ---- The picture ----

void CPaperdollGump::Draw(const GumpRect& clip) {
    CMobile* mobile = Mobile();
    owner = mobile;
    if (redraw != 0) Redraw();
    DrawRestoredOrMinimized(clip);
}

void CPaperdollGump::Redraw() {
    redraw = 0;
    ++rebuildCount;
    if (surfaces.empty() || !surfaces[0].surface) return;
    GumpSurface& surface = *surfaces[0].surface;
    std::fill(surface.pixels.begin(), surface.pixels.end(), uint16_t{0});
    const bool convert = g_use565;
    g_use565 = false;
    // 1. The background.
    DrawGumpArt(CopySpanTransparent, isPlayer ? kPlayerBackground : kOtherBackground, 0, 0, surface.Pixels(),
                surface.width, surface.height);
    // 2. The title, clipped 22 pixels above the bottom.
    if (!title.empty()) {
        const GumpRect clip{0, 0, surface.width, std::max(surface.height - kTitleBottomMargin, 0)};
        DrawTextWrapped(kTitleX, isPlayer ? kPlayerTitleY : kOtherTitleY, kTitleFont, kTitleHue, title.c_str(),
                        kTitleWidth, surface.Pixels(), surface.width, clip, 0, kTitleLineHeight, false);
    }
    CMobile* mobile = Mobile();
    if (mobile != nullptr) {
        // 3. The scrolls and the art-113 box.
        DrawGumpArt(CopySpanTransparent, kScrollArt, kProfileScrollX, kScrollY, surface.Pixels(), surface.width,
                    surface.height);
        if (isPlayer)
            DrawGumpArt(CopySpanTransparent, kScrollArt, kPartyScrollX, kScrollY, surface.Pixels(), surface.width,
                        surface.height);
        DrawGumpArt(CopySpanTransparent, kBoxArt, kBoxX, kBoxY, surface.Pixels(), surface.width, surface.height);
        // 4.-6. The body, the jewellery, the layers.
        const PaperdollBody body = ResolvePaperdollBody(mobile->graphic, mobile->hue, mobile->statusFlags,
                                                        mobile->race, mobile->noPartialHue != 0);
        DrawBody(surface, *mobile, body);
        if (isPlayer && !body.ghost) DrawJewellery(surface, *mobile);
        DrawLayers(surface, *mobile, body);
        // 7. The ability books.
        if (isPlayer && IsFeature5Enabled()) {
            DrawGumpArt(CopySpanTransparent, kCombatBookArt, kCombatBookX, kBooksY, surface.Pixels(), surface.width,
                        surface.height);
            DrawGumpArt(CopySpanTransparent, kRacialBookArt, kRacialBookX, kBooksY, surface.Pixels(), surface.width,
                        surface.height);
        }
        // 8. The mobile's screen area.
        mobile->Invalidate();
    }
    g_use565 = convert;
}

void CPaperdollGump::DrawBody(GumpSurface& surface, const CMobile& mobile, const PaperdollBody& body) {
    SpanFunction span = CopySpanTransparent;
    if (body.hue != 0) {
        SetSpanHueIndex(HueIndexOf(body.hue));
        span = body.partialHue ? PartialHueTransparentSpan : HueTransparentSpan;
    }
    DrawGumpArt(span, body.art, kBodyX, kBodyY, surface.Pixels(), surface.width, surface.height);
    if (body.body == kTwinBody && mobile.hue != 0) {
        SetSpanHueIndex(HueIndexOf(mobile.hue));
        DrawGumpArt(PartialHueTransparentSpan, kTwinOverlayArt, kBodyX, kBodyY, surface.Pixels(), surface.width,
                    surface.height);
    }
}

void CPaperdollGump::DrawJewellery(GumpSurface& surface, const CMobile& mobile) {
    const GumpArtSize frame = GumpArtSizeOf(kJewelFrameArt);
    for (const JewelSlot& slot : kJewelSlots) {
        if (slot.layer == kNoRace3JewelLayer && mobile.race == 3) continue;
        const GumpRect frameRect{kJewelX, slot.y, kJewelX + frame.width, slot.y + frame.height};
        DrawGumpArtClipped(CopySpanTransparent, kJewelBackArt, frameRect, kJewelX, slot.y, surface.Pixels(),
                           surface.width, surface.height);
        DrawGumpArt(CopySpanTransparent, kJewelFrameArt, kJewelX, slot.y, surface.Pixels(), surface.width,
                    surface.height);
        const CItem* item = mobile.GetEquipment(slot.layer);
        if (item == nullptr) continue;
        const ArtImage art(GetItemArtImage(item->TileGraphic()));
        if (!art.IsValid()) continue;
        const GumpRect box = OpaqueBounds(art);
        const int ix = kJewelX + (frame.width - (box.right - box.left)) / 2 - box.left;
        const int iy = slot.y + (frame.height - (box.bottom - box.top)) / 2 - box.top;
        SpanFunction span = CopySpanTransparent;
        if (item->hue != 0) {
            SetSpanHueIndex(item->hue > 60000 ? 1 : HueIndexOf(item->hue));
            span = (GetItemTileDataFlags(static_cast<uint32_t>(item->TileGraphic())) & kTileFlagPartialHue) != 0
                       ? PartialHueTransparentSpan
                       : HueTransparentSpan;
        }
        SetDrawTarget(surface.Pixels(), surface.width);
        const ::ClipRect clip{frameRect.left, frameRect.top, frameRect.right - 1, frameRect.bottom - 1};
        DrawArtImageClipped(span, art, clip, ix, iy);
    }
}

void CPaperdollGump::DrawLayers(GumpSurface& surface, const CMobile& mobile, const PaperdollBody& body) {
    // The worn items, and the dragged item on the selected layer when that is empty.
    uint16_t graphics[kLayerGraphicsCount];
    CollectLayerGraphics(mobile, graphics);
    const bool preview = selectedLayer >= kFirstPreviewLayer && selectedLayer <= kLastPreviewLayer &&
                         graphics[selectedLayer] == 0 && g_dragRecord.active &&
                         g_dragRecord.serial != kNoDraggedSerial;
    if (preview) graphics[selectedLayer] = g_dragRecord.graphic;
    uint8_t order[kLayerOrderLength];
    ComputeLayerOrder(order, graphics);
    for (const uint8_t layer : order) {
        if (layer == CMobile::kMountLayer) continue;
        const CItem* item = mobile.GetEquipment(layer);
        const bool previewed = preview && layer == selectedLayer;
        if (item == nullptr && !previewed) continue;
        if (IsLayerHiddenByOthers(layer, graphics, mobile.race)) continue;
        if (body.ghost && layer != kGhostLayer) continue;
        const uint16_t graphic = previewed ? g_dragRecord.graphic : item->graphic;
        uint16_t hue = previewed ? g_dragRecord.hue : item->hue;
        const uint32_t tileGraphic = previewed ? graphic : static_cast<uint32_t>(item->TileGraphic());
        int32_t art = GetEquipConvGump(body.variant, GetTileAnimation(graphic));
        if (body.female && GumpArtExists(art + kFemaleStep)) art += kFemaleStep;
        RemapLayerGumpByGraphics(&art, layer, graphics);
        if (layer == kBackpackLayer && isPlayer && BackpackStyle >= 1 && BackpackStyle <= 3)
            art = kBackpackStyleArt + BackpackStyle;
        if (!GumpArtExists(art) && art >= 0 && art <= 0xFFFF && DefTables.gump != nullptr &&
            DefTables.gump->Contains(static_cast<uint16_t>(art))) {
            const auto id = static_cast<uint16_t>(art);
            if (hue == 0) hue = static_cast<uint16_t>(DefTables.gump->LookupHue(id));
            art = DefTables.gump->PickRandomAlias(id, 0);
            if (art < kAliasFemaleLimit && body.female && GumpArtExists(art + kFemaleStep)) art += kFemaleStep;
        }
        const bool partial = (GetItemTileDataFlags(tileGraphic) & kTileFlagPartialHue) != 0 &&
                             (previewed || mobile.noPartialHue == 0);
        if (hue != 0) SetSpanHueIndex(HueIndexOf(hue));
        const int ax = layer == kBackpackLayer ? kBackpackX : kBodyX;
        DrawGumpArt(LayerSpan(hue, partial, previewed), art, ax, kBodyY, surface.Pixels(), surface.width,
                    surface.height);
    }
}

bool CPaperdollGump::HitTest(int px, int py) {
    GumpSurface* surface = CurrentSurface();
    if (surface == nullptr || px < 0 || py < 0 || px >= surface->width || py >= surface->height) return false;
    if (redraw != 0 && minimized == 0) Redraw();
    return surface->Pixels()[static_cast<ptrdiff_t>(py) * surface->width + px] != 0;
}

// ---- The layer under a point ----

int32_t CPaperdollGump::LayerAtPoint(int32_t px, int32_t py, bool includeBackpack) {
    // 1. Nothing while minimised or without a mobile.
    if (minimized != 0) return -1;
    CMobile* mobile = Mobile();
    if (mobile == nullptr) return -1;
    // 2. The jewellery slots of the player's paperdoll.
    if (isPlayer) {
        const GumpArtSize frame = GumpArtSizeOf(kJewelFrameArt);
        if (px >= kJewelHitLeft && px <= frame.width) {
            for (const JewelSlot& slot : kJewelSlots) {
                if (slot.layer == kNoRace3JewelLayer && mobile->race == 3) continue;
                if (py < slot.y + 2 || py > slot.y + frame.height - 2) continue;
                if (mobile->GetEquipment(slot.layer) != nullptr) return slot.layer;
            }
        }
    }
    // 3. The layers, the one drawn last first.
    if (px < kBodyX - (includeBackpack ? kBodyX - kBackpackX : 0) || py < kBodyY) return -1;
    uint8_t order[kLayerOrderLength];
    ComputeLayerOrderForItems(order, *mobile);
    const PaperdollBody body = ResolvePaperdollBody(mobile->graphic, 0, mobile->statusFlags, mobile->race, true);
    for (int i = kLayerOrderLength - 1; i >= 0; --i) {
        const int32_t layer = order[i];
        if (layer == CMobile::kMountLayer || layer == 11 || layer == 16) continue;
        if (layer == kBackpackLayer && !includeBackpack) continue;
        const CItem* item = mobile->GetEquipment(layer);
        if (item == nullptr) continue;
        uint16_t hue = 0;
        const int32_t art = PaperdollItemArt(item->graphic, body.variant, body.female, hue);
        if (art < kFirstHitArt || art > kLastHitArt) continue;
        const int32_t ax = layer == kBackpackLayer ? kBackpackX : kBodyX;
        if (px < ax) continue;
        if (GetGumpArtPixel(art, px - ax, py - kBodyY) != 0) return layer;
    }
    return -1;
}

// ---- Mouse ----

void CPaperdollGump::OnLeftDown(int px, int py) {
    mouseDown = 1;
    pressX = px;
    pressY = py;
    BringToFront(false);
    if (clickState == 1) {
        clickState = 2;
    } else {
        clickState = 1;
        clickTime = Platform::TickMs();
    }
    selectedLayer = LayerAtPoint(px, py, false);
}

void CPaperdollGump::OnMouseMove(int px, int py) {
    if (mouseDown == 0 || dragging != 0) return;
    if (selectedLayer >= 0) {
        if (clickState != 0 && (std::abs(px - pressX) > kDragDistance || std::abs(py - pressY) > kDragDistance)) {
            clickState = 0;
            dragging = 1;
            PickUpSelected();
        }
        return;
    }
    GumpRect area;
    MoveClamped(this, px - pressX, py - pressY, parent == nullptr, &area, true);
}

void CPaperdollGump::ResolvePendingClick() {
    clickState = 0;
    if (mouseDown == 0) {
        SingleClickAt(pressX, pressY);
    } else if (selectedLayer >= 0) {
        dragging = 1;
        PickUpSelected();
    }
}

void CPaperdollGump::OnHover() {
    if (clickState == 1 && Platform::TickMs() - clickTime > kDoubleClickTimeMs) ResolvePendingClick();
}

void CPaperdollGump::OnMouseLeave() {
    if (clickState == 1) ResolvePendingClick();
}

void CPaperdollGump::OnLeftUp(int px, int py) {
    const GumpHandle self(this);
    mouseDown = 0;
    if (dragging != 0) {
        dragging = 0;
        clickState = 0;
    } else if (clickState == 2) {
        clickState = 0;
        DoubleClickAt(px, py);
        if (self.Get() == nullptr) return;
    }
    if (selectedLayer != -1) SetSelectedLayer(-1);
    ReleaseCaptureIfGump(this);
}

void CPaperdollGump::OnRightUp(int, int) {
    ReleaseCaptureIfGump(this);
    delete this;  // the pointer routing tests the gump's liveness after this call
}

void CPaperdollGump::OnMouseOver(int px, int py) {
    SetCursorType(IsTargetCursorActive() ? kTargetCursorType : 0);
    const int32_t layer = LayerAtPoint(px, py, isPlayer);
    const CItem* item = layer >= 0 ? WornOn(layer) : nullptr;
    if (item != nullptr) {
        uint32_t shown = 0;
        uint32_t preparing = 0;
        GetItemPropSerials(&shown, &preparing);
        if (shown != item->serial && preparing != item->serial) ShowItemPropsOnHover(item->serial);
    } else {
        HideItemPropGump(1);
    }
}

// ---- Actions ----

void CPaperdollGump::PickUpSelected() {
    const GumpHandle self(this);
    CItem* item = selectedLayer >= 0 ? WornOn(selectedLayer) : nullptr;
    if (item == nullptr) return;
    if (!isPlayer && liftAllowed == 0) return;
    if (PlayerIsGhost()) return;
    if (IsHoldingObject()) return;
    PickUpObject(item, 0);
    if (self.Get() == nullptr) return;
    mouseDown = 0;
    Invalidate();
}

void CPaperdollGump::SingleClickAt(int32_t px, int32_t py) {
    const int32_t layer = LayerAtPoint(px, py, true);
    CItem* item = layer >= 0 ? WornOn(layer) : nullptr;
    if (item != nullptr) {
        if (IsTargetCursorActive()) {
            if (TargetCursorAnswer answer = GetTargetCursorAnswer(); answer != nullptr) {
                answer(item);
                return;
            }
        }
        if (ContextMenusEnabled() && ShiftForContext == WasShiftDownAtLeftRelease()) RequestContextMenu(item->serial);
        SingleClickObject(item);
        return;
    }
    const GumpArtSize scroll = GumpArtSizeOf(kScrollArt);
    CMobile* mobile = Mobile();
    if (mobile == nullptr || py < kScrollY || py > scroll.height + kScrollY) return;
    if (px >= kProfileScrollX && px <= scroll.width + 33)
        ShowOverheadTextOnPaperdoll(*mobile, "Character Profile", kLabelHue, kLabelFont, this);
    else if (isPlayer && px >= 53 && px <= scroll.width + 47)
        ShowOverheadTextOnPaperdoll(*mobile, "Party Manifest", kLabelHue, kLabelFont, this);
}

void CPaperdollGump::DoubleClickAt(int32_t px, int32_t py) {
    if (IsTargetCursorActive()) return;
    if (minimized != 0) {
        Maximize();
        currentSurface = 0;
        return;
    }
    CMobile* mobile = Mobile();
    if (mobile == nullptr || g_player == nullptr) return;
    // The art-113 box.
    if (px >= kBoxX && px <= kBoxRight && py >= kBoxY && py <= kBoxBottom) {
        if (mobile->noPartialHue != 0) return;
        PacketBuffer<32> packet;
        PacketBegin(packet, kGumpReplyId);
        PacketWriteU32(packet, g_player->serial);
        PacketWriteU32(packet, kPaperdollReplyGump);
        PacketWriteU32(packet, kPaperdollReplyButton);
        PacketWriteU32(packet, 1);
        PacketWriteU32(packet, mobile->serial);
        PacketWriteU32(packet, 0);
        SendPacket(packet);
        return;
    }
    // The ability books.
    if (isPlayer && IsFeature5Enabled()) {
        const GumpArtSize combat = GumpArtSizeOf(kCombatBookArt);
        if (px >= kCombatBookX && px < kCombatBookX + combat.width && py >= kBooksY && py < kBooksY + combat.height) {
            OpenGumpByArtId(kCombatBookGump);
            return;
        }
        const GumpArtSize racial = GumpArtSizeOf(kRacialBookArt);
        if (px >= kRacialBookX && px < kRacialBookX + racial.width && py >= kBooksY && py < kBooksY + racial.height) {
            OpenGumpByArtId(kRacialBookGump);
            return;
        }
    }
    // A worn item.
    const int32_t layer = LayerAtPoint(px, py, true);
    if (CItem* item = layer >= 0 ? WornOn(layer) : nullptr) {
        if (PlayerIsGhost() && item->graphic != kDeadUsableGraphic) {
            g_player->ShowOverheadText(kDeadText, kLabelHue, kLabelFont, nullptr, 0);
            return;
        }
        if ((item->serial & kItemSerialBit) != 0) UseObject(item);
        return;
    }
    // The scrolls.
    const GumpArtSize scroll = GumpArtSizeOf(kScrollArt);
    if (py < kScrollY || py > scroll.height + kScrollY) return;
    if (px >= kProfileScrollX && px <= scroll.width + 33) {
        if (IsGameConnectionUp()) RequestCharacterProfile(mobile->serial);
    } else if (isPlayer && px >= 53 && px <= scroll.width + 47) {
        OpenPartyManifest();
    }
}

// ---- Requests ----

void RequestOwnPaperdoll() {
    if (g_player == nullptr) return;
    SendDoubleClickRequest(g_player->serial | kOwnPaperdollBit);
}

namespace {
void SendEncodedCommand(uint16_t command) {
    if (g_player == nullptr) return;
    PacketBuffer<32> packet;
    BuildEncodedCommandPacket(packet, g_player->serial, command, {});
    SendPacket(packet);
}
}  // namespace

void SendGuildButton() { SendEncodedCommand(kGuildCommand); }
void SendQuestButton() { SendEncodedCommand(kQuestCommand); }

// ---- Opening, finding, refreshing ----

CPaperdollGump* FindPaperdollGump(uint32_t serial) {
    if (serial == 0) return nullptr;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) break;
        CPaperdollGump* doll = AsPaperdoll(gump);
        if (doll != nullptr && doll->mobileSerial == serial) return doll;
    }
    return nullptr;
}

namespace {
/// Puts a paperdoll wholly on the screen (its left and top edges first when the screen is smaller). A place
/// from the message (the screen's width less an art's, all of it when the art is missing) or a place saved
/// on another screen could otherwise keep it out of sight for good, the desktop saving it there again.
void KeepOnScreen(CPaperdollGump& doll) {
    const int32_t screenWidth = GetScreenWidth();
    const int32_t screenHeight = GetScreenHeight();
    if (screenWidth <= 0 || screenHeight <= 0) return;
    const bool small = doll.minimized != 0;
    const int32_t w = small ? doll.minimizedWidth : doll.width;
    const int32_t h = small ? doll.minimizedHeight : doll.height;
    doll.x = std::max(std::min(doll.x, screenWidth - w), 0);
    doll.y = std::max(std::min(doll.y, screenHeight - h), 0);
    if (!small) {
        doll.restoreX = doll.x;
        doll.restoreY = doll.y;
    }
}
}  // namespace

void OpenPaperdollGump(uint32_t serial, const char* title, int32_t flags, int32_t px) {
    CMobile* mobile = FindMobileBySerial(serial);
    if (mobile == nullptr) return;
    const bool war = mobile->IsPlayer() && g_player != nullptr && g_player->warMode != 0;
    auto* doll = new CPaperdollGump(px, 0, mobile, title, war);
    doll->SetFlags((flags & 0x02) != 0 ? 1 : 0);
    KeepOnScreen(*doll);
    CGump::Attach(doll, nullptr);
}

bool RaisePaperdollGump(uint32_t serial) {
    CPaperdollGump* doll = FindPaperdollGump(serial);
    if (doll == nullptr) return false;
    if (doll->minimized != 0) {
        doll->Maximize();
        doll->currentSurface = 0;
    }
    KeepOnScreen(*doll);
    doll->BringToFront(false);
    return true;
}

void InvalidatePaperdollsOf(CMobile& mobile) {
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) break;
        CPaperdollGump* doll = AsPaperdoll(gump);
        if (doll != nullptr && doll->mobileSerial == mobile.serial) doll->Invalidate();
    }
}

void SetPlayerWarButtonArts(uint8_t warMode) {
    if (g_player == nullptr) return;
    const int32_t* arts = warMode != 0 ? kWarButtonArts : kPeaceButtonArts;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) break;
        CPaperdollGump* doll = AsPaperdoll(gump);
        if (doll == nullptr || doll->mobileSerial != g_player->serial || !IsLive(doll->warButton)) continue;
        doll->warButton->artId = arts[0];
        doll->warButton->pressedArt = arts[1];
        doll->warButton->hoverArt = arts[2];
    }
}

int32_t PaperdollLayerAtPoint(CGump* paperdoll, int32_t px, int32_t py) {
    CPaperdollGump* doll = AsPaperdoll(paperdoll);
    return doll != nullptr ? doll->LayerAtPoint(px, py, true) : -1;
}

uint32_t PaperdollMobileSerial(CGump* paperdoll) {
    CPaperdollGump* doll = AsPaperdoll(paperdoll);
    return doll != nullptr ? doll->mobileSerial : 0;
}

void HighlightPaperdollLayer(CGump* paperdoll, int32_t layer) {
    if (CPaperdollGump* doll = AsPaperdoll(paperdoll)) doll->SetSelectedLayer(layer);
}
