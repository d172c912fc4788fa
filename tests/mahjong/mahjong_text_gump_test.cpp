// The mahjong board's text window: it follows the journal, steps ten entries in its scroll column and holds
// the view until the return button, moves past a dropped line, resizes, and hands drags and right clicks
// to the board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gumps/button_gump.h"
#include "gumps/thumb_gump.h"
#include "mahjong/mahjong_board_gump.h"
#include "mahjong/mahjong_text_gump.h"
#include "mahjong_window_fixture.h"
#include "server_windows/journal.h"
#include "server_windows/server_window_boundary.h"

namespace {

using namespace MahjongWindowTest;

class MahjongText : public MahjongWindows {
protected:
    void SetUp() override {
        MahjongWindows::SetUp();
        ServerWindowBoundary& journal = GetServerWindowBoundary();
        journal.mahjongGameOpen.StandIn(IsMahjongGameOpen);
        journal.mahjongTextDropping.StandIn(MahjongTextWindowDropping);
        journal.mahjongTextFollow.StandIn(MahjongTextWindowFollow);
    }
    static void AddLines(int first, int count) {
        for (int i = first; i < first + count; ++i) AddJournalTextA(("line " + std::to_string(i)).c_str(), 0);
    }
    /// The number of the first visible line.
    static int FirstShown(const CMahjongTextGump* text) {
        return text->firstVisible != nullptr ? std::stoi(text->firstVisible->text.narrow + 5) : -1;
    }
};

TEST_F(MahjongText, FollowsTheJournalAndStepsTenEntriesInItsScrollColumn) {
    CMahjongBoardGump* board = Open();
    CMahjongTextGump* text = board->textWindow;
    AddLines(0, 60);
    const int following = FirstShown(text);
    EXPECT_GT(following, 20) << "the newest lines fill the window";
    EXPECT_LT(following, 50);
    EXPECT_EQ(text->ring->tail->next, nullptr);
    EXPECT_FALSE(text->ScrollLocked());
    // A click in the column above the thumb: ten entries older, and the view is held.
    text->TrackClick(text->width - 30, text->textTop + 1);
    EXPECT_EQ(FirstShown(text), following - 10);
    EXPECT_TRUE(text->ScrollLocked());
    AddLines(60, 5);
    EXPECT_EQ(FirstShown(text), following - 10) << "held, the view stays";
    // Below the thumb: ten newer; at the newest it stops.
    text->TrackClick(text->width - 30, text->textBottom);
    EXPECT_EQ(FirstShown(text), following);
    for (int i = 0; i < 10; ++i) text->TrackClick(text->width - 30, text->textBottom);
    EXPECT_EQ(FirstShown(text), 64);
    // Outside the column nothing moves.
    text->TrackClick(text->width - 60, text->textTop + 1);
    EXPECT_EQ(FirstShown(text), 64);
    // The return button lets go: the newest lines again, and new lines are followed.
    text->scrollLock->OnLeftDown(1, 1);
    text->scrollLock->OnLeftUp(1, 1);
    EXPECT_FALSE(text->ScrollLocked());
    EXPECT_EQ(FirstShown(text), following + 5);
    AddLines(65, 3);
    EXPECT_EQ(FirstShown(text), following + 8);
}

TEST_F(MahjongText, MovesPastALineTheJournalDrops) {
    CMahjongBoardGump* board = Open();
    CMahjongTextGump* text = board->textWindow;
    AddLines(0, 100);
    text->OnScroll(0, 100);
    EXPECT_EQ(FirstShown(text), 0);
    AddLines(100, 1);
    EXPECT_EQ(FirstShown(text), 1);
    CloseMahjongBoard();
    EXPECT_FALSE(IsMahjongGameOpen());
    AddLines(101, 1);  // nothing to follow any more
}

TEST_F(MahjongText, ResizesWithItsEdges) {
    CMahjongBoardGump* board = Open();
    CMahjongTextGump* text = board->textWindow;
    text->ResizeTo(401, 300);
    EXPECT_EQ((std::vector<int>{text->width, text->height}), (std::vector<int>{408, 300}));
    EXPECT_EQ((std::vector<int>{text->textLeft, text->textTop, text->textRight, text->textBottom}),
              (std::vector<int>{15, 15, 353, 222}));
    EXPECT_EQ((std::vector<int>{text->thumb->x, text->scrollLock->x, text->scrollLock->y}),
              (std::vector<int>{302 + 72, 305 + 72, 314 - 30}));
    text->ResizeTo(336, 330);
    EXPECT_EQ((std::vector<int>{text->textRight, text->textBottom}), (std::vector<int>{281, 252}));
}

TEST_F(MahjongText, DragsTheBoardAndAsksItToClose) {
    CMahjongBoardGump* board = Open();
    CMahjongTextGump* text = board->textWindow;
    const int sx = ScreenX(text->x + 50);
    const int sy = ScreenY(text->y + 50);
    Press(sx, sy);
    MoveTo(sx + 3, sy);
    EXPECT_EQ(board->x, 5) << "4 pixels or fewer do not drag";
    MoveTo(sx + 12, sy - 7);
    Release(sx + 12, sy - 7);
    EXPECT_EQ((std::vector<int>{board->x, board->y}), (std::vector<int>{17, 25}));
    RightClick(ScreenX(text->x + 50), ScreenY(text->y + 50));
    EXPECT_NE(board->Confirmation(), nullptr);
}

}  // namespace
