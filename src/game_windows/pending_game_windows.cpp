// Pending: empty bodies for the world view and character windows.
#include "game_windows/pending_game_windows.h"

bool AutoTargetRequested = false;

namespace CTimerManager {
void CheckTimers(int64_t) {}
}
void LoadSkillNames() {}
void InitTranslationClient() {}
void PathFollowTick() {}
void AutoTargetTick() {}
bool IsTargetCursorUp() { return false; }
void ShowBarkLabelCentredAt(const char*, int32_t, int32_t, int32_t, int32_t) {}
void RefreshSpeechInputText() {}

bool FrameCounter = false;
bool NotorietyQuery = true;
int32_t BarkTimeModifier = 100;
bool ScaleBarkTimes = true;
int32_t CombatHueColor = 0;
int32_t ProfileColor1 = 0;
int32_t ProfileColor2 = 0;
int32_t SkillReportDiff = 0;
bool StatReport = false;
bool ItemPropsIcon = false;
bool CurrentStatusGump = false;
bool AutoCastSpellTarget = false;
int32_t BuffIconsGumpOrientation = 1;
int32_t BuffIconsGumpMinMinorAxisSize = 2;
int32_t ShowBuffIconsGumpAtStartup = 1;
void SetItemPropsMode(int32_t, bool) {}
