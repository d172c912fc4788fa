// The circle of transparency: tall statics drawn see-through inside a circle of the game view.
#pragma once

#include <cstdint>

#include "render/art.h"

// Inside the circle a static's pixels fade into what lies below by squared distance: fully transparent
// at the centre, fully drawn at the rim. A radius whose square is a power of two blends with a shift,
// any other with a division. The one instance lives for the whole run; changes take effect in the next
// redrawn rectangle. Main thread only.

class CCircleTrans {
public:
    /// Radius 64, centre at the game view's centre.
    CCircleTrans();
    /// Radius held to 2-256, then `Update`.
    void SetRadius(int32_t radius);
    /// Centre held inside the game view (negative values 0, values at or past its size the last pixel).
    void SetCentre(int32_t x, int32_t y);
    /// Recomputes the square, the shift, the blend and the bounding box.
    void Update();

    /// Blends the drawn pixel `drawn` over the target pixel `target` at squared distance `d2` (at most
    /// the radius squared), channel by channel.
    uint16_t Blend(uint16_t drawn, uint16_t target, int32_t d2) const;

    int32_t left = 0, top = 0, right = 0, bottom = 0;  ///< centre -/+ (radius + 1)
    int32_t radius = 64;
    int32_t radiusSquared = 0;
    int32_t shift = 0;  ///< log2 of the square when it is a power of two, else 0
    int32_t centreX = 0, centreY = 0;
    bool shiftBlend = false;
};

/// The one instance, built on first use.
CCircleTrans& GetCircleTrans();

/// True when an object qualifies for the circle: not dynamic, its graphic outside 6038-6066, its top (z +
/// height) above the player's z + 5, and its screen rectangle (world pixels) less the view corner meeting
/// the circle's bounding box.
bool IsInTransparencyCircle(bool dynamic, uint16_t graphic, int32_t topZ, int32_t playerZ,
                            const ClipRect& screenRect);
/// Draws an art image like `DrawArtImageClipped`, every run through the circle.
void DrawArtThroughTransparencyCircle(SpanFunction span, const ArtImage& art, const ClipRect& clip, int32_t x,
                                      int32_t y);
