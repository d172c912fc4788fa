// The skill change report: per-skill accumulators and the gain or loss line.
#include "game_windows/skill_change_report.h"

#include <cstdio>
#include <cstdlib>

#include "game_windows/game_window_options.h"
#include "gumps/gump_boundary.h"
#include "world/character_records.h"
#include "world/skill_names.h"

namespace {

constexpr uint16_t kReportHue = 88;
constexpr uint16_t kReportFont = 3;

/// Unreported change per skill in tenths; program lifetime, cleared only by a report.
int32_t g_skillChange[kSkillCount] = {};

}  // namespace

void ShowSkillChangeMessage(int32_t skill, int32_t newValue) {
    if (skill < 0 || skill >= kSkillCount) return;
    const int32_t change = newValue - static_cast<int32_t>(g_skills[skill].value);
    if (change == 0) return;
    g_skillChange[skill] += change;
    if (std::abs(g_skillChange[skill]) < SkillReportDiff) return;
    g_skillChange[skill] = 0;
    // Only this update's change is reported, even when earlier ones were needed to reach the step.
    char line[256];
    std::snprintf(line, sizeof(line),
                  change > 0 ? "Your skill in %s has increased by %.1f%%.  It is now %.1f%%."
                             : "Your skill in %s has decreased by %.1f%%.  It is now %.1f%%.",
                  SkillNameTable.Name(skill), std::abs(change) / 10.0, newValue / 10.0);
    GetGumpBoundary().showSystemMessage(kReportHue, kReportFont, line);
}

void ResetSkillChangeReport() {
    for (int32_t& sum : g_skillChange) sum = 0;
}
