// Pending: calls into chat, mail and help that are not built yet (empty bodies).
#pragma once

void InitContextHelp();
void FreeContextHelp();
void PumpTranslationClient();

// The main window's calls: the speech input line and help.
#include <cstdint>
#include <string>
/// The text of the current context help page (or of the contents page).
void ShowHelpCurrentPage(std::string& text);
/// Sends the help request packet.
void SendHelpRequest();

/// Hands one translation key (113-119) and its value to the translation client, which applies it by its
/// own rules (the switch starts the client).
void ApplyTranslationConfigKey(int32_t key, const char* value);

// Received speech and prompt answers.
/// With `TranslationServerAutomatic` on and text of another language than the client's
/// (`SetTranslationSourceLanguage`): `RequestTranslation`; true when the request was taken.
bool RequestSpeechTranslation(uint32_t serial, uint8_t mode, uint16_t hue, uint16_t font, const char* languageCode,
                              const char* name, const char16_t* text);
/// The translation client's translation-on-request flag.
bool IsTranslationOnRequest();
/// The translation client's two flags: automatic translation and translation on request.
void SetTranslationFlags(bool automatic, bool onRequest);
/// `SetTranslationSourceLanguage`: remembers the language; true when it differs from the client's.
bool SetTranslationSourceLanguage(const char* language);
/// `RequestTranslation`: asks for a translation of the text; the reply routine gets the data and the text.
void RequestTranslation(const char16_t* text, void (*reply)(uint32_t data, const char16_t* translated), uint32_t data);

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
