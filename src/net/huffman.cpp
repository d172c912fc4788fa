// The game link's Huffman code: the code table, the decode tree, and the decoders of received bytes.
#include "net/huffman.h"

#include <bit>
#include <cstring>

// The code is prefix-free and complete, with code words of 2 to 11 bits.
const HuffmanCode HuffmanCodeTable[kHuffmanSymbolCount] = {
    // 0x00-0x0F
    {2, 0x0}, {5, 0x1F}, {6, 0x22}, {7, 0x34}, {7, 0x75}, {6, 0x28}, {6, 0x3B}, {7, 0x32},
    {8, 0xE0}, {8, 0x62}, {7, 0x56}, {8, 0x79}, {9, 0x19D}, {8, 0x97}, {6, 0x2A}, {7, 0x57},
    // 0x10-0x1F
    {8, 0x71}, {8, 0x5B}, {9, 0x1CC}, {8, 0xA7}, {7, 0x25}, {7, 0x4F}, {8, 0x66}, {8, 0x7D},
    {9, 0x191}, {9, 0x1CE}, {7, 0x3F}, {9, 0x90}, {8, 0x59}, {8, 0x7B}, {8, 0x91}, {8, 0xC6},
    // 0x20-0x2F
    {6, 0x2D}, {9, 0x186}, {8, 0x6F}, {9, 0x93}, {10, 0x1CC}, {8, 0x5A}, {10, 0x1AE}, {10, 0x1C0},
    {9, 0x148}, {9, 0x14A}, {9, 0x82}, {10, 0x19F}, {9, 0x171}, {9, 0x120}, {9, 0xE7}, {10, 0x1F3},
    // 0x30-0x3F
    {9, 0x14B}, {9, 0x100}, {9, 0x190}, {6, 0x13}, {9, 0x161}, {9, 0x125}, {9, 0x133}, {9, 0x195},
    {9, 0x173}, {9, 0x1CA}, {9, 0x86}, {9, 0x1E9}, {9, 0xDB}, {9, 0x1EC}, {9, 0x8B}, {9, 0x85},
    // 0x40-0x4F
    {5, 0xA}, {8, 0x96}, {8, 0x9C}, {9, 0x1C3}, {9, 0x19C}, {9, 0x8F}, {9, 0x18F}, {9, 0x91},
    {9, 0x87}, {9, 0xC6}, {9, 0x177}, {9, 0x89}, {9, 0xD6}, {9, 0x8C}, {9, 0x1EE}, {9, 0x1EB},
    // 0x50-0x5F
    {9, 0x84}, {9, 0x164}, {9, 0x175}, {9, 0x1CD}, {8, 0x5E}, {9, 0x88}, {9, 0x12B}, {9, 0x172},
    {9, 0x10A}, {9, 0x8D}, {9, 0x13A}, {9, 0x11C}, {10, 0x1E1}, {10, 0x1E0}, {9, 0x187}, {10, 0x1DC},
    // 0x60-0x6F
    {10, 0x1DF}, {7, 0x74}, {9, 0x19F}, {8, 0x8D}, {8, 0xE4}, {7, 0x79}, {9, 0xEA}, {9, 0xE1},
    {8, 0x40}, {7, 0x41}, {9, 0x10B}, {9, 0xB0}, {8, 0x6A}, {8, 0xC1}, {7, 0x71}, {7, 0x78},
    // 0x70-0x7F
    {8, 0xB1}, {9, 0x14C}, {7, 0x43}, {8, 0x76}, {7, 0x66}, {7, 0x4D}, {9, 0x8A}, {6, 0x2F},
    {8, 0xC9}, {9, 0xCE}, {9, 0x149}, {9, 0x160}, {10, 0x1BA}, {10, 0x19E}, {10, 0x39F}, {9, 0xE5},
    // 0x80-0x8F
    {9, 0x194}, {9, 0x184}, {9, 0x126}, {7, 0x30}, {8, 0x6C}, {9, 0x121}, {9, 0x1E8}, {10, 0x1C1},
    {10, 0x11D}, {10, 0x163}, {10, 0x385}, {10, 0x3DB}, {10, 0x17D}, {10, 0x106}, {10, 0x397}, {10, 0x24E},
    // 0x90-0x9F
    {7, 0x2E}, {8, 0x98}, {10, 0x33C}, {10, 0x32E}, {10, 0x1E9}, {9, 0xBF}, {10, 0x3DF}, {10, 0x1DD},
    {10, 0x32D}, {10, 0x2ED}, {10, 0x30B}, {10, 0x107}, {10, 0x2E8}, {10, 0x3DE}, {10, 0x125}, {10, 0x1E8},
    // 0xA0-0xAF
    {9, 0xE9}, {10, 0x1CD}, {10, 0x1B5}, {9, 0x165}, {10, 0x232}, {10, 0x2E1}, {11, 0x3AE}, {11, 0x3C6},
    {11, 0x3E2}, {10, 0x205}, {10, 0x29A}, {10, 0x248}, {10, 0x2CD}, {10, 0x23B}, {11, 0x3C5}, {10, 0x251},
    // 0xB0-0xBF
    {10, 0x2E9}, {10, 0x252}, {9, 0x1EA}, {11, 0x3A0}, {11, 0x391}, {10, 0x23C}, {11, 0x392}, {11, 0x3D5},
    {10, 0x233}, {10, 0x2CC}, {11, 0x390}, {10, 0x1BB}, {11, 0x3A1}, {11, 0x3C4}, {10, 0x211}, {10, 0x203},
    // 0xC0-0xCF
    {9, 0x12A}, {10, 0x231}, {11, 0x3E0}, {10, 0x29B}, {11, 0x3D7}, {10, 0x202}, {11, 0x3AD}, {10, 0x213},
    {10, 0x253}, {10, 0x32C}, {10, 0x23D}, {10, 0x23F}, {10, 0x32F}, {10, 0x11C}, {10, 0x384}, {10, 0x31C},
    // 0xD0-0xDF
    {10, 0x17C}, {10, 0x30A}, {10, 0x2E0}, {10, 0x276}, {10, 0x250}, {11, 0x3E3}, {10, 0x396}, {10, 0x18F},
    {10, 0x204}, {10, 0x206}, {10, 0x230}, {10, 0x265}, {10, 0x212}, {10, 0x23E}, {11, 0x3AC}, {11, 0x393},
    // 0xE0-0xEF
    {11, 0x3E1}, {10, 0x1DE}, {11, 0x3D6}, {10, 0x31D}, {11, 0x3E5}, {11, 0x3E4}, {10, 0x207}, {11, 0x3C7},
    {10, 0x277}, {11, 0x3D4}, {8, 0xC0}, {10, 0x162}, {10, 0x3DA}, {10, 0x124}, {10, 0x1B4}, {10, 0x264},
    // 0xF0-0xFF
    {10, 0x33D}, {10, 0x1D1}, {10, 0x1AF}, {10, 0x39E}, {10, 0x24F}, {11, 0x373}, {10, 0x249}, {11, 0x372},
    {9, 0x167}, {10, 0x210}, {10, 0x23A}, {10, 0x1B8}, {11, 0x3AF}, {10, 0x18E}, {10, 0x2EC}, {7, 0x62},
    // 256: end of packet
    {4, 0xD},
};

