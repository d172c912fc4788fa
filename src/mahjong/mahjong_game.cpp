// The mahjong game model (see mahjong_game.h).
#include "mahjong/mahjong_game.h"

namespace Mahjong {

CMahjongTile::CMahjongTile(uint8_t tileId) : id(tileId) {}
CMahjongTile::~CMahjongTile() = default;
CDealerIndicator::~CDealerIndicator() = default;
void CDealerIndicator::DestroyWindow() {}
CWallBreakIndicator::~CWallBreakIndicator() = default;
void CWallBreakIndicator::DestroyWindow() {}

CMahjongParticipant::CMahjongParticipant(uint32_t participantSerial, uint8_t participantRole, uint8_t participantSeat,
                                         uint32_t participantScore, uint32_t participantOptions, const char*, int,
                                         uint8_t participantFlags)
    : serial(participantSerial), role(participantRole), seat(participantSeat), score(participantScore),
      options(participantOptions), flags(participantFlags) {}

CMahjongGame::CMahjongGame(uint32_t gameSerial) : serial(gameSerial) {}
CMahjongGame::~CMahjongGame() = default;

void CMahjongGame::BoardToView(PieceSize, Position*, uint8_t&) const {}
void CMahjongGame::ViewToBoard(PieceSize, Position*, uint8_t&) const {}
uint8_t CMahjongGame::BoardSeatToView(uint8_t boardSeat) const { return boardSeat; }
uint8_t CMahjongGame::ViewSeatToBoard(uint8_t seat) const { return seat; }
void CMahjongGame::SetViewSeat(uint8_t) {}
void CMahjongGame::UpdateTile(uint8_t, uint8_t, Position, uint8_t, uint8_t) {}
void CMahjongGame::SetParticipant(std::unique_ptr<CMahjongParticipant>) {}
void CMahjongGame::AddParticipant(std::unique_ptr<CMahjongParticipant>) {}
void CMahjongGame::ClearParticipants() {}
void CMahjongGame::RemoveParticipants(uint32_t) {}
CMahjongParticipant* CMahjongGame::FindParticipant(uint32_t) const { return nullptr; }
CMahjongParticipant* CMahjongGame::FindParticipantBySeat(uint8_t) const { return nullptr; }
CMahjongParticipant* CMahjongGame::GetOwnParticipant() const { return nullptr; }
CMahjongTile* CMahjongGame::FindTile(uint8_t) const { return nullptr; }
bool CMahjongGame::IsPlayerDealer() const { return false; }
void CMahjongGame::SetStateBytes(uint8_t, uint8_t) {}
void CMahjongGame::SetDealerIndicatorStateA(uint8_t) {}
void CMahjongGame::SetDealerIndicatorPosition(int16_t, int16_t) {}
void CMahjongGame::SetDealerIndicatorStateB(uint8_t) {}
void CMahjongGame::SetWallBreakIndicatorPosition(int16_t, int16_t) {}
void CMahjongGame::RefreshBoard() {}
void CMahjongGame::SortTileGumps() {}
void CMahjongGame::SendQuit() {}
void CMahjongGame::SendTransferPoints(uint8_t, uint32_t) {}
void CMahjongGame::SendDieRoll() {}
void CMahjongGame::SendBuildWall() {}
void CMahjongGame::SendResetScores() {}
void CMahjongGame::SendTransferDealer(uint8_t) {}
void CMahjongGame::SendKickPlayer(uint8_t) {}
void CMahjongGame::SetShowScoresOption(bool) {}
void CMahjongGame::SetSecondGameOption(bool) {}
void CMahjongGame::SendPlayerOptions(bool) {}
void CMahjongGame::SendManipulateTile(uint8_t, uint8_t, bool, Position) {}
void CMahjongGame::SendManipulateDealerIndicator(uint8_t, uint8_t, Position) {}
void CMahjongGame::SendMoveWallBreakIndicator(Position) {}
void CMahjongGame::MoveTile(uint8_t, Position) {}
void CMahjongGame::RotateTile(uint8_t) {}
void CMahjongGame::FlipTile(uint8_t) {}
void CMahjongGame::MoveDealerIndicator(int, int) {}
void CMahjongGame::RotateDealerIndicator() {}
void CMahjongGame::CycleDealerFace() {}

}  // namespace Mahjong
