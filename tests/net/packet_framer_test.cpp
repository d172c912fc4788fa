// Tests of framing on plain and compressed links, the pause packet 0x33, and the dispatcher's filter.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "net/huffman.h"
#include "net/packet_dispatch.h"
#include "net/packet_framer.h"
#include "net/packet_table.h"
#include "support/huffman_encoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// What the handlers saw, in order; installed for every id by the fixture.
std::vector<Bytes>* g_seen = nullptr;
// When set, a handler for this id closes the link.
int g_closingId = -1;
// Declared early because RecordingHandler needs a pointer to the link, while the link itself is
// defined further down.
struct TestLink;
// Handlers receive only the packet, so the one that closes the link has to reach it through this
// global.
TestLink* g_link = nullptr;

// Connects the framer to the real dispatcher: ProcessReceived calls HandlePacket, which calls
// DispatchPacket, which counts the packet and calls the handler installed for its id. The plain
// members let a test switch the kind of link before feeding it.
struct TestLink : PacketLink {
    bool open = true;
    bool compressed = false;
    bool main = true;
    PacketFramer framer;
    // Ids in the order the dispatcher counted them. This can differ from what the handlers saw, as
    // an id outside the protocol is counted but not handled.
    std::vector<uint8_t> counted;

    bool IsLinkOpen() const override { return open; }
    bool IsCompressedLink() const override { return compressed; }
    bool IsMainConnection() const override { return main; }
    void HandlePacket(PacketView packet) override { DispatchPacket(*this, packet); }
    void CountIncomingPacket(uint8_t id, uint32_t) override { counted.push_back(id); }
    // The dispatcher needs the framer because packet 0x33 changes its pause state.
    PacketFramer& Framer() override { return framer; }
};

// Copies the packet, since the view points at bytes the framer may reuse after the call. The
// packet is recorded before the link is closed, so the closing packet itself appears in the list.
void RecordingHandler(PacketView packet) {
    g_seen->emplace_back(packet.data, packet.data + packet.size);
    if (packet.data[0] == g_closingId) g_link->open = false;
}

// Packets used below, each valid for its id.
const Bytes kKeepAlive = {0x73, 0x05};
const Bytes kWorldEntry = {0x55};
const Bytes kRemove = {0x1D, 0x40, 0x00, 0x00, 0x01};
// A variable packet: bytes 1 and 2 hold its total length of 8 in network order, header included.
const Bytes kWorldItem = {0x1A, 0x00, 0x08, 0x00, 0x00, 0x00, 0x02, 0x0E};
const Bytes kRelay = {0x8C, 127, 0, 0, 1, 0x0A, 0x21, 1, 2, 3, 4};

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Codes each packet as a unit of its own, because a compressed link takes one decoded unit as one
// packet. The filler goes up with each packet, from 0x5A to 0x5B and so on.
Bytes Encode(std::initializer_list<Bytes> packets) {
    Bytes all;
    uint8_t filler = 0x5A;
    for (const Bytes& packet : packets) TestSupport::HuffmanEncodeAppend(packet, all, filler++);
    return all;
}

// Runs each case on a plain link and on a compressed one, chosen by the bool parameter. The
// handler table is global, so the fixture swaps in its recorder for every id and puts the old
// handlers back afterwards.
class Framer : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        g_seen = &seen;
        g_link = &link;
        g_closingId = -1;
        for (int id = 0; id < kPacketIdCount; ++id) {
            // SetPacketHandler returns the handler it replaces, which is kept for TearDown.
            saved[id] = SetPacketHandler(static_cast<uint8_t>(id), RecordingHandler);
        }
        link.compressed = GetParam();
    }
    void TearDown() override {
        // Handlers go back before g_seen is cleared; a recorder left in the table would write
        // through a null pointer in a later test.
        for (int id = 0; id < kPacketIdCount; ++id) SetPacketHandler(static_cast<uint8_t>(id), saved[id]);
        g_seen = nullptr;
        g_link = nullptr;
    }

    // Puts packets on the wire as this link carries them (Huffman-coded on a compressed link).
    Bytes Wire(std::initializer_list<Bytes> packets) const { return link.compressed ? Encode(packets) : Join(packets); }

    // Hands over the bytes from one offset up to another, clamped to the end, and then runs a
    // single pass. The framer must accept all of them at once, so data larger than its free space
    // has to be fed in pieces.
    FrameResult Feed(const Bytes& bytes, size_t from = 0, size_t to = SIZE_MAX) {
        to = std::min(to, bytes.size());
        EXPECT_EQ(link.framer.Receive(bytes.data() + from, static_cast<uint32_t>(to - from)), to - from);
        return link.framer.ProcessReceived(link);
    }

    TestLink link;
    std::vector<Bytes> seen;
    PacketHandler saved[kPacketIdCount] = {};
};

