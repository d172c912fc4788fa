// Pending: empty bodies for the world model.
#include "world/pending_world.h"

#include "world/cell_grid.h"
#include "world/world_options.h"

CPlayer* g_player = nullptr;
uint32_t GetPlayerSerial(const CPlayer*) { return 0; }
void SetPlayerSerial(CPlayer*, uint32_t) {}
void CreatePlayerObject(uint32_t) {}
void DeletePlayerObject() {}
void SpellTable() {}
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
bool IsPlacementPreviewActive() { return false; }
void MovePlacementPreviewToMouse() {}
void ClearPlacementPreview() {}
int32_t GetViewCentreX() { return 0; }
int32_t GetViewCentreY() { return 0; }
int32_t GetPlayerUpdateRange() { return 18; }
int32_t GetEffectiveUpdateRange() { return 18; }
uint16_t GetLandGraphicAt(int32_t, int32_t) { return 0x8001; }
uint32_t GetObjTileGraphic(const CDrawItem&) { return 0; }
bool IsThinMultiComponent(const CDrawItem&) { return false; }
int32_t GetContainerCellOffset(const CDrawItem&) { return 0; }
uint64_t GetItemTileDataFlags(uint32_t) { return 0; }
void SetItemTileDataFlags(uint32_t, uint64_t) {}
void MultiMoveUpdateAll(uint32_t) {}
void PlayerWalkTick(uint32_t) {}
void WorldObjectsTick() {}
void WeatherTick() {}
void UpdateRangeTick() {}
void UpdateWeaponAbilities() {}
void AgeShortLivedObjects() {}
bool IsPlayerInWarMode() { return false; }
void RequestOpenSpellbook(int) {}

void SetColorOutOfRange(bool on) { ColorOutOfRange = on; }
void ShrinkMultiCacheToLimit() {}

CDrawItem* PickDrawItemAtScreenPoint(int32_t, int32_t, uint32_t) { return nullptr; }
CObj* FindObjBySerial(uint32_t) { return nullptr; }
uint32_t GetDrawItemSerial(const CDrawItem&) { return 0; }
CGump* GetPlayerHoverGump() { return nullptr; }
void ClearPlayerHoverTarget() {}
