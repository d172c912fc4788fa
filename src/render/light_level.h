// The light level of the world view: the sum of the world's light and the player's personal light.
#pragma once

#include <cstdint>

// 0 is full daylight, 31 the darkest; every change keeps it in 0-31. The world's light packet and the
// player's personal light change it; the lighting pass reads it. Main thread only.

inline constexpr int32_t kDarkestLightLevel = 31;

/// The effective light level (0-31), 0 at start.
int32_t GetGlobalLightLevel();
/// Sets the level, kept in 0-31.
void SetGlobalLightLevel(int32_t level);
/// Adds a (possibly negative) change to the level, kept in 0-31.
void AddToGlobalLightLevel(int32_t delta);
