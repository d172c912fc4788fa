// The light level of the world view.
#include "render/light_level.h"

#include <algorithm>

namespace {

// World session: the effective light level.
int32_t g_globalLightLevel = 0;

}  // namespace

int32_t GetGlobalLightLevel() { return g_globalLightLevel; }

void SetGlobalLightLevel(int32_t level) { g_globalLightLevel = std::clamp(level, 0, kDarkestLightLevel); }

void AddToGlobalLightLevel(int32_t delta) { SetGlobalLightLevel(g_globalLightLevel + delta); }
