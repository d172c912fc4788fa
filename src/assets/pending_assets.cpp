// Pending: empty bodies for the asset system and data files.
#include "assets/pending_assets.h"

void InitAllocationTracking() {}
void ShutdownAllocationTracking() {}
bool LoadEquipConv() { return false; }
bool LoadDefTables() { return false; }
void DestroyDefTables() {}
void LoadAnimData() {}
void FreeAnimData() {}
void DestroyAnimationManager() {}
void LoadMobileTypes() {}
void InitLocalisation() {}
void ShutdownLocalisation() {}
const char* GetLanguageCode() { return "enu"; }
int GetLanguageIndex() { return 0; }

int32_t CacheSize = 0;
bool HdUsage = false;
bool OrderCacheOnStartup = false;
bool UseVerData = false;
