// The tables and the inverse transform of the Zk macroblock coding.
#include "audio/zk_block_coding.h"

#include <algorithm>
#include <cstdint>

namespace ZkBlocks {

namespace {

// One eighth in 16.16: with the transform's DC gain of 1 a base of 1/8 times the ×8 of the finest
// quality makes a step of one sample for the DC, so an 8-bit DC level spans the whole sample range.
constexpr int32_t kBaseEighth = 0x2000;

// The second kind-4 table: the weighting of the intra blocks of MPEG-1 video, which lets the high
// frequencies go coarser than the low ones as the quality drops.
constexpr std::array<uint8_t, 64> kKind4Weights = {
    8,  16, 19, 22, 26, 27, 29, 34,  //
    16, 16, 22, 24, 27, 29, 34, 37,  //
    19, 22, 26, 27, 29, 34, 34, 38,  //
    22, 22, 26, 27, 29, 34, 37, 40,  //
    22, 26, 27, 29, 32, 35, 40, 48,  //
    26, 27, 29, 32, 35, 40, 48, 58,  //
    26, 27, 29, 34, 38, 46, 56, 69,  //
    27, 29, 35, 38, 46, 56, 69, 83,
};

// Saturates a 64-bit product instead of letting the narrowing wrap, so an extreme quality gives
// the largest or smallest table entry rather than one of the wrong sign.
int32_t ClampToInt32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

// Maps coding order to coefficient index. InverseTransform reads index 8 * g + k as horizontal
// frequency g and vertical frequency k, so position 1 (index 1) is the first vertical frequency
// and position 2 (index 8) the first horizontal one.
const std::array<uint8_t, 64> kScan = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

// Entries are 16.16 factors that grow linearly along the diagonals, from b + 8 eighths at the DC
// to b + 8 + s eighths at index 63. Quality 100 gives b = 0 and s = 2, hence 8/8 to 10/8; quality
// 50 gives b = 11 and s = 16, hence 19/8 to 35/8.
std::array<int32_t, 64> Kind3Quantisation(int quality) {
    const int64_t b = (2200 - 22 * static_cast<int64_t>(quality)) / 100;
    const int64_t s = (5000 - 50 * static_cast<int64_t>(quality)) / 100 - b + 2;
    std::array<int32_t, 64> table{};
    for (int i = 0; i < 64; ++i) {
        const int64_t r = i / 8;
        const int64_t k = i % 8;
        // The division by 14 truncates before the multiplication, so entries are whole eighths. At
        // quality 50 with r + k = 5, 16 * 5 / 14 is 5 and the entry is 24 eighths, or 3.0.
        table[i] = ClampToInt32(kBaseEighth * (b + 8 + (s * (r + k)) / 14));
    }
    return table;
}

// The DC entry stays at 1.0 for every quality, so only the other coefficients get coarser. Quality
// 100 is a flat table of 1.0 that bypasses the weights.
std::array<int32_t, 64> Kind4Quantisation(int quality) {
    std::array<int32_t, 64> table{};
    for (int i = 0; i < 64; ++i) {
        if (quality == 100 || i == 0) {
            table[i] = kBaseEighth * 8;
            continue;
        }
        // The factor truncated to 16.16, then the 16.16 product.
        const int64_t factor = kKind4Weights[i] * (107 - static_cast<int64_t>(quality)) * 65536 / 16;
        // At quality 90 a weight of 19 gives the factor 19 * 17 / 16 = 20.1875, and an eighth of
        // that is 2.5234, stored as 165376.
        table[i] = ClampToInt32(kBaseEighth * factor / 65536);
    }
    return table;
}

// The index in the list is the size, that is, how many difference bits follow the code. Seven one
// bits are no luma code, so ReadKind4Block refuses a block that starts with them.
const std::array<Code, 9> kLumaDcSizeCodes = {{
    {0b100, 3}, {0b00, 2}, {0b01, 2}, {0b101, 3}, {0b110, 3},
    {0b1110, 4}, {0b11110, 5}, {0b111110, 6}, {0b1111110, 7},
}};
// Here the last two sizes share the length 7 and seven one bits mean size 8, so every 7-bit
// pattern is a valid chroma start.
const std::array<Code, 9> kChromaDcSizeCodes = {{
    {0b00, 2}, {0b01, 2}, {0b10, 2}, {0b110, 3}, {0b1110, 4},
    {0b11110, 5}, {0b111110, 6}, {0b1111110, 7}, {0b1111111, 7},
}};

// The run-and-level codes of MPEG-1 intra blocks after the DC (the "next coefficient" form, in which
// "11" is run 0 level 1 and "10" ends the block).
const std::array<RunLevelCode, 111> kRunLevelCodes = {{
    {0, 1, {0b11, 2}},
    {1, 1, {0b011, 3}},
    {0, 2, {0b0100, 4}}, {2, 1, {0b0101, 4}},
    {0, 3, {0b00101, 5}}, {3, 1, {0b00111, 5}}, {4, 1, {0b00110, 5}},
    {1, 2, {0b000110, 6}}, {5, 1, {0b000111, 6}}, {6, 1, {0b000101, 6}}, {7, 1, {0b000100, 6}},
    {0, 4, {0b0000110, 7}}, {2, 2, {0b0000100, 7}}, {8, 1, {0b0000111, 7}}, {9, 1, {0b0000101, 7}},
    {0, 5, {0b00100110, 8}}, {0, 6, {0b00100001, 8}}, {1, 3, {0b00100101, 8}}, {3, 2, {0b00100100, 8}},
    {10, 1, {0b00100111, 8}}, {11, 1, {0b00100011, 8}}, {12, 1, {0b00100010, 8}}, {13, 1, {0b00100000, 8}},
    {0, 7, {0b0000001010, 10}}, {1, 4, {0b0000001100, 10}}, {2, 3, {0b0000001011, 10}},
    {4, 2, {0b0000001111, 10}}, {5, 2, {0b0000001001, 10}}, {14, 1, {0b0000001110, 10}},
    {15, 1, {0b0000001101, 10}}, {16, 1, {0b0000001000, 10}},
    {0, 8, {0b000000011101, 12}}, {0, 9, {0b000000011000, 12}}, {0, 10, {0b000000010011, 12}},
    {0, 11, {0b000000010000, 12}}, {1, 5, {0b000000011011, 12}}, {2, 4, {0b000000010100, 12}},
    {3, 3, {0b000000011100, 12}}, {4, 3, {0b000000010010, 12}}, {6, 2, {0b000000011110, 12}},
    {7, 2, {0b000000010101, 12}}, {8, 2, {0b000000010001, 12}}, {17, 1, {0b000000011111, 12}},
    {18, 1, {0b000000011010, 12}}, {19, 1, {0b000000011001, 12}}, {20, 1, {0b000000010111, 12}},
    {21, 1, {0b000000010110, 12}},
    {0, 12, {0b0000000011010, 13}}, {0, 13, {0b0000000011001, 13}}, {0, 14, {0b0000000011000, 13}},
    {0, 15, {0b0000000010111, 13}}, {1, 6, {0b0000000010110, 13}}, {1, 7, {0b0000000010101, 13}},
    {2, 5, {0b0000000010100, 13}}, {3, 4, {0b0000000010011, 13}}, {5, 3, {0b0000000010010, 13}},
    {9, 2, {0b0000000010001, 13}}, {10, 2, {0b0000000010000, 13}}, {22, 1, {0b0000000011111, 13}},
    {23, 1, {0b0000000011110, 13}}, {24, 1, {0b0000000011101, 13}}, {25, 1, {0b0000000011100, 13}},
    {26, 1, {0b0000000011011, 13}},
    {0, 16, {0b00000000011111, 14}}, {0, 17, {0b00000000011110, 14}}, {0, 18, {0b00000000011101, 14}},
    {0, 19, {0b00000000011100, 14}}, {0, 20, {0b00000000011011, 14}}, {0, 21, {0b00000000011010, 14}},
    {0, 22, {0b00000000011001, 14}}, {0, 23, {0b00000000011000, 14}}, {0, 24, {0b00000000010111, 14}},
    {0, 25, {0b00000000010110, 14}}, {0, 26, {0b00000000010101, 14}}, {0, 27, {0b00000000010100, 14}},
    {0, 28, {0b00000000010011, 14}}, {0, 29, {0b00000000010010, 14}}, {0, 30, {0b00000000010001, 14}},
    {0, 31, {0b00000000010000, 14}},
    {0, 32, {0b000000000011000, 15}}, {0, 33, {0b000000000010111, 15}}, {0, 34, {0b000000000010110, 15}},
    {0, 35, {0b000000000010101, 15}}, {0, 36, {0b000000000010100, 15}}, {0, 37, {0b000000000010011, 15}},
    {0, 38, {0b000000000010010, 15}}, {0, 39, {0b000000000010001, 15}}, {0, 40, {0b000000000010000, 15}},
    {1, 8, {0b000000000011111, 15}}, {1, 9, {0b000000000011110, 15}}, {1, 10, {0b000000000011101, 15}},
    {1, 11, {0b000000000011100, 15}}, {1, 12, {0b000000000011011, 15}}, {1, 13, {0b000000000011010, 15}},
    {1, 14, {0b000000000011001, 15}},
    {1, 15, {0b0000000000010011, 16}}, {1, 16, {0b0000000000010010, 16}}, {1, 17, {0b0000000000010001, 16}},
    {1, 18, {0b0000000000010000, 16}}, {6, 3, {0b0000000000010100, 16}}, {11, 2, {0b0000000000011010, 16}},
    {12, 2, {0b0000000000011001, 16}}, {13, 2, {0b0000000000011000, 16}}, {14, 2, {0b0000000000010111, 16}},
    {15, 2, {0b0000000000010110, 16}}, {16, 2, {0b0000000000010101, 16}}, {27, 1, {0b0000000000011111, 16}},
    {28, 1, {0b0000000000011110, 16}}, {29, 1, {0b0000000000011101, 16}}, {30, 1, {0b0000000000011100, 16}},
    {31, 1, {0b0000000000011011, 16}},
}};

// Takes bits from the low end of each byte, and the first bit read becomes bit 0 of the result:
// from 0xB4, Read(3) gives 4 and then Read(5) gives 22. A read past the end consumes nothing,
// gives 0 and makes all later reads fail too, so callers may check Ok() after several reads.
uint32_t ByteBitReader::Read(int n) {
    if (!ok_ || static_cast<size_t>(n) > bytes_.size() * 8 - position_) {
        ok_ = false;
        return 0;
    }
    uint32_t value = 0;
    for (int i = 0; i < n; ++i, ++position_) value |= ((bytes_[position_ >> 3] >> (position_ & 7)) & 1u) << i;
    return value;
}

// Assembles a little-endian word, so bytes 01 02 03 04 give 0x04030201. Bytes past the end count
// as zero, which lets Peek look beyond the data without a bounds check of its own.
uint32_t WordBitReader::Word(size_t index) const {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) {
        const size_t at = index * 4 + i;
        if (at < bytes_.size()) v |= static_cast<uint32_t>(bytes_[at]) << (8 * i);
    }
    return v;
}

// Takes bits from the high end of each word, without moving or reporting an overrun. Two words are
// joined because a field may straddle them: at position 30, four bits are the low two of one word
// and the high two of the next. The count must be 1 to 32, as 0 would shift by 64.
uint32_t WordBitReader::Peek(int n) const {
    const size_t word = position_ >> 5;
    const uint64_t window = (uint64_t{Word(word)} << 32) | Word(word + 1);
    return static_cast<uint32_t>((window << (position_ & 31)) >> (64 - n));
}

// Overruns are detected here, not in Peek. The position stops at the end, which keeps the
// subtraction above from wrapping on later calls.
void WordBitReader::Skip(int n) {
    if (static_cast<size_t>(n) > total_ - position_) {
        ok_ = false;
        position_ = total_;
        return;
    }
    position_ += static_cast<size_t>(n);
}

// A failed read gives 0 rather than the zero-padded bits that Peek saw.
uint32_t WordBitReader::Read(int n) {
    const uint32_t v = Peek(n);
    Skip(n);
    return ok_ ? v : 0;
}

namespace {

// The product is formed in 64 bits and limited to 2^30 either way, so it fits int32_t. A level of
// 3 with an entry of 1.0 (65536) gives 196608, which is 3 in 16.16.
int32_t Dequantise(int64_t level, int32_t entry) {
    return static_cast<int32_t>(std::clamp<int64_t>(level * entry, -(int64_t{1} << 30), int64_t{1} << 30));
}

// The decoding tables of the kind-4 codes, built once from the code lists. A DC entry holds the code's
// length in its low four bits and the size in its high four (0: no such code). A run-and-level entry of
// length 0 is no code; the first table is indexed by the next 8 bits, the second (codes that begin with six
// zeros) by the 10 bits after those six.
struct RunLevelEntry {
    uint8_t run = 0;
    uint8_t level = 0;
    uint8_t length = 0;
};
// Runs in the code list go no higher than 31, so these three values cannot be mistaken for a real
// run.
constexpr uint8_t kEndMark = 0xFE;     // run value marking the end of block in the first table
constexpr uint8_t kEscapeMark = 0xFF;  // run value marking the escape
constexpr uint8_t kLongMark = 0xFD;    // run value sending the look-up to the second table

struct Kind4Tables {
    std::array<uint8_t, 128> lumaDc{};
    std::array<uint8_t, 128> chromaDc{};
    std::array<RunLevelEntry, 256> shortCodes{};
    std::array<RunLevelEntry, 1024> longCodes{};
};

// The tables are filled on the first call; initialisation of a function-local static is
// thread-safe, and they are only read afterwards.
const Kind4Tables& Tables() {
    static const Kind4Tables tables = [] {
        Kind4Tables t;
        const auto fillDc = [](std::array<uint8_t, 128>& table, const std::array<Code, 9>& codes) {
            for (int size = 0; size < 9; ++size) {
                const Code& c = codes[size];
                const int first = c.bits << (7 - c.length);
                // Each code fills all the slots that begin with it, so one look-up of 7 bits finds
                // it whatever follows. Luma size 3 is 101, so slots 80 to 95 hold 0x33: length 3,
                // size 3.
                for (int i = 0; i < (1 << (7 - c.length)); ++i) table[first + i] = static_cast<uint8_t>(c.length | (size << 4));
            }
        };
        fillDc(t.lumaDc, kLumaDcSizeCodes);
        fillDc(t.chromaDc, kChromaDcSizeCodes);
        const auto fillShort = [&t](Code c, RunLevelEntry e) {
            const int first = c.bits << (8 - c.length);
            for (int i = 0; i < (1 << (8 - c.length)); ++i) t.shortCodes[first + i] = e;
        };
        // Slots 0 to 3 are the 8-bit patterns that begin with six zeros, which all the listed
        // codes longer than 8 bits share.
        for (int i = 0; i < 4; ++i) t.shortCodes[i] = {kLongMark, 0, 0};
        fillShort(kEndOfBlock, {kEndMark, 0, kEndOfBlock.length});
        fillShort(kEscape, {kEscapeMark, 0, kEscape.length});
        for (const RunLevelCode& c : kRunLevelCodes) {
            if (c.code.length <= 8) {
                fillShort(c.code, {c.run, c.level, c.code.length});
                continue;
            }
            const int rest = c.code.length - 6;
            // Drops the six leading zeros and aligns the rest to 10 bits. The code 0000001010
            // leaves 1010, so it fills slots 640 to 703.
            const int first = (c.code.bits & ((1 << rest) - 1)) << (10 - rest);
            for (int i = 0; i < (1 << (10 - rest)); ++i) t.longCodes[first + i] = {c.run, c.level, c.code.length};
        }
        return t;
    }();
    return tables;
}

}  // namespace

// Reads a DC difference against the running predictor, then run-and-level codes until an end of
// block. On false the coefficients may be partly filled and the predictor may already have moved,
// so neither describes a complete block.
bool ReadKind4Block(WordBitReader& bits, bool chroma, int& predictor, const std::array<int32_t, 64>& quant,
                    int32_t* coefficients) {
    const Kind4Tables& tables = Tables();
    std::fill(coefficients, coefficients + 64, 0);
    const uint8_t dc = (chroma ? tables.chromaDc : tables.lumaDc)[bits.Peek(7)];
    if ((dc & 15) == 0) return false;
    bits.Skip(dc & 15);
    const int size = dc >> 4;
    // Size 0 means no difference and has no bits to read; it must skip the read because Peek
    // cannot take a count of 0.
    if (size > 0) {
        const int value = static_cast<int>(bits.Read(size));
        // A leading one bit marks a positive difference, a leading zero a negative one. With size
        // 3, 101 is +5 and 010 is 2 - 7 = -5.
        predictor += (value >> (size - 1)) ? value : value - ((1 << size) - 1);
        // The limit is kept in the predictor itself, so a long chain of differences cannot
        // overflow it.
        predictor = std::clamp(predictor, -(1 << 20), 1 << 20);
    }
    coefficients[0] = Dequantise(predictor, quant[0]);
    int position = 1;
    for (;;) {
        // This must come before the zero-bit test: after an overrun Peek can see padding zeros,
        // which would pass for a proper end of block.
        if (!bits.Ok()) return false;
        const uint32_t next = bits.Peek(16);
        if ((next >> 4) == 0) return true;  // twelve zero bits: the block ends, nothing consumed
        RunLevelEntry entry = tables.shortCodes[next >> 8];
        // The long mark has length 0 itself, so it has to be replaced before the test for an
        // invalid code. The low 10 bits of `next` are those after the six zeros.
        if (entry.run == kLongMark) entry = tables.longCodes[next & 0x3FF];
        if (entry.length == 0) return false;
        bits.Skip(entry.length);
        if (entry.run == kEndMark) return bits.Ok();
        int run = entry.run;
        int level = entry.level;
        if (entry.run == kEscapeMark) {
            run = static_cast<int>(bits.Read(6));
            const int byte = static_cast<int>(bits.Read(8));
            // An escaped level carries its own sign. One byte covers -127 to 127, and 0x00 or 0x80
            // announces a second byte for larger values: 0xFB is -5, 0x00 0xC8 is 200, and 0x80
            // 0x38 is -200.
            if (byte == 0x00) {
                level = static_cast<int>(bits.Read(8));
            } else if (byte == 0x80) {
                level = static_cast<int>(bits.Read(8)) - 256;
            } else {
                level = byte < 0x80 ? byte : byte - 256;
            }
        } else if (bits.Read(1)) {
            level = -level;
        }
        position += run;
        // Checked before the scan look-up, since an escaped run can reach 63. From position 1, a
        // run of 2 lands on position 3, index 16. After position 63 is filled the loop still
        // expects an end of block, and any further coefficient is refused.
        if (position > 63 || !bits.Ok()) return false;
        const int k = kScan[position];
        coefficients[k] = Dequantise(level, quant[k]);
        ++position;
    }
}

// Unlike kind 4, the DC is an 8-bit value of its own with no predictor, and there is no end code:
// the forms must account for exactly 64 positions, zeros included.
bool ReadKind3Block(ByteBitReader& bits, const std::array<int32_t, 64>& quant, int32_t* coefficients) {
    std::fill(coefficients, coefficients + 64, 0);
    coefficients[0] = Dequantise(SignExtend(bits.Read(8), 8), quant[0]);
    int position = 1;
    while (position < 64) {
        const uint32_t selector = bits.Read(2);
        int zeros = 0;
        int level = 0;
        if (selector == kForm3Level) {
            level = SignExtend(bits.Read(6), 6);
            // One 6-bit value is given up as the escape to an 8-bit level.
            if (level == kKind3EscapeLevel) level = SignExtend(bits.Read(8), 8);
        } else {
            // The third bit is read only for these forms and placed above the first two, matching
            // the reader's low-bit-first order.
            switch (selector | (bits.Read(1) << 2)) {
            case kForm3Zero: zeros = 1; break;
            case kForm3PlusOne: level = 1; break;
            case kForm3MinusOne: level = -1; break;
            case kForm3TwoZeros: zeros = 2; break;
            case kForm3ZeroRun: {
                const int n = static_cast<int>(bits.Read(5));
                if (n == 0) return false;
                // Runs of 1 and 2 have shorter forms, so the count covers odd runs from 3 to 63. A
                // count of 31 at position 1 skips 63 zeros and completes a block that holds only a
                // DC.
                zeros = 2 * n + 1;
                break;
            }
            default: return false;
            }
        }
        // Failed reads return 0, which could look like a valid form, so the result is discarded
        // before it touches the position or the coefficients.
        if (!bits.Ok()) return false;
        if (zeros > 0) {
            if (position + zeros > 64) return false;
            position += zeros;
            continue;
        }
        const int k = kScan[position];
        coefficients[k] = Dequantise(level, quant[k]);
        ++position;
    }
    return true;
}

namespace {

// The fast transform is the even/odd factorisation with twelve multiplications per eight values; its
// constants are cosines of multiples of pi/16 (and their sums) in 13-bit fixed point.
constexpr int kConstBits = 13;
// Adding 0.5 before truncation rounds correctly only for positive values, so the constants are
// kept positive and negated where used. Fix(0.541196100) is 4433.
constexpr int64_t Fix(double x) { return static_cast<int64_t>(x * (1 << kConstBits) + 0.5); }
constexpr int64_t kFix0298631336 = Fix(0.298631336);
constexpr int64_t kFix0390180644 = Fix(0.390180644);
constexpr int64_t kFix0541196100 = Fix(0.541196100);
constexpr int64_t kFix0765366865 = Fix(0.765366865);
constexpr int64_t kFix0899976223 = Fix(0.899976223);
constexpr int64_t kFix1175875602 = Fix(1.175875602);
constexpr int64_t kFix1501321110 = Fix(1.501321110);
constexpr int64_t kFix1847759065 = Fix(1.847759065);
constexpr int64_t kFix1961570560 = Fix(1.961570560);
constexpr int64_t kFix2053119869 = Fix(2.053119869);
constexpr int64_t kFix2562915447 = Fix(2.562915447);
constexpr int64_t kFix3072711026 = Fix(3.072711026);

// One eight-point transform: in[k * step] for k = 0..7 → out[0..7], scaled by 2^kConstBits.
template <typename T>
inline void Transform8(const T* in, int step, int64_t* out) {
    int64_t z2 = in[2 * step];
    int64_t z3 = in[6 * step];
    // The shared product saves one multiplication in the rotation of inputs 2 and 6: even3 is
    // 1.306563 * in2 + 0.541196 * in6, and even2 is 0.541196 * in2 - 1.306563 * in6.
    int64_t z1 = (z2 + z3) * kFix0541196100;
    const int64_t even2 = z1 - z3 * kFix1847759065;
    const int64_t even3 = z1 + z2 * kFix0765366865;
    const int64_t even0 = (static_cast<int64_t>(in[0]) + in[4 * step]) * (int64_t{1} << kConstBits);
    const int64_t even1 = (static_cast<int64_t>(in[0]) - in[4 * step]) * (int64_t{1} << kConstBits);
    const int64_t t10 = even0 + even3;
    const int64_t t13 = even0 - even3;
    const int64_t t11 = even1 + even2;
    const int64_t t12 = even1 - even2;

    int64_t o0 = in[7 * step];
    int64_t o1 = in[5 * step];
    int64_t o2 = in[3 * step];
    int64_t o3 = in[1 * step];
    z1 = o0 + o3;
    z2 = o1 + o2;
    z3 = o0 + o2;
    int64_t z4 = o1 + o3;
    // The odd inputs share this product and the four pairwise sums, so their part takes nine
    // multiplications instead of sixteen.
    const int64_t z5 = (z3 + z4) * kFix1175875602;
    o0 *= kFix0298631336;
    o1 *= kFix2053119869;
    o2 *= kFix3072711026;
    o3 *= kFix1501321110;
    z1 *= -kFix0899976223;
    z2 *= -kFix2562915447;
    z3 = z3 * -kFix1961570560 + z5;
    z4 = z4 * -kFix0390180644 + z5;
    o0 += z1 + z3;
    o1 += z2 + z4;
    o2 += z2 + z3;
    o3 += z1 + z4;

    // Outputs x and 7 - x have the same even part and opposite odd parts, so each pair costs one
    // addition and one subtraction.
    out[0] = t10 + o3;
    out[7] = t10 - o3;
    out[1] = t11 + o2;
    out[6] = t11 - o2;
    out[2] = t12 + o1;
    out[5] = t12 - o1;
    out[3] = t13 + o0;
    out[4] = t13 - o0;
}

// This is 1024 in 16.16, tighter than the limit in Dequantise. It bounds the sums of both passes
// so that the final shifted value fits int32_t.
constexpr int32_t kCoefficientLimit = 1 << 26;

}  // namespace

// Turns 16.16 coefficients into signed half samples, without limiting them to a pixel range. A
// block with only a DC of 196608 (3.0) gives 1 in all 64 places.
void InverseTransform(const int32_t* coefficients, int32_t* halfSamples) {
    // First pass: group g (horizontal frequency g) over its vertical frequencies → column g of the
    // intermediate block, one value per row.
    int64_t intermediate[64];
    for (int g = 0; g < 8; ++g) {
        int32_t group[8];
        bool acZero = true;
        for (int k = 0; k < 8; ++k) {
            group[k] = std::clamp(coefficients[8 * g + k], -kCoefficientLimit, kCoefficientLimit);
            if (k > 0 && group[k] != 0) acZero = false;
        }
        // With only the first value set, Transform8 would give group[0] * 2^13 eight times, and
        // rounding it back yields group[0], so the shortcut changes no result.
        if (acZero) {
            for (int row = 0; row < 8; ++row) intermediate[8 * row + g] = group[0];
            continue;
        }
        int64_t out[8];
        Transform8(group, 1, out);
        constexpr int64_t kRound = int64_t{1} << (kConstBits - 1);
        for (int row = 0; row < 8; ++row) intermediate[8 * row + g] = (out[row] + kRound) >> kConstBits;
    }
    // Second pass: each row over the horizontal frequencies → eight samples, shifted to half samples.
    for (int row = 0; row < 8; ++row) {
        int64_t out[8];
        Transform8(intermediate + 8 * row, 1, out);
        constexpr int64_t kRound = int64_t{1} << (kConstBits - 1);
        for (int x = 0; x < 8; ++x) {
            // The first shift removes the transform's scale with rounding; the second drops the 16
            // fraction bits and halves, rounding down, so 3.0 becomes 1 and -3.0 becomes -2. The
            // sum can exceed 32 bits before the second shift, so the narrowing comes last.
            halfSamples[8 * row + x] = static_cast<int32_t>(((out[x] + kRound) >> kConstBits) >> 17);
        }
    }
}

}  // namespace ZkBlocks
