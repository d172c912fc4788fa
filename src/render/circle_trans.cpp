// The circle of transparency.
#include "render/circle_trans.h"

#include <algorithm>
#include <memory>

#include "render/frame_drawing.h"
#include "render/game_view.h"

namespace {

// Draws art so that its pixels fade towards the existing target near a centre point.
// DrawArtThroughTransparencyCircle stores the caller's span and runs the clipped drawer with
// CircleSpan, which measures each pixel's distance from the centre and either mixes through Blend
// or hands on to the stored span. One shared CCircleTrans holds the circle, and its setters call
// Update so that the derived values follow radius and centre.
constexpr int32_t kStartRadius = 64;
constexpr int32_t kSmallestRadius = 2;
constexpr int32_t kLargestRadius = 256;
constexpr uint16_t kFirstExemptGraphic = 6038;
constexpr uint16_t kLastExemptGraphic = 6066;

// The span the current art draw goes through (the circle wraps it).
SpanFunction g_innerSpan = nullptr;

int32_t Channel(uint16_t pixel, int shift) { return (pixel >> shift) & 31; }

void CircleSpan(uint16_t* target, const uint16_t* source, int count) {
    const CCircleTrans& circle = GetCircleTrans();
    // Row and column are recovered from the pointer alone: with pitch 640, offset 1290 is row 2,
    // column 10.
    const ptrdiff_t offset = target - GetDrawTargetBits();
    const int pitch = GetDrawTargetPitch();
    const auto row = static_cast<int32_t>(offset / pitch);
    const auto column = static_cast<int32_t>(offset % pitch);
    const int32_t dy = row - circle.centreY;
    if (dy * dy > circle.radiusSquared) {
        g_innerSpan(target, source, count);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const int32_t dx = column + i - circle.centreX;
        const int32_t d2 = dy * dy + dx * dx;
        if (d2 > circle.radiusSquared) {
            g_innerSpan(target + i, source + i, 1);
            continue;
        }
        // The pixel the span would have drawn, made on a copy of the target.
        uint16_t drawn = target[i];
        // If the span leaves the copy untouched, both inputs to Blend are equal and the target
        // keeps its channels.
        g_innerSpan(&drawn, source + i, 1);
        target[i] = circle.Blend(drawn, target[i], d2);
    }
}

}  // namespace

CCircleTrans::CCircleTrans() {
    centreX = GetGameViewWidth() / 2;
    centreY = GetGameViewHeight() / 2;
    radius = kStartRadius;
    Update();
}

void CCircleTrans::SetRadius(int32_t value) {
    radius = std::clamp(value, kSmallestRadius, kLargestRadius);
    Update();
}

void CCircleTrans::SetCentre(int32_t x, int32_t y) {
    // The inner max holds the upper bound at 0 for an empty view, since clamp needs low <= high.
    centreX = std::clamp(x, 0, std::max(GetGameViewWidth() - 1, 0));
    centreY = std::clamp(y, 0, std::max(GetGameViewHeight() - 1, 0));
    Update();
}

void CCircleTrans::Update() {
    radiusSquared = radius * radius;
    // Radius 64 gives 4096, a power of two, so Blend shifts by 12; radius 100 gives 10000 and it
    // divides.
    shiftBlend = (radiusSquared & (radiusSquared - 1)) == 0;
    shift = 0;
    if (shiftBlend)
        while ((1 << shift) < radiusSquared)
            ++shift;
    left = centreX - (radius + 1);
    right = centreX + (radius + 1);
    top = centreY - (radius + 1);
    bottom = centreY + (radius + 1);
}

uint16_t CCircleTrans::Blend(uint16_t drawn, uint16_t target, int32_t d2) const {
    const int32_t r2 = radiusSquared;
    uint16_t result = 0;
    for (const int s : {10, 5, 0}) {
        const int32_t a = Channel(drawn, s);
        const int32_t t = Channel(target, s);
        // The art's weight grows with distance: at radius 64 and d2 1024, target 20 and drawn 8
        // give (20 * 3072 + 1024 * 8) >> 12 = 17.
        const int32_t c = shiftBlend ? (t * (r2 - d2) + d2 * a) >> shift : (d2 * a + (r2 - d2) * t) / r2;
        result = static_cast<uint16_t>(result | (c & 31) << s);
    }
    return result;
}

CCircleTrans& GetCircleTrans() {
    static CCircleTrans circle;
    return circle;
}

bool IsInTransparencyCircle(bool dynamic, uint16_t graphic, int32_t topZ, int32_t playerZ,
                            const ClipRect& screenRect) {
    if (dynamic) return false;
    if (graphic >= kFirstExemptGraphic && graphic <= kLastExemptGraphic) return false;
    if (topZ <= playerZ + 5) return false;
    const CCircleTrans& circle = GetCircleTrans();
    // The circle is kept in view coordinates, so the screen rectangle is shifted by the view
    // corner before the overlap test.
    const int32_t left = screenRect.left - ViewCorner.x;
    const int32_t top = screenRect.top - ViewCorner.y;
    const int32_t right = screenRect.right - ViewCorner.x;
    const int32_t bottom = screenRect.bottom - ViewCorner.y;
    return left < circle.right && circle.left < right && top < circle.bottom && circle.top < bottom;
}

void DrawArtThroughTransparencyCircle(SpanFunction span, const ArtImage& art, const ClipRect& clip, int32_t x,
                                      int32_t y) {
    if (span == nullptr || GetDrawTargetBits() == nullptr || GetDrawTargetPitch() <= 0) return;
    // CircleSpan calls this pointer unchecked, so it must be set before drawing starts.
    g_innerSpan = span;
    DrawArtImageClipped(CircleSpan, art, clip, x, y);
    g_innerSpan = nullptr;
}
