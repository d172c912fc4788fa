// Pending: empty bodies for chat, mail and help.
#include "chat/pending_chat.h"

#include "base/pending_calls.h"


void ClearMailMessages() {}
void ClearMailAddresses() {}
int32_t CountUnreadMail() { return 0; }

bool IsMessengerConnected() { return false; }
