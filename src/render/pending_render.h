// Pending: calls into the renderer that are not built yet (empty bodies).
#pragma once

#include <cstdint>

#include "render/art.h"

// Frame drawing.
/// Removes the backdrop art shown in place of the world.
void ClearViewBackdrop();

// The recording of animation requests.
class CMobile;
/// One action request as the recorder keeps it.
struct AnimationRequest {
    CMobile* mobile = nullptr;
    uint16_t group = 0;
    uint16_t frameCount = 0;
    uint16_t delay = 0;
    uint16_t repeatCount = 0;
    uint16_t backward = 0;
    uint16_t repeat = 0;
};
/// True while the renderer collects action requests instead of playing them.
bool IsRecordingAnimationRequests();
/// Queues a request with the recorder (as a request of kind 7).
void RecordAnimationRequest(const AnimationRequest& request);
/// The flat-land switch: land is drawn (and measured) flat at altitude 0.
bool IsFlatLandOn();

// Land and the circle of transparency, drawn into the draw target in view coordinates.
/// The 44 x 44 land diamond of a land graphic with its top-left corner at (x, y), clipped.
void DrawLandTile(int32_t graphic, int32_t x, int32_t y, const ClipRect& clip);
/// The same diamond greyed (ghosts and tiles out of range).
void DrawLandTileRemapped(int32_t graphic, int32_t x, int32_t y, const ClipRect& clip);
/// One corner of a textured triangle: its view position, its corner number 1-4 and its light level 0-15.
struct TriangleVertex {
    int32_t x = 0;
    int32_t y = 0;
    int32_t corner = 0;
    int32_t light = 0;
};
/// A triangle of a texture record (64 x 64 or 128 x 128 pixels), lit by its corners' light levels or
/// greyed.
void DrawTexturedTriangle(const uint8_t* texture, int32_t textureLength, const TriangleVertex vertices[3],
                          const ClipRect& clip, bool greyed);
/// An item art drawn through the circle of transparency at (x, y), clipped.
void DrawArtThroughTransparencyCircle(SpanFunction span, const ArtImage& art, const ClipRect& clip, int32_t x,
                                      int32_t y);
