// The skill change report: a system line once a skill's accumulated change reaches the report step.
#pragma once

#include <cstdint>

/// `ShowSkillChangeMessage` (skill row, new value in tenths): called by the single-skill update before it
/// stores the new value, so the change is measured against the stored one. Changes add up per skill until
/// their absolute sum reaches `SkillReportDiff`; then the sum clears and one line reports this update's
/// change and the new value. Rows outside 0-57 are ignored. Main thread only.
void ShowSkillChangeMessage(int32_t skill, int32_t newValue);

/// Clears every accumulator. Serves tests: in the client a sum clears only when it is reported.
void ResetSkillChangeReport();
