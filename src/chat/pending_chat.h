// Pending: calls into chat, mail and help that are not built yet (empty bodies).
#pragma once

void InitContextHelp();
void FreeContextHelp();

// The main window's calls: the speech input line and help.
#include <cstdint>
#include <string>
/// The text of the current context help page (or of the contents page).
void ShowHelpCurrentPage(std::string& text);
/// Sends the help request packet.
void SendHelpRequest();

// What leaving the world clears of chat and mail.
/// `ClearMailMessages`, `ClearMailAddresses`: empty the messenger mail lists.
void ClearMailMessages();
void ClearMailAddresses();
/// `OpenMailGump`: opens the messenger's mail list window.
void OpenMailGump();

// ---- The messenger connection, which the messenger's work builds ----
/// Whether the messenger connection is connected (the GM chat window opens only then); false until then.
bool IsMessengerConnected();

