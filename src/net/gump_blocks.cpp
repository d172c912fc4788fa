// Server gump blocks: inflation with a bounded declared size, and the packed text lines.
#include "net/gump_blocks.h"

#include <zlib.h>

namespace {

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
    out.resize(declared);
    uLongf produced = declared;
    // A declared size of 0 still gets a valid destination; zlib then reports the buffer error.
    uint8_t spare = 0;
    Bytef* destination = declared != 0 ? out.data() : &spare;
    const int result = uncompress(destination, &produced, block.data() + 4, static_cast<uLong>(block.size() - 4));
    if (result != Z_OK) {
        out.clear();
        return false;
    }
    out.resize(produced);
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
