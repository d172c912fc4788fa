// Animation tracks: one action of a sequence in one stored direction, with each frame's index in the
// sequence's frame index space, its events and the track's frame timing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/definitions/animation_timing.h"
#include "assets/definitions/effect_collection.h"

class CAnimationDefinition;

/// One frame of a track.
struct AnimationFrameSlot {
    uint32_t resolvedData0 = 0;  ///< filled on demand by `CAnimationInstance::GetFrameData`
    uint32_t resolvedData1 = 0;
    uint32_t frameValue = 0;  ///< the frame's index in the sequence's frame index space; 0 unset
    SharedPtr<EffectCollection> events;
};

/// A track. Every frame access is bounded by both the frame slots and the timing's frame count. Main
/// thread only.
class CAnimationInstance {
public:
    /// Stores the values and `frameCount` zero-filled frame slots; no timing yet.
    CAnimationInstance(uint32_t actionId, std::string name, uint32_t frameCount, uint32_t kind);
    virtual ~CAnimationInstance();

    /// Frame data of frame `index` (`second` selects data 1, else data 0); 0 without a timing or outside the
    /// frames. Data 0 that is still 0 is resolved through the object definition of the frame's value.
    virtual uint32_t GetFrameData(uint32_t index, bool second);
    /// Stores a frame's events and value; false outside the frames.
    virtual bool SetFrameEvents(uint32_t index, uint32_t frameValue, SharedPtr<EffectCollection> events);
    /// A private timing at the sequence's rate for the action, and the action's events of every frame.
    virtual void Setup(uint32_t frameCount, const CAnimationDefinition& sequence);

    /// The shared timing of (frame count, duration).
    void SetTiming(uint32_t frameCount, float duration) { timing_ = GetSharedTiming(frameCount, duration); }
    /// Stores a frame's value; false outside the frames or for 0.
    bool SetFrameValue(uint32_t index, uint32_t value);
    /// A frame's value; 0 without a timing or outside the frames.
    uint32_t GetFrameValue(uint32_t index) const;

    // Operations the client does not call.

    /// The timing's frame at the time; 0 without a timing.
    uint32_t FrameAtTime(float time, uint32_t column) const { return timing_ ? timing_->FrameAtTime(time, column) : 0; }
    /// Performs every event of the frame in order with the context; each that fails clears `success`.
    void PerformFrameEvents(uint32_t frame, void* context, bool& success) const;
    /// Performs the events of the frames after the first time's frame up to the second time's frame, and
    /// frame 0's when the first time falls in frame 0. A second frame before the first performs nothing.
    /// False without a timing or when an event failed. The client never calls it: it plays no events.
    bool PerformEventsBetween(float time1, float time2, uint32_t column, void* context) const;
    /// Stores a non-empty reference; false for an empty one. The client never calls it: nothing here
    /// has a use for the spare reference.
    bool SetSpareReference(SharedPtr<void> reference);
    SharedPtr<void> GetSpareReference() const { return spare_; }
    SharedPtr<AnimationTiming> GetTiming() const { return timing_; }
    bool HasEvents() const { return hasEvents_; }

    uint32_t GetActionId() const { return actionId_; }
    uint32_t GetKind() const { return kind_; }
    const std::string& GetName() const { return name_; }
    uint32_t GetFrameCount() const { return frameCount_; }

private:
    /// True when the index is inside both the frames and the timing.
    bool InTiming(uint32_t index) const;
    void NoteEvents(const SharedPtr<EffectCollection>& events);

    uint32_t actionId_;
    uint32_t kind_;
    std::string name_;
    uint32_t frameCount_;
    std::vector<AnimationFrameSlot> frames_;
    SharedPtr<AnimationTiming> timing_;
    SharedPtr<void> spare_;
    bool hasEvents_ = false;
};
