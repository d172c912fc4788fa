// Channel chat's state: channels, the current and saved channel, recent speakers.
#include "chat/chat_state.h"

#include <algorithm>

#include "base/log.h"
#include "base/wide_text.h"
#include "chat/channel_chat.h"
#include "chat/channel_select_gump.h"
#include "chat/chat_boundary.h"
#include "chat/chat_notices.h"
#include "chat/chat_options.h"
#include "world/player.h"

std::vector<std::u16string> ChatChannelList;
std::u16string ChatChannelName;
std::vector<ChatSpeaker> RecentChatSpeakers;
std::string& ChatSavedChannel = CurrentChatChannel;

namespace {

constexpr int32_t kJoinedNotice = 95;
constexpr int32_t kLeftNotice = 104;
constexpr const char* kSavedChannelKey = "CurrentChatChannel";

static_assert(kMostChatChannels == static_cast<size_t>(ChannelSelectGump::kMostLines));

// The list reached its bound and said so in the log; a removal or a new session lets it say so again.
bool g_channelListFull = false;
// The saved channel's rejoin was asked for and its answer (a join or a refusal) has not come yet.
bool g_rejoinAwaited = false;

/// The saved channel and its configuration line follow each other.
void SaveChannel(std::string value) {
    ChatSavedChannel = std::move(value);
    GetChatBoundary().writeConfigKey(kSavedChannelKey, ChatSavedChannel.c_str());
}

}  // namespace

void AddChatChannel(std::u16string_view name) {
    if (std::find(ChatChannelList.begin(), ChatChannelList.end(), name) != ChatChannelList.end()) return;
    // The list holds what the chooser can show; a server that announces more is refused, once in the log.
    if (ChatChannelList.size() >= kMostChatChannels) {
        if (!g_channelListFull)
            LogWarning("chat channel list full at %zu channels: further ones dropped", kMostChatChannels);
        g_channelListFull = true;
        return;
    }
    ChatChannelList.emplace_back(name);
    if (IsChannelSelectGumpOpen()) AddChannelSelectLine(ChatChannelList.back().c_str());
}

void RemoveChatChannel(std::u16string_view name) {
    const auto it = std::find(ChatChannelList.begin(), ChatChannelList.end(), name);
    if (it != ChatChannelList.end()) ChatChannelList.erase(it);
    g_channelListFull = false;
    if (IsChannelSelectGumpOpen()) RemoveChannelSelectLine(std::u16string(name).c_str());
}

void OnChatChannelJoined(std::u16string_view name) {
    // 1. The notice, 2. the current channel, 3. the chooser's work is done.
    ShowChatNotice(kJoinedNotice, name, u"");
    ChatChannelName = name.substr(0, kMaxChatChannelNameUnits);
    CloseChannelSelectGump();
    // 4. Saved as ASCII: units above 127 are dropped.
    std::string ascii;
    for (const char16_t unit : name) {
        if (unit < 128) ascii.push_back(static_cast<char>(unit));
    }
    SaveChannel(std::move(ascii));
}

void OnChatChannelLeft(std::u16string_view name) {
    ShowChatNotice(kLeftNotice, name, u"");
    ChatChannelName.clear();
    SaveChannel("");
}

void RejoinSavedChatChannel() {
    // Each byte becomes one unit, sign-extended as the configuration's 8-bit text always was.
    std::u16string name;
    for (const char byte : ChatSavedChannel) {
        name.push_back(static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(byte))));
    }
    ChatChannelName = name.substr(0, kMaxChatChannelNameUnits);
    if (ChatChannelName.empty()) return;
    SendChatText((u"b\"" + ChatChannelName + u"\"").c_str());
    g_rejoinAwaited = true;
}

bool TakeChatRejoinAnswer() {
    const bool awaited = g_rejoinAwaited;
    g_rejoinAwaited = false;
    return awaited;
}

uint32_t ParseChatSenderSerial(std::u16string_view sender) {
    const size_t open = sender.find(u'<');
    if (open == std::u16string_view::npos) return 0;
    std::u16string_view digits = sender.substr(open + 1);
    digits = digits.substr(0, digits.find(u'>'));
    if (digits.empty() || digits.size() >= kMaxChatSerialDigits) return 0;
    return static_cast<uint32_t>(WideStrToInt(std::u16string(digits).c_str()));
}

void RememberChatSpeaker(std::u16string_view name) {
    const uint32_t serial = ParseChatSenderSerial(name);
    if (serial == 0 || (g_player != nullptr && serial == GetPlayerSerial(g_player))) return;
    std::erase_if(RecentChatSpeakers, [serial](const ChatSpeaker& speaker) { return speaker.serial == serial; });
    RecentChatSpeakers.insert(RecentChatSpeakers.begin(), ChatSpeaker{serial, std::u16string(name)});
    if (RecentChatSpeakers.size() > kMaxRecentChatSpeakers) RecentChatSpeakers.pop_back();
}

void ResetChatState() {
    ChatChannelList.clear();
    g_channelListFull = false;
    RecentChatSpeakers.clear();
    ChatSavedChannel.clear();
    g_rejoinAwaited = false;
    ResetChatNameAsked();
}
