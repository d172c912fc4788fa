// Tests of the sizes the game view and the full-screen display mode accept.
#include "render/game_view.h"

#include <gtest/gtest.h>

#include "net/game_connection.h"
#include "render/render_boundary.h"
#include "support/test_peer.h"

namespace {

// Checks which requested sizes the game view and the full-screen mode take, and which size
// replaces a refused one. Each table row pairs a request with the size and halves expected from
// the getters. The last test counts calls of the update range hook before and after a connection
// to a test server. The sizes are global, so each test ends by setting 640 x 480.
struct SizeCase {
    int width, height;
    int expectedWidth, expectedHeight;
};

TEST(GameView, SetGameViewSizeAcceptsOnlyItsFourSizes) {
    // Width and height are judged as a pair: 800 x 480 has an accepted width but still falls back
    // to 640 x 480, as do zero and negative sizes.
    const SizeCase cases[] = {
        {800, 600, 800, 600},   {1024, 768, 1024, 768}, {1152, 864, 1152, 864}, {1280, 720, 1280, 720},
        {800, 480, 640, 480},   {640, 480, 640, 480},   {1280, 1024, 640, 480}, {600, 800, 640, 480},
        {0, 0, 640, 480},       {-800, -600, 640, 480},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        SetGameViewSize(1024, 768);  // start from another size each time
        SetGameViewSize(c.width, c.height);
        EXPECT_EQ(GetGameViewWidth(), c.expectedWidth);
        EXPECT_EQ(GetGameViewHeight(), c.expectedHeight);
        EXPECT_EQ(GetGameViewHalfWidth(), c.expectedWidth / 2);
        EXPECT_EQ(GetGameViewHalfHeight(), c.expectedHeight / 2);
    }
    SetGameViewSize(640, 480);
}

TEST(GameView, SelectFullScreenSizeKeepsTheTwoSmallSizes) {
    // The fallback here is 1024 x 768, even for 0 x 0, and so differs from the game view's 640 x
    // 480.
    const SizeCase cases[] = {
        {640, 480, 640, 480},    {800, 600, 800, 600},   {1280, 720, 1024, 768}, {1024, 768, 1024, 768},
        {1600, 1200, 1024, 768}, {800, 480, 1024, 768}, {0, 0, 1024, 768},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        SelectFullScreenSize(c.width, c.height);
        EXPECT_EQ(GetFullScreenWidth(), c.expectedWidth);
        EXPECT_EQ(GetFullScreenHeight(), c.expectedHeight);
        EXPECT_EQ(GetFullScreenHalfWidth(), c.expectedWidth / 2);
        EXPECT_EQ(GetFullScreenHalfHeight(), c.expectedHeight / 2);
    }
    SelectFullScreenSize(640, 480);
}

TEST(GameView, ANewSizeWhileConnectedSetsTheUpdateRange) {
    static int calls = 0;
    calls = 0;
    GetRenderBoundary().setUpdateRangeForView.StandIn([] { ++calls; });

    // Not connected: the size changes, the range is left to the next world entry.
    SetGameViewSize(800, 600);
    EXPECT_EQ(calls, 0);

    TestSupport::TestPeer server(TestSupport::TestPeer::Role::GameServer);
    ASSERT_TRUE(server.Listening());
    CreateClientSocket();
    ASSERT_TRUE(ConnectClientSocket(server.Address(), server.Port()));
    ASSERT_TRUE(IsGameConnectionUp());
    SetGameViewSize(1024, 768);
    EXPECT_EQ(calls, 1);
    SetGameViewSize(123, 456);  // refused sizes set 640 x 480, a new size too
    EXPECT_EQ(calls, 2);

    ShutdownClientSocket();
    // The hook is removed once the counts are checked, because the boundary is global and would
    // keep it for later tests.
    GetRenderBoundary().setUpdateRangeForView.Reset();
    SetGameViewSize(640, 480);
}

}  // namespace
