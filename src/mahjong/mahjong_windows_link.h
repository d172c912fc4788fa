// What the game model asks of the windows that show it: each piece's window shows the piece's new state or
// goes with the piece, and the open board redraws and restacks its children. Kept apart so that the
// model's rules read without the windows' headers.
#pragma once

#include <vector>

#include "mahjong/mahjong_game.h"

namespace Mahjong {

/// Clears the window's link to the piece and destroys the window (nothing without one).
void DestroyTileWindow(CMahjongTile& tile);
void DestroyDealerIndicatorWindow(CDealerIndicator& indicator);
void DestroyWallBreakIndicatorWindow(CWallBreakIndicator& indicator);
/// The piece's window rebuilds itself from the piece (nothing without one).
void RedrawTileWindow(CMahjongTile& tile);
void RedrawDealerIndicatorWindow(CDealerIndicator& indicator);
void RedrawWallBreakIndicatorWindow(CWallBreakIndicator& indicator);
/// The open board of this game redraws its board and controls.
void RefreshBoardWindow(CMahjongGame& game);
/// Raises the board's children in stacking order; `highestFirst` holds the tiles by level, highest first.
void RestackBoardWindows(CMahjongGame& game, const std::vector<CMahjongTile*>& highestFirst);

}  // namespace Mahjong