TEST_P(Framer, DeliversWholePacketsInOrder) {
    EXPECT_EQ(Feed(Wire({kWorldEntry, kWorldItem, kKeepAlive, kRemove})), FrameResult::Ok);
    EXPECT_EQ(seen, (std::vector<Bytes>{kWorldEntry, kWorldItem, kKeepAlive, kRemove}));
    EXPECT_EQ(link.framer.ReceivedLength(), 0u);
}

// Cuts the stream at each offset, including 0 and the full length, and feeds it in two reads. On a
// plain link the packets end at 8, 13, 14, 25 and 27, so a cut at 12 delivers one packet and a cut
// at 13 delivers two.
TEST_P(Framer, EveryTruncationDeliversOnlyTheCompletePackets) {
    const std::vector<Bytes> packets = {kWorldItem, kRemove, kWorldEntry, kRelay, kKeepAlive};
    Bytes wire;
    std::vector<size_t> ends;  // wire offset where each packet is complete
    for (const Bytes& packet : packets) {
        const Bytes one = Wire({packet});
        wire.insert(wire.end(), one.begin(), one.end());
        ends.push_back(wire.size());
    }
    for (size_t cut = 0; cut <= wire.size(); ++cut) {
        SCOPED_TRACE(testing::Message() << "cut " << cut);
        // The framer and the list outlive an iteration, so both are cleared to keep the cuts
        // independent.
        link.framer.Reset();
        seen.clear();
        ASSERT_EQ(Feed(wire, 0, cut), FrameResult::Ok);
        size_t complete = 0;
        while (complete < ends.size() && ends[complete] <= cut) ++complete;
        ASSERT_EQ(seen, std::vector<Bytes>(packets.begin(), packets.begin() + complete));
        // The rest arrives with the next read and completes the stream.
        ASSERT_EQ(Feed(wire, cut), FrameResult::Ok);
        ASSERT_EQ(seen, packets);
    }
}

TEST_P(Framer, RandomPacketsSurviveASplitAtEveryPosition) {
    // A fixed seed gives the same packets on every run, so a failing cut can be reproduced.
    std::mt19937 random(7);
    std::vector<Bytes> packets;
    // The number must stay within one pass: with more packets than kPacketsPerPass, Feed would
    // return Yielded and the Ok checks below would fail.
    while (packets.size() < 40) {
        const uint8_t id = static_cast<uint8_t>(random() % kPacketIdCount);
        // 0x33 would pause the framer and hold back what follows. Long packets are left out
        // because the whole stream is fed again for each cut.
        if (id == 0x33 || PacketLengthTable[id] > 300) continue;
        Bytes packet;
        if (IsVariableLengthId(id)) {
            // Total length from 3, a bare header, to 42.
            const uint16_t length = static_cast<uint16_t>(3 + random() % 40);
            packet = {id, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)};
            packet.resize(length);
        } else {
            packet.assign(PacketLengthTable[id], 0);
            packet[0] = id;
        }
        // Starts after the header, so random bytes do not overwrite the id or the length field.
        for (size_t i = IsVariableLengthId(id) ? 3 : 1; i < packet.size(); ++i) packet[i] = static_cast<uint8_t>(random());
        packets.push_back(packet);
    }
    Bytes wire;
    for (const Bytes& packet : packets) {
        const Bytes one = Wire({packet});
        wire.insert(wire.end(), one.begin(), one.end());
    }
    for (size_t cut = 0; cut <= wire.size(); ++cut) {
        link.framer.Reset();
        seen.clear();
        ASSERT_EQ(Feed(wire, 0, cut), FrameResult::Ok) << cut;
        ASSERT_EQ(Feed(wire, cut), FrameResult::Ok) << cut;
        ASSERT_EQ(seen, packets) << "cut " << cut;
    }
}

