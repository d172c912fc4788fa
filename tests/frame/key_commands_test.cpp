// Tests of the key commands: the walk keys and Escape while a text command waits for its target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/call_report.h"
#include "chat/input_window.h"
#include "frame/key_commands.h"
#include "frame/key_routing.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "net/login_flow.h"
#include "platform/messages.h"
#include "net/handlers/play_commands.h"
#include "net/packet_codec.h"
#include "net/target_cursor.h"
#include "world/player.h"
#include "world/walking.h"

namespace {

std::vector<CallReport> g_calls;

class KeyCommands : public testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        SetCallReportObserver([](const CallReport& call) { g_calls.push_back(call); });
    }
    void TearDown() override {
        CancelTargetRequest();
        SetCallReportObserver(nullptr);
    }
    static std::vector<std::vector<int64_t>> Args(const std::string& name) {
        std::vector<std::vector<int64_t>> args;
        for (const CallReport& call : g_calls)
            if (call.name == name) args.push_back(call.args);
        return args;
    }
};

/// Packets queued on the main connection, caught.
struct Catcher : PacketSendTarget {
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t* bytes, uint32_t n) override {
        packets.emplace_back(bytes, bytes + n);
        return true;
    }
    std::vector<std::vector<uint8_t>> packets;
};

TEST_F(KeyCommands, TheWalkKeysStepInTheirScreenDirections) {
    // Each key asks for a step in its world direction (screen direction + 7); with no ground loaded every
    // request is a turn, so the player faces the other way first.
    Catcher catcher;
    SetMainPacketTarget(&catcher);
    CreatePlayerObject(0xABC);
    g_player->detached = 0;  // in play; nothing is filed in the grid
    const int expectedWorld[8] = {6, 7, 0, 5, 1, 4, 3, 2};
    for (int key = -1; key >= -8; --key) {
        ResetWalkState();
        g_player->direction = static_cast<uint8_t>((expectedWorld[-key - 1] + 4) & 7);
        HandleKeyCommand(key);
    }
    ResetWalkState();
    HandleKeyCommand(-9);
    g_player->detached = 1;
    DeletePlayerObject();
    SetMainPacketTarget(nullptr);
    ASSERT_EQ(catcher.packets.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(catcher.packets[i][0], 0x02);
        EXPECT_EQ(catcher.packets[i][1], expectedWorld[i]) << "key " << -static_cast<int>(i) - 1;
    }
}

TEST_F(KeyCommands, EscapeWhileTargetingCancelsTheTargetOnly) {
    StartTargetRequest("bow", TextCommandTarget::Location, false, 0);
    ASSERT_TRUE(IsTargetCursorActive());
    HandleKeyCommand(27);
    EXPECT_FALSE(IsTargetCursorActive());
    EXPECT_FALSE(IsTextCommandTargetPending());
    HandleKeyCommand(27);
}

// The keys no macro and no focused control took reach the speech line: in the world its arrow and page
// keys walk, a held key's repeats through the follow-or-walk step; outside the world it swallows them.
TEST_F(KeyCommands, TheSpeechLinesArrowAndPageKeysWalkOnlyInTheWorld) {
    Catcher catcher;
    SetMainPacketTarget(&catcher);
    GetGumpBoundary().isKeyDown.StandIn(IsKeyDown);
    ReleaseAllKeys();
    SetFocusGump(nullptr);  // no control holds the keys
    CreatePlayerObject(0xABC);
    g_player->detached = 0;
    // With no ground loaded only a turn is sent: the player first faces away from the key's direction.
    const auto press = [](uint32_t key, int world = 0, uint32_t flags = 1) {
        ResetWalkState();
        g_player->direction = static_cast<uint8_t>((world + 4) & 7);
        RouteKeyDown(key, flags);
    };
    const auto hold = [](uint32_t key, bool down) {
        Platform::Message message{};
        message.kind = down ? Platform::MessageKind::KeyDown : Platform::MessageKind::KeyUp;
        message.wParam = key;
        TrackKeyMessage(message);
    };
    // Up, Page Up, Right, Page Down, Down, End, Left, Home: screen directions 0-7, world directions 7, 0-6.
    const uint32_t keys[8] = {0x26, 0x21, 0x27, 0x22, 0x28, 0x23, 0x25, 0x24};
    const int world[9] = {7, 0, 1, 2, 3, 4, 5, 6, 7};
    InputWindowInternal::ResetForTests();
    GetInputWindow()->AddHistory(u"one", 0);
    GetInputWindow()->AddHistory(u"two", 9);
    GetLoginFlow().inWorld = false;
    for (int i = 0; i < 8; ++i) press(keys[i], world[i]);
    EXPECT_TRUE(catcher.packets.empty()) << "outside the world the line takes the keys and does nothing";
    GetLoginFlow().inWorld = true;
    for (int i = 0; i < 8; ++i) press(keys[i], world[i]);
    press(0x26, 7, 1u | 1u << 30);  // a repeat of a held Up
    press('Q');
    hold(0x11, true);
    press('Q');
    press('W');
    hold(0x11, false);
    GetLoginFlow().inWorld = false;
    g_player->detached = 1;
    DeletePlayerObject();
    SetMainPacketTarget(nullptr);
    GetGumpBoundary().isKeyDown.StandIn(nullptr);
    ASSERT_EQ(catcher.packets.size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(catcher.packets[i][0], 0x02);
        EXPECT_EQ(catcher.packets[i][1] & 7, world[i]) << "packet " << i;
    }
    // Ctrl+Q showed "two", Ctrl+W wrapped on to "one"; Q alone recalled nothing.
    EXPECT_EQ(GetInputWindow()->Line(), u"one");
    EXPECT_EQ(GetInputWindow()->Mode(), 0);
    InputSwallowNextChar = false;
    DeleteInputWindow();
}

}  // namespace
