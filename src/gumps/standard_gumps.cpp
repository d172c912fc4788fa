// The standard gumps opened by number: the amount splitter, the radar, the books and the singletons here;
// the journal, containers, status bars and paperdolls through the boundary.
#include "gumps/standard_gumps.h"

#include "assets/legacy/allocation.h"
#include "gumps/desktop_layout.h"
#include "platform/message_box.h"
#include "render/back_buffer.h"
#include "render/spans.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"
#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "render/cursor.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/player.h"

bool BuffBarOpenRequested = false;

namespace {

constexpr int32_t kPlainBackpackArt = 60;
constexpr int32_t kBackpackLayer = 21;
constexpr int32_t kStyledBackpackArts[] = {30558, 30560, 30562};
/// The numbers of the standard windows: never a container window, whatever the container flag says.
constexpr int32_t kStandardArts[] = {7, 8, 10, 48, 49, 1596, 5000, 5010, 5011, 11010, 11049};
constexpr int32_t kStatusBarArt = 8;
constexpr int32_t kPaperdollArt = 10;
constexpr int32_t kShopArt = 48;
constexpr int32_t kShardChatArt = 1596;
constexpr int32_t kClientCfgArt = 5000;
constexpr int32_t kSmallRadarArt = 5010;
constexpr int32_t kLargeRadarArt = 5011;
constexpr int32_t kAbilityBookArt = 11010;
constexpr int32_t kRacialBookArt = 11049;
/// A radar at most this many pixels a side is the small one.
constexpr int32_t kSmallRadarLimit = 100;
constexpr int32_t kPlainFallback = 32;

bool IsStandardArt(int32_t artId) {
    for (int32_t art : kStandardArts)
        if (art == artId) return true;
    return false;
}

/// The player's backpack shows the chosen style's art instead of the plain one.
int32_t BackpackArt(const CItem* object, int32_t artId) {
    if (artId != kPlainBackpackArt || g_player == nullptr || object == nullptr) return artId;
    if (object->parent != g_player || g_player->GetEquipment(kBackpackLayer) != object) return artId;
    if (BackpackStyle < 1 || BackpackStyle > 3) return artId;
    return kStyledBackpackArts[BackpackStyle - 1];
}

/// A container window: the open one of the object comes up, else a new one opens on top (or under the
/// parent).
CGump* OpenContainerWindow(CItem* object, int32_t artId, CGump* parentWindow) {
    const int32_t art = BackpackArt(object, artId);
    if (CGump* open = CGump::FindForObject(object, false, false, TopGumpList, false); open != nullptr) {
        open->BringToFront(false);
        if (open->minimized != 0) {
            open->Maximize();
            open->currentSurface = 0;
        }
        CGump::ClampToScreen(open);
        return open;
    }
    CGump* window = GetGumpBoundary().openContainerGump(object, art);
    if (window != nullptr) CGump::Attach(window, parentWindow);
    return window;
}

/// Brings a window to the front, restored and on the screen.
CGump* Raise(CGump* window) {
    window->BringToFront(false);
    if (window->minimized != 0) {
        window->Maximize();
        window->currentSurface = 0;
    }
    CGump::ClampToScreen(window);
    return window;
}

/// The size of a gump art, or the fallback while the art is missing.
void ArtSizeOr(int32_t art, int32_t fallbackW, int32_t fallbackH, int32_t& w, int32_t& h) {
    const GumpArtSize size = GumpArtSizeOf(art);
    w = size.Exists() ? size.width : fallbackW;
    h = size.Exists() ? size.height : fallbackH;
}

/// The plain window of an art outside the standard list: a gump of the art's size (the fallback while the
/// art is missing) whose one surface shows the art, so that it draws and takes the pointer where the art
/// has pixels, and nowhere when there is none.
class PlainWindow final : public CGump {
public:
    PlainWindow(int32_t art, int32_t w, int32_t h) : CGump(0, 0, 0, nullptr, 1, w, h) {
        artId = art;
        MakeSurface(0, w, h);
        GumpSurface& surface = *surfaces[0].surface;
        DrawGumpArt(CopySpanTransparent, art, 0, 0, surface.Pixels(), surface.width, surface.height);
    }
};

CGump* NewPlainWindow(int32_t art) {
    int32_t w = 0;
    int32_t h = 0;
    ArtSizeOr(art, kPlainFallback, kPlainFallback, w, h);
    return new PlainWindow(art, w, h);
}

/// Step 3: the windows that exist once come up instead of a second one; a radar swaps its size.
CGump* RaiseSingleWindow(int32_t artId) {
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) continue;
        // The shard chat window's own opening restores its panel with it.
        if (artId == kShardChatArt && gump->IsShardChatGump()) return GetGumpBoundary().openShardChat();
        const bool match = (artId == kClientCfgArt && gump->IsOptionsGump()) ||
                           (artId == kAbilityBookArt && gump->IsAbilityBookGump()) ||
                           (artId == kRacialBookArt && gump->IsRacialBookGump());
        if (match) return Raise(gump);
    }
    return nullptr;
}

