// The mahjong board window (first form: the shapes only).
#include "mahjong/mahjong_board_gump.h"

namespace {
CMahjongBoardGump* g_board = nullptr;
}

CMahjongBoardGump::CMahjongBoardGump(uint32_t) : CGump(kX, kY, 0, nullptr, 1, kSize, kSize) {
    kindName = "mahjong board gump";
}
CMahjongBoardGump::~CMahjongBoardGump() {
    if (g_board == this) g_board = nullptr;
}
void CMahjongBoardGump::Refresh() {}
void CMahjongBoardGump::DrawBoard() {}
void CMahjongBoardGump::BeginScoreTransfer() {}
void CMahjongBoardGump::CreateScoreDrag(int32_t) {}
Mahjong::CMahjongGame* CMahjongBoardGump::TakeGame() {
    Mahjong::CMahjongGame* taken = game;
    game = nullptr;
    return taken;
}
bool CMahjongBoardGump::IsOnOwnSticks(int, int) const { return false; }
int CMahjongBoardGump::BringToFront(bool keepFocus) { return CGump::BringToFront(keepFocus); }
void CMahjongBoardGump::OnLeftDown(int, int) {}
void CMahjongBoardGump::OnLeftUp(int, int) {}
void CMahjongBoardGump::OnRightUp(int, int) {}
void CMahjongBoardGump::OnMouseOver(int, int) {}
void CMahjongBoardGump::OnMouseMove(int, int) {}
void CMahjongBoardGump::OnChildKey(CGump*) {}
bool CMahjongBoardGump::OnDialogResult(int, int, int) { return false; }
CWideString CMahjongBoardGump::GetTooltipText(int, int) { return CWideString(); }

CMahjongBoardGump* GetMahjongBoardGump() { return g_board; }
void OpenMahjongBoard(uint32_t) {}
void CloseMahjongBoard() {}
Mahjong::CMahjongGame* GetMahjongGame() { return g_board != nullptr ? g_board->game : nullptr; }
