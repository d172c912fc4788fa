// Tests of the game connection against the loopback test peer: preambles, ciphers both ways, the poll,
// would-block, lost links and the deletion queue.
#include "net/game_connection.h"

#include <gtest/gtest.h>
#include <nettle/md5.h>

#include <chrono>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include "gumps/gump.h"
#include "gumps/gump_manager.h"
#include "net/packet_dispatch.h"
#include "net/packet_table.h"
#include "net/wire_constants.h"
#include "support/test_peer.h"

namespace {

using Bytes = std::vector<uint8_t>;
using TestSupport::TestPeer;

// Every packet that reached a handler during a test, in order.
std::vector<Bytes> g_delivered;

// The view is only a pointer and a size, so the bytes are copied here: the tests compare them well
// after the dispatch is over.
void RecordPacket(PacketView packet) { g_delivered.emplace_back(packet.data, packet.data + packet.size); }

// Most significant byte first whatever the host's order: 0xC0A80117 gives C0 A8 01 17.
Bytes BigEndian(uint32_t v) {
    return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
            static_cast<uint8_t>(v)};
}

// A variable packet of the given total length with a recognisable payload.
Bytes VariablePacket(uint8_t id, uint32_t length, uint8_t fill) {
    // The length must be at least 3, for the id and the two length bytes, and at most 65535, since
    // only its low 16 bits are written below.
    Bytes bytes(length);
    bytes[0] = id;
    // High byte first: a length of 600 is 0x0258 and is written as 02 58.
    bytes[1] = static_cast<uint8_t>(length >> 8);
    bytes[2] = static_cast<uint8_t>(length);
    // With fill 7 the first payload byte is 7 + 3 * 13 = 46. Because 13 is odd the pattern repeats
    // only after 256 bytes, so a payload shifted by fewer than that does not compare equal.
    for (uint32_t i = 3; i < length; ++i) bytes[i] = static_cast<uint8_t>(fill + i * 13);
    return bytes;
}

// Builds a packet with the codec and queues it on a connection (the main one when socket is null).
int Queue(const Bytes& wire, CClientSock* socket = nullptr) {
    std::vector<uint8_t> storage(wire.size());
    OutPacket packet(storage.data(), static_cast<uint32_t>(storage.size()));
    PacketBegin(packet, wire[0]);
    // Only the bytes after the header are copied and the codec is left to write the header, so a
    // peer that expects the whole wire form also checks the codec's id and length.
    const uint32_t header = PacketHeaderSize(wire[0]);
    PacketWriteBytes(packet, wire.data() + header, static_cast<uint32_t>(wire.size() - header));
    // The result is handed back for the tests to compare with the packet's size; 0 means that
    // nothing was queued.
    return socket != nullptr ? socket->SendPacket(packet) : SendPacket(packet);
}

// Packets that reach the dispatch table for the recorded ids land in g_delivered instead of their
// usual handlers. The handlers and the connection globals belong to the whole process, so both are
// put back after each test.
class GameConnection : public ::testing::Test {
protected:
    // A test that waits for a packet with an id outside this list would wait in vain, because its
    // usual handler would run and g_delivered would not grow.
    static constexpr uint8_t kRecordedIds[] = {0x1B, 0x55, 0x73, 0x82, 0xA8, 0xBF};

    void SetUp() override {
        ResetGlobals();
        g_delivered.clear();
        // SetPacketHandler returns the handler it replaces, which TearDown needs to restore the
        // table.
        for (uint8_t id : kRecordedIds) savedHandlers_[id] = SetPacketHandler(id, RecordPacket);
    }

    void TearDown() override {
        // The links go first, so whatever their shutdown opens or sets is cleared by the steps
        // that follow.
        ShutdownClientSocket();
        // A lost link's "Connection lost" box goes with the test that brought it up.
        while (TopGumpList != nullptr) delete TopGumpList;
        ResetGlobals();
        for (auto& [id, handler] : savedHandlers_) SetPacketHandler(id, handler);
    }

