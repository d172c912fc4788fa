// The character profile's request and update packets.
#include "net/profile_requests.h"

#include <algorithm>

namespace {

// Builds the two forms of the profile packet, told apart by the mode byte: a request ends after
// the serial, an update goes on with the text.
constexpr uint8_t kProfileId = 0xB8;
constexpr uint8_t kRequestMode = 0;
constexpr uint8_t kUpdateMode = 1;
constexpr uint16_t kUpdateKind = 1;

}  // namespace

void BuildProfileRequestPacket(OutPacket& packet, uint32_t serial) {
    PacketBegin(packet, kProfileId);
    PacketWriteU8(packet, kRequestMode);
    PacketWriteU32(packet, serial);
}

void BuildProfileUpdatePacket(OutPacket& packet, const std::u16string& text, uint32_t serial) {
    // Limited before the cast, since 65537 units narrowed first would become 1. The written count
    // also bounds the loop; no 0 unit follows.
    const auto units = static_cast<uint16_t>(std::min<size_t>(text.size(), kProfileTextMaxUnits));
    PacketBegin(packet, kProfileId);
    PacketWriteU8(packet, kUpdateMode);
    PacketWriteU32(packet, serial);
    PacketWriteU16(packet, kUpdateKind);
    PacketWriteU16(packet, units);
    for (uint16_t i = 0; i < units; ++i) PacketWriteU16(packet, static_cast<uint16_t>(text[i]));
}
