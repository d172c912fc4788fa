// The mahjong board as drawn: the name plates' texts and colours, the score sticks on the four sides, a
// turned face-up tile, and the dealer and text windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mahjong/mahjong_board_gump.h"
#include "mahjong/mahjong_dealer_gump.h"
#include "mahjong/mahjong_game.h"
#include "mahjong/mahjong_piece_gumps.h"
#include "mahjong/mahjong_text_gump.h"
#include "mahjong_window_fixture.h"
#include "server_windows/journal.h"
#include "server_windows/server_window_boundary.h"

namespace {

using namespace MahjongWindowTest;

constexpr int kBoardX = 5;
constexpr int kBoardY = 32;

class MahjongPicture : public MahjongWindows {
protected:
    uint16_t At(const std::vector<uint16_t>& frame, int bx, int by) const {
        return frame[static_cast<size_t>(kBoardY + by) * GumpTest::kW + kBoardX + bx];
    }
    /// How many pixels of a colour lie in a board rectangle.
    int Count(const std::vector<uint16_t>& frame, int left, int top, int w, int h, uint16_t colour) const {
        int n = 0;
        for (int y = top; y < top + h; ++y)
            for (int x = left; x < left + w; ++x) n += At(frame, x, y) == colour ? 1 : 0;
        return n;
    }
};

TEST_F(MahjongPicture, PlatesShowScoresNamesAndTheDealersColour) {
    struct Case {
        const char* who;
        uint32_t serial;
        uint8_t role;
        const char* name;
        uint8_t flags;
        uint32_t options;
        const char16_t* score;
        const char16_t* shown;
        uint16_t colour;
    };
    // The player sits in seat 1 as a player with 500 points; the case's participant in seat 0.
    const Case cases[] = {
        {"a player", 0x111, 2, "Kenji", 0, 0, u"----", u"Kenji", 0x7BDE},
        {"scores shown to all", 0x111, 2, "Kenji", 0, 1, u"300", u"Kenji", 0x7BDE},
        {"the dealer", 0x111, 1, "Kenji", 0, 0, u"----", u"Kenji", 0x7FE0},
        {"bracketed", 0x111, 2, "Mei", 1, 0, u"----", u"[Mei]", 0x7BDE},
        {"bracketed without a name", 0x111, 2, "", 1, 0, u"----", u"[???]", 0x7BDE},
        {"without a name", 0x111, 2, "", 0, 0, u"----", u"???", 0x7BDE},
        {"an empty seat record", 0, 2, "Ghost", 0, 1, u"300", u"[---]", 0x7BDE},
        {"not seated", 0x111, 3, "Kenji", 0, 1, u"----", u"[---]", 0x7BDE},
    };
    CMahjongBoardGump* board = Open(2, 500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        Seat(c.serial, c.role, 0, 300, c.name, c.flags);
        Game().options = c.options;
        const CMahjongBoardGump::PlateTexts seat0 = board->PlateTextsFor(0);
        EXPECT_EQ(seat0.score, c.score);
        EXPECT_EQ(seat0.name, c.shown);
        EXPECT_EQ(seat0.nameColour, c.colour);
        const CMahjongBoardGump::PlateTexts own = board->PlateTextsFor(1);
        EXPECT_EQ(own.score, u"500") << "the own score always shows";
        EXPECT_EQ(own.name, u"Aiko");
        Game().ClearParticipants();
        Seat(kPlayer, 2, 1, 500, "Aiko");
    }
    // Standing up, even the own plate hides its score; an empty seat shows "[---]".
    Game().ClearParticipants();
    Game().options = 0;
    Seat(0x222, 2, 1, 40, "Rin");
    EXPECT_EQ(board->PlateTextsFor(1).score, u"----");
    EXPECT_EQ(board->PlateTextsFor(2).name, u"[---]");
}

TEST_F(MahjongPicture, TheBoardShowsSticksAndPlatesOnEverySide) {
    CMahjongBoardGump* board = Open(1, 500);
    Seat(0x111, 2, 0, 300, "Kenji");
    board->Refresh();
    board->textWindow->visible = 0;  // it lies over the inner ends of the sticks
    const std::vector<uint16_t> frame = Frame();
    const uint16_t felt = ArtColour(11264);
    const uint16_t stick = ArtColour(11321);
    EXPECT_EQ(At(frame, 100, 100), felt);
    // The sticks: bottom (the player's, upright), top (upside down), left and right (on their sides).
    const int H = 670;
    EXPECT_EQ(At(frame, 235 + 6, H - kStickH - 152 + 20), stick);
    EXPECT_EQ(At(frame, 235, H - kStickH - 152), kCornerColour) << "the bottom sticks are not turned";
    EXPECT_EQ(At(frame, 670 - 3 * kStickW - 236 + kStickW - 1, 152 + kStickH - 1), kCornerColour)
        << "the top sticks are upside down";
    EXPECT_EQ(At(frame, 152 + 20, 235 + 6), stick);
    EXPECT_EQ(At(frame, 670 - kStickH - 153 + 20, H - 3 * kStickW - 236 + 6), stick);
    for (int a = 0; a < 3; ++a) EXPECT_EQ(At(frame, a * kStickW + 235 + 6, H - kStickH - 152 + 20), stick) << a;
    EXPECT_EQ(At(frame, 3 * kStickW + 235 + 6, H - kStickH - 152 + 20), felt) << "three sticks only";
    // The plates: the own one below the board's middle with the dealer's colour; Kenji's on the left, turned.
    const int near = 4 * kStickW + 234;
    EXPECT_GT(Count(frame, near, H - 152 - 20, 177, 20, 0x7FE0), 0) << "the dealer's name";
    EXPECT_GT(Count(frame, near, H - 152 - 20, 177, 20, 0x7BDE), 0) << "the score";
    EXPECT_GT(Count(frame, 152, near, 20, 177, 0x7BDE), 0) << "Kenji's plate on its side";
    EXPECT_EQ(Count(frame, 152, near, 20, 177, 0x7FE0), 0);
    const int far = 670 - 4 * kStickW - 413;
    EXPECT_GT(Count(frame, far, 152, 177, 20, 0x7BDE), 0) << "the empty opposite seat shows its plate too";
}

TEST_F(MahjongPicture, ATurnedFaceUpTileShowsItsFace) {
    Open(2);
    ClearTable();
    Put(7, 400, 100, 0, 0x10);
    Game().tiles[7]->face = 3;
    TileWindow(7)->Redraw();
    const std::vector<uint16_t> frame = Frame();
    EXPECT_EQ(At(frame, 400 + 15, 100 + 10), ArtColour(11343));
    const bool topRight = At(frame, 400 + 28, 100 + 1) == kCornerColour;
    const bool bottomLeft = At(frame, 400 + 1, 100 + 18) == kCornerColour;
    EXPECT_TRUE(topRight != bottomLeft) << "on its side, its marked corner at one end";
    EXPECT_EQ(At(frame, 400 + 31, 100 + 10), ArtColour(11264)) << "the window's spare columns show the board";
}

TEST_F(MahjongPicture, TheDealerAndTextWindowsDraw) {
    ServerWindowBoundary& journal = GetServerWindowBoundary();
    journal.mahjongGameOpen.StandIn(IsMahjongGameOpen);
    journal.mahjongTextFollow.StandIn(MahjongTextWindowFollow);
    CMahjongBoardGump* board = Open(2);
    std::vector<uint16_t> frame = Frame();
    const auto screen = [&frame](int x, int y) { return frame[static_cast<size_t>(y) * GumpTest::kW + x]; };
    EXPECT_NE(screen(675 + 100, 32 + 300), ArtColour(11265)) << "a player sees no dealer window";
    // The text window: its background, and a line in its text area.
    EXPECT_EQ(At(frame, 170 + 2, 170 + 2), ArtColour(2080));
    int before = Count(frame, 170 + 15, 170 + 15, 200, 12, ArtColour(2080));
    AddJournalTextA("Kenji rolled a six", 0);
    frame = Frame();
    EXPECT_LT(Count(frame, 170 + 15, 170 + 15, 200, 12, ArtColour(2080)), before) << "the line is drawn";
    // The dealer sees the dealer window beside the board, with its buttons.
    Seat(kPlayer, 1, 1, 10, "Aiko");
    frame = Frame();
    EXPECT_EQ(screen(675 + 100, 32 + 300), ArtColour(11265));
    EXPECT_EQ(screen(675 + 19 + 1, 32 + 80 + 1), ArtColour(11390));
    EXPECT_EQ(screen(675 + 25 + 1, 32 + 430 + 1), ArtColour(9720));
    (void)board;
}

}  // namespace
