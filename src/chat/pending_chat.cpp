// Pending: empty bodies for chat, mail and help.
#include "chat/pending_chat.h"

void InitContextHelp() {}
void FreeContextHelp() {}
void CreateInputWindow() {}
void DeleteInputWindow() {}
void PumpTranslationClient() {}
bool InputWindowHandleKeyDown(uint32_t, uint32_t) { return false; }
void ShowHelpCurrentPage(std::string& text) { text.clear(); }
void SendHelpRequest() {}

void ApplyTranslationConfigKey(int32_t, const char*) {}
