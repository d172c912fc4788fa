// The moving multi step packet.
#include "net/handlers/moving_multi_handlers.h"

#include <vector>

#include "net/packet_reader.h"
#include "world/multi_move.h"

namespace {
/// Bytes of one carried record: u32 serial, u16 x, u16 y, u16 z.
constexpr uint32_t kCarriedRecordBytes = 10;
}  // namespace

void HandleMovingMultiPacket(PacketView packet) {
    PacketReader reader(packet);
    const uint32_t serial = reader.U32();
    const uint8_t speed = reader.U8();
    const uint8_t facing = reader.U8();
    const uint8_t direction = reader.U8();
    const uint16_t x = reader.U16();
    const uint16_t y = reader.U16();
    const int16_t z = reader.S16();
    const uint16_t count = reader.U16();
    // The count is checked against the bytes left after the fixed fields, before any memory is
    // reserved for it. With 35 bytes left three records fit, so a count of 4 drops the packet;
    // bytes beyond the last record are ignored.
    if (!reader.Ok() || count > reader.Remaining() / kCarriedRecordBytes) return;
    std::vector<CarriedObject> carried;
    carried.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        CarriedObject record;
        record.serial = reader.U32();
        record.x = reader.U16();
        record.y = reader.U16();
        record.z = reader.S16();
        carried.push_back(record);
    }
    if (!reader.Ok()) return;
    // Direction goes in before facing, the reverse of the packet's order. A count of 0 still moves
    // the multi, with an empty list.
    GetMultiMoveManager().OnMultiMovePacket(serial, speed, direction, facing, x, y, z, carried);
}
