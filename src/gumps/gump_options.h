// Options of the gump framework that the configuration file (kz.cfg) sets.
#pragma once

#include <cstdint>

// Program lifetime, main thread only.
extern bool OffsetGumps;
extern bool AutoArrangeMinimized;
extern bool UseToolTips;
extern int32_t ToolTipPreDelay;  ///< milliseconds, at least 100
extern int32_t ToolTipTextColor;
extern bool NewbieDesktop;
extern bool ShiftForContext;
extern bool DisableMenubar;
extern bool ObjectHandles;
/// The player's backpack art: 0 plain, 1 suede, 2 polar bear, 3 ghoul skin (from `CustomizeBackpack`).
extern int32_t BackpackStyle;
