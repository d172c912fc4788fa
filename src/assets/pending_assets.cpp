// Pending: empty bodies for the asset system and data files.
#include "assets/pending_assets.h"

#include <string>

#include "assets/legacy/animation_manager.h"

bool LoadDefTables() { return false; }
void DestroyDefTables() {}
void InitLocalisation() {}
void ShutdownLocalisation() {}
const char* GetLanguageCode() { return "enu"; }
int GetLanguageIndex() { return 0; }

void CAnimationManager::SetUpAssetSystem() {}
void ShutdownAssetManager() {}
uint32_t ResolveBodyAppearance(uint32_t, uint32_t) { return 0; }
uint32_t ResolveAppearance(uint32_t, uint32_t) { return 0; }

const char16_t* CliLocLookup(uint32_t number) {
    static std::u16string text;
    text = u"#";
    for (char c : std::to_string(number)) text += static_cast<char16_t>(c);
    return text.c_str();
}

CKZAssetAnimation::CKZAssetAnimation(uint32_t body) : animationBody(body) {}
CKZAssetAnimation::~CKZAssetAnimation() = default;
void CKZAssetAnimation::SetAnimationBody(uint32_t body) { animationBody = body; }
