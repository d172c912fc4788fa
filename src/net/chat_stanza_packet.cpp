// Packet 0xF9's builder.
#include "net/chat_stanza_packet.h"

#include <algorithm>

void BuildChatStanzaPacket(OutPacket& packet, const char* text, uint32_t length, uint8_t kind) {
    PacketBegin(packet, 0xF9);
    PacketWriteU8(packet, kind);
    if (text == nullptr) length = 0;
    const uint32_t taken = std::min(length, kStanzaTextLimit);
    if (taken > 0) PacketWriteBytes(packet, text, taken);
    PacketWriteU8(packet, 0);
}
