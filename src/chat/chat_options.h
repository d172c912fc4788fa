// Options of chat, the speech input line and help that the configuration file (kz.cfg) sets.
#pragma once

#include <cstdint>
#include <string>

// The chat controls' own text settings (the chat font, its space width and compact drawing, the drop-down
// rows' colour) belong to the gump framework, where the controls live.
#include "gumps/gump_options.h"

// Program lifetime, main thread only. The speech input line, the chat and its colours
// (15-bit colours, or a negative number as configured), the party and channel colours, and the context
// help.
extern bool UnicodeSpeech;
extern int32_t ChatColorSelfText;
extern int32_t ChatColorSelfName;
extern int32_t ChatColorOpsText;
extern int32_t ChatColorOpsName;
extern int32_t ChatColorMutedText;
extern int32_t ChatColorMutedName;
extern int32_t ChatColorText;
extern int32_t ChatColorName;
extern int32_t ChatColorInput;
extern int32_t ChatColorSystemMessage;
extern int32_t ChatColorConferenceMenuBackground;
extern int32_t ChatColorCommandMenuBackground;
extern int32_t ChatColorUserListBackground;
extern int32_t ChatColorTextBackground;
extern int32_t ChatColorInputBackground;
extern int32_t ChatColorDialogBackground;
extern int32_t BarkFontNumber;
extern int32_t PartyMessageColor;
extern uint16_t PartyMessageHue;  ///< the 16-bit copy used as the party message hue
extern int32_t GuildChatColor;
extern int32_t AllianceChatColor;
extern int32_t ConferenceChatColor;
extern bool IgnoreGuildChat;
extern bool IgnoreAllianceChat;
extern std::string CurrentChatChannel;
// The context help's text settings; its switches and delay belong to the gump framework's hover pass
// (gumps/gump_options.h), and the tooltip's font lives with the other tooltip settings there.
extern int32_t PopupHelpTextColor;
extern int32_t PopupHelpTextFont;