namespace {

constexpr int kMaxTreeNodes = 2 * kHuffmanSymbolCount - 1;

struct HuffmanTreeStorage {
    HuffmanNode nodes[kMaxTreeNodes];
    int count = 0;
};

// Each symbol walks its code from the most significant bit, creating inner nodes as needed; the last node
// gets the symbol. Node 0 is the root, so a child index of 0 means "no child yet".
HuffmanTreeStorage MakeTree() {
    HuffmanTreeStorage tree{};
    tree.nodes[0] = {-1, {0, 0}};
    tree.count = 1;
    for (int symbol = 0; symbol < kHuffmanSymbolCount; ++symbol) {
        const HuffmanCode code = HuffmanCodeTable[symbol];
        int node = 0;
        for (int bit = code.bitCount - 1; bit >= 0; --bit) {
            const int side = (code.code >> bit) & 1;
            if (tree.nodes[node].child[side] == 0) {
                tree.nodes[tree.count] = {-1, {0, 0}};
                tree.nodes[node].child[side] = static_cast<int16_t>(tree.count++);
            }
            node = tree.nodes[node].child[side];
        }
        tree.nodes[node].value = static_cast<int16_t>(symbol);
    }
    return tree;
}

const HuffmanTreeStorage& Tree() {
    static const HuffmanTreeStorage tree = MakeTree();
    return tree;
}

// The fast decoder looks the next 11 bits up: every 11-bit window starts with exactly one code word, and
// often a second whole one behind it. An entry holds:
//   bits 0-4   bits taken by the pair (or by the first word alone when no second byte word fits)
//   bits 5-6   bytes it yields (1 or 2)
//   bits 8-16  the first symbol (256 = end of packet; never paired)
//   bits 17-24 the second byte, when paired
//   bits 25-28 the first code word's length, for the one-word-at-a-time paths
constexpr int kFastTableSize = 1 << kHuffmanMaxBits;

struct FastTable {
    uint32_t entries[kFastTableSize];
};

FastTable MakeFastTable() {
    // First the single-word table, then each window's pair from it.
    uint32_t symbolOf[kFastTableSize];
    uint32_t lengthOf[kFastTableSize];
    for (int symbol = 0; symbol < kHuffmanSymbolCount; ++symbol) {
        const HuffmanCode code = HuffmanCodeTable[symbol];
        const int shift = kHuffmanMaxBits - code.bitCount;
        const int first = code.code << shift;
        for (int i = 0; i < (1 << shift); ++i) {
            symbolOf[first + i] = static_cast<uint32_t>(symbol);
            lengthOf[first + i] = code.bitCount;
        }
    }
    FastTable table{};
    for (uint32_t window = 0; window < kFastTableSize; ++window) {
        const uint32_t first = symbolOf[window];
        const uint32_t firstLength = lengthOf[window];
        uint32_t entry = (first << 8) | (firstLength << 25) | (1u << 5) | firstLength;
        if (first != kHuffmanEndOfPacket) {
            const uint32_t rest = (window << firstLength) & (kFastTableSize - 1);
            const uint32_t second = symbolOf[rest];
            const uint32_t secondLength = lengthOf[rest];
            if (second != kHuffmanEndOfPacket && firstLength + secondLength <= kHuffmanMaxBits) {
                entry = (first << 8) | (second << 17) | (firstLength << 25) | (2u << 5) | (firstLength + secondLength);
            }
        }
        table.entries[window] = entry;
    }
    return table;
}

const FastTable& Fast() {
    static const FastTable table = MakeFastTable();
    return table;
}

inline uint32_t EntrySymbol(uint32_t entry) { return (entry >> 8) & 0x1FF; }
inline uint32_t EntryBits(uint32_t entry) { return (entry >> 25) & 0xF; }
inline uint32_t EntryPairBits(uint32_t entry) { return entry & 0x1F; }
inline uint32_t EntryPairCount(uint32_t entry) { return (entry >> 5) & 3; }
inline uint8_t EntrySecond(uint32_t entry) { return static_cast<uint8_t>(entry >> 17); }

inline uint32_t NextByteBoundary(uint32_t bit) { return (bit + 7) & ~7u; }

inline uint64_t LoadBigEndian64(const uint8_t* bytes) {
    uint64_t value;
    std::memcpy(&value, bytes, sizeof value);
    if constexpr (std::endian::native == std::endian::little) value = __builtin_bswap64(value);
    return value;
}

}  // namespace

