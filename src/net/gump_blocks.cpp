// Server gump blocks: inflation with a bounded declared size, and the packed text lines.
#include "net/gump_blocks.h"

#include <zlib.h>

#include <algorithm>
#include <utility>

namespace {

/// How much more room each inflation step gets.
constexpr size_t kInflateStep = 16 * 1024;

uint32_t BigEndian32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

}  // namespace

bool InflateGumpBlock(std::span<const uint8_t> block, std::vector<uint8_t>& out) {
    out.clear();
    if (block.size() <= 4) return true;
    const uint32_t declared = BigEndian32(block.data());
    if (declared > kMostInflatedGumpBlock) return false;

    // The stream inflates in steps, so that memory follows what it really holds rather than what it
    // claims; it must end within the declared size, as a single inflation into a buffer of that size would.
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(block.data() + 4);
    stream.avail_in = static_cast<uInt>(block.size() - 4);
    int result = Z_OK;
    while (result == Z_OK) {
        const size_t have = out.size();
        const size_t room = std::min<size_t>(kInflateStep, declared - have);
        if (room == 0) {
            // Full: only the stream's end may follow.
            uint8_t probe = 0;
            stream.next_out = &probe;
            stream.avail_out = 1;
            result = inflate(&stream, Z_NO_FLUSH);
            if (stream.avail_out == 0) result = Z_BUF_ERROR;
            break;
        }
        out.resize(have + room);
        stream.next_out = out.data() + have;
        stream.avail_out = static_cast<uInt>(room);
        result = inflate(&stream, Z_NO_FLUSH);
        out.resize(have + room - stream.avail_out);
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END) {
        out.clear();
        return false;
    }
    return true;
}

bool ReadGumpTextLines(std::span<const uint8_t> bytes, uint32_t count, std::vector<std::u16string>& lines) {
    lines.clear();
    // Every record takes at least its 2-byte count.
    if (count > bytes.size() / 2) return false;
    size_t at = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (bytes.size() - at < 2) {
            lines.clear();
            return false;
        }
        const size_t units = static_cast<size_t>(bytes[at]) << 8 | bytes[at + 1];
        at += 2;
        if ((bytes.size() - at) / 2 < units) {
            lines.clear();
            return false;
        }
        std::u16string line;
        for (size_t u = 0; u < units; ++u) {
            const char16_t unit = static_cast<char16_t>(bytes[at + 2 * u] << 8 | bytes[at + 2 * u + 1]);
            if (unit == 0) break;
            line.push_back(unit);
        }
        at += 2 * units;
        lines.push_back(std::move(line));
    }
    return true;
}
