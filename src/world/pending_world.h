// Pending: calls into the world model that are not built yet (empty bodies).
#pragma once

#include <cstdint>

#include "world/cell_grid.h"

class CPlayer;

/// The one player object; null until the world model creates it.
extern CPlayer* g_player;
uint32_t GetPlayerSerial(const CPlayer* player);
void SetPlayerSerial(CPlayer* player, uint32_t serial);
void CreatePlayerObject(uint32_t savedSerial);
void DeletePlayerObject();

// Start-up initialisers and their clean-ups.
void SpellTable();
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
/// True while a placement preview is shown.
bool IsPlacementPreviewActive();
/// Moves the preview to the world position under the mouse when the mouse is over the world view gump.
void MovePlacementPreviewToMouse();
/// Deletes the preview's ghost objects, each listing its area as dirty.
void ClearPlacementPreview();

// What draw items and the cell grid ask of world objects, the facet view, tile data and the update range.
class CDrawItem;
/// The view centre's tile position (the player's, as the view follows it).
int32_t GetViewCentreX();
int32_t GetViewCentreY();
/// The player's update range, and the effective update range used without a player.
int32_t GetPlayerUpdateRange();
int32_t GetEffectiveUpdateRange();
/// The land graphic at a position of the current facet after the season substitution; 0x8001 outside it.
uint16_t GetLandGraphicAt(int32_t x, int32_t y);
/// A world object's graphic + graphic increment, the index of its tile data entry (asked only of items
/// whose `IsObj` is true).
uint32_t GetObjTileGraphic(const CDrawItem& item);
/// True for an object (`IsObj`) that is a multi component with a tile data height of 1 or less.
bool IsThinMultiComponent(const CDrawItem& item);
/// The cell offset of a container (`IsContainer`): set by corpses and mobiles when their image is
/// computed, else 0.
int32_t GetContainerCellOffset(const CDrawItem& item);
/// The 64-bit flags of an item graphic's tile data entry, and their replacement.
uint64_t GetItemTileDataFlags(uint32_t graphic);
void SetItemTileDataFlags(uint32_t graphic, uint64_t flags);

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

/// The hue number of each notoriety (0-7); the hue loader may replace entries 0-6 once at start-up.
extern int32_t NotorietyHueTable[8];

/// The head of the world's animated item list (`AnimatedItemList`): the items whose graphic animates,
/// linked through `AnimatedItem::nextAnimatedItem` (assets/legacy/anim_data.h); null when empty.
class AnimatedItem;
extern AnimatedItem* AnimatedItemList;
