// The secure trade request's builder.
#include "net/trade_request.h"

// Starts packet 0x6F and appends its fields in wire order, so the calls must keep their sequence;
// the action decides what the two values mean.
void BuildTradePacket(OutPacket& packet, TradeAction action, uint32_t containerSerial, uint32_t first,
                      uint32_t second) {
    PacketBegin(packet, 0x6F);
    PacketWriteU8(packet, static_cast<uint8_t>(action));
    PacketWriteU32(packet, containerSerial);
    PacketWriteU32(packet, first);
    PacketWriteU32(packet, second);
    PacketWriteU8(packet, 0);
}
