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

void SpellTable() {}
void InitWorldViewState() {}
void InitFlaggedDrawList() {}
void InitMultiCache() {}
void FreeMultiCache() {}
void InitWeather() {}
void FreeWeather() {}
void CreatePlacementPreview() {}
std::vector<MultiPreviewPiece> GetMultiPreviewPieces(uint16_t multiId) {
    ReportPendingCall("GetMultiPreviewPieces", {multiId});
    return {};
}
int32_t GetDesignToolMode() { return -1; }
int32_t GetDesignCurrentFloor() { return 0; }
int32_t GetDesignFloorLowZ(int32_t) { return 0; }
bool DesignPlacementCheck(int32_t, int32_t) { return false; }
bool IsPlacementPreviewActive() { return false; }
void MovePlacementPreviewToMouse() {}
void MultiMoveUpdateAll(uint32_t) {}
void WeatherTick() {}
void UpdateWeaponAbilities() {}
void RequestOpenSpellbook(int) {}

void ShrinkMultiCacheToLimit() {}


void CMobile::UpdateAnimation() {}




void RemoveFromMovingMultis(uint32_t serial) { ReportPendingCall("RemoveFromMovingMultis", {serial}); }
void ClearWeatherEffects() { ReportPendingCall("ClearWeatherEffects"); }


uint32_t FindMovingMultiHolding(const CObj&) { return 0; }
void ShiftWeatherParticles(int32_t, int32_t) {}
CWideString GetObjectTitleMarkup(uint32_t, bool) { return CWideString(); }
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
