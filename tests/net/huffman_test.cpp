// Tests of the Huffman code table, the decode tree, and the two decoders against the test encoder.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "net/huffman.h"
#include "support/huffman_encoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Checks the Huffman code from three sides: the table, the tree built from it, and two decoders
// that must agree bit for bit. A HuffmanStream carries the bit position and output length from one
// decoder call to the next, so the decoder tests cut the input or shrink the output and then
// resume on the same stream. The returned status tells why a call stopped: more input needed,
// output full, or end of packet.
TEST(HuffmanTable, HasACompletePrefixFreeCodeOfTwoToElevenBits) {
    uint64_t kraft = 0;  // in units of 2^-11
    for (int symbol = 0; symbol < kHuffmanSymbolCount; ++symbol) {
        const HuffmanCode code = HuffmanCodeTable[symbol];
        ASSERT_GE(code.bitCount, 2) << symbol;
        ASSERT_LE(code.bitCount, kHuffmanMaxBits) << symbol;
        ASSERT_LT(code.code, 1u << code.bitCount) << symbol;
        // A code of n bits covers 2^(11 - n) of the 2048 units: 512 for two bits, 1 for eleven. A
        // total of exactly 2048, with no code a prefix of another, leaves no bit sequence without
        // a meaning.
        kraft += uint64_t{1} << (kHuffmanMaxBits - code.bitCount);
    }
    EXPECT_EQ(kraft, uint64_t{1} << kHuffmanMaxBits) << "Kraft sum must be exactly 1";

    for (int a = 0; a < kHuffmanSymbolCount; ++a) {
        for (int b = 0; b < kHuffmanSymbolCount; ++b) {
            if (a == b) continue;
            const HuffmanCode x = HuffmanCodeTable[a];
            const HuffmanCode y = HuffmanCodeTable[b];
            // The longer code is cut to the shorter one's length; the reverse order is met when a
            // and b swap. Equal lengths shift by 0, so duplicate codes are caught too. For 00
            // against 11111, 11111 >> 3 is 11, which differs.
            if (x.bitCount > y.bitCount) continue;
            EXPECT_NE(y.code >> (y.bitCount - x.bitCount), x.code)
                << "code of " << a << " is a prefix of the code of " << b;
        }
    }
    EXPECT_EQ(HuffmanCodeTable[kHuffmanEndOfPacket].bitCount, 4);
    EXPECT_EQ(HuffmanCodeTable[kHuffmanEndOfPacket].code, 0xD);
}

TEST(HuffmanTable, MatchesTheProtocolListingSymbolBySymbol) {
    // Two symbols with exchanged codes would still pass the completeness test; this comparison
    // notices them.
    for (int symbol = 0; symbol < kHuffmanSymbolCount; ++symbol) {
        SCOPED_TRACE(symbol);
        EXPECT_EQ(HuffmanCodeTable[symbol].bitCount, TestSupport::kListedHuffmanCodes[symbol].bitCount);
        EXPECT_EQ(HuffmanCodeTable[symbol].code, TestSupport::kListedHuffmanCodes[symbol].code);
    }
}

TEST(HuffmanTable, AStreamEncodedFromTheListingDecodesToEveryByteValueInOrder) {
    Bytes packet(256);
    for (int i = 0; i < 256; ++i) packet[i] = static_cast<uint8_t>(i);
    const Bytes encoded = TestSupport::HuffmanEncodePacket(packet, 0x3F);
    for (const auto decode : {HuffmanDecodeTreeWalk, HuffmanDecodeFast}) {
        // One byte of spare room lets a surplus decoded byte show up in outputLength instead of
        // stopping the decoder with OutputFull.
        Bytes out(packet.size() + 1);
        HuffmanStream stream{encoded.data(), static_cast<uint32_t>(encoded.size()), 0, out.data(),
                             static_cast<uint32_t>(out.size()), 0};
        ASSERT_EQ(decode(stream), HuffmanStatus::EndOfPacket);
        out.resize(stream.outputLength);
        EXPECT_EQ(out, packet);
        EXPECT_EQ(stream.bitPosition, encoded.size() * 8);
    }
    // The first bytes on the wire, worked out by hand from the listing: 00 -> 00, 01 -> 11111,
    // 02 -> 100010, 03 -> 0110100, 04 -> 1110101.
    ASSERT_GE(encoded.size(), 3u);
    EXPECT_EQ(encoded[0], 0x3F);  // 00 11111 1
    EXPECT_EQ(encoded[1], 0x13);  // 00010 011
    EXPECT_EQ(encoded[2], 0x4E);  // 0100 1110
}