    // A seed of 0 means that none is set: GetConnectionSeed then answers with the local address,
    // as the seed test below shows.
    static void ResetGlobals() {
        SetConnectionSeed(0);
        SetLocalIPv4AddressOverride(std::nullopt);
        ClearDirectServer();
        g_connectionLossNoticeArmed = false;
        g_worldEntered = false;
        ClearConnectionLostWindow();
    }

    // What the login flow does for the main link: a socket, its flags, and a record in the list.
    static C2DClientSock* MainWithRecord(bool gameLink) {
        C2DClientSock* socket = CreateClientSocket();
        // Both flags are set before the caller connects. With them the link opens with the bare
        // four-byte key and reads Huffman data; without them it opens with the 21-byte login
        // preamble and reads plain bytes.
        socket->keyHandshake = gameLink;
        socket->compression = gameLink;
        auto* record = new CConnectionRecord();
        record->socket = socket;
        AddConnectionRecord(record);
        return socket;
    }

    // Built with new and not with CreateClientSocket, which would make it the main connection. The
    // secondary flag and compression together put it behind the dispatcher's filter.
    static C2DClientSock* SecondaryWithRecord(const char* name) {
        auto* socket = new C2DClientSock();
        socket->keyHandshake = true;
        socket->compression = true;
        socket->secondary = true;
        auto* record = new CConnectionRecord();
        record->serverName = name;
        record->socket = socket;
        AddConnectionRecord(record);
        return socket;
    }

    static bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
        return TestSupport::PumpNetworkUntil(done, timeoutMs);
    }
    static void FinishPeer(TestPeer& peer) { TestSupport::FinishPeer(peer); }

    // The handler each recorded id had before SetUp, by packet id.
    std::map<uint8_t, PacketHandler> savedHandlers_;
};

TEST_F(GameConnection, LoginLinkSendsTheTwentyOneBytePreambleThenLoginCipheredPacketsAndReadsPlain) {
    SetLocalIPv4AddressOverride(0x0A000002u);  // the seed of a login link is our own address
    const Bytes login = [] {
        // The name starts at byte 1 and the password at byte 31, each in a zero-padded field of 30
        // bytes, with one byte after them: 1 + 30 + 30 + 1 = 62.
        Bytes b(62, 0);
        b[0] = 0x80;
        for (int i = 0; i < 5; ++i) b[1 + i] = static_cast<uint8_t>("alice"[i]);
        for (int i = 0; i < 6; ++i) b[31 + i] = static_cast<uint8_t>("secret"[i]);
        b[61] = 0x5D;
        return b;
    }();
    const Bytes denied = {0x82, 0x03};
    const Bytes shards = VariablePacket(0xA8, 40, 7);
    const Bytes entered = {0x55};

    TestPeer peer(TestPeer::Role::LoginServer);
    ASSERT_TRUE(peer.Listening());
    // The peer follows these steps in order, so its three answers go out only after both packets
    // have matched.
    peer.Accept().ReadPreamble().Expect(login).Expect(Bytes{0x73, 0x00}).Send(denied).Send(shards).Send(entered);
    peer.Start();

    MainWithRecord(false);
    ASSERT_TRUE(ConnectClientSocket(peer.Address(), peer.Port()));
    EXPECT_TRUE(GetMainConnection()->encryption);
    EXPECT_EQ(Queue(login), 62);
    EXPECT_EQ(Queue({0x73, 0x00}), 2);
    FinishPeer(peer);
    // The peer's script can be over while its answers are still on their way, so polling goes on
    // until all three have been dispatched.
    EXPECT_TRUE(PumpUntil([] { return g_delivered.size() == 3; }));

    Bytes preamble = {0xEF};
    // One byte and five 32-bit values: 1 + 5 * 4 = 21 bytes, with our own address in the place of
    // the seed.
    for (uint32_t part : {0x0A000002u, Wire::kVersionMajor, Wire::kVersionMinor, Wire::kVersionRevision,
                          Wire::kVersionBuild}) {
        const Bytes be = BigEndian(part);
        preamble.insert(preamble.end(), be.begin(), be.end());
    }
    EXPECT_EQ(peer.Preamble(), preamble);
    ASSERT_EQ(g_delivered.size(), 3u);
    EXPECT_EQ(g_delivered[0], denied);
    EXPECT_EQ(g_delivered[1], shards);
    EXPECT_EQ(g_delivered[2], entered);
}

