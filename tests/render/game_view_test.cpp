// Tests of the sizes the game view and the full-screen display mode accept.
#include "render/game_view.h"

#include <gtest/gtest.h>

namespace {

struct SizeCase {
    int width, height;
    int expectedWidth, expectedHeight;
};

TEST(GameView, SetGameViewSizeAcceptsOnlyItsFourSizes) {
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

}  // namespace