void BuildHuffmanTree() { (void)Tree(); }

const HuffmanNode* HuffmanTree() { return Tree().nodes; }

HuffmanStatus HuffmanDecodeTreeWalk(HuffmanStream& stream) {
    const HuffmanNode* nodes = Tree().nodes;
    const uint64_t totalBits = uint64_t{stream.inputLength} * 8;
    uint64_t bit = stream.bitPosition;
    int node = 0;
    while (bit < totalBits) {
        const int side = (stream.input[bit >> 3] >> (7 - (bit & 7))) & 1;
        ++bit;
        node = nodes[node].child[side];
        const int value = nodes[node].value;
        if (value < 0) continue;
        if (value == kHuffmanEndOfPacket) {
            stream.bitPosition = NextByteBoundary(static_cast<uint32_t>(bit));
            return HuffmanStatus::EndOfPacket;
        }
        // The position still marks the start of this code word, so it is decoded again once there is room.
        if (stream.outputLength >= stream.outputCapacity) return HuffmanStatus::OutputFull;
        stream.output[stream.outputLength++] = static_cast<uint8_t>(value);
        stream.bitPosition = static_cast<uint32_t>(bit);
        node = 0;
    }
    return HuffmanStatus::NeedInput;
}

HuffmanStatus HuffmanDecodeFast(HuffmanStream& stream) {
    const uint32_t* table = Fast().entries;
    const uint8_t* input = stream.input;
    const uint32_t inputLength = stream.inputLength;
    const uint64_t totalBits = uint64_t{inputLength} * 8;
    uint32_t bit = stream.bitPosition;
    uint8_t* output = stream.output;
    uint32_t outLength = stream.outputLength;
    const uint32_t capacity = stream.outputCapacity;

    // Bulk: with 8 bytes readable, a 64-bit window holds at least 57 valid bits, enough for five lookups. With
    // room for ten more bytes, each lookup stores both bytes of its entry and advances by the bytes it yields;
    // a second byte stored past the output is overwritten or lies beyond the output length.
    while ((bit >> 3) + 8 <= inputLength) {
        uint64_t window = LoadBigEndian64(input + (bit >> 3)) << (bit & 7);
        if (capacity - outLength >= 10) {
#pragma GCC unroll 5
            for (int k = 0; k < 5; ++k) {
                const uint32_t entry = table[window >> (64 - kHuffmanMaxBits)];
                const uint32_t symbol = EntrySymbol(entry);
                if (symbol == kHuffmanEndOfPacket) {
                    stream.outputLength = outLength;
                    stream.bitPosition = NextByteBoundary(bit + EntryBits(entry));
                    return HuffmanStatus::EndOfPacket;
                }
                const uint32_t bits = EntryPairBits(entry);
                output[outLength] = static_cast<uint8_t>(symbol);
                output[outLength + 1] = EntrySecond(entry);
                outLength += EntryPairCount(entry);
                bit += bits;
                window <<= bits;
            }
            continue;
        }
        const uint32_t entry = table[window >> (64 - kHuffmanMaxBits)];
        const uint32_t symbol = EntrySymbol(entry);
        const uint32_t bits = EntryBits(entry);
        if (symbol == kHuffmanEndOfPacket) {
            stream.outputLength = outLength;
            stream.bitPosition = NextByteBoundary(bit + bits);
            return HuffmanStatus::EndOfPacket;
        }
        if (outLength >= capacity) {
            stream.outputLength = outLength;
            stream.bitPosition = bit;
            return HuffmanStatus::OutputFull;
        }
        output[outLength++] = static_cast<uint8_t>(symbol);
        bit += bits;
    }

    // Tail: fewer than 8 bytes left; missing bits read as zero, and a code word longer than the bits that are
    // really there is cut off (the code is prefix-free, so the lookup finds the true word when it is whole).
    while (bit < totalBits) {
        const uint32_t byte = bit >> 3;
        uint32_t window = uint32_t{input[byte]} << 16;
        if (byte + 1 < inputLength) window |= uint32_t{input[byte + 1]} << 8;
        if (byte + 2 < inputLength) window |= input[byte + 2];
        const uint32_t entry = table[(window >> (24 - kHuffmanMaxBits - (bit & 7))) & (kFastTableSize - 1)];
        const uint32_t bits = EntryBits(entry);
        const uint32_t symbol = EntrySymbol(entry);
        if (bits > totalBits - bit) break;
        if (symbol == kHuffmanEndOfPacket) {
            stream.outputLength = outLength;
            stream.bitPosition = NextByteBoundary(bit + bits);
            return HuffmanStatus::EndOfPacket;
        }
        if (outLength >= capacity) {
            stream.outputLength = outLength;
            stream.bitPosition = bit;
            return HuffmanStatus::OutputFull;
        }
        output[outLength++] = static_cast<uint8_t>(symbol);
        bit += bits;
    }
    stream.outputLength = outLength;
    stream.bitPosition = bit;
    return HuffmanStatus::NeedInput;
}
