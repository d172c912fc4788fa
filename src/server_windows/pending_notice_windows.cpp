// Pending: doubles of the windows that the shop and dye packets open.
#include "server_windows/pending_notice_windows.h"

#include "base/pending_calls.h"

void RefreshShopGumpsOfVendor(uint32_t vendor) { ReportPendingCall("RefreshShopGumpsOfVendor", {vendor}); }

namespace NoticeWindowsInternal {
void ResetForTests() {}
}  // namespace NoticeWindowsInternal
