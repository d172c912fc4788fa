// The packet handlers' table of calls up.
#include "net/handlers/handler_upcalls.h"

HandlerUpcalls& GetHandlerUpcalls() {
    // Program lifetime, never destroyed: a clean-up at exit may still call up.
    static auto* table = new HandlerUpcalls();
    return *table;
}
