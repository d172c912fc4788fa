// Pending: empty bodies for parts of the application frame that are not built yet.
#include "frame/pending_frame.h"

namespace CServerSettingsSync {
bool UsesServerFiles() { return false; }
void Update(bool) {}
}  // namespace CServerSettingsSync

bool PatchListExists() { return false; }
bool ApplyPatchList() { return false; }
void HardwareSurvey() {}

void SaveOptions() {}

namespace CServerSettingsSync {
void SetUsesServerFiles(bool) {}
}  // namespace CServerSettingsSync

bool IsInstallFlagSet(uint32_t) { return false; }
