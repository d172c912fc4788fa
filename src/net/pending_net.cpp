// Pending: empty bodies for the server connection and protocol.
#include "net/pending_net.h"

#include "base/pending_calls.h"

void CreateMessengerConnection() {}
void DeleteMessengerConnection() {}
void ResetSessionState() {}
void BuildPropertyListRequests() {}
void PumpMessengerConnection() {}
void CountTrafficBytes(CTrackingSocket&, TrafficDirection, uint32_t) {}
void CountTrafficPacket(CTrackingSocket&, TrafficDirection, uint8_t, uint32_t) {}

void SetWarMode(int) {}
int GetLastWarModeRequest() { return -1; }
void HandleKeyCommand(int) {}

uint32_t GetCurrentOpponentSerial() { return 0; }
void ClearBackBuffer() { ReportPendingCall("ClearBackBuffer"); }
void ClearBackBufferRing() { ReportPendingCall("ClearBackBufferRing"); }
void ResetPropertyListQueue() { ReportPendingCall("ResetPropertyListQueue"); }
