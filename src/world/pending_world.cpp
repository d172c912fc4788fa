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
void WalkCommand(int32_t screenDirection, uint32_t flags) {
    ReportPendingCall("WalkCommand", {screenDirection, flags});
}
void CreatePlacementPreview() {}
void ShutdownPlacementPreview() {}
bool IsPlacementPreviewActive() { return false; }
void MovePlacementPreviewToMouse() {}
void ClearPlacementPreview() {}
void MultiMoveUpdateAll(uint32_t) {}
void PlayerWalkTick(uint32_t) {}
void WeatherTick() {}
void UpdateWeaponAbilities() {}
void AgeShortLivedObjects() {}
void RequestOpenSpellbook(int) {}

void ShrinkMultiCacheToLimit() {}


void CMobile::UpdateAnimation() {}
void CMobile::UpdateMovement() {}

bool ContainsReservedWord(const char16_t*) { return false; }
void CensorText(char16_t*) {}
void CensorTextNarrow(char*) {}

bool IsWalkQueueEmpty() { return true; }
uint32_t GetLastWalkRequestTime() { return 0; }
void RequestWalk(int32_t screenDirection, int32_t run, int32_t check) {
    ReportPendingCall("RequestWalk", {screenDirection, run, check});
}
int32_t GetPlayerWalkAnimFrame() { return 0; }
int32_t GetPlayerDrawZ() {
    ReportPendingCall("GetPlayerDrawZ");
    return g_player != nullptr ? g_player->z : 0;
}
void AdvancePlayerWalkAnimFrame() { ReportPendingCall("AdvancePlayerWalkAnimFrame"); }
bool IsPlayerStepRunning() { return false; }
void GetWalkScrollOffset(int32_t* x, int32_t* y) {
    if (x != nullptr) *x = 0;
    if (y != nullptr) *y = 0;
}
void ResetPlayerPosition(int32_t sequence, int32_t x, int32_t y, int32_t z) {
    ReportPendingCall("ResetPlayerPosition", {sequence, x, y, z});
}
void ResetWalkState() { ReportPendingCall("ResetWalkState"); }
void ClearWalkBlocked() { ReportPendingCall("ClearWalkBlocked"); }
void ClearWalkResyncSent() { ReportPendingCall("ClearWalkResyncSent"); }

bool PendingPathStepTest(int32_t, int32_t, int32_t z, int32_t, int32_t* newZ) {
    if (newZ != nullptr) *newZ = z;
    return true;
}
void LinkPathForward() { ReportPendingCall("LinkPathForward"); }
void IssuePathStep() {}
void WalkOrFollowStep(int32_t screenDirection, int32_t run) {
    ReportPendingCall("WalkOrFollowStep", {screenDirection, run});
}

void RemoveFromMovingMultis(uint32_t serial) { ReportPendingCall("RemoveFromMovingMultis", {serial}); }
void ClearWeatherEffects() { ReportPendingCall("ClearWeatherEffects"); }
bool HasPlacementPreviewDefinition() { return false; }
bool RefreshPlacementPreview() { return false; }
int32_t GetPlacementPreviewZ() { return 0; }

void PickUpObject(CItem* object, int32_t amount) {
    ReportPendingCall("PickUpObject", {object != nullptr ? static_cast<int64_t>(object->serial) : -1, amount});
}
