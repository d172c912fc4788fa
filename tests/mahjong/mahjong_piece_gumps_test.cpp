// The mahjong piece windows: the tile's art, size and turn, its slide, the presses a tile under another
// ignores, dragging with snapping and the drop's request, turning and flipping; the indicators' tooltips,
// turns and moves, and who may move them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/legacy/localisation.h"
#include "gumps/double_click_time.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "mahjong/mahjong_board_gump.h"
#include "mahjong/mahjong_game.h"
#include "mahjong/mahjong_piece_gumps.h"
#include "mahjong_window_fixture.h"
#include "render/text/surface.h"

namespace {

using namespace MahjongWindowTest;

/// Where the art's marked top-left corner lies in a window's surface: 0 top-left, 1 top-right, 2 bottom-right,
/// 3 bottom-left; -1 when no corner shows it.
int MarkedCorner(CGump* window, int artWidth, int artHeight, bool turned) {
    // Corners are probed one pixel in from the edge, by the art's size and not the window's, which
    // can be wider. A turned 20 by 30 tile is searched as 30 by 20, at (1, 1), (28, 1), (28, 18)
    // and (1, 18). The mask leaves the top bit of the pixel out of the comparison.
    const GumpSurface& s = *window->surfaces[0].surface;
    const int w = turned ? artHeight : artWidth;
    const int h = turned ? artWidth : artHeight;
    const int corners[4][2] = {{1, 1}, {w - 2, 1}, {w - 2, h - 2}, {1, h - 2}};
    for (int i = 0; i < 4; ++i)
        if ((s.At(corners[i][0], corners[i][1]) & 0x7FFF) == kCornerColour) return i;
    return -1;
}

class MahjongTile : public MahjongWindows {};

TEST_F(MahjongTile, ShowsItsBackOrFaceTurnedBeforeItsOrientation) {
    struct Case {
        uint8_t orientation;
        uint8_t flags;
        uint8_t face;
        int32_t art;
        int width, height;
        int corner;
    };
    // The window is drawn in orientation (tile orientation - 1) mod 4: a tile in orientation 1 shows its
    // art as it is, one in 3 upside down, 0 and 2 on their sides.
    const Case cases[] = {
        {1, 0, 7, 11340, 24, 30, 0},
        {3, 0x10, 7, 11347, 24, 30, 2},
        {0, 0x10, 33, 11373, 32, 20, -2},
        {2, 0x10, 0, 11340, 32, 20, -2},
    };
    Open();
    ClearTable();
    int sideCorners[2] = {-1, -1};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "orientation " << int{c.orientation});
        Put(3, 100, 100, c.orientation, c.flags);
        Game().tiles[3]->face = c.face;
        CMahjongTileGump* window = TileWindow(3);
        window->Redraw();
        // The art is 20 by 30, and the expected window widths are its widths rounded up to a
        // multiple of eight: 20 gives 24, and 30 on its side gives 32. Heights are not rounded.
        EXPECT_EQ((std::vector<int>{window->width, window->height}), (std::vector<int>{c.width, c.height}));
        // Face-up art is 11340 plus the face, as 11373 for face 33; the first case is face down
        // and shows 11340 although its face is 7. (10, 10) lies inside the art whichever way it is
        // turned.
        EXPECT_EQ(window->surfaces[0].surface->At(10, 10) & 0x7FFF, ArtColour(c.art));
        const int corner = MarkedCorner(window, 20, 30, c.orientation % 2 == 0);
        // A corner of -2 in the table leaves the choice between 1 and 3 open; the two results are
        // kept by orientation / 2 and compared after the loop.
        if (c.corner >= 0) {
            EXPECT_EQ(corner, c.corner);
        } else {
            EXPECT_TRUE(corner == 1 || corner == 3) << "a quarter turn puts the corner on the other diagonal";
            sideCorners[c.orientation / 2] = corner;
        }
    }
    EXPECT_NE(sideCorners[0], sideCorners[1]) << "orientations 0 and 2 turn opposite ways";
}

