// Pending: empty bodies for the world model.
#include "world/pending_world.h"

#include "world/corpse.h"
#include "world/land_tile.h"
#include "world/mobile.h"
#include "world/player.h"
#include "world/world_object.h"
#include "world/world_options.h"

void SpellTable() {}
void InitWorldViewState() {}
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
void MultiMoveUpdateAll(uint32_t) {}
void PlayerWalkTick(uint32_t) {}
void WeatherTick() {}
void UpdateRangeTick() {}
void SetUpdateRange(int32_t) {}
int32_t DefaultRangeForView() { return 18; }
void UpdateWeaponAbilities() {}
void AgeShortLivedObjects() {}
void RequestOpenSpellbook(int) {}

void SetColorOutOfRange(bool on) { ColorOutOfRange = on; }
void ShrinkMultiCacheToLimit() {}

CDrawItem* PickDrawItemAtScreenPoint(int32_t, int32_t, uint32_t) { return nullptr; }

void CObj::Draw(const ClipRect&) {}
void CLandTileObj::Draw(const ClipRect&) {}
void CStretchedLandObj::Draw(const ClipRect&) {}
void CCorpse::ComputeScreenRect() {}
void CCorpse::Draw(const ClipRect&) {}
void CMobile::ComputeScreenRect() {}
void CMobile::Draw(const ClipRect&) {}
void CMobile::GetFigureBounds(WorldRect&) {}
void CMobile::UpdateAnimation() {}
void CMobile::UpdateMovement() {}
void CMobile::PlayFootstep() {}
void CMobile::GetArtBounds(WorldRect&) {}
void CMobile::GetScreenAnchor(int32_t& ax, int32_t& ay) const {
    ax = 0;
    ay = 0;
}
void CMobile::StepTick() {}
void CPlayer::PlayerTick() {}

void ShowObjectOverheadTextW(uint32_t, const char16_t*, uint16_t, uint16_t, const char*, bool) {}
void ReplaceObjectOverheadTextW(uint32_t, const char16_t*, uint16_t, uint16_t, const char*) {}
bool ContainsReservedWord(const char16_t*) { return false; }
void CensorText(char16_t*) {}
void CensorTextNarrow(char*) {}
