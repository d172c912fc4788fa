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

void SetItemPropsMode(int32_t, bool) {}

void ShowUnicodeBarkGump(const char16_t*, uint16_t, uint16_t, const char*) {}
void ShutdownTranslationClient() {}
