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

void SpellTable() {}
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
void UpdateWeaponAbilities() {}
void AgeShortLivedObjects() {}
void RequestOpenSpellbook(int) {}

void ShrinkMultiCacheToLimit() {}


void CMobile::UpdateAnimation() {}

bool ContainsReservedWord(const char16_t*) { return false; }
void CensorText(char16_t*) {}
void CensorTextNarrow(char*) {}


void LinkPathForward() { ReportPendingCall("LinkPathForward"); }
void IssuePathStep() {}

void RemoveFromMovingMultis(uint32_t serial) { ReportPendingCall("RemoveFromMovingMultis", {serial}); }
void ClearWeatherEffects() { ReportPendingCall("ClearWeatherEffects"); }
bool HasPlacementPreviewDefinition() { return false; }
bool RefreshPlacementPreview() { return false; }
int32_t GetPlacementPreviewZ() { return 0; }

void PickUpObject(CItem* object, int32_t amount) {
    ReportPendingCall("PickUpObject", {object != nullptr ? static_cast<int64_t>(object->serial) : -1, amount});
}

uint32_t FindMovingMultiHolding(const CObj&) { return 0; }
void ShiftWeatherParticles(int32_t, int32_t) {}
void InvalidateCarriedLights(CMobile&) {}
CWideString GetObjectTitleMarkup(uint32_t, bool) { return CWideString(); }
CWideString GetDisplayName(const CObj&) { return CWideString(); }
