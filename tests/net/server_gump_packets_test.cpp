// Tests of the server gump packets: the plain and the compressed gump through the dispatch table and over
// the loopback test peer, what each hands to the window, the packets dropped whole, the replacement of an
// open gump of the re-sent ids (and the one being dragged that stays), and the gump reply as a server
// reads it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gumps/gump_handle.h"
#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_positions.h"
#include "gumps/gump_seams.h"
#include "net/game_connection.h"
#include "net/gump_blocks.h"
#include "net/handlers/server_gump_handlers.h"
#include "support/gump_wire.h"
#include "support/test_peer.h"
#include "world_packet_fixture.h"

namespace {

using TestSupport::AsciiUnits;
using TestSupport::Bytes;
using TestSupport::ServerGumpFields;
using TestSupport::TestPeer;

/// What the handlers handed to the window.
struct Opened {
    int32_t x = 0;
    int32_t y = 0;
    std::string layout;
    std::vector<std::u16string> lines;
    uint32_t serial = 0;
    uint32_t gumpId = 0;

    // Compares all six fields, so one ASSERT_EQ on a vector of these checks the count, the order
    // and the content of the gumps opened.
    bool operator==(const Opened&) const = default;
};
// GoogleTest finds this by argument lookup and uses it in failure messages. It prints only the
// number of lines, not their text.
void PrintTo(const Opened& o, std::ostream* os) {
    *os << "{" << o.x << ", " << o.y << ", \"" << o.layout << "\", " << o.lines.size() << " lines, serial "
        << o.serial << ", id " << o.gumpId << "}";
}

std::vector<Opened> g_opened;
// The answer to the handlers' question whether an open gump may be closed; false plays the gump
// being dragged.
bool g_mayClose = true;
// Labels in the order of destruction. DestroyAllGumps adds to it as well, so tests read it before
// they clean up.
std::vector<std::string> g_destroyed;

/// A server gump standing in for the window: it answers the server-gump type test and its id through the
/// gump links, and notes its destruction.
class StandInServerGump : public CGump {
public:
    StandInServerGump(int32_t gx, int32_t gy, uint32_t id, std::string name)
        : CGump(gx, gy, 0, nullptr, 0, 40, 30), gumpId(id), label(std::move(name)) {}
    ~StandInServerGump() override { g_destroyed.push_back(label); }
    bool IsGenericGump() const override { return true; }
    uint32_t gumpId;
    std::string label;
};

/// The window call: records the arguments and opens a stand-in at the top, named by its first line.
CGump* OpenStandIn(int32_t x, int32_t y, const std::string& layout, const std::vector<std::u16string>& lines,
                   uint32_t serial, uint32_t gumpId) {
    // Recorded before the gump is built, so every call counts, including the ones tests make
    // themselves to put an old gump in place.
    g_opened.push_back({x, y, layout, lines, serial, gumpId});
    auto* gump = new StandInServerGump(x, y, gumpId, lines.empty() ? "" : TestSupport::UnitsAscii(lines[0]));
    CGump::Attach(gump, nullptr);
    return gump;
}

// Relies on each delete taking the gump out of TopGumpList; the loop ends only because the head
// moves on.
void DestroyAllGumps() {
    while (TopGumpList != nullptr) delete TopGumpList;
}

Bytes Block(std::initializer_list<uint8_t> bytes) { return Bytes(bytes); }
// Takes text.size() bytes, so the string's closing NUL does not go into the block but a NUL inside
// the text does.
Bytes Compress(const std::string& text) {
    return TestSupport::CompressGumpBlock(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// The second line holds units outside ASCII, among them 0x4E2D, whose two bytes both matter, so a
// wrong byte order or a cut to 8 bits would show in the comparison.
ServerGumpFields SampleFields(uint32_t gumpId = 77) {
    ServerGumpFields f;
    f.serial = 0x01020304;
    f.gumpId = gumpId;
    f.x = 120;
    f.y = 80;
    f.layout = "{resizepic 0 0 2600 200 100}{text 10 10 0 0}{text 10 30 0 1}";
    f.lines = {AsciiUnits("first"), u"\u00e9t\u00e9 \u4e2d"};
    return f;
}

// The wire fields are unsigned and the window's positions signed: 0xFFFFFFF6 becomes -10 here.
Opened Expected(const ServerGumpFields& f) {
    return {static_cast<int32_t>(f.x), static_cast<int32_t>(f.y), f.layout, f.lines, f.serial, f.gumpId};
}

class ServerGumpPackets : public NetWorldTest::WorldPacketFixture {
protected:
    void SetUp() override {
        WorldPacketFixture::SetUp();
        g_opened.clear();
        g_destroyed.clear();
        g_mayClose = true;
        ClearGumpPositions();
        // The first seam opens the window, the second says whether an open gump may close. The
        // lambda reads g_mayClose on each call, so a test can change the answer between two
        // packets.
        GetServerGumpSeams() = {OpenStandIn, [](CGump*) { return g_mayClose; }};
        GetGumpBoundary().Reset();
        ResetGumpSeams();
        // Put in place after the Reset calls, so that they cannot undo it. The cast holds only
        // because every gump these tests attach is a StandInServerGump.
        GetGumpBoundary().serverGumpId.StandIn(
            [](CGump* g) { return static_cast<StandInServerGump*>(g)->gumpId; });
    }
    void TearDown() override {
        DestroyAllGumps();
        ResetServerGumpSeams();
        GetGumpBoundary().Reset();
        ResetGumpSeams();
        ClearGumpPositions();
        WorldPacketFixture::TearDown();
    }
};

TEST_F(ServerGumpPackets, BothPacketsHandTheWindowTheirFieldsLayoutAndLines) {
    ServerGumpFields f = SampleFields();
    Dispatch(TestSupport::ServerGumpPacket(f));
    Dispatch(TestSupport::CompressedServerGumpPacket(f));
    ASSERT_EQ(g_opened, (std::vector<Opened>{Expected(f), Expected(f)}));

    // Positions are signed; no lines at all; the layout ends at a NUL, a line at a 0 unit.
    g_opened.clear();
    f.x = 0xFFFFFFF6u;
    f.lines.clear();
    Dispatch(TestSupport::ServerGumpPacket(f));
    Dispatch(TestSupport::CompressedServerGumpPacket(f));
    ASSERT_EQ(g_opened.size(), 2u);
    for (const Opened& o : g_opened) {
        EXPECT_EQ(o.x, -10);
        EXPECT_TRUE(o.lines.empty());
    }
    g_opened.clear();
    ServerGumpFields cut = SampleFields();
    // The explicit length keeps the text behind the embedded NUL: 14 characters, the NUL, 15 more
    // and the literal's own closing NUL make 31. Without it the string would end at the first NUL
    // and the packet would hold nothing to cut.
    cut.layout = std::string("{text 0 0 0 0}\0{gumppic 0 0 1}", 31);
    // Five units: "ab", the 0 and "cd". The packet carries all of them and the window must get
    // only the first two.
    cut.lines = {std::u16string(u"ab\0cd", 5)};
    Dispatch(TestSupport::ServerGumpPacket(cut));
    Dispatch(TestSupport::CompressedServerGumpPacket(cut));
    ASSERT_EQ(g_opened.size(), 2u);
    for (const Opened& o : g_opened) {
        EXPECT_EQ(o.layout, "{text 0 0 0 0}");
        EXPECT_EQ(o.lines, (std::vector<std::u16string>{u"ab"}));
    }
}

TEST_F(ServerGumpPackets, ACompressedGumpWithoutLinesTakesAFourByteLineBlockAndUsesOnlyTheInflatedBytes) {
    const ServerGumpFields f = SampleFields();
    // Line count 0 and a line block of its size alone.
    Dispatch(TestSupport::CompressedServerGumpPacket(f.serial, f.gumpId, 1, 2, Compress(f.layout), 0,
                                                     Block({0, 0, 0, 0})));
    // A layout block that claims 1000 bytes and inflates to fewer: the window gets only those.
    Bytes roomy = Compress(f.layout);
    // The block starts with its inflated size, high byte first. The layout is 60 characters long,
    // so the two top bytes are already 0 and 0x03E8 makes the claim 1000.
    roomy[2] = 0x03;
    roomy[3] = 0xE8;
    Dispatch(TestSupport::CompressedServerGumpPacket(f.serial, f.gumpId, 1, 2, roomy, 0, Bytes{}));
    ASSERT_EQ(g_opened.size(), 2u);
    for (const Opened& o : g_opened) {
        // Equality also rules out padding: a string of the claimed 1000 bytes would differ from
        // the 60 characters.
        EXPECT_EQ(o.layout, f.layout);
        EXPECT_TRUE(o.lines.empty());
    }
}

TEST_F(ServerGumpPackets, MalformedPacketsAreDroppedWhole) {
    const ServerGumpFields f = SampleFields();
    const Bytes layout = Compress(f.layout);
    const Bytes lines = TestSupport::CompressGumpBlock(TestSupport::PackGumpLines(f.lines));
    // Builds the packet from ready blocks, so each case can spoil one part and leave the others as
    // they are in the packet that opens.
    auto compressed = [&](const Bytes& layoutBlock, uint32_t count, const Bytes& lineBlock) {
        return TestSupport::CompressedServerGumpPacket(f.serial, f.gumpId, 0, 0, layoutBlock, count, lineBlock);
    };
    Bytes tooLarge = Compress(f.layout);
    tooLarge[0] = 0x00, tooLarge[1] = 0x10, tooLarge[2] = 0x00, tooLarge[3] = 0x01;  // 1 MiB + 1
    Bytes tooSmall = Compress(f.layout);
    // The low byte of the size: the claim drops from 60 to 4 while the stream still inflates to 60
    // bytes.
    tooSmall[3] = 4;
    Bytes damaged = lines;
    damaged[4] ^= 0xFF;  // the stream's first byte
    Bytes layoutPastEnd = TestSupport::ServerGumpPacket(f);
    // The length follows the id, the packet length and four 32-bit fields: 1 + 2 + 16 = 19. With
    // 0x7F in its high byte it is at least 32512, far more than the packet holds.
    layoutPastEnd[19] = 0x7F;  // the layout length
    ServerGumpFields moreLines = f;
    // The count says 3 while the packet still carries the two sample lines.
    moreLines.lineCount = 3;
    ServerGumpFields emptyLayout = f;
    emptyLayout.layout.clear();

    const struct {
        const char* name;
        Bytes packet;
    } cases[] = {
        {"0xB0 layout past the packet", layoutPastEnd},
        {"0xB0 fewer lines than counted", TestSupport::ServerGumpPacket(moreLines)},
        {"0xDD fewer lines than counted", TestSupport::CompressedServerGumpPacket(moreLines)},
        {"0xDD a line count of 2^32 - 1", compressed(layout, 0xFFFFFFFFu, lines)},
        {"0xDD lines counted, no line block", compressed(layout, 2, Bytes{})},
        {"0xDD a declared size above 1 MiB", compressed(tooLarge, 2, lines)},
        {"0xDD a declared size below the inflated size", compressed(tooSmall, 2, lines)},
        {"0xDD a damaged stream", compressed(layout, 2, damaged)},
        {"0xDD no layout", TestSupport::CompressedServerGumpPacket(emptyLayout)},
        {"0xDD a block length past the packet", [&] {
             Bytes b = compressed(layout, 2, lines);
             // The second byte of a 32-bit length that starts at 19, so the block claims at least
             // 65536 bytes.
             b[20] = 0x01;  // the layout block's length
             return b;
         }()},
    };
    // Shows that the unspoiled blocks do open a gump; without it the cases could pass because of a
    // mistake they all share.
    Dispatch(compressed(layout, 2, lines));
    ASSERT_EQ(g_opened.size(), 1u) << "the packet the cases spoil opens";
    g_opened.clear();
    for (const auto& c : cases) {
        Dispatch(c.packet);
        EXPECT_TRUE(g_opened.empty()) << c.name;
        // A packet that wrongly opened is reported once and does not fail the cases after it.
        g_opened.clear();
    }

    // Every packet cut short (its length field following the cut) is dropped, down to the bare header.
    for (const Bytes& whole : {TestSupport::ServerGumpPacket(f), TestSupport::CompressedServerGumpPacket(f)}) {
        // Three bytes are the id and the length field. The loop stops one byte short of the whole
        // packet, which would open.
        for (size_t size = 3; size < whole.size(); ++size) {
            Bytes cutShort(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
            // Close makes the length field match the cut, so the packet must be refused for the
            // content it lacks and not for a wrong length.
            Dispatch(TestSupport::Close(cutShort));
            ASSERT_TRUE(g_opened.empty()) << std::hex << int{whole[0]} << std::dec << " cut to " << size;
        }
    }
}

TEST_F(ServerGumpPackets, ReSentIdsReplaceTheOpenGumpUnlessItIsDragged) {
    // Replacement needs a re-sent id and the compressed packet: 9233 compressed and 9232 plain
    // both open beside the old gump. If the old gump may not close, the new one is dropped.
    const struct {
        uint32_t id;
        bool compressed;
        bool mayClose;
        bool replaced;
        bool opened;
    } cases[] = {
        {9232, true, true, true, true},       {999116, true, true, true, true},
        {999117, true, true, true, true},     {999116, true, false, false, false},
        {9233, true, true, false, true},      {9232, false, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << (c.compressed ? " compressed" : " plain")
                                        << (c.mayClose ? "" : ", dragged"));
        g_opened.clear();
        g_destroyed.clear();
        ClearGumpPositions();
        g_mayClose = c.mayClose;
        // The handle tells later whether the old gump still lives, without touching a pointer that
        // may have been freed.
        const GumpHandle old(OpenStandIn(31, 47, "", {u"old"}, 1, c.id));
        // Opening the old gump was recorded too; dropping that entry leaves only what the packet
        // opens.
        g_opened.clear();

        ServerGumpFields f = SampleFields(c.id);
        f.lines = {u"new"};
        Dispatch(c.compressed ? TestSupport::CompressedServerGumpPacket(f) : TestSupport::ServerGumpPacket(f));

        EXPECT_EQ(g_destroyed, c.replaced ? std::vector<std::string>{"old"} : std::vector<std::string>{});
        EXPECT_EQ(old.Get() != nullptr, !c.replaced);
        EXPECT_EQ(g_opened.size(), c.opened ? 1u : 0u);
        int32_t x = 0;
        int32_t y = 0;
        // A position is stored only when a gump is replaced; in the other rows the lookup must
        // find nothing, which is why the table is cleared for each row.
        EXPECT_EQ(LookupGumpPosition(c.id, &x, &y), c.replaced);
        if (c.replaced) {
            EXPECT_EQ((std::pair{x, y}), (std::pair{31, 47})) << "remembered where the old one stood";
        }
        // True in every row: either the new gump carries the id or the old one stayed.
        EXPECT_EQ(FindGenericGumpById(c.id) != nullptr, c.opened || !c.replaced);
        DestroyAllGumps();
    }
}

TEST(GumpBlocks, ShortBlocksAreEmptyAndTheDeclaredSizeIsCappedAtOneMebibyte) {
    // Starts with one byte in it, so the first empty result proves that the call clears the
    // vector.
    std::vector<uint8_t> out = {1};
    // No bytes, less than a whole size field, and a size of 9 with no stream behind it: each
    // succeeds with an empty result.
    for (const Bytes& empty : {Bytes{}, Bytes{0, 0, 9}, Bytes{0, 0, 0, 9}}) {
        EXPECT_TRUE(InflateGumpBlock(empty, out)) << TestSupport::HexBytes(empty);
        EXPECT_TRUE(out.empty());
    }
    const Bytes zeros(kMostInflatedGumpBlock, 0);
    Bytes block = TestSupport::CompressGumpBlock(zeros);
    ASSERT_TRUE(InflateGumpBlock(block, out));
    EXPECT_EQ(out.size(), zeros.size());
    // The size field reads 00 10 00 00 for 1 MiB, so a last byte of 1 claims 1048577. The refusal
    // must also empty the vector, which still holds the zeros from the call before.
    block[3] = 1;  // one byte more than the cap
    EXPECT_FALSE(InflateGumpBlock(block, out));
    EXPECT_TRUE(out.empty());
}

// ---- The gump reply as a server reads it ----

TEST(GumpReplyReader, ReadsTheRepliesOfTheClientAndRefusesMalformedOnes) {
    // Serial 0x01020304, gump 7, button 3, check box 10 set, entry 0x10005 "ab" (its id cut to 16 bits).
    const Bytes full = {0xB1, 0x00, 0x23, 0x01, 0x02, 0x03, 0x04, 0x00, 0x00, 0x00, 0x07, 0x00,
                        0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0A, 0x00,
                        0x00, 0x00, 0x01, 0x00, 0x05, 0x00, 0x02, 0x00, 0x61, 0x00, 0x62};
    const std::optional<TestSupport::GumpReply> reply = TestSupport::ReadGumpReply(full);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->serial, 0x01020304u);
    EXPECT_EQ(reply->gumpId, 7u);
    EXPECT_EQ(reply->button, 3u);
    EXPECT_EQ(reply->switches, (std::vector<uint32_t>{10}));
    ASSERT_EQ(reply->entries.size(), 1u);
    EXPECT_EQ(reply->entries[0].first, 5);
    EXPECT_EQ(reply->entries[0].second, u"ab");

    // The shortest reply, 23 bytes: a header of 3, then serial, gump, button and the two counts,
    // at 4 bytes each.
    const Bytes bare = {0xB1, 0, 23, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::optional<TestSupport::GumpReply> none = TestSupport::ReadGumpReply(bare);
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->switches.empty());
    EXPECT_TRUE(none->entries.empty());

    Bytes countPastEnd = bare;
    // The low byte of the switch count, which takes bytes 15 to 18.
    countPastEnd[18] = 5;  // five switches that are not there
    Bytes extra = bare;
    extra.push_back(0);
    // The length now says 24 and agrees with the size, so the reader must refuse the spare byte
    // itself.
    TestSupport::Close(extra);
    Bytes wrongLength = full;
    // Says 34 for a packet of 35 bytes. The last case below is the opposite: 34 bytes that say 35.
    wrongLength[2] = 0x22;
    for (const Bytes& bad : {countPastEnd, extra, wrongLength, Bytes(full.begin(), full.end() - 1)})
        EXPECT_FALSE(TestSupport::ReadGumpReply(bad).has_value()) << TestSupport::HexBytes(bad);
}

// ---- Over the loopback test peer ----

class ServerGumpPeer : public ServerGumpPackets {
protected:
    void SetUp() override {
        ServerGumpPackets::SetUp();
        TestSupport::OpenGameSocketForPeer();
    }
    // Shuts the socket before the base fixture takes down the gumps and seams that an arriving
    // packet would use.
    void TearDown() override {
        ShutdownClientSocket();
        ServerGumpPackets::TearDown();
    }
    // A failed ASSERT leaves only this function, not the test that called it; the failure is still
    // recorded.
    static void Connect(TestPeer& peer) { ASSERT_TRUE(TestSupport::ConnectGameSocketToPeer(peer)); }
};

TEST_F(ServerGumpPeer, PlainAndCompressedGumpsArriveAndAReSentOneReplacesTheOldUnlessDragged) {
    ServerGumpFields plain = SampleFields(40);
    plain.lines = {u"plain"};
    ServerGumpFields first = SampleFields(9232);
    first.x = 300;
    first.lines = {u"first"};
    ServerGumpFields second = first;
    second.x = 10;
    second.lines = {u"second"};
    ServerGumpFields third = first;
    third.lines = {u"third"};
    ServerGumpFields after = SampleFields(41);
    after.lines = {u"after"};

    // The whole script is laid down before the client connects. The two WaitForRelease steps hold
    // the second and third gump back until the test has checked the state before them.
    TestPeer peer(TestPeer::Role::GameServer);
    peer.Accept().ReadPreamble();
    peer.Send(TestSupport::ServerGumpPacket(plain)).Send(TestSupport::CompressedServerGumpPacket(first));
    peer.WaitForRelease().Send(TestSupport::CompressedServerGumpPacket(second));
    peer.WaitForRelease().Send(TestSupport::CompressedServerGumpPacket(third));
    // The dropped third gump leaves no trace to wait for. This plain one comes right behind it, so
    // once it opens the third has been handled.
    peer.Send(TestSupport::ServerGumpPacket(after));
    Connect(peer);

    ASSERT_TRUE(TestSupport::PumpNetworkUntil([] { return g_opened.size() == 2; }));
    EXPECT_EQ(g_opened, (std::vector<Opened>{Expected(plain), Expected(first)}));
    // Not dragged: the second replaces the first and the place it stood is remembered.
    peer.Release();
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([] { return g_opened.size() == 3; }))
        << g_opened.size() << " " << peer.Failure() << " " << g_destroyed.size();
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"first"}));
    int32_t x = 0;
    EXPECT_TRUE(LookupGumpPosition(9232, &x, nullptr));
    EXPECT_EQ(x, 300);
    // Dragged: the third is dropped and the second stays.
    g_mayClose = false;
    // Released only after g_mayClose is false; the other way round the third gump could arrive
    // while closing is still allowed and replace the second.
    peer.Release();
    // Four openings: plain, first, second and after. The third would have made it five.
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([] { return g_opened.size() == 4; }));
    TestSupport::FinishPeer(peer);
    EXPECT_EQ(g_opened.back().gumpId, 41u) << "the packet after the dropped one";
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"first"}));
    ASSERT_NE(FindGenericGumpById(9232), nullptr);
    EXPECT_EQ(static_cast<StandInServerGump*>(FindGenericGumpById(9232))->label, "second");
}

