// The game view's borders: layout and tiles for the view size, and dragging the view inside the window.
#include <gtest/gtest.h>

#include "game_windows/game_area_edge_gump.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "net/game_connection.h"
#include "plate_fixture.h"
#include "render/back_buffer.h"
#include "render/cursor.h"
#include "render/game_view.h"
#include "world_frame_data.h"

namespace {

using PlateTest::PlateScreen;
using SampleData::kEdgeLength;
using SampleData::kEdgeThickness;

class GameAreaEdges : public PlateScreen {
protected:
    void SetUp() override {
        PlateScreen::SetUp();
        // The borders belong to the world.
        g_worldEntered = true;
        SetGameViewSize(640, 480);
        GameViewPos = GameViewPoint{80, 60};
        CreateGameAreaEdgeGumps();
        for (GameAreaEdgeGump* edge : ::GameAreaEdges) ASSERT_NE(edge, nullptr);
    }
    void TearDown() override {
        g_worldEntered = false;
        PlateScreen::TearDown();
    }
    static GameAreaEdgeGump& Edge(int side) { return *::GameAreaEdges[side]; }
};

TEST_F(GameAreaEdges, OutsideTheWorldNoBorderShowsOrTakesThePointer) {
    // Back in the front end (a logout, or the start before any world): hidden from the next tick on.
    g_worldEntered = false;
    GumpTick();
    const int sx = GameViewPos.x + Edge(0).x + 100;
    const int sy = GameViewPos.y + Edge(0).y + 4;
    for (GameAreaEdgeGump* edge : ::GameAreaEdges) EXPECT_EQ(edge->visible, 0);
    EXPECT_NE(GumpAtPoint(sx, sy, nullptr, false), &Edge(0));
    // Borders made before world entry start hidden too.
    for (GameAreaEdgeGump*& edge : ::GameAreaEdges) {
        delete edge;
        EXPECT_EQ(edge, nullptr);
    }
    CreateGameAreaEdgeGumps();
    for (GameAreaEdgeGump* edge : ::GameAreaEdges) EXPECT_EQ(edge->visible, 0);
    // World entry shows them.
    g_worldEntered = true;
    GumpTick();
    for (GameAreaEdgeGump* edge : ::GameAreaEdges) EXPECT_EQ(edge->visible, 1);
    EXPECT_EQ(GumpAtPoint(sx, sy, nullptr, false), &Edge(0));
}

TEST_F(GameAreaEdges, TheFourBordersFrameTheViewWithTheirArtsTiled) {
    struct Expected {
        int x, y, width, height;
    };
    const Expected expected[4] = {
        {-kEdgeThickness, -kEdgeThickness, 640 + 2 * kEdgeThickness, kEdgeThickness},
        {-kEdgeThickness, 480, 640 + 2 * kEdgeThickness, kEdgeThickness},
        {-kEdgeThickness, 0, kEdgeThickness, 480},
        {640, 0, kEdgeThickness, 480},
    };
    for (int side = 0; side < 4; ++side) {
        SCOPED_TRACE(side);
        const GameAreaEdgeGump& edge = Edge(side);
        EXPECT_EQ(edge.x, expected[side].x);
        EXPECT_EQ(edge.y, expected[side].y);
        EXPECT_EQ(edge.width, expected[side].width);
        EXPECT_EQ(edge.height, expected[side].height);
        EXPECT_STREQ(edge.kindName, "GameAreaEdgeGump");
        EXPECT_TRUE(edge.IsGameViewRelative());
        EXPECT_FALSE(edge.CloseWithAll());
    }
    // Tiles from 0 in steps of the art's length; the last one (656 = 20 x 32 + 16) is cut.
    const GumpSurface& top = *Edge(0).surfaces[0].surface;
    for (int x : {0, 15, 16, 33, 48, 655})
        EXPECT_EQ(top.At(x, 4), SampleData::EdgePixel(x % kEdgeLength, 4)) << x;
    const GumpSurface& left = *Edge(2).surfaces[0].surface;
    for (int y : {0, 16, 47, 479}) EXPECT_EQ(left.At(3, y), SampleData::SidePixel(3, y % kEdgeLength)) << y;

    // A larger view: each border lays itself out again on its next tick.
    SetGameViewSize(800, 600);
    GameViewPos = GameViewPoint{0, 0};
    GumpTick();
    EXPECT_EQ(Edge(0).width, 800 + 2 * kEdgeThickness);
    EXPECT_EQ(Edge(3).x, 800);
    EXPECT_EQ(Edge(3).height, 600);
}

TEST_F(GameAreaEdges, DraggingABorderMovesTheViewAndStopsAtTheWindowsEdges) {
    GameViewPos = GameViewPoint{10, 60};
    GameAreaEdgeGump& left = Edge(2);
    // Pressed at local (3, 100), the pointer goes 30 to the left: the view stops at x 0.
    left.OnLeftDown(3, 100);
    left.OnMouseMove(3 - 30, 100);
    EXPECT_EQ(GameViewPos.x, 0);
    EXPECT_EQ(GameViewPos.y, 60);
    // Then far to the right: the view's right edge stops at the window's (800 - 640).
    left.OnMouseMove(3 + 500, 100 + 5);
    EXPECT_EQ(GameViewPos.x, 160);
    EXPECT_EQ(GameViewPos.y, 65);
    left.OnLeftUp(0, 0);
    EXPECT_EQ(left.dragging, 0);
    // A right press grabs without dragging: moves change nothing.
    left.OnRightDown(3, 100);
    left.OnMouseMove(3 - 50, 100 - 50);
    EXPECT_EQ(GameViewPos.x, 160);
    EXPECT_EQ(GameViewPos.y, 65);
    left.OnRightUp(0, 0);
}

TEST_F(GameAreaEdges, DraggingThroughThePointerFollowsIt) {
    GameAreaEdgeGump& top = Edge(0);
    const int sx = GameViewPos.x + top.x + 100;
    const int sy = GameViewPos.y + top.y + 4;
    OnLeftMouseDown(sx, sy);
    ASSERT_EQ(GetMouseCaptureGump(), &top);
    MoveCursorTo(sx - 20, sy + 10);
    UpdateMouseHover();
    EXPECT_EQ(GameViewPos.x, 60);
    EXPECT_EQ(GameViewPos.y, 70);
    UpdateMouseHover();  // the pointer rests: nothing more
    EXPECT_EQ(GameViewPos.x, 60);
    EXPECT_EQ(GameViewPos.y, 70);
    OnLeftMouseUp(sx - 20, sy + 10);
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
}

}  // namespace
