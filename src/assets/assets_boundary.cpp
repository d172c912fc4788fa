// The asset system's table of calls up.
#include "assets/assets_boundary.h"

AssetsBoundary& GetAssetsBoundary() {
    // Program lifetime, never destroyed: a clean-up at exit may still call up.
    static auto* table = new AssetsBoundary();
    return *table;
}
