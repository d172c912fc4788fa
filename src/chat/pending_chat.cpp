// Pending: empty bodies for chat, mail and help.
#include "chat/pending_chat.h"

#include "base/pending_calls.h"

void InitContextHelp() {}
void FreeContextHelp() {}
void ShowHelpCurrentPage(std::string& text) { text.clear(); }
void SendHelpRequest() {}

void ClearMailMessages() {}
void ClearMailAddresses() {}
void OpenMailGump() {}

bool IsMessengerConnected() { return false; }