/// A radar open while either size is asked for: it goes and the other size opens at its place.
CGump* SwapRadar() {
    CGump* radar = nullptr;
    for (CGump* gump = TopGumpList; gump != nullptr && radar == nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) break;
        if (gump->IsRadarGump()) radar = gump;
    }
    if (radar == nullptr) return nullptr;
    const int32_t rx = radar->x;
    const int32_t ry = radar->y;
    const bool wasSmall = radar->width <= kSmallRadarLimit && radar->height <= kSmallRadarLimit;
    delete radar;
    CGump* swapped = GetGumpBoundary().createRadarGump(wasSmall ? kLargeRadarArt : kSmallRadarArt);
    if (swapped != nullptr) {
        swapped->x = swapped->restoreX = rx;
        swapped->y = swapped->restoreY = ry;
    }
    return swapped;
}

void DestroyShopWindows() {
    CGump* gump = TopGumpList;
    while (gump != nullptr) {
        CGump* following = gump->next;
        if (IsValidObject(gump) && gump->IsShopGump()) delete gump;
        gump = following;
    }
}

/// Art 8: the object's status bar, refreshed when open, else a new one (small unless it is the player's).
CGump* OpenStatusBar(CItem* object, bool statusFlag) {
    if (object == nullptr) return nullptr;
    if (CGump* open = CGump::FindForObject(object, false, false, TopGumpList, true); open != nullptr) {
        GetGumpBoundary().updateStatusFields(open);
        open->visible = 1;
        CGump::ClampToScreen(open);
        return open;
    }
    (void)statusFlag;
    return GetGumpBoundary().createStatusGump(object, object != static_cast<CItem*>(g_player));
}

/// Art 10: a paperdoll at the screen's right edge; the player's takes the place the desktop kept for it.
CGump* OpenPaperdoll(CItem* object) {
    if (object == nullptr) return nullptr;
    CGump* doll = GetGumpBoundary().createPaperdollGump(object, GetScreenWidth(), 0);
    if (doll == nullptr) return nullptr;
    doll->x = doll->restoreX = GetScreenWidth() - doll->width;
    PendingDesktopEntry entry;
    if (object == static_cast<CItem*>(g_player) && TakePendingDesktopEntry(0, entry)) {
        doll->x = doll->restoreX = entry.x;
        doll->y = doll->restoreY = entry.y;
    }
    return doll;
}

/// Art 5000: the options window needs its two arts; without them an error box and nothing.
CGump* OpenClientCfg() {
    if (!GumpArtSizeOf(kClientCfgArt).Exists() || !GumpArtSizeOf(kClientCfgArt + 1).Exists()) {
        Platform::MessageBox("Error", "Missing ClientCfg GUMP art!", Platform::MessageBoxButtons::Ok);
        return nullptr;
    }
    return GetGumpBoundary().createOptionsGump();
}

