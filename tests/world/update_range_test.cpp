// Tests of the update range: the view's ranges, the proposals and their rate limit, and the server's range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/time_source.h"
#include "net/login_flow.h"
#include "render/game_view.h"
#include "world/item.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/update_range.h"
#include "world/world_boundary.h"
#include "world/world_objects.h"
#include "world_fixture.h"

namespace {

using namespace WorldTest;
using Bytes = std::vector<uint8_t>;

uint32_t g_clock = 0;
uint32_t Clock() { return g_clock; }
std::vector<std::string> g_lines;

class UpdateRange : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        SetEffectiveUpdateRangeSource(nullptr);  // the update range's own answer, not the fixture's
        GetWorldBoundary().showSystemMessage.StandIn(
            [](uint16_t, uint16_t, const char* text) { g_lines.push_back(text); });
        g_lines.clear();
        savedClock_ = g_timeSource;
        g_clock = 0;
        g_timeSource = Clock;
        GetLoginFlow().inWorld = true;
        SetGameViewSize(640, 480);
        ResetUpdateRange();  // the player's reset proposes 24, held back while the clock is at most 750
    }
    void TearDown() override {
        GetLoginFlow().inWorld = false;
        g_timeSource = savedClock_;
        SetGameViewSize(640, 480);
        WorldFixture::TearDown();
    }

    /// The ranges of the 0xC8 packets sent so far, and forgets them.
    std::vector<int> Sent() {
        std::vector<int> ranges;
        for (const Bytes& packet : catcher_.packets) {
            EXPECT_EQ(packet.size(), 2u);
            EXPECT_EQ(packet[0], 0xC8);
            if (packet.size() == 2) ranges.push_back(packet[1]);
        }
        catcher_.packets.clear();
        return ranges;
    }

    PacketCatcher catcher_;
    TimeSourceFn savedClock_ = nullptr;
};

TEST_F(UpdateRange, TheViewSizeGivesTheDefaultZoomAndLargestRange) {
    const struct {
        int width, height;
        int32_t defaultRange, zoomRange, maxRange;
    } cases[] = {{640, 480, 15, 18, 18}, {800, 600, 18, 18, 18}, {1024, 768, 24, 24, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        SetGameViewSize(c.width, c.height);
        EXPECT_EQ(DefaultRangeForView(), c.defaultRange);
        EXPECT_EQ(ZoomRangeForView(), c.zoomRange);
        EXPECT_EQ(MaxRangeForView(), c.maxRange);
    }
}

TEST_F(UpdateRange, AProposalIsClampedAndWaitsUntilMoreThan750MsPassed) {
    // After the reset the send time is 0: nothing goes out while the clock is at most 750.
    g_clock = 750;
    SendPendingRange();
    EXPECT_TRUE(Sent().empty());
    g_clock = 751;
    SendPendingRange();
    EXPECT_EQ(Sent(), std::vector<int>{24});
    // 3 proposes 5, at once since it is a new range; 30 proposes 24 at the first tick after 750 ms.
    const struct {
        uint32_t at;
        int32_t range;
        std::vector<int> sent;
    } steps[] = {{1600, 3, {5}}, {1900, 30, {}}, {2350, -1, {}}, {2351, -1, {24}}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.at);
        g_clock = step.at;
        if (step.range != -1) {
            SetUpdateRange(step.range);
        } else {
            SendPendingRange();
        }
        EXPECT_EQ(Sent(), step.sent);
    }
    EXPECT_EQ(GetUpdateRangeState().desiredRange, 24);
    EXPECT_EQ(GetUpdateRangeState().rangePending, 0);
}

TEST_F(UpdateRange, TheSameRangeIsNotProposedTwice) {
    g_clock = 1000;
    SendPendingRange();
    ASSERT_EQ(Sent(), std::vector<int>{24});
    g_clock = 5000;
    SetUpdateRange(24);
    EXPECT_TRUE(Sent().empty());
    // The server's answer forgets what was sent: the same range may go again.
    ApplyServerUpdateRange(18, false);
    SetUpdateRange(24);
    EXPECT_EQ(Sent(), std::vector<int>{24});
}

TEST_F(UpdateRange, TheWorldTickFollowsTheViewUntilAMacroFixesTheRange) {
    g_clock = 1000;
    UpdateRangeWorldTick();  // the player's range is 24 by the reset; the zoom range of 640 x 480 is 18
    EXPECT_EQ(Sent(), std::vector<int>{18});
    g_clock = 2000;
    SetUpdateRangeTo(10);
    EXPECT_EQ(Sent(), std::vector<int>{10});
    EXPECT_EQ(GetUpdateRangeState().lockToZoom, 0);
    g_player->updateRange = 10;
    g_clock = 3000;
    UpdateRangeWorldTick();
    EXPECT_TRUE(Sent().empty()) << "no longer following the view";
    // Out of the world nothing is proposed.
    GetLoginFlow().inWorld = false;
    IncreaseUpdateRange();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(GetUpdateRangeState().pendingRange, 11);
}

TEST_F(UpdateRange, ARequestHeldToTheViewLimitThatIsCurrentChangesNothing) {
    SetGameViewSize(800, 600);
    g_clock = 1000;
    SendPendingRange();
    Sent();
    g_player->updateRange = 10;
    g_clock = 2000;
    RequestUpdateRange(20);
    EXPECT_EQ(Sent(), std::vector<int>{20}) << "clamped to 24, not to the view's 18";
    ApplyServerUpdateRange(18, false);
    g_clock = 3000;
    RequestUpdateRange(20);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(GetUpdateRangeState().rangePending, 0);
}

TEST_F(UpdateRange, TheServersRangeIsHeldToTheViewAndALowerOneReleasesWhatFallsOutside) {
    CItem* near = CreateObjectOfGraphic(0x40000001, 0x0EED, 0, 1);
    CItem* far = CreateObjectOfGraphic(0x40000002, 0x0EED, 0, 1);
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    near->MoveTo(1005, 1000, 0);
    far->MoveTo(1015, 1000, 0);
    ApplyServerUpdateRange(30, false);
    EXPECT_EQ(g_player->GetUpdateRange(), 18) << "the largest range of a 640 x 480 view";
    EXPECT_EQ(GetUpdateRangeState().desiredRange, 30);
    EXPECT_EQ(FindObjBySerial(0x40000002), far);
    ApplyServerUpdateRange(10, true);
    EXPECT_EQ(g_player->GetUpdateRange(), 10);
    EXPECT_EQ(GetUpdateRangeState().desiredRange, 30) << "kept";
    EXPECT_EQ(FindObjBySerial(0x40000001), near);
    EXPECT_EQ(FindObjBySerial(0x40000002), nullptr);
}

TEST_F(UpdateRange, TheRangeCommandTellsTheCurrentAndTheDesiredRange) {
    ApplyServerUpdateRange(12, false);
    UpdateRangeCommand();
    ApplyServerUpdateRange(9, true);
    UpdateRangeCommand();
    EXPECT_EQ(g_lines, (std::vector<std::string>{"Current update range is 12",
                                                 "Desired update range is 12, current is 9"}));
}

}  // namespace
