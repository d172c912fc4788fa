// Server gump packets as a server writes them (0xB0 plain, 0xDD compressed) and the client's gump reply
// (0xB1) as a server reads it; shared by the tests, the fuzz seeds' writer and the local test shard.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/packet_bytes.h"

namespace TestSupport {

/// What a server gump packet carries. `lineCount`, when set, is sent instead of the number of lines.
struct ServerGumpFields {
    uint32_t serial = 0;
    uint32_t gumpId = 0;
    uint32_t x = 0;
    uint32_t y = 0;
    std::string layout;
    std::vector<std::u16string> lines;
    std::optional<uint32_t> lineCount;
};

/// The lines as both packets pack them: per line a u16 unit count and the units, big-endian.
Bytes PackGumpLines(const std::vector<std::u16string>& lines);
/// A compressed block: the big-endian size of the bytes, then their zlib stream; empty bytes give the
/// 4-byte size alone.
Bytes CompressGumpBlock(std::span<const uint8_t> bytes);
/// 0xB0: the layout with a u16 length, a u16 line count, the packed lines.
Bytes ServerGumpPacket(const ServerGumpFields& fields);
/// 0xDD: the compressed layout block with a u32 length, the u32 line count, the compressed line block with
/// a u32 length.
Bytes CompressedServerGumpPacket(const ServerGumpFields& fields);
/// 0xDD around blocks given as they are (for blocks that do not inflate or lie about their size).
Bytes CompressedServerGumpPacket(uint32_t serial, uint32_t gumpId, uint32_t x, uint32_t y,
                                 std::span<const uint8_t> layoutBlock, uint32_t lineCount,
                                 std::span<const uint8_t> lineBlock);

/// The gump reply as the client sends it.
struct GumpReply {
    uint32_t serial = 0;
    uint32_t gumpId = 0;
    uint32_t button = 0;
    std::vector<uint32_t> switches;
    std::vector<std::pair<uint16_t, std::u16string>> entries;
};
/// Reads a whole 0xB1 packet (id, length, body); nullopt when it is not one, its length field is not its
/// size, a count runs past the packet or bytes are left over.
std::optional<GumpReply> ReadGumpReply(std::span<const uint8_t> packet);

/// ASCII text as UTF-16 units.
std::u16string AsciiUnits(std::string_view text);
/// UTF-16 units below 128 as ASCII, others as '?'.
std::string UnitsAscii(std::u16string_view text);

}  // namespace TestSupport
