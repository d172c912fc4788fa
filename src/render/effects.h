// Effects: art drawn turned by an angle, and the list of objects that play a server-requested animation.
#pragma once

#include <cstdint>

#include "render/art.h"

// Angles are 0-255, angle a meaning a x 2 pi / 256 radians; the sine and cosine tables hold 16.16 fixed
// point values. The rotated drawers map every target pixel back to the image with integer steps, so no
// trigonometry runs per pixel. They write into the draw target in view coordinates and never outside the
// back buffer. Main thread only.

inline constexpr int kAngleCount = 256;

/// sin and cos of angle a x 65536, truncated.
int32_t RotationSine(int angle);
int32_t RotationCosine(int angle);

/// Turns (x, y) about (cx, cy): with dx = x - cx, dy = y - cy, x = cx + ((dx Ca - dy Sa) >> 16),
/// y = cy - ((dx Sa + dy Ca) >> 16).
void RotatePointAbout(int32_t* x, int32_t* y, int32_t cx, int32_t cy, int angle);
/// Replaces the rectangle by the bounding box of its four corners turned about its centre.
void RotateRectBounds(int angle, ClipRect* rect);

/// `placement` is where the unturned image would lie (view coordinates); every target pixel of it inside
/// the clip takes the image pixel it maps to, when that lies in the image and is not 0.
void DrawRotatedArt(const ArtImage& image, const ClipRect& placement, int angle, const ClipRect& clip);
/// Each pixel replaced by the hue's colour at the pixel's grey level.
void DrawRotatedArtHued(const ArtImage& image, const ClipRect& placement, int angle, const ClipRect& clip,
                        int hueIndex);
/// Each pixel blended onto the target through the current blend table (`GetBlendTable`).
void DrawRotatedArtBlended(const ArtImage& image, const ClipRect& placement, int angle, const ClipRect& clip);
/// The hue's colour at the pixel's green level, then blended.
void DrawRotatedArtBlendedHued(const ArtImage& image, const ClipRect& placement, int angle,
                               const ClipRect& clip, int hueIndex);

/// True when the address lies in the back buffer: from its first pixel up to, not including, its end
/// (`GetBackBufferEnd`); false without a back buffer. The client never calls it: the rotated drawers test
/// their target addresses inline.
bool IsInBackBuffer(const void* address);

// ---- The animated-object list ----

/// A world object that plays a server-requested animation. The world's objects implement the calls the
/// stepping makes; the state lives here. Listed objects appear once each, in registration order.
class AnimatedObject {
public:
    virtual ~AnimatedObject() = default;

    /// The listed marker: -1 while not listed.
    int32_t animatedListMarker = -1;
    uint16_t animFrame = 0;
    uint16_t animFrameCount = 0;
    /// Updates wait this many beyond `animWaitLimit` before a step is considered.
    uint16_t animWait = 0;
    uint16_t animWaitLimit = 0;
    /// Milliseconds at least between two steps.
    float animInterval = 0.0F;
    uint32_t animLastStep = 0;
    bool animBackward = false;
    /// Plays back once the forward run ends.
    bool animBounce = false;
    uint16_t animRepeats = 0;
    uint16_t animRepeatsDone = 0;

    virtual bool AnimIsPlacedInWorld() const = 0;
    /// Out of the world grid and back in (the drawing refreshes).
    virtual void AnimUnplaceObject() = 0;
    virtual void AnimPlaceObject() = 0;
    /// Clears the object's action frame (the animation is over).
    virtual void AnimClearActionFrame() = 0;
    /// Releases the object's action resource when it has one.
    virtual void AnimReleaseActionResource() = 0;
    virtual bool AnimIsPlayer() const = 0;
    /// True while a server action waits for the animation's end.
    virtual bool AnimHasPendingServerAction() const = 0;
    /// Clears that mark and tells the world model; true when that released the object.
    virtual bool AnimEndPendingServerAction() = 0;
};

/// Appends the object unless it is listed.
void RegisterAnimatedObject(AnimatedObject* object);
/// Takes a listed object off the list and ends its animation (see `AnimatedObject`); true when the object
/// was released meanwhile, so the caller must not touch it again. An unlisted object: nothing, false.
bool UnregisterAnimatedObject(AnimatedObject* object);
/// Steps every listed object that is due; the game frame's 62 ms step calls it.
void UpdateAnimatedObjects();
/// The animation-finished flag: cleared by every update of a listed object, raised when an object without
/// a pending server action leaves the list. Serves tests, as the count below does: nothing in the client
/// reads the flag, and the list is walked only by the update.
bool IsAnimationFinished();
void SetAnimationFinished(bool finished);
int GetAnimatedObjectCount();
