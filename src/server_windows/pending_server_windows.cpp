// Pending: empty bodies for the item, book and server-driven windows.
#include "server_windows/pending_server_windows.h"

void InitMessageState() {}
void ClearMessageMap() {}
void CloseJournalSaveFile() {}
int ShowSystemMessage(uint16_t, uint16_t, const char*) { return 0; }
