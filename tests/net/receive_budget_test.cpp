// A server that floods the client with one packet: the main loop still draws a frame after each pass's
// share of packets and takes a quit request on the next pass, every packet is delivered in the end, and
// the repeated packet reuses or refuses windows instead of stacking them (server gumps stop at their
// pixel budget).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "assets/legacy/difference_lists.h"
#include "base/time_source.h"
#include "frame/main_loop.h"
#include "frontend/frontend_boundary.h"
#include "gumps/effect_queue.h"
#include "gumps/gump.h"
#include "gumps/gump_manager.h"
#include "net/game_connection.h"
#include "net/handlers/handler_boundary.h"
#include "net/login_flow.h"
#include "net/packet_dispatch.h"
#include "net/packet_framer.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "server_windows/generic_gump.h"
#include "server_windows/server_window_options.h"
#include "support/gump_wire.h"
#include "support/status_packet_bytes.h"
#include "support/test_peer.h"
#include "support/trade_packet_bytes.h"
#include "world/object_lists.h"
#include "world_packet_fixture.h"

namespace {

using TestSupport::Bytes;
using TestSupport::Put16;
using TestSupport::Put32;
using TestSupport::TestPeer;

constexpr int kCopies = 10000;
constexpr uint32_t kTrader = 0x00000D01;
constexpr uint32_t kMyBox = 0x40000101;
constexpr uint32_t kTheirBox = 0x40000102;

Bytes TipPacket() {
    const std::string text = "A tip that the server will not stop sending";
    Bytes b = {0xA6, 0, 0, 0};
    Put32(b, 12);
    Put16(b, static_cast<uint16_t>(text.size()));
    b.insert(b.end(), text.begin(), text.end());
    return TestSupport::Close(b);
}

Bytes TextQueryPacket() {
    Bytes b = {0xAB, 0, 0};
    Put32(b, kTrader);
    Put16(b, 9);
    Put16(b, 5);
    b.insert(b.end(), {'N', 'a', 'm', 'e', '?'});
    b.push_back(1);
    b.push_back(1);
    Put32(b, 30);
    Put16(b, 0);
    return TestSupport::Close(b);
}

/// A menu of one entry: a picture menu when the entry has a graphic, else a text menu.
Bytes MenuPacket(uint16_t graphic) {
    Bytes b = {0x7C, 0, 0};
    Put32(b, kTrader);
    Put16(b, 9);
    b.push_back(4);
    b.insert(b.end(), {'M', 'e', 'n', 'u'});
    b.push_back(1);
    Put16(b, graphic);
    Put16(b, 0);
    b.push_back(3);
    b.insert(b.end(), {'O', 'n', 'e'});
    return TestSupport::Close(b);
}

// A server gump whose second page reaches 4096 x 4096: a few of them fill the open gumps' pixel budget.
TestSupport::ServerGumpFields LargeGump() {
    TestSupport::ServerGumpFields gump;
    gump.serial = 0x00000ABC;
    gump.gumpId = 77;
    gump.x = 10;
    gump.y = 20;
    gump.layout = "{page 2}{checkertrans 0 0 4096 4096}";
    return gump;
}
constexpr int kGumpsInTheBudget = static_cast<int>(GenericGump::kPixelBudget / (int64_t{4096} * 4096));

// An ordinary server gump: only the number of open server gumps stops a flood of them.
TestSupport::ServerGumpFields SmallGump() {
    TestSupport::ServerGumpFields gump;
    gump.serial = 0x00000ABD;
    gump.gumpId = 78;
    gump.layout = "{resizepic 0 0 9200 200 140}{text 20 20 0 0}";
    gump.lines = {u"A gump the server keeps sending"};
    return gump;
}

Bytes MapPatchPacket() {
    Bytes body;
    Put32(body, 1);  // one facet: its statics and map counts
    Put32(body, 0);
    Put32(body, 4);
    return TestSupport::GeneralInfoPacket(0x18, body);
}

struct FloodCase {
    const char* name;
    Bytes packet;
    int maxWindows;  // top-level windows the flood may leave open
};

// What the main loop did, in order: 'P' a flooded packet handled, 'D' a frame drawn.
std::string g_events;
PacketHandler g_floodedHandler = nullptr;
uint32_t g_now = 0;
int g_worldEntryWork = 0;
int g_configWrites = 0;

void CountingHandler(PacketView packet) {
    g_events += 'P';
    g_floodedHandler(packet);
}

void RecordFrame(FrameEvent event) {
    if (event == FrameEvent::Draw) g_events += 'D';
}

uint32_t TestTick() { return g_now; }
uint64_t TestFileTime() { return (13'000'000'000ull + g_now) * 10000u; }
int64_t TestUnixTime() { return static_cast<int64_t>((13'000'000'000ull + g_now) / 1000); }

int CountTopWindows() {
    int n = 0;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) ++n;
    return n;
}

class ReceiveBudget : public NetWorldTest::WorldPacketFixture, public testing::WithParamInterface<FloodCase> {
protected:
    void SetUp() override {
        WorldPacketFixture::SetUp();
        // A trader to trade with, standing beside the player.
        TestSupport::MobileFields trader;
        trader.serial = kTrader;
        trader.x = 1001;
        trader.y = 1000;
        Dispatch(TestSupport::MobileIncomingPacket(0x78, trader, {}));
        ASSERT_NE(FindObjBySerial(kTrader), nullptr);
        GetLoginFlow().worldEntryFinished = false;
        LastTip = -1;
        g_worldEntryWork = 0;
        g_configWrites = 0;
        GetHandlerBoundary().finishWorldEntry.StandIn([] { ++g_worldEntryWork; });
        GetFrontEndBoundary().writeConfigKey.StandIn([](const char*, const char*) {
            ++g_configWrites;
            return true;
        });
        // Every pass of the loop is a frame interval later, so every pass draws a frame.
        clocks_.tickMs = TestTick;
        clocks_.fileTime = TestFileTime;
        clocks_.unixTime = TestUnixTime;
        Platform::SetClockOverride(&clocks_);
        savedSource_ = g_timeSource;
        g_timeSource = TestTick;
        g_now = 0;
        ResetFrameState();
        ResetMainLoop();
        SetFrameObserver(RecordFrame);
        Platform::ClearMessageQueue();
        g_events.clear();
        const uint8_t id = GetParam().packet[0];
        g_floodedHandler = SetPacketHandler(id, CountingHandler);
        TestSupport::OpenGameSocketForPeer();
    }
    void TearDown() override {
        ShutdownClientSocket();
        SetPacketHandler(GetParam().packet[0], g_floodedHandler);
        SetFrameObserver(nullptr);
        Platform::SetClockOverride(nullptr);
        g_timeSource = savedSource_;
        Platform::ClearMessageQueue();
        while (TopGumpList != nullptr) delete TopGumpList;
        ResetEffectQueue();
        ClearStaticsDiffCounts();
        ClearMapDiffCounts();
        ReloadMapDiffs();
        LastTip = -1;
        WorldPacketFixture::TearDown();
    }

    /// One pass of the main loop, a frame interval after the last.
    bool Pass() {
        g_now += g_frameInterval;
        int exitCode = -1;
        return MainLoopPass(exitCode);
    }

    Platform::ClockOverride clocks_;
    TimeSourceFn savedSource_ = nullptr;
};

size_t CountHandled() { return static_cast<size_t>(std::count(g_events.begin(), g_events.end(), 'P')); }

TEST_P(ReceiveBudget, AFloodIsDeliveredAShareAPassWhileFramesAndAQuitGoOn) {
    const FloodCase& flood = GetParam();
    TestPeer peer(TestPeer::Role::GameServer);
    peer.Accept().ReadPreamble();
    for (int i = 0; i < kCopies; ++i) peer.Send(flood.packet);
    ASSERT_TRUE(TestSupport::ConnectGameSocketToPeer(peer));
    // Let the burst land on the client's side (the peer may block once the socket buffers are full).
    for (int waited = 0; waited < 100 && !peer.Finished(); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

    // 1. The first pass handles one share at most and draws its frame.
    ASSERT_TRUE(Pass());
    EXPECT_EQ(CountHandled(), PacketFramer::kPacketsPerPass) << "packets handled in the first pass";
    EXPECT_EQ(g_events.find('D'), PacketFramer::kPacketsPerPass) << "the frame comes after them";
    // 2. A quit request that comes behind the flood is taken on the next pass, before any more packets.
    Platform::PostQuitMessage(0);
    EXPECT_FALSE(Pass());
    EXPECT_EQ(CountHandled(), PacketFramer::kPacketsPerPass);

    // 3. The rest comes on later passes, none lost, a frame after every share, the windows bounded.
    int maxWindows = CountTopWindows();
    for (int passes = 0; passes < 2 * kCopies && CountHandled() < kCopies; ++passes) {
        ASSERT_TRUE(Pass());
        maxWindows = std::max(maxWindows, CountTopWindows());
    }
    EXPECT_EQ(CountHandled(), static_cast<size_t>(kCopies));
    size_t run = 0;
    size_t longestRun = 0;
    for (char event : g_events) {
        run = event == 'P' ? run + 1 : 0;
        longestRun = std::max(longestRun, run);
    }
    EXPECT_LE(longestRun, PacketFramer::kPacketsPerPass) << "packets handled between two frames";
    EXPECT_LE(maxWindows, flood.maxWindows);
    EXPECT_LE(g_worldEntryWork, 1) << "world entry settled once";
    EXPECT_LE(g_configWrites, 1) << "the configuration written once for one tip";
    EXPECT_EQ(peer.Failure(), "");
}

const FloodCase kFloods[] = {
    {"EffectSequenceOutOfTurn", {0x7B, 0x01}, 1},
    {"SameTradeOpened", TestSupport::SecureTradePacket(0, kTrader, kMyBox, kTheirBox, std::string("Orla")),
     1},
    {"SameTip", TipPacket(), 1},
    {"SameTextQuery", TextQueryPacket(), 1},
    {"SameTextMenu", MenuPacket(0), 1},
    {"SamePictureMenu", MenuPacket(0x0EED), 1},
    {"SameMapPatches", MapPatchPacket(), 0},
    {"WorldEntryComplete", {0x55}, 0},
    {"SmallServerGumps", TestSupport::CompressedServerGumpPacket(SmallGump()), GenericGump::kMostOpen},
    {"LargeServerGumps", TestSupport::ServerGumpPacket(LargeGump()), kGumpsInTheBudget},
    {"LargeCompressedServerGumps", TestSupport::CompressedServerGumpPacket(LargeGump()), kGumpsInTheBudget},
};

INSTANTIATE_TEST_SUITE_P(Floods, ReceiveBudget, testing::ValuesIn(kFloods),
                         [](const testing::TestParamInfo<FloodCase>& info) { return std::string(info.param.name); });

}  // namespace
