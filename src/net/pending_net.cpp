// Pending: empty bodies for the server connection and protocol.
#include "net/pending_net.h"

#include <cstdio>
#include <string>

#include "base/pending_calls.h"





void OpenServerConnection(const char* address) {
    ReportPendingCall("OpenServerConnection", {}, address != nullptr ? address : "");
}
void CloseOtherConnection() { ReportPendingCall("CloseOtherConnection"); }
void SwitchConnection() { ReportPendingCall("SwitchConnection"); }
