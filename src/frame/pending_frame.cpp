// Pending: empty bodies for parts of the application frame that are not built yet.
#include "frame/pending_frame.h"

void HardwareSurvey() {}
// No processor identification yet: 0 cores, which the job system raises to one thread per pool.
uint32_t GetProcessorCoreCount() { return 0; }

bool IsInstallFlagSet(uint32_t) { return false; }
