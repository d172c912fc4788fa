// Options of the asset system that the configuration file (kz.cfg) sets, with their defaults.
#include "assets/asset_options.h"

int32_t CacheSize = 0;
bool HdUsage = false;
bool OrderCacheOnStartup = false;
bool UseVerData = false;
bool FlyingAnimations = false;
