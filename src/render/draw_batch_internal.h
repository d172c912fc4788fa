// Held draws between the art drawers and the land drawer (see `BeginDrawBatch`). Inside the renderer only.
#pragma once

#include <cstdint>

#include "render/art.h"
#include "render/land.h"

namespace RenderInternal {

/// The columns [c0, c1) and rows [r0, r1) of a land diamond's 44 x 44 box that the flat drawer draws with the
/// box at (x, y) under a clip: its last row is never drawn.
struct LandDiamondReach {
    int32_t c0, c1, r0, r1;
    bool IsEmpty() const { return c0 >= c1 || r0 >= r1; }
};
LandDiamondReach LandDiamondReachOf(int32_t x, int32_t y, const ClipRect& clip);

/// Draws whatever the open batch holds, in order; nothing while it is being drawn.
void DrawHeldDraws();
/// Holds a plain or greyed land diamond of a kept land record while a batch is open; false: draw it now.
bool HoldLandDiamond(const uint8_t* record, int32_t x, int32_t y, const ClipRect& clip, bool grey);
/// Draws a land diamond now (the land drawer).
void DrawLandDiamondNow(const uint8_t* record, int32_t x, int32_t y, const ClipRect& clip, bool grey);
/// Holds a textured triangle of a texture record while a batch is open; false: draw it now.
bool HoldTexturedTriangle(const uint8_t* texture, int32_t length, const TriangleVertex vertices[3],
                          const ClipRect& clip, bool greyed);
/// Draws a textured triangle now (the land drawer), without its trace.
void DrawTexturedTriangleNow(const uint8_t* texture, int32_t length, const TriangleVertex vertices[3],
                             const ClipRect& clip, bool greyed);

}  // namespace RenderInternal
