// CDumbGump, a passive picture that never takes input, and CMapAlignedDumbGump, the same placed like the
// front-end screens.
#pragma once

#include <cstdint>

#include "gumps/gump.h"

// One surface of exactly width x height pixels (pitch = width), or, in item-art mode, an item-art image
// drawn in its place. With the translucent flag its non-zero pixels are averaged with what lies below.
// Children are not drawn. Main thread only.
class CDumbGump : public CGump {
public:
    /// A cleared surface; the initial pixels (width x height of them) copied in when given; the gump art
    /// drawn at (0, 0) over them when it is not -1.
    CDumbGump(int32_t gx, int32_t gy, int32_t unused, int32_t w, int32_t h, int32_t itemArtNumber,
              const uint16_t* initialPixels, int32_t gumpArt);
    ~CDumbGump() override;

    void Draw(const GumpRect& clip) override;
    /// Never hit.
    bool HitTest(int px, int py) override;
    bool CloseWithAll() const override { return false; }

    /// Draw the item-art image `itemArt` instead of the surface.
    int32_t itemArtMode = 0;
    int32_t translucent = 0;
    int32_t itemArt = 0;
};

class CMapAlignedDumbGump : public CDumbGump {
public:
    using CDumbGump::CDumbGump;
    bool IsGameViewRelative() const override { return true; }
};
