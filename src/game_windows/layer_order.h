// Equipment layer order: which worn layer is drawn over which, which layers another worn item hides, and
// the lower garment's paperdoll art under some footwear.
#pragma once

#include <cstdint>

class CMobile;

// A mobile wears at most one item per layer (1-25). Callers describe what is worn as an array of 30 item
// graphics indexed by layer (0: nothing). The animation number of a layer is the tile-data animation of the
// graphic worn there, 0 when nothing is. Main thread only (the tile data and the server flags are read).

inline constexpr int kLayerGraphicsCount = 30;
inline constexpr int kLayerOrderLength = 25;

/// The three base orders, drawn from the first entry to the last.
extern const uint8_t kLayerOrderTables[3][kLayerOrderLength];

/// `GetTileAnimation`: the tile-data animation of an item graphic; 0 for graphic 0.
int32_t GetTileAnimation(uint16_t graphic);

/// `ComputeLayerOrder`: the draw order for what is worn.
void ComputeLayerOrder(uint8_t order[kLayerOrderLength], const uint16_t graphics[kLayerGraphicsCount]);
/// `MoveLayerAfter`: places layer a immediately after layer b. Nothing when either is missing or they are
/// the same entry.
void MoveLayerAfter(uint8_t order[kLayerOrderLength], int32_t a, int32_t b);
/// `MoveLayerAcross`: places layer a on the other side of b, next to it (before b when b came earlier,
/// after b when it came later). Nothing when either is missing or they are the same entry.
void MoveLayerAcross(uint8_t order[kLayerOrderLength], int32_t a, int32_t b);
/// `IsLayerHiddenByOthers`: true when another worn item hides the layer altogether (race 3: the bodies 666,
/// 667, 694 and 695).
bool IsLayerHiddenByOthers(int32_t layer, const uint16_t graphics[kLayerGraphicsCount], int32_t race);
/// `RemapLayerGumpByGraphics`: the paperdoll art of layer 4 under the footwear of animation 476 on layer 3.
void RemapLayerGumpByGraphics(int32_t* gump, int32_t layer, const uint16_t graphics[kLayerGraphicsCount]);

/// `IsLayerHidden` as the world's mobile drawing and picking ask it: a worn layer covered by another worn
/// item of the wearer.
bool IsLayerHiddenOnMobile(int32_t layer, const CMobile& wearer);
