// The fighting style the player chose: the three bytes that every war-mode request carries.
#pragma once

#include <cstdint>

// The mode (1 chooses the style with the sliders, any other value the plain one) and the two slider
// percentages, 0 to 100. Program lifetime: start-up sets them to 4, 0, 0 once; the server's war-mode
// message and the fighting-style window's apply replace them; a world entry leaves them. Kept in memory
// only. Main thread only.

/// The three bytes in the order they travel: mode, slider one, slider two.
const uint8_t* GetFightingStyleBytes();
void SetFightingStyleBytes(uint8_t mode, uint8_t sliderOne, uint8_t sliderTwo);
/// Back to the start-up values 4, 0, 0 (start-up, and tests).
void InitFightingStyle();

/// The mode start-up gives.
inline constexpr uint8_t kStartFightingMode = 4;
