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

    // A movement category is the key of the sequence's collection that the groups are chosen from; the
    // world picks it from the mobile's situation (combat, peace, a mount, flight).
    /// The group the definitions play for an action (0-15, the event kind of the collection: 0 attack,
    /// 3 die, 5 fidget, 11 spell ...) and its variant, facing the direction, in a movement category; -1
    /// without a sequence, for an action of 16 or more, or when the sequence does not hold the group.
    int32_t ChooseActionGroup(int32_t action, int32_t variant, int32_t category, uint32_t direction) const;
    /// The idle of a movement category: its fidget (event kind 5) for the variant; -1 as above.
    int32_t ChooseIdleGroup(int32_t variant, int32_t category, uint32_t direction) const;
    /// The group of a movement state (0 standing, 1 walking, 2 running) in a movement category, for the item
    /// graphic held in hand (0 for none): the staff flag of its object definition picks the with-staff
    /// group. -1 without a sequence or when the sequence does not hold the group.
    int32_t ChooseMovementGroup(int32_t category, int32_t state, uint32_t heldGraphic) const;
    /// Frames per direction of a group facing the direction (one for a stand group while full frames are
    /// off); 0 without a sequence or when the sequence does not hold the group.
    int32_t GetGroupFrameCount(int32_t group, uint32_t direction) const;
    /// True when the sequence holds the group (a weapon action, 9-14) with frames facing the direction, for
    /// a weapon that has an object definition: a worn item is drawn on such a body only through its
    /// definition, so a weapon without one has no frames there.
    bool HasWeaponFrames(int32_t group, uint32_t weaponGraphic, uint32_t direction) const;
    /// Milliseconds per frame of a group: 1000 divided by the sequence's frame rate of the group; 62 for a
    /// body without flag 0x10000 or without a sequence.
    float GetGroupFrameRate(int32_t group) const;

    uint32_t animationBody = 0;
    SharedPtr<CAnimationDefinition> sequence;
    SharedPtr<CAnimationTrackSet> trackSet;
};
