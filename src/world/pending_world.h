// Pending: calls into the world model that are not built yet (empty bodies).
#pragma once

#include <cstdint>

#include "world/fwd.h"

// Start-up initialisers and their clean-ups.
void SpellTable();
void InitWorldViewState();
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

// World-tick steps.
void MultiMoveUpdateAll(uint32_t elapsedMs);  // on GetMultiMoveManager()
void PlayerWalkTick(uint32_t elapsedMs);
void WeatherTick();
void UpdateRangeTick();
/// `SetUpdateRange`: sets and locks the update range (clamped to 5-24) and schedules it for the server.
void SetUpdateRange(int32_t range);
/// `DefaultRangeForView`: the update range that suits the game view's size.
int32_t DefaultRangeForView();
void UpdateWeaponAbilities();
void AgeShortLivedObjects();

// The main window's calls.
/// Asks the server to open the spellbook of a school (1-7).
void RequestOpenSpellbook(int school);

// The world calls that applying the configuration's options makes.
/// Stores the switch; when it changed and the player exists, re-examines the objects in view.
void SetColorOutOfRange(bool on);
/// Trims the house design cache to `HouseCacheSize` (at least 1).
void ShrinkMultiCacheToLimit();

// What the pointer asks of the world model: the draw item under a point.
/// The topmost draw item whose rectangle and art pixels contain a world point; null when none.
CDrawItem* PickDrawItemAtScreenPoint(int32_t worldX, int32_t worldY, uint32_t flags);

// World objects whose behaviour later work brings: the drawing of land, statics and items, and the
// mobiles' figures, steps and animation. The members below have their empty bodies in pending_world.cpp:
// `CObj::Draw`, `CLandTileObj::Draw`, `CStretchedLandObj::Draw`, `CCorpse::ComputeScreenRect`,
// `CCorpse::Draw`, `CMobile::ComputeScreenRect`, `CMobile::Draw`, `CMobile::GetFigureBounds`,
// `CMobile::UpdateAnimation`, `CMobile::UpdateMovement`, `CMobile::PlayFootstep`, `CMobile::GetArtBounds`,
// `CMobile::GetScreenAnchor`, `CMobile::StepTick` and `CPlayer::PlayerTick`.

// What speech and localised texts ask of world objects and the word lists.
/// `CObj::ShowOverheadTextW` of the object with the serial: attached to the object, or to its open
/// paperdoll or container window (`FindPaperdollForDragged`) when asked.
void ShowObjectOverheadTextW(uint32_t serial, const char16_t* text, uint16_t hue, uint16_t font,
                             const char* languageCode, bool attachToWindow);
/// `CObj::ReplaceOverheadTextW` of the object with the serial.
void ReplaceObjectOverheadTextW(uint32_t serial, const char16_t* text, uint16_t hue, uint16_t font,
                                const char* languageCode);
/// True when the text holds a word that only staff may say.
bool ContainsReservedWord(const char16_t* text);
/// Mask the listed words of a text in place.
void CensorText(char16_t* text);
void CensorTextNarrow(char* text);