// Adds up all buckets, so the result does not depend on how the bytes were spread over them.
uint64_t MeterTotal(const CTrafficMeter& meter) {
    uint64_t total = 0;
    for (uint32_t bytes : meter.Buckets()) total += bytes;
    return total;
}

TEST_F(GameConnection, TrafficIsCountedPerSendReceiveAndPacketId) {
    const Bytes login = [] {
        Bytes b(62, 0);
        b[0] = 0x80;
        return b;
    }();
    const Bytes shards = VariablePacket(0xA8, 40, 7);
    TestPeer peer(TestPeer::Role::LoginServer);
    ASSERT_TRUE(peer.Listening());
    peer.Accept().ReadPreamble().Expect(login).Expect(Bytes{0x73, 0x00}).Send(shards).Send(Bytes{0x55});
    peer.Start();

    MainWithRecord(false);
    ASSERT_TRUE(ConnectClientSocket(peer.Address(), peer.Port()));
    EXPECT_EQ(Queue(login), 62);
    EXPECT_EQ(Queue({0x73, 0x00}), 2);
    FinishPeer(peer);
    EXPECT_TRUE(PumpUntil([] { return g_delivered.size() == 2; }));

    const TrafficStats& traffic = GetMainConnection()->Traffic();
    // Out: the preamble's last piece (4 bytes of the 21) and the two packets; in: what recv() gave.
    EXPECT_EQ(MeterTotal(traffic.outgoing.meter), 4u + 62u + 2u);
    EXPECT_EQ(MeterTotal(traffic.incoming.meter), 40u + 1u);
    const auto& out = traffic.outgoing.ids.Totals();
    // Exactly two ids: the preamble is not a packet and must not appear under an id of its own.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out.at(0x80).packets, 1u);
    EXPECT_EQ(out.at(0x80).bytes, 62u);
    EXPECT_EQ(out.at(0x73).bytes, 2u);
    EXPECT_TRUE(traffic.outgoing.ids.SawLength(0x80, 62));
    const auto& in = traffic.incoming.ids.Totals();
    ASSERT_EQ(in.size(), 2u);
    EXPECT_EQ(in.at(0xA8).bytes, 40u);
    EXPECT_EQ(in.at(0x55).packets, 1u);
    EXPECT_EQ(traffic.incoming.packets.Read().packets, 2u);
    EXPECT_EQ(traffic.incoming.packets.Read().bytes, 41u);
    // 62 + 2 = 64 bytes of packets. The meter above counts 68, because it also includes the last
    // four bytes of the preamble.
    EXPECT_EQ(traffic.outgoing.packets.Read().bytes, 64u);
}

TEST_F(GameConnection, PacketsTheDispatcherFiltersOutAreNotCountedPerId) {
    // A compressed link beside the main one carries only login and relay traffic.
    C2DClientSock* other = SecondaryWithRecord("Other");
    // Well formed, with a length field of 5 that matches the array, so only the filter can keep it
    // out of the counts.
    const uint8_t refused[] = {0x1A, 0, 5, 0, 0};
    const uint8_t allowed[] = {0x73, 0x01};
    // Calls the dispatcher directly, so the link needs no peer and is not connected.
    DispatchPacket(*other, PacketView{refused, sizeof refused});
    DispatchPacket(*other, PacketView{allowed, sizeof allowed});
    const auto& in = other->Traffic().incoming.ids.Totals();
    ASSERT_EQ(in.size(), 1u);
    EXPECT_EQ(in.at(0x73).packets, 1u);
    EXPECT_EQ(other->Traffic().incoming.packets.Read().packets, 1u);
}

