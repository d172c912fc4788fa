// A spell cast with automatic targeting against the loopback test peer: the main loop's world tick answers
// the server's target cursor with the current target, and only when the setting asks for it.
#include <gtest/gtest.h>

#include <string>

#include "base/boundary.h"
#include "base/time_source.h"
#include "frame/boundary_wiring.h"
#include "frame/main_loop.h"
#include "game_windows/game_window_options.h"
#include "game_windows/target_system.h"
#include "net/feature_flags.h"
#include "net/game_connection.h"
#include "net/handlers/target_handlers.h"
#include "net/login_flow.h"
#include "net/target_cursor.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "support/test_peer.h"
#include "world/item.h"
#include "world/object_lists.h"
#include "world/spell_tables.h"
#include "world_packet_fixture.h"

namespace {

using TestSupport::Bytes;
using TestSupport::Put16;
using TestSupport::Put32;
using TestSupport::TestPeer;

constexpr uint32_t kOrla = 0x00000D01;
constexpr uint16_t kSpell = 5;
/// Character-list flag 5: spells are cast with the general-information packet, which asks for the answer.
constexpr uint32_t kNewerSpellForm = 0x20;

/// 0xBF sub-command 0x1C: a spell cast without a book.
Bytes CastRequest(uint16_t spell) {
    Bytes b = {0xBF, 0, 9};
    Put16(b, 0x1C);
    Put16(b, 2);
    Put16(b, spell);
    return b;
}

Bytes TargetRequest(uint32_t cursorId) {
    Bytes b = {0x6C, 0};
    Put32(b, cursorId);
    b.resize(19, 0);
    return b;
}

// The answer naming Orla where she stands (1001, 1000, 0), body 400.
Bytes TargetOnOrla(uint32_t cursorId) {
    Bytes b = {0x6C, 0};
    Put32(b, cursorId);
    b.push_back(0);
    Put32(b, kOrla);
    Put16(b, 1001);
    Put16(b, 1000);
    Put16(b, 0);
    Put16(b, 400);
    return b;
}

uint32_t g_now = 0;
uint32_t TestTick() { return g_now; }
uint64_t TestFileTime() { return (13'000'000'000ull + g_now) * 10000u; }
int64_t TestUnixTime() { return static_cast<int64_t>((13'000'000'000ull + g_now) / 1000); }

class CastTargetPeer : public NetWorldTest::WorldPacketFixture {
protected:
    void SetUp() override {
        WorldPacketFixture::SetUp();
        // The cast's setting and current target, and the target system's answer, as start-up wires them.
        WireWorldWindowsAndHouse();
        WireMacros();
        savedFlags_ = GetCharacterListFlags();
        SetCharacterListFlags(kNewerSpellForm);
        savedAutoCast_ = AutoCastSpellTarget;
        ResetTargetState();  // no last target: the answer's plate opens and asks for the target's status
        TestSupport::MobileFields orla;
        orla.serial = kOrla;
        orla.x = 1001;
        orla.y = 1000;
        Dispatch(TestSupport::MobileIncomingPacket(0x78, orla, {}));
        ASSERT_NE(FindObjBySerial(kOrla), nullptr);
        // The main loop's clocks, a frame interval apart on every pass.
        clocks_.tickMs = TestTick;
        clocks_.fileTime = TestFileTime;
        clocks_.unixTime = TestUnixTime;
        Platform::SetClockOverride(&clocks_);
        savedSource_ = g_timeSource;
        g_timeSource = TestTick;
        g_now = 0;
        ResetFrameState();
        ResetMainLoop();
        // A keep-alive is not due within the test's frames.
        savedKeepAlive_ = GetLoginFlow().keepAliveSeconds;
        GetLoginFlow().keepAliveSeconds = static_cast<uint32_t>(TestUnixTime());
        Platform::ClearMessageQueue();
        TestSupport::OpenGameSocketForPeer();
    }
    void TearDown() override {
        ShutdownClientSocket();
        if (IsTargetCursorActive()) EndTargetCursor();
        ResetTargetSystem();
        ResetTargetState();
        SetTargetWait(0);
        AutoCastSpellTarget = savedAutoCast_;
        SetCharacterListFlags(savedFlags_);
        Platform::SetClockOverride(nullptr);
        g_timeSource = savedSource_;
        GetLoginFlow().keepAliveSeconds = savedKeepAlive_;
        ResetFrameState();
        Platform::ClearMessageQueue();
        WorldPacketFixture::TearDown();
        ResetAllBoundaries();
    }

    /// One pass of the main loop, a frame interval after the last.
    static void Pass() {
        g_now += g_frameInterval;
        int exitCode = -1;
        ASSERT_TRUE(MainLoopPass(exitCode));
    }

    Platform::ClockOverride clocks_;
    TimeSourceFn savedSource_ = nullptr;
    uint32_t savedFlags_ = 0;
    uint32_t savedKeepAlive_ = 0;
    bool savedAutoCast_ = false;
};

TEST_F(CastTargetPeer, TheWorldTickAnswersTheCursorAfterACastOnlyWhenTheSettingAsks) {
    TestPeer peer(TestPeer::Role::GameServer);
    peer.Accept()
        .ReadPreamble()
        .Expect(CastRequest(kSpell))
        .Send(TargetRequest(0x51))
        .Expect({0x34, 0xED, 0xED, 0xED, 0xED, 4, 0, 0, 0x0D, 0x01})  // the plate over the answer asks
        .Expect(TargetOnOrla(0x51))
        .Expect(CastRequest(kSpell))
        .Send(TargetRequest(0x52));
    ASSERT_TRUE(TestSupport::ConnectGameSocketToPeer(peer));
    SetCurrentTarget(FindObjBySerial(kOrla));

    const struct {
        const char* name;
        bool autoCast;
        bool answered;
    } cases[] = {
        {"the setting on: the current target answers", true, true},
        {"the setting off: the cursor waits for the player", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AutoCastSpellTarget = c.autoCast;
        CastSpell(kSpell, 0, false);
        EXPECT_EQ(GetTargetSystemState().autoTargetPending != 0, c.autoCast);
        ASSERT_TRUE(TestSupport::PumpNetworkUntil([] { return IsTargetCursorActive(); })) << peer.Failure();
        // The frames run their world ticks (every 76 ms) until the answer has gone, or for a second.
        for (int pass = 0; pass < 20 && IsTargetCursorActive(); ++pass) Pass();
        EXPECT_EQ(!IsTargetCursorActive(), c.answered);
        EXPECT_EQ(GetTargetSystemState().autoTargetPending, 0) << "the answer clears the request";
        EXPECT_EQ(CurrentTargetSerial(), kOrla) << "the current target stays";
    }
    TestSupport::FinishPeer(peer);
}

// A cast whose target cursor never comes: the automatic answer waits at most 100 world ticks, so a cursor
// the server opens much later, for anything else, waits for the player and is not answered with the
// current target.
TEST_F(CastTargetPeer, TheWaitForACastsCursorEndsAndALaterCursorWaitsForThePlayer) {
    TestPeer peer(TestPeer::Role::GameServer);
    peer.Accept().ReadPreamble().Expect(CastRequest(kSpell)).WaitForRelease().Send(TargetRequest(0x53)).ExpectAny();
    ASSERT_TRUE(TestSupport::ConnectGameSocketToPeer(peer));
    SetCurrentTarget(FindObjBySerial(kOrla));
    AutoCastSpellTarget = true;
    CastSpell(kSpell, 0, false);
    ASSERT_NE(GetTargetSystemState().autoTargetPending, 0);
    // Twelve seconds of frames: about 157 world ticks, with no macro running.
    for (int pass = 0; pass < 240; ++pass) Pass();
    EXPECT_EQ(GetTargetWait(), 0) << "the wait ended";
    EXPECT_EQ(GetTargetSystemState().autoTargetPending, 0) << "the automatic answer gave up";

    peer.Release();
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([] { return IsTargetCursorActive(); })) << peer.Failure();
    for (int pass = 0; pass < 40; ++pass) Pass();
    EXPECT_TRUE(IsTargetCursorActive()) << "the cursor waits for the player";
    // The player presses Escape: the first answer the server reads is the cancel, naming nothing.
    CancelTargetCursor();
    TestSupport::FinishPeer(peer);
    ASSERT_EQ(peer.Received().size(), 2u);
    const Bytes& answer = peer.Received()[1];
    ASSERT_GE(answer.size(), 11u);
    EXPECT_EQ(answer[0], 0x6C);
    EXPECT_EQ(answer[2] << 24 | answer[3] << 16 | answer[4] << 8 | answer[5], 0x53);
    EXPECT_EQ(answer[7] | answer[8] | answer[9] | answer[10], 0) << "no serial: not Orla";
}

}  // namespace