TEST(HuffmanTree, IsFullAndLeadsEveryCodeToItsSymbol) {
    BuildHuffmanTree();
    BuildHuffmanTree();  // a second call changes nothing
    const HuffmanNode* nodes = HuffmanTree();
    int leaves = 0;
    int inner = 0;
    for (int symbol = 0; symbol < kHuffmanSymbolCount; ++symbol) {
        const HuffmanCode code = HuffmanCodeTable[symbol];
        int node = 0;
        // Bits are taken from the most significant end, so the end code 1101 goes through children
        // 1, 1, 0, 1. Node 0 is the root and never a child, which lets 0 stand for a missing
        // child.
        for (int bit = code.bitCount - 1; bit >= 0; --bit) {
            ASSERT_EQ(nodes[node].value, -1);
            node = nodes[node].child[(code.code >> bit) & 1];
            ASSERT_NE(node, 0);
        }
        EXPECT_EQ(nodes[node].value, symbol);
    }
    // A full binary tree with 257 leaves has 256 inner nodes, each with two children.
    for (int i = 0; i < 2 * kHuffmanSymbolCount - 1; ++i) {
        if (nodes[i].value < 0) {
            ++inner;
            EXPECT_NE(nodes[i].child[0], 0);
            EXPECT_NE(nodes[i].child[1], 0);
        } else {
            ++leaves;
        }
    }
    EXPECT_EQ(leaves, kHuffmanSymbolCount);
    EXPECT_EQ(inner, kHuffmanSymbolCount - 1);
}

using Decoder = HuffmanStatus (*)(HuffmanStream&);

struct DecoderParam {
    const char* name;
    Decoder decode;
};

class HuffmanDecoders : public testing::TestWithParam<DecoderParam> {};

TEST_P(HuffmanDecoders, EndCodeEndsThePacketAndTheFillerIsSkipped) {
    // 0x00 is "00", end of packet "1101": 001101 + filler 11 -> 0x37; then a second packet 0x00 alone.
    const Bytes input = {0x37, 0x34};
    uint8_t out[8] = {};
    HuffmanStream stream{input.data(), 2, 0, out, sizeof out, 0};
    EXPECT_EQ(GetParam().decode(stream), HuffmanStatus::EndOfPacket);
    EXPECT_EQ(stream.outputLength, 1u);
    EXPECT_EQ(out[0], 0x00);
    EXPECT_EQ(stream.bitPosition, 8u);
    // The stream is not reset: the second packet's byte lands after the first, and skipping its
    // filler leads to bit 16. The third call then finds no bits left and asks for input.
    EXPECT_EQ(GetParam().decode(stream), HuffmanStatus::EndOfPacket);
    EXPECT_EQ(stream.outputLength, 2u);
    EXPECT_EQ(stream.bitPosition, 16u);
    EXPECT_EQ(GetParam().decode(stream), HuffmanStatus::NeedInput);
}

TEST_P(HuffmanDecoders, RandomPacketsRoundTripWithTheInputCutAtEveryPosition) {
    std::mt19937 random(1234);
    for (int round = 0; round < 20; ++round) {
        Bytes packet(1 + random() % 120);
        for (uint8_t& byte : packet) byte = static_cast<uint8_t>(random());
        const Bytes encoded = TestSupport::HuffmanEncodePacket(packet, static_cast<uint8_t>(random()));
        for (uint32_t cut = 0; cut <= encoded.size(); ++cut) {
            SCOPED_TRACE(testing::Message() << "round " << round << " cut " << cut);
            Bytes out(packet.size() + 1);
            HuffmanStream stream{encoded.data(), cut, 0, out.data(), static_cast<uint32_t>(out.size()), 0};
            const HuffmanStatus first = GetParam().decode(stream);
            // The last byte holds at least the final bit of the end code, since filler only pads a
            // byte already begun, so any shorter input is incomplete.
            if (cut < encoded.size()) {
                ASSERT_EQ(first, HuffmanStatus::NeedInput);
                // Only whole code words were consumed: the output holds a prefix of the packet.
                ASSERT_LE(stream.outputLength, packet.size());
                ASSERT_TRUE(std::equal(out.begin(), out.begin() + stream.outputLength, packet.begin()));
                // Only the input length changes. The decoder goes on from the kept bit position
                // and rereads a code word that the cut had split.
                stream.inputLength = static_cast<uint32_t>(encoded.size());
                ASSERT_EQ(GetParam().decode(stream), HuffmanStatus::EndOfPacket);
            } else {
                ASSERT_EQ(first, HuffmanStatus::EndOfPacket);
            }
            ASSERT_EQ(stream.outputLength, packet.size());
            ASSERT_TRUE(std::equal(packet.begin(), packet.end(), out.begin()));
            ASSERT_EQ(stream.bitPosition, encoded.size() * 8);
        }
    }
}