TEST_F(GameConnection, GameLinkSendsTheKeyAloneThenKeystreamOutAndPadWithHuffmanIn) {
    const uint32_t key = 0xC0A80117u;  // the key a relay hands over
    // Set before the connect, because the preamble of a game link is this key.
    SetConnectionSeed(key);
    // 0x91 (65 bytes), then 300 bytes in two flushes of 100 and 200: the keystream carries over.
    Bytes gameLogin(65, 0);
    gameLogin[0] = 0x91;
    for (size_t i = 1; i < gameLogin.size(); ++i) gameLogin[i] = static_cast<uint8_t>(i);
    const Bytes first = VariablePacket(0xBF, 100, 1);
    const Bytes second = VariablePacket(0xBF, 200, 2);
    const Bytes confirm = [] {
        Bytes b(37, 0);
        b[0] = 0x1B;
        b[4] = 0x42;
        return b;
    }();
    const Bytes info = VariablePacket(0xBF, 600, 3);

    TestPeer peer(TestPeer::Role::GameServer);
    peer.Accept().ReadPreamble().Expect(gameLogin).Expect(first).Expect(second).Send(confirm).Send(info).Send({0x55});
    peer.Start();

    C2DClientSock* main = MainWithRecord(true);
    ASSERT_TRUE(ConnectClientSocket(peer.Address(), peer.Port()));
    Queue(gameLogin);
    // Waits for the queue to empty before the next packet is added, so that each packet goes out
    // in a flush of its own.
    EXPECT_TRUE(PumpUntil([&] { return !main->HasOutput(); }));
    Queue(first);
    EXPECT_TRUE(PumpUntil([&] { return !main->HasOutput(); }));
    // 65 + 100 bytes enciphered so far. The four key bytes of the preamble do not advance the
    // keystream.
    EXPECT_EQ(main->StreamCipher().Position(), 165u);
    // Only 256 - 165 = 91 keystream bytes are left for these 200, so the refill falls in the
    // middle of the packet. A refill that lost its place would garble bytes the peer compares.
    Queue(second);
    FinishPeer(peer);
    EXPECT_TRUE(PumpUntil([] { return g_delivered.size() == 3; }));

    EXPECT_EQ(peer.Preamble(), BigEndian(key));
    EXPECT_EQ(main->StreamCipher().Position(), 365u - 256u);  // one refill, inside the second flush
    ASSERT_EQ(g_delivered.size(), 3u);
    EXPECT_EQ(g_delivered[0], confirm);
    EXPECT_EQ(g_delivered[1], info);
    EXPECT_EQ(g_delivered[2], Bytes{0x55});
}

TEST_F(GameConnection, TwoLinksKeepSeparateKeystreamsPadsAndRegisters) {
    const Bytes fromA = VariablePacket(0xBF, 50, 9);
    const Bytes fromB = VariablePacket(0xBF, 70, 4);
    TestPeer peerA(TestPeer::Role::GameServer);
    TestPeer peerB(TestPeer::Role::GameServer);
    peerA.Accept().ReadPreamble().Expect(fromA).Expect(fromA).Send({0x55});
    peerB.Accept().ReadPreamble().Expect(fromB).Expect(fromB).Send({0x73, 0x01});
    peerA.Start();
    peerB.Start();

    C2DClientSock* main = MainWithRecord(true);
    // The seed is a global that a link picks up when it connects, so it is set anew before each
    // Connect. With one seed for both, the comparisons of pads and registers below would prove
    // nothing.
    SetConnectionSeed(0x11111111u);
    ASSERT_TRUE(main->Connect(peerA.Address(), peerA.Port()));
    C2DClientSock* other = SecondaryWithRecord("Second Shard");
    SetConnectionSeed(0x22222222u);
    ASSERT_TRUE(other->Connect(peerB.Address(), peerB.Port()));

    // Interleaved sends: each link's keystream moves only with its own bytes.
    Queue(fromA, main);
    Queue(fromB, other);
    // A poll between the two rounds, and the reversed order in the second, mix the traffic of the
    // two links.
    PumpNetwork();
    Queue(fromB, other);
    Queue(fromA, main);
    // One poll serves both links, so it has to run until both scripts are done, not just the
    // first.
    EXPECT_TRUE(PumpUntil([&] { return peerA.Finished() && peerB.Finished(); }));
    ASSERT_TRUE(peerA.Wait(10000));
    ASSERT_TRUE(peerB.Wait(10000));
    EXPECT_EQ(peerA.Failure(), "");
    EXPECT_EQ(peerB.Failure(), "");
    EXPECT_TRUE(PumpUntil([] { return g_delivered.size() == 2; }));

    EXPECT_NE(main->Pad().Pad(), other->Pad().Pad());
    EXPECT_NE(main->LoginRegisters().k, other->LoginRegisters().k);
    // Two packets of 50 bytes make 100 and two of 70 make 140, both short of the refill at 256. A
    // shared keystream would stand at 240 for both.
    EXPECT_EQ(main->StreamCipher().Position(), 100u);
    EXPECT_EQ(other->StreamCipher().Position(), 140u);
    ASSERT_EQ(g_delivered.size(), 2u);  // 0x55 from the main link, 0x73 passes the secondary link's filter
}

