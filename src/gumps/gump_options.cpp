// Options of the gump framework that the configuration file (kz.cfg) sets, with their defaults.
#include "gumps/gump_options.h"

bool OffsetGumps = true;
bool AutoArrangeMinimized = true;
bool UseToolTips = true;
int32_t ToolTipPreDelay = 1000;
int32_t ToolTipTextColor = 0x7FFF;
int32_t ToolTipFont = 1;
bool NewbieDesktop = false;
bool ShiftForContext = false;
bool DisableMenubar = false;
bool ObjectHandles = false;
int32_t BackpackStyle = 0;
bool PopupHelpEnabled = true;
bool PopupHelpChosenByUser = false;
bool PopupHelpSticky = false;
bool PopupHelpPersistant = true;
int32_t PopupHelpPreDelay = 1000;
int32_t ChatFontNumber = 1;
int32_t ChatSpaceWidth = 6;
bool ChatAntiAlias = false;
int32_t ChatColorMenuOption = 0x7FFF;
