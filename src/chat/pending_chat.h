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

// ---- The channel chooser (`ChannelSelectGump`) and the chat window (`ChatGump`), which the chat windows'
// work builds. Until then each is a stand-in that remembers whether it is open and reports what channel
// chat asks of it. ----

/// The chooser opens (its construction) and closes; whether it is open.
void CreateChannelSelectGump(int32_t x, int32_t y, int32_t width, int32_t height);
void CloseChannelSelectGump();
bool IsChannelSelectGumpOpen();
/// The chooser's channel list gains or loses a line (losing it also empties a selection of that name).
void AddChannelSelectLine(const char16_t* name);
void RemoveChannelSelectLine(const char16_t* name);
/// The chat window opens (its construction) and closes; whether it is open.
void CreateChatGump(int32_t x, int32_t y, int32_t width, int32_t height, const char16_t* title);
void CloseChatGump();
bool IsChatGumpOpen();
/// `ChatGump::ShowChannel`: its channel line shows the channel.
void ShowChatGumpChannel(const char16_t* name);
/// `ChatGump::MarkActivity`: its minimised image gets the alert mark.
void MarkChatGumpActivity();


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
