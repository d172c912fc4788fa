// Tests of the movement, combat and animation packets through the dispatch table, and walking against the
// loopback test peer: steps acknowledged in order and out of order, refused, ordered, and a resync ended by
// the player update.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/asset_options.h"
#include "net/combat_state.h"
#include "net/game_connection.h"
#include "net/login_flow.h"
#include "render/text/unicode_speech.h"
#include "support/facet_files.h"
#include "support/test_peer.h"
#include "world/mobile.h"
#include "world/player.h"
#include "world/walk_queue.h"
#include "world/walking.h"
#include "world/world_objects.h"
#include "world/world_view.h"
#include "world_packet_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;
using NetWorldTest::kPlayerSerial;
using TestSupport::TestPeer;

// The packets below spell this serial as the bytes 0, 0, 0x01, 0x00. UpdateWorldObject must make a
// mobile of it, which Other() checks.
constexpr uint32_t kOther = 0x00000100;
// RequestWalk sends this as direction 0, and one step lowers y by one. Screen and wire directions
// are numbered differently, so do not compare sent bytes with this constant.
constexpr int32_t kScreenNorth = 1;

class MovementPackets : public NetWorldTest::WorldPacketFixture {
protected:
    void SetUp() override {
        WorldPacketFixture::SetUp();
        // The walk queue, the resync mark and the combat serials are globals; without these calls
        // a test would start with what the one before it left.
        ResetWalkState();
        ClearWalkResyncSent();
        ResetCombatState();
        g_player->stamina = g_player->maxStamina = 10;
    }
    void TearDown() override {
        ResetWalkState();
        // The animation test switches this on; clearing it here works even if that test ends
        // early.
        FlyingAnimations = false;
        ResetLoginFlow();  // a facet change enters the world
        WorldPacketFixture::TearDown();
    }

