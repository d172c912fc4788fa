// The macro runner on counted world ticks: delays, target waits, retries, keys during a wait, and the steps'
// requests as a server receives them.
#include "frontend/macro_runner.h"

#include <gtest/gtest.h>

#include <vector>

#include "frontend/frontend_boundary.h"
#include "frontend/macro_model.h"
#include "game_windows/target_system.h"
#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "net/client_sock.h"
#include "net/game_connection.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "support/test_peer.h"
#include "world/container.h"
#include "world/drag_record.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/object_actions.h"
#include "world/skill_names.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"
#include "world/world_objects.h"
#include "world_fixture.h"

namespace {

using TestSupport::TestPeer;

// What the runner showed, with the tick it showed it on.
struct Shown {
    // Numbered from 1 within a run, because Ticks raises g_tick before it steps the runner.
    int tick;
    std::string text;
    // Lets EXPECT_EQ compare a whole entry, tick and text together, as the key-during-a-wait test
    // does.
    bool operator==(const Shown&) const = default;
};
int g_tick = 0;
std::vector<Shown> g_shown;

// The argument and the text are separate inputs, and which one counts depends on the action. Delay
// takes its length from the text (u"3") while its argument stays 0; Open and Close take the window
// number as the argument.
MacroStep Step(MacroAction action, int32_t argument = 0, std::u16string text = {}) {
    return MacroStep{static_cast<int32_t>(action), argument, std::move(text)};
}

// Only the first stepCount entries of the record are filled; the rest keep their defaults. The
// steps are written by index, so a list must fit the record's own step array.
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
        SetTargetWait(0);
        // The two numbers passed with the text are dropped: these tests check only what was said
        // and on which tick.
        GetGumpBoundary().showSystemMessage.StandIn([](uint16_t, uint16_t, const char* text) {
            g_shown.push_back({g_tick, text});
        });
        FrontEndBoundary& links = GetFrontEndBoundary();
        // The target system's own wait, as start-up wires it.
        links.getTargetWait.StandIn(GetTargetWait);
        links.setTargetWait.StandIn(SetTargetWait);
    }
    void TearDown() override {
        ReplaceMacroList({});
        ResetMacroRunner();
        SetTargetWait(0);
        // The stand-ins of the tests: the front end's table whole, and the slots of the other tables.
        GetFrontEndBoundary().Reset();
        GetGumpBoundary().setSkillGumpWanted.Reset();
        GetWorldBoundary().showObjectText.Reset();
        GetWorldBoundary().currentTargetSerial.Reset();
        WorldFixture::TearDown();
    }

    /// Runs world ticks, as the world tick does: the arm cooldown counts down, the runner steps, then the
    /// target wait counts.
    static void Ticks(int count) {
        // The order decides the exact numbers the tests expect. The cooldown drops before the
        // runner looks at it, and the target wait is counted after the step, so a wait set by a
        // step is already counted once on that same tick.
        for (int i = 0; i < count; ++i) {
            ++g_tick;
            if (ActionDelayCounter > 0) --ActionDelayCounter;
            MacroTick();
            CountTargetWait();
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

// Each case runs a fresh macro and compares the ticks on which the marks showed. A step takes one
// tick. With Delay 3 the first mark shows on tick 1, the delay step takes tick 2, ticks 3 to 6
// stay idle and the second mark comes on tick 7. With a target wait the step takes tick 1, ticks 2
// to 101 pass without a line and the mark shows on 102.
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
        // The cases share one test body, so the fixture's SetUp does not run between them; without
        // this the second case would carry on from tick 200 with the first case's lines still
        // listed.
        ResetMacroRunner();
        g_tick = 0;
        g_shown.clear();
        ReplaceMacroList({Macro(c.steps)});
        StartMacro(0);
        // Well past the longest case, which ends on tick 102, so the check below that nothing is
        // still running also holds for the target wait.
        Ticks(200);
        EXPECT_EQ(ShownTicks(), c.ticks);
        EXPECT_FALSE(IsMacroRunning());
    }
}

