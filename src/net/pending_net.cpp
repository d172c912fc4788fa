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
bool IsDesignToolTargetOnPress() { return false; }
void QueuePropertyListRequest(uint32_t serial) { ReportPendingCall("QueuePropertyListRequest", {serial}); }

uint32_t GetCombatantSerial() { return 0; }
bool IsPropertyListEnabled() { return false; }
void RequestObjectName(uint32_t) {}
