// The packet handlers' table of calls up.
#include "net/handlers/handler_boundary.h"

HandlerBoundary& GetHandlerBoundary() {
    // Program lifetime, never destroyed: a clean-up at exit may still call up.
    static auto* table = new HandlerBoundary();
    return *table;
}
