// Pending: calls into the asset system and data files that are not built yet (empty bodies).
#pragma once

#include <cstdint>

// The animation state of mobiles and corpses lives in assets/definitions/kz_asset_animation.h; its group
// choices (`GetMovementCategory`, `ChooseActionGroup`, `ChooseIdleGroup`, `ChooseMovementGroup`,
// `HasWeaponFrames`) have their placeholder bodies here.
#include "assets/definitions/kz_asset_animation.h"

