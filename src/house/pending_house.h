// Pending: the placement rules and the hover preview, which are not built yet (empty bodies, or the
// documented default).
#pragma once

#include <cstdint>

class CObj;
class CItem;

// ---- Placement rules and hover preview (`CCustomHouseState`'s placing half) ----
/// `CanPlaceAt`: whether the selected piece may go at the cell. Until the rules exist every cell is
/// accepted and the server alone refuses.
bool CanPlaceAt(int32_t x, int32_t y);
/// `UpdateHover` (forced): the highlights under the pointer redone.
void UpdateHover(bool forced);
/// `BeginComponentPreview` and `BeginStairsPreview`: the placing tool armed with its ghost.
void BeginComponentPreview();
void BeginStairsPreview();
/// `ReplaceComponentsAt` (house, offsets, graphic, hue, span): the pieces the new one replaces go and it
/// is added locally.
void ReplaceComponentsAt(CItem& house, int32_t x, int32_t y, int32_t z, uint16_t graphic, uint16_t hue,
                         int32_t span);
/// `AddStaircaseLocally` (house, multi id, offsets).
void AddStaircaseLocally(CItem& house, int32_t multiId, int32_t x, int32_t y, int32_t z);
/// `RemoveStairRun` (house, the erased stair piece's graphic and offsets).
void RemoveStairRun(CItem& house, uint16_t graphic, int32_t x, int32_t y, int32_t z);