/// Step 4: a new window for the art.
CGump* NewStandardWindow(CItem* object, int32_t artId, bool statusFlag) {
    switch (artId) {
        case kStatusBarArt:
            return OpenStatusBar(object, statusFlag);
        case kPaperdollArt:
            return OpenPaperdoll(object);
        case kShopArt:
            if (object == nullptr) return nullptr;
            return GetGumpBoundary().createShopGump(object);
        case kShardChatArt:
            return GetGumpBoundary().openShardChat();
        case kClientCfgArt:
            return OpenClientCfg();
        case kSmallRadarArt:
        case kLargeRadarArt:
            return GetGumpBoundary().createRadarGump(artId);
        case kAbilityBookArt:
            return GetGumpBoundary().createAbilityBook(-1, -1);
        case kRacialBookArt:
            return GetGumpBoundary().createRacialBook(-1, -1);
        default: {
            // A plain window of the art's size at the screen's right edge, owned by the object.
            CGump* plain = NewPlainWindow(artId);
            plain->x = plain->restoreX = GetScreenWidth() - plain->width;
            plain->owner = object;
            if (object != nullptr) plain->ownerSerial = object->serial;
            return plain;
        }
    }
}

}  // namespace

void OpenGumpByArtId(int artId) { OpenGumpByArtId(nullptr, artId, 0, 0, 0); }

CGump* OpenGumpByArtId(CItem* object, int32_t artId, int32_t optionA, int32_t optionB, int32_t optionC) {
    (void)optionA;
    if (artId == kJournalGumpArt) return GetGumpBoundary().openJournal();
    // The container flag with an object: a container window.
    if (optionB != 0 && object != nullptr && !IsStandardArt(artId))
        return OpenContainerWindow(object, artId, nullptr);
    if (artId != kStackSplitterGumpArt) {
        // 2. The object's open window comes up.
        if (object != nullptr && artId != kStatusBarArt) {
            CGump* open = CGump::FindForObject(object, artId == kPaperdollArt, artId == kShopArt, TopGumpList,
                                               optionC != 0);
            if (open != nullptr) return Raise(open);
        }
        // 3. Windows that exist once; the radar's swap; a new shop closes the others.
        if (CGump* single = RaiseSingleWindow(artId); single != nullptr) return single;
        if (artId == kSmallRadarArt || artId == kLargeRadarArt) {
            if (CGump* swapped = SwapRadar(); swapped != nullptr) {
                CGump::Attach(swapped, nullptr);
                return swapped;
            }
        }
        if (artId == kShopArt) DestroyShopWindows();
        // 4.-5. A new window, attached at the top.
        CGump* window = NewStandardWindow(object, artId, optionC != 0);
        if (window != nullptr && window->parent == nullptr && window->prev == nullptr && window != TopGumpList)
            CGump::Attach(window, nullptr);
        return window;
    }
    if (object == nullptr) return nullptr;
    // An item shows one splitter at a time: the open one comes to the front.
    if (CGump* open = object->attachedGump1; open != nullptr && IsValidObject(open) && open->IsStackGump()) {
        open->BringToFront(false);
        return open;
    }
    int px = 0;
    int py = 0;
    GetMousePosition(&px, &py);
    return GetGumpBoundary().openStackGump(object, px - kStackSplitterPointerOffsetX,
                                           py - kStackSplitterPointerOffsetY);
}

CGump* FindBuffIconsGump() {
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) break;
        if (gump->IsBuffIconsGump()) return gump;
    }
    return nullptr;
}

void OpenBuffIconsGump() {
    if (CGump* bar = FindBuffIconsGump(); bar != nullptr) {
        Raise(bar);
        return;
    }
    CGump* bar = GetGumpBoundary().createBuffIconsGump();
    if (bar == nullptr) return;
    CGump::Attach(bar, nullptr);
    CGump::ClampToScreen(bar);
    GetGumpBoundary().rebuildBuffBar();
}

void ReopenBuffIconsGump() {
    if (CGump* bar = FindBuffIconsGump(); bar != nullptr) delete bar;
    OpenBuffIconsGump();
}

void ToggleBuffIconsGump() {
    if (CGump* bar = FindBuffIconsGump(); bar != nullptr) {
        GetDesktopState().buffBar.x = bar->x;
        GetDesktopState().buffBar.y = bar->y;
        delete bar;
        return;
    }
    OpenBuffIconsGump();
}
