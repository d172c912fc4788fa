// The gump framework's boundary table.
#include "gumps/gump_boundary.h"

#include "gumps/stand_in_gumps.h"

CGump* CreateMenuBarStandIn() { return new CGumpMenuBarStandIn(); }

GumpBoundary& GetGumpBoundary() {
    // Program lifetime, never destroyed: a clean-up at exit may still call up.
    static auto* table = new GumpBoundary();
    return *table;
}
