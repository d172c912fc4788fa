// The mahjong board and dealer windows: where everything stands, closing (from the client and from the
// server), the press on the own sticks and the point transfer by region, the board's drag, the dice and
// the own switch, and the dealer's buttons, switches and seat-picking modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/legacy/localisation.h"
#include "chat/html_base_gump.h"
#include "gumps/button_gump.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "gumps/thumb_gump.h"
#include "gumps/toggle_control.h"
#include "mahjong/mahjong_board_gump.h"
#include "mahjong/mahjong_dealer_gump.h"
#include "mahjong/mahjong_game.h"
#include "mahjong/mahjong_piece_gumps.h"
#include "mahjong/mahjong_text_gump.h"
#include "mahjong_window_fixture.h"
#include "net/target_cursor.h"
#include "server_windows/dice_gump.h"

namespace {

using namespace MahjongWindowTest;

std::u16string Text(uint32_t number) {
    CWideString text;
    CliLocLookup(text, number);
    return text.c_str() != nullptr ? std::u16string(text.c_str()) : std::u16string();
}

std::u16string Tooltip(CGump* gump, int px, int py) {
    const CWideString text = gump->GetTooltipText(px, py);
    return text.c_str() != nullptr ? std::u16string(text.c_str()) : std::u16string();
}

/// A left button release over the board with a seat-picking mode up runs the mode's answer.
CGump* FirstTopLevel(bool (CGump::*test)() const) {
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
        if ((gump->*test)()) return gump;
    return nullptr;
}

class MahjongBoard : public MahjongWindows {};

TEST_F(MahjongBoard, OpensWithEveryWindowInItsPlace) {
    CMahjongBoardGump* board = Open();
    ASSERT_NE(board, nullptr);
    EXPECT_STREQ(board->kindName, "mahjong board gump");
    EXPECT_TRUE(board->IsMahjongBoardGump());
    EXPECT_EQ(TopGumpList, board) << "attached at the top";
    EXPECT_EQ((std::vector<int>{board->x, board->y, board->width, board->height}), (std::vector<int>{5, 32, 670, 670}));
    // The own switch, the dice and the wall-break indicator with their tooltips.
    ASSERT_NE(board->ownOption, nullptr);
    EXPECT_EQ((std::vector<int>{board->ownOption->x, board->ownOption->y, board->ownOption->artId,
                                board->ownOption->onArt, board->ownOption->tooltipId}),
              (std::vector<int>{495, 643, 11400, 11410, 1062707}));
    ASSERT_NE(board->diceWindow, nullptr);
    EXPECT_EQ((std::vector<int>{board->diceWindow->x, board->diceWindow->y, board->diceWindow->count,
                                board->diceWindow->tooltipId}),
              (std::vector<int>{515, 530, 2, 1062769}));
    Mahjong::CMahjongGame& game = Game();
    ASSERT_NE(game.wallBreakIndicator.window, nullptr);
    EXPECT_EQ(game.wallBreakIndicator.window->tooltipId, 1062770);
    EXPECT_EQ(game.wallBreakIndicator.window->width, 32) << "25 raised to a multiple of 8";
    EXPECT_EQ(game.wallBreakIndicator.window->parent, board);
    ASSERT_NE(game.dealerIndicator.window, nullptr);
    EXPECT_EQ(game.dealerIndicator.window->parent, board);
    // Every tile has its window on the board, linked both ways.
    for (const auto& tile : game.tiles) {
        ASSERT_NE(tile->window, nullptr);
        EXPECT_EQ(tile->window->tile, tile.get());
        EXPECT_EQ(tile->window->parent, board);
    }
    // The text window over the centre.
    CMahjongTextGump* text = board->textWindow;
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->kindName, "text gump");
    EXPECT_TRUE(text->IsMahjongTextGump());
    EXPECT_FALSE(text->IsTextGump()) << "the journal's own windows leave it alone";
    EXPECT_EQ((std::vector<int>{text->x, text->y, text->width, text->height}), (std::vector<int>{170, 170, 336, 330}));
    EXPECT_EQ((std::vector<int>{text->textLeft, text->textTop, text->textRight, text->textBottom}),
              (std::vector<int>{15, 15, 321, 315}));
    EXPECT_EQ((std::vector<int>{text->thumb->x, text->thumb->y, text->thumb->artId}),
              (std::vector<int>{302, 15, 9780}));
    EXPECT_EQ((std::vector<int>{text->scrollLock->x, text->scrollLock->y, text->scrollLock->pressedArt}),
              (std::vector<int>{305, 330 - 16, 2092}));
    // The dealer window: at the top level, its buttons and switches.
    CMahjongDealerGump* dealer = board->dealerWindow;
    ASSERT_NE(dealer, nullptr);
    EXPECT_EQ(dealer->parent, nullptr);
    EXPECT_STREQ(dealer->kindName, "mahjong board gump");
    EXPECT_EQ((std::vector<int>{dealer->width, dealer->height}), (std::vector<int>{160, 520}));
    const int buttonY[4] = {80, 120, 160, 200};
    const int buttonTips[4] = {1062768, 1062767, 1062765, 1062766};
    const uint32_t labels[4] = {1062700, 1062702, 1062705, 1062706};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        CButtonGumpLabeled* button = dealer->buttons[i];
        ASSERT_NE(button, nullptr);
        EXPECT_EQ((std::vector<int>{button->x, button->y, button->artId, button->pressedArt, button->hoverArt,
                                    button->tooltipId, button->labelColour}),
                  (std::vector<int>{19, buttonY[i], 11390, 11392, 11391, buttonTips[i], 0x7BDE}));
        EXPECT_EQ(std::u16string(button->label.c_str()), Text(labels[i]));
    }
    const CToggleControl* switches[2] = {dealer->showScores, dealer->secondOption};
    const int switchY[2] = {430, 470};
    const int switchTips[2] = {1062764, 1062708};
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(switches[i], nullptr);
        EXPECT_EQ((std::vector<int>{switches[i]->x, switches[i]->y, switches[i]->artId, switches[i]->onArt,
                                    switches[i]->tooltipId}),
                  (std::vector<int>{25, switchY[i], 9720, 9723, switchTips[i]}));
    }
    // A second join while the board is open changes nothing.
    OpenMahjongBoard(kGame + 1);
    EXPECT_EQ(GetMahjongBoardGump(), board);
    EXPECT_EQ(Game().serial, kGame);
}

