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

