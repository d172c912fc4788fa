// The game model's calls into the windows that show it (see mahjong_windows_link.h).
#include "mahjong/mahjong_windows_link.h"

#include "mahjong/mahjong_board_gump.h"
#include "mahjong/mahjong_piece_gumps.h"
#include "mahjong/mahjong_text_gump.h"
#include "server_windows/dice_gump.h"

namespace Mahjong {

namespace {

/// The board that shows this game, or null.
CMahjongBoardGump* BoardOf(const CMahjongGame& game) {
    CMahjongBoardGump* board = GetMahjongBoardGump();
    return board != nullptr && board->game == &game ? board : nullptr;
}

/// Raises one of the board's children to the top of its child list; a window elsewhere is left alone.
void Raise(CMahjongBoardGump& board, CGump* window) {
    if (window != nullptr && window->parent == &board) CGump::Attach(window, &board);
}

/// Clears both links between a piece and its window, then destroys the window.
template <typename Window, typename Piece>
void DestroyPieceWindow(Window*& pieceLink, Piece* Window::*windowLink) {
    Window* window = pieceLink;
    if (window == nullptr) return;
    pieceLink = nullptr;
    window->*windowLink = nullptr;
    delete window;
}

}  // namespace

void DestroyTileWindow(CMahjongTile& tile) { DestroyPieceWindow(tile.window, &CMahjongTileGump::tile); }

void DestroyDealerIndicatorWindow(CDealerIndicator& indicator) {
    DestroyPieceWindow(indicator.window, &CMahjongDealerIndicatorGump::indicator);
}

void DestroyWallBreakIndicatorWindow(CWallBreakIndicator& indicator) {
    DestroyPieceWindow(indicator.window, &CMahjongWallBreakIndicatorGump::indicator);
}

void RedrawTileWindow(CMahjongTile& tile) {
    if (tile.window != nullptr) tile.window->Redraw();
}

void RedrawDealerIndicatorWindow(CDealerIndicator& indicator) {
    if (indicator.window != nullptr) indicator.window->Redraw();
}

void RedrawWallBreakIndicatorWindow(CWallBreakIndicator& indicator) {
    if (indicator.window != nullptr) indicator.window->Redraw();
}

void RefreshBoardWindow(CMahjongGame& game) {
    if (CMahjongBoardGump* board = BoardOf(game)) board->Refresh();
}

void RestackBoardWindows(CMahjongGame& game, const std::vector<CMahjongTile*>& highestFirst) {
    CMahjongBoardGump* board = BoardOf(game);
    if (board == nullptr) return;
    // Each window raised goes above the ones raised before it.
    Raise(*board, board->textWindow);
    Raise(*board, game.dealerIndicator.window);
    for (auto it = highestFirst.rbegin(); it != highestFirst.rend(); ++it) Raise(*board, (*it)->window);
    Raise(*board, board->diceWindow);
    Raise(*board, game.wallBreakIndicator.window);
    Raise(*board, board->Confirmation());
}

}  // namespace Mahjong
