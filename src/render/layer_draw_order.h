// The layer draw orders of a dressed human body: which worn layer is drawn after which, by facing.
#pragma once

#include <cstdint>

inline constexpr int kLayerDrawOrderTables = 5;
inline constexpr int kLayerDrawOrderEntries = 25;

/// Five order tables (1-5 at index 0-4), each 8 rows (one per direction) of 25 layer numbers: entry 0 is
/// the mount layer 25, entries 1-24 the layers 1-24 in drawing order (first drawn first). The rows share a
/// base order and differ in their tails; table 1 and 4 draw the arms before the inner torso and the helm
/// last or next to last, table 3 the inner torso first, table 5 the cloak after the robe when facing 3.
extern const uint32_t LayerDrawOrder[kLayerDrawOrderTables][8][kLayerDrawOrderEntries];

/// The equipment rule of a worn item's animation: on layer 4, below a layer-3 item of animation 476,
/// animations 487-489 become 431, and a hue of 0 becomes 1175.
void RemapSpecialBodyAction(int32_t* animation, uint16_t* hue, int32_t layer, int32_t layer3Animation);
