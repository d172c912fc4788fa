// The macro runner on counted world ticks: delays, target waits, retries, keys during a wait, and the steps'
// requests as a server receives them.
#include "frontend/macro_runner.h"

#include <gtest/gtest.h>

#include <vector>

#include "frontend/frontend_boundary.h"
#include "frontend/macro_model.h"
#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "net/client_sock.h"
#include "net/game_connection.h"
#include "support/test_peer.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/skill_names.h"
#include "world_fixture.h"

namespace {

using TestSupport::TestPeer;

// What the runner showed, with the tick it showed it on.
struct Shown {
    int tick;
    std::string text;
    bool operator==(const Shown&) const = default;
};
int g_tick = 0;
std::vector<Shown> g_shown;
int32_t g_targetWait = 0;

MacroStep Step(MacroAction action, int32_t argument = 0, std::u16string text = {}) {
    return MacroStep{static_cast<int32_t>(action), argument, std::move(text)};
}

MacroRecord Macro(std::vector<MacroStep> steps) {
    MacroRecord record;
    record.stepCount = static_cast<int32_t>(steps.size());
    for (size_t i = 0; i < steps.size(); ++i) record.steps[i] = steps[i];
    return record;
}

class MacroRunnerTest : public WorldTest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        ResetMacroRunner();
        g_tick = 0;
        g_shown.clear();
        g_targetWait = 0;
        GetGumpBoundary().showSystemMessage.StandIn([](uint16_t, uint16_t, const char* text) {
            g_shown.push_back({g_tick, text});
        });
        FrontEndBoundary& links = GetFrontEndBoundary();
        links.getTargetWait.StandIn([] { return g_targetWait; });
        links.setTargetWait.StandIn([](int32_t ticks) { g_targetWait = ticks; });
    }
    void TearDown() override {
        ReplaceMacroList({});
        ResetMacroRunner();
        WorldFixture::TearDown();
    }

    /// Runs world ticks, as the world tick does: the arm cooldown counts down, then the runner steps.
    static void Ticks(int count) {
        for (int i = 0; i < count; ++i) {
            ++g_tick;
            if (ActionDelayCounter > 0) --ActionDelayCounter;
            MacroTick();
        }
    }
    static std::vector<int> ShownTicks() {
        std::vector<int> ticks;
        for (const Shown& shown : g_shown) ticks.push_back(shown.tick);
        return ticks;
    }
};

// "AlwaysRun" needs no connection and shows a line each time it runs: it marks when a step ran.
const MacroStep kMark = Step(MacroAction::AlwaysRun);

