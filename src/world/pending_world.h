// Pending: calls into the world model that are not built yet (empty bodies).
#pragma once

#include <cstdint>

#include "base/wide_string.h"
#include "world/fwd.h"

// Start-up initialisers and their clean-ups.
void SpellTable();
void InitWorldViewState();
void InitFlaggedDrawList();
void InitMultiCache();
void FreeMultiCache();
void InitWeather();
void FreeWeather();

// The multi placement preview (world/placement_preview.h builds the definition, the ghosts, the clearing,
// the refresh and the shut-down).
#include "world/placement_preview.h"
void CreatePlacementPreview();
void ShutdownPlacementPreview();
/// A multi's components as the preview shows them (none until multi definitions are read).
std::vector<MultiPreviewPiece> GetMultiPreviewPieces(uint16_t multiId);
/// The house design state as the preview reads it (`CCustomHouseState`): the tool mode (-1 outside design
/// mode), the current floor, a floor's lower z, and the placement check of a tile.
int32_t GetDesignToolMode();
int32_t GetDesignCurrentFloor();
int32_t GetDesignFloorLowZ(int32_t floor);
bool DesignPlacementCheck(int32_t x, int32_t y);
/// True while a placement preview is shown.
bool IsPlacementPreviewActive();
/// Moves the preview to the world position under the mouse when the mouse is over the world view gump.
void MovePlacementPreviewToMouse();
/// Deletes the preview's ghost objects, each listing its area as dirty.
void ClearPlacementPreview();

// World-tick steps.
void MultiMoveUpdateAll(uint32_t elapsedMs);  // on GetMultiMoveManager()
void WeatherTick();
void UpdateWeaponAbilities();
/// The game-clock second's aging of the kept overhead texts (`AgePendingTexts`, world/object_names.h).
void AgeShortLivedObjects();

// The main window's calls.
/// Asks the server to open the spellbook of a school (1-7).
void RequestOpenSpellbook(int school);

// The world calls that applying the configuration's options makes.
/// Trims the house design cache to `HouseCacheSize` (at least 1).
void ShrinkMultiCacheToLimit();

// World objects whose behaviour later work brings: the mobiles' animation (`CMobile::UpdateAnimation`),
// with an empty body in pending_world.cpp.


// Multi movement, weather and lights that the player's steps touch.
/// The moving multi whose area holds the object: its serial, 0 for none (no multi moves yet).
uint32_t FindMovingMultiHolding(const CObj& object);
/// Moves the weather particles by the player's screen move.
void ShiftWeatherParticles(int32_t dx, int32_t dy);

// Using and lifting objects: `UseObject`, `PickUpObject`, `IsHoldingObject` and `PickObjAtScreenPoint` are
// built (world/object_actions.h, included here for the callers that still look for them in this file).
#include "world/object_actions.h"
/// `DropWithoutItem`: the world's handling of a release over the world view while nothing real is carried,
/// at the ground position (tile x, y) under the release.
void DropWithoutItem(int32_t x, int32_t y);
/// Stops a steered movement of the multi the player pilots.
void StopSteeredMovement();
/// True when an active placement preview takes a left press over the world view.
bool PlacementPreviewTakesPress();
/// `ClassifyItemGraphic`: the kind code of an item graphic (non-zero for the classified kinds).
int32_t ClassifyItemGraphic(uint16_t graphic);

// Path search.
bool IsPathActive();
// (the search itself: world/path_search.h)
/// Links the found route from the goal back and starts the path at its first node with the direction.
void StartFoundPath(uint8_t direction);
/// Makes the path inactive (following stays on).
void SetPathInactive();

// Roofs, multis, update range, weather and the placement preview.
/// Takes a mobile off the moving-multi records.
void RemoveFromMovingMultis(uint32_t serial);
/// Ends the weather's particles and sounds.
void ClearWeatherEffects();
/// Refreshes the placement preview under the mouse; false when that did nothing.
bool RefreshPlacementPreview();
/// True while a placement preview definition exists; its current z.
bool HasPlacementPreviewDefinition();
int32_t GetPlacementPreviewZ();

// What speech and localised texts ask of world objects and the word lists (the overhead texts over an
// object by serial: world/overhead_text.h).
#include "world/overhead_text.h"
/// `CObj::ShowOverheadText` of an object that has no serial (a static tile's name over itself, shown locally).
void ShowOverheadTextOnObject(CObj* object, const char* text, int32_t hue, int32_t font);
// The speech filters (`ContainsReservedWord`, `CensorText`, `CensorTextNarrow`) are built.
#include "world/speech_filters.h"

// What a name plate shows of an object that is not a mobile.
/// `GetObjectTitleMarkup`: the title line of the object's property list (inside centring tags with
/// `centre`); empty while the object has no cached list.
CWideString GetObjectTitleMarkup(uint32_t serial, bool centre);
// `CObj::GetDisplayName` is built (world/object_names.h).
#include "world/object_names.h"

// The object property cache.
/// `HasPropertyList`: true when the cache holds a property list for the serial.
bool HasPropertyList(uint32_t serial);

// ---- What the world asks of its own parts not built yet (multis, animation overrides,
// the foliage option): the frame claims these into the world's boundary table at
// start-up (frame/boundary_wiring.cpp) until the parts replace them. ----

struct ClipRect;
/// `SetMulti`: the components of multi `multiNumber` at the position. Stand-in: the item alone moves into
/// the world at the position (what a multi without a definition does).
void SetMulti(CItem& item, int32_t x, int32_t y, int32_t z, uint16_t multiNumber);
/// `SetMultiHue`; the release and the borrowing of a component list; whether the list is loaded for a
/// multi number and hue; the radius by which the item's range test widens (0).
void SetMultiHue(CItem& item, uint16_t hue);
void ReleaseMultiComponents(CItem& item);
void BorrowMultiComponents(CItem& item);
bool IsMultiLoadedAs(const CItem& item, uint16_t multiNumber, uint16_t hue);
int32_t MultiRangeRadius(const CItem& item);
/// The world reload after a facet change.
void ReloadWorld();
/// The season option that keeps foliage in winter (off).
bool SeasonKeepsFoliage();
