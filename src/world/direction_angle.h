// The direction from one point to another in 256ths of a turn, as the world view's object pointer aims.
#pragma once

#include <cstdint>

/// `DirectionAngle256`: the angle of (x2 - x1, y2 - y1) in 256ths of a turn with 0 towards negative y
/// (north on the screen) and growing clockwise: east 64, south 128, west 192. Always within 0..256 (the
/// same point gives 64).
int32_t DirectionAngle256(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
