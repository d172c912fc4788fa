// Test-side Huffman encoder: turns packets into the bytes a game server sends, from the client's own code table.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace TestSupport {

/// Appends one packet's code words, the end-of-packet code and the filler that completes the last byte. The
/// filler bits are the low bits of `filler` (a receiver must skip whatever they are).
void HuffmanEncodeAppend(std::span<const uint8_t> packet, std::vector<uint8_t>& out, uint8_t filler = 0);

/// One packet encoded on its own.
std::vector<uint8_t> HuffmanEncodePacket(std::span<const uint8_t> packet, uint8_t filler = 0);

}  // namespace TestSupport
