// The game model's calls into the windows that show it (see mahjong_windows_link.h).
#include "mahjong/mahjong_windows_link.h"

namespace Mahjong {

void DestroyTileWindow(CMahjongTile&) {}
void DestroyDealerIndicatorWindow(CDealerIndicator&) {}
void DestroyWallBreakIndicatorWindow(CWallBreakIndicator&) {}
void RedrawTileWindow(CMahjongTile&) {}
void RedrawDealerIndicatorWindow(CDealerIndicator&) {}
void RedrawWallBreakIndicatorWindow(CWallBreakIndicator&) {}
void RefreshBoardWindow(CMahjongGame&) {}
void RestackBoardWindows(CMahjongGame&, const std::vector<CMahjongTile*>&) {}

}  // namespace Mahjong
