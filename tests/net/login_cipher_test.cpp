// Tests of the login link's shift-register cipher.
#include "net/login_cipher.h"

#include <gtest/gtest.h>

#include <vector>

#include "net/wire_constants.h"

namespace {

using namespace Wire;

TEST(LoginCipher, RegistersStartFromTheSeedAndTheMixingConstants) {
    const uint32_t seed = 0x7F000001u;
    LoginCipher cipher;
    cipher.Init(seed);
    // K = (NOT s XOR c2) low half : (s XOR c1) low half; L = (NOT s XOR c3) high half : (s >> 16) XOR c4.
    EXPECT_EQ(cipher.k, ((0x80FFFFFEu ^ kLoginMix2) & 0xFFFFu) << 16 | ((0x7F000001u ^ kLoginMix1) & 0xFFFFu));
    EXPECT_EQ(cipher.l, 0x80FF0000u | (0x7F00u ^ kLoginMix4));
}

TEST(LoginCipher, EachByteUsesTheLowByteOfKThenStepsBothRegisters) {
    LoginCipher cipher;
    cipher.k = 0x80000003u;
    cipher.l = 0x00000005u;
    const uint8_t plain[2] = {0x10, 0x20};
    uint8_t out[2];
    cipher.Encrypt(plain, out, 1);
    EXPECT_EQ(out[0], 0x10 ^ 0x03);
    // t = ((L >> 1) | (K << 31)) ^ V1 = (2 | 0x80000000) ^ V1; L' = ((t >> 1) | (K << 31)) ^ V1.
    const uint32_t t = 0x80000002u ^ kVersionWord1;
    EXPECT_EQ(cipher.l, ((t >> 1) | 0x80000000u) ^ kVersionWord1);
    // K' = ((K >> 1) | (L << 31)) ^ V2 = (0x40000001 | 0x80000000) ^ V2.
    EXPECT_EQ(cipher.k, 0xC0000001u ^ kVersionWord2);
    const uint32_t k1 = cipher.k;
    cipher.Encrypt(plain + 1, out + 1, 1);
    EXPECT_EQ(out[1], static_cast<uint8_t>(0x20 ^ (k1 & 0xFFu)));
}

TEST(LoginCipher, RegistersCarryOverBetweenCallsAndInPlaceWorks) {
    std::vector<uint8_t> data(300);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
    LoginCipher whole;
    whole.Init(0x0A000002u);
    std::vector<uint8_t> once(data.size());
    whole.Encrypt(data.data(), once.data(), data.size());

    LoginCipher pieces;
    pieces.Init(0x0A000002u);
    std::vector<uint8_t> inPlace = data;
    pieces.Encrypt(inPlace.data(), inPlace.data(), 21);
    pieces.Encrypt(inPlace.data() + 21, inPlace.data() + 21, 279);
    EXPECT_EQ(inPlace, once);
    EXPECT_EQ(pieces.k, whole.k);
    EXPECT_EQ(pieces.l, whole.l);
}

}  // namespace
