// The slider: its track, the value from the thumb's position and back, and the thumb's drag.
#include "gumps/slider_gump.h"

#include <algorithm>

#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "gumps/slider_group.h"
#include "render/back_buffer.h"
#include "render/spans.h"
#include "render/text/gump_art.h"

// ---- Thumb ----

SliderThumb::SliderThumb(SliderGump* ownerSlider)
    : CGump(0, 0, 0, nullptr, 1, GumpArtWidth(kArt), GumpArtHeight(kArt)), slider(ownerSlider) {
    kindName = "slidergump";
    if (MakeSurface(0, width, height) && width > 0 && height > 0) {
        GumpSurface& surface = *surfaces[0].surface;
        DrawGumpArt(CopySpan, kArt, 0, 0, surface.Pixels(), surface.width, surface.height);
    }
}

SliderThumb::~SliderThumb() = default;

void SliderThumb::Draw(const GumpRect& clip) {
    if (visible == 0) return;
    CGump::Draw(clip);
}

bool SliderThumb::HitTest(int px, int py) {
    if (visible == 0) return false;
    return CGump::HitTest(px, py);
}

void SliderThumb::OnLeftDown(int px, int /*py*/) {
    pressed = 1;
    pressX = px;
    SetMouseCaptureGump(this);
}

void SliderThumb::OnMouseMove(int px, int /*py*/) {
    if (pressed == 0 || slider == nullptr) return;
    const int32_t room = std::max(0, slider->width - slider->thumbWidth);
    const int32_t nx = std::clamp(x + (px - pressX), 0, room);
    const int32_t ny = std::clamp(y, 0, std::max(0, slider->height - height));
    if (nx == x && ny == y) return;
    const bool moved = nx != x;
    GumpRect area;
    MoveClamped(this, nx - x, ny - y, true, &area, false);
    // The slider's notification may reach a window that closes everything; nothing is touched after it.
    if (moved) slider->Notify(x);
}

void SliderThumb::OnLeftUp(int, int) {
    pressed = 0;
    SetMouseCaptureGump(nullptr);
    // The surface holds the thumb's art already: repainting is drawing it again with the next frame.
}

// ---- Slider ----

SliderGump::SliderGump(int32_t sx, int32_t sy, int32_t sliderId)
    : CGump(sx, sy, 0, nullptr, 1,
            GumpArtWidth(kLeftArt) + 3 * GumpArtWidth(kMiddleArt) + GumpArtWidth(kRightArt),
            GumpArtHeight(kMiddleArt)),
      id(sliderId) {
    kindName = "slidergump";
    thumb = new SliderThumb(this);
    CGump::Attach(thumb, this);
    thumbWidth = GumpArtWidth(SliderThumb::kArt);
    PaintTrack();
}

SliderGump::~SliderGump() = default;

void SliderGump::PaintTrack() {
    if (!MakeSurface(0, width, height) || width <= 0 || height <= 0) return;
    GumpSurface& surface = *surfaces[0].surface;
    int px = 0;
    DrawGumpArt(CopySpan, kLeftArt, px, 0, surface.Pixels(), surface.width, surface.height);
    px += GumpArtWidth(kLeftArt);
    for (int i = 0; i < 3; ++i) {
        DrawGumpArt(CopySpan, kMiddleArt, px, 0, surface.Pixels(), surface.width, surface.height);
        px += GumpArtWidth(kMiddleArt);
    }
    DrawGumpArt(CopySpan, kRightArt, px, 0, surface.Pixels(), surface.width, surface.height);
}

int32_t SliderGump::Travel() const { return std::max(0, kTrackSpan - thumbWidth); }

void SliderGump::SetRange(int32_t low, int32_t high) {
    min = low;
    max = std::max(low, high);
    SetValue(value);
}

void SliderGump::SetValue(int32_t newValue) { value = std::clamp(newValue, min, max); }

void SliderGump::PlaceThumb() {
    if (thumb == nullptr) return;
    const int64_t range = int64_t{max} - min;
    const int64_t travel = Travel();
    // Rounded up, so that the position read back (rounded down) is the value again wherever the track
    // has at least one pixel per step; an empty range or track leaves the thumb at the start.
    int64_t nx = 0;
    if (range > 0 && travel > 0) nx = ((int64_t{value} - min) * travel + range - 1) / range;
    nx = std::clamp<int64_t>(nx, 0, std::max(0, width - thumbWidth));
    GumpRect area;
    MoveClamped(thumb, static_cast<int>(nx) - thumb->x, 0, true, &area, false);
}

void SliderGump::Notify(int32_t thumbX) {
    const int64_t travel = Travel();
    int64_t next = min;
    if (travel > 0) next = min + int64_t{thumbX} * (int64_t{max} - min) / travel;
    value = static_cast<int32_t>(std::clamp<int64_t>(next, min, max));
    if (group != nullptr) group->Notify(id);
}

void SliderGump::Draw(const GumpRect& clip) {
    if (visible == 0) return;
    CGump::Draw(clip);
}

bool SliderGump::HitTest(int px, int py) {
    if (visible == 0 || px < 0 || py < 0 || px >= width || py >= height) return false;
    return CGump::HitTest(px, py);
}

void SliderGump::OnLeftDown(int, int) { SetMouseCaptureGump(nullptr); }

void SliderGump::OnLeftUp(int, int) { SetMouseCaptureGump(nullptr); }
