// Requests of walking: their builders.
#include "net/movement_requests.h"

namespace {

// Writes four small packets field by field, in wire order. PacketBegin must come first because it
// resets the packet's overflow flag and write position; a write that does not fit sets that flag,
// and SendPacket then refuses the packet.
constexpr uint8_t kWalkRequestId = 0x02;
constexpr uint8_t kWalkAnswerId = 0x22;
constexpr uint8_t kClockReportId = 0xF1;
constexpr uint8_t kGeneralInformationId = 0xBF;
constexpr uint16_t kSteerSubCommand = 0x33;

}  // namespace

void BuildWalkRequestPacket(OutPacket& packet, uint8_t direction, uint8_t sequence, uint32_t key) {
    PacketBegin(packet, kWalkRequestId);
    PacketWriteU8(packet, direction);
    PacketWriteU8(packet, sequence);
    PacketWriteU32(packet, key);
}

void BuildPacket22(OutPacket& packet, uint8_t sequence, uint8_t notoriety) {
    PacketBegin(packet, kWalkAnswerId);
    PacketWriteU8(packet, sequence);
    PacketWriteU8(packet, notoriety);
}

void BuildPacketF1(OutPacket& packet, uint64_t movementClock) {
    PacketBegin(packet, kClockReportId);
    PacketWriteU64(packet, movementClock);
}

void BuildSteerMultiPacket(OutPacket& packet, uint32_t playerSerial, uint8_t direction, uint8_t speed) {
    PacketBegin(packet, kGeneralInformationId);
    // The sub-command leads the body, ahead of the fields that belong to it.
    PacketWriteU16(packet, kSteerSubCommand);
    PacketWriteU32(packet, playerSerial);
    PacketWriteU8(packet, direction);
    // The same direction fills both bytes, so callers cannot set them apart.
    PacketWriteU8(packet, direction);
    PacketWriteU8(packet, speed);
}