TEST_F(GameConnection, WouldBlockKeepsTheBytesForALaterPass) {
    SetConnectionSeed(0x0BADF00Du);
    TestPeer peer(TestPeer::Role::GameServer);
    peer.Accept().ReadPreamble().WaitForRelease().ExpectEndOfStream();
    // The peer spends a single step waiting while the link is being filled, and the next one
    // taking in the whole backlog, so each step gets a full minute.
    peer.SetStepTimeoutMs(60000);
    peer.Start();

    C2DClientSock* main = MainWithRecord(true);
    ASSERT_TRUE(ConnectClientSocket(peer.Address(), peer.Port()));
    // The peer reads nothing: fill the link until a flush moves no byte.
    std::vector<Bytes> sent;
    bool wouldBlock = false;
    // The limit of 2000 packets ends the loop if the link never blocks; the assertion after it
    // then fails.
    for (int i = 0; i < 2000 && !wouldBlock; ++i) {
        const Bytes packet = VariablePacket(0xBF, 60000, static_cast<uint8_t>(i));
        // The queue holds 65536 bytes, so a further packet of 60000 fits only once the queue is
        // down to 5536 or less.
        while (main->SendQueue().Length() + packet.size() > SendBuffer::kCapacity) {
            const uint32_t before = main->SendQueue().Length();
            main->Flush();
            ASSERT_TRUE(main->IsOpen());
            // The link is still open and the flush moved nothing, which is how a would-block shows
            // from outside.
            if (main->SendQueue().Length() == before) {
                wouldBlock = true;
                break;
            }
        }
        if (!wouldBlock) {
            ASSERT_EQ(Queue(packet), 60000);
            sent.push_back(packet);
        }
    }
    ASSERT_TRUE(wouldBlock);
    // Still connected, nothing reported, the bytes still queued; a poll changes none of that.
    PumpNetwork();
    EXPECT_TRUE(main->IsOpen());
    EXPECT_EQ(GetConnectionCount(), 1u);
    EXPECT_EQ(GetScheduledSocketCount(), 0u);
    EXPECT_TRUE(main->HasOutput());

    // The peer reads again: everything arrives, in order and correctly enciphered.
    peer.Release();
    EXPECT_TRUE(PumpUntil([&] { return !main->HasOutput(); }, 60000));
    // The peer's last step expects the end of the stream. The link is closed only after the queue
    // has drained, so that no queued byte is lost with it.
    main->Close();
    ASSERT_TRUE(peer.Wait(60000));
    EXPECT_EQ(peer.Failure(), "");
}

TEST_F(GameConnection, DirectServerModeSendsNoPreambleAndNothingMasked) {
    // Has to be set before the connect, which then leaves encryption off; on the ordinary login
    // link above it is on.
    SetDirectServer(0x7F000001u, 1);
    const Bytes walk = {0x02, 0x03, 0x07, 0, 0, 0, 0};
    TestPeer peer(TestPeer::Role::DirectServer);
    // With no preamble on the wire, the first bytes the peer receives have to be those of the walk
    // packet, unmasked.
    peer.Accept().ReadPreamble().Expect(walk).Send({0x82, 0x01});
    peer.Start();
    C2DClientSock* main = MainWithRecord(false);
    ASSERT_TRUE(ConnectClientSocket(peer.Address(), peer.Port()));
    EXPECT_FALSE(main->encryption);
    Queue(walk);
    FinishPeer(peer);
    EXPECT_TRUE(PumpUntil([] { return g_delivered.size() == 1; }));
    EXPECT_EQ(g_delivered[0], (Bytes{0x82, 0x01}));
}

