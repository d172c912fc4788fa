// Pending: calls into the world model that are not built yet (empty bodies).
#pragma once

#include <cstdint>

class CPlayer;

/// The one player object; null until the world model creates it.
extern CPlayer* g_player;
uint32_t GetPlayerSerial(const CPlayer* player);
void SetPlayerSerial(CPlayer* player, uint32_t serial);
void CreatePlayerObject(uint32_t savedSerial);
void DeletePlayerObject();

// Start-up initialisers and their clean-ups.
void SpellTable();
void InitWorldDrawGlobals();
void InitWorldViewState();
void InitFacetView();
void AllocTileData();
void FreeTileData();
void InitPathSearch();
void FreePathSearch();
void InitFlaggedDrawList();
void InitMultiCache();
void FreeMultiCache();
void InitWeather();
void FreeWeather();

// The multi placement preview.
void CreatePlacementPreview();
void ShutdownPlacementPreview();

// World-tick steps.
void MultiMoveUpdateAll(uint32_t elapsedMs);  // on GetMultiMoveManager()
void PlayerWalkTick(uint32_t elapsedMs);
void WorldObjectsTick();
void WeatherTick();
void UpdateRangeTick();
void UpdateWeaponAbilities();
void AgeShortLivedObjects();
