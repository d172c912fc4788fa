// The world's light levels: the global level of the world and the player's personal light.
#pragma once

#include <cstdint>

// 0 is full daylight, 31 the darkest. The world's light packet sets the global level; the player's
// personal light moves the personal level, which the lighting pass subtracts from the global one. Both
// stay in 0-31. Main thread only; they live for the connection.

inline constexpr int32_t kDarkestLightLevel = 31;

struct LightLevels {
    int32_t global = 0;
    int32_t personal = 0;
};

/// The global level (0-31), 0 at start.
int32_t GetGlobalLightLevel();
/// Sets the global level, kept in 0-31.
void SetGlobalLightLevel(int32_t level);
/// The personal level (0-31), 0 at start.
int32_t GetPersonalLightLevel();
/// Moves the personal level by a (possibly negative) change, kept in 0-31.
void AddToPersonalLightLevel(int32_t delta);
/// Both levels back to 0 (a world reset).
void ResetLightLevels();
