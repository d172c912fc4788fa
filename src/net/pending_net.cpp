// Pending: empty bodies for the server connection and protocol.
#include "net/pending_net.h"

#include "frame/client_config.h"

uint32_t SavedPlayerSerial = 0;
bool QuittingFlag = false;

// Until the client state exists, its start-up reads only the configuration files.
void InitClientState() { LoadStartupConfigFiles(); }
void FreeClientState() {}
void LoadBodyConvTable() {}
void LoadObsceneWordList() {}
void CreateMessengerConnection() {}
void DeleteMessengerConnection() {}
void SpeechQueueTick() {}
void BuildPropertyListRequests() {}
void SendKeepAliveIfDue() {}
void SetFeatureMask(uint32_t) {}
void SetPlayerSpeechHue(uint16_t) {}
void ConnectToGameServer(uint32_t, uint16_t) {}
void SwitchServer(CConnectionRecord*) {}
void RemoveProgressWindow() {}
void ShowModalWaitingWindow(const char*) {}
void PumpMessengerConnection() {}
void CountTrafficBytes(CTrackingSocket&, TrafficDirection, uint32_t) {}
void CountTrafficPacket(CTrackingSocket&, TrafficDirection, uint8_t, uint32_t) {}

void SetWarMode(int) {}
int GetLastWarModeRequest() { return -1; }
void HandleKeyCommand(int) {}

namespace {
constexpr std::array<BodyConvRow, kBodyConvRows> MakeBodyConvDefaults() {
    std::array<BodyConvRow, kBodyConvRows> table{};
    for (BodyConvRow& row : table) row = {-1, -1, -1, -1};
    return table;
}
}  // namespace
std::array<BodyConvRow, kBodyConvRows> BodyConvTable = MakeBodyConvDefaults();

ClientLoginState g_clientLoginState;
bool EnableMessenger = false;
bool KZMessengerPing = false;
bool GlobalQueue = false;
bool RuntimeDebugMsg = false;
bool IsSpeechBelowSpamLimit() { return true; }
void AddSpeechToSpamCounter(int32_t) {}
void ReportSpeechQueued() {}
void QueueNarrowSpeechLine(const char*, int32_t, int32_t) {}
