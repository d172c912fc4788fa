// Pending: calls into chat, mail and help that are not built yet (empty bodies).
#pragma once

#include <cstdint>
#include <string>

// What leaving the world clears of chat and mail.
/// `ClearMailMessages`, `ClearMailAddresses`: empty the messenger mail lists.
void ClearMailMessages();
void ClearMailAddresses();
/// `CountUnreadMail`: the unread messages of the mail lists (none until the mail lists exist).
int32_t CountUnreadMail();

// ---- The messenger connection, which the messenger's work builds ----
/// Whether the messenger connection is connected (the GM chat window opens only then); false until then.
bool IsMessengerConnected();

