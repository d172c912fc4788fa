// Pending: empty bodies for the renderer.
#include "render/pending_render.h"

#include "base/pending_calls.h"

void ClearViewBackdrop() {}

bool IsFlatLandOn() { return false; }

