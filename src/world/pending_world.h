// Pending: calls into the world model that are not built yet (empty bodies).
#pragma once

#include <cstdint>

#include "base/wide_string.h"
#include "world/fwd.h"

// The spell and weapon ability tables (`SpellTable`, `UpdateWeaponAbilities`, `RequestOpenSpellbook`).
#include "world/spell_tables.h"
#include "world/weapon_abilities.h"

// Start-up initialisers and their clean-ups.
void InitWorldViewState();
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

// World-tick steps.
void MultiMoveUpdateAll(uint32_t elapsedMs);  // on GetMultiMoveManager()
void WeatherTick();
void AgeShortLivedObjects();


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
/// True when the text holds a word that only staff may say.
bool ContainsReservedWord(const char16_t* text);
/// Mask the listed words of a text in place.
void CensorText(char16_t* text);
void CensorTextNarrow(char* text);

// What a name plate shows of an object that is not a mobile.
/// `GetObjectTitleMarkup`: the title line of the object's property list (inside centring tags with
/// `centre`); empty while the object has no cached list.
CWideString GetObjectTitleMarkup(uint32_t serial, bool centre);
/// `CObj::GetDisplayName`: the object's display name; empty when it has none.
CWideString GetDisplayName(const CObj& object);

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

// The spellbook, spell icon and ability windows (`CSpellBookGump`, `CSpellIconGump`, `CAbilityBookGump`,
// `CAbilityIconGump`) and the targeting code's flags.
/// Every open spellbook window rebuilds its pages (after new contents).
void RebuildSpellBookGumps();
/// Every open spellbook window refreshes.
void RefreshSpellBookGumps();
/// Every spell icon of the spell redraws (highlighted with hue 33 while its toggle is on).
void RedrawSpellIconGumps(int32_t spell);
/// The targeting code's two target-after-cast flags are set.
void SetTargetAfterCastFlags();
/// Every open ability book runs its refresh.
void RefreshAbilityBookGumps();
/// Every ability icon of a kind (1 primary, 2 secondary) takes the ability, its art and its tool-tip
/// number, and redraws with the hue (33 while armed, else 0).
void UpdateAbilityIconGumps(int32_t kind, int32_t ability, int32_t art, uint32_t cliloc, uint16_t hue);
