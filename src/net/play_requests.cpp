// Requests of play: their builders.
#include "net/play_requests.h"

#include <cstring>

namespace {

// Builds three small play requests in the caller's packet; SendTextCommand also sends its own,
// from a stack buffer of this many bytes.
constexpr uint32_t kMostTextCommandPacket = 4096;

}  // namespace

void BuildActionRequestPacket(OutPacket& packet, uint8_t type, const char* text, uint32_t length) {
    PacketBegin(packet, 0x12);
    PacketWriteU8(packet, type);
    // With a null text the type byte stands alone and `length` is ignored.
    if (text != nullptr) PacketWriteBytes(packet, text, length);
}

void BuildWarModePacket(OutPacket& packet, uint8_t warFlag, const uint8_t settings[3]) {
    PacketBegin(packet, 0x72);
    PacketWriteU8(packet, warFlag);
    PacketWriteBytes(packet, settings, 3);
}

void BuildUpdateRangePacket(OutPacket& packet, uint8_t range) {
    PacketBegin(packet, 0xC8);
    PacketWriteU8(packet, range);
}

void SendTextCommand(uint8_t type, const char* text) {
    if (text == nullptr) text = "";
    PacketBuffer<kMostTextCommandPacket> packet;
    // The + 1 takes in the NUL: "ab" gives 3 bytes, a null text 1.
    BuildActionRequestPacket(packet, type, text, static_cast<uint32_t>(std::strlen(text) + 1));
    SendPacket(packet);
}
