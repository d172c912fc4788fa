// Animation tracks.
#include "assets/definitions/animation_instance.h"

#include "assets/definitions/animation_definition.h"
#include "assets/definitions/object_definition.h"

// Holds a fixed row of frame slots and answers what each frame shows and which events fall within
// a span of time. The slots are sized once here; values and events can be stored straight away,
// but reads through InTiming answer 0 until Setup or SetTiming supplies a timing. GetFrameData
// keeps what it resolves in the slot, so a frame's value must be set before its data is first
// asked for.
CAnimationInstance::CAnimationInstance(uint32_t actionId, std::string name, uint32_t frameCount, uint32_t kind)
    : actionId_(actionId), kind_(kind), name_(std::move(name)), frameCount_(frameCount), frames_(frameCount) {}

CAnimationInstance::~CAnimationInstance() = default;

bool CAnimationInstance::InTiming(uint32_t index) const {
    // With 10 slots and a timing of 8 frames, index 8 is refused.
    return timing_ && index < timing_->frameCount && index < frames_.size();
}

void CAnimationInstance::NoteEvents(const SharedPtr<EffectCollection>& events) {
    if (events && events->GetCount() != 0) hasEvents_ = true;
}

uint32_t CAnimationInstance::GetFrameData(uint32_t index, bool second) {
    if (!InTiming(index)) return 0;
    AnimationFrameSlot& slot = frames_[index];
    uint32_t data = second ? slot.resolvedData1 : slot.resolvedData0;
    // A lookup that gives 0 is not remembered, so the next call tries again.
    if (data == 0) {
        const SharedPtr<CObjectDefinition> definition = GetObjectDefinition(slot.frameValue);
        slot.resolvedData0 = definition ? definition->ResolveFrameData(slot.frameValue) : 0;
        data = second ? slot.resolvedData1 : slot.resolvedData0;
    }
    return data;
}

bool CAnimationInstance::SetFrameEvents(uint32_t index, uint32_t frameValue, SharedPtr<EffectCollection> events) {
    if (index >= frames_.size()) return false;
    // Must come before the move, which leaves `events` empty.
    NoteEvents(events);
    frames_[index].events = std::move(events);
    frames_[index].frameValue = frameValue;
    return true;
}

void CAnimationInstance::Setup(uint32_t frameCount, const CAnimationDefinition& sequence) {
    // The rate follows a redirect, while the events below are the action's own. A rate of 16 gives
    // 0.0625.
    timing_ = CreateTiming(frameCount, 1.0F / sequence.GetFrameRate(actionId_));
    for (uint32_t i = 0; i < frameCount && i < frames_.size(); ++i) {
        // Replaces events stored earlier but leaves the frame values alone.
        frames_[i].events = sequence.GetFrameEvents(actionId_, i);
        NoteEvents(frames_[i].events);
    }
}

bool CAnimationInstance::SetFrameValue(uint32_t index, uint32_t value) {
    // 0 marks an unset frame, so this cannot clear a value.
    if (index >= frames_.size() || value == 0) return false;
    frames_[index].frameValue = value;
    return true;
}

uint32_t CAnimationInstance::GetFrameValue(uint32_t index) const {
    return InTiming(index) ? frames_[index].frameValue : 0;
}

void CAnimationInstance::PerformFrameEvents(uint32_t frame, void* context, bool& success) const {
    if (frame >= frames_.size() || !frames_[frame].events) return;
    const EffectCollection& events = *frames_[frame].events;
    for (uint32_t i = 0; i < events.GetCount(); ++i) {
        // Empty entries (every entry here) have nothing to perform.
        const SharedPtr<Effect> effect = events.GetEffect(i);
        // A failure does not stop the later events, and `success` is never set back to true, so
        // the caller must start it as true.
        if (effect && !effect->Perform(context)) success = false;
    }
}

bool CAnimationInstance::PerformEventsBetween(float time1, float time2, uint32_t column, void* context) const {
    if (!timing_) return false;
    uint32_t from = FrameAtTime(time1, column);
    const uint32_t to = FrameAtTime(time2, column);
    bool success = true;
    // A time that went back (or wrapped) performs nothing rather than run past the last frame.
    if (to < from) return success;
    // Frames 2 to 4 perform 3 and 4; 0 to 2 perform 0, 1 and 2. Two times in the same frame
    // perform nothing, even in frame 0.
    while (from != to) {
        if (from == 0) PerformFrameEvents(0, context, success);
        ++from;
        PerformFrameEvents(from, context, success);
    }
    return success;
}

bool CAnimationInstance::SetSpareReference(SharedPtr<void> reference) {
    if (!reference) return false;
    spare_ = std::move(reference);
    return true;
}
