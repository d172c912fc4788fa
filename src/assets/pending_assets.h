// Pending: calls into the asset system and data files that are not built yet (empty bodies).
#pragma once

#include <cstdint>

// The asset system's set-up (brought up by the animation manager, assets/legacy/animation_manager.h)
// and the object definitions. `CAnimationManager::SetUpAssetSystem` has its placeholder body here.
/// `CObjectDefinition::ResolveBodyAppearance` of the item's definition with the body's definition; 0 when
/// either definition is missing (`GetObjectDefinition`).
uint32_t ResolveBodyAppearance(uint32_t itemDefinitionId, uint32_t bodyDefinitionId);
/// The same with `CObjectDefinition::ResolveAppearance`.
uint32_t ResolveAppearance(uint32_t itemDefinitionId, uint32_t bodyDefinitionId);

/// `CAnimationManager::ResolveActionFrames`: the frame of an action of a body animated through the asset
/// definitions (its frame-set asset); null while the asset system is not there.
struct AnimFrameView;
const AnimFrameView* ResolveActionFrames(uint32_t definitionId, int32_t direction, int32_t action, int32_t frame);

// The animation state of a mobile or a corpse (their second base): the body's animation definitions,
// loaded from the asset system as definition 10000000 + body when the body type table knows the body.
class CKZAssetAnimation {
public:
    /// Sets the state up for a body.
    explicit CKZAssetAnimation(uint32_t body = 0);
    virtual ~CKZAssetAnimation();
    /// Reloads the body's definitions when the body differs.
    void SetAnimationBody(uint32_t body);

    /// The movement category the definitions choose groups for (0 when the body has none).
    int32_t GetMovementCategory() const;
    /// The group that the definitions play for an action, sub-action and variant in a movement category,
    /// with its frame count; -1 when they have none.
    int32_t ChooseActionGroup(int32_t action, int32_t subAction, int32_t variant, int32_t category,
                              int32_t* frameCount) const;
    /// The idle group of a movement category and variant, with its frame count; -1 when none.
    int32_t ChooseIdleGroup(int32_t category, int32_t variant, int32_t* frameCount) const;
    /// True when the body's definition (10000000 + body) has frames of the group, facing the direction,
    /// for the weapon of an item graphic (its object definition).
    bool HasWeaponFrames(int32_t group, uint32_t weaponGraphic, int32_t direction) const;
    /// 1000 divided by the group's rate value; 62 without definitions.
    float GetGroupFrameRate(int32_t group) const;

    uint32_t animationBody = 0;
};