TEST_P(HuffmanDecoders, FullOutputKeepsTheCodeWordForLater) {
    const Bytes packet = {0x41, 0x42, 0x43};
    const Bytes encoded = TestSupport::HuffmanEncodePacket(packet);
    uint8_t out[3] = {};
    HuffmanStream stream{encoded.data(), static_cast<uint32_t>(encoded.size()), 0, out, 2, 0};
    EXPECT_EQ(GetParam().decode(stream), HuffmanStatus::OutputFull);
    EXPECT_EQ(stream.outputLength, 2u);
    // Two code words are consumed and the third is untouched. The product works because the codes
    // of 0x41 and 0x42 are equally long.
    EXPECT_EQ(stream.bitPosition, 2u * HuffmanCodeTable[0x41].bitCount);
    // Room for exactly three bytes is enough, as the end code writes no output.
    stream.outputCapacity = 3;
    EXPECT_EQ(GetParam().decode(stream), HuffmanStatus::EndOfPacket);
    EXPECT_EQ(Bytes(out, out + 3), packet);
}

INSTANTIATE_TEST_SUITE_P(Both, HuffmanDecoders,
                         testing::Values(DecoderParam{"TreeWalk", HuffmanDecodeTreeWalk},
                                         DecoderParam{"Fast", HuffmanDecodeFast}),
                         [](const testing::TestParamInfo<DecoderParam>& info) { return info.param.name; });

TEST(HuffmanDecoders, FastDecoderMatchesTheTreeWalkOnArbitraryBits) {
    // The input need not be a valid packet: the complete code gives any bits a decoding, and the
    // tree walk serves as the reference for the fast decoder.
    std::mt19937 random(99);
    for (int round = 0; round < 300; ++round) {
        Bytes input(random() % 64);
        for (uint8_t& byte : input) byte = static_cast<uint8_t>(random());
        const uint32_t capacity = random() % 50;
        Bytes walkOut(capacity + 1, 0);
        Bytes fastOut(capacity + 1, 0);
        HuffmanStream walk{input.data(), 0, 0, walkOut.data(), capacity, 0};
        HuffmanStream fast{input.data(), 0, 0, fastOut.data(), capacity, 0};
        // Feed the input in growing pieces, as reads would deliver it.
        uint32_t length = 0;
        // The step limit ends rounds that cannot progress: with a capacity of 0, the output stays
        // full however often its length is reset.
        for (int step = 0; step < 200 && length <= input.size(); ++step) {
            SCOPED_TRACE(testing::Message() << "round " << round << " step " << step);
            walk.inputLength = fast.inputLength = length;
            const HuffmanStatus a = HuffmanDecodeTreeWalk(walk);
            const HuffmanStatus b = HuffmanDecodeFast(fast);
            ASSERT_EQ(a, b);
            ASSERT_EQ(walk.bitPosition, fast.bitPosition);
            ASSERT_EQ(walk.outputLength, fast.outputLength);
            ASSERT_TRUE(std::equal(walkOut.begin(), walkOut.begin() + walk.outputLength, fastOut.begin()));
            if (a == HuffmanStatus::EndOfPacket) {
                walk.outputLength = fast.outputLength = 0;
            } else if (a == HuffmanStatus::OutputFull) {
                walk.outputLength = fast.outputLength = 0;
            } else {
                if (length == input.size()) break;
                // Grows by 1 to 9 bytes, capped at the input size, so that code words are split at
                // varying places.
                length = std::min<uint32_t>(static_cast<uint32_t>(input.size()), length + 1 + random() % 9);
            }
        }
    }
}

}  // namespace
