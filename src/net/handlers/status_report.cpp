// The statistics the status packet last reported for the player.
#include "net/handlers/status_report.h"

LastReportedStatistics g_lastReportedStatistics;
