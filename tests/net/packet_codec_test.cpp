// Tests of the packet builders, the bounded readers, sending and the 0xD7 encoded command packet.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/log.h"
#include "net/packet_codec.h"
#include "net/packet_table.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A connection's send side as the codec sees it: counts and a real send buffer.
struct QueueTarget : PacketSendTarget {
    SendBuffer buffer;
    // Each accepted send adds one id and length pair, so an empty list shows that a packet was
    // refused before it was counted.
    std::vector<std::pair<uint8_t, uint32_t>> counted;
    void CountOutgoingPacket(uint8_t id, uint32_t length) override { counted.emplace_back(id, length); }
    bool AppendToSendBuffer(const uint8_t* bytes, uint32_t n) override { return buffer.Append(bytes, n); }
    // Copies the queued bytes, so a later send or Consume does not change what a test already
    // holds.
    Bytes Queued() const { return Bytes(buffer.Data(), buffer.Data() + buffer.Length()); }
};

// PacketBegin reserves three bytes, the id and a 16-bit length, and each write raises the length
// in place. The field stays in host order while the packet is built, and SendPacketTo turns it to
// network order in the packet's own storage.
TEST(PacketCodec, VariablePacketKeepsItsLengthInHostOrderUntilSent) {
    PacketBuffer<64> packet;
    PacketBegin(packet, 0xD6);
    EXPECT_EQ(PacketGetWriteLength(packet), 3u);
    PacketWriteU32(packet, 0x40001234);
    uint16_t stored;
    // The length sits at offset 1, which need not be aligned for a uint16_t, so it is copied out
    // rather than read through a cast pointer.
    std::memcpy(&stored, packet.Data() + 1, 2);
    EXPECT_EQ(stored, 7);

    QueueTarget target;
    EXPECT_EQ(SendPacketTo(target, packet), 7);
    EXPECT_EQ(target.Queued(), (Bytes{0xD6, 0x00, 0x07, 0x40, 0x00, 0x12, 0x34}));
    ASSERT_EQ(target.counted.size(), 1u);
    EXPECT_EQ(target.counted[0], (std::pair<uint8_t, uint32_t>{0xD6, 7}));

    // The length bytes are in network order now: the buffer is not sent again until it is built again.
    EXPECT_EQ(SendPacketTo(target, packet), 0);
    // The refused second send left the queue as it was. On a little-endian host the swapped field
    // 00 07 reads as 0x0700, or 1792, which a 64-byte buffer cannot hold.
    EXPECT_EQ(target.buffer.Length(), 7u);
    PacketBegin(packet, 0xD6);
    // PacketBegin stored a fresh host-order length of 3, so a packet with only its header can be
    // sent.
    EXPECT_EQ(SendPacketTo(target, packet), 3);
}

// The integer writers put the high byte first whatever the host is. PacketWriteChars16 copies the
// units as they lie in memory, so the expected AC 20 for U+20AC holds on a little-endian host.
TEST(PacketCodec, WritersAreBigEndianExceptRawUtf16Units) {
    PacketBuffer<64> packet;
    PacketBegin(packet, 0xBF);
    PacketWriteU8(packet, 0xAB);
    PacketWriteU16(packet, 0x1234);
    PacketWriteU32(packet, 0x89ABCDEF);
    PacketWriteU64(packet, 0x0102030405060708ull);
    const uint8_t raw[] = {9, 8};
    PacketWriteBytes(packet, raw, 2);
    const char16_t text[] = u"A\u20AC";
    PacketWriteChars16(packet, text, 2);
    EXPECT_EQ(PacketGetWriteLength(packet), 3u + 1 + 2 + 4 + 8 + 2 + 4);
    // The payload runs from offset 3, after the header, to 24: 1 + 2 + 4 + 8 + 2 + 4 = 21 bytes.
    EXPECT_EQ(Bytes(packet.Data() + 3, packet.Data() + 24),
              (Bytes{0xAB, 0x12, 0x34, 0x89, 0xAB, 0xCD, 0xEF, 1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 0x41, 0x00, 0xAC, 0x20}));
}