// While paused, complete packets are held instead of delivered. The resume releases them in order,
// ahead of packets that arrive after it.
TEST_P(Framer, PauseHoldsPacketsUntilTheResume) {
    const Bytes pause = {0x33, 0x01};
    const Bytes resume = {0x33, 0x00};
    const Bytes a = {0x73, 0x0A};
    const Bytes b = kWorldItem;
    const Bytes c = {0x73, 0x0C};
    EXPECT_EQ(Feed(Wire({pause, a, b, c})), FrameResult::Ok);
    EXPECT_TRUE(link.framer.IsPaused());
    EXPECT_TRUE(seen.empty());
    // The pause packet is not among those held, so only a, b and c count.
    EXPECT_EQ(link.framer.HeldCount(), 3u);

    EXPECT_EQ(Feed(Wire({resume, kWorldEntry})), FrameResult::Ok);
    EXPECT_FALSE(link.framer.IsPaused());
    EXPECT_EQ(seen, (std::vector<Bytes>{a, b, c, kWorldEntry}));
    EXPECT_EQ(link.framer.HeldCount(), 0u);
    EXPECT_EQ(link.framer.HeldOffset(), 0u);
    EXPECT_EQ(link.framer.ReceivedLength(), 0u);
    // Only the pause itself went through the dispatcher's count; the resume is the framer's.
    EXPECT_EQ(link.counted.front(), 0x33);
}

// A 0x33 with a non-zero flag that arrives during a pause is removed from the held data. Left in
// place, it would be replayed at the resume and pause the link again.
TEST_P(Framer, ASecondPauseWhilePausedIsCutOutAndDoesNotEndThePause) {
    const Bytes pause = {0x33, 0x01};
    const Bytes pauseAgain = {0x33, 0x07};
    const Bytes resume = {0x33, 0x00};
    EXPECT_EQ(Feed(Wire({pause, kKeepAlive, pauseAgain, kRemove})), FrameResult::Ok);
    EXPECT_TRUE(link.framer.IsPaused());
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(link.framer.HeldOffset(), kKeepAlive.size() + kRemove.size());
    if (!link.compressed) {
        // On a plain link the received bytes that remain are just the held packets, 2 + 5 = 7;
        // both pause packets are gone.
        EXPECT_EQ(link.framer.ReceivedLength(), kKeepAlive.size() + kRemove.size());
    }

    EXPECT_EQ(Feed(Wire({resume, kWorldEntry})), FrameResult::Ok);
    EXPECT_EQ(seen, (std::vector<Bytes>{kKeepAlive, kRemove, kWorldEntry}));
    EXPECT_FALSE(link.framer.IsPaused());
}

// The link is asked after a packet whether it is still open. The packet that closes it is
// delivered, and the one behind it is not, although it has already been received.
TEST_P(Framer, AHandlerThatClosesTheLinkStopsFraming) {
    g_closingId = 0x1D;
    EXPECT_EQ(Feed(Wire({kKeepAlive, kRemove, kWorldEntry})), FrameResult::LinkClosed);
    EXPECT_EQ(seen, (std::vector<Bytes>{kKeepAlive, kRemove}));
}

// A handler may reset the framer while ProcessReceived is still running. The pass must then stop,
// because its offsets and lengths describe data that no longer exists.
TEST_P(Framer, AResetInsideAHandlerIsNoticed) {
    struct ResettingLink : TestLink {
        void HandlePacket(PacketView packet) override {
            TestLink::HandlePacket(packet);
            framer.Reset();
        }
    } resetting;
    resetting.compressed = link.compressed;
    const Bytes wire = Wire({kKeepAlive, kRemove});
    resetting.framer.Receive(wire.data(), static_cast<uint32_t>(wire.size()));
    // The link still reports itself open, so it is the reset alone that ends the pass with
    // LinkClosed.
    EXPECT_EQ(resetting.framer.ProcessReceived(resetting), FrameResult::LinkClosed);
    EXPECT_EQ(seen, (std::vector<Bytes>{kKeepAlive}));
    EXPECT_EQ(resetting.framer.ReceivedLength(), 0u);
}

