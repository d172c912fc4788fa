// The animation state of a mobile or a corpse (their second base): the body's animation sequence and track
// set from the asset system, and the choices of groups that the definitions make.
#pragma once

#include <cstdint>

#include "assets/definitions/animation_definition.h"
#include "assets/definitions/animation_track_set.h"

/// Set up for a body; a body that the body type table lists gets the sequence and track set of its
/// definition (10000000 + body), shared with every other holder of the same sequence. Main thread only.
class CKZAssetAnimation {
public:
    /// Sets the state up for a body.
    explicit CKZAssetAnimation(uint32_t body = 0);
    virtual ~CKZAssetAnimation();
    /// Takes the body and loads its sequence and track set again (both empty for an unlisted body).
    void SetAnimationBody(uint32_t body);

    /// The movement category the definitions choose groups for (0 when the body has none).
    int32_t GetMovementCategory() const;
    /// The group that the definitions play for an action, sub-action and variant in a movement category,
    /// with its frame count; -1 when they have none.
    int32_t ChooseActionGroup(int32_t action, int32_t subAction, int32_t variant, int32_t category,
                              int32_t* frameCount) const;
    /// The idle group of a movement category and variant, with its frame count; -1 when none.
    int32_t ChooseIdleGroup(int32_t category, int32_t variant, int32_t* frameCount) const;
    /// The group of a movement state (0 standing, 1 walking, 2 running) in a movement category, for the
    /// item graphic held in hand (0 for none; its object definition may change the group), with its frame
    /// count; -1 when none.
    int32_t ChooseMovementGroup(int32_t category, int32_t state, uint32_t heldGraphic, int32_t* frameCount) const;
    /// True when the body's definition (10000000 + body) has frames of the group, facing the direction,
    /// for the weapon of an item graphic (its object definition).
    bool HasWeaponFrames(int32_t group, uint32_t weaponGraphic, int32_t direction) const;
    /// Milliseconds per frame of a group: 1000 divided by the sequence's frame rate of the group; 62 for a
    /// body without flag 0x10000 or without a sequence.
    float GetGroupFrameRate(int32_t group) const;

    uint32_t animationBody = 0;
    SharedPtr<CAnimationDefinition> sequence;
    SharedPtr<CAnimationTrackSet> trackSet;
};