TEST_F(MacroRunnerTest, DelaysAndTargetWaitsHoldTheNextStep) {
    struct Case {
        const char* name;
        std::vector<MacroStep> steps;
        std::vector<int> ticks;
    };
    const Case cases[] = {
        {"one step a tick", {kMark, kMark}, {1, 2}},
        {"Delay 0 leaves one idle tick", {kMark, Step(MacroAction::Delay, 0, u"0"), kMark}, {1, 4}},
        {"Delay 3 leaves four", {kMark, Step(MacroAction::Delay, 0, u"3"), kMark}, {1, 7}},
        {"a target wait gives up after 100 ticks", {Step(MacroAction::WaitForTarget), kMark}, {102}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetMacroRunner();
        g_tick = 0;
        g_shown.clear();
        ReplaceMacroList({Macro(c.steps)});
        StartMacro(0);
        Ticks(200);
        EXPECT_EQ(ShownTicks(), c.ticks);
        EXPECT_FALSE(IsMacroRunning());
    }
}

TEST_F(MacroRunnerTest, AKeyDuringAWaitEndsTheWaitAndStartsNothing) {
    ReplaceMacroList({Macro({Step(MacroAction::WaitForTarget), kMark}),
                      Macro({Step(MacroAction::SaveDesktop)})});
    StartMacro(0);
    Ticks(5);
    StartMacro(1);
    Ticks(1);
    ASSERT_EQ(g_shown.size(), 1u);
    EXPECT_EQ(g_shown[0], (Shown{6, "Always Run is now on."}));
    EXPECT_FALSE(IsMacroRunning());
}

TEST_F(MacroRunnerTest, ReplacingTheListStopsTheRunningMacro) {
    ReplaceMacroList({Macro({kMark, Step(MacroAction::Delay, 0, u"5"), kMark})});
    StartMacro(0);
    Ticks(2);
    ReplaceMacroList({Macro({})});
    EXPECT_FALSE(IsMacroRunning());
    Ticks(20);
    EXPECT_EQ(ShownTicks(), (std::vector<int>{1}));
    StartMacro(7);  // outside the list
    EXPECT_FALSE(IsMacroRunning());
}

TEST_F(MacroRunnerTest, KeysFindTheFirstMacroWithExactlyTheirModifiers) {
    MacroRecord plain;
    plain.virtualKey = 0x70;
    MacroRecord withCtrl = plain;
    withCtrl.ctrl = 1;
    ReplaceMacroList({withCtrl, plain, plain});
    EXPECT_EQ(FindMacroForKey(0x70, false, false, false), 1);
    EXPECT_EQ(FindMacroForKey(0x70, true, false, false), 0);
    EXPECT_EQ(FindMacroForKey(0x70, true, true, false), -1);
    EXPECT_EQ(FindMacroForKey(0x71, false, false, false), -1);
}

// ---- Steps a server receives ----

class MacroRunnerOnlineTest : public MacroRunnerTest {
protected:
    void SetUp() override {
        MacroRunnerTest::SetUp();
        SetDirectServer(Platform::kLoopbackAddress, 1);
    }
    void TearDown() override {
        ShutdownClientSocket();
        ClearDirectServer();
        MacroRunnerTest::TearDown();
    }
    void Connect(TestPeer& peer) {
        peer.Start();
        EnsureClientSocket();
        ASSERT_TRUE(ConnectClientSocket(peer.Address(), peer.Port()));
    }
    static void Finish(TestPeer& peer) {
        GetMainConnection()->FlushAll();
        EXPECT_TRUE(peer.Wait(5000));
        EXPECT_EQ(peer.Failure(), "");
    }
};

TEST_F(MacroRunnerOnlineTest, SpeechSkillsSpellsAndTheLastSkillGoToTheServer) {
    SkillNameTable = SkillNameRows();
    SkillNameTable.count = 4;
    LastUsedSkill = 3;
    const uint32_t p = WorldTest::kPlayerSerial;
    TestPeer peer(TestPeer::Role::DirectServer);
    ASSERT_TRUE(peer.Listening());
    peer.Accept()
        .ExpectAny()  // the speech (0xAD)
        .Expect({0x34, 0xED, 0xED, 0xED, 0xED, 5, static_cast<uint8_t>(p >> 24), static_cast<uint8_t>(p >> 16),
                 static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p)})
        .ExpectAny()  // the cast of spell 1
        .Expect({0x12, 0x00, 0x08, 0x24, 0x33, 0x20, 0x30, 0x00})
        .Expect({0x12, 0x00, 0x08, 0x24, 0x33, 0x20, 0x30, 0x00});
    ASSERT_NO_FATAL_FAILURE(Connect(peer));
    ReplaceMacroList({Macro({Step(MacroAction::Say, 0, u"Hello"), Step(MacroAction::Open, 4),
                             Step(MacroAction::CastSpell, 1), Step(MacroAction::UseSkill, 3),
                             Step(MacroAction::LastSkill)})});
    StartMacro(0);
    Ticks(5);
    Finish(peer);
    ASSERT_EQ(peer.Received().size(), 5u);
    EXPECT_EQ(peer.Received()[0][0], 0xAD);
    const std::vector<uint8_t>& cast = peer.Received()[2];
    ASSERT_GE(cast.size(), 3u);
    EXPECT_TRUE(cast[0] == 0xBF || cast[0] == 0x12) << "a cast request";
    SkillNameTable = SkillNameRows();
    LastUsedSkill = -1;
}

