// The front end's boundary table.
#include "frontend/frontend_boundary.h"

FrontEndBoundary& GetFrontEndBoundary() {
    // Program lifetime, never destroyed: a clean-up at exit may still call up.
    static auto* table = new FrontEndBoundary();
    return *table;
}
