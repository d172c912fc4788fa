// Pending: empty bodies for the item, book and server-driven windows.
#include "server_windows/pending_server_windows.h"

#include "base/pending_calls.h"
#include "world/mobile.h"

void ClearMessageMap() {}

void ClearSystemMessages() {}

