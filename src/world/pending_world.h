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

// The world calls that applying the configuration's options makes.
/// Stores the switch; when it changed and the player exists, re-examines the objects in view.
void SetColorOutOfRange(bool on);
/// Trims the house design cache to `HouseCacheSize` (at least 1).
void ShrinkMultiCacheToLimit();

// What the pointer asks of the world model: the draw item under a point, objects by serial and the player's
// hover target.
class CObj;
class CGump;
/// The topmost draw item whose rectangle and art pixels contain a world point; null when none.
CDrawItem* PickDrawItemAtScreenPoint(int32_t worldX, int32_t worldY, uint32_t flags);
/// The world object with a serial, the player first; null when absent.
CObj* FindObjBySerial(uint32_t serial);
/// The serial of a world object (`IsObj`); 0 for every other draw item.
uint32_t GetDrawItemSerial(const CDrawItem& item);
/// The player's hover gump; null without a player or without a target.
CGump* GetPlayerHoverGump();
/// Invalidates the object the player's hover target names, then clears the target's gump and serial.
void ClearPlayerHoverTarget();
