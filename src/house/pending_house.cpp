// Pending: empty bodies for the placement rules, the hover, the category pages and the design window.
#include "house/pending_house.h"

#include "base/pending_calls.h"
#include "gumps/gump_manager.h"
#include "house/custom_house_state.h"
#include "world/item.h"
#include "world/player.h"

namespace {
bool g_componentsGumpOpen = false;
}  // namespace

bool CanPlaceAt(int32_t, int32_t) { return true; }
void UpdateHover(bool forced) { ReportPendingCall("CCustomHouseState::UpdateHover", {forced ? 1 : 0}); }
void BeginComponentPreview() { ReportPendingCall("CCustomHouseState::BeginComponentPreview"); }
void BeginStairsPreview() { ReportPendingCall("CCustomHouseState::BeginStairsPreview"); }
void ReplaceComponentsAt(CItem&, int32_t x, int32_t y, int32_t z, uint16_t graphic, uint16_t hue, int32_t span) {
    ReportPendingCall("CCustomHouseState::ReplaceComponentsAt", {x, y, z, graphic, hue, span});
}
void AddStaircaseLocally(CItem&, int32_t multiId, int32_t x, int32_t y, int32_t z) {
    ReportPendingCall("CCustomHouseState::AddStaircaseLocally", {multiId, x, y, z});
}
void RemoveStairRun(CItem&, uint16_t graphic, int32_t x, int32_t y, int32_t z) {
    ReportPendingCall("CCustomHouseState::RemoveStairRun", {graphic, x, y, z});
}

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
    if (g_player == nullptr) return;
    if (const CItem* house = CCustomHouseState::FindHouseAt(g_player->x, g_player->y)) state.houseSerial = house->serial;
}

void CloseHouseComponentsGump() {
    if (!g_componentsGumpOpen) return;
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
void ForgetHouseComponentsGump() { g_componentsGumpOpen = false; }
