// Pending: calls into the world model that are not built yet (empty bodies).
#pragma once

#include <cstdint>

#include "world/fwd.h"

// Start-up initialisers and their clean-ups.
void SpellTable();
void InitWorldViewState();
void InitFlaggedDrawList();
void InitMultiCache();
void FreeMultiCache();
void InitWeather();
void FreeWeather();
/// `WalkCommand`: the step of keys and macros (screen direction 0-7); flag 0x40000000 routes it through
/// `WalkOrFollowStep`.
void WalkCommand(int32_t screenDirection, uint32_t flags);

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
void PlayerWalkTick(uint32_t elapsedMs);
void WeatherTick();
void UpdateWeaponAbilities();
void AgeShortLivedObjects();

// The main window's calls.
/// Asks the server to open the spellbook of a school (1-7).
void RequestOpenSpellbook(int school);

// The world calls that applying the configuration's options makes.
/// Trims the house design cache to `HouseCacheSize` (at least 1).
void ShrinkMultiCacheToLimit();

// World objects whose behaviour later work brings: the mobiles' animation and movement drawing
// (`CMobile::UpdateAnimation`, `CMobile::UpdateMovement`), with empty bodies in pending_world.cpp.

// Walking: the walk queue and the player's step animation.
/// True when no requested step waits in the walk queue.
bool IsWalkQueueEmpty();
/// The frame clock of the last walk request.
uint32_t GetLastWalkRequestTime();
/// Asks for one step (screen direction 0-7, run 1, 0 or -1, check 1 for the walkability test).
void RequestWalk(int32_t screenDirection, int32_t run, int32_t check);
/// The player's walking animation counter, and its advance by one.
int32_t GetPlayerWalkAnimFrame();
void AdvancePlayerWalkAnimFrame();
/// True when the step being shown is a running step.
bool IsPlayerStepRunning();
/// The walk scroll offsets of the step being shown (`SetWalkScrollOffset`), in pixels.
void GetWalkScrollOffset(int32_t* x, int32_t* y);
/// The altitude the player is drawn at during a step (its z while standing).
int32_t GetPlayerDrawZ();
/// Puts the player back where the server says; all -1 keeps the position just set and empties the queue.
void ResetPlayerPosition(int32_t sequence, int32_t x, int32_t y, int32_t z);
/// Clears the whole walk state (login, facet change, disconnection).
void ResetWalkState();
/// Clears the flag that suspends walking until the server confirms the position.
void ClearWalkBlocked();
/// Clears the flag of an outstanding resynchronisation request.
void ClearWalkResyncSent();

// Path search (world/path_search.h).
/// The step test the route search uses until the walkability test is connected: every step passes and
/// keeps its altitude (flat open ground).
bool PendingPathStepTest(int32_t x, int32_t y, int32_t z, int32_t direction, int32_t* newZ);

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
/// True when the text holds a word that only staff may say.
bool ContainsReservedWord(const char16_t* text);
/// Mask the listed words of a text in place.
void CensorText(char16_t* text);
void CensorTextNarrow(char* text);

// Dragging.
/// `PickUpObject`: starts dragging an amount of an object (the pick-up request); an amount of 0 of a
/// stackable stack opens the amount splitter instead.
void PickUpObject(CItem* object, int32_t amount);
