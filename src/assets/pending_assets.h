// Pending: calls into the asset system and data files that are not built yet (empty bodies).
#pragma once

#include <cstdint>

// The animation state of mobiles and corpses lives in assets/definitions/kz_asset_animation.h; its group
// choices (`GetMovementCategory`, `ChooseActionGroup`, `ChooseIdleGroup`, `HasWeaponFrames`) have their
// placeholder bodies here.
#include "assets/definitions/kz_asset_animation.h"

/// `CAnimationManager::ResolveActionFrames`: the frame of an action of a body animated through the asset
/// definitions (its frame-set asset); null while the asset system is not there.
struct AnimFrameView;
const AnimFrameView* ResolveActionFrames(uint32_t definitionId, int32_t direction, int32_t action, int32_t frame);
