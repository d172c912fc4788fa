// The key-frame compression of Zk movies.
#include "audio/zk_lz.h"

std::optional<size_t> ZkDecompressLz(std::span<const uint8_t> input, std::span<uint8_t> output) {
    size_t in = 0;
    const size_t inSize = input.size();
    // The header: two bytes (five when bit 0 of the first is set), then the unpacked size, big-endian.
    if (inSize < 2) return std::nullopt;
    const size_t headerBytes = (input[0] & 1) ? 5 : 2;
    if (inSize - in < headerBytes + 3) return std::nullopt;
    in += headerBytes;
    const size_t unpacked = (size_t{input[in]} << 16) | (size_t{input[in + 1]} << 8) | input[in + 2];
    in += 3;
    if (unpacked > output.size()) return std::nullopt;

    size_t out = 0;
    for (;;) {
        if (in >= inSize) return std::nullopt;  // no end command
        const uint8_t b0 = input[in];
        size_t literals = 0;
        size_t count = 0;
        size_t distance = 0;
        bool last = false;
        if (b0 < 0x80) {
            if (inSize - in < 2) return std::nullopt;
            const uint8_t b1 = input[in + 1];
            in += 2;
            literals = b0 & 3;
            count = ((b0 >> 2) & 7) + 3;
            distance = ((b0 >> 5) & 3) * 256 + b1 + 1;
        } else if (b0 < 0xC0) {
            if (inSize - in < 3) return std::nullopt;
            const uint8_t b1 = input[in + 1];
            const uint8_t b2 = input[in + 2];
            in += 3;
            literals = b1 >> 6;
            count = (b0 & 0x3F) + 4;
            distance = (b1 & 0x3F) * 256 + b2 + 1;
        } else if (b0 < 0xE0) {
            if (inSize - in < 4) return std::nullopt;
            const uint8_t b1 = input[in + 1];
            const uint8_t b2 = input[in + 2];
            const uint8_t b3 = input[in + 3];
            in += 4;
            literals = b0 & 3;
            count = ((b0 >> 2) & 3) * 256 + b3 + 5;
            distance = ((b0 >> 4) & 1) * 65536 + b1 * 256 + b2 + 1;
        } else if (b0 < 0xFC) {
            in += 1;
            literals = ((b0 & 0x1F) + 1) * 4;
        } else {
            in += 1;
            literals = b0 & 3;
            last = true;
        }
        // Literals first, then the copy from earlier output, byte by byte so that an overlapping copy
        // repeats what it has just written.
        if (literals > inSize - in || literals > unpacked - out) return std::nullopt;
        for (size_t i = 0; i < literals; ++i) output[out++] = input[in++];
        if (count > 0) {
            if (distance > out || count > unpacked - out) return std::nullopt;
            for (size_t i = 0; i < count; ++i, ++out) output[out] = output[out - distance];
        }
        if (last) return out == unpacked ? std::optional<size_t>(unpacked) : std::nullopt;
    }
}