TEST_F(MahjongTile, AServerMoveSlidesInOneSecondAndAnotherRestartsIt) {
    Open();
    ClearTable();
    Put(5, 100, 100, 1);
    CMahjongTileGump* window = TileWindow(5);
    Game().UpdateTile(5, 0, {200, 300, 0}, 1, 0);
    EXPECT_EQ((std::vector<int>{window->x, window->y}), (std::vector<int>{100, 100})) << "it starts where it stood";
    struct Step {
        uint32_t at;
        int x, y;
    };
    const uint32_t start = g_now;
    // The place is linear in the time since the start and rounded down: 250 ms of 1000 gives 100 +
    // 25 and 100 + 50, and 999 ms gives 199.9 and 299.8, shown as 199 and 299. The test sets the
    // clock in g_now, and Frame() then moves the window.
    for (const Step& s : {Step{0, 100, 100}, Step{250, 125, 150}, Step{999, 199, 299}, Step{1000, 200, 300}}) {
        g_now = start + s.at;
        Frame();
        EXPECT_EQ((std::vector<int>{window->x, window->y}), (std::vector<int>{s.x, s.y})) << s.at << " ms";
    }
    EXPECT_EQ(window->sliding, 0);
    // Halfway to a new place the server moves it again: the slide starts over from where it is.
    Game().UpdateTile(5, 0, {100, 100, 0}, 1, 0);
    g_now += 500;
    Frame();
    EXPECT_EQ((std::vector<int>{window->x, window->y}), (std::vector<int>{150, 200}));
    Game().UpdateTile(5, 0, {100, 100, 0}, 1, 0);
    // Repeating the current target must not restart the second, or a server that keeps sending the
    // same state would hold the tile back.
    EXPECT_EQ(window->slideStart, g_now - 500) << "the same target keeps the slide";
    Game().UpdateTile(5, 0, {250, 200, 0}, 1, 0);
    g_now += 500;
    Frame();
    EXPECT_EQ((std::vector<int>{window->x, window->y}), (std::vector<int>{200, 200}));
    g_now += 500;
    Frame();
    EXPECT_EQ((std::vector<int>{window->x, window->y}), (std::vector<int>{250, 200}));
    // A click during a slide takes the tile where it is bound: nothing is asked for.
    Game().UpdateTile(5, 0, {300, 200, 0}, 1, 0);
    g_now += 500;
    Frame();
    ASSERT_EQ(window->x, 275);
    // The window is at x 275 on its way from 250 to 300, so (280, 205) hits it. The press ends the
    // slide at the target and must not be taken for a drag, which would ask for a move.
    Click(ScreenX(280), ScreenY(205));
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ((std::vector<int>{window->x, window->y, window->sliding}), (std::vector<int>{300, 200, 0}));
}

TEST_F(MahjongTile, ADropSendsTheMoveWithThePlaceItSnappedTo) {
    Open(2);
    ClearTable();
    Put(5, 200, 400, 1);
    CMahjongTileGump* window = TileWindow(5);
    const int sx = ScreenX(210);
    const int sy = ScreenY(415);
    Press(sx, sy);
    EXPECT_NE(TopGumpList, nullptr);
    // The tile was taken hold of at (10, 15) inside it and keeps that offset, so 20 and 70 further
    // gives (220, 470). Dragging sends nothing; the single request comes with the release.
    MoveTo(sx + 20, sy + 70);
    EXPECT_EQ((std::vector<int>{window->x, window->y}), (std::vector<int>{220, 470})) << "snapped while dragged";
    MoveTo(sx + 53, sy + 161);
    Release(sx + 53, sy + 161);
    const std::vector<Bytes> sent = Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Bytes{0xDA, 0x00, 0x18, 0x40, 0x00, 0x0D, 0x00, 0x00, 0x17, 0x05, 0x01, 0x01, 0x00, 0x00,
                              0x00, 0xC8, 0x01, 0x90, 0x00, 0x00, 0xFA, 0x02, 0x30, 0x00}));
    EXPECT_EQ(Game().tiles[5]->position, (Mahjong::Position{250, 560, 0})) << "taken at once";
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
}

TEST_F(MahjongTile, ADropOnTheLeftStripLandsJustOutsideIt) {
    Open(2);
    ClearTable();
    Put(9, 200, 300, 1);
    const int sx = ScreenX(205);
    const int sy = ScreenY(305);
    Press(sx, sy);
    // 200 - 190 = 10 would lie in the strip, so the window is already held at 35 before the
    // release, and the request carries the same 35.
    MoveTo(sx - 190, sy);
    EXPECT_EQ(TileWindow(9)->x, 35) << "pushed out of the strip while dragged";
    Release(sx - 190, sy);
    const std::vector<Bytes> sent = Take();
    ASSERT_EQ(Commands(sent), (std::vector<uint16_t>{23}));
    EXPECT_EQ((std::vector<int>{sent[0][19] << 8 | sent[0][20], sent[0][21] << 8 | sent[0][22]}),
              (std::vector<int>{35, 300}));
}

