// The stand-in for the pointer arrow (`PointGump`) until its own class exists; the effect windows are
// gumps/missile_gump.h.
#pragma once

#include <cstdint>

#include "gumps/dumb_gump.h"
#include "gumps/missile_gump.h"

/// Stands in for `PointGump`: the quest arrow at a screen point, carrying the key the server placed it
/// under.
class CPointGumpStandIn : public CGump {
public:
    CPointGumpStandIn(int32_t gx, int32_t gy, int32_t pointKey);
    void Draw(const GumpRect& clip) override;
    bool HitTest(int, int) override { return false; }
    bool IsPointGump() const override { return true; }
    bool CloseWithAll() const override { return false; }

    int32_t key;
    /// Set while the arrow is in the active list.
    int32_t active = 0;
    static constexpr int32_t kSize = 16;
};
