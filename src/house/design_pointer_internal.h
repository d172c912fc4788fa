// What the design tools and the hover read of the pointer (shared inside the house designer).
#pragma once

#include <cstdint>

class CCustomHouseState;
class CDrawItem;

/// The world cell under the pointer, the pointer lowered to the storey the player stands on; (-1, -1) over
/// nothing.
void DesignPointerCell(CCustomHouseState& state, int32_t& x, int32_t& y);
/// The draw item under the pointer as it is drawn (no storey adjustment); null over nothing.
CDrawItem* DesignPointerItem();
/// The target kind the design tools arm the cursor with.
inline constexpr int kDesignTargetKind = 0;
