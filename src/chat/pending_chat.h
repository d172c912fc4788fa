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

// ---- The messenger connection, which the messenger's work builds ----
/// Whether the messenger connection is connected (the GM chat window opens only then); false until then.
bool IsMessengerConnected();

// ---- Calls up a floor into chat not built yet: claimed into the lower floors' boundary tables at start-up
// (frame/boundary_wiring.cpp). ----

// The help queue (GM help-queue tools), for the escalation window.
class CGump;
/// The page box (an `HTMLBox` without parent), or null while there is none.
CGump* GetHelpPageBox();
/// Forgets the page box pointer.
void ClearHelpPageBox();
/// The current page's number (-1 none, -16 a message page) and its ID text.
int32_t GetCurrentHelpPageNumber();
const char* GetCurrentHelpPageIdText();