TEST_F(MacroRunnerOnlineTest, LastTargetWithoutACursorStopsAtTheEleventhFailure) {
    TestPeer peer(TestPeer::Role::DirectServer);
    ASSERT_TRUE(peer.Listening());
    peer.Accept();
    ASSERT_NO_FATAL_FAILURE(Connect(peer));
    ReplaceMacroList({Macro({Step(MacroAction::LastTarget), kMark})});
    StartMacro(0);
    Ticks(10);
    EXPECT_TRUE(IsMacroRunning());
    Ticks(1);
    EXPECT_FALSE(IsMacroRunning());
    Ticks(5);
    EXPECT_TRUE(g_shown.empty());
    Finish(peer);
}

TEST_F(MacroRunnerOnlineTest, ArmAndDisarmSwapTheWeaponAndWaitBetween) {
    CItem* sword = AllocItem(0x40000123, 0x0F5E, 0, 0);
    ASSERT_TRUE(CMobile::Equip(sword, g_player, 1));
    TestPeer peer(TestPeer::Role::DirectServer);
    ASSERT_TRUE(peer.Listening());
    peer.Accept()
        .Expect({0xED, 0x00, 0x06, 0x01, 0x00, 0x01})
        .Expect({0xEC, 0x00, 0x08, 0x01, 0x40, 0x00, 0x01, 0x23});
    ASSERT_NO_FATAL_FAILURE(Connect(peer));
    ReplaceMacroList({Macro({Step(MacroAction::ArmDisarm, 2)})});
    StartMacro(0);
    Ticks(1);
    // The server takes the weapon off: the second press finds the hand empty and arms it again.
    sword->RemoveFromWorld();
    ASSERT_EQ(g_player->GetEquipment(1), nullptr);
    StartMacro(0);
    Ticks(1);
    EXPECT_EQ(g_shown.back().text, "You must wait to perform another action.");
    Ticks(21);
    StartMacro(0);
    Ticks(1);
    Finish(peer);
    sword->Release();
}

// Windows that answer the type tests the window list asks.
class FakeWindow : public CGump {
public:
    enum class Kind { Mail, Party, Options };
    explicit FakeWindow(Kind kind) : kind_(kind) {}
    bool IsHTMLMailList() const override { return kind_ == Kind::Mail; }
    bool IsPartyGump() const override { return kind_ == Kind::Party; }
    bool IsOptionsGump() const override { return kind_ == Kind::Options; }

private:
    Kind kind_;
};

bool IsOpen(const CGump* window) {
    for (const CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (gump == window) return true;
    }
    return false;
}

TEST_F(MacroRunnerOnlineTest, CloseAndMinimizeFindOnlyTheirOwnWindow) {
    TestPeer peer(TestPeer::Role::DirectServer);
    ASSERT_TRUE(peer.Listening());
    peer.Accept();
    ASSERT_NO_FATAL_FAILURE(Connect(peer));
    auto* party = new FakeWindow(FakeWindow::Kind::Party);
    auto* mail = new FakeWindow(FakeWindow::Kind::Mail);
    auto* options = new FakeWindow(FakeWindow::Kind::Options);
    for (CGump* window : {static_cast<CGump*>(party), static_cast<CGump*>(mail), static_cast<CGump*>(options)})
        CGump::Attach(window, nullptr);
    ReplaceMacroList({Macro({Step(MacroAction::Close, 9), Step(MacroAction::Minimize, 0)})});
    StartMacro(0);
    Ticks(1);
    EXPECT_FALSE(IsOpen(mail));
    EXPECT_TRUE(IsOpen(party));
    EXPECT_TRUE(IsOpen(options));
    // The options window has no minimised form: it closes.
    Ticks(1);
    EXPECT_FALSE(IsOpen(options));
    EXPECT_TRUE(IsOpen(party));
    delete party;
    Finish(peer);
}

}  // namespace
