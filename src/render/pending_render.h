// Pending: calls into the renderer that are not built yet (empty bodies).
#pragma once

#include <cstdint>

#include "render/art.h"

// Frame drawing.
/// Removes the backdrop art shown in place of the world.
void ClearViewBackdrop();

// The recording of animation requests is built (render/animation_recording.h).
#include "render/animation_recording.h"
/// The flat-land switch: land is drawn (and measured) flat at altitude 0.
bool IsFlatLandOn();

