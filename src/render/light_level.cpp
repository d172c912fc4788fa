// The world's light levels.
#include "render/light_level.h"

#include <algorithm>

namespace {

// World session.
LightLevels g_levels;

}  // namespace

int32_t GetGlobalLightLevel() { return g_levels.global; }

void SetGlobalLightLevel(int32_t level) { g_levels.global = std::clamp(level, 0, kDarkestLightLevel); }

int32_t GetPersonalLightLevel() { return g_levels.personal; }

// Each change is clamped at once, so any excess is lost: from 30, adding 5 gives 31, and taking 5
// off again gives 26, not 30.
void AddToPersonalLightLevel(int32_t delta) {
    g_levels.personal = std::clamp(g_levels.personal + delta, 0, kDarkestLightLevel);
}

void ResetLightLevels() { g_levels = {}; }