    // Puts a second mobile at 1002,1000, two tiles from the player at 1000,1000. The downcast is
    // valid only for a mobile, hence the check before it; a fatal ASSERT cannot be used in a
    // function that returns a value.
    static CMobile* Other() {
        CItem* made = UpdateWorldObject(kOther, 400, 0, 0, 1002, 1000, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_TRUE(made != nullptr && made->IsMobile());
        return static_cast<CMobile*>(made);
    }
    // Texts come back in the order they were shown since the last Calls().clear().
    std::vector<std::string> OverheadTexts() const {
        std::vector<std::string> texts;
        for (const CallReport& call : Calls())
            if (call.name == "ShowObjectOverheadText") texts.push_back(call.text);
        return texts;
    }
    // Selects by the first byte, the packet id, so a recorded packet must hold at least one byte.
    std::vector<Bytes> Sent(uint8_t id) const {
        std::vector<Bytes> out;
        for (const Bytes& packet : packets_.packets)
            if (packet[0] == id) out.push_back(packet);
        return out;
    }
};

TEST_F(MovementPackets, FollowStateShowsItsTextsAndSetsTheFlag) {
    Other();
    // The last four bytes are the serial to follow, and zero ends the following.
    Dispatch({0x15, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(OverheadTexts(), std::vector<std::string>{"No longer following."});
    EXPECT_EQ(GetWalkQueue().followWait, 0);
    EXPECT_STREQ(g_lastSpeakerName, "YOU");
    Calls().clear();
    Dispatch({0x15, 0, 0, 0, 0, 0, 0, 0x01, 0x00});
    // The record was cleared, so both texts come from this one packet: the ending text is shown
    // first even though nobody was being followed.
    EXPECT_EQ(OverheadTexts(), (std::vector<std::string>{"No longer following.", "Now following."}));
    EXPECT_EQ(GetWalkQueue().followWait, 1);
    EXPECT_STREQ(g_lastSpeakerName, "???");
    EXPECT_EQ(Calls().back().args[0], kOther) << "over the followed mobile";
}

TEST_F(MovementPackets, FacetChangeKeepsThePlayerWhereItIsAndStoresTheArea) {
    g_player->z = 7;
    // The packet carries the position 0x0100, 0x0200, 0x0030, which differs from the player's on
    // all three axes, so the checks would catch a handler that applied it. The area follows after
    // one more byte: 0x0010, 0x0020, 0x0400 by 0x0300.
    Dispatch({0x76, 0x01, 0x00, 0x02, 0x00, 0x00, 0x30, 0x01, 0x00, 0x10, 0x00, 0x20, 0x04, 0x00, 0x03, 0x00});
    EXPECT_EQ(g_player->x, 1000);
    EXPECT_EQ(g_player->y, 1000);
    EXPECT_EQ(g_player->z, 7);
    EXPECT_EQ(GetMapArea().x, 0x10);
    EXPECT_EQ(GetMapArea().y, 0x20);
    EXPECT_EQ(GetMapArea().width, 0x400);
    EXPECT_EQ(GetMapArea().height, 0x300);
    EXPECT_TRUE(GetLoginFlow().inWorld);
}

TEST_F(MovementPackets, AnimationsReachOnlyMobilesAndTypedOnesMapType10To9) {
    CMobile* other = Other();
    Dispatch({0xE2, 0, 0, 0x01, 0x00, 0x00, 10, 0x00, 0x00, 0x00});
    EXPECT_EQ(other->actionNumber, 9) << "type 10 plays as 9 with flying animations off";
    FlyingAnimations = true;
    Dispatch({0xE2, 0, 0, 0x01, 0x00, 0x00, 10, 0x00, 0x00, 0x00});
    EXPECT_EQ(other->actionNumber, 10);
    // The action is still 10 from the packet before, so an unchanged 10 shows that type 16 was
    // dropped.
    Dispatch({0xE2, 0, 0, 0x01, 0x00, 0x00, 16, 0x00, 0x00, 0x00});
    EXPECT_EQ(other->actionNumber, 10) << "types from 16 are ignored";
    // 0x6E backward: the frame and repeat indices start at their counts less one.
    Dispatch({0x6E, 0, 0, 0x01, 0x00, 0x00, 0x05, 0x00, 0x07, 0x00, 0x03, 0x01, 0x00, 0x02});
    // The packet gives group 5, 7 frames, 3 repeats and delay 2, so the indices start at 7 - 1 = 6
    // and 3 - 1 = 2.
    EXPECT_EQ(other->animationGroup, 5);
    EXPECT_EQ(other->actionFrame, 6);
    EXPECT_EQ(other->actionRepeatIndex, 2);
    EXPECT_EQ(other->actionDelay, 2);
}

TEST_F(MovementPackets, CombatPacketsStoreTheOpponentAndAKnownTarget) {
    Other();
    // Two serials follow the byte after the id: 1, then 0x100. The second is the one stored as the
    // opponent.
    Dispatch({0x2F, 0, 0, 0, 0, 1, 0, 0, 0x01, 0x00});
    EXPECT_EQ(GetCurrentOpponentSerial(), kOther);
    Dispatch({0x30, 0, 0, 0x01, 0x00});
    EXPECT_EQ(GetAttackTargetSerial(), kOther);
    // The target was kOther a moment ago, so zero shows that an unknown serial clears it instead
    // of leaving the old one.
    Dispatch({0x30, 0, 0, 0x09, 0x99});
    EXPECT_EQ(GetAttackTargetSerial(), 0u) << "no object has that serial";
}

TEST_F(MovementPackets, RefusalPutsThePlayerBackEvenWithAnEmptyQueue) {
    // No step was requested, so the queue is empty. After sequence 0 come x 0x03E9 = 1001, y
    // 0x03EA = 1002, direction 4 and z 5.
    Dispatch({0x21, 0x00, 0x03, 0xE9, 0x03, 0xEA, 0x04, 0x05});
    EXPECT_EQ(g_player->x, 1001);
    EXPECT_EQ(g_player->y, 1002);
    EXPECT_EQ(g_player->z, 5);
    EXPECT_EQ(g_player->direction, 4);
    EXPECT_EQ(GetViewCentreX(), 1001);
}

TEST_F(MovementPackets, ClockSynchronisationReportsTheMovementClockHighHalfFirst) {
    // The halves are 1 and 2, so swapped halves or a wrong byte order would show in the reply.
    SetMovementClockSource([] { return uint64_t{0x0000000100000002ull}; });
    Bytes packet = {0xF2};
    for (int i = 0; i < 3; ++i) packet.insert(packet.end(), {0, 0, 0, 0, 0, 0, 0, 0});
    Dispatch(packet);
    // The clock source is global and is put back before the check, so a failure cannot leave the
    // fixed clock behind.
    SetMovementClockSource(nullptr);
    EXPECT_EQ(Sent(0xF1), (std::vector<Bytes>{{0xF1, 0, 0, 0, 1, 0, 0, 0, 2}}));
}

TEST_F(MovementPackets, EveryTruncationIsHarmless) {
    Other();
    const std::vector<Bytes> packets = {
        {0x22, 0x00, 0x01},
        {0x21, 0x00, 0x03, 0xE9, 0x03, 0xEA, 0x04, 0x05},
        {0x97, 0x02},
        {0x15, 0, 0, 0, 0, 0, 0, 0x01, 0x00},
        {0x2F, 0, 0, 0, 0, 1, 0, 0, 0x01, 0x00},
        {0x6E, 0, 0, 0x01, 0x00, 0x00, 0x05, 0x00, 0x07, 0x00, 0x03, 0x01, 0x00, 0x02},
        {0xE2, 0, 0, 0x01, 0x00, 0x00, 10, 0x00, 0x00, 0x00},
    };
    for (const Bytes& packet : packets) {
        // Dispatches each proper prefix, from the id alone up to one byte short of the whole
        // packet. A prefix of zero bytes would have no id to look up.
        for (size_t n = 1; n < packet.size(); ++n) Dispatch(Bytes(packet.begin(), packet.begin() + n));
    }
    // The full refusal would set x to 1001, so acting on a prefix that already holds x would show
    // here.
    EXPECT_EQ(g_player->x, 1000) << "a short refusal moves nobody";
}

// ---- Walking against the test peer ----

class WalkingPeer : public MovementPackets {
protected:
    // The base comes first because the grass is laid around the player's position, which it sets
    // up. The map caches are reset only once the files are open, so land looked up earlier is not
    // reused.
    void SetUp() override {
        MovementPackets::SetUp();
        // Grass underfoot: the land of a missing block holds nobody up.
        ASSERT_TRUE(grass_.Open(0, TestSupport::UniformLandAround(0, g_player->x, g_player->y, TestSupport::kGrassLand),
                                TestSupport::IndexFileWriter()));
        ResetMapCaches();
        SetViewCentre(g_player->x, g_player->y, g_player->z);
        TestSupport::OpenGameSocketForPeer();
    }
    void TearDown() override {
        ShutdownClientSocket();
        MovementPackets::TearDown();
        grass_.Close();
    }
    // A failed ASSERT leaves only this helper, not the test that called it.
    static void Connect(TestPeer& peer) { ASSERT_TRUE(TestSupport::ConnectGameSocketToPeer(peer)); }
    static bool PumpUntil(const std::function<bool()>& done) { return TestSupport::PumpNetworkUntil(done, 10000); }
    // Shows the queued steps without waiting for animation time. Both numbers are read again on
    // each pass because showing a confirmed step also removes it and lowers the count.
    static void Step() {
        while (GetWalkQueue().shownIndex < GetWalkQueue().count) AdvancePlayerStep();
    }

    TestSupport::FacetFiles grass_;
};

TEST_F(WalkingPeer, StepsAcknowledgedInOrderEmptyTheQueue) {
    TestPeer peer(TestPeer::Role::GameServer);
    peer.Accept().ReadPreamble();
    // The peer's script is laid down before Connect, in the order in which the requests will
    // arrive.
    for (int i = 0; i < 3; ++i) peer.AnswerWalk(TestPeer::WalkAnswer::Acknowledge);
    Connect(peer);
    for (int i = 0; i < 3; ++i) RequestWalk(kScreenNorth, 0, 1);
    Step();
    EXPECT_TRUE(PumpUntil([] { return GetWalkQueue().count == 0; }));
    TestSupport::FinishPeer(peer);
    // The bytes are the id, direction 0, the sequence number and four zero bytes. The sequence
    // runs 0, 1, 2 over the three requests, and y goes from 1000 to 997.
    EXPECT_EQ(peer.Received()[0], (Bytes{0x02, 0x00, 0x00, 0, 0, 0, 0}));
    EXPECT_EQ(peer.Received()[2], (Bytes{0x02, 0x00, 0x02, 0, 0, 0, 0}));
    EXPECT_EQ(g_player->y, 997);
    EXPECT_EQ(GetViewCentreY(), 997);
}

TEST_F(WalkingPeer, StepsAcknowledgedOutOfOrderResyncOnceAndAPlayerUpdateEndsTheBlock) {
    TestPeer peer(TestPeer::Role::GameServer);
    peer.Accept().ReadPreamble();
    // Both answers are held and then released in reverse, so sequence 1 is acknowledged while the
    // client still waits for 0. That mismatch makes it send the resync request expected next.
    peer.AnswerWalk(TestPeer::WalkAnswer::Hold).AnswerWalk(TestPeer::WalkAnswer::Hold).ReleaseHeldWalks(true);
    peer.Expect({0x22, 0x00, 0x00});
    peer.Send(TestSupport::PlayerUpdatePacket(kPlayerSerial, 400, 0, 0, 1000, 999, 0, 0));
    peer.AnswerWalk(TestPeer::WalkAnswer::Acknowledge);
    Connect(peer);
    RequestWalk(kScreenNorth, 0, 1);
    RequestWalk(kScreenNorth, 0, 1);
    Step();
    EXPECT_TRUE(PumpUntil([] { return GetWalkQueue().walkBlocked != 0; }));
    // Made between the two pumps, while the block still holds and before the player update has
    // been handled.
    RequestWalk(kScreenNorth, 0, 1);
    EXPECT_EQ(GetWalkQueue().count, 0) << "blocked until the player update";
    EXPECT_TRUE(PumpUntil([] { return GetWalkQueue().walkBlocked == 0; }));
    EXPECT_EQ(GetWalkQueue().resyncSent, 0);
    RequestWalk(kScreenNorth, 0, 1);
    Step();
    EXPECT_TRUE(PumpUntil([] { return GetWalkQueue().count == 0; }));
    TestSupport::FinishPeer(peer);
    EXPECT_EQ(peer.Received().back(), (Bytes{0x02, 0x00, 0x00, 0, 0, 0, 0})) << "sequence 0 after the update";
}

TEST_F(WalkingPeer, ARefusedStepPutsThePlayerWhereTheServerSays) {
    TestPeer peer(TestPeer::Role::GameServer);
    // Direction 2 differs from the walked direction 0, so the check at the end shows that it came
    // from the refusal.
    peer.SetRefusalPosition(1000, 1000, 2, 0);
    peer.Accept().ReadPreamble().AnswerWalk(TestPeer::WalkAnswer::Refuse);
    Connect(peer);
    RequestWalk(kScreenNorth, 0, 1);
    Step();
    // The step is shown before the server has answered; the refusal then takes y from 999 back to
    // 1000.
    EXPECT_EQ(g_player->y, 999);
    EXPECT_TRUE(PumpUntil([] { return g_player->y == 1000; }));
    TestSupport::FinishPeer(peer);
    EXPECT_EQ(g_player->direction, 2);
    EXPECT_EQ(GetWalkQueue().count, 0);
}

TEST_F(WalkingPeer, AnOrderedStepIsShownWithoutARequest) {
    TestPeer peer(TestPeer::Role::GameServer);
    // No AnswerWalk is scripted, since the client must not send a request for an ordered step.
    peer.Accept().ReadPreamble().Send({0x97, 0x00});
    Connect(peer);
    EXPECT_TRUE(PumpUntil([] { return GetWalkQueue().count == 1; }));
    TestSupport::FinishPeer(peer);
    Step();
    EXPECT_EQ(GetWalkQueue().count, 0) << "confirmed when ordered, removed when shown";
    EXPECT_EQ(g_player->y, 999);
    EXPECT_EQ(GetViewCentreY(), 999);
}

}  // namespace
