// Pending: calls into chat, mail and help that are not built yet (empty bodies).
#pragma once

void InitContextHelp();
void FreeContextHelp();
void CreateInputWindow();   // CInputWindow: the speech input line, stored globally and focused
void DeleteInputWindow();
void PumpTranslationClient();

// The main window's calls: the speech input line and help.
#include <cstdint>
#include <string>
/// CInputWindow::HandleKeyDown: edits the speech input line; true when it took the key.
bool InputWindowHandleKeyDown(uint32_t virtualKey, uint32_t flags);
/// The text of the current context help page (or of the contents page).
void ShowHelpCurrentPage(std::string& text);
/// Sends the help request packet.
void SendHelpRequest();

// Options set by the configuration file (kz.cfg): the speech input line, the chat and its colours
// (15-bit colours, or a negative number as configured), the party and channel colours, the context help
// and the tooltip font.
#include <cstdint>
#include <string>
extern bool UnicodeSpeech;
extern int32_t ChatColorSelfText;
extern int32_t ChatColorSelfName;
extern int32_t ChatColorOpsText;
extern int32_t ChatColorOpsName;
extern int32_t ChatColorMutedText;
extern int32_t ChatColorMutedName;
extern int32_t ChatColorText;
extern int32_t ChatColorName;
extern int32_t ChatColorMenuOption;
extern int32_t ChatColorInput;
extern int32_t ChatColorSystemMessage;
extern int32_t ChatColorConferenceMenuBackground;
extern int32_t ChatColorCommandMenuBackground;
extern int32_t ChatColorUserListBackground;
extern int32_t ChatColorTextBackground;
extern int32_t ChatColorInputBackground;
extern int32_t ChatColorDialogBackground;
extern int32_t ChatFontNumber;
extern int32_t ChatSpaceWidth;
extern bool ChatAntiAlias;
extern int32_t BarkFontNumber;
extern int32_t PartyMessageColor;
extern uint16_t PartyMessageHue;  ///< the 16-bit copy used as the party message hue
extern int32_t GuildChatColor;
extern int32_t AllianceChatColor;
extern int32_t ConferenceChatColor;
extern bool IgnoreGuildChat;
extern bool IgnoreAllianceChat;
extern std::string CurrentChatChannel;
// The context help's live settings; the options file keeps stored copies of three of them.
extern bool PopupHelpEnabled;
extern bool PopupHelpChosenByUser;  ///< the user chose; the translation language no longer decides
extern bool PopupHelpSticky;
extern bool PopupHelpPersistant;
extern int32_t PopupHelpPreDelay;   ///< milliseconds
extern int32_t PopupHelpTextColor;
extern int32_t PopupHelpTextFont;
extern int32_t ToolTipFont;  ///< 0-12
/// Hands one translation key (113-119) and its value to the translation client, which applies it by its
/// own rules (the switch starts the client).
void ApplyTranslationConfigKey(int32_t key, const char* value);
