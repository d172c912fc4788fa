// Options of the gump framework that the configuration file (kz.cfg) sets.
#pragma once

#include <cstdint>

// Program lifetime, main thread only.
extern bool OffsetGumps;
extern bool AutoArrangeMinimized;
extern bool UseToolTips;
extern int32_t ToolTipPreDelay;  ///< milliseconds, at least 100
extern int32_t ToolTipTextColor;
/// The tooltip's text size: 0 large, 1 normal, any other value small; held to 0-12 by the configuration.
extern int32_t ToolTipFont;
extern bool NewbieDesktop;
extern bool ShiftForContext;
extern bool DisableMenubar;
extern bool ObjectHandles;
/// The player's backpack art: 0 plain, 1 suede, 2 polar bear, 3 ghoul skin (from `CustomizeBackpack`).
extern int32_t BackpackStyle;
/// The popup help switches, live: on, sticky (the help window stays where it opened, and the hover help
/// holds after a request), persistent, and the mark that the user has chosen; the options file keeps
/// stored copies of some of them. The delay before the hover help asks, in milliseconds.
extern bool PopupHelpEnabled;
extern bool PopupHelpChosenByUser;
extern bool PopupHelpSticky;
extern bool PopupHelpPersistant;
extern int32_t PopupHelpPreDelay;
/// The chat controls' text: the Unicode font, the space width and the compact (anti-aliased) drawing, and the
/// colour of a drop-down list's rows (15-bit, or a negative number as configured).
extern int32_t ChatFontNumber;
extern int32_t ChatSpaceWidth;
extern bool ChatAntiAlias;
extern int32_t ChatColorMenuOption;
