// The renderer's table of calls up, and its own answers where a slot documents one.
#include "render/render_boundary.h"

#include "render/back_buffer.h"

namespace RenderDefaults {

void PresentWithoutGumps(const GumpRect&, bool present) {
    if (present) PresentFrame();
}

void RebuildBackBufferAlone() {
    FreeBackBufferDib();
    CreateBackBuffer();
}

}  // namespace RenderDefaults

RenderBoundary& GetRenderBoundary() {
    // Program lifetime, never destroyed: a clean-up at exit may still call up.
    static auto* table = new RenderBoundary();
    return *table;
}

bool IsRecordingAnimationRequests() { return GetRenderBoundary().isRecordingAnimations(); }
void RecordAnimationRequest(const AnimationRequest& request) { GetRenderBoundary().recordAnimation(request); }
