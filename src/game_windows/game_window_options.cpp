// Options of the world view and character windows that the configuration file (kz.cfg) sets, with their
// defaults.
#include "game_windows/game_window_options.h"

bool NotorietyQuery = true;
int32_t BarkTimeModifier = 100;
bool ScaleBarkTimes = true;
int32_t ProfileColor1 = 0;
int32_t ProfileColor2 = 0;
int32_t SkillReportDiff = 0;
bool StatReport = false;
bool ItemPropsIcon = false;
std::string ItemPropsMode = "Follow Mouse";
bool CurrentStatusGump = false;
bool AutoCastSpellTarget = false;
int32_t BuffIconsGumpOrientation = 1;
int32_t BuffIconsGumpMinMinorAxisSize = 2;
int32_t ShowBuffIconsGumpAtStartup = 1;
