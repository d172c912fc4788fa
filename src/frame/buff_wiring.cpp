// The frame's wiring of the buff bar, the data repository and the item property windows into the floors
// below, which call them through their boundary tables.
#include "frame/boundary_wiring.h"
#include "frame/client_config.h"
#include "frontend/frontend_boundary.h"
#include "game_windows/buff_icons_gump.h"
#include "game_windows/data_repository.h"
#include "game_windows/game_window_boundary.h"
#include "game_windows/new_item_prop_gump.h"
#include "gumps/gump_boundary.h"

namespace {

// Owner names passed with each claim; a refused claim is logged with both owners' names, so they
// should tell the parties apart.
constexpr const char* kBuffs = "game_windows/buffs";
constexpr const char* kItemProps = "game_windows/new_item_prop_gump";

// Passing false adds no extra line end before an appended key line. The result is dropped, so the
// slot's caller never learns of a failed write.
void WriteKey(int32_t key, const char* value) { WriteConfigKey(key, value, false); }
void RebuildBuffBar() { GetDataRepository().RebuildBuffBar(); }
void ClearDataRepository() { GetDataRepository().ClearAll(); }
void ShowObjectItemProps(uint32_t serial, bool clicked) { ShowItemProps(serial, clicked, true); }
// For a null window or one of another kind, x and y keep the values the caller put in them.
void ItemPropAnchor(const CGump* window, int32_t& x, int32_t& y) {
    // This test must precede the static_cast, which checks nothing at run time.
    if (window != nullptr && window->IsNewItemPropGump())
        static_cast<const CNewItemPropGump*>(window)->GetAnchorPosition(x, y);
}

}  // namespace

void WireBuffsAndItemProperties() {
    GumpBoundary& gumps = GetGumpBoundary();
    gumps.createBuffIconsGump.Claim(CreateBuffIconsGump, kBuffs);
    gumps.rebuildBuffBar.Claim(RebuildBuffBar, kBuffs);
    gumps.hideItemPropGump.Claim(HideItemPropGump, kItemProps);
    gumps.itemPropAnchor.Claim(ItemPropAnchor, kItemProps);
    gumps.itemPropTick.Claim(ItemPropTick, kItemProps);
    gumps.showItemProps.Claim(ShowObjectItemProps, kItemProps);
    GetFrontEndBoundary().clearDataRepository.Claim(ClearDataRepository, kBuffs);
    // Claimed as the frame's, because the write ends in the frame's configuration code.
    GetGameWindowBoundary().writeConfigKey.Claim(WriteKey, "frame");
}
