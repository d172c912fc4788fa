// Tests of the key commands: the walk keys and Escape while a text command waits for its target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/pending_calls.h"
#include "frame/key_commands.h"
#include "net/handlers/play_commands.h"
#include "net/packet_codec.h"
#include "net/target_cursor.h"
#include "world/player.h"
#include "world/walking.h"

namespace {

std::vector<PendingCall> g_calls;

class KeyCommands : public testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        SetPendingCallObserver([](const PendingCall& call) { g_calls.push_back(call); });
    }
    void TearDown() override {
        CancelTargetRequest();
        SetPendingCallObserver(nullptr);
    }
    static std::vector<std::vector<int64_t>> Args(const std::string& name) {
        std::vector<std::vector<int64_t>> args;
        for (const PendingCall& call : g_calls)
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
    EXPECT_EQ(Args("ReturnOptionsWindowFromTargeting").size(), 1u);
    EXPECT_EQ(Args("ResetHouseDesignTool").size(), 1u);
    // Without a target up, Escape leaves the options window alone.
    HandleKeyCommand(27);
    EXPECT_EQ(Args("ReturnOptionsWindowFromTargeting").size(), 1u);
    EXPECT_EQ(Args("ResetHouseDesignTool").size(), 2u);
}

}  // namespace
