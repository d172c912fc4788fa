// Pending: empty bodies for the world model.
#include "world/pending_world.h"

#include "base/pending_calls.h"

#include "world/corpse.h"
#include "world/land_tile.h"
#include "world/mobile.h"
#include "world/player.h"
#include "world/world_object.h"
#include "world/world_options.h"
#include "world/path_search.h"
#include "world/walk_queue.h"
#include "world/picking.h"

void InitWorldViewState() {}
void InitFlaggedDrawList() {}
void InitMultiCache() {}
void FreeMultiCache() {}
void InitWeather() {}
void FreeWeather() {}
void CreatePlacementPreview() {}
void ShutdownPlacementPreview() {}
bool IsPlacementPreviewActive() { return false; }
void MovePlacementPreviewToMouse() {}
void ClearPlacementPreview() {}
void MultiMoveUpdateAll(uint32_t) {}
void WeatherTick() {}
void AgeShortLivedObjects() {}

void ShrinkMultiCacheToLimit() {}


void CMobile::UpdateAnimation() {}

bool ContainsReservedWord(const char16_t*) { return false; }
void CensorText(char16_t*) {}
void CensorTextNarrow(char*) {}



void RemoveFromMovingMultis(uint32_t serial) { ReportPendingCall("RemoveFromMovingMultis", {serial}); }
void ClearWeatherEffects() { ReportPendingCall("ClearWeatherEffects"); }
bool HasPlacementPreviewDefinition() { return false; }
bool RefreshPlacementPreview() { return false; }
int32_t GetPlacementPreviewZ() { return 0; }


uint32_t FindMovingMultiHolding(const CObj&) { return 0; }
void ShiftWeatherParticles(int32_t, int32_t) {}
CWideString GetObjectTitleMarkup(uint32_t, bool) { return CWideString(); }
CWideString GetDisplayName(const CObj&) { return CWideString(); }
void ShowOverheadTextOnObject(CObj* object, const char* text, int32_t hue, int32_t font) {
    ReportPendingCall("ShowOverheadTextOnObject", {object != nullptr ? object->graphic : -1, hue, font},
                      text != nullptr ? text : "");
}
int32_t ClassifyItemGraphic(uint16_t) { return 0; }
void StopSteeredMovement() {}
bool PlacementPreviewTakesPress() { return false; }
void DropWithoutItem(int32_t x, int32_t y) { ReportPendingCall("DropWithoutItem", {x, y}); }

bool HasPropertyList(uint32_t serial) {
    ReportPendingCall("HasPropertyList", {serial});
    return false;
}

void SetMulti(CItem& item, int32_t x, int32_t y, int32_t z, uint16_t) { item.MoveToInWorld(x, y, z); }
void SetMultiHue(CItem&, uint16_t) {}
void ReleaseMultiComponents(CItem&) {}
void BorrowMultiComponents(CItem&) {}
bool IsMultiLoadedAs(const CItem&, uint16_t, uint16_t) { return false; }
int32_t MultiRangeRadius(const CItem&) { return 0; }
void ReloadWorld() {}
bool SeasonKeepsFoliage() { return false; }

// The spellbook, spell icon and ability windows.
void RebuildSpellBookGumps() { ReportPendingCall("RebuildSpellBookGumps"); }
void RefreshSpellBookGumps() { ReportPendingCall("RefreshSpellBookGumps"); }
void RedrawSpellIconGumps(int32_t spell) { ReportPendingCall("RedrawSpellIconGumps", {spell}); }
void SetTargetAfterCastFlags() { ReportPendingCall("SetTargetAfterCastFlags"); }
void RefreshAbilityBookGumps() { ReportPendingCall("RefreshAbilityBookGumps"); }
void UpdateAbilityIconGumps(int32_t kind, int32_t ability, int32_t art, uint32_t cliloc, uint16_t hue) {
    ReportPendingCall("UpdateAbilityIconGumps", {kind, ability, art, cliloc, hue});
}