// A lost link: the record leaves the list, its socket is deleted by the next poll, and "Connection lost"
// shows only while the notice is armed and no other link is open.
struct LostLinkCase {
    // Also becomes the last part of the test's name, so it may hold only letters and digits.
    const char* name;
    bool armed;
    bool otherLinkOpen;
    bool expectWindow;
};

// GoogleTest finds this through the argument's namespace and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const LostLinkCase& c, std::ostream* os) { *os << c.name; }

class LostLink : public GameConnection, public ::testing::WithParamInterface<LostLinkCase> {};

TEST_P(LostLink, PeerCloseGoesThroughTheLostLinkPathAfterDeliveringWhatCameFirst) {
    const LostLinkCase& c = GetParam();
    g_connectionLossNoticeArmed = c.armed;
    TestPeer peer(TestPeer::Role::LoginServer);
    // The close follows straight after the packet, so one poll may meet both. The packet has to be
    // dispatched before the loss is handled.
    peer.Accept().ReadPreamble().Send({0x82, 0x05}).CloseLink();
    peer.Start();
    TestPeer otherPeer(TestPeer::Role::GameServer);
    otherPeer.Accept().ReadPreamble().WaitForRelease();
    otherPeer.Start();

    C2DClientSock* main = MainWithRecord(false);
    ASSERT_TRUE(ConnectClientSocket(peer.Address(), peer.Port()));
    if (c.otherLinkOpen) {
        ASSERT_TRUE(SecondaryWithRecord("Other")->Connect(otherPeer.Address(), otherPeer.Port()));
    }
    // One link or two, depending on the case, so the loss is recognised by a smaller count and not
    // by zero.
    const size_t linksBefore = GetConnectionCount();
    const int countdownBefore = GetConnectionLossCountdown();

    ASSERT_TRUE(PumpUntil([&] { return GetConnectionCount() < linksBefore; }));
    otherPeer.Release();
    ASSERT_EQ(g_delivered.size(), 1u);  // the denial that came before the close
    EXPECT_EQ(g_delivered[0], (Bytes{0x82, 0x05}));
    EXPECT_EQ(FindRecordBySocket(main), nullptr);
    // The object can still be read here because it is only scheduled for deletion. The next
    // PumpNetwork deletes it, and main must not be used after that.
    EXPECT_FALSE(main->IsOpen());
    EXPECT_EQ(GetScheduledSocketCount(), 1u);
    EXPECT_EQ(IsConnectionLostWindowShown(), c.expectWindow);
    // A loss that shows the window uses up one step of the countdown; one that stays silent leaves
    // it alone.
    EXPECT_EQ(GetConnectionLossCountdown(), c.expectWindow ? countdownBefore - 1 : countdownBefore);

    // The next poll deletes the socket; a fresh main object takes its place, or, after a server switch,
    // the other link is the main connection.
    PumpNetwork();
    EXPECT_EQ(GetScheduledSocketCount(), 0u);
    EXPECT_NE(GetMainConnection(), nullptr);
    // A main connection object alone does not count as a link that is up: without the other link,
    // the fresh object is not connected.
    EXPECT_EQ(IsGameConnectionUp(), c.otherLinkOpen);
}

