// The server windows' boundary table.
#include "server_windows/server_window_boundary.h"

ServerWindowBoundary& GetServerWindowBoundary() {
    // Program lifetime, never destroyed: a clean-up at exit may still call up.
    static auto* table = new ServerWindowBoundary();
    return *table;
}
