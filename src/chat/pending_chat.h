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
/// Returns the chat state to its start.
void ResetChatState();

/// `SendChatText`: sends a channel chat request (its letter and text) on the game connection.
void SendChatText(const char16_t* text);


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
