// Server gump packets and the gump reply, as a server writes and reads them.
#include "support/gump_wire.h"

#include <zlib.h>

#include "net/packet_reader.h"

namespace TestSupport {

// Builds server gump packets in a plain and a compressed form, and reads the client's reply back
// into fields. Both forms start from `ServerGumpFields` and share this line packing, where each
// line is its length in units followed by the units; the compressed form runs the layout and the
// packed lines through `CompressGumpBlock` first. `ReadGumpReply` goes the other way and gives
// nothing for a packet that does not hold together.
Bytes PackGumpLines(const std::vector<std::u16string>& lines) {
    Bytes b;
    for (const std::u16string& line : lines) {
        Put16(b, static_cast<uint16_t>(line.size()));
        for (char16_t unit : line) Put16(b, unit);
    }
    return b;
}

// A block is the unpacked size followed by the zlib stream; empty input gives the size alone, with
// no stream.
Bytes CompressGumpBlock(std::span<const uint8_t> bytes) {
    Bytes b;
    Put32(b, static_cast<uint32_t>(bytes.size()));
    if (bytes.empty()) return b;
    uLongf packed = compressBound(static_cast<uLong>(bytes.size()));
    Bytes stream(packed);
    // `packed` goes in as the room available and comes back as the bytes used, so only that part
    // of `stream` is kept. On failure the result lacks even the size word.
    if (compress(stream.data(), &packed, bytes.data(), static_cast<uLong>(bytes.size())) != Z_OK) return {};
    b.insert(b.end(), stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(packed));
    return b;
}

Bytes ServerGumpPacket(const ServerGumpFields& fields) {
    Bytes b = {0xB0, 0, 0};
    Put32(b, fields.serial);
    Put32(b, fields.gumpId);
    Put32(b, fields.x);
    Put32(b, fields.y);
    Put16(b, static_cast<uint16_t>(fields.layout.size()));
    b.insert(b.end(), fields.layout.begin(), fields.layout.end());
    // A set `lineCount` is written instead of the real number, so a test can announce more or
    // fewer lines than follow.
    Put16(b, static_cast<uint16_t>(fields.lineCount.value_or(static_cast<uint32_t>(fields.lines.size()))));
    const Bytes lines = PackGumpLines(fields.lines);
    b.insert(b.end(), lines.begin(), lines.end());
    return Close(b);
}

// Takes ready-made blocks, so a test can pass damaged ones. The length before each block counts
// the block's own size word: an empty text still announces 4 bytes.
Bytes CompressedServerGumpPacket(uint32_t serial, uint32_t gumpId, uint32_t x, uint32_t y,
                                 std::span<const uint8_t> layoutBlock, uint32_t lineCount,
                                 std::span<const uint8_t> lineBlock) {
    Bytes b = {0xDD, 0, 0};
    Put32(b, serial);
    Put32(b, gumpId);
    Put32(b, x);
    Put32(b, y);
    Put32(b, static_cast<uint32_t>(layoutBlock.size()));
    b.insert(b.end(), layoutBlock.begin(), layoutBlock.end());
    Put32(b, lineCount);
    Put32(b, static_cast<uint32_t>(lineBlock.size()));
    b.insert(b.end(), lineBlock.begin(), lineBlock.end());
    return Close(b);
}

Bytes CompressedServerGumpPacket(const ServerGumpFields& fields) {
    const Bytes layout = CompressGumpBlock(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(fields.layout.data()), fields.layout.size()));
    const Bytes lines = CompressGumpBlock(PackGumpLines(fields.lines));
    return CompressedServerGumpPacket(fields.serial, fields.gumpId, fields.x, fields.y, layout,
                                      fields.lineCount.value_or(static_cast<uint32_t>(fields.lines.size())), lines);
}

std::optional<GumpReply> ReadGumpReply(std::span<const uint8_t> packet) {
    // The size test guards the reads of bytes 1 and 2, which hold the whole packet's length, high
    // byte first: 01 17 means 279 bytes.
    if (packet.size() < 3 || packet[0] != 0xB1 || (packet[1] << 8 | packet[2]) != static_cast<int>(packet.size()))
        return std::nullopt;
    PacketReader in(PacketView{packet.data(), static_cast<uint32_t>(packet.size())});
    GumpReply reply;
    reply.serial = in.U32();
    reply.gumpId = in.U32();
    reply.button = in.U32();
    const uint32_t switches = in.U32();
    // The count comes from the packet, so the reader's state is tested each round; a huge count on
    // a short packet stops early.
    for (uint32_t i = 0; i < switches && in.Ok(); ++i) reply.switches.push_back(in.U32());
    const uint32_t entries = in.U32();
    for (uint32_t i = 0; i < entries && in.Ok(); ++i) {
        const uint16_t id = in.U16();
        const uint16_t length = in.U16();
        std::u16string text;
        for (uint16_t u = 0; u < length && in.Ok(); ++u) text.push_back(static_cast<char16_t>(in.U16()));
        reply.entries.emplace_back(id, std::move(text));
    }
    // Bytes left after the last entry make the whole reply invalid.
    if (!in.AtEnd()) return std::nullopt;
    return reply;
}

// Meant for ASCII only: where char is signed, byte 0xE9 would become the unit 0xFFE9.
std::u16string AsciiUnits(std::string_view text) { return std::u16string(text.begin(), text.end()); }

std::string UnitsAscii(std::u16string_view text) {
    std::string out;
    for (char16_t unit : text) out.push_back(unit < 128 ? static_cast<char>(unit) : '?');
    return out;
}

}  // namespace TestSupport