TEST_F(MahjongBoard, AConfirmedCloseSendsDoQuitOnceAndTheServersCloseNone) {
    CMahjongBoardGump* board = Open();
    RightClick(ScreenX(600), ScreenY(60));
    CGump* confirmation = board->Confirmation();
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->parent, board);
    EXPECT_EQ((std::vector<int>{confirmation->x, confirmation->y, confirmation->width, confirmation->height}),
              (std::vector<int>{215, 260, 240, 140}));
    EXPECT_EQ(static_cast<HTMLBaseGump*>(confirmation)->messageText, Text(1062694));
    // A second right click keeps the one confirmation.
    RightClick(ScreenX(600), ScreenY(60));
    EXPECT_EQ(board->Confirmation(), confirmation);
    int confirmations = 0;
    for (CGump* child = board->firstChild; child != nullptr; child = child->next)
        confirmations += child->IsHTMLBaseGump() ? 1 : 0;
    EXPECT_EQ(confirmations, 1);
    // Cancel closes only the confirmation.
    confirmation->OnCommand(kHtmlCancel);
    EXPECT_EQ(GetMahjongBoardGump(), board);
    EXPECT_EQ(board->Confirmation(), nullptr);
    EXPECT_TRUE(Take().empty());
    // OK closes the board and its dealer window; "Do Quit" goes out once.
    RightClick(ScreenX(600), ScreenY(60));
    board->Confirmation()->OnCommand(kHtmlOk);
    EXPECT_EQ(GetMahjongBoardGump(), nullptr);
    EXPECT_EQ(FirstTopLevel(&CGump::IsMahjongBoardGump), nullptr);
    EXPECT_EQ(TopGumpList, nullptr) << "the dealer window went with the board";
    const std::vector<Bytes> sent = Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Bytes{0xDA, 0x00, 0x09, 0x40, 0x00, 0x0D, 0x00, 0x00, 0x06}));
    // The server's close sends nothing.
    Open();
    CloseMahjongBoard();
    EXPECT_EQ(GetMahjongBoardGump(), nullptr);
    EXPECT_EQ(TopGumpList, nullptr);
    EXPECT_TRUE(Take().empty());
    CloseMahjongBoard();
}

