// The net core's table of calls up.
#include "net/net_boundary.h"

NetBoundary& GetNetBoundary() {
    // Program lifetime, never destroyed: a clean-up at exit may still call up.
    static auto* table = new NetBoundary();
    return *table;
}
