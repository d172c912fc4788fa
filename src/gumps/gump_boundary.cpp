// The gump framework's boundary table.
#include "gumps/gump_boundary.h"

#include "gumps/html_box.h"

GumpBoundary& GetGumpBoundary() {
    // Program lifetime, never destroyed: a clean-up at exit may still call up.
    static auto* table = new GumpBoundary();
    return *table;
}

void GmPagePopupMenu(HTMLBox* box, int32_t px, int32_t py) {
    if (box == nullptr) return;
    int sx = px;
    int sy = py;
    CGump::LocalToScreen(box, sx, sy);
    GetGumpBoundary().openGmPageMenu(box, sx, sy);
}