// A pause cannot last beyond what the buffers hold. If the framer kept waiting for a resume with
// no room left to receive it, the link would be stuck, so it ends the pause and delivers what it
// held.
TEST_P(Framer, HeldPacketsThatFillTheBufferEndThePause) {
    // 0xEE is a fixed 8192-byte packet: enough of them fill either buffer while paused.
    Bytes big(8192, 0x11);
    big[0] = 0xEE;
    // Nine packets make 73,728 bytes and 65 make 532,480.
    const int count = link.compressed ? 9 : 65;
    const Bytes pause = {0x33, 0x01};
    Bytes wire = Wire({pause});
    for (int i = 0; i < count; ++i) {
        // Numbers each packet in its first payload byte so that the order can be checked at the
        // end.
        big[1] = static_cast<uint8_t>(i);
        const Bytes one = Wire({big});
        wire.insert(wire.end(), one.begin(), one.end());
    }
    size_t sent = 0;
    // The limit on reads ends the loop if the framer stops offering space; the check on sent below
    // then reports the stall.
    for (int reads = 0; reads < 100 && sent < wire.size(); ++reads) {
        // The caller writes straight into the framer's buffer and then commits the count, where
        // Receive would copy from a buffer of the caller's. No more than the offered span may be
        // written.
        const std::span<uint8_t> space = link.framer.ReceiveSpace();
        const size_t n = std::min(space.size(), wire.size() - sent);
        std::copy(wire.begin() + sent, wire.begin() + sent + n, space.begin());
        link.framer.CommitReceived(static_cast<uint32_t>(n));
        sent += n;
        ASSERT_EQ(link.framer.ProcessReceived(link), FrameResult::Ok);
    }
    ASSERT_EQ(sent, wire.size());
    ASSERT_EQ(seen.size(), static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) EXPECT_EQ(seen[i][1], i);
    // No resume was sent, so it was the full buffer that ended the pause.
    EXPECT_FALSE(link.framer.IsPaused());
}

TEST_P(Framer, ABurstIsDeliveredAPassAtATimeInOrderWithoutNewBytes) {
    // Numbered keep-alives, two passes' worth and a half, then half of a world item. Each call delivers at
    // most one pass's share; the next goes on where it stopped though nothing new was received, and the
    // item completes once its second half comes.
    const size_t share = PacketFramer::kPacketsPerPass;
    const size_t count = share * 2 + share / 2;
    // The number goes into a single byte, and from 256 on it would repeat and hide packets out of
    // order.
    ASSERT_LT(count, 256u);
    std::vector<Bytes> expected;
    Bytes wire;
    for (size_t i = 0; i < count; ++i) {
        expected.push_back({0x73, static_cast<uint8_t>(i)});
        const Bytes one = Wire({expected.back()});
        wire.insert(wire.end(), one.begin(), one.end());
    }
    const Bytes item = Wire({kWorldItem});
    const size_t half = item.size() / 2;
    wire.insert(wire.end(), item.begin(), item.begin() + static_cast<std::ptrdiff_t>(half));

    EXPECT_EQ(Feed(wire), FrameResult::Yielded);
    EXPECT_EQ(seen.size(), share);
    // Tells the caller to run another pass without waiting for more data, as complete packets are
    // still in the buffer.
    EXPECT_TRUE(link.framer.HasUndelivered());
    EXPECT_EQ(link.framer.ProcessReceived(link), FrameResult::Yielded);
    EXPECT_EQ(seen.size(), 2 * share);
    EXPECT_EQ(link.framer.ProcessReceived(link), FrameResult::Ok);
    // Half of the world item is still waiting, but it cannot be delivered until more bytes come,
    // so it does not count as undelivered.
    EXPECT_FALSE(link.framer.HasUndelivered());
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(Feed(item, half), FrameResult::Ok);
    expected.push_back(kWorldItem);
    EXPECT_EQ(seen, expected);
}

