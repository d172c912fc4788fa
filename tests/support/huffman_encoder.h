// Test-side Huffman encoder: turns packets into the bytes a game server sends, from the protocol's own
// listing of the code words (kept here, apart from the client's table, so that a changed code shows).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace TestSupport {

/// A code word as the protocol lists it: the lowest `bitCount` bits of `code`, sent most significant first.
struct ListedHuffmanCode {
    uint8_t bitCount;
    uint16_t code;
};
/// Symbols 0x00-0xFF, then the end of packet (256).
inline constexpr int kListedHuffmanSymbols = 257;
extern const ListedHuffmanCode kListedHuffmanCodes[kListedHuffmanSymbols];

/// Appends one packet's code words, the end-of-packet code and the filler that completes the last byte. The
/// filler bits are the low bits of `filler` (a receiver must skip whatever they are).
void HuffmanEncodeAppend(std::span<const uint8_t> packet, std::vector<uint8_t>& out, uint8_t filler = 0);

/// One packet encoded on its own.
std::vector<uint8_t> HuffmanEncodePacket(std::span<const uint8_t> packet, uint8_t filler = 0);

}  // namespace TestSupport