// The second macro's only step is not a mark, so the single line can come only from the first
// macro. The wait begins on tick 1, the key comes after tick 5, and the held mark runs on tick 6
// instead of tick 102. That was the last step, so the runner is then idle.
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

// The macro is cut off inside its delay: the mark runs on tick 1 and the delay starts on tick 2.
// The 20 further ticks are more than the delay of 5 needs, so a second mark would show if the
// runner still held the old steps.
TEST_F(MacroRunnerTest, ReplacingTheListStopsTheRunningMacro) {
    ReplaceMacroList({Macro({kMark, Step(MacroAction::Delay, 0, u"5"), kMark})});
    StartMacro(0);
    Ticks(2);
    ReplaceMacroList({Macro({})});
    EXPECT_FALSE(IsMacroRunning());
    Ticks(20);
    EXPECT_EQ(ShownTicks(), (std::vector<int>{1}));
    // The list holds one macro, at index 0. An index past the end is ignored and leaves the runner
    // idle.
    StartMacro(7);  // outside the list
    EXPECT_FALSE(IsMacroRunning());
}

// The macro with Ctrl stands first at index 0, followed by two equal plain ones. A plain key must
// skip index 0 although its key code matches, and must stop at 1 rather than 2. Ctrl with a second
// modifier matches none of them, since an extra modifier counts as a difference just as a missing
// one does.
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
        // Connect does not use this port: it passes the peer's own address and port to
        // ConnectClientSocket.
        SetDirectServer(Platform::kLoopbackAddress, 1);
    }
    void TearDown() override {
        // The socket goes down before the base class tears the world down, so the connection does
        // not outlast the objects its test made.
        ShutdownClientSocket();
        ClearDirectServer();
        MacroRunnerTest::TearDown();
    }
    // The peer must have its whole script before this is called, because Start sets it running. A
    // failed ASSERT returns only from this helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void Connect(TestPeer& peer) {
        peer.Start();
        EnsureClientSocket();
        ASSERT_TRUE(ConnectClientSocket(peer.Address(), peer.Port()));
    }
    // The flush comes before the wait so that requests still queued on the connection reach the
    // peer; otherwise it could wait for packets that were never sent. An empty failure text means
    // the received packets matched the script.
    static void Finish(TestPeer& peer) {
        GetMainConnection()->FlushAll();
        EXPECT_TRUE(peer.Wait(5000));
        EXPECT_EQ(peer.Failure(), "");
    }
};

// Five steps give five packets in step order, so Received()[n] belongs to step n. UseSkill 3 and
// LastSkill must produce the same bytes, because the last used skill is 3 as well.
TEST_F(MacroRunnerOnlineTest, SpeechSkillsSpellsAndTheLastSkillGoToTheServer) {
    SkillNameTable = SkillNameRows();
    // Four rows make 3 the highest valid skill index, the one both skill steps use.
    SkillNameTable.count = 4;
    LastUsedSkill = 3;
    // The skill list that answers the request opens the window when it is wanted (the skills window's
    // own tests show the answer opening it).
    static bool s_skillsWanted = false;
    // A static local can be used by a lambda that captures nothing, but it keeps its value when
    // the test is repeated in one process, so it is cleared on each run.
    s_skillsWanted = false;
    GetGumpBoundary().setSkillGumpWanted.StandIn([](bool wanted) { s_skillsWanted = wanted; });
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
    EXPECT_TRUE(s_skillsWanted);
    // The cast is the third step, hence index 2. It may go out in either of two packet forms, so
    // the script accepts any packet there and only the first byte is checked here.
    const std::vector<uint8_t>& cast = peer.Received()[2];
    ASSERT_GE(cast.size(), 3u);
    EXPECT_TRUE(cast[0] == 0xBF || cast[0] == 0x12) << "a cast request";
    // Puts the skill globals back to an empty table and no last skill, so later tests do not find
    // four nameless rows.
    SkillNameTable = SkillNameRows();
    LastUsedSkill = -1;
}