// A fixed packet carries no length field, so its size on the wire comes from the length table and
// not from how much was written. Bytes the caller did not write must be cleared, or the 0xCC
// filler would go out with the packet.
TEST(PacketCodec, FixedPacketGoesOutAtTableLengthWithUnwrittenBytesZeroed) {
    PacketBuffer<32> packet;
    std::memset(packet.Data(), 0xCC, packet.Capacity());  // left over from an earlier packet
    PacketBegin(packet, 0x06);                           // use object: 5 bytes
    PacketWriteU16(packet, 0x4000);
    // The cursor counts the id byte too: 1 + 2 = 3. It is a single global that the fixed packets
    // share, not a member of the packet.
    EXPECT_EQ(FixedPacketCursor, 3);

    QueueTarget target;
    // Three bytes were written, but the table length of 5 is sent, with the last two as zeros.
    EXPECT_EQ(SendPacketTo(target, packet), 5);
    EXPECT_EQ(target.Queued(), (Bytes{0x06, 0x40, 0x00, 0x00, 0x00}));
}

// Fixed packets share one write cursor, and the latest PacketBegin owns it. A write to an earlier
// packet must fail instead of using the newer packet's position, so a fixed packet has to be
// finished before the next one begins.
TEST(PacketCodec, InterleavedFixedPacketsCannotWriteIntoEachOther) {
    PacketBuffer<16> first;
    PacketBuffer<16> second;
    PacketBegin(first, 0x06);
    PacketWriteU8(first, 0x11);
    PacketBegin(second, 0x09);  // takes the one shared cursor
    // Two bytes of the first packet were filled, yet its length reads as 1 once the second packet
    // has taken the cursor.
    EXPECT_EQ(PacketGetWriteLength(first), 1u);
    PacketWriteU32(second, 0x01020304);
    PacketWriteU8(first, 0x22);  // the cursor belongs to the second packet now
    EXPECT_TRUE(first.Overflowed());
    EXPECT_FALSE(second.Overflowed());

    QueueTarget target;
    EXPECT_EQ(SendPacketTo(target, first), 0);
    // The second packet is intact: the id and four payload bytes make its table length of 5, and
    // the refused write of 0x22 left no trace in it.
    EXPECT_EQ(SendPacketTo(target, second), 5);
    EXPECT_EQ(target.Queued(), (Bytes{0x09, 1, 2, 3, 4}));
}

