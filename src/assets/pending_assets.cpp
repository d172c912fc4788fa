// Pending: empty bodies for the asset system and data files.
#include "assets/pending_assets.h"

#include "assets/legacy/animation_manager.h"

bool LoadDefTables() { return false; }
void DestroyDefTables() {}

void CAnimationManager::SetUpAssetSystem() {}
void ShutdownAssetManager() {}
uint32_t ResolveBodyAppearance(uint32_t, uint32_t) { return 0; }
uint32_t ResolveAppearance(uint32_t, uint32_t) { return 0; }

CKZAssetAnimation::CKZAssetAnimation(uint32_t body) : animationBody(body) {}
CKZAssetAnimation::~CKZAssetAnimation() = default;
void CKZAssetAnimation::SetAnimationBody(uint32_t body) { animationBody = body; }
