// The channel chat packets the server sends.
#include "net/handlers/chat_handlers.h"

#include "chat/channel_chat.h"
#include "net/packet_reader.h"

std::u16string ReadChatString(PacketReader& reader) {
    // The whole string is read, so the next one starts after its end even when this one is cut.
    std::u16string text;
    while (reader.Remaining() >= 2) {
        const uint16_t unit = reader.U16();
        if (unit == 0) break;
        if (text.size() < kMaxChatStringUnits) text.push_back(static_cast<char16_t>(unit));
    }
    return text;
}

void HandleChatMessagePacket(PacketView packet) {
    PacketReader reader(packet);
    const uint16_t type = reader.U16();
    char language[5] = {};
    reader.Bytes(language, 4);
    if (!reader.Ok()) return;
    const std::u16string first = ReadChatString(reader);
    const std::u16string second = ReadChatString(reader);
    HandleChatMessage(type, language, first, second);
}

void HandleChatTextPacket(PacketView packet) {
    PacketReader reader(packet);
    char language[5] = {};
    reader.Bytes(language, 4);
    reader.U16();
    if (!reader.Ok()) return;
    const std::u16string text = ReadChatString(reader);
    HandleChatText(language, text);
}

void HandleChatNamePacket(PacketView packet) {
    PacketReader reader(packet);
    reader.U8();
}
