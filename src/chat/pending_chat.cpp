// Pending: empty bodies for chat, mail and help.
#include "chat/pending_chat.h"

#include "base/pending_calls.h"


void OpenMailGump() {}
void RefreshMailWindows() {}
