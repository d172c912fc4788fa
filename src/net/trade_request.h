// The secure trade request (0x6F sent): cancel, accept state and the currency offer.
#pragma once

#include <cstdint>

#include "net/packet_codec.h"

/// What the player asks of a secure trade.
enum class TradeAction : uint8_t {
    Cancel = 1,  ///< both values 0
    Accept = 2,  ///< first value 1 to accept, 0 to withdraw; second 0
    Offer = 3,   ///< gold, then platinum
};

/// 0x6F (variable, 17 bytes): u8 action, u32 the player's trade container, u32 first value, u32 second
/// value, u8 0 (no name follows). The caller sends it with `SendPacket`.
void BuildTradePacket(OutPacket& packet, TradeAction action, uint32_t containerSerial, uint32_t first,
                      uint32_t second);
