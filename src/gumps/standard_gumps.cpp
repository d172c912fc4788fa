// The standard gumps opened by number: the amount splitter here, the journal through the boundary, the
// others still pending.
#include "gumps/standard_gumps.h"

#include "assets/legacy/allocation.h"
#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "gumps/pending_gumps.h"
#include "render/cursor.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/player.h"

namespace {

constexpr int32_t kPlainBackpackArt = 60;
constexpr int32_t kBackpackLayer = 21;
constexpr int32_t kStyledBackpackArts[] = {30558, 30560, 30562};
/// The numbers of the standard windows: never a container window, whatever the container flag says.
constexpr int32_t kStandardArts[] = {7, 8, 10, 48, 49, 1596, 5000, 5010, 5011, 11010, 11049};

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

}  // namespace

CGump* OpenGumpByArtId(CItem* object, int32_t artId, int32_t optionA, int32_t optionB, int32_t optionC) {
    if (artId == kJournalGumpArt) return GetGumpBoundary().openJournal();
    // The container flag with an object: a container window.
    if (optionB != 0 && object != nullptr && !IsStandardArt(artId))
        return OpenContainerWindow(object, artId, nullptr);
    if (artId != kStackSplitterGumpArt) return OpenOtherStandardGump(object, artId, optionA, optionB, optionC);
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
