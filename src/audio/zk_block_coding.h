// The macroblock coding of Zk colour frames, shared by the decoder and the test encoder: the coefficient
// scan, the quantisation tables, the kind-3 code forms, the kind-4 DC size and run-and-level codes, and the
// 8 × 8 inverse transform.
//
// Coefficients are 16.16 fixed-point values, 64 per block; a block's coefficient k = 8a + b is the one of
// horizontal frequency a and vertical frequency b (the transform's first pass takes eight at a time). A
// transform gain of 1 at DC: a block with only a DC value c decodes to c everywhere, so a coefficient's
// unit is one sample step. The transform's output is half the signed sample (the pixel value − 128).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace ZkBlocks {

/// Scan position 0-63 → coefficient index (position 0 is DC).
extern const std::array<uint8_t, 64> kScan;

/// The kind-3 quantisation table for quality q (entry (row r, column k) = base × (B + 8 + S (r + k) / 14)).
std::array<int32_t, 64> Kind3Quantisation(int quality);
/// The kind-4 quantisation table for quality q (every base entry × 8 at q 100; otherwise base × the second
/// table's entry × (107 − q) / 16, the first entry always base × 8).
std::array<int32_t, 64> Kind4Quantisation(int quality);

// Kind-3 code forms: the selector is read from the low bits of the stream first. A two-bit selector of 3
// is the level form; otherwise a third bit follows and the three bits (first bit lowest) pick the form.
enum Kind3Form : uint8_t {
    kForm3Zero = 0,       ///< one coefficient 0
    kForm3PlusOne = 1,    ///< one coefficient, level +1
    kForm3MinusOne = 2,   ///< one coefficient, level −1
    kForm3TwoZeros = 4,   ///< two coefficients 0
    kForm3ZeroRun = 5,    ///< then 5 bits n (1-31): 2n + 1 coefficients 0
    kForm3Unused = 6,     ///< not a code: the frame is refused
    kForm3Level = 3,      ///< two-bit selector; then 6 bits of signed level, lowest first
};
/// The 6-bit level that announces an escaped 8-bit level.
constexpr int kKind3EscapeLevel = -1;

/// A kind-4 code: `length` bits, most significant first, held in the low bits of `bits`.
struct Code {
    uint16_t bits = 0;
    uint8_t length = 0;
};
/// DC size codes by size 0-8, luma and chroma (at most 7 bits each).
extern const std::array<Code, 9> kLumaDcSizeCodes;
extern const std::array<Code, 9> kChromaDcSizeCodes;
/// A run-and-level code (the sign bit follows it in the stream).
struct RunLevelCode {
    uint8_t run = 0;
    uint8_t level = 0;
    Code code;
};
extern const std::array<RunLevelCode, 111> kRunLevelCodes;
constexpr Code kEndOfBlock{0b10, 2};
constexpr Code kEscape{0b000001, 6};

/// Reads the kind-3 stream: bits from the least significant of each byte; a read past the end fails the
/// reader for good and gives 0.
class ByteBitReader {
public:
    explicit ByteBitReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool Ok() const { return ok_; }
    /// The next n bits (0-32), the first read the least significant.
    uint32_t Read(int n);

private:
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
    bool ok_ = true;
};

/// Reads the kind-4 stream: 32-bit little-endian words, each from its most significant bit (a last
/// partial word is completed with zeros). Peeks past the end see zeros; a skip past it fails the reader
/// for good.
class WordBitReader {
public:
    explicit WordBitReader(std::span<const uint8_t> bytes) : bytes_(bytes), total_(((bytes.size() + 3) / 4) * 32) {}
    bool Ok() const { return ok_; }
    /// The next n bits (1-32) without consuming them, the first the most significant.
    uint32_t Peek(int n) const;
    void Skip(int n);
    uint32_t Read(int n);

private:
    uint32_t Word(size_t index) const;
    std::span<const uint8_t> bytes_;
    size_t total_;
    size_t position_ = 0;
    bool ok_ = true;
};

/// A `bits`-bit two's-complement value as a signed number.
inline int SignExtend(uint32_t value, int bits) {
    const uint32_t sign = 1u << (bits - 1);
    return static_cast<int>(value ^ sign) - static_cast<int>(sign);
}

/// Reads one kind-3 block: the DC level, then code forms until all 63 further coefficients are given
/// (there is no end code). Coefficients are level × quantisation entry. False for a zero run of n = 0, a
/// run past the 63rd coefficient, the unused selector or a stream cut short.
bool ReadKind3Block(ByteBitReader& bits, const std::array<int32_t, 64>& quant, int32_t* coefficients);
/// Reads one kind-4 block: the DC size code and difference (added to `predictor`, whose product with the
/// first entry is the DC), then run-and-level codes up to the end of block (or twelve zero bits, which are
/// left unread). False for a bad code, a run past the 63rd coefficient or a stream cut short.
bool ReadKind4Block(WordBitReader& bits, bool chroma, int& predictor, const std::array<int32_t, 64>& quant,
                    int32_t* coefficients);

/// The 8 × 8 inverse transform: `coefficients` as above (all 64 read), `halfSamples` in row-major order,
/// each the transform's output shifted right by 17. Groups of eight whose last seven values are zero skip
/// their arithmetic. Defined for coefficients of magnitude up to 2^26 (larger ones are clamped first).
void InverseTransform(const int32_t* coefficients, int32_t* halfSamples);

}  // namespace ZkBlocks