TEST_F(MahjongBoard, TheBoardAndItsDealerWindowEndTogether) {
    CMahjongBoardGump* board = Open();
    delete board->dealerWindow;
    EXPECT_EQ(GetMahjongBoardGump(), nullptr);
    EXPECT_EQ(TopGumpList, nullptr);
    EXPECT_EQ(Commands(Take()), (std::vector<uint16_t>{6}));
    board = Open();
    delete board;
    EXPECT_EQ(TopGumpList, nullptr);
    EXPECT_EQ(Commands(Take()), (std::vector<uint16_t>{6}));
}

TEST_F(MahjongBoard, APressOnTheOwnSticksHandsPointsOutOnlyPastFourPixels) {
    CMahjongBoardGump* board = Open(2, 500);
    EXPECT_EQ(Tooltip(board, 240, 490), Text(1062709));
    EXPECT_EQ(Tooltip(board, 300, 300), u"");
    const int sx = ScreenX(240);
    const int sy = ScreenY(490);
    // Within 4 pixels: neither a drag nor an amount window.
    Press(sx, sy);
    MoveTo(sx + 4, sy - 4);
    Release(sx + 4, sy - 4);
    EXPECT_EQ((std::vector<int>{board->x, board->y}), (std::vector<int>{5, 32}));
    EXPECT_EQ(FirstTopLevel(&CGump::IsStackGump), nullptr);
    // A fifth pixel opens the amount window with the own score as the largest amount.
    Press(sx, sy);
    MoveTo(sx + 5, sy);
    auto* amount = static_cast<CMahjongStackGump*>(FirstTopLevel(&CGump::IsStackGump));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->maxAmount, 500);
    EXPECT_EQ(GetMouseCaptureGump(), amount);
    EXPECT_EQ((std::vector<int>{board->x, board->y}), (std::vector<int>{5, 32})) << "the board stays";
    Release(sx + 5, sy);
    // Enter with an amount: the sticks follow the pointer; the amount window is gone.
    for (uint32_t key : {uint32_t{'1'}, uint32_t{'2'}, uint32_t{'0'}, uint32_t{13}}) amount->OnKey(key);
    EXPECT_EQ(FirstTopLevel(&CGump::IsStackGump), nullptr);
    CMahjongScoreDragGump* drag = Game().scoreDrag;
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->amount, 120);
    EXPECT_EQ(drag->width, 40) << "three sticks of 12, raised to a multiple of 8";
    EXPECT_EQ(GetMouseCaptureGump(), drag);
    // Dropped on the right seat's inner band: the points go to board seat 2.
    MoveTo(ScreenX(515), ScreenY(300));
    Click(ScreenX(515), ScreenY(300));
    EXPECT_EQ(Game().scoreDrag, nullptr);
    const std::vector<Bytes> sent = Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Bytes{0xDA, 0x00, 0x0E, 0x40, 0x00, 0x0D, 0x00, 0x00, 0x0A, 0x02, 0x00, 0x00, 0x00, 120}));
}

