// Fuzz target: the channel chat packets (0xB2, 0xB3, 0xB5) through their handlers, with the chooser and the
// chat window opened and shut and logouts between them. Strings are drawn mostly from the characters the
// senders and messages are made of, so that serials, tags and braces come up. After every step the channels
// are distinct, the current channel holds at most 63 units, and the recent speakers are at most 25, one per
// serial, none 0 or the player.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <set>
#include <vector>

#include "base/files/file_manager.h"
#include "chat/chat_state.h"
#include "chat/channel_select_gump.h"
#include "chat/chat_gump.h"
#include "fuzz_folder.h"
#include "fuzz_input.h"
#include "net/handlers/chat_handlers.h"
#include "world/player.h"

namespace {

constexpr uint32_t kPlayerSerial = 4660;
constexpr uint16_t kTypes[] = {7, 8, 11, 13, 16, 24, 25, 26, 31, 32, 33, 34, 37, 39, 41, 1000, 1001, 1005,
                               1009, 1012, 1013, 1014};
constexpr char16_t kAlphabet[] = {0, u'0', u'1', u'4', u'6', u'9', u'<', u'>', u'{', u'}', u' ', u'A', u'a', u'G',
                                  u'%', u'2', 0x00E9};

void PutUnit(std::vector<uint8_t>& packet, uint16_t unit) {
    packet.push_back(static_cast<uint8_t>(unit >> 8));
    packet.push_back(static_cast<uint8_t>(unit));
}

/// Units from the alphabet (0 among them, ending a string) or, now and then, any unit; sometimes an odd byte.
void PutText(std::vector<uint8_t>& packet, FuzzInput& in) {
    const size_t units = in.U8();
    for (size_t i = 0; i < units && in.More(); ++i) {
        const uint8_t pick = in.U8();
        PutUnit(packet, pick < 0xF0 ? kAlphabet[pick % std::size(kAlphabet)] : in.U16());
    }
    if (in.U8() == 0xFF) packet.push_back(in.U8());
}

void Close(std::vector<uint8_t>& packet) {
    packet[1] = static_cast<uint8_t>(packet.size() >> 8);
    packet[2] = static_cast<uint8_t>(packet.size());
}

PacketView View(const std::vector<uint8_t>& packet) { return {packet.data(), static_cast<uint32_t>(packet.size())}; }

void CheckInvariants() {
    const std::set<std::u16string> channels(ChatChannelList.begin(), ChatChannelList.end());
    if (channels.size() != ChatChannelList.size()) std::abort();
    if (ChatChannelName.size() > kMaxChatChannelNameUnits) std::abort();
    if (RecentChatSpeakers.size() > kMaxRecentChatSpeakers) std::abort();
    std::set<uint32_t> serials;
    for (const ChatSpeaker& speaker : RecentChatSpeakers) {
        if (speaker.serial == 0 || speaker.serial == kPlayerSerial || !serials.insert(speaker.serial).second)
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-chat-packets");
    FileManager::init();
    CreatePlayerObject(kPlayerSerial);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    ResetChatState();
    ChatChannelName.clear();
    ChatSavedChannel = "General";
    while (in.More()) {
        const uint8_t op = in.U8();
        std::vector<uint8_t> packet;
        switch (op % 5) {
            case 0:
            case 1: {
                const uint8_t pick = in.U8();
                const uint16_t type = pick < 0xE0 ? kTypes[pick % std::size(kTypes)] : in.U16BigEndian();
                packet = {0xB2, 0, 0, static_cast<uint8_t>(type >> 8), static_cast<uint8_t>(type), 'e', 'n', 'u', 0};
                PutText(packet, in);
                PutText(packet, in);
                Close(packet);
                HandleChatMessagePacket(View(packet));
                break;
            }
            case 2:
                packet = {0xB3, 0, 0, 'e', 'n', 'u', 0, 0, 0};
                PutText(packet, in);
                Close(packet);
                HandleChatTextPacket(View(packet));
                break;
            case 3:
                // Short packets, of any id the handlers take, cut anywhere.
                packet = {static_cast<uint8_t>(0xB2 + in.U8() % 4)};
                for (size_t n = in.U8() % 12; n > 0; --n) packet.push_back(in.U8());
                if (packet[0] == 0xB4) packet.resize(1);
                if (packet[0] == 0xB2) HandleChatMessagePacket(View(packet));
                if (packet[0] == 0xB3) HandleChatTextPacket(View(packet));
                if (packet[0] == 0xB5) HandleChatNamePacket(View(packet));
                break;
            default:
                switch (in.U8() % 5) {
                    case 0: CreateChannelSelectGump(50, 50, 350, 400); break;
                    case 1: CloseChannelSelectGump(); break;
                    case 2: CreateChatGump(0, 0, 300, 300, u"Chat"); break;
                    case 3: CloseChatGump(); break;
                    default: ResetChatState(); break;
                }
                break;
        }
        CheckInvariants();
    }
    CloseChannelSelectGump();
    CloseChatGump();
    return 0;
}
