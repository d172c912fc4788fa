// The direction from one point to another in 256ths of a turn.
#include "world/direction_angle.h"

#include <cmath>

#include "world/draw_item.h"

int32_t DirectionAngle256(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const double radians = std::atan2(static_cast<double>(y2) - y1, static_cast<double>(x2) - x1);
    int32_t angle = RadiansToAngle256(radians) + 64;
    // atan2 answers -pi..pi, so the sum lies in -64..192: a negative angle goes round once.
    if (angle < 0) angle += 256;
    if (angle > 256) angle -= 256;
    return angle;
}
