// The mahjong board's text window (first form: the shapes only).
#include "mahjong/mahjong_text_gump.h"

CMahjongTextGump::CMahjongTextGump(CMahjongBoardGump* ownerBoard)
    : CTextGump(BareWindow{}, kX, kY, kWidth, kHeight), board(ownerBoard) {}
CMahjongTextGump::~CMahjongTextGump() = default;
void CMahjongTextGump::Redraw() {}
void CMahjongTextGump::ResizeTo(int32_t, int32_t) {}
void CMahjongTextGump::OnLeftDown(int, int) {}
void CMahjongTextGump::OnLeftUp(int, int) {}
void CMahjongTextGump::OnRightUp(int, int) {}
void CMahjongTextGump::OnMouseMove(int, int) {}
void CMahjongTextGump::OnHover() {}
void CMahjongTextGump::OnWheel(int, int, int) {}
void CMahjongTextGump::PlaceTextArea() {}
void OnMahjongTextFollow(CGump*) {}