// The four steps run in one macro and one connection, so packet i answers case i. The mode is read
// from byte 3 of each packet, which is why at least four bytes are required first.
TEST_F(MacroRunnerOnlineTest, EachSpeechStepGoesOutInItsOwnMode) {
    struct Case {
        MacroAction action;
        uint8_t mode;
    };
    const Case cases[] = {{MacroAction::Say, 0}, {MacroAction::Emote, 2}, {MacroAction::Whisper, 8},
                          {MacroAction::Yell, 9}};
    TestPeer peer(TestPeer::Role::DirectServer);
    ASSERT_TRUE(peer.Listening());
    peer.Accept().ExpectAny().ExpectAny().ExpectAny().ExpectAny();
    ASSERT_NO_FATAL_FAILURE(Connect(peer));
    std::vector<MacroStep> steps;
    for (const Case& c : cases) steps.push_back(Step(c.action, 0, u"Hi"));
    ReplaceMacroList({Macro(steps)});
    StartMacro(0);
    Ticks(5);
    Finish(peer);
    ASSERT_EQ(peer.Received().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::vector<uint8_t>& speech = peer.Received()[i];
        ASSERT_GE(speech.size(), 4u);
        EXPECT_EQ(speech[0], 0xAD) << i;
        EXPECT_EQ(speech[3], cases[i].mode) << "step " << i;
    }
}

// A step that cannot act yet is tried again on each tick rather than skipped. Ten failures leave
// the macro running and the eleventh ends it. The whole macro is dropped, not just the step: the
// mark behind it has not shown even five ticks later.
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

// Three presses of one macro. The first, on tick 1, sends the disarm packet and starts the
// cooldown. The second, on tick 2, is refused with a message and sends nothing. The third, on tick
// 24, sends the arm packet, whose last four bytes are the sword's serial 0x40000123.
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
    // Confirms that the hand really is empty, since that is what turns the next accepted press
    // from disarming into arming. The sword object itself is still held by the test, which
    // releases it at the end.
    ASSERT_EQ(g_player->GetEquipment(1), nullptr);
    StartMacro(0);
    Ticks(1);
    EXPECT_EQ(g_shown.back().text, "You must wait to perform another action.");
    // Lets the cooldown run out. Ticks lowers the counter before each runner step, so by the next
    // press the request is no longer refused.
    Ticks(21);
    StartMacro(0);
    Ticks(1);
    Finish(peer);
    sword->Release();
}

// Windows that answer the type tests the window list asks.
class FakeWindow : public CGump {
public:
    // Mailbox and PartyChat match none of the overrides below. They stand for windows that must be
    // found another way: through a child window, or through the front end's link.
    enum class Kind { Mail, Mailbox, Party, Options, Journal, PartyChat };
    explicit FakeWindow(Kind kind) : kind_(kind) {}
    bool IsHTMLMailList() const override { return kind_ == Kind::Mail; }
    bool IsPartyGump() const override { return kind_ == Kind::Party; }
    bool IsOptionsGump() const override { return kind_ == Kind::Options; }
    bool IsTextGump() const override { return kind_ == Kind::Journal; }

private:
    Kind kind_;
};

// Walks only the top-level windows and compares addresses without reading through the pointer, so
// it can be asked about a window that a step has just closed. A child window is not found here.
bool IsOpen(const CGump* window) {
    for (const CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (gump == window) return true;
    }
    return false;
}

// Three top-level windows are open and each step may touch only its own. Close 9 must close the
// mailbox and leave the other two; Minimize 0 must then close the options window and leave the
// party window.
TEST_F(MacroRunnerOnlineTest, CloseAndMinimizeFindOnlyTheirOwnWindow) {
    TestPeer peer(TestPeer::Role::DirectServer);
    ASSERT_TRUE(peer.Listening());
    peer.Accept();
    ASSERT_NO_FATAL_FAILURE(Connect(peer));
    auto* party = new FakeWindow(FakeWindow::Kind::Party);
    // The mailbox answers no type test itself: the mail list it holds does.
    auto* mail = new FakeWindow(FakeWindow::Kind::Mailbox);
    auto* options = new FakeWindow(FakeWindow::Kind::Options);
    for (CGump* window : {static_cast<CGump*>(party), static_cast<CGump*>(mail), static_cast<CGump*>(options)})
        CGump::Attach(window, nullptr);
    // The window that answers the mail test is a child, yet Close has to close the top-level
    // window around it.
    CGump::Attach(new FakeWindow(FakeWindow::Kind::Mail), mail);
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
    // The macro closed the other two windows, so the party window is the only one left for the
    // test to delete.
    delete party;
    Finish(peer);
}