TEST_F(MahjongTile, ADropWhereItWasTakenSendsNothing) {
    Open(2);
    ClearTable();
    Put(5, 200, 400, 1);
    Click(ScreenX(205), ScreenY(405));
    // Lets the double-click time run out; otherwise the next press could pair with the click above
    // and flip the tile, which sends a request.
    g_now += kDoubleClickTimeMs + 1;
    MoveTo(ScreenX(205), ScreenY(405));
    Press(ScreenX(205), ScreenY(405));
    // Two and one pixels are too few to leave the snapped place, so the tile falls back on (200,
    // 400) and there is no change to report.
    MoveTo(ScreenX(207), ScreenY(406));
    Release(ScreenX(207), ScreenY(406));
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ((std::vector<int>{TileWindow(5)->x, TileWindow(5)->y}), (std::vector<int>{200, 400}));
}

TEST_F(MahjongTile, RightClickTurnsAndDoubleClickFlips) {
    Open(2);
    ClearTable();
    Put(5, 200, 400, 1);
    RightClick(ScreenX(205), ScreenY(405));
    std::vector<Bytes> sent = Take();
    ASSERT_EQ(Commands(sent), (std::vector<uint16_t>{23}));
    EXPECT_EQ(sent[0][11], 2) << "the new orientation";
    EXPECT_EQ(Game().tiles[5]->position, (Mahjong::Position{195, 405, 0}));
    // Turned it lies on its side at (195, 405): a double click there flips it face up.
    Click(ScreenX(200), ScreenY(410));
    // Both clicks come at the same g_now, so they pair as a double click. One 23 in all shows that
    // the first click by itself asked for nothing.
    Click(ScreenX(200), ScreenY(410));
    sent = Take();
    ASSERT_EQ(Commands(sent), (std::vector<uint16_t>{23}));
    EXPECT_EQ((std::vector<int>{sent[0][12], sent[0][13]}), (std::vector<int>{0, 1})) << "face down, then up";
    EXPECT_TRUE(Game().tiles[5]->IsFaceUp());
}

TEST_F(MahjongTile, ATileUnderAnotherOrWithoutASeatIgnoresTheMouse) {
    Open(2);
    ClearTable();
    Put(0, 200, 400, 1, 0, 0);
    Put(1, 200, 400, 1, 0, 1);
    CMahjongTileGump* lower = TileWindow(0);
    // Calls the handlers directly, since a click on the screen would meet the upper tile's window
    // and leave the lower one untested. It goes through a drag, a right click and a double click.
    const auto everything = [&](CMahjongTileGump* window) {
        window->OnLeftDown(5, 5);
        window->OnMouseMove(60, 60);
        window->OnLeftUp(60, 60);
        window->OnRightUp(5, 5);
        window->Activate(5, 5);
    };
    everything(lower);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ((std::vector<int>{lower->x, lower->y}), (std::vector<int>{200, 400}));
    EXPECT_FALSE(lower->PressAllowed());
    EXPECT_TRUE(TileWindow(1)->PressAllowed());
    // Standing up, the player's own free tile does not answer either.
    Game().ClearParticipants();
    EXPECT_FALSE(TileWindow(1)->PressAllowed());
    everything(TileWindow(1));
    EXPECT_TRUE(Take().empty());
}

class MahjongIndicators : public MahjongWindows {};

TEST_F(MahjongIndicators, TheDealerIndicatorsTooltipNamesItsFace) {
    Open();
    CMahjongDealerIndicatorGump* window = Game().dealerIndicator.window;
    // The number is 1062710 + (face + 3) mod 4, so face 0 takes the last of the four, 1062713, and
    // face 5 wraps to the same text as 1.
    for (const auto& [face, number] : {std::pair{0, 1062713u}, std::pair{1, 1062710u}, std::pair{2, 1062711u},
                                       std::pair{3, 1062712u}, std::pair{5, 1062710u}}) {
        Game().dealerIndicator.face = static_cast<uint8_t>(face);
        CWideString expected;
        CliLocLookup(expected, number);
        EXPECT_EQ(std::u16string(window->GetTooltipText(0, 0).c_str()), std::u16string(expected.c_str()))
            << "face " << face;
    }
}

