// Effects: the rotation tables, the rotated-art drawers and the animated-object list.
#include "render/effects.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <vector>

#include "base/time_source.h"
#include "render/back_buffer.h"
#include "render/blend_tables.h"
#include "render/hues/hues.h"

namespace {

// One full turn in 16.16 fixed point. The cast truncates toward zero, so positive and negative
// values stay symmetrical: angle 32 gives a sine of 46340 and angle 160 gives -46340, while angle
// 64 gives exactly 65536.
struct RotationTables {
    std::array<int32_t, kAngleCount> sine{};
    std::array<int32_t, kAngleCount> cosine{};
    RotationTables() {
        for (int a = 0; a < kAngleCount; ++a) {
            const double radians = a * 2.0 * M_PI / kAngleCount;
            sine[static_cast<size_t>(a)] = static_cast<int32_t>(std::sin(radians) * 65536.0);
            cosine[static_cast<size_t>(a)] = static_cast<int32_t>(std::cos(radians) * 65536.0);
        }
    }
};

// Built on the first call and shared from then on, so no other static initialiser can read the
// tables before they are filled.
const RotationTables& Tables() {
    static const RotationTables tables;
    return tables;
}

enum class RotatedKind { Copy, Hued, Blended, BlendedHued };

// Compared as numbers: an address from elsewhere is no element of the buffer's array.
bool LiesIn(const void* address, const uint16_t* first, const uint16_t* end) {
    const auto at = reinterpret_cast<uintptr_t>(address);
    return first != nullptr && at >= reinterpret_cast<uintptr_t>(first) &&
           at < reinterpret_cast<uintptr_t>(end);
}

// Works on 5-5-5 pixels, one table lookup per channel, with the target's level as the first index
// and the source's as the second. g_currentBlendTable must be set, and the table's entries must
// stay within 0-31, since a larger one would spill into the next channel.
uint16_t BlendPixel(uint16_t target, uint16_t source) {
    const BlendTable& table = *g_currentBlendTable;
    const int r = table[(target >> 10) & 31][(source >> 10) & 31];
    const int g = table[(target >> 5) & 31][(source >> 5) & 31];
    const int b = table[target & 31][source & 31];
    return static_cast<uint16_t>(r << 10 | g << 5 | b);
}

// The kind is a template argument, so the choice of pixel operation is settled at compile time and
// costs nothing inside the loop. The walk goes over target pixels and looks back into the image,
// which leaves no holes in the turned picture as pushing image pixels forward could.
template <RotatedKind kKind>
void DrawRotated(const ArtImage& image, const ClipRect& placement, int angle, const ClipRect& clip,
                 int hueIndex) {
    uint16_t* const bits = GetDrawTargetBits();
    const int pitch = GetDrawTargetPitch();
    if (!image.IsValid() || bits == nullptr) return;
    const uint16_t* const bufferStart = GetBackBufferBits();
    const uint16_t* const bufferEnd = GetBackBufferEnd();
    const int32_t w = image.Width();
    const int32_t h = image.Height();
    // 1. The placement clipped; the rotation's sine and cosine.
    const int32_t left = std::max(placement.left, clip.left);
    // A placement wholly outside the clip gives right <= left or bottom <= top, and the loops then
    // do not run.
    const int32_t top = std::max(placement.top, clip.top);
    const int32_t right = std::min(placement.right, clip.right);
    const int32_t bottom = std::min(placement.bottom, clip.bottom);
    const int64_t sa = RotationSine(angle);
    const int64_t ca = RotationCosine(angle);
    const auto& grey = GreyLevelTable();
    for (int32_t y = top; y < bottom; ++y) {
        // 2. U = dx Ca - dy Sa and V = dy Ca + dx Sa, stepped by Ca and Sa along the row.
        const int64_t dy = h / 2 - (y - placement.top);
        // Distances are taken from the image's centre, with dy growing upward. For a 4 x 4 image
        // at angle 0 the placement's first pixel has dx0 = -2 and dy = 2, which leads back to u =
        // 0 and v = 0. The centre comes from the image's size, not from the placement's right and
        // bottom.
        const int64_t dx0 = left - placement.left - w / 2;
        int64_t u16 = dx0 * ca - dy * sa;
        int64_t v16 = dy * ca + dx0 * sa;
        uint16_t* const row = bits + static_cast<ptrdiff_t>(y) * pitch;
        for (int32_t x = left; x < right; ++x, u16 += ca, v16 += sa) {
            // 3. The image pixel under the turned point; transparent ones and points off the image or the
            // buffer are skipped.
            const int64_t u = w / 2 + (u16 >> 16);
            // The shift rounds down for negative values too, so -0.5 becomes -1 and falls outside;
            // rounding toward zero would widen the centre column and row to two pixels.
            const int64_t v = h / 2 - (v16 >> 16);
            if (u < 0 || v < 0 || u >= w || v >= h) continue;
            const uint16_t pixel = GetArtImagePixel(image, static_cast<int>(u), static_cast<int>(v));
            if (pixel == 0) continue;
            uint16_t* const target = row + x;
            // Tested for each pixel because the draw target may start outside the buffer:
            // RedrawDirtyRect sets it one ring length back for rectangles after the wrap.
            if (!LiesIn(target, bufferStart, bufferEnd)) continue;
            // 4. The pixel as the kind asks: copied, hued, blended, or hued and blended.
            if constexpr (kKind == RotatedKind::Copy) {
                *target = pixel;
            } else if constexpr (kKind == RotatedKind::Hued) {
                *target = GetHueColor(hueIndex, grey[pixel]);
            } else if constexpr (kKind == RotatedKind::Blended) {
                *target = BlendPixel(*target, pixel);
            } else {
                *target = BlendPixel(*target, GetHueColor(hueIndex, (pixel >> 5) & 31));
            }
        }
    }
}

// World session: the listed objects in registration order, and the flag the world model reads.
std::vector<AnimatedObject*> g_animated;
// UpdateAnimatedObjects clears this before each object it visits, so an end raised by an earlier
// object is lost once the walk reaches the next one.
bool g_animationFinished = false;

// The object leaves the grid with its old frame and returns with the new one, so the frame must
// change between the two calls. The wait count restarts with each frame.
void ChangeFrame(AnimatedObject& object, int32_t frame) {
    object.AnimUnplaceObject();
    object.animFrame = static_cast<uint16_t>(frame);
    object.AnimPlaceObject();
    object.animWait = 0;
}

// Tries in turn the next frame, another repeat, the change of direction and the end. With 3
// frames, 2 repeats and a bounce, the frames run 0 1 2 0 1 2, then 1 0 2 1 0: the backward run
// counts animRepeatsDone down again.
void StepObject(AnimatedObject& o) {
    if (o.animBackward) {
        if (o.animFrame >= 1 && o.animFrame <= o.animFrameCount) {
            ChangeFrame(o, o.animFrame - 1);
        } else if (o.animRepeatsDone != 0) {
            --o.animRepeatsDone;
            ChangeFrame(o, o.animFrameCount - 1);
        } else if (o.animBounce) {
            o.animBackward = false;
            o.animBounce = false;
            ChangeFrame(o, o.animFrame + 1);
        } else {
            // This may release the object, so nothing after it may touch o.
            UnregisterAnimatedObject(&o);
        }
        return;
    }
    if (o.animFrame + 1 < o.animFrameCount) {
        ChangeFrame(o, o.animFrame + 1);
    } else if (o.animRepeatsDone + 1 < o.animRepeats) {
        // animRepeats counts whole runs including the first, so 0 and 1 both play once.
        ++o.animRepeatsDone;
        ChangeFrame(o, 0);
    } else if (o.animBounce) {
        o.animBackward = true;
        // Cleared so that the direction turns only once; left set, the animation would turn at
        // both ends and not finish.
        o.animBounce = false;
        ChangeFrame(o, o.animFrame - 1);
    } else {
        UnregisterAnimatedObject(&o);
    }
}

}  // namespace