// The three steps run one a tick so that each effect can be checked alone. Close 3 takes the
// journal and not the mail list beside it, Close 11 leaves the chat open and unminimised, and
// Minimize 11 then sets its minimized flag.
TEST_F(MacroRunnerOnlineTest, JournalAndPartyChatAreFoundForCloseAndMinimize) {
    TestPeer peer(TestPeer::Role::DirectServer);
    ASSERT_TRUE(peer.Listening());
    peer.Accept();
    ASSERT_NO_FATAL_FAILURE(Connect(peer));
    auto* chat = new FakeWindow(FakeWindow::Kind::PartyChat);
    auto* mail = new FakeWindow(FakeWindow::Kind::Mail);
    auto* journal = new FakeWindow(FakeWindow::Kind::Journal);
    for (CGump* window : {static_cast<CGump*>(chat), static_cast<CGump*>(mail), static_cast<CGump*>(journal)})
        CGump::Attach(window, nullptr);
    static CGump* s_chat = nullptr;
    s_chat = chat;
    GetFrontEndBoundary().partyChatWindow.StandIn([] { return s_chat; });
    ReplaceMacroList({Macro({Step(MacroAction::Close, 3), Step(MacroAction::Close, 11),
                             Step(MacroAction::Minimize, 11)})});
    StartMacro(0);
    Ticks(1);
    EXPECT_FALSE(IsOpen(journal));
    EXPECT_TRUE(IsOpen(mail));
    // "Close PartyChat" never finds it; minimising finds the current one.
    Ticks(1);
    EXPECT_TRUE(IsOpen(chat));
    EXPECT_EQ(chat->minimized, 0);
    Ticks(1);
    EXPECT_NE(chat->minimized, 0);
    delete chat;
    delete mail;
    Finish(peer);
}

// The windows and requests of other floors, reached through the front end's links.
TEST_F(MacroRunnerOnlineTest, OpenAndPasteReachTheirWindows) {
    static std::vector<std::string> s_calls;
    s_calls.clear();
    FrontEndBoundary& links = GetFrontEndBoundary();
    links.openMailGump.StandIn([] { s_calls.push_back("mail"); });
    links.openPartyManifest.StandIn([] { s_calls.push_back("party"); });
    links.openPartyChat.StandIn([] { s_calls.push_back("party chat"); });
    links.sendGuildButton.StandIn([] { s_calls.push_back("guild"); });
    links.sendQuestButton.StandIn([] { s_calls.push_back("quest"); });
    links.pasteClipboard.StandIn([] { s_calls.push_back("paste"); });
    TestPeer peer(TestPeer::Role::DirectServer);
    ASSERT_TRUE(peer.Listening());
    peer.Accept();
    ASSERT_NO_FATAL_FAILURE(Connect(peer));
    // Open's argument picks the link: 9 mail, 10 party, 11 party chat, 17 guild and 19 quest. With
    // Paste and Maximize that makes seven steps, one for each of the seven ticks below.
    ReplaceMacroList({Macro({Step(MacroAction::Open, 9), Step(MacroAction::Open, 10),
                             Step(MacroAction::Open, 11), Step(MacroAction::Open, 17),
                             Step(MacroAction::Open, 19), Step(MacroAction::Paste),
                             Step(MacroAction::Maximize, 10)})});
    StartMacro(0);
    Ticks(7);
    // "Maximize PartyManifest" opens it instead.
    EXPECT_EQ(s_calls, (std::vector<std::string>{"mail", "party", "party chat", "guild", "quest", "paste",
                                                  "party"}));
    Finish(peer);
}

