// Pending: calls into the renderer that are not built yet (empty bodies).
#pragma once

#include <cstdint>

#include "render/art.h"

// Lights.
void LoadLights();
void UnloadLights();

// Frame drawing and effects.
void UpdateAnimatedObjects();
/// Removes the backdrop art shown in place of the world.
void ClearViewBackdrop();

// Lighting of one dirty rectangle of the world view, in the draw target as the world pass set it.
void ApplyPlainLighting(const ClipRect& rect);
void ApplyColoredLighting(const ClipRect& rect);

// The renderer calls that applying the configuration's options makes.
/// The circle of transparency's one instance: radius held to 2-256, centre held inside the game view.
namespace CCircleTrans {
void SetRadius(int32_t radius);
void SetCentre(int32_t x, int32_t y);
}  // namespace CCircleTrans
