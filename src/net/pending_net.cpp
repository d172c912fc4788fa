// Pending: empty bodies for the server connection and protocol.
#include "net/pending_net.h"

uint32_t SavedPlayerSerial = 0;
bool QuittingFlag = false;

void InitClientState() {}
void FreeClientState() {}
void LoadBodyConvTable() {}
void LoadObsceneWordList() {}
void CreateNetInfo() {}
void DeleteNetInfo() {}
void CreateMessengerConnection() {}
void DeleteMessengerConnection() {}
void CreateClientSocket() {}
void CloseGameConnection() {}
void ShutdownClientSocket() {}
bool IsGameConnectionUp() { return false; }
void PumpNetwork() {}
void SpeechQueueTick() {}
void BuildPropertyListRequests() {}
void SendKeepAliveIfDue() {}
void SetFeatureMask(uint32_t) {}
void SetPlayerSpeechHue(uint16_t) {}
