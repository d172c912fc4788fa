// Pending: empty bodies for the category pages and the design window.
#include "house/pending_house.h"

#include "base/pending_calls.h"
#include "gumps/gump_manager.h"
#include "house/custom_house_state.h"
#include "world/item.h"
#include "world/player.h"

namespace {
// The only record that the window is open; closing does nothing unless it is set.
bool g_componentsGumpOpen = false;
}  // namespace

bool FindCategoryOf(uint16_t) { return false; }

void OpenHouseComponentsGump(int32_t x, int32_t y) {
    ReportPendingCall("CHouseComponentsGump::CHouseComponentsGump", {x, y});
    CCustomHouseState& state = GetCustomHouseState();
    state.SetToolMode(kToolIdle);
    state.selectedGraphic = -1;
    state.floorViewModes = {};
    CloseGumpsForHouseDesign();
    CloseHouseComponentsGump();
    g_componentsGumpOpen = true;
    // The flag is already set here, so with no player the window still counts as open.
    if (g_player == nullptr) return;
    // When no house is found at the player's cell, the serial keeps its earlier value.
    if (const CItem* house = CCustomHouseState::FindHouseAt(g_player->x, g_player->y)) state.houseSerial = house->serial;
}

void CloseHouseComponentsGump() {
    if (!g_componentsGumpOpen) return;
    // Cleared before the calls below, so a close reached from inside them returns at the guard.
    g_componentsGumpOpen = false;
    CCustomHouseState& state = GetCustomHouseState();
    state.SetToolMode(kToolOff);
    state.CloseDesign();
}

bool IsHouseComponentsGumpOpen() { return g_componentsGumpOpen; }
void RebuildHouseComponentsPage() {}
void SelectHouseComponentsPageFromPick(uint16_t graphic) {
    ReportPendingCall("CHouseComponentsGump::SelectFromPick", {graphic});
}
// Only the flag drops, so a later close returns before it touches the design state.
void ForgetHouseComponentsGump() { g_componentsGumpOpen = false; }