TEST(PacketCodec, WritesPastTheBufferOrTheTableLengthOverflowAndAreNotSent) {
    struct Case {
        const char* what;
        uint32_t capacity;
        uint8_t id;
        // Zero means that PacketBegin alone must already mark the packet as overflowed.
        uint32_t u32Writes;
    };
    // The limits are hit as follows. With capacity 8 a variable packet reaches 3 + 4 = 7 bytes and
    // the second write would need 11. Id 0x06 is full at 1 + 4 = 5 bytes, so a second write fails
    // even in a 32-byte buffer, and its 5 bytes never fit into 4. A variable header needs 3 bytes
    // and finds 2.
    const Case cases[] = {
        {"variable packet past its buffer", 8, 0xD6, 2},
        {"fixed packet past its table length", 32, 0x06, 2},
        {"fixed packet longer than its buffer", 4, 0x06, 0},
        {"id outside the protocol", 8, 0xFE, 0},
        {"variable packet in a buffer without room for its header", 2, 0xD6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Eight guard bytes follow the capacity the packet is told about. They hold 0xEE while the
        // writes use 0x55, so a stray write shows up and still lands inside the vector.
        std::vector<uint8_t> storage(c.capacity + 8, 0xEE);
        // OutPacket takes its storage and capacity at run time, which lets the table vary the
        // size; PacketBuffer fixes it as a template argument.
        OutPacket packet(storage.data(), c.capacity);
        PacketBegin(packet, c.id);
        for (uint32_t i = 0; i < c.u32Writes; ++i) PacketWriteU32(packet, 0x55555555);
        EXPECT_TRUE(packet.Overflowed());
        // Nothing was written past the capacity.
        for (size_t i = c.capacity; i < storage.size(); ++i) ASSERT_EQ(storage[i], 0xEE);

        QueueTarget target;
        EXPECT_EQ(SendPacketTo(target, packet), 0);
        // A refused packet must not reach the counters either, or the totals would include bytes
        // that were not queued.
        EXPECT_TRUE(target.counted.empty());
        EXPECT_EQ(target.buffer.Length(), 0u);
        EXPECT_STREQ(LogInternal::LastPrefix(), "error: ");
    }
}

// Once a write has failed, later writes are refused even if they would fit. Otherwise a packet
// with a missing field in the middle could look complete and be sent.
TEST(PacketCodec, OverflowIsStickyUntilTheNextBegin) {
    PacketBuffer<6> packet;
    PacketBegin(packet, 0xD6);
    PacketWriteU32(packet, 1);  // 7 bytes do not fit into 6
    PacketWriteU8(packet, 1);   // would fit, but the packet is already broken
    EXPECT_TRUE(packet.Overflowed());
    // Neither failed write moved the length, so it still covers only the three header bytes.
    EXPECT_EQ(PacketGetWriteLength(packet), 3u);
    PacketBegin(packet, 0xD6);
    EXPECT_FALSE(packet.Overflowed());
}

// The limit is inclusive: a length equal to the capacity of 10 is accepted, and 11 marks the
// packet as overflowed.
TEST(PacketCodec, SetWriteLengthIsBounded) {
    PacketBuffer<10> packet;
    PacketBegin(packet, 0xD6);
    PacketSetWriteLength(packet, 10);
    EXPECT_FALSE(packet.Overflowed());
    EXPECT_EQ(PacketGetWriteLength(packet), 10u);
    PacketSetWriteLength(packet, 11);
    EXPECT_TRUE(packet.Overflowed());
}

// SendPacket goes through one global target. With none set it returns 0 and leaves the packet
// unchanged, which is why the same packet can be sent later without being built again.
TEST(PacketCodec, SendPacketWithoutAMainConnectionDropsThePacket) {
    SetMainPacketTarget(nullptr);
    PacketBuffer<8> packet;
    PacketBegin(packet, 0x73);
    PacketWriteU8(packet, 1);
    EXPECT_EQ(SendPacket(packet), 0);

    QueueTarget target;
    SetMainPacketTarget(&target);
    EXPECT_EQ(SendPacket(packet), 2);
    // The target is a local object, so the global pointer must be cleared before it goes out of
    // scope. The checks above are EXPECT and not ASSERT, so this line is reached even when one of
    // them fails.
    SetMainPacketTarget(nullptr);
    EXPECT_EQ(target.Queued(), (Bytes{0x73, 0x01}));
}

// The buffer takes a packet whole or not at all. A partly queued packet would make the receiver
// read the following bytes at the wrong boundaries.
TEST(SendBuffer, DropsAPacketThatDoesNotFitWhole) {
    QueueTarget target;
    // Reserve advances the length without the test supplying bytes, leaving exactly 6 free: 65530
    // + 6 is kCapacity.
    ASSERT_NE(target.buffer.Reserve(65530), nullptr);

    PacketBuffer<16> seven;  // 0x02 walk request: 7 bytes
    PacketBegin(seven, 0x02);
    // No payload is written, but the packet still counts with its full table length of 7, one more
    // than the room left.
    EXPECT_EQ(SendPacketTo(target, seven), 0);
    EXPECT_EQ(target.buffer.Length(), 65530u);

    PacketBuffer<16> six;  // a variable packet of exactly 6 bytes
    PacketBegin(six, 0xD6);
    PacketWriteU16(six, 0x0102);
    PacketWriteU8(six, 0x03);
    // 3 header bytes, 2 and 1 make 6, which fills the buffer to its last byte.
    EXPECT_EQ(SendPacketTo(target, six), 6);
    EXPECT_EQ(target.buffer.Length(), SendBuffer::kCapacity);
    const Bytes queued = target.Queued();
    ASSERT_EQ(queued.size(), SendBuffer::kCapacity);
    EXPECT_EQ(queued[queued.size() - 1], 0x03);
}

TEST(SendBuffer, ConsumeMovesTheRestDownAndZeroesTheTail) {
    SendBuffer buffer;
    const uint8_t bytes[] = {1, 2, 3, 4, 5};
    ASSERT_TRUE(buffer.Append(bytes, 5));
    buffer.Consume(2);
    EXPECT_EQ(buffer.Length(), 3u);
    // Reads past Length() on purpose: the two bytes freed by the move must be zero and not still
    // hold the old 4 and 5.
    EXPECT_EQ(Bytes(buffer.Data(), buffer.Data() + 5), (Bytes{3, 4, 5, 0, 0}));
    // Consuming more than the 3 bytes left empties the buffer; the length must not wrap below
    // zero.
    buffer.Consume(10);
    EXPECT_TRUE(buffer.Empty());
}

// ---- Readers ----

struct ReadCase {
    const char* what;
    Bytes packet;
    // Counted from the start of the payload, not of the packet: position 0 is offset 1 in a fixed
    // packet and offset 3 in a variable one.
    int32_t position;
    int width;  // 1, 2, 4, 8, or 0 for a zero-length PacketReadBytes
    bool ok;
    // For a failed read this is 0, since the readers clear their output.
    uint64_t value;
};

class PacketReaders : public testing::TestWithParam<ReadCase> {};

// The reader is picked by width. Each output starts with a non-zero pattern, so a reader that
// fails without clearing it is caught.
TEST_P(PacketReaders, ReadOrFailWithZeroAndKeepThePosition) {
    const ReadCase& c = GetParam();
    const PacketView view{c.packet.data(), static_cast<uint32_t>(c.packet.size())};
    int32_t position = c.position;
    uint64_t value = 0xDEAD;
    bool ok = false;
    switch (c.width) {
    case 0: {
        // There is no output to compare for zero bytes, so value is set to 0 by hand and only the
        // result and the position are really checked.
        ok = PacketReadBytes(view, position, nullptr, 0);
        value = 0;
        break;
    }
    case 1: {
        uint8_t v = 0xAA;
        ok = PacketReadU8(view, position, v);
        value = v;
        break;
    }
    case 2: {
        uint16_t v = 0xAAAA;
        ok = PacketReadU16(view, position, v);
        value = v;
        break;
    }
    case 4: {
        uint32_t v = 0xAAAAAAAA;
        ok = PacketReadU32(view, position, v);
        value = v;
        break;
    }
    default: {
        uint64_t v = ~0ull;
        ok = PacketReadU64(view, position, v);
        value = v;
        break;
    }
    }
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(position, c.ok ? c.position + c.width : c.position);
}

// The bounds follow from header plus position. In the two-byte 0x73 packet, position 1 is offset
// 2, the end, where even a zero-byte read fails. Position -1 would land on the id byte, which is
// inside the packet but not in its payload, so it is refused.
INSTANTIATE_TEST_SUITE_P(
    Bounds, PacketReaders,
    testing::Values(
        ReadCase{"u8 from a fixed packet", {0x73, 0x07}, 0, 1, true, 7},
        ReadCase{"u8 at exactly the end", {0x73, 0x07}, 1, 1, false, 0},
        ReadCase{"u16 with one byte left", {0x6D, 0x01, 0x02}, 1, 2, false, 0},
        ReadCase{"u16 that fits exactly", {0x6D, 0x01, 0x02}, 0, 2, true, 0x0102},
        ReadCase{"u32 from a variable packet's payload", {0xD6, 0x00, 0x07, 1, 2, 3, 4}, 0, 4, true, 0x01020304},
        ReadCase{"u64 one byte short", {0xD6, 0x00, 0x0A, 1, 2, 3, 4, 5, 6, 7}, 0, 8, false, 0},
        ReadCase{"u64 high half first", {0xD6, 0, 11, 1, 2, 3, 4, 5, 6, 7, 8}, 0, 8, true, 0x0102030405060708ull},
        ReadCase{"nothing at the end, even for 0 bytes", {0x73, 0x07}, 1, 0, false, 0},
        ReadCase{"0 bytes before the end", {0x73, 0x07}, 0, 0, true, 0},
        ReadCase{"negative position", {0x73, 0x07}, -1, 1, false, 0},
        ReadCase{"variable packet with nothing after its header", {0xD6, 0x00, 0x03}, 0, 1, false, 0},
        ReadCase{"position far past the end", {0x73, 0x07}, 0x7FFFFFF0, 4, false, 0}));

TEST(PacketReaders, ReadBytesFailsWithZerosAndKeepsThePosition) {
    const Bytes bytes = {0xD6, 0x00, 0x06, 'a', 'b', 'c'};
    const PacketView view{bytes.data(), 6};
    int32_t position = 1;
    uint8_t out[4] = {9, 9, 9, 9};
    // Position 1 is offset 4, which leaves only 'b' and 'c'. The failed read clears the three
    // bytes asked for and leaves the fourth at 9.
    EXPECT_FALSE(PacketReadBytes(view, position, out, 3));
    EXPECT_EQ(Bytes(out, out + 4), (Bytes{0, 0, 0, 9}));
    EXPECT_EQ(position, 1);
    EXPECT_TRUE(PacketReadBytes(view, position, out, 2));
    EXPECT_EQ(position, 3);
    EXPECT_EQ(out[0], 'b');
    EXPECT_EQ(PacketTakeBytes(view, position, 1), nullptr);
    position = 0;
    // Returns a pointer into the packet and not a copy, so it is valid only as long as the
    // packet's bytes are.
    EXPECT_EQ(PacketTakeBytes(view, position, 3), bytes.data() + 3);
    EXPECT_EQ(position, 3);
}

// The search for the terminator stops at the view's size, not at the end of the memory behind it.
// The vector holds a zero at offset 7, just outside the 7-byte view, which must not be found.
TEST(PacketReaders, StringsNeedTheirTerminatorInsideThePacket) {
    const Bytes withNul = {0xD6, 0x00, 0x07, 'h', 'i', 0, 'x', 0};
    const PacketView view{withNul.data(), 7};  // the last 0 lies past the packet's end
    int32_t position = 0;
    const char* text = nullptr;
    EXPECT_TRUE(PacketReadString(view, position, text));
    EXPECT_STREQ(text, "hi");
    // Two characters and their terminator are consumed, so the next read starts at 'x'.
    EXPECT_EQ(position, 3);
    EXPECT_FALSE(PacketReadString(view, position, text));  // "x" has no terminator inside
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(position, 3);
    EXPECT_EQ(PacketTakeString(view, position), nullptr);

    const Bytes lastIsNul = {0x73, 'a', 0};
    // The view's size sets the bound here: the table gives 0x73 only 2 bytes, yet the string
    // running to offset 3 is read.
    const PacketView last{lastIsNul.data(), 3};
    position = 0;
    EXPECT_STREQ(PacketTakeString(last, position), "a");
    EXPECT_EQ(position, 2);
    EXPECT_FALSE(PacketReadString(last, position, text));  // at the end
}

TEST(PacketReaders, LengthHelpersFollowTheTable) {
    const Bytes variable = {0xD6, 0x00, 0x05, 1, 2};
    const Bytes fixed = {0x73, 1};
    EXPECT_TRUE(IsVariableLengthPacket({variable.data(), 5}));
    EXPECT_FALSE(IsVariableLengthPacket({fixed.data(), 2}));
    EXPECT_EQ(PacketTableLength({fixed.data(), 2}), 2);
    EXPECT_EQ(PacketTableLength({variable.data(), 5}), kVariablePacketLength);
    // An empty view has no id byte to look up and gives 0.
    EXPECT_EQ(PacketTableLength({}), 0);

    Bytes swapped = variable;
    PacketLengthToHost(swapped.data());
    uint16_t host;
    std::memcpy(&host, swapped.data() + 1, 2);
    EXPECT_EQ(host, 5);
    PacketLengthToNet(swapped.data());
    EXPECT_EQ(swapped, variable);
    Bytes fixedCopy = fixed;
    // A fixed packet has no length field. Swapping here would change its payload byte and touch
    // memory past its two bytes.
    PacketLengthToNet(fixedCopy.data());
    EXPECT_EQ(fixedCopy, fixed);
}

// ---- 0xD7 ----

TEST(EncodedCommandPacket, WritesEachArgumentTypeAndTheClosingByte) {
    const EncodedCommandRecord record{0x1234, 0x5678, 0x9A};
    const EncodedCommandArg args[] = {
        {kEncodedArgU32, 0xCAFEBABE, nullptr, nullptr},
        {kEncodedArgRecord, 0, nullptr, &record},
        {kEncodedArgText, 0, u"Hi\u00E9", nullptr},
        {7, 0xFFFFFFFF, nullptr, nullptr},  // unknown types write nothing
        {kEncodedArgEnd, 0, nullptr, nullptr},
        {kEncodedArgU32, 0x11111111, nullptr, nullptr},  // after the end: not written
    };
    PacketBuffer<128> packet;
    BuildEncodedCommandPacket(packet, 0x00000ABC, 25, args);
    QueueTarget target;
    ASSERT_GT(SendPacketTo(target, packet), 0);
    // The length 0x1E is 30: 9 for the header, serial and command, 5 for type 0, 6 for type 3, 9
    // for the text and 1 to close. The text has a 16-bit unit count and its units are big-endian,
    // unlike those of PacketWriteChars16.
    const Bytes expected = {0xD7, 0x00, 0x1E, 0x00, 0x00, 0x0A, 0xBC, 0x00, 0x19,  // header, serial, command
                            0x00, 0xCA, 0xFE, 0xBA, 0xBE,                           // type 0
                            0x03, 0x12, 0x34, 0x56, 0x78, 0x9A,                     // type 3
                            0x02, 0x00, 0x03, 0x00, 'H', 0x00, 'i', 0x00, 0xE9,     // type 2
                            0x0A};
    EXPECT_EQ(target.Queued(), expected);
}

TEST(EncodedCommandPacket, RawFormAndMissingArgumentData) {
    PacketBuffer<32> packet;
    const uint8_t raw[] = {1, 2, 3};
    // The raw form copies the argument bytes as given, without type bytes, and still adds the
    // closing 0x0A.
    BuildEncodedCommandPacketRaw(packet, 1, 15, raw, 3);
    int32_t position = 0;
    uint32_t serial = 0;
    uint16_t command = 0;
    const PacketView view = packet.View();
    // 3 header bytes, 4 of serial, 2 of command, 3 raw and 1 closing byte.
    EXPECT_EQ(view.size, 13u);
    EXPECT_TRUE(PacketReadU32(view, position, serial));
    EXPECT_TRUE(PacketReadU16(view, position, command));
    EXPECT_EQ(serial, 1u);
    EXPECT_EQ(command, 15);
    EXPECT_EQ(Bytes(view.data + 9, view.data + 13), (Bytes{1, 2, 3, 0x0A}));

    const EncodedCommandArg missing[] = {{kEncodedArgText, 0, nullptr, nullptr}};
    BuildEncodedCommandPacket(packet, 1, 15, missing);
    // A text argument without its data breaks the whole packet, so SendPacketTo would refuse it
    // instead of sending a command with an argument missing.
    EXPECT_TRUE(packet.Overflowed());
}

}  // namespace
