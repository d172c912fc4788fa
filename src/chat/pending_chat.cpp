// Pending: empty bodies for chat, mail and help.
#include "chat/pending_chat.h"

void InitContextHelp() {}
void FreeContextHelp() {}
void CreateInputWindow() {}
void DeleteInputWindow() {}
void PumpTranslationClient() {}
