// The secure trade packet (0x6F) as a server writes it and as a server reads the client's, for tests and the
// local test shard.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "support/packet_bytes.h"

namespace TestSupport {

/// 0x6F from the server: u8 action, u32 first, u32 second, u32 third, u8 name flag and, with a name, 30
/// bytes of it (17 bytes without, 47 with).
inline Bytes SecureTradePacket(uint8_t action, uint32_t first, uint32_t second, uint32_t third,
                               const std::optional<std::string>& name = std::nullopt) {
    Bytes b = {0x6F, 0, 0, action};
    Put32(b, first);
    Put32(b, second);
    Put32(b, third);
    b.push_back(name ? 1 : 0);
    if (name) PutText(b, *name, 30);
    return Close(b);
}

/// 0x6F from the client, as read: action, container, two values; empty when the bytes are not one.
struct TradeRequest {
    uint8_t action = 0;
    uint32_t container = 0;
    uint32_t first = 0;
    uint32_t second = 0;
};
inline std::optional<TradeRequest> ReadTradeRequest(const uint8_t* bytes, size_t size) {
    if (size != 17 || bytes[0] != 0x6F || bytes[1] != 0 || bytes[2] != 17) return std::nullopt;
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(bytes[at]) << 24 | static_cast<uint32_t>(bytes[at + 1]) << 16 |
               static_cast<uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
    };
    return TradeRequest{bytes[3], u32(4), u32(8), u32(12)};
}

}  // namespace TestSupport