TEST_F(MahjongBoard, PointsAndSeatPicksGoOnlyToTheOtherSeatsSides) {
    struct Case {
        const char* where;
        int x, y;
        int seat;      // -1: nothing is sent
        bool onBoard;  // the board itself takes a click there (not the text window or the dealer window)
    };
    const Case cases[] = {
        {"left inner band (4)", 160, 300, 0, true},   {"left side (8)", 100, 300, 0, true},
        {"right inner band (6)", 515, 300, 2, true},  {"right side (10)", 600, 300, 2, true},
        {"top inner band (7)", 300, 160, 3, true},    {"opposite side (11)", 300, 100, 3, true},
        {"own inner band (5)", 300, 500, -1, true},   {"own side (9)", 300, 560, -1, true},
        {"left hand strip (0)", 20, 300, -1, true},   {"centre (12)", 300, 300, -1, false},
        {"off the board", 700, 300, -1, false},
    };
    Open(1, 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const std::vector<uint16_t> expected =
            c.seat >= 0 ? std::vector<uint16_t>{10} : std::vector<uint16_t>{};
        // The sticks dropped there.
        MoveTo(ScreenX(c.x), ScreenY(c.y));
        GetMahjongBoardGump()->CreateScoreDrag(50);
        Click(ScreenX(c.x), ScreenY(c.y));
        const std::vector<Bytes> sent = Take();
        ASSERT_EQ(Commands(sent), expected);
        if (c.seat >= 0) {
            EXPECT_EQ(sent[0][9], c.seat);
        }
        EXPECT_EQ(Game().scoreDrag, nullptr);
        // The dealer's kick mode answered there; every case ends the mode.
        if (!c.onBoard) continue;
        GetMahjongBoardGump()->dealerWindow->buttons[3]->OnLeftDown(1, 1);
        GetMahjongBoardGump()->dealerWindow->buttons[3]->OnLeftUp(1, 1);
        ASSERT_TRUE(IsTargetCursorActive());
        Click(ScreenX(c.x), ScreenY(c.y));
        EXPECT_FALSE(IsTargetCursorActive());
        const std::vector<Bytes> kicked = Take();
        ASSERT_EQ(Commands(kicked), c.seat >= 0 ? std::vector<uint16_t>{16} : std::vector<uint16_t>{});
        if (c.seat >= 0) {
            EXPECT_EQ(kicked[0][9], c.seat);
        }
    }
    // An amount of 0 makes no sticks.
    GetMahjongBoardGump()->CreateScoreDrag(0);
    EXPECT_EQ(Game().scoreDrag, nullptr);
}

TEST_F(MahjongBoard, WithoutASeatTheSticksDragTheBoardAndTheDiceAndSwitchAskNothing) {
    CMahjongBoardGump* board = Open(0);
    Press(ScreenX(240), ScreenY(490));
    MoveTo(ScreenX(240) + 2, ScreenY(490) + 3);
    Release(ScreenX(240) + 2, ScreenY(490) + 3);
    EXPECT_EQ((std::vector<int>{board->x, board->y}), (std::vector<int>{7, 35}));
    EXPECT_EQ(FirstTopLevel(&CGump::IsStackGump), nullptr);
    board->BeginScoreTransfer();
    EXPECT_EQ(FirstTopLevel(&CGump::IsStackGump), nullptr);
    board->diceWindow->Activate(0, 0);
    board->ownOption->OnLeftDown(1, 1);
    board->ownOption->OnLeftUp(1, 1);
    EXPECT_TRUE(Take().empty());
    // Seated, the same asks for a roll and sends the own options (the switch shows the own option first).
    Seat(kPlayer, 2, 1, 10, "Aiko");
    board->Refresh();
    board->diceWindow->Activate(0, 0);
    board->ownOption->OnLeftDown(1, 1);
    board->ownOption->OnLeftUp(1, 1);
    const std::vector<Bytes> sent = Take();
    EXPECT_EQ(Commands(sent), (std::vector<uint16_t>{11, 22}));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1], (Bytes{0xDA, 0x00, 0x0D, 0x40, 0x00, 0x0D, 0x00, 0x00, 0x16, 0x00, 0x00, 0x00, 0x01}));
}