// The mask wraps any angle into the table: 256 reads entry 0 and -1 reads entry 255.
int32_t RotationSine(int angle) { return Tables().sine[static_cast<size_t>(angle) & 0xFF]; }
int32_t RotationCosine(int angle) { return Tables().cosine[static_cast<size_t>(angle) & 0xFF]; }

// The products are 64-bit, as a distance times 65536 soon overflows 32 bits. Angle 64 turns (10,
// 0) about (0, 0) to (0, -10), which is upward on the screen.
void RotatePointAbout(int32_t* x, int32_t* y, int32_t cx, int32_t cy, int angle) {
    const int64_t sa = RotationSine(angle);
    const int64_t ca = RotationCosine(angle);
    const int64_t dx = *x - cx;
    const int64_t dy = *y - cy;
    *x = static_cast<int32_t>(cx + ((dx * ca - dy * sa) >> 16));
    *y = static_cast<int32_t>(cy - ((dx * sa + dy * ca) >> 16));
}

// Turning {0, 0, 40, 20} by angle 64 about (20, 10) gives {10, -10, 30, 30}: width and height
// change places.
void RotateRectBounds(int angle, ClipRect* rect) {
    const int32_t cx = rect->left + (rect->right - rect->left) / 2;
    const int32_t cy = rect->top + (rect->bottom - rect->top) / 2;
    int32_t xs[4] = {rect->left, rect->right, rect->right, rect->left};
    int32_t ys[4] = {rect->top, rect->top, rect->bottom, rect->bottom};
    for (int i = 0; i < 4; ++i)
        RotatePointAbout(&xs[i], &ys[i], cx, cy, angle);
    *rect = {*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4), *std::max_element(xs, xs + 4),
             *std::max_element(ys, ys + 4)};
}