TEST_F(MacroRunnerOnlineTest, WalkingStopsAFollowWithItsLine) {
    static std::vector<std::string> s_overhead;
    s_overhead.clear();
    GetWorldBoundary().showObjectText.StandIn([](uint32_t serial, const char* text, int32_t hue, int32_t font) {
        s_overhead.push_back(std::to_string(serial) + " " + text + " " + std::to_string(hue) + " " +
                             std::to_string(font));
    });
    TestPeer peer(TestPeer::Role::DirectServer);
    ASSERT_TRUE(peer.Listening());
    peer.Accept();  // the fixture has no map to step on: the step itself is refused locally
    ASSERT_NO_FATAL_FAILURE(Connect(peer));
    g_player->followState[CPlayer::kFollowFlag] = 1;
    g_player->followState[CPlayer::kFollowedSerial] = 0x77;
    // The second walk follows nobody: no second line.
    ReplaceMacroList({Macro({Step(MacroAction::Walk, 1), Step(MacroAction::Walk, 1)})});
    StartMacro(0);
    Ticks(2);
    EXPECT_EQ(g_player->followState[CPlayer::kFollowFlag], 0);
    EXPECT_EQ(s_overhead, (std::vector<std::string>{std::to_string(WorldTest::kPlayerSerial) +
                                                    " Stopped following. 0 3"}));
    Finish(peer);
}

// ---- The target system's actions ----

std::vector<int32_t> g_clilocs;

class MacroTargetTest : public MacroRunnerOnlineTest {
protected:
    // Message numbers are collected in order, so a test can tell which step refused and why, or
    // that none did.
    void SetUp() override {
        MacroRunnerOnlineTest::SetUp();
        g_clilocs.clear();
        GetFrontEndBoundary().showClilocMessage.StandIn([](int32_t number) { g_clilocs.push_back(number); });
    }
    void TearDown() override {
        // The drag flag and the remembered last used objects are globals that tests here change.
        // Left set, they would make later target actions refuse, or offer a bandage from an
        // earlier test.
        g_dragInProgress = false;
        ClearLastUsedObjects();
        MacroRunnerOnlineTest::TearDown();
    }
    /// Runs the steps, one a tick, against a server that receives `expected`.
    void RunOnline(std::vector<MacroStep> steps, std::vector<std::vector<uint8_t>> expected = {}) {
        // Each call has its own peer, so a test that calls this again must shut the client socket
        // down in between.
        TestPeer peer(TestPeer::Role::DirectServer);
        ASSERT_TRUE(peer.Listening());
        TestPeer& script = peer.Accept();
        for (const std::vector<uint8_t>& packet : expected) script.Expect(packet);
        ASSERT_NO_FATAL_FAILURE(Connect(peer));
        // Read before the steps are moved into the macro, after which the vector can no longer be
        // relied on for its size. One tick per step means no step gets a second try.
        const int count = static_cast<int>(steps.size());
        ReplaceMacroList({Macro(std::move(steps))});
        StartMacro(0);
        Ticks(count);
        Finish(peer);
        // Also catches packets beyond the script: with the default empty `expected`, the steps
        // must send nothing at all.
        EXPECT_EQ(peer.Received().size(), expected.size());
    }
};

// Six steps and six consecutive message numbers in the same order show that each action has its
// own refusal. No packets are expected, so a refused action must not reach the server either.
TEST_F(MacroTargetTest, WhileDraggingEachTargetActionRefusesWithItsOwnMessage) {
    g_dragInProgress = true;
    RunOnline({Step(MacroAction::SelectNext, 1), Step(MacroAction::SelectPrevious, 1),
               Step(MacroAction::SelectNearest, 1), Step(MacroAction::AttackSelectedTarget),
               Step(MacroAction::UseSelectedTarget), Step(MacroAction::CurrentTarget)});
    EXPECT_EQ(g_clilocs, (std::vector<int32_t>{1075980, 1075981, 1075982, 1075983, 1075984, 1075985}));
}

