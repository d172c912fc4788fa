// The renderer's table of calls up.
#include "render/render_upcalls.h"

RenderUpcalls& GetRenderUpcalls() {
    // Program lifetime, never destroyed: a clean-up at exit may still call up.
    static auto* table = new RenderUpcalls();
    return *table;
}