TEST_F(MahjongBoard, RefreshShowsTheDiceTheOptionsAndTheOwnSwitch) {
    CMahjongBoardGump* board = Open(1);
    Mahjong::CMahjongGame& game = Game();
    game.die1 = 3;
    game.die2 = 6;
    game.options = 2;
    game.GetOwnParticipant()->options = 1;
    board->Refresh();
    EXPECT_EQ(board->diceWindow->dice, (std::vector<int32_t>{3, 6}));
    EXPECT_EQ(board->dealerWindow->showScores->isOn, 0);
    EXPECT_EQ(board->dealerWindow->secondOption->isOn, 1);
    EXPECT_EQ(board->ownOption->isOn, 1);
}

class MahjongDealer : public MahjongWindows {};

TEST_F(MahjongDealer, ShowsOnlyForTheDealerAtTheBoardsRightEdge) {
    CMahjongBoardGump* board = Open(2);
    Frame();
    EXPECT_EQ(board->dealerWindow->visible, 0);
    Seat(kPlayer, 1, 1, 10, "Aiko");
    board->x = 20;
    Frame();
    EXPECT_EQ(board->dealerWindow->visible, 1);
    EXPECT_EQ((std::vector<int>{board->dealerWindow->x, board->dealerWindow->y}), (std::vector<int>{690, 32}));
    // Dragging the dealer window drags the board; a right click asks the board to close.
    CMahjongDealerGump* dealer = board->dealerWindow;
    Press(dealer->x + 5, dealer->y + 300);
    MoveTo(dealer->x + 5 - 10, dealer->y + 300 + 6);
    Release(dealer->x + 5, dealer->y + 300);
    EXPECT_EQ((std::vector<int>{board->x, board->y, dealer->x, dealer->y}), (std::vector<int>{10, 38, 680, 38}));
    RightClick(dealer->x + 5, dealer->y + 300);
    EXPECT_NE(board->Confirmation(), nullptr);
}

TEST_F(MahjongDealer, ButtonsAndSwitchesAskOnlyForTheDealer) {
    CMahjongBoardGump* board = Open(2);
    CMahjongDealerGump* dealer = board->dealerWindow;
    const auto press = [](CGump* control) {
        control->OnLeftDown(1, 1);
        control->OnLeftUp(1, 1);
    };
    for (CGump* control : {static_cast<CGump*>(dealer->buttons[0]), static_cast<CGump*>(dealer->buttons[1]),
                           static_cast<CGump*>(dealer->buttons[2]), static_cast<CGump*>(dealer->showScores)})
        press(control);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(IsTargetCursorActive());
    Seat(kPlayer, 1, 1, 10, "Aiko");
    board->Refresh();
    press(dealer->buttons[0]);
    press(dealer->buttons[1]);
    press(dealer->showScores);
    press(dealer->secondOption);
    std::vector<Bytes> sent = Take();
    EXPECT_EQ(Commands(sent), (std::vector<uint16_t>{12, 13, 17, 17}));
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[2].back(), 1) << "show scores on";
    EXPECT_EQ(sent[3].back(), 3) << "both options on";
    // Transfer-dealer mode: a click on the opposite side hands the dealer to board seat 3.
    press(dealer->buttons[2]);
    EXPECT_TRUE(IsTargetCursorActive());
    EXPECT_EQ(GetTargetCursorKind(), 3);
    Click(ScreenX(300), ScreenY(100));
    sent = Take();
    ASSERT_EQ(Commands(sent), (std::vector<uint16_t>{15}));
    EXPECT_EQ(sent[0], (Bytes{0xDA, 0x00, 0x0A, 0x40, 0x00, 0x0D, 0x00, 0x00, 0x0F, 0x03}));
    // A mode still up when the board closes ends with it.
    press(dealer->buttons[3]);
    EXPECT_TRUE(IsTargetCursorActive());
    CloseMahjongBoard();
    EXPECT_FALSE(IsTargetCursorActive());
}

}  // namespace
