// Tests of the keystream and the receive pad against nettle's Twofish and MD5 used directly.
#include "net/stream_cipher.h"

#include <gtest/gtest.h>
#include <nettle/md5.h>
#include <nettle/twofish.h>

#include <array>
#include <vector>

namespace {

constexpr uint32_t kSeed = 0xC0A80117u;  // 192.168.1.23 as a relay key

// Twofish-128 under the seed's four wire bytes repeated, as the keystream must use it.
twofish_ctx ReferenceKey(uint32_t seed) {
    const uint8_t w[4] = {static_cast<uint8_t>(seed >> 24), static_cast<uint8_t>(seed >> 16),
                          static_cast<uint8_t>(seed >> 8), static_cast<uint8_t>(seed)};
    uint8_t key[16];
    for (int i = 0; i < 16; ++i) key[i] = w[i % 4];
    twofish_ctx ctx;
    twofish_set_key(&ctx, sizeof(key), key);
    return ctx;
}

// The first n keystream bytes as the text defines them: ECB(00..FF), then the block encrypted again.
std::vector<uint8_t> ReferenceKeystream(uint32_t seed, size_t n) {
    twofish_ctx ctx = ReferenceKey(seed);
    std::array<uint8_t, 256> block;
    for (int i = 0; i < 256; ++i) block[i] = static_cast<uint8_t>(i);
    std::vector<uint8_t> out;
    while (out.size() < n) {
        std::array<uint8_t, 256> next;
        twofish_encrypt(&ctx, block.size(), next.data(), block.data());
        block = next;
        out.insert(out.end(), block.begin(), block.end());
    }
    out.resize(n);
    return out;
}

TEST(StreamCipher, KeystreamIsTwofishEcbOfTheCountingBlockThenOfItself) {
    CStreamCipher cipher;
    cipher.Init(kSeed);
    const std::vector<uint8_t> expected = ReferenceKeystream(kSeed, 600);
    // Byte 0 is byte 0 of ECB(00 01 .. FF); byte 256 is byte 0 of the encryption of that block.
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(cipher.NextByte(), expected[i]);
    }
}

TEST(StreamCipher, XorCarriesThePositionAcrossCalls) {
    // 300 bytes in pieces of 100 and 200 use keystream bytes 0-99 and 100-299; odd pieces too.
    const std::vector<uint8_t> expected = ReferenceKeystream(kSeed, 1000);
    const std::vector<std::vector<size_t>> splits = {{100, 200}, {1, 255, 1, 300}, {256, 256, 17}, {999, 1}};
    for (const auto& split : splits) {
        CStreamCipher cipher;
        cipher.Init(kSeed);
        std::vector<uint8_t> data;
        for (size_t piece : split) {
            std::vector<uint8_t> zeros(piece, 0);
            cipher.Xor(zeros.data(), zeros.size());
            data.insert(data.end(), zeros.begin(), zeros.end());
        }
        SCOPED_TRACE(data.size());
        EXPECT_TRUE(std::equal(data.begin(), data.end(), expected.begin()));
        EXPECT_EQ(cipher.Position(), data.size() % 256 == 0 ? 256 : data.size() % 256);
    }
}

TEST(StreamCipher, DifferentKeysGiveDifferentStreamsAndReInitRestarts) {
    CStreamCipher a;
    CStreamCipher b;
    a.Init(kSeed);
    b.Init(kSeed ^ 1u);
    EXPECT_NE(a.Block(), b.Block());
    for (int i = 0; i < 300; ++i) a.NextByte();
    a.Init(kSeed);
    EXPECT_EQ(a.NextByte(), ReferenceKeystream(kSeed, 1)[0]);
}

TEST(ReceivePad, PadIsTheMd5OfTheFirstKeystreamBlock) {
    CStreamCipher cipher;
    cipher.Init(kSeed);
    ReceivePad pad;
    pad.Init(cipher.Block());
    const std::vector<uint8_t> first = ReferenceKeystream(kSeed, 256);
    md5_ctx md5;
    md5_init(&md5);
    md5_update(&md5, first.size(), first.data());
    uint8_t digest[16];
    md5_digest(&md5, sizeof(digest), digest);
    EXPECT_TRUE(std::equal(pad.Pad().begin(), pad.Pad().end(), digest));
    EXPECT_EQ(pad.Count(), 0u);
}

TEST(ReceivePad, ByteKIsUnmaskedWithPadKMod16AcrossReads) {
    CStreamCipher cipher;
    cipher.Init(kSeed);
    ReceivePad pad;
    pad.Init(cipher.Block());
    const auto p = pad.Pad();
    // 40 zero bytes received in reads of 3, 14 and 23: byte 17 comes out as pad[1].
    std::vector<uint8_t> bytes(40, 0);
    pad.Unmask(bytes.data(), 3);
    pad.Unmask(bytes.data() + 3, 14);
    pad.Unmask(bytes.data() + 17, 23);
    EXPECT_EQ(bytes[17], p[1]);
    for (size_t k = 0; k < bytes.size(); ++k) EXPECT_EQ(bytes[k], p[k % 16]) << k;
    EXPECT_EQ(pad.Count(), 40u);
}

}  // namespace
