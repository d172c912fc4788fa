// Tests of the lookup3 hashes and of the archive name key built on them.
#include "assets/archive/lookup3.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "assets/archive/zan_archive.h"

namespace {

TEST(Lookup3, Hashlittle2MatchesPublishedValues) {
    struct Case {
        const char* text;
        uint32_t seedC, seedB, wantC, wantB;
    };
    const Case cases[] = {
        {"", 0, 0, 0xdeadbeef, 0xdeadbeef},
        {"Four score and seven years ago", 0, 0, 0x17770551, 0xce7226e6},
        {"Four score and seven years ago", 0, 1, 0xe3607cae, 0xbd371de4},
        {"Four score and seven years ago", 1, 0, 0xcd628161, 0x6cbea4b3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " seeds " + std::to_string(c.seedC) + "," + std::to_string(c.seedB));
        uint32_t pc = c.seedC;
        uint32_t pb = c.seedB;
        hashlittle2(c.text, std::strlen(c.text), &pc, &pb);
        EXPECT_EQ(pc, c.wantC);
        EXPECT_EQ(pb, c.wantB);
    }
}

TEST(Lookup3, HashlittleMatchesPublishedValuesAndPrimaryResult) {
    const char* text = "Four score and seven years ago";
    EXPECT_EQ(hashlittle(text, std::strlen(text), 0), 0x17770551u);
    EXPECT_EQ(hashlittle(text, std::strlen(text), 1), 0xcd628161u);
    EXPECT_EQ(hashlittle("", 0, 0), 0xdeadbeefu);
    EXPECT_EQ(HashLookup3(text, std::strlen(text), 1), 0xcd628161u);
}

TEST(Lookup3, EveryTailLengthAgreesBetweenWordAndByteForms) {
    // Over whole little-endian words the word hash and the byte hash are the same function; every
    // length from 0 to 7 words walks each tail case of both.
    uint32_t words[7];
    for (uint32_t i = 0; i < 7; ++i) words[i] = 0x01020304u * (i + 1) + i;
    for (size_t n = 0; n <= 7; ++n) {
        SCOPED_TRACE(n);
        uint8_t bytes[28];
        for (size_t i = 0; i < n; ++i) {
            for (int b = 0; b < 4; ++b) bytes[i * 4 + b] = static_cast<uint8_t>(words[i] >> (8 * b));
        }
        EXPECT_EQ(hashword(words, n, 13), hashlittle(bytes, n * 4, 13));
    }
}

TEST(Lookup3, NameKeyIsWordCThenWordBOfTheLoweredText) {
    const char* lowered = "four score and seven years ago";
    uint32_t c = 0;
    uint32_t b = 0;
    hashlittle2(lowered, std::strlen(lowered), &c, &b);
    const uint64_t key = HashEntryName("Four SCORE and Seven Years Ago");
    EXPECT_EQ(NameKeyWord1(key), c);
    EXPECT_EQ(NameKeyWord2(key), b);
    EXPECT_EQ(key, HashEntryName(lowered));
    EXPECT_EQ(HashEntryName(""), 0xdeadbeefdeadbeefull);
    // Only A-Z are lowered: bytes above 0x7F pass as they are.
    EXPECT_NE(HashEntryName("build/\xC4.dat"), HashEntryName("build/\xE4.dat"));
}

}  // namespace
