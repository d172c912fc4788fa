// The mahjong piece and point-transfer windows (first form: the shapes only).
#include "mahjong/mahjong_piece_gumps.h"

CMahjongTileGump::CMahjongTileGump(Mahjong::CMahjongTile* piece) : CIconGump(0, 0), tile(piece) {
    kindName = "mahjong tile gump";
}
CMahjongTileGump::~CMahjongTileGump() = default;
void CMahjongTileGump::Redraw() {}
bool CMahjongTileGump::PressAllowed() const { return false; }
void CMahjongTileGump::StepSlide(uint32_t) {}
void CMahjongTileGump::Draw(const GumpRect& clip) { CIconGump::Draw(clip); }
void CMahjongTileGump::OnLeftDown(int, int) {}
void CMahjongTileGump::OnLeftUp(int, int) {}
void CMahjongTileGump::OnRightUp(int, int) {}
void CMahjongTileGump::OnMouseMove(int, int) {}
void CMahjongTileGump::Activate(int, int) {}

CMahjongDealerIndicatorGump::CMahjongDealerIndicatorGump(Mahjong::CDealerIndicator* piece)
    : CIconGump(0, 0), indicator(piece) {
    kindName = "mahjong dealer indicator gump";
}
CMahjongDealerIndicatorGump::~CMahjongDealerIndicatorGump() = default;
void CMahjongDealerIndicatorGump::Redraw() {}
bool CMahjongDealerIndicatorGump::PressAllowed() const { return false; }
void CMahjongDealerIndicatorGump::OnLeftDown(int, int) {}
void CMahjongDealerIndicatorGump::OnLeftUp(int, int) {}
void CMahjongDealerIndicatorGump::OnRightUp(int, int) {}
void CMahjongDealerIndicatorGump::OnMouseMove(int, int) {}
CWideString CMahjongDealerIndicatorGump::GetTooltipText(int, int) { return CWideString(); }
void CMahjongDealerIndicatorGump::Activate(int, int) {}

CMahjongWallBreakIndicatorGump::CMahjongWallBreakIndicatorGump(Mahjong::CWallBreakIndicator* piece)
    : CIconGump(0, 0), indicator(piece) {
    kindName = "mahjong wall break indicator gump";
}
CMahjongWallBreakIndicatorGump::~CMahjongWallBreakIndicatorGump() = default;
void CMahjongWallBreakIndicatorGump::Redraw() {}
bool CMahjongWallBreakIndicatorGump::PressAllowed() const { return false; }
void CMahjongWallBreakIndicatorGump::OnLeftUp(int, int) {}
void CMahjongWallBreakIndicatorGump::OnRightUp(int, int) {}
void CMahjongWallBreakIndicatorGump::OnMouseMove(int, int) {}
void CMahjongWallBreakIndicatorGump::Activate(int, int) {}

CMahjongScoreDragGump::CMahjongScoreDragGump(Mahjong::CMahjongGame* owningGame, int32_t points)
    : CIconGump(0, 0), game(owningGame), amount(points) {
    kindName = "mahjong score drag gump";
}
CMahjongScoreDragGump::~CMahjongScoreDragGump() = default;
void CMahjongScoreDragGump::OnLeftUp(int, int) {}

CMahjongStackGump::CMahjongStackGump(int32_t gx, int32_t gy, int32_t largest) : CStackGump(gx, gy, nullptr) {
    maxAmount = largest;
}
CMahjongStackGump::~CMahjongStackGump() = default;
void CMahjongStackGump::Accept() {}
