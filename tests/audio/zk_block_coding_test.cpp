// Tests of the pieces under the Zk frame decoder: the key-frame unpacker, the quantisation tables, the
// block code readers of kinds 3 and 4 and the inverse transform.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "audio/zk_block_coding.h"
#include "audio/zk_lz.h"
#include "support/zk_frame_encoder.h"

namespace {

using namespace ZkBlocks;
using LowBits = ZkTest::LowFirstBitWriter;
using WordBits = ZkTest::WordBitWriter;

// The five-byte header: two fixed bytes, then the unpacked size in three bytes, high byte first. A
// size of 18 becomes 0, 0, 0x12.
std::vector<uint8_t> Header(size_t unpacked) {
    return {0x10, 0xFB, static_cast<uint8_t>(unpacked >> 16), static_cast<uint8_t>(unpacked >> 8),
            static_cast<uint8_t>(unpacked)};
}

// The first argument is taken by value, so appending to it leaves the caller's vector as it was.
std::vector<uint8_t> Cat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(ZkLz, CommandsCopyLiteralsThenRunsFromEarlierOutput) {
    struct Case {
        const char* name;
        std::vector<uint8_t> stream;
        std::vector<uint8_t> expected;
    };
    std::vector<uint8_t> longBack(260);
    for (size_t i = 0; i < longBack.size(); ++i) longBack[i] = static_cast<uint8_t>(i * 7);
    std::vector<uint8_t> longBackExpected = longBack;
    longBackExpected.push_back(0xAA);
    // The distance is counted from the growing end. At 261 bytes, 259 back is position 2, so the
    // nine steps repeat positions 2 to 10.
    for (int i = 0; i < 9; ++i) longBackExpected.push_back(longBackExpected[longBackExpected.size() - 259]);
    std::vector<uint8_t> longBackStream = Header(longBackExpected.size());
    // Each 0xE0 command carries four literals, so 65 of them lay down the 260 bytes that the long
    // copy needs behind it.
    for (size_t i = 0; i < 260; i += 4) {
        longBackStream.push_back(0xE0);
        longBackStream.insert(longBackStream.end(), longBack.begin() + i, longBack.begin() + i + 4);
    }
    // 0x85 gives the length, its low six bits + 4 = 9. The top two bits of 0x41 ask for one
    // literal, 0xAA, which is written before the copy. The rest gives the distance, (1 << 8 | 2) +
    // 1 = 259. 0xFC ends the stream without literals.
    longBackStream = Cat(longBackStream, {0x85, 0x41, 0x02, 0xAA, 0xFC});
    const Case cases[] = {
        // 0x1C 0x05: no literals, 10 bytes from 6 back: the copy overlaps its own output.
        {"two-byte overlapping copy",
         Cat(Header(18), {0xE1, 1, 2, 3, 4, 5, 6, 7, 8, 0x1C, 0x05, 0xFC}),
         {1, 2, 3, 4, 5, 6, 7, 8, 3, 4, 5, 6, 7, 8, 3, 4, 5, 6}},
        // 0x85 0x41 0x02: one literal, then 9 bytes from 259 back.
        {"three-byte copy from 259 back", longBackStream, longBackExpected},
        {"four literals, then three and the end", Cat(Header(7), {0xE0, 1, 2, 3, 4, 0xFF, 5, 6, 7}),
         {1, 2, 3, 4, 5, 6, 7}},
        {"five-byte header when bit 0 is set", {0x11, 0xFB, 0, 0, 9, 0, 0, 2, 0xFE, 8, 9}, {8, 9}},
        // 0xC0-0xDF: literals b0 & 3, 5 + b3 bytes from (b1 << 8 | b2) + 1 back.
        {"four-byte copy", Cat(Header(9), {0xE0, 1, 2, 3, 4, 0xC0, 0x00, 0x03, 0x00, 0xFC}),
         {1, 2, 3, 4, 1, 2, 3, 4, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Eight bytes larger than needed, so the returned count has to be the stream's own size
        // and not the buffer's. The surplus is cut off before the comparison.
        std::vector<uint8_t> out(c.expected.size() + 8, 0xEE);
        const auto unpacked = ZkDecompressLz(c.stream, out);
        ASSERT_TRUE(unpacked.has_value());
        ASSERT_EQ(*unpacked, c.expected.size());
        out.resize(*unpacked);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(ZkLz, DamagedStreamsAreRefused) {
    struct Case {
        const char* name;
        std::vector<uint8_t> stream;
        // 16 bytes hold the stated size in each case but the one that states 17, so the other
        // refusals must come from the damage their names describe. For instance, 0x1E 0x05 brings
        // two literals and then asks for a copy from 6 back, with two bytes written so far.
        size_t capacity;
    };
    const Case cases[] = {
        {"empty", {}, 16},
        {"header cut short", {0x10, 0xFB, 0}, 16},
        {"stated size above the capacity", Cat(Header(17), {0xFC}), 16},
        {"copy from before the start", Cat(Header(12), {0x1E, 0x05, 1, 2, 0xFC}), 16},
        {"copy past the stated size", Cat(Header(8), {0xE0, 1, 2, 3, 4, 0x1C, 0x03, 0xFC}), 16},
        {"literals past the input", Cat(Header(8), {0xE1, 1, 2, 3}), 16},
        {"command cut short", Cat(Header(4), {0xE0, 1, 2, 3, 4, 0x85, 0x41}), 16},
        {"no end command", Cat(Header(4), {0xE0, 1, 2, 3, 4}), 16},
        {"ends before the stated size", Cat(Header(6), {0xE0, 1, 2, 3, 4, 0xFC}), 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> out(c.capacity);
        EXPECT_FALSE(ZkDecompressLz(c.stream, out).has_value());
    }
}

TEST(ZkLz, EncoderStreamsUnpackToTheirInput) {
    // The fixed seed gives the same data on each run, so a failure can be repeated.
    std::mt19937 random(5);
    std::vector<uint8_t> data(70000);
    // Runs, repeats at every distance form and noise.
    for (size_t i = 0; i < data.size(); ++i) {
        // The test of i > 40000 keeps the source, 20000 back, inside data already written.
        // Elsewhere, the first 200 of each 500 bytes are a run of one value, and the rest is noise
        // of six values.
        if (i > 40000 && i % 3000 < 1500) data[i] = data[i - 20000];
        else if (i % 500 < 200) data[i] = static_cast<uint8_t>(i / 500);
        else data[i] = static_cast<uint8_t>(random() % 6);
    }
    const std::vector<uint8_t> packed = ZkTest::CompressLz(data);
    // An encoder that wrote nothing but literals would also pass the round trip; the size limit
    // shows that copies are really used.
    EXPECT_LT(packed.size(), data.size() / 2);
    std::vector<uint8_t> out(data.size());
    const auto unpacked = ZkDecompressLz(packed, out);
    ASSERT_TRUE(unpacked.has_value());
    EXPECT_EQ(out, data);
}

TEST(ZkBlocks, QuantisationTablesFollowTheQuality) {
    // Kind 3 at q 50: B 11, S 16: (0, 0) = base × 19, (7, 7) = base × 35; at q 100: × 8 and × 10.
    constexpr int32_t kBase = 0x2000;
    const auto q50 = Kind3Quantisation(50);
    EXPECT_EQ(q50[0], kBase * 19);
    EXPECT_EQ(q50[63], kBase * 35);
    // Row 3, column 4 lies halfway: the factor grows with row + column, from 19 at 0 to 19 + 16 =
    // 35 at 14, so a sum of 7 gives 27.
    EXPECT_EQ(q50[8 * 3 + 4], kBase * (19 + 16 * 7 / 14));
    const auto q100 = Kind3Quantisation(100);
    EXPECT_EQ(q100[0], kBase * 8);
    EXPECT_EQ(q100[63], kBase * 10);
    // Kind 4: every entry base × 8 at q 100; the first entry always so; others the weight × (107 − q) / 16.
    for (int32_t entry : Kind4Quantisation(100)) EXPECT_EQ(entry, kBase * 8);
    const auto k4 = Kind4Quantisation(75);
    EXPECT_EQ(k4[0], kBase * 8);
    // The weight is 83 and 107 - 75 = 32, so the factor is 83 × 32 / 16 = 166. The 64-bit base is
    // needed because the product, before the division by 65536, is about 8.9 × 10^10.
    EXPECT_EQ(k4[63], int64_t{kBase} * (83 * 32 * 65536 / 16) / 65536);
}

// A table of ones leaves the levels unscaled, so the block tests can compare coefficients with the
// coded numbers directly.
std::array<int32_t, 64> UnitQuant() {
    std::array<int32_t, 64> q;
    q.fill(1);
    return q;
}

// Two blocks stand back to back in one stream without an end mark. The first must stop once
// position 63 is filled; reading a bit more or less would spoil the DC of the second.
TEST(ZkBlocks, Kind3BlockEndsAfterItsLastCoefficientAndTheNextDcFollows) {
    LowBits s;
    s.Write(0x05, 8);                                // DC 5
    s.Write(kForm3PlusOne, 3);                       // position 1: +1
    s.Write(kForm3MinusOne, 3);                      // 2: -1
    // Levels are six-bit two's complement: -20 is written as 44.
    s.Write(kForm3Level, 2).Write(static_cast<uint32_t>(-20) & 0x3F, 6);  // 3: -20
    // Six one bits do not mean -1, which has a form of its own, but announce a full signed byte:
    // 0x90 is -112.
    s.Write(kForm3Level, 2).Write(0x3F, 6).Write(0x90, 8);                  // 4: escaped -112
    s.Write(kForm3TwoZeros, 3);                      // 5, 6
    s.Write(kForm3Zero, 3);                          // 7
    // A run field of n stands for 2n + 1 zeros: 27 gives 55, and the 31 in the next block gives
    // 63, an entire block after its DC.
    s.Write(kForm3ZeroRun, 3).Write(27, 5);            // 8 .. 62 (55 zeros)
    s.Write(kForm3Level, 2).Write(31, 6);              // 63: 31, and the block is complete
    s.Write(0xF6, 8);                                // the next block's DC: -10
    s.Write(kForm3ZeroRun, 3).Write(31, 5);            // 1 .. 63
    ZkBlocks::ByteBitReader bits(s.bytes);
    int32_t c[64];
    ASSERT_TRUE(ReadKind3Block(bits, UnitQuant(), c));
    EXPECT_EQ(c[0], 5);
    EXPECT_EQ(c[kScan[1]], 1);
    EXPECT_EQ(c[kScan[2]], -1);
    EXPECT_EQ(c[kScan[3]], -20);
    EXPECT_EQ(c[kScan[4]], -112);
    for (int p = 5; p < 63; ++p) EXPECT_EQ(c[kScan[p]], 0) << p;
    EXPECT_EQ(c[kScan[63]], 31);
    ASSERT_TRUE(ReadKind3Block(bits, UnitQuant(), c));
    // The second DC is read as its own value, -10; added to the first block's 5 it would be -5.
    EXPECT_EQ(c[0], -10);
}

TEST(ZkBlocks, Kind3BadRunsAreRefusedWithoutWritingOutsideTheBlock) {
    struct Case {
        const char* name;
        LowBits stream;
    };
    // In the second case position 1 is already taken, so 63 more zeros would end at position 64,
    // one too far. The same run directly after the DC would fit exactly.
    Case cases[] = {
        {"zero run of n = 0", LowBits{}.Write(0, 8).Write(kForm3ZeroRun, 3).Write(0, 5)},
        {"zero run past the 63rd coefficient",
         LowBits{}.Write(0, 8).Write(kForm3PlusOne, 3).Write(kForm3ZeroRun, 3).Write(31, 5)},
        {"unused selector", LowBits{}.Write(0, 8).Write(kForm3Unused, 3)},
        {"stream cut short", LowBits{}.Write(0, 8).Write(kForm3PlusOne, 3)},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZkBlocks::ByteBitReader bits(c.stream.bytes);
        int32_t coefficients[64];
        EXPECT_FALSE(ReadKind3Block(bits, UnitQuant(), coefficients));
    }
}

TEST(ZkBlocks, Kind4LevelsDcDifferencesAndEscapes) {
    struct Case {
        const char* name;
        WordBits stream;
        // The DC is a size code followed by that many bits. A leading 1 means the value as it
        // stands, 101 = 5; a leading 0 means the value less 7 at size 3, 010 = 2 - 7 = -5.
        int dc;                 // the predictor after the block (from 0)
        // One more than the run of zeros before the level: an escape with run 2 lands on position
        // 3. It is 0 for a block without an AC level, which the loop over positions 1 to 63 never
        // matches, so that block must be all zeros there.
        int position;           // scan position of the one AC level
        // An escaped level is one signed byte, 0xFF = -1, unless that byte is 0x80 or 0x00, which
        // bring in a second byte: 0x80 0x10 is 16 - 256 = -240, and 0x00 0xC8 is 200.
        int level;
    };
    const auto dc3 = [](uint32_t bits) { return WordBits().Write(kLumaDcSizeCodes[3]).Write(bits, 3); };
    Case cases[] = {
        {"DC size 3, bits 101", dc3(0b101).Write(kEndOfBlock), 5, 0, 0},
        {"DC size 3, bits 010", dc3(0b010).Write(kEndOfBlock), -5, 0, 0},
        {"escape 0x80 0x10", dc3(0b101).Write(kEscape).Write(2, 6).Write(0x80, 8).Write(0x10, 8).Write(kEndOfBlock), 5, 3, -240},
        {"escape 0x00 0xC8", dc3(0b101).Write(kEscape).Write(0, 6).Write(0x00, 8).Write(0xC8, 8).Write(kEndOfBlock), 5, 1, 200},
        {"escape 0xFF", dc3(0b101).Write(kEscape).Write(62, 6).Write(0xFF, 8).Write(kEndOfBlock), 5, 63, -1},
        {"code with its sign bit", dc3(0b101).Write(0b0100, 4).Write(1, 1).Write(kEndOfBlock), 5, 1, -2},
        {"sixteen-bit code: run 31", dc3(0b101).Write(0b0000000000011011, 16).Write(0, 1).Write(kEndOfBlock), 5, 32, 1},
        {"twelve zero bits end the block", dc3(0b101).Write(0b011, 3).Write(0, 1).Write(0, 12), 5, 2, 1},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = c.stream.Bytes();
        ZkBlocks::WordBitReader bits(bytes);
        // Starts at 0 for each case, so the decoded difference is also the new predictor and, with
        // the table of ones, coefficient 0.
        int predictor = 0;
        int32_t coefficients[64];
        ASSERT_TRUE(ReadKind4Block(bits, false, predictor, UnitQuant(), coefficients));
        EXPECT_EQ(predictor, c.dc);
        EXPECT_EQ(coefficients[0], c.dc);
        for (int p = 1; p < 64; ++p) EXPECT_EQ(coefficients[kScan[p]], p == c.position ? c.level : 0) << p;
    }
}

TEST(ZkBlocks, Kind4RunPastTheLastCoefficientIsRefused) {
    WordBits s;
    // DC size 0 has no difference bits. A run of 63 would put the level at position 64, while run
    // 62, used among the cases above, still fits at 63.
    s.Write(kLumaDcSizeCodes[0]).Write(kEscape).Write(63, 6).Write(0x01, 8).Write(kEndOfBlock);
    const std::vector<uint8_t> bytes = s.Bytes();
    ZkBlocks::WordBitReader bits(bytes);
    int predictor = 0;
    int32_t coefficients[64];
    EXPECT_FALSE(ReadKind4Block(bits, false, predictor, UnitQuant(), coefficients));
}

// The run-and-level codes, the DC size codes, the end of block and the escape form prefix-free sets,
// so every code reads back as itself.
TEST(ZkBlocks, Kind4CodesReadBackAsThemselves) {
    for (const RunLevelCode& code : kRunLevelCodes) {
        SCOPED_TRACE(std::to_string(code.run) + "/" + std::to_string(code.level));
        WordBits s;
        // Uses the chroma size codes, which the reader selects by its second argument: size 8 with
        // bits 0xFF gives 255. The 0 after the run-and-level code is its sign bit, for a positive
        // level.
        s.Write(kChromaDcSizeCodes[8]).Write(0xFF, 8).Write(code.code).Write(0, 1).Write(kEndOfBlock);
        const std::vector<uint8_t> bytes = s.Bytes();
        ZkBlocks::WordBitReader bits(bytes);
        int predictor = 0;
        int32_t c[64];
        ASSERT_TRUE(ReadKind4Block(bits, true, predictor, UnitQuant(), c));
        EXPECT_EQ(predictor, 255);
        EXPECT_EQ(c[kScan[1 + code.run]], code.level);
    }
}

// The transform against the definition in doubles: sample (row p, column q) = sum over a, b of
// c(a) c(b) F[8a + b] cos((2q + 1) a pi / 16) cos((2p + 1) b pi / 16), c(0) = 1, c(f > 0) = sqrt 2; the
// output is that value / 2^17 rounded down (half the sample, the coefficients being 16.16).
TEST(ZkBlocks, InverseTransformIsWithinOneHalfSampleOfTheExactTransform) {
    double basis[8][8];
    for (int f = 0; f < 8; ++f) {
        // The cosines and the factor c(f) are worked out once, since the sums below use them 4096
        // times for each of the 10000 blocks.
        for (int x = 0; x < 8; ++x) basis[f][x] = std::cos((2 * x + 1) * f * M_PI / 16) * (f == 0 ? 1 : std::sqrt(2.0));
    }
    std::mt19937 random(1180);
    double peak = 0;
    for (int n = 0; n < 10000; ++n) {
        int32_t coefficients[64] = {};
        // Sparse blocks like real ones and dense ones, at small and at full range (in sample units up to
        // ±256, as 16.16); some groups all zero past their first value.
        const int range = (n % 3 == 0) ? 8 : 256;
        // A coefficient is filled with a chance of density in 64, so blocks range from nearly
        // empty to full.
        const int density = 1 + static_cast<int>(random() % 64);
        for (int i = 0; i < 64; ++i) {
            if (static_cast<int>(random() % 64) < density) {
                // The random part becomes signed 64-bit before the subtraction; in unsigned
                // arithmetic a value below the middle would wrap instead of turning negative.
                coefficients[i] = static_cast<int32_t>(static_cast<int64_t>(random() % (2 * range * 65536 + 1)) - range * 65536);
            }
        }
        if (n % 4 == 1) {
            // Clears all but the first value in groups 0, 2, 4 and 6 of eight, in every fourth
            // block, so the transform also meets groups with nothing past their first value.
            for (int i = 0; i < 64; ++i) if (i % 8 != 0 && (i / 8) % 2 == 0) coefficients[i] = 0;
        }
        int32_t out[64];
        InverseTransform(coefficients, out);
        for (int p = 0; p < 8; ++p) {
            for (int q = 0; q < 8; ++q) {
                double sum = 0;
                for (int a = 0; a < 8; ++a) {
                    // The first index of a coefficient goes with the column q and the second with
                    // the row p. Swapping them would compare against the transposed block.
                    for (int b = 0; b < 8; ++b) sum += coefficients[8 * a + b] * basis[a][q] * basis[b][p];
                }
                // Keeps the largest error over all blocks, so that one check after the loops
                // covers them and a failure reports the worst case. std::floor also rounds
                // negative values down, where an integer cast would round towards zero.
                peak = std::max(peak, std::abs(out[8 * p + q] - std::floor(sum / 131072.0)));
            }
        }
    }
    EXPECT_LE(peak, 1.0);
}

}  // namespace
