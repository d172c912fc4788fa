// What the server's chat messages do, and the chat text the client sends.
#include "chat/channel_chat.h"

#include <string>
#include <vector>

#include "base/log.h"
#include "base/wide_string.h"
#include "chat/channel_select_gump.h"
#include "chat/chat_boundary.h"
#include "chat/chat_gump.h"
#include "chat/chat_notices.h"
#include "chat/chat_packets.h"
#include "chat/chat_state.h"
#include "chat/client_language.h"
#include "net/game_connection.h"
#include "net/word_lists.h"
#include "render/text/unicode_speech.h"
#include "world/player.h"
#include "world/speech_filters.h"

namespace {

/// 0xB3's bytes besides the text: id, length, language and the terminator.
constexpr size_t kChatTextOverhead = 9;
constexpr size_t kMaxPacketBytes = 0xFFFF;

/// A notice type's code is the type plus 20.
constexpr int32_t kNoticeCodeOffset = 20;
constexpr int32_t kSpokenNotice = 57;
constexpr int32_t kChannelFullNotice = 105;
constexpr int32_t kChannelRefusedNotice = 106;

bool IsNoticeType(uint16_t type) {
    switch (type) {
        case 7: case 8: case 11: case 13: case 16: case 24: case 25: case 26:
        case 31: case 32: case 33: case 34: case 41:
            return true;
        default:
            return false;
    }
}

/// The text from `start` on; a start past the end gives the empty text.
std::u16string_view From(std::u16string_view text, size_t start) {
    return start < text.size() ? text.substr(start) : std::u16string_view();
}

/// A message spoken in the channel: the sender ("0Name<serial>", a status character first) and the message
/// ("{lang} text").
void ShowSpokenMessage(const char* language, std::u16string_view sender, std::u16string_view message) {
    // 1.-2. Ignored speakers are not heard.
    const uint32_t serial = ParseChatSenderSerial(sender);
    if (IsSerialInIgnoreList(serial) || IsSerialInConferenceIgnoreList(serial)) return;
    // 3. The language tag in braces and the blank after it are not shown; without a tag the status
    //    character is not. Either start may lie past a short message: the shown text is then empty.
    std::u16string text(message);
    const size_t brace = text.find(u'}');
    const size_t start = brace != std::u16string::npos ? brace + 2 : 1;
    // 4. The obscenity filter, 5. staff words only from the player.
    if (GetChatBoundary().obscenityFilterOn()) CensorSpeechText(text.data());
    if (g_player != nullptr && serial != GetPlayerSerial(g_player) && ContainsReservedWord(text.c_str())) return;
    // 6.-7. The line, and the speaker remembered.
    const std::u16string_view speaker = From(sender, 1);
    ShowChatNotice(kSpokenNotice, speaker, From(text, start), language);
    RememberChatSpeaker(speaker);
}

}  // namespace

void SendChatText(const char16_t* text) {
    if (text == nullptr || !IsGameConnectionUp()) return;
    const size_t units = static_cast<size_t>(WideStrLen(text));
    if (units > (kMaxPacketBytes - kChatTextOverhead) / 2) {
        LogError("a chat text of %zu units is longer than a packet; not sent", units);
        return;
    }
    std::vector<uint8_t> storage(kChatTextOverhead + 2 * units);
    OutPacket packet(storage.data(), static_cast<uint32_t>(storage.size()));
    BuildChatTextPacket(packet, ClientLanguageCode, text);
    SendPacket(packet);
}

void HandleChatMessage(uint16_t type, const char* language, std::u16string_view first, std::u16string_view second) {
    if (IsNoticeType(type)) {
        ShowChatNotice(type + kNoticeCodeOffset, first, second, language);
        return;
    }
    switch (type) {
        case 37:
            ShowSpokenMessage(language, first, second);
            return;
        case 39:
            if (IsChatGumpOpen()) MarkChatGumpActivity();
            return;
        case 1000:
            AddChatChannel(first);
            return;
        case 1001:
            RemoveChatChannel(first);
            return;
        case 1005:
            RejoinSavedChatChannel();
            return;
        case 1009: {
            // A join opens the chat window where the player last had it. The join that answers the world
            // entry's rejoin opens it behind the windows the desktop layout brought back (which keeps no
            // window's depth): a paperdoll the player left over it stays over it.
            const ChatWindowDepth depth =
                TakeChatRejoinAnswer() ? ChatWindowDepth::BehindOpenWindows : ChatWindowDepth::Front;
            OnChatChannelJoined(first);
            OpenChatGump(depth);
            ShowChatGumpChannel(ChatChannelName.c_str());
            return;
        }
        case 1012:
            // The chat window's channel line follows: the player is in no channel now.
            OnChatChannelLeft(first);
            ShowChatGumpChannel(ChatChannelName.c_str());
            return;
        case 1013:
        case 1014:
            TakeChatRejoinAnswer();  // a refused rejoin is answered too
            ShowChatNotice(type == 1013 ? kChannelFullNotice : kChannelRefusedNotice, first, u"", language);
            CloseChannelSelectGump();
            return;
        default:
            return;
    }
}

void HandleChatText(const char* language, std::u16string_view text) {
    if (IsChatGumpOpen()) ShowChatLine(std::u16string(text), language);
}
