// Pending: calls into chat, mail and help that are not built yet (empty bodies).
#pragma once

#include <cstdint>
#include <string>

// What leaving the world clears of chat and mail.
/// `ClearMailMessages`, `ClearMailAddresses`: empty the messenger mail lists.
void ClearMailMessages();
void ClearMailAddresses();
/// `OpenMailGump`: opens the messenger's mail list window.
void OpenMailGump();
/// `CountUnreadMail`: the unread messages of the mail lists (none until the mail lists exist).
int32_t CountUnreadMail();

