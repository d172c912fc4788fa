// Tests of the key commands: the walk keys and Escape while a text command waits for its target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/pending_calls.h"
#include "frame/key_commands.h"
#include "net/handlers/play_commands.h"
#include "net/target_cursor.h"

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

TEST_F(KeyCommands, TheWalkKeysStepInTheirScreenDirections) {
    for (int key = -1; key >= -8; --key)
        HandleKeyCommand(key);
    HandleKeyCommand(-9);
    const std::vector<std::vector<int64_t>> expected = {{7, 0}, {0, 0}, {1, 0}, {6, 0},
                                                        {2, 0}, {5, 0}, {4, 0}, {3, 0}};
    EXPECT_EQ(Args("WalkCommand"), expected);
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
