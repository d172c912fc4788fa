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

// The main window's calls.
/// The player object's war flag; false without a player.
bool IsPlayerInWarMode();
/// Asks the server to open the spellbook of a school (1-7).
void RequestOpenSpellbook(int school);

// Options set by the configuration file (kz.cfg) and the world calls that applying them makes.
extern bool AllowPathfind;
extern bool AssumePlayAsGhost;
extern bool CensorFlesh;
extern bool CensorBlood;
extern int32_t CensoredBloodColor;
extern bool OmitBlood;
/// The six notoriety highlight colours (with their lowest bit set) and the decimal values configured.
extern int32_t HighlightColorInnocent;
extern int32_t HighlightColorFriend;
extern int32_t HighlightColorCanAttack;
extern int32_t HighlightColorCriminal;
extern int32_t HighlightColorEnemy;
extern int32_t HighlightColorMurderer;
extern int32_t HighlightValueInnocent;
extern int32_t HighlightValueFriend;
extern int32_t HighlightValueCanAttack;
extern int32_t HighlightValueCriminal;
extern int32_t HighlightValueEnemy;
extern int32_t HighlightValueMurderer;
extern bool ShowIncomingNames;
extern bool AlwaysRun;
extern bool FilterWeather;
extern bool TreeCanopies;
extern bool Desolation;
extern bool EnglishItemNames;
extern bool FlyingAnimations;
extern bool BlockWarOnPets;
extern bool BlockWarOnParty;
extern bool BlockWarOnFriendly;
extern bool BlockDismountOnWar;
extern bool OpenNewCorpses;
extern bool ShowAllPublicHousing;
/// Raised when `ShowAllPublicHousing` changes; the next world tick sends the setting and clears it.
extern bool PublicHousingRequestFlag;
extern int32_t HouseCacheSize;
extern bool ColorOutOfRange;
/// Stores the switch; when it changed and the player exists, re-examines the objects in view.
void SetColorOutOfRange(bool on);
/// Trims the house design cache to `HouseCacheSize` (at least 1).
void ShrinkMultiCacheToLimit();
