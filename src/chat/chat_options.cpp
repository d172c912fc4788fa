// Options of chat, the speech input line and help that the configuration file (kz.cfg) sets, with their
// defaults.
#include "chat/chat_options.h"

// Defines the options as plain globals, so each reader sees the value current at the moment it
// reads. The defaults hold until something overwrites them. Colours are stored as 32-bit integers
// although the chat window and the notice code narrow them to 16 bits for text, so larger values
// would lose their upper bits there.
bool UnicodeSpeech = false;
int32_t ChatColorSelfText = 0x7FFF;
int32_t ChatColorSelfName = 0x7FE0;
int32_t ChatColorOpsText = 0x7FFF;
int32_t ChatColorOpsName = 0x03FF;
int32_t ChatColorMutedText = 0x4210;
int32_t ChatColorMutedName = 0x4210;
int32_t ChatColorText = 0x7FFF;
int32_t ChatColorName = 0x7FE0;
int32_t ChatColorInput = 0x7FFF;
int32_t ChatColorSystemMessage = 0x03E0;
int32_t ChatColorConferenceMenuBackground = 0x0421;
int32_t ChatColorCommandMenuBackground = 0x0421;
int32_t ChatColorUserListBackground = 0x0421;
int32_t ChatColorTextBackground = 0x0421;
int32_t ChatColorInputBackground = 0x0421;
int32_t ChatColorDialogBackground = 0x0421;
int32_t BarkFontNumber = 1;
int32_t PartyMessageColor = 0;
uint16_t PartyMessageHue = 0;
int32_t GuildChatColor = 0;
int32_t AllianceChatColor = 0;
int32_t ConferenceChatColor = 0;
bool IgnoreGuildChat = false;
bool IgnoreAllianceChat = false;
std::string CurrentChatChannel;
int32_t PopupHelpTextColor = 0x7FFF;
int32_t PopupHelpTextFont = 1;