TEST_F(MahjongIndicators, OnlyTheDealerTurnsAndMovesThemAndAnybodyRaisesTheWallBreak) {
    Open(2);
    Mahjong::CMahjongGame& game = Game();
    game.SetDealerIndicatorPosition(300, 300);
    game.SetDealerIndicatorStateB(1);
    game.SetWallBreakIndicatorPosition(100, 100);
    CMahjongDealerIndicatorGump* dealer = game.dealerIndicator.window;
    CMahjongWallBreakIndicatorGump* wall = game.wallBreakIndicator.window;
    EXPECT_EQ((std::vector<int>{dealer->x, dealer->y, dealer->width, dealer->height}),
              (std::vector<int>{300, 300, 40, 20}));
    // A player: nothing moves and nothing is sent, though the wall break comes to the front.
    RightClick(ScreenX(305), ScreenY(305));
    Press(ScreenX(305), ScreenY(305));
    MoveTo(ScreenX(345), ScreenY(325));
    Release(ScreenX(345), ScreenY(325));
    // Brings the dealer indicator to the front first, so that finding the wall break as firstChild
    // afterwards has to come from the press on it.
    CGump::Attach(dealer, GetMahjongBoardGump());
    Press(ScreenX(105), ScreenY(105));
    EXPECT_EQ(wall->parent->firstChild, wall);
    MoveTo(ScreenX(145), ScreenY(125));
    Release(ScreenX(145), ScreenY(125));
    EXPECT_EQ((std::vector<int>{dealer->x, dealer->y, wall->x, wall->y}), (std::vector<int>{300, 300, 100, 100}));
    EXPECT_TRUE(Take().empty());
    // The dealer: a right click turns the indicator about its centre.
    Seat(kPlayer, 1, 1, 10, "Aiko");
    RightClick(ScreenX(305), ScreenY(305));
    std::vector<Bytes> sent = Take();
    ASSERT_EQ(sent.size(), 1u);
    // Byte 9 is the new orientation and 10 the face, then x 0x0136 = 310 and y 0x0122 = 290: the
    // centre (320, 310) stays while 40 by 20 becomes 20 by 40. The window's width is 20 rounded up
    // to 24.
    EXPECT_EQ(sent[0], (Bytes{0xDA, 0x00, 0x0F, 0x40, 0x00, 0x0D, 0x00, 0x00, 0x18, 0x02, 0x00, 0x01, 0x36, 0x01, 0x22}));
    EXPECT_EQ((std::vector<int>{dealer->x, dealer->y, dealer->width, dealer->height}),
              (std::vector<int>{310, 290, 24, 40}));
    // Dragged past the right edge it lands at most at x 650 on its side; the wall break follows step 1.
    Press(ScreenX(315), ScreenY(295));
    // The hold is 5 pixels in, so 400 further asks for x 710, which is held to 670 - 20 = 650.
    MoveTo(ScreenX(715), ScreenY(296));
    Release(ScreenX(715), ScreenY(296));
    sent = Take();
    ASSERT_EQ(Commands(sent), (std::vector<uint16_t>{24}));
    EXPECT_EQ(game.dealerIndicator.position.x, 650);
    Press(ScreenX(105), ScreenY(105));
    MoveTo(ScreenX(118), ScreenY(107));
    Release(ScreenX(118), ScreenY(107));
    sent = Take();
    ASSERT_EQ(sent.size(), 1u);
    // The wall break is not snapped: 100 + 13 and 100 + 2 go out as they are.
    EXPECT_EQ(sent[0], (Bytes{0xDA, 0x00, 0x0D, 0x40, 0x00, 0x0D, 0x00, 0x00, 0x15, 0x00, 113, 0x00, 102}));
    // A double click shows the next face.
    Click(ScreenX(655), ScreenY(295));
    Click(ScreenX(655), ScreenY(295));
    EXPECT_EQ(Commands(Take()), (std::vector<uint16_t>{24}));
    EXPECT_EQ(game.dealerIndicator.face, 1);
}

}  // namespace
