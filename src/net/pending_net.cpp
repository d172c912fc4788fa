// Pending: empty bodies for the server connection and protocol.
#include "net/pending_net.h"

#include <cstdio>

#include "base/pending_calls.h"

void CreateMessengerConnection() {}
void DeleteMessengerConnection() {}
void ResetSessionState() {}
void BuildPropertyListRequests() {}
void PumpMessengerConnection() {}
void CountTrafficBytes(CTrackingSocket&, TrafficDirection, uint32_t) {}
void CountTrafficPacket(CTrackingSocket&, TrafficDirection, uint8_t, uint32_t) {}


void ResetPropertyListQueue() { ReportPendingCall("ResetPropertyListQueue"); }
void FormatNumberGrouped(int32_t number, char* out, size_t outSize) {
    if (out != nullptr && outSize > 0) std::snprintf(out, outSize, "%d", number);
}