INSTANTIATE_TEST_SUITE_P(Links, Framer, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Compressed" : "Plain"; });

// A suite of its own for cases that give exact wire bytes, which mean something only on a link
// without compression.
class PlainFramer : public Framer {};

// After two bytes only half of the length field is there, so the size cannot be known yet. After
// seven the length reads 8 and one byte is missing; the last read completes the packet.
TEST_P(PlainFramer, WaitsForTheLengthOfAVariablePacket) {
    EXPECT_EQ(Feed({0x1A, 0x00}), FrameResult::Ok);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(Feed({0x08, 0, 0, 0, 2}), FrameResult::Ok);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(Feed({0x0E}), FrameResult::Ok);
    EXPECT_EQ(seen, (std::vector<Bytes>{kWorldItem}));
}

TEST_P(PlainFramer, UnknownIdsTakeOneByteAndShortLengthFieldsThree) {
    // An id outside the protocol is one byte for the dispatcher, which ignores it; a variable packet whose
    // length field is below 3 takes 3 bytes.
    EXPECT_EQ(Feed({0xFE, 0x1A, 0x00, 0x01, 0x55}), FrameResult::Ok);
    // The length field 00 01 would end the packet inside its own header. Taking 3 bytes keeps the
    // stream moving, and the 0x55 behind it is framed correctly.
    EXPECT_EQ(seen, (std::vector<Bytes>{{0x1A, 0x00, 0x01}, kWorldEntry}));
    EXPECT_EQ(link.counted, (std::vector<uint8_t>{0xFE, 0x1A, 0x55}));
}

INSTANTIATE_TEST_SUITE_P(Plain, PlainFramer, testing::Values(false));

class CompressedFramer : public Framer {};

// Coding gives each packet its own boundary, so the decoded size and the packet's own length must
// agree. A mismatch means the stream can no longer be followed. This is stricter than a plain
// link, which accepts a length field below 3.
TEST_P(CompressedFramer, ADecodedUnitThatIsNotExactlyOnePacketDropsTheLink) {
    struct Case {
        const char* what;
        Bytes unit;
    };
    // Each unit misses by a little: 0x1D has 3 of its 5 bytes, 0x73 has 3 instead of 2, and the
    // last one claims 9 bytes in a unit of 4.
    const Case cases[] = {
        {"empty unit", {}},
        {"id outside the protocol", {0xFD, 0x00}},
        {"fixed packet cut short", {0x1D, 0x40, 0x00}},
        {"fixed packet with a byte too many", {0x73, 0x01, 0x02}},
        {"variable packet without its length", {0x1A, 0x00}},
        {"variable length below the header", {0x1A, 0x00, 0x02}},
        {"variable length longer than the unit", {0x1A, 0x00, 0x09, 0x01}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        link.framer.Reset();
        seen.clear();
        EXPECT_EQ(Feed(Encode({kKeepAlive, c.unit, kKeepAlive})), FrameResult::CorruptStream);
        // The packet before the bad unit was already delivered; the valid one after it must not
        // be.
        EXPECT_EQ(seen, (std::vector<Bytes>{kKeepAlive}));
    }
}

TEST_P(CompressedFramer, AnEndlessUnitStopsAtTheDecodeLimitAndDropsTheLink) {
    Bytes wire;
    const HuffmanCode zero = HuffmanCodeTable[0];  // "00": four zero bytes to every wire byte
    // The size below relies on a two-bit code: 8 / 2 gives four decoded bytes for each wire byte.
    ASSERT_EQ(zero.bitCount, 2);
    // Sixteen extra wire bytes decode to 64 bytes more than the capacity, with no end of unit
    // among them, so decoding has to stop at the limit.
    wire.assign(PacketFramer::kDecodeCapacity / 4 + 16, 0x00);
    EXPECT_EQ(Feed(wire), FrameResult::CorruptStream);
    EXPECT_TRUE(seen.empty());
}

// On a compressed link that is not the main connection, the dispatcher drops packets outside its
// list. This is no stream error: framing goes on and the result is Ok.
TEST_P(CompressedFramer, SecondaryLinksPassOnlyTheWhitelist) {
    link.main = false;
    EXPECT_EQ(Feed(Encode({kWorldItem, kRelay, kKeepAlive})), FrameResult::Ok);
    EXPECT_EQ(seen, (std::vector<Bytes>{kRelay, kKeepAlive}));
    EXPECT_EQ(link.counted, (std::vector<uint8_t>{0x8C, 0x73}));  // the dropped packet is not counted
}

INSTANTIATE_TEST_SUITE_P(Compressed, CompressedFramer, testing::Values(true));

// The filter needs both conditions, compressed and not main. This plain secondary link gets the
// same world item that a compressed one drops, and it is counted.
TEST(PacketDispatch, PlainSecondaryLinksAreNotFiltered) {
    // Calls the dispatcher directly, without the fixture's recorder, so the count is what shows
    // that the packet passed the filter.
    struct CountingLink : PacketLink {
        PacketFramer framer;
        int counted = 0;
        bool IsLinkOpen() const override { return true; }
        bool IsCompressedLink() const override { return false; }
        bool IsMainConnection() const override { return false; }
        void HandlePacket(PacketView packet) override { DispatchPacket(*this, packet); }
        void CountIncomingPacket(uint8_t, uint32_t) override { ++counted; }
        PacketFramer& Framer() override { return framer; }
    } link;
    DispatchPacket(link, {kWorldItem.data(), static_cast<uint32_t>(kWorldItem.size())});
    EXPECT_EQ(link.counted, 1);
    // A resume while not paused does nothing; a pause with any non-zero flag pauses.
    const Bytes resume = {0x33, 0x00};
    DispatchPacket(link, {resume.data(), 2});
    EXPECT_FALSE(link.framer.IsPaused());
    // 0x80 shows that the whole flag byte is tested against zero, not just its lowest bit or the
    // value 1.
    const Bytes pause = {0x33, 0x80};
    DispatchPacket(link, {pause.data(), 2});
    EXPECT_TRUE(link.framer.IsPaused());
}

}  // namespace
