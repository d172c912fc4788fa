// Pending: empty bodies for the world model.
#include "world/pending_world.h"

CPlayer* g_player = nullptr;
uint32_t GetPlayerSerial(const CPlayer*) { return 0; }
void SetPlayerSerial(CPlayer*, uint32_t) {}
void CreatePlayerObject(uint32_t) {}
void DeletePlayerObject() {}
void SpellTable() {}
void InitWorldDrawGlobals() {}
void InitWorldViewState() {}
void InitFacetView() {}
void AllocTileData() {}
void FreeTileData() {}
void InitPathSearch() {}
void FreePathSearch() {}
void InitFlaggedDrawList() {}
void InitMultiCache() {}
void FreeMultiCache() {}
void InitWeather() {}
void FreeWeather() {}
void CreatePlacementPreview() {}
void ShutdownPlacementPreview() {}
void MultiMoveUpdateAll(uint32_t) {}
void PlayerWalkTick(uint32_t) {}
void WorldObjectsTick() {}
void WeatherTick() {}
void UpdateRangeTick() {}
void UpdateWeaponAbilities() {}
void AgeShortLivedObjects() {}
