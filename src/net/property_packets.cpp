// Builders of the property-list and context-menu requests.
#include "net/property_packets.h"

#include <algorithm>

namespace {

// Builds four requests in a caller's packet. The list request has its own packet id, while the
// three single-object requests share one id and differ by the sub-command written right after the
// header.
constexpr uint8_t kGeneralInformationId = 0xBF;
constexpr uint8_t kPropertyListId = 0xD6;
constexpr uint16_t kPropertyRequest = 0x10;
constexpr uint16_t kContextMenuRequest = 0x13;
constexpr uint16_t kContextMenuChoice = 0x15;

void BeginGeneralRequest(OutPacket& packet, uint16_t subCommand) {
    PacketBegin(packet, kGeneralInformationId);
    PacketWriteU16(packet, subCommand);
}

}  // namespace

void BuildPropertyListRequestPacket(OutPacket& packet, std::span<const uint32_t> serials) {
    PacketBegin(packet, kPropertyListId);
    // Serials past the limit are dropped without a sign to the caller: of 20 given, the first 15
    // are written. An empty span leaves a packet with no serials.
    const size_t count = std::min<size_t>(serials.size(), kMostPropertyRequestSerials);
    for (size_t i = 0; i < count; ++i) PacketWriteU32(packet, serials[i]);
}

void BuildPropertyRequestPacket(OutPacket& packet, uint32_t serial) {
    // The 9 bytes are a 3-byte header, the 2-byte sub-command and the 4-byte serial.
    BeginGeneralRequest(packet, kPropertyRequest);
    PacketWriteU32(packet, serial);
}

void BuildContextMenuRequestPacket(OutPacket& packet, uint32_t serial) {
    BeginGeneralRequest(packet, kContextMenuRequest);
    PacketWriteU32(packet, serial);
}

void BuildContextMenuChoicePacket(OutPacket& packet, uint32_t serial, uint16_t tag) {
    BeginGeneralRequest(packet, kContextMenuChoice);
    PacketWriteU32(packet, serial);
    PacketWriteU16(packet, tag);
}
