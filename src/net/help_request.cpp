// The object help request packet.
#include "net/help_request.h"

// Writes the help request in wire order; the loop stops at the terminator, so "EN" is sent as E,
// N, 0.
void BuildHelpRequestPacket(OutPacket& packet, uint32_t serial, uint8_t value, const char* languageCode) {
    PacketBegin(packet, 0xB6);
    PacketWriteU32(packet, serial);
    PacketWriteU8(packet, value);
    uint8_t code[3] = {0, 0, 0};
    for (int i = 0; i < 3 && languageCode != nullptr && languageCode[i] != '\0'; ++i)
        code[i] = static_cast<uint8_t>(languageCode[i]);
    PacketWriteBytes(packet, code, 3);
}
