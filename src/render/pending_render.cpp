// Pending: empty bodies for the renderer.
#include "render/pending_render.h"

#include "base/pending_calls.h"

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
void RegisterAnimatedObject(CMobile* mobile) {
    ReportPendingCall("RegisterAnimatedObject", {reinterpret_cast<intptr_t>(mobile)});
}
bool UnregisterAnimatedObject(CMobile* mobile, bool flag) {
    ReportPendingCall("UnregisterAnimatedObject", {reinterpret_cast<intptr_t>(mobile), flag ? 1 : 0});
    return false;
}
bool IsRecordingAnimationRequests() { return false; }
void RecordAnimationRequest(const AnimationRequest&) {}
bool IsFlatLandOn() { return false; }
