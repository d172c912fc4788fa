// Pending: empty bodies for parts of the application frame that are not built yet.
#include "frame/pending_frame.h"

#include "base/pending_calls.h"

namespace CServerSettingsSync {
bool UsesServerFiles() { return false; }
void Update(bool) {}
}  // namespace CServerSettingsSync

bool PatchListExists() { return false; }
bool ApplyPatchList() { return false; }
void HardwareSurvey() {}

namespace CServerSettingsSync {
void SetUsesServerFiles(bool) {}
void StoreReceivedSlot(uint8_t slot, const uint8_t*, uint32_t length) {
    ReportPendingCall("CServerSettingsSync::StoreReceivedSlot", {slot, length});
}
}  // namespace CServerSettingsSync

bool IsInstallFlagSet(uint32_t) { return false; }
