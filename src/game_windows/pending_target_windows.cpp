// Pending: the target system's windows and lists (reported calls).
#include "game_windows/pending_target_windows.h"

#include "base/pending_calls.h"

// Answers the target system's calls by handing each function's name and arguments to
// ReportPendingCall and doing no other work; GetTargetCategory also returns -1, so callers see
// every serial as having no category.
int32_t GetTargetCategory(uint32_t serial) {
    ReportPendingCall("GetTargetCategory", {serial});
    return -1;
}
void RemoveFromTargetCategory(uint32_t serial, int32_t category) {
    ReportPendingCall("RemoveFromTargetCategory", {serial, category});
}
void OpenTargetGump(uint32_t serial) { ReportPendingCall("OpenTargetGump", {serial}); }
void CloseTargetStatusGump(int32_t kind) { ReportPendingCall("CloseTargetStatusGump", {kind}); }
void RefileTargetCategory(int32_t category) { ReportPendingCall("RefileTargetCategory", {category}); }
