// Pending: calls into the asset system and data files that are not built yet (empty bodies).
#pragma once

#include <cstdint>

// Alias tables.
bool LoadDefTables();
void DestroyDefTables();

// The asset system (brought up and down by the animation manager, assets/legacy/animation_manager.h)
// and the object definitions. `CAnimationManager::SetUpAssetSystem` has its placeholder body here.
void ShutdownAssetManager();  // AssetManager::Shutdown
/// `CObjectDefinition::ResolveBodyAppearance` of the item's definition with the body's definition; 0 when
/// either definition is missing (`GetObjectDefinition`).
uint32_t ResolveBodyAppearance(uint32_t itemDefinitionId, uint32_t bodyDefinitionId);
/// The same with `CObjectDefinition::ResolveAppearance`.
uint32_t ResolveAppearance(uint32_t itemDefinitionId, uint32_t bodyDefinitionId);

// The animation state of a mobile or a corpse (their second base): the body's animation definitions,
// loaded from the asset system as definition 10000000 + body when the body type table knows the body.
class CKZAssetAnimation {
public:
    /// Sets the state up for a body.
    explicit CKZAssetAnimation(uint32_t body = 0);
    virtual ~CKZAssetAnimation();
    /// Reloads the body's definitions when the body differs.
    void SetAnimationBody(uint32_t body);

    uint32_t animationBody = 0;
};
