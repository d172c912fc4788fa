// Pending: empty bodies for the gump framework.
#include "gumps/pending_gumps.h"

#include "base/pending_calls.h"
#include "render/back_buffer.h"
#include "net/world_requests.h"
#include "world/mobile.h"

bool BuffBarOpenRequested = false;
bool ObjectUseQueuePaused = true;

void ObjectUseQueueTick() {}
bool IsContextMenuPending() { return false; }
void RequestContextMenu(uint32_t serial) { ReportPendingCall("RequestContextMenu", {serial}); }
void SingleClickObject(CObj* object) {
    const uint32_t serial = object != nullptr ? GetDrawItemSerial(*object) : 0;
    if (serial != 0) SendSingleClickRequest(serial);
}
bool ContextMenuHitTest(int, int) { return false; }
void CloseContextMenu() {}
bool RaiseContextHelpWindow() { return false; }
void OpenContextHelpWindow(const char*) {}
void GiveNameToActivePickField(const char* name) { ReportPendingCall("GiveNameToActivePickField", {}, name); }

void CloseGumpsOwnedBy(uint32_t) {}

