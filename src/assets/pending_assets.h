// Pending: calls into the asset system and data files that are not built yet (empty bodies).
#pragma once

// Allocation tracking: its ready flag and allocation count.
void InitAllocationTracking();
void ShutdownAllocationTracking();

// Alias and conversion tables, animation data, body types.
bool LoadEquipConv();
bool LoadDefTables();
void DestroyDefTables();
void LoadAnimData();
void FreeAnimData();
void DestroyAnimationManager();
void LoadMobileTypes();  // CMobTypeTable::Load on the table of GetMobileTypeTable

// Localisation.
void InitLocalisation();
void ShutdownLocalisation();
/// The current three-letter language code ("enu" until localisation is built).
const char* GetLanguageCode();
/// 0 English, 1 Korean, 2 Japanese, 3 German, 4 French, 5 Spanish.
int GetLanguageIndex();

// Options set by the configuration file (kz.cfg).
#include <cstdint>
extern int32_t CacheSize;
extern bool HdUsage;  ///< large disk usage ("max")
extern bool OrderCacheOnStartup;
extern bool UseVerData;
