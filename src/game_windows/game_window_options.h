// Options of the world view and character windows that the configuration file (kz.cfg) sets.
#pragma once

#include <cstdint>
#include <string>

// Program lifetime, main thread only.
extern bool NotorietyQuery;
extern int32_t BarkTimeModifier;  ///< label lifetime in 40 ms units
extern bool ScaleBarkTimes;
extern int32_t ProfileColor1;
extern int32_t ProfileColor2;
extern int32_t SkillReportDiff;  ///< at most 100
extern bool StatReport;
extern bool ItemPropsIcon;
/// The item property mode's text, as the configuration gave it or as the mode was last chosen in the
/// client (its name then); the text of the mode in use at start, "Follow Mouse".
extern std::string ItemPropsMode;
extern bool CurrentStatusGump;
extern bool AutoCastSpellTarget;
extern int32_t BuffIconsGumpOrientation;       ///< 0-3
extern int32_t BuffIconsGumpMinMinorAxisSize;  ///< at least 2
extern int32_t ShowBuffIconsGumpAtStartup;     ///< 0-1