INSTANTIATE_TEST_SUITE_P(Cases, LostLink,
                         ::testing::Values(LostLinkCase{"Armed", true, false, true},
                                           LostLinkCase{"NotArmed", false, false, false},
                                           LostLinkCase{"ServerSwitch", true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameConnection, CorruptCompressedStreamDropsTheLinkAndReportsConnectionLost) {
    g_connectionLossNoticeArmed = true;
    SetConnectionSeed(0x01020304u);
    TestPeer peer(TestPeer::Role::GameServer);
    // A 0x1B is 37 bytes long; three decoded bytes and an end-of-packet code cannot be framed.
    peer.Accept().ReadPreamble().Send({0x55}).Send({0x1B, 0x01, 0x02}).WaitForRelease();
    peer.Start();
    C2DClientSock* main = MainWithRecord(true);
    ASSERT_TRUE(ConnectClientSocket(peer.Address(), peer.Port()));
    // The peer is still waiting with its end open, so the loss can come only from the frame that
    // does not decode to a whole packet.
    EXPECT_TRUE(PumpUntil([] { return GetConnectionCount() == 0; }));
    peer.Release();
    // The good packet sent ahead of the bad frame is delivered. The broken 0x1B reaches no
    // handler, although its id is one of the recorded ones.
    EXPECT_EQ(g_delivered.size(), 1u);
    EXPECT_FALSE(main->IsOpen());
    EXPECT_TRUE(IsConnectionLostWindowShown());
}

TEST_F(GameConnection, CountdownClosesTheMainLinkAtZeroUnlessInTheWorld) {
    g_connectionLossNoticeArmed = true;
    for (bool inWorld : {false, true}) {
        SCOPED_TRACE(inWorld ? "in world" : "not in world");
        g_worldEntered = inWorld;
        TestPeer peer(TestPeer::Role::LoginServer);
        peer.Accept().ReadPreamble().WaitForRelease();
        peer.Start();
        // No record is added for this socket, so the calls to OnDisconnect below find none that is
        // current.
        C2DClientSock* main = CreateClientSocket();
        ASSERT_TRUE(ConnectClientSocket(peer.Address(), peer.Port()));
        // No record is current: each report counts down, shows one window and keeps the link until 0.
        const int steps = GetConnectionLossCountdown();
        for (int i = 1; i < steps; ++i) main->OnDisconnect("");
        EXPECT_TRUE(IsConnectionLostWindowShown());
        EXPECT_EQ(GetConnectionLossCountdown(), 1);
        EXPECT_TRUE(main->IsOpen());
        main->OnDisconnect("");
        // The last report reaches zero and the count starts afresh in both passes. Only the fate
        // of the link differs: it is closed outside the world and kept inside it.
        EXPECT_EQ(GetConnectionLossCountdown(), kConnectionLossCountdown);
        EXPECT_EQ(main->IsOpen(), inWorld);
        peer.Release();
        // Removes this pass's socket so that the next pass begins with a new one.
        ShutdownClientSocket();
    }
}

TEST_F(GameConnection, PollRunsCloseRequestsAndDeferredConnectsAndReportsAClosedLinkOnce) {
    TestPeer peer(TestPeer::Role::LoginServer);
    peer.Accept().ReadPreamble().WaitForRelease();
    peer.Start();
    C2DClientSock* main = MainWithRecord(false);
    ASSERT_TRUE(ConnectClientSocket(peer.Address(), peer.Port()));
    CConnectionRecord* record = GetConnectionRecord(0);

    // A relay handler defers its connect into the current record; the poll takes it out again.
    SetCurrentRecord(record);
    DeferGameServerConnect(0x0A000005u, 2593);
    SetCurrentRecord(nullptr);
    EXPECT_TRUE(record->deferredConnect);
    EXPECT_EQ(record->deferredAddress, 0x0A000005u);
    EXPECT_EQ(record->deferredPort, 2593);
    PumpNetwork();
    EXPECT_FALSE(record->deferredConnect);
    EXPECT_EQ(GetCurrentRecord(), nullptr);

    // A close request closes the socket in the walk, which then reports it at once.
    record->closeRequested = true;
    PumpNetwork();
    EXPECT_FALSE(main->IsOpen());
    // Closing, dropping the record and scheduling the socket happen in one poll; the deletion
    // waits for the next. After that, main points to nothing.
    EXPECT_EQ(GetConnectionCount(), 0u);
    EXPECT_EQ(GetScheduledSocketCount(), 1u);
    PumpNetwork();
    EXPECT_EQ(GetScheduledSocketCount(), 0u);
    peer.Release();
}

TEST_F(GameConnection, DeletionQueueTakesASocketOnceAndClearsTheMainConnection) {
    C2DClientSock* main = CreateClientSocket();
    ScheduleSocketDelete(main);
    // The second request for the same socket must add no entry, or the object would be deleted
    // twice.
    ScheduleSocketDelete(main);
    EXPECT_EQ(GetScheduledSocketCount(), 1u);
    DeleteScheduledSockets();
    // Both pointers led to the deleted object, so both have to be cleared along with it.
    EXPECT_EQ(GetMainConnection(), nullptr);
    EXPECT_EQ(GetMainPacketTarget(), nullptr);
    PacketBuffer<2> packet;
    PacketBegin(packet, 0x73);
    PacketWriteU8(packet, 0);
    EXPECT_EQ(SendPacket(packet), 0);  // no main connection: dropped
    EnsureClientSocket();
    EXPECT_NE(GetMainConnection(), nullptr);
}

TEST_F(GameConnection, SendBufferTakesWhatFitsAndDropsAWholePacketThatDoesNot) {
    C2DClientSock* main = CreateClientSocket();
    std::vector<uint8_t> filler(65530, 0);
    // Leaves 65536 - 65530 = 6 bytes free. Seven are refused whole, with the length unchanged, and
    // six then fill the queue to its last byte.
    ASSERT_TRUE(main->AppendToSendBuffer(filler.data(), 65530));
    const uint8_t seven[7] = {};
    EXPECT_FALSE(main->AppendToSendBuffer(seven, 7));
    EXPECT_EQ(main->SendQueue().Length(), 65530u);
    EXPECT_TRUE(main->AppendToSendBuffer(seven, 6));
    EXPECT_EQ(main->SendQueue().Length(), 65536u);
}

TEST_F(GameConnection, SeedComesFromTheLocalAddressUntilARelaySetsIt) {
    struct Case {
        uint32_t local;
        const char* text;
    };
    // Our own address on an ordinary machine, and loopback on a machine that has nothing else.
    for (const Case& c : {Case{0xC0A80117u, "192.168.1.23"}, Case{0x7F000001u, "127.0.0.1"}}) {
        SCOPED_TRACE(c.text);
        // The previous pass ends with a relay's seed in place, which would hide the local address
        // in this one.
        SetConnectionSeed(0);
        SetLocalIPv4AddressOverride(c.local);
        EXPECT_EQ(GetLocalIPv4Address(), c.local);
        EXPECT_EQ(GetConnectionSeed(), c.local);
        // Room for the longest dotted address, 15 characters, and the terminator. The top byte is
        // written first: C0 A8 01 17 reads as 192.168.1.23.
        char text[16];
        FormatIPv4Address(c.local, text, sizeof(text));
        EXPECT_STREQ(text, c.text);
        SetConnectionSeed(0xDEADBEEFu);
        EXPECT_EQ(GetConnectionSeed(), 0xDEADBEEFu);
    }
    // Eight bytes hold seven characters and the terminator, so the text is cut after 192.168 and
    // not written past the end.
    char small[8];
    FormatIPv4Address(0xC0A80117u, small, sizeof(small));
    EXPECT_STREQ(small, "192.168");
}

TEST_F(GameConnection, FailedConnectReturnsFalseWithoutReportingALoss) {
    g_connectionLossNoticeArmed = true;
    uint16_t port;
    {
        // Lives only to be given a port that nothing else uses. At the end of the block it is
        // destroyed, so the connect below finds no listener there.
        TestPeer closed(TestPeer::Role::LoginServer);
        port = closed.Port();
    }
    MainWithRecord(false);
    EXPECT_FALSE(ConnectClientSocket(Platform::kLoopbackAddress, port));
    EXPECT_FALSE(IsGameConnectionUp());
    // The notice is armed on purpose: if a failed connect were taken for a lost link, the window
    // would be up.
    EXPECT_FALSE(IsConnectionLostWindowShown());
    // The record stays in the list after a failed connect; only a lost link takes it out.
    EXPECT_EQ(GetConnectionCount(), 1u);
}

}  // namespace
