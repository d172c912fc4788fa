// Pending: empty bodies for the server connection and protocol.
#include "net/pending_net.h"

#include <cstdio>
#include <string>

#include "base/pending_calls.h"

void CreateMessengerConnection() {}
void DeleteMessengerConnection() {}
void ResetSessionState() {}
void PumpMessengerConnection() {}




void OpenServerConnection(const char* address) {
    ReportPendingCall("OpenServerConnection", {}, address != nullptr ? address : "");
}
void CloseOtherConnection() { ReportPendingCall("CloseOtherConnection"); }
void SwitchConnection() { ReportPendingCall("SwitchConnection"); }
void SendMessengerCommand(int32_t command, const char16_t* text) {
    std::string narrow;
    for (const char16_t* unit = text; unit != nullptr && *unit != 0; ++unit)
        narrow.push_back(*unit < 0x80 ? static_cast<char>(*unit) : '?');
    ReportPendingCall("SendMessengerCommand", {command}, narrow);
}
