// Pending: empty bodies for the placement rules and the hover.
#include "house/pending_house.h"

#include "base/pending_calls.h"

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
