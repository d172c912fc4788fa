// Pending: empty bodies for the renderer.
#include "render/pending_render.h"

#include "base/pending_calls.h"

void ClearViewBackdrop() {}

bool IsRecordingAnimationRequests() { return false; }
void RecordAnimationRequest(const AnimationRequest&) {}
bool IsFlatLandOn() { return false; }

