// Test-side Huffman encoder: turns packets into the bytes a game server sends, from the client's own code table.
#include "support/huffman_encoder.h"

#include "net/huffman.h"

namespace TestSupport {

void HuffmanEncodeAppend(std::span<const uint8_t> packet, std::vector<uint8_t>& out, uint8_t filler) {
    uint32_t pending = 0;  // bits not yet written, right-aligned
    int pendingCount = 0;
    auto put = [&](const HuffmanCode& code) {
        pending = (pending << code.bitCount) | code.code;
        pendingCount += code.bitCount;
        while (pendingCount >= 8) {
            pendingCount -= 8;
            out.push_back(static_cast<uint8_t>(pending >> pendingCount));
        }
        pending &= (1u << pendingCount) - 1;
    };
    for (uint8_t byte : packet) put(HuffmanCodeTable[byte]);
    put(HuffmanCodeTable[kHuffmanEndOfPacket]);
    if (pendingCount != 0) {
        const int fillCount = 8 - pendingCount;
        const uint32_t fill = filler & ((1u << fillCount) - 1);
        out.push_back(static_cast<uint8_t>((pending << fillCount) | fill));
    }
}

std::vector<uint8_t> HuffmanEncodePacket(std::span<const uint8_t> packet, uint8_t filler) {
    std::vector<uint8_t> out;
    HuffmanEncodeAppend(packet, out, filler);
    return out;
}

}  // namespace TestSupport
