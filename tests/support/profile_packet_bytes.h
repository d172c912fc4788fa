// Packet bytes of the character profile display (0xB8) as a server writes it, for tests, the fuzz target and
// the local test shard.
#pragma once

#include <cstdint>
#include <string>

#include "support/packet_bytes.h"

namespace TestSupport {

/// Big-endian UTF-16 units, each ended by a 0 unit unless `terminated` is false.
inline void PutProfileText(Bytes& b, const std::u16string& text, bool terminated = true) {
    for (char16_t unit : text) Put16(b, static_cast<uint16_t>(unit));
    if (terminated) Put16(b, 0);
}

/// 0xB8 to the client: u32 serial, the 8-bit title and its 0 byte, the lower text and the profile text.
inline Bytes ProfileDisplayPacket(uint32_t serial, const std::string& title, const std::u16string& lowerText,
                                  const std::u16string& text) {
    Bytes b = {0xB8, 0, 0};
    Put32(b, serial);
    for (char c : title) b.push_back(static_cast<uint8_t>(c));
    b.push_back(0);
    PutProfileText(b, lowerText);
    PutProfileText(b, text);
    return Close(b);
}

}  // namespace TestSupport