TEST_F(ServerGumpPeer, TheServerReadsTheGumpReplyTheClientSends) {
    TestPeer peer(TestPeer::Role::GameServer);
    peer.Accept().ReadPreamble().ExpectAny();
    Connect(peer);
    PacketBuffer<64> reply;
    PacketBegin(reply, 0xB1);
    // Serial, gump, button, one switch, its id 10, and one text entry. The units after them are
    // the entry's id 5, its length 2 and "ab": with the header 3 + 24 + 8 = 35 bytes, which fit
    // the buffer of 64.
    for (uint32_t word : {0x01020304u, 7u, 3u, 1u, 10u, 1u}) PacketWriteU32(reply, word);
    for (uint16_t unit : {5, 2, 0x61, 0x62}) PacketWriteU16(reply, unit);
    ASSERT_GT(SendPacket(reply), 0);
    TestSupport::FinishPeer(peer);
    ASSERT_EQ(peer.Received().size(), 1u);
    const std::optional<TestSupport::GumpReply> read = TestSupport::ReadGumpReply(peer.Received()[0]);
    ASSERT_TRUE(read.has_value()) << TestSupport::HexBytes(peer.Received()[0]);
    EXPECT_EQ(read->button, 3u);
    EXPECT_EQ(read->switches, (std::vector<uint32_t>{10}));
    ASSERT_EQ(read->entries.size(), 1u);
    EXPECT_EQ(read->entries[0].second, u"ab");
}

}  // namespace
