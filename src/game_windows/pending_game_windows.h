// Pending: calls into the world view and character windows that are not built yet (empty bodies).
#pragma once

#include <cstdint>

namespace CTimerManager {
void CheckTimers(int64_t now);
}

void LoadSkillNames();
void InitTranslationClient();
void PathFollowTick();
/// Set by a spell cast that asked for automatic targeting.
extern bool AutoTargetRequested;
void AutoTargetTick();
