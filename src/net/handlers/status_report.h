// The statistics the status packet last reported for the player, which its change messages compare with.
#pragma once

#include <cstdint>

/// -1 until a status packet reports them: world entry sets all three to -1, so that the first status
/// after it shows no change messages. Main thread only; world session.
struct LastReportedStatistics {
    int32_t strength = -1;
    int32_t dexterity = -1;
    int32_t intelligence = -1;
};
extern LastReportedStatistics g_lastReportedStatistics;
