// Pending: empty bodies for the renderer.
#include "render/pending_render.h"

void LoadLights() {}
void UnloadLights() {}
void UpdateAnimatedObjects() {}
void ClearViewBackdrop() {}

void ApplyPlainLighting(const ClipRect&) {}
void ApplyColoredLighting(const ClipRect&) {}

namespace CCircleTrans {
void SetRadius(int32_t) {}
void SetCentre(int32_t, int32_t) {}
}  // namespace CCircleTrans
