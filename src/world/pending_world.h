// Pending: calls into the world model that are not built yet (empty bodies).
#pragma once

#include <cstdint>

#include "base/wide_string.h"
#include "world/fwd.h"

// Multis, the house design cache and moving multis are built (world/multi.h, world/design_cache.h,
// world/multi_move.h), included here for the callers that still look for them in this file.
#include "world/design_cache.h"
#include "world/multi.h"
#include "world/multi_move.h"

// The spell and weapon ability tables (`SpellTable`, `UpdateWeaponAbilities`, `RequestOpenSpellbook`).
#include "world/spell_tables.h"
#include "world/weapon_abilities.h"

// Start-up initialisers and their clean-ups.
void InitWorldViewState();
void InitFlaggedDrawList();

// The multi placement preview (world/placement_preview.h builds the definition, the ghosts, the clearing,
// the refresh and the shut-down).
#include "world/placement_preview.h"
void CreatePlacementPreview();
void ShutdownPlacementPreview();
/// Deletes the preview's ghost objects, each listing its area as dirty.
void ClearPlacementPreview();

// World-tick steps.
/// The game-clock second's aging of the kept overhead texts (`AgePendingTexts`, world/object_names.h).
void AgeShortLivedObjects();


// Multi movement, weather and lights that the player's steps touch.

// Using and lifting objects: `UseObject`, `PickUpObject`, `IsHoldingObject` and `PickObjAtScreenPoint` are
// built (world/object_actions.h, included here for the callers that still look for them in this file).
#include "world/object_actions.h"
/// `DropWithoutItem`: the world's handling of a release over the world view while nothing real is carried,
/// at the ground position (tile x, y) under the release.
void DropWithoutItem(int32_t x, int32_t y);
/// Stops a steered movement of the multi the player pilots.
void StopSteeredMovement();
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

// `CObj::GetDisplayName` is built (world/object_names.h).
#include "world/object_names.h"


// ---- What the world asks of its own parts not built yet (multis, animation overrides,
// the foliage option): the frame claims these into the world's boundary table at
// start-up (frame/boundary_wiring.cpp) until the parts replace them. ----

struct ClipRect;
/// The world reload after a facet change.
void ReloadWorld();
/// The season option that keeps foliage in winter (off).
bool SeasonKeepsFoliage();

