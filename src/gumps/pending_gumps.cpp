// Pending: empty bodies for the gump framework.
#include "gumps/pending_gumps.h"

#include "base/pending_calls.h"
#include "render/back_buffer.h"
#include "net/world_requests.h"
#include "world/mobile.h"

bool BuffBarOpenRequested = false;
bool ObjectUseQueuePaused = true;

void ObjectUseQueueTick() {}
void SingleClickObject(CObj* object) {
    const uint32_t serial = object != nullptr ? GetDrawItemSerial(*object) : 0;
    if (serial != 0) SendSingleClickRequest(serial);
}
bool RaiseContextHelpWindow() { return false; }
void OpenContextHelpWindow(const char*) {}
void GiveNameToActivePickField(const char* name) { ReportPendingCall("GiveNameToActivePickField", {}, name); }

void CloseGumpsOwnedBy(uint32_t) {}

