// Fuzz target: the server gump's compressed blocks and packed text lines.
//
// Input: bytes 0-3 a line count (big-endian), byte 4 the mode, the rest the payload. Mode bit 0 clear: the
// payload is a block as it came (size and zlib stream). Bit 0 set: the harness deflates the payload into a
// block that declares its true size, or, with bit 1 set, the size in the payload's first 4 bytes (the rest
// is deflated). The inflated bytes (or, when the block does not inflate, the payload) are read as lines.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "fuzz_folder.h"
#include "net/gump_blocks.h"

namespace {

uint32_t BigEndian32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

std::vector<uint8_t> Deflate(uint32_t declared, std::span<const uint8_t> bytes) {
    std::vector<uint8_t> block = {static_cast<uint8_t>(declared >> 24), static_cast<uint8_t>(declared >> 16),
                                  static_cast<uint8_t>(declared >> 8), static_cast<uint8_t>(declared)};
    uLongf packed = compressBound(static_cast<uLong>(bytes.size()));
    block.resize(4 + packed);
    if (compress(block.data() + 4, &packed, bytes.data(), static_cast<uLong>(bytes.size())) != Z_OK) std::abort();
    block.resize(4 + packed);
    return block;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-gump-blocks");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    const uint32_t count = BigEndian32(data);
    const uint8_t mode = data[4];
    std::span<const uint8_t> payload(data + 5, size - 5);

    std::vector<uint8_t> block(payload.begin(), payload.end());
    bool mustInflate = false;
    if ((mode & 1) != 0) {
        if ((mode & 2) != 0 && payload.size() >= 4) {
            const uint32_t declared = BigEndian32(payload.data());
            block = Deflate(declared, payload.subspan(4));
        } else {
            block = Deflate(static_cast<uint32_t>(payload.size()), payload);
            mustInflate = true;
        }
    }

    std::vector<uint8_t> inflated;
    const bool ok = InflateGumpBlock(block, inflated);
    if (!ok && !inflated.empty()) std::abort();
    if (inflated.size() > kMostInflatedGumpBlock) std::abort();
    // A block the harness deflated with its true size inflates back to the payload.
    if (mustInflate && (!ok || inflated.size() != payload.size() ||
                        !std::equal(inflated.begin(), inflated.end(), payload.begin()))) {
        std::abort();
    }

    const std::span<const uint8_t> lineBytes = ok ? std::span<const uint8_t>(inflated) : payload;
    std::vector<std::u16string> lines;
    if (ReadGumpTextLines(lineBytes, count, lines)) {
        if (lines.size() != count) std::abort();
        size_t units = 0;
        for (const std::u16string& line : lines) units += line.size();
        if (2 * (lines.size() + units) > lineBytes.size()) std::abort();
    } else if (!lines.empty()) {
        std::abort();
    }
    return 0;
}
