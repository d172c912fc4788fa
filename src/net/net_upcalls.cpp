// The net core's table of calls up.
#include "net/net_upcalls.h"

NetUpcalls& GetNetUpcalls() {
    // Program lifetime, never destroyed: a clean-up at exit may still call up.
    static auto* table = new NetUpcalls();
    return *table;
}
