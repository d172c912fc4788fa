// Tests of PacketReader: big-endian fields, bounded texts, and a failure that sticks after a short read.
#include "net/packet_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/packet_bytes.h"

namespace {

using TestSupport::Bytes;
using TestSupport::Close;
using TestSupport::View;

// Each buffer is exactly as long as its packet, so the sanitizers see any read past the end.
TEST(PacketReader, ReadsBigEndianFieldsAfterTheHeaderOfEitherForm) {
    Bytes variable = {0xBF, 0, 0, 0xAB, 0x12, 0x34, 0x89, 0xAB, 0xCD, 0xEF,
                      1,    2, 3, 4,    5,    6,    7,    8,    0xFF, 0xFE};
    Close(variable);
    PacketReader in(View(variable));
    EXPECT_EQ(in.U8(), 0xAB);
    EXPECT_EQ(in.U16(), 0x1234);
    EXPECT_EQ(in.U32(), 0x89ABCDEFu);
    EXPECT_EQ(in.U64(), 0x0102030405060708ull);
    EXPECT_EQ(in.S16(), -2);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_TRUE(in.Ok());

    const Bytes fixed = {0x8C, 0x7F, 0, 0, 1, 0x0A, 0x21, 0xDE, 0xAD, 0xBE, 0xEF};  // relay: 11 bytes
    PacketReader relay(View(fixed));
    EXPECT_EQ(relay.U32(), 0x7F000001u);
    EXPECT_EQ(relay.U16(), 2593);
    EXPECT_EQ(relay.U32(), 0xDEADBEEFu);
    EXPECT_TRUE(relay.Ok());
    EXPECT_EQ(relay.Remaining(), 0u);

    // Fields a layout marks little-endian.
    const Bytes little = {0x0B, 0x34, 0x12, 0x01, 0x00, 0x00, 0x7F};  // 7 bytes
    PacketReader low(View(little));
    EXPECT_EQ(low.U16Little(), 0x1234);
    EXPECT_EQ(low.U32Little(), 0x7F000001u);
    EXPECT_TRUE(low.AtEnd());
}

TEST(PacketReader, AShortReadFailsItAndEveryLaterReadWithZeros) {
    // Payload: 6 bytes. After 3 of them each short read below fails; a u8 after it would fit, at the
    // wrong place.
    struct Case {
        const char* name;
        void (*shortRead)(PacketReader&);
    };
    const Case cases[] = {
        {"u32", [](PacketReader& in) { EXPECT_EQ(in.U32(), 0u); }},
        {"u64", [](PacketReader& in) { EXPECT_EQ(in.U64(), 0u); }},
        {"bytes",
         [](PacketReader& in) {
             uint8_t out[4] = {9, 9, 9, 9};
             in.Bytes(out, 4);
             EXPECT_EQ(Bytes(out, out + 4), Bytes(4, 0));
         }},
        {"fixed text", [](PacketReader& in) { EXPECT_EQ(in.FixedText(4), ""); }},
        {"text without a NUL", [](PacketReader& in) { EXPECT_EQ(in.Text(), ""); }},
        {"fixed Unicode", [](PacketReader& in) { EXPECT_EQ(in.FixedUnicode(2), u""); }},
        {"Unicode text without an end", [](PacketReader& in) { EXPECT_EQ(in.UnicodeText(), u""); }},
        {"skip", [](PacketReader& in) { in.Skip(4); }},
        {"failed on purpose", [](PacketReader& in) { in.Fail(); }},
    };
    const Bytes packet = {0x0B, 0x11, 0x22, 0x41, 0x42, 0x43, 0x44};  // fixed, 7 bytes: payload 6
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PacketReader in(View(packet));
        EXPECT_EQ(in.U16(), 0x1122);
        EXPECT_EQ(in.Position(), 2u);
        EXPECT_EQ(in.U8(), 0x41);
        c.shortRead(in);
        EXPECT_FALSE(in.Ok());
        EXPECT_EQ(in.Position(), 3u);
        EXPECT_EQ(in.Remaining(), 0u);
        // Every later read gives zeros, also one that would fit where the position stands.
        EXPECT_EQ(in.U8(), 0);
        EXPECT_EQ(in.U16(), 0);
        EXPECT_EQ(in.FixedText(1), "");
        EXPECT_TRUE(in.Take(0).empty());
        EXPECT_FALSE(in.Ok());
        EXPECT_FALSE(in.AtEnd());
    }
}

TEST(PacketReader, ReadsUpToTheEndButNotOneBytePast) {
    const Bytes packet = {0x73, 0x5A};  // keep-alive: payload 1
    PacketReader in(View(packet));
    EXPECT_EQ(in.U8(), 0x5A);
    EXPECT_TRUE(in.Ok());
    EXPECT_TRUE(in.Take(0).empty());  // nothing asked, nothing wrong, also at the end
    EXPECT_TRUE(in.Ok());
    EXPECT_EQ(in.U8(), 0);
    EXPECT_FALSE(in.Ok());

    // A view with nothing in it, or a variable packet shorter than its header, reads nothing.
    EXPECT_FALSE(PacketReader(PacketView{}).Ok());
    const Bytes headerless = {0xBF, 0x00};
    PacketReader cut(View(headerless));
    EXPECT_FALSE(cut.Ok());
    EXPECT_EQ(cut.U8(), 0);
}

TEST(PacketReader, TextsStayInsideTheirFieldsAndThePacket) {
    Bytes packet = {0xBF, 0, 0};
    for (char c : std::string("Harbour\0\0\0", 10))
        packet.push_back(static_cast<uint8_t>(c));  // field of 10
    for (char c : std::string("ABCDEFGH"))
        packet.push_back(static_cast<uint8_t>(c));  // field of 8, no NUL
    for (char c : std::string("hello\0", 6))
        packet.push_back(static_cast<uint8_t>(c));  // terminated
    for (uint8_t b : {0x00, 0x41, 0x20, 0xAC, 0x00, 0x00, 0x00, 0x5A})
        packet.push_back(b);  // 4 units: "A€" then 0
    for (uint8_t b : {0x00, 0x48, 0x00, 0x69, 0x00, 0x00})
        packet.push_back(b);  // "Hi" terminated
    Close(packet);
    PacketReader in(View(packet));
    EXPECT_EQ(in.FixedText(10), "Harbour");
    EXPECT_EQ(in.Position(), 10u);  // the whole field is consumed
    EXPECT_EQ(in.FixedText(8, 5), "ABCDE");
    EXPECT_EQ(in.Text(), "hello");
    EXPECT_EQ(in.FixedUnicode(4), u"A\u20AC");
    EXPECT_EQ(in.UnicodeText(), u"Hi");
    EXPECT_TRUE(in.AtEnd());
    EXPECT_TRUE(in.Ok());

    // A terminated text needs its end inside the packet: an odd last byte is no 0 unit.
    Bytes odd = {0xBF, 0, 0, 0x00, 0x41, 0x00};
    Close(odd);
    PacketReader oddIn(View(odd));
    EXPECT_EQ(oddIn.UnicodeText(), u"");
    EXPECT_FALSE(oddIn.Ok());
    EXPECT_EQ(oddIn.Position(), 0u);
}

}  // namespace