// The first number asked for is the kind of choice: 0 next, 1 previous, 2 nearest. The second is
// the category: argument 3 asks for category 2 and argument 1 for category 0, while 9 also asks
// for 0. Only category 2 yields a target, so one serial is stored and the two zero answers leave
// the last target alone.
TEST_F(MacroTargetTest, ASelectedTargetBecomesTheLastTarget) {
    static std::vector<std::pair<int32_t, int32_t>> s_asked;
    static std::vector<uint32_t> s_last;
    s_asked.clear();
    s_last.clear();
    FrontEndBoundary& links = GetFrontEndBoundary();
    // Category 2 (followers) has a target; the others have none.
    links.chooseTarget.StandIn([](int32_t choice, int32_t category) {
        s_asked.emplace_back(choice, category);
        return category == 2 ? 0x55u : 0u;
    });
    links.setLastTargetObject.StandIn([](uint32_t serial) { s_last.push_back(serial); });
    RunOnline({Step(MacroAction::SelectNext, 3), Step(MacroAction::SelectPrevious, 1),
               Step(MacroAction::SelectNearest, 9)});
    EXPECT_EQ(s_asked, (std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {1, 0}, {2, 0}}));
    EXPECT_EQ(s_last, (std::vector<uint32_t>{0x55}));
}

// The expected order is read from the mobile list itself, so the test does not depend on where new
// mobiles are inserted for the walk. Three mobiles (the player and two new ones) and four presses
// bring the choice back to the first.
TEST_F(MacroTargetTest, TargetNextWalksTheMobilesAndWraps) {
    static std::vector<uint32_t> s_opened;
    s_opened.clear();
    GetFrontEndBoundary().openTargetGump.StandIn([](CItem* object) { s_opened.push_back(object->serial); });
    auto* first = new CMobile(0x101, 400, 0);
    auto* second = new CMobile(0x102, 400, 0);
    std::vector<uint32_t> order;
    for (CMobile* mobile = MobileListHead; mobile != nullptr; mobile = mobile->mobileNext)
        order.push_back(mobile->serial);
    ASSERT_EQ(order.size(), 3u);
    ReplaceMacroList({Macro({Step(MacroAction::TargetNext)})});
    for (int press = 0; press < 4; ++press) {
        StartMacro(0);
        Ticks(1);
    }
    EXPECT_EQ(s_opened, (std::vector<uint32_t>{order[0], order[1], order[2], order[0]}));
    // The one chosen last left the world: the one after the first.
    const uint32_t gone = order[0];
    (gone == first->serial ? first : gone == second->serial ? second : nullptr)->RemoveFromWorld();
    std::vector<uint32_t> left;
    for (CMobile* mobile = MobileListHead; mobile != nullptr; mobile = mobile->mobileNext)
        left.push_back(mobile->serial);
    StartMacro(0);
    Ticks(1);
    // With the remembered mobile gone, the search has no place to continue from and takes the
    // second of the two left, not the new head.
    EXPECT_EQ(s_opened.back(), left[1]);
    EXPECT_TRUE(g_shown.empty());
    // One of the two has already left the world above, so only the other is removed here; both
    // still need their release.
    for (CMobile* mobile : {first, second})
        if (mobile->serial != gone) mobile->RemoveFromWorld();
    first->Release();
    second->Release();
}

