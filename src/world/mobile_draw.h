// Drawing of mobiles, the player and corpses: layer orders, hues, mounts, screen rectangles and hit tests.
#pragma once

#include <cstdint>

#include "world/draw_item.h"
#include "world/fwd.h"

// A figure is drawn from animation frames: a body frame, a mount frame for a rider, and for human bodies
// one frame per worn item in a layer order that depends on the facing direction. Its rectangle covers
// every frame it draws and sets the anchor line (below which pieces of a tall figure draw it) and the cell
// offset (how many tile widths its picture reaches to the right). Directions read from the server may
// carry the running bit 0x80 or any other bits: every table is indexed with direction & 7. Main thread only.

inline constexpr int kLayerOrderPositions = 25;
/// The four layer orders of a standing figure, order tables 2-5 of `LayerDrawOrder`: 8 directions x 25
/// positions; position 0 is the mount (drawn apart).
enum class LayerOrder { Normal, R13, R5, R20 };
/// The layers of an order for a direction (only the low three bits count).
const uint32_t* GetLayerOrder(LayerOrder order, int32_t direction);
/// The order a figure takes from the animations of its items on layers 5, 13 and 20 (0 for none): R20 for
/// 1523 on layer 20; else R5 for 1413 on layer 5 when allowed; else R13 for 921-925 on layer 13 when
/// allowed; else the normal order.
LayerOrder ChooseLayerOrder(int32_t layer5Animation, int32_t layer13Animation, int32_t layer20Animation,
                            bool r5Allowed, bool r13Allowed);

/// The notoriety hues 0, 89, 63, 946, 946, 144, 34, 53 by notoriety 0-7; any other notoriety (negative
/// values included) takes the first; 0 for no mobile.
int32_t GetNotorietyHue(const CMobile* mobile);
/// The action a mount shows for its rider's action; 13 means no mount frame.
int32_t RemapMountAction(int32_t mountBody, int32_t action);
/// The mobile rides (mounted flag, a mount item) a mount whose body is drawn in pieces.
bool IsMountRuleBody(const CMobile& mobile);
/// The item's tile data layer is 11 or 16.
bool IsHairOrBeard(const CObj& object);
/// The body whose frames a body uses: 402 and 403 as 400 and 401, 607 and 608 as 605 and 606, 694 and 695
/// as 666 and 667.
int32_t FrameBodyOf(int32_t body);

/// True when a point (world pixels) lies on a frame the figure draws (body, mount, worn items), whatever
/// the pixel's colour. A mobile whose animation a cell object replaces answers through that object.
bool HitTestMobileFigure(CMobile& mobile, int32_t px, int32_t py);
bool HitTestCorpseFigure(CCorpse& corpse, int32_t px, int32_t py);
