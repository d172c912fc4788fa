// Channel chat's state on the client: the channels the server announced, the current channel, the saved
// channel (kept in the configuration) and the players recently heard in a channel, with the changes the
// server's chat messages make to them. The chat message handling (channel_chat.h) calls these; the
// options window reads the recent speakers; logout empties the lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// A player heard in a channel: the serial inside the sender text and the sender text itself.
struct ChatSpeaker {
    uint32_t serial = 0;
    std::u16string name;
};

inline constexpr size_t kMaxChatChannelNameUnits = 63;
inline constexpr size_t kMaxRecentChatSpeakers = 25;
/// A serial between "<" and ">" of this many characters or more is not read.
inline constexpr size_t kMaxChatSerialDigits = 16;

// World session, main thread only.
/// The most channels the list keeps: as many as the chooser shows.
inline constexpr size_t kMostChatChannels = 2048;
/// `ChatChannelList`: the announced channels in the order of announcement, no two equal (case matters), at
/// most `kMostChatChannels` (a further announcement is dropped).
extern std::vector<std::u16string> ChatChannelList;
/// `ChatChannelName`: the current channel, at most 63 units; empty outside a channel.
extern std::u16string ChatChannelName;
/// `RecentChatSpeakers`: newest first, at most 25, one entry per serial.
extern std::vector<ChatSpeaker> RecentChatSpeakers;
/// `ChatSavedChannel`: the configuration's `CurrentChatChannel` (read with the configuration file, written
/// back at every join and leave), ASCII.
extern std::string& ChatSavedChannel;

/// `AddChatChannel`: appends a channel not yet listed; an open chooser lists it too.
void AddChatChannel(std::u16string_view name);
/// `RemoveChatChannel`: removes the first equal name; an open chooser drops its line (and its selection).
void RemoveChatChannel(std::u16string_view name);
/// `OnChatChannelJoined`: the joined notice, the current channel, the chooser closed, the channel saved.
void OnChatChannelJoined(std::u16string_view name);
/// `OnChatChannelLeft`: the left notice; the current and the saved channel become empty.
void OnChatChannelLeft(std::u16string_view name);
/// `RejoinSavedChatChannel`: the saved channel becomes the current one and, when there is one and the game
/// connection stands, its join request goes out.
void RejoinSavedChatChannel();
/// True once for the first join or refusal after `RejoinSavedChatChannel` asked for the saved channel: the
/// answer to the rejoin that follows the chat name at world entry, not a join the player asked for.
bool TakeChatRejoinAnswer();

/// `ParseChatSenderSerial`: the decimal number after the first "<" of a sender, up to the next ">" or the
/// end; 0 without "<", for no digits there, or for 16 characters or more.
uint32_t ParseChatSenderSerial(std::u16string_view sender);
/// `RememberChatSpeaker`: puts the sender at the front of the recent speakers (once per serial, at most
/// 25); a sender whose serial is 0 or the player's own is not recorded.
void RememberChatSpeaker(std::u16string_view name);
/// `ResetChatState` (at logout): empties the channel list and the recent speakers and the saved channel,
/// and forgets an awaited rejoin; the current channel's name stays. The next login's first Chat press asks
/// the chat name again.
void ResetChatState();
