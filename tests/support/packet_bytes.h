// Packet bytes as a server writes them, for tests: big-endian fields, fixed-width texts, variable lengths.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/packet_codec.h"

namespace TestSupport {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}

inline void Put32(Bytes& b, uint32_t v) {
    Put16(b, static_cast<uint16_t>(v >> 16));
    Put16(b, static_cast<uint16_t>(v));
}

/// An IPv4 address (host order) as a shard list entry carries it: the four bytes low byte first, so that
/// 127.0.0.1 goes out as 01 00 00 7F.
inline void PutShardAddress(Bytes& b, uint32_t address) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(address >> (8 * i)));
}

/// The text in a field of exactly width bytes, zero-padded or cut.
inline void PutText(Bytes& b, const std::string& text, size_t width) {
    for (size_t i = 0; i < width; ++i) b.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

/// Sets a variable packet's length field (bytes 1-2) to its size.
inline Bytes& Close(Bytes& b) {
    b[1] = static_cast<uint8_t>(b.size() >> 8);
    b[2] = static_cast<uint8_t>(b.size());
    return b;
}

inline PacketView View(const Bytes& b) { return {b.data(), static_cast<uint32_t>(b.size())}; }

}  // namespace TestSupport
