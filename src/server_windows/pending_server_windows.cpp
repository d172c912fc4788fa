// Pending: empty bodies for the item, book and server-driven windows.
#include "server_windows/pending_server_windows.h"

void InitMessageState() {}
void ClearMessageMap() {}
void CloseJournalSaveFile() {}
int ShowSystemMessage(uint16_t, uint16_t, const char*) { return 0; }

bool ShowTips = true;
int32_t LastTip = -1;
int32_t CurrentVer = -1;
std::string JournalSaveFile;
bool JournalSaveEnabled = false;
bool JournalSaveUnicode = false;
bool ReadableJournal = false;
bool LargeBankVaultGumps = false;