void DrawRotatedArt(const ArtImage& image, const ClipRect& placement, int angle, const ClipRect& clip) {
    // The hue index is a filler here, since the Copy branch does not read it.
    DrawRotated<RotatedKind::Copy>(image, placement, angle, clip, 0);
}

void DrawRotatedArtHued(const ArtImage& image, const ClipRect& placement, int angle, const ClipRect& clip,
                        int hueIndex) {
    DrawRotated<RotatedKind::Hued>(image, placement, angle, clip, hueIndex);
}

void DrawRotatedArtBlended(const ArtImage& image, const ClipRect& placement, int angle,
                           const ClipRect& clip) {
    DrawRotated<RotatedKind::Blended>(image, placement, angle, clip, 0);
}

void DrawRotatedArtBlendedHued(const ArtImage& image, const ClipRect& placement, int angle,
                               const ClipRect& clip, int hueIndex) {
    DrawRotated<RotatedKind::BlendedHued>(image, placement, angle, clip, hueIndex);
}

bool IsInBackBuffer(const void* address) { return LiesIn(address, GetBackBufferBits(), GetBackBufferEnd()); }

void RegisterAnimatedObject(AnimatedObject* object) {
    if (object == nullptr || object->animatedListMarker != -1) return;
    // The marker is the object's index in the list. The list holds plain pointers and owns
    // nothing, so an object must be unregistered before it is destroyed.
    object->animatedListMarker = static_cast<int32_t>(g_animated.size());
    g_animated.push_back(object);
}

bool UnregisterAnimatedObject(AnimatedObject* object) {
    if (object == nullptr || object->animatedListMarker == -1) return false;
    // A placed object is taken out of the grid before its action frame is cleared and put back
    // afterwards, as in ChangeFrame.
    if (object->AnimIsPlacedInWorld()) {
        object->AnimUnplaceObject();
        object->AnimClearActionFrame();
        object->AnimPlaceObject();
    } else {
        object->AnimClearActionFrame();
    }
    object->AnimReleaseActionResource();
    // Relies on a marker other than -1 meaning the object is in the list, because erase needs a
    // found element.
    g_animated.erase(std::find(g_animated.begin(), g_animated.end(), object));
    for (size_t i = 0; i < g_animated.size(); ++i)
        g_animated[i]->animatedListMarker = static_cast<int32_t>(i);
    // The list and marker are settled before the pending action ends, since that call may release
    // the object.
    object->animatedListMarker = -1;
    if (object->AnimHasPendingServerAction() && !object->AnimIsPlayer())
        return object->AnimEndPendingServerAction();
    // Also reached by a player with a pending server action, which is left pending here.
    g_animationFinished = true;
    return false;
}

void UpdateAnimatedObjects() {
    // The next object is taken before the current one is stepped: a step may take the current one off the
    // list, and others before it with it. Should it take the next one off as well, the walk goes on from
    // the position where the current one stood.
    size_t i = 0;
    while (i < g_animated.size()) {
        AnimatedObject& object = *g_animated[i];
        AnimatedObject* const next = i + 1 < g_animated.size() ? g_animated[i + 1] : nullptr;
        // 1.-2. The object waits out its wait count.
        g_animationFinished = false;
        const uint32_t now = g_timeSource != nullptr ? g_timeSource() : 0;
        // The value before the increment is compared, so with a limit of 2 the visits see 0, 1 and
        // 2 and wait, and the fourth may step.
        const uint16_t waited = object.animWait++;
        if (waited <= object.animWaitLimit) {
            ++i;
            continue;
        }
        // 3. Once its interval has passed it steps a frame.
        if (static_cast<float>(ElapsedTicks(now, object.animLastStep)) >= object.animInterval) {
            // Stamped before the step, which may release the object. Taking the current time
            // rather than adding the interval means a late update plays one frame and does not
            // catch up.
            object.animLastStep = now;
            StepObject(object);
        }
        // The object was last when its turn began; anything registered during its step waits for
        // the next update.
        if (next == nullptr) break;
        const auto found = std::find(g_animated.begin(), g_animated.end(), next);
        if (found != g_animated.end()) {
            // Looked up again because indices shift: if B's step in A, B, C removes both A and B,
            // C is now at 0.
            i = static_cast<size_t>(found - g_animated.begin());
        } else if (i < g_animated.size() && g_animated[i] == &object) {
            // The current object still stands here, so it is passed over; otherwise it would be
            // visited twice in one update.
            ++i;
        }
    }
}

bool IsAnimationFinished() { return g_animationFinished; }
void SetAnimationFinished(bool finished) { g_animationFinished = finished; }
int GetAnimatedObjectCount() { return static_cast<int>(g_animated.size()); }
