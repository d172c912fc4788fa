// Frame-set collections and the animation settings.
#include "assets/definitions/frame_set_collection.h"

#include <algorithm>

namespace {

// Program lifetime, main thread: set by the asset-system set-up.
AnimationSettings g_animationSettings;

// Indexed by the AnimationMovement values, so the order must follow that enum; the transition
// names follow AnimationTransition in the same way.
constexpr const char* kMovementNames[] = {"stand", "walk", "run"};
constexpr const char* kTransitionNames[] = {"combat", "peace", "mount", "fly"};
// The position is the event kind, so "fidget" is kind 5. With fewer strings than the array's size,
// the remaining slots would be null pointers.
constexpr const char* kEventNames[kAnimationEventKindCount] = {
    "attack", "parry", "block",  "die",   "impact",       "fidget",     "eat",     "emote",
    "alert",  "takeoff", "land", "spell", "start combat", "end combat", "pillage", "spawn",
};

}  // namespace

void SetAnimationSettings(bool fullFrames, uint32_t detailLevel, bool flyingAnimations) {
    // Filled by position, so the values must stay in the order of the struct's fields.
    g_animationSettings = {fullFrames, detailLevel, flyingAnimations};
}

const AnimationSettings& GetAnimationSettings() { return g_animationSettings; }

const char* MovementKeyName(int32_t key) { return key >= 0 && key < 3 ? kMovementNames[key] : "stand"; }

const char* TransitionKeyName(int32_t key) { return key >= 0 && key < 4 ? kTransitionNames[key] : "combat"; }

const char* EventKindName(int32_t kind) {
    return kind >= 0 && kind < kAnimationEventKindCount ? kEventNames[kind] : "unknown";
}

CFrameSetCollection::~CFrameSetCollection() = default;

uint32_t CFrameSetCollection::FindFrameSet(int32_t kind, uint8_t direction, int8_t variant) const {
    const uint32_t detail = g_animationSettings.detailLevel;
    // Level 0 passes both tests and so loses variant and direction; level 1 loses only the
    // variant.
    if (detail < 2) variant = 0;
    if (detail == 0) direction = kAnyDirection;
    // The variant picks by its 8 bits over the whole list, so no list length can divide by zero or index
    // outside; lists of up to 255 entries with variants 0-127 take list[variant mod length].
    const uint32_t pick = static_cast<uint8_t>(variant);
    for (const CFrameSetCollection* at = this;; at = at->parent_) {
        auto it = at->events_.find({kind, direction});
        // Tried only when the exact direction has no entry. An entry that exists but is empty
        // skips the any-direction list and goes on to the parent.
        if (it == at->events_.end()) it = at->events_.find({kind, kAnyDirection});
        // A variant of -1 has become 255 here, so a list of 4 gives index 255 mod 4 = 3. The empty
        // test also keeps the modulo from dividing by zero.
        if (it != at->events_.end() && !it->second.empty()) return it->second[pick % it->second.size()];
        // Only the last collection's default is used; defaults set on collections that have a
        // parent are never answered by this lookup.
        if (at->parent_ == nullptr) return at->defaultFrameSet_;
    }
}

uint32_t CFrameSetCollection::LookupValue(int32_t key, bool withStaff) const {
    for (const CFrameSetCollection* at = this;; at = at->parent_) {
        const auto it = at->movement_.find(key);
        // The nearest entry wins whole: a slot left at 0 is returned as 0 and does not fall back
        // to the parent.
        if (it != at->movement_.end()) return withStaff ? it->second.withStaff : it->second.withoutStaff;
        if (at->parent_ == nullptr) return at->defaultFrameSet_;
    }
}

bool CFrameSetCollection::IsStandFrameSet(uint32_t frameSet) const {
    const auto it = movement_.find(kMovementStand);
    return it != movement_.end() && (it->second.withoutStaff == frameSet || it->second.withStaff == frameSet);
}

void CFrameSetCollection::SetMovement(int32_t key, bool withStaff, uint32_t frameSet) {
    const auto it = movement_.find(key);
    if (it == movement_.end()) {
        // Filling both slots keeps a lookup with the other staff state from answering 0 until that
        // slot is set on its own.
        movement_[key] = {frameSet, frameSet};
        return;
    }
    (withStaff ? it->second.withStaff : it->second.withoutStaff) = frameSet;
}

void CFrameSetCollection::AddEventFrameSet(int32_t kind, uint8_t direction, uint32_t frameSet) {
    // The guard keeps a frame set given with direction 255 from being added twice to the same
    // list. Adding 20 for direction 3 puts it under both 3 and 255.
    if (direction != kAnyDirection) events_[{kind, direction}].push_back(frameSet);
    events_[{kind, kAnyDirection}].push_back(frameSet);
}

bool CFrameSetCollection::FindTransition(int32_t key, uint32_t& frameSet) const {
    // Leaves the output untouched, as does a search without a match, so callers must test the
    // result before using it.
    if (g_animationSettings.detailLevel > 2) return false;
    for (const CFrameSetCollection* at = this; at != nullptr; at = at->parent_) {
        const auto it = at->transitions_.find(key);
        if (it != at->transitions_.end()) {
            frameSet = it->second;
            return true;
        }
    }
    return false;
}

bool CFrameSetCollection::IsMovementFrameSet(uint32_t frameSet) const {
    for (const CFrameSetCollection* at = this; at != nullptr; at = at->parent_) {
        for (const auto& [key, movement] : at->movement_) {
            if (movement.withoutStaff == frameSet || movement.withStaff == frameSet) return true;
        }
    }
    return false;
}

bool CFrameSetCollection::UsesFrameSet(uint32_t frameSet) const {
    if (IsMovementFrameSet(frameSet)) return true;
    for (const CFrameSetCollection* at = this; at != nullptr; at = at->parent_) {
        // The default counts only at the end of the chain, since FindFrameSet and LookupValue
        // answer it only there.
        if (at->parent_ == nullptr && at->defaultFrameSet_ == frameSet) return true;
        for (const auto& [key, value] : at->transitions_) {
            if (value == frameSet) return true;
        }
        for (const auto& [key, list] : at->events_) {
            if (std::find(list.begin(), list.end(), frameSet) != list.end()) return true;
        }
    }
    return false;
}

const CFrameSetCollection& CFrameSetCollection::GetSharedEmpty() {
    // Created on first use and kept until the program exits, so a collection may hold it as parent
    // for its whole life.
    static const CFrameSetCollection kEmpty;
    return kEmpty;
}
