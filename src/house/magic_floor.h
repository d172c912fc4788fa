// CMultiMagicFloorObj: a placeholder floor of the house being designed. Every interior cell of the upper
// storeys without a floor tile gets one, so the player sees (and can aim at) a grid where nothing stands
// yet. Placeholders are local only: no server knows them, and they are rebuilt from the house's
// components whenever the design changes. The design state owns them (`floorObjects`); main thread only.
#pragma once

#include <cstdint>

#include "world/world_object.h"

/// The placeholder's graphic, and its hues on storeys 2, 3 and 4 (0 elsewhere).
inline constexpr uint16_t kMagicFloorGraphic = 1174;
inline constexpr uint16_t kMagicFloorHues[3] = {81, 86, 91};

class CMultiMagicFloorObj : public CObj {
public:
    /// Made on the heap and placed at (x, y, z) in the world, drawn in the hue.
    CMultiMagicFloorObj(int32_t tileX, int32_t tileY, int32_t tileZ, uint16_t floorHue);
    ~CMultiMagicFloorObj() override;

    /// Only its owner deletes it.
    void Release() override { delete this; }
    /// Drawn half and half with what lies behind: the see-through flag is set in its tile data for the
    /// length of the draw.
    void Draw(const ClipRect& clip) override;

    /// Where it belongs; kept while it is out of the world above the player's head.
    int32_t homeX = 0;
    int32_t homeY = 0;
    int32_t homeZ = 0;
};

/// The placeholder hue of a storey: 81, 86, 91 for storeys 2, 3, 4, else 0.
uint16_t MagicFloorHueOfStorey(int32_t storey);
