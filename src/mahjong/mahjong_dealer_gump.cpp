// The mahjong dealer window (first form: the shapes only).
#include "mahjong/mahjong_dealer_gump.h"

CMahjongDealerGump::CMahjongDealerGump(CMahjongBoardGump* ownerBoard)
    : CGump(0, 0, 0, nullptr, 1, 0, 0), board(ownerBoard) {
    kindName = "mahjong board gump";
}
CMahjongDealerGump::~CMahjongDealerGump() = default;
void CMahjongDealerGump::Redraw() {}
void CMahjongDealerGump::SetSwitches(uint32_t) {}
void CMahjongDealerGump::BeginMode(Mode) {}
int CMahjongDealerGump::BringToFront(bool keepFocus) { return CGump::BringToFront(keepFocus); }
void CMahjongDealerGump::SaveUnder(const GumpRect& clip) { CGump::SaveUnder(clip); }
bool CMahjongDealerGump::HitTest(int px, int py) { return CGump::HitTest(px, py); }
void CMahjongDealerGump::OnLeftDown(int, int) {}
void CMahjongDealerGump::OnLeftUp(int, int) {}
void CMahjongDealerGump::OnRightUp(int, int) {}
void CMahjongDealerGump::OnMouseOver(int, int) {}
void CMahjongDealerGump::OnMouseMove(int, int) {}
void CMahjongDealerGump::OnChildKey(CGump*) {}
void MahjongDealerTargetAnswer(CObj*) {}
void EndMahjongDealerMode() {}
int32_t MahjongSeatOfRegion(int32_t) { return -1; }
