// Options of the asset system that the configuration file (kz.cfg) sets.
#pragma once

#include <cstdint>

// Program lifetime, main thread only.
extern int32_t CacheSize;
extern bool HdUsage;  ///< large disk usage ("max")
extern bool OrderCacheOnStartup;
extern bool UseVerData;
/// The body type table's flying flag reads as set only while this is on.
extern bool FlyingAnimations;
