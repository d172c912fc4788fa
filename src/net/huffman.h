// The game link's Huffman code: the code table, the decode tree, and the decoders of received bytes.
#pragma once

#include <cstdint>

// Each byte of a packet on the game link is one code word, sent most significant bit first, and each packet
// ends with the end-of-packet code (the four bits 1101); the rest of that byte is filler. The framer
// (net/packet_framer.h) keeps the per-connection decode state (the bit position in its receive buffer and the
// decode buffer) and calls HuffmanDecodeFast; the tree walk is the reference that the fast decoder must match.

inline constexpr int kHuffmanSymbolCount = 257;
inline constexpr int kHuffmanEndOfPacket = 256;
inline constexpr int kHuffmanMaxBits = 11;

/// Code word of a symbol: the lowest `bitCount` bits of `code`.
struct HuffmanCode {
    uint8_t bitCount;
    uint16_t code;
};

/// The 257 code words in symbol order: the byte values 0x00-0xFF, then end of packet.
extern const HuffmanCode HuffmanCodeTable[kHuffmanSymbolCount];

/// A node of the decode tree: `value` is -1 for an inner node, else the symbol; children by bit 0 and bit 1.
struct HuffmanNode {
    int16_t value;
    int16_t child[2];
};

/// Builds the program's one decode tree from the table; later calls do nothing.
void BuildHuffmanTree();
/// The root of the decode tree (nodes index each other within the returned array); builds it when needed.
const HuffmanNode* HuffmanTree();

/// One decode call's input and output. The caller keeps `bitPosition` and `outputLength` between calls.
struct HuffmanStream {
    const uint8_t* input = nullptr;
    uint32_t inputLength = 0;  // bytes
    uint32_t bitPosition = 0;  // bit offset into input, most significant bit of each byte first
    uint8_t* output = nullptr;
    uint32_t outputCapacity = 0;
    uint32_t outputLength = 0;
};

enum class HuffmanStatus : uint8_t {
    EndOfPacket,  // one end-of-packet code read; bitPosition = the next byte boundary
    NeedInput,    // the input ran out; bitPosition = just after the last whole code word
    OutputFull,   // a byte symbol did not fit; bitPosition = just before its code word
};

// Serves tests: the reference the table decoder is checked against.
/// Decodes until one end-of-packet code, the end of the input, or a full output. A code word cut off at the
/// end of the input is decoded again from its start on the next call, with more input behind it.
/// The reference decoder: walks the tree bit by bit.
HuffmanStatus HuffmanDecodeTreeWalk(HuffmanStream& stream);
/// Same results, bit positions and output as HuffmanDecodeTreeWalk, from an 11-bit lookup table that often
/// yields two bytes at once. It may store a scratch byte just past the output length (always within the
/// capacity); only the bytes below outputLength are output.
HuffmanStatus HuffmanDecodeFast(HuffmanStream& stream);
