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

}  // namespace

void DestroyTileWindow(CMahjongTile& tile) {
    CMahjongTileGump* window = tile.window;
    if (window == nullptr) return;
    tile.window = nullptr;
    window->tile = nullptr;
    delete window;
}

void DestroyDealerIndicatorWindow(CDealerIndicator& indicator) {
    CMahjongDealerIndicatorGump* window = indicator.window;
    if (window == nullptr) return;
    indicator.window = nullptr;
    window->indicator = nullptr;
    delete window;
}

void DestroyWallBreakIndicatorWindow(CWallBreakIndicator& indicator) {
    CMahjongWallBreakIndicatorGump* window = indicator.window;
    if (window == nullptr) return;
    indicator.window = nullptr;
    window->indicator = nullptr;
    delete window;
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