// Goes through four states in turn: no bandage and no target, one bandage in the backpack, a
// second one used last, and that one gone again. Each online run is followed by a socket shutdown
// before the next one connects.
TEST_F(MacroTargetTest, BandagesNeedABandageAndATarget) {
    static uint32_t s_target = 0;
    s_target = 0;
    GetWorldBoundary().currentTargetSerial.StandIn([] { return s_target; });
    // No bandage, no target.
    ASSERT_NO_FATAL_FAILURE(RunOnline({Step(MacroAction::BandageSelf), Step(MacroAction::BandageTarget)}));
    // BandageSelf needs no target, so it reports the missing bandage. BandageTarget lacks both and
    // reports 1075979 instead.
    EXPECT_EQ(g_clilocs, (std::vector<int32_t>{1076216, 1075979}));
    ShutdownClientSocket();
    // A bandage in the backpack: used on the player, then on the current target.
    constexpr uint16_t kBag = 0x0E75;
    // The graphic has to be flagged as a container in the tile data before items are made with it
    // and filled.
    SetTile(kBag, kTileFlagContainer);
    CItem* backpack = UpdateWorldObject(0x40000021, kBag, 0, 1, 1001, 1000, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_TRUE(CMobile::Equip(backpack, g_player, 21));
    CItem* bandage = UpdateWorldObject(0x40000032, kBandageGraphic, 0, 1, 1001, 1000, 0, 0, 0, 0, 0, 0, 0);
    AddToContainer(bandage, backpack, 10, 10, 0);
    s_target = 0x99;
    const uint32_t p = WorldTest::kPlayerSerial;
    // Builds the 13-byte request, the length its third byte 0x0D gives. The two bandages' serials,
    // 0x40000032 and 0x40000041, differ only in the low byte, so that is the only part of the
    // serial passed in.
    const auto use = [](uint8_t bandageLow, uint32_t target) {
        return std::vector<uint8_t>{0xBF, 0x00, 0x0D, 0x00, 0x2C, 0x40, 0x00, 0x00, bandageLow,
                                    static_cast<uint8_t>(target >> 24), static_cast<uint8_t>(target >> 16),
                                    static_cast<uint8_t>(target >> 8), static_cast<uint8_t>(target)};
    };
    g_clilocs.clear();
    RunOnline({Step(MacroAction::BandageSelf), Step(MacroAction::BandageTarget)}, {use(0x32, p), use(0x32, 0x99)});
    EXPECT_TRUE(g_clilocs.empty());
    ShutdownClientSocket();
    // The bandage used last comes first while it exists, though the backpack holds another before it.
    CItem* pouch = UpdateWorldObject(0x40000022, kBag, 0, 1, 1001, 1000, 0, 0, 0, 0, 0, 0, 0);
    // Worn at layer 12, outside the backpack at 21, so finding the bandage inside it depends on
    // its having been remembered.
    ASSERT_TRUE(CMobile::Equip(pouch, g_player, 12));
    CItem* used = UpdateWorldObject(0x40000041, kBandageGraphic, 0, 1, 1001, 1000, 0, 0, 0, 0, 0, 0, 0);
    AddToContainer(used, pouch, 10, 10, 0);
    UseObject(used);  // no connection: only remembered
    RunOnline({Step(MacroAction::BandageSelf), Step(MacroAction::BandageTarget)}, {use(0x41, p), use(0x41, 0x99)});
    ShutdownClientSocket();
    used->Release();
    // With the remembered bandage gone, the choice falls back to the one in the backpack, 0x32.
    RunOnline({Step(MacroAction::BandageSelf)}, {use(0x32, p)});
    EXPECT_TRUE(g_clilocs.empty());
}

// Four mobiles each test one condition, and the single expected packet carries only serial 0x201.
// A partial overlap with the 640 by 480 view is enough, a hidden mobile is left out although its
// rectangle is inside, and the player is not asked about.
TEST_F(MacroTargetTest, AllNamesAsksForVisibleMobilesAndCorpsesOnTheGameArea) {
    SetGameViewSize(640, 480);
    ViewCorner = {};
    auto* shown = new CMobile(0x201, 400, 0);
    shown->screenRect = {600, 400, 700, 500};  // overlaps the corner
    auto* hidden = new CMobile(0x202, 400, 0);
    hidden->screenRect = {10, 10, 50, 50};
    hidden->statusFlags = CItem::kStatusHidden;
    auto* away = new CMobile(0x203, 400, 0);
    // The left edge equals the view's width of 640. Touching the border is not an overlap, so this
    // one is left out.
    away->screenRect = {640, 10, 700, 50};
    g_player->screenRect = {10, 10, 50, 50};
    RunOnline({Step(MacroAction::AllNames)}, {{0x09, 0x00, 0x00, 0x02, 0x01}});
    for (CMobile* mobile : {shown, hidden, away}) {
        mobile->RemoveFromWorld();
        mobile->Release();
    }
}

}  // namespace
