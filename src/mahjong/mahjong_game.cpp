// The mahjong game model (see mahjong_game.h).
#include "mahjong/mahjong_game.h"

#include <algorithm>
#include <cstring>

#include "mahjong/mahjong_geometry.h"
#include "mahjong/mahjong_messages.h"
#include "mahjong/mahjong_windows_link.h"
#include "net/packet_codec.h"
#include "world/player.h"

namespace Mahjong {

namespace {

// Keeps one game's pieces and participants in view coordinates and turns the local player's
// actions into server requests. Setters for incoming state store what they are given, and those
// for pieces also have the piece's window redrawn. A player's move of a piece goes through a Move,
// Rotate, Flip or Cycle method to a Send method, which converts to board coordinates, sends, and
// then changes the model without waiting for an answer. The conversions all depend on viewSeat, so
// a change of seat has to go through SetViewSeat, which carries the held state over. Plain
// commands such as the die roll only send and leave the model alone.
inline constexpr int16_t kStartingPlace = 323;
/// Tiles come in 34 kinds, each kind four times; the first half of each group of 34 lies on the table and
/// the second half on top of it, and each group's wall faces another side.
inline constexpr uint8_t kStartingOrientation[4] = {3, 1, 0, 2};
/// How far the orientation turns from board to view, by viewing seat (the inverse adds 4 minus it).
inline constexpr uint8_t kViewTurn[4] = {1, 0, 3, 2};

// The arithmetic is done in int and narrowed only here. Places on the board, 0 to 669, fit easily,
// but nothing is clamped, so a corner that falls off the board stays negative.
int16_t ToCoordinate(int value) { return static_cast<int16_t>(value); }

/// A request's header: the game's serial and the command.
void BeginRequest(OutPacket& packet, uint32_t serial, uint16_t command) {
    PacketBegin(packet, kMahjongPacketId);
    PacketWriteU32(packet, serial);
    PacketWriteU16(packet, command);
}

// For commands with nothing after the header: four bytes of serial and two of command.
void SendBare(uint32_t serial, uint16_t command) {
    PacketBuffer<16> packet;
    BeginRequest(packet, serial, command);
    SendPacket(packet);
}

// The value goes out as given, so a seat must already be in board terms; the callers pass it
// through ViewSeatToBoard first.
void SendWithByte(uint32_t serial, uint16_t command, uint8_t value) {
    PacketBuffer<16> packet;
    BeginRequest(packet, serial, command);
    PacketWriteU8(packet, value);
    SendPacket(packet);
}

void SendWithU32(uint32_t serial, uint16_t command, uint32_t value) {
    PacketBuffer<16> packet;
    BeginRequest(packet, serial, command);
    PacketWriteU32(packet, value);
    SendPacket(packet);
}

// Changes the one masked bit and keeps the others: value 3 with mask 1 switched off gives 2. The
// parameter is a mask, not a bit number.
uint32_t WithBit(uint32_t value, uint32_t bit, bool on) { return on ? (value | bit) : (value & ~bit); }

}  // namespace

CMahjongTile::CMahjongTile(uint8_t tileId) : id(tileId) {}

// The window goes first, while the tile's fields can still be read.
CMahjongTile::~CMahjongTile() { DestroyTileWindow(*this); }

// When the game is destroyed this runs after the game's destructor has already called
// DestroyWindow, so that call must stay harmless when repeated.
CDealerIndicator::~CDealerIndicator() { DestroyWindow(); }
void CDealerIndicator::DestroyWindow() { DestroyDealerIndicatorWindow(*this); }

CWallBreakIndicator::~CWallBreakIndicator() { DestroyWindow(); }
void CWallBreakIndicator::DestroyWindow() { DestroyWallBreakIndicatorWindow(*this); }

CMahjongParticipant::CMahjongParticipant(uint32_t participantSerial, uint8_t participantRole, uint8_t participantSeat,
                                         uint32_t participantScore, uint32_t participantOptions, const char* text,
                                         int textLength, uint8_t participantFlags)
    : serial(participantSerial), role(participantRole), seat(participantSeat), score(participantScore),
      options(participantOptions), flags(participantFlags) {
    // Leaves room for the closing zero: a length of 40 keeps 29 characters, and a negative length
    // keeps none. The array starts zeroed, so the copy needs no terminator of its own, and a null
    // text gives an empty name.
    const int kept = std::clamp(textLength, 0, kNameBytes - 1);
    for (int i = 0; i < kept && text != nullptr && text[i] != '\0'; ++i) name[i] = text[i];
}

CMahjongGame::CMahjongGame(uint32_t gameSerial) : serial(gameSerial) {
    tiles.reserve(kTileCount);
    for (int i = 0; i < kTileCount; ++i) {
        auto tile = std::make_unique<CMahjongTile>(static_cast<uint8_t>(i));
        // Tile 16 gets level 0 and tile 17 level 1; tile 50 is again on the table, since 50 mod 34
        // is 16. No conversion is needed because viewing seat 1, the default, leaves board and
        // view the same.
        tile->position = {kStartingPlace, kStartingPlace, static_cast<uint16_t>((i % 34) / 17)};
        tile->orientation = kStartingOrientation[i / 34];
        // Added in id order, which lets FindTile use the id as an index. Sorting or erasing in
        // this vector would break every lookup.
        tiles.push_back(std::move(tile));
    }
}

// Clears everything in the body, while the game and its indicators are still whole, instead of
// leaving it to the reverse order in which members are destroyed.
CMahjongGame::~CMahjongGame() {
    tiles.clear();
    participants.clear();
    wallBreakIndicator.DestroyWindow();
    dealerIndicator.DestroyWindow();
}

// ---- Coordinates ----

void CMahjongGame::BoardToView(PieceSize size, Position* position, uint8_t& orientation) const {
    // The mask keeps the seat inside the four entries of kViewTurn.
    const uint8_t seat = viewSeat & 3;
    if (position != nullptr) {
        // Taken with the orientation the piece has on the board, so it must come before the
        // orientation is turned below.
        const PieceSize extent = PieceExtent(size, orientation);
        // Both coordinates are copied because x is overwritten before y is worked out from it.
        const int px = position->x;
        const int py = position->y;
        switch (seat) {
        case 0:
            // A quarter turn. A piece at (100, 200) covering 20 by 30 goes to (200, 670 - 100 - 20
            // = 550). The extent is subtracted because the turn brings a different corner to the
            // top left.
            position->x = ToCoordinate(py);
            position->y = ToCoordinate(kBoardSize - px - extent.width);
            break;
        case 2:
            position->x = ToCoordinate(kBoardSize - py - extent.height);
            position->y = ToCoordinate(px);
            break;
        case 3:
            // A half turn: both axes are mirrored, and the piece covers the same width and height
            // as before.
            position->x = ToCoordinate(kBoardSize - px - extent.width);
            position->y = ToCoordinate(kBoardSize - py - extent.height);
            break;
        // Viewing seat 1 is the board's own direction, so the place stays as it is.
        default:
            break;
        }
    }
    // Runs even without a position, which is what lets the seat conversions use this method.
    orientation = static_cast<uint8_t>((orientation + kViewTurn[seat]) & 3);
}

void CMahjongGame::ViewToBoard(PieceSize size, Position* position, uint8_t& orientation) const {
    const uint8_t seat = viewSeat & 3;
    if (position != nullptr) {
        // The orientation here is still the one seen in the view, so after a quarter turn width
        // and height are swapped compared with the board.
        const PieceSize extent = PieceExtent(size, orientation);
        const int px = position->x;
        const int py = position->y;
        switch (seat) {
        case 0:
            // Undoes the example for seat 0: the piece at (200, 550) now covers 30 by 20, so x is
            // 670 - 550 - 20 = 100 and y is 200. Any change to a case here needs its counterpart
            // in BoardToView.
            position->x = ToCoordinate(kBoardSize - py - extent.height);
            position->y = ToCoordinate(px);
            break;
        case 2:
            position->x = ToCoordinate(py);
            position->y = ToCoordinate(kBoardSize - px - extent.width);
            break;
        case 3:
            position->x = ToCoordinate(kBoardSize - px - extent.width);
            position->y = ToCoordinate(kBoardSize - py - extent.height);
            break;
        default:
            break;
        }
    }
    // Adding 4 keeps the sum from going negative before the mask: orientation 0 at viewing seat 0
    // gives 0 + 4 - 1 = 3.
    orientation = static_cast<uint8_t>((orientation + 4 - kViewTurn[seat]) & 3);
}

// Seats turn by the same steps as orientations, so the seat is passed as one, and the by-value
// parameter serves as the result. The viewing seat itself comes out as 1, the bottom: for seat 2,
// 2 + 3 = 5, masked to 1.
uint8_t CMahjongGame::BoardSeatToView(uint8_t boardSeat) const {
    BoardToView({}, nullptr, boardSeat);
    return boardSeat;
}

uint8_t CMahjongGame::ViewSeatToBoard(uint8_t seat) const {
    ViewToBoard({}, nullptr, seat);
    return seat;
}

// ---- State ----

void CMahjongGame::SetViewSeat(uint8_t seat) {
    // Everything held goes back to board coordinates while viewSeat is still the old seat, since
    // ViewToBoard reads it.
    for (auto& tile : tiles) ViewToBoard(kTileSize, &tile->position, tile->orientation);
    ViewToBoard(kDealerIndicatorSize, &dealerIndicator.position, dealerIndicator.orientation);
    // A scratch value that the conversion demands; the result is dropped because this indicator
    // has no orientation.
    uint8_t wallOrientation = 0;
    ViewToBoard(kWallBreakIndicatorSize, &wallBreakIndicator.position, wallOrientation);
    // Held participants turn with the board, or their plates would show them at the seats they had as
    // seen from the old seat until the next full participant list.
    for (auto& participant : participants) participant->seat = ViewSeatToBoard(participant->seat);

    // Must stand between the two passes. Set earlier, it would undo the old view with the new
    // seat's turn and misplace every piece.
    viewSeat = seat & 3;

    for (auto& tile : tiles) BoardToView(kTileSize, &tile->position, tile->orientation);
    BoardToView(kDealerIndicatorSize, &dealerIndicator.position, dealerIndicator.orientation);
    wallOrientation = 0;
    BoardToView(kWallBreakIndicatorSize, &wallBreakIndicator.position, wallOrientation);
    for (auto& participant : participants) participant->seat = BoardSeatToView(participant->seat);

    // Redrawing waits until all pieces are converted, so no window is drawn from board
    // coordinates.
    for (auto& tile : tiles) RedrawTileWindow(*tile);
    RedrawDealerIndicatorWindow(dealerIndicator);
    RedrawWallBreakIndicatorWindow(wallBreakIndicator);
}

// Stores the values unconverted, so the caller passes view coordinates. The stacking is not
// renewed here; a changed level shows in the order only after SortTileGumps.
void CMahjongGame::UpdateTile(uint8_t id, uint8_t face, Position position, uint8_t orientation, uint8_t tileFlags) {
    CMahjongTile* tile = FindTile(id);
    if (tile == nullptr) return;
    tile->face = face;
    tile->position = position;
    tile->orientation = orientation;
    tile->flags = tileFlags;
    RedrawTileWindow(*tile);
}

void CMahjongGame::SetParticipant(std::unique_ptr<CMahjongParticipant> participant) {
    if (participant == nullptr) return;
    for (auto& held : participants) {
        if (held->seat == participant->seat) {
            // Frees the old participant, so pointers to it from the Find methods become invalid.
            // The return has to follow, because the moved-from pointer would be null at the next
            // comparison.
            held = std::move(participant);
            return;
        }
    }
    participants.push_back(std::move(participant));
}

// Does not look for a participant already in that seat, so several entries can share a seat
// number.
void CMahjongGame::AddParticipant(std::unique_ptr<CMahjongParticipant> participant) {
    if (participant != nullptr) participants.push_back(std::move(participant));
}

void CMahjongGame::ClearParticipants() { participants.clear(); }

void CMahjongGame::RemoveParticipants(uint32_t participantSerial) {
    std::erase_if(participants, [participantSerial](const auto& p) { return p->serial == participantSerial; });
}

CMahjongParticipant* CMahjongGame::FindParticipant(uint32_t participantSerial) const {
    for (const auto& participant : participants) {
        if (participant->serial == participantSerial) return participant.get();
    }
    return nullptr;
}

// The role is tested as well because an unseated participant also carries a seat number and could
// otherwise hide the player who sits there.
CMahjongParticipant* CMahjongGame::FindParticipantBySeat(uint8_t seat) const {
    for (const auto& participant : participants) {
        if (participant->IsSeated() && participant->seat == seat) return participant.get();
    }
    return nullptr;
}

// Null both when there is no local player object and when the player is listed without a seated
// role, so callers have to test the result.
CMahjongParticipant* CMahjongGame::GetOwnParticipant() const {
    if (g_player == nullptr) return nullptr;
    for (const auto& participant : participants) {
        if (participant->IsSeated() && participant->serial == g_player->serial) return participant.get();
    }
    return nullptr;
}

CMahjongTile* CMahjongGame::FindTile(uint8_t id) const {
    // Ids from 136 to 255 fit the type but name no tile, and give null.
    return id < tiles.size() ? tiles[id].get() : nullptr;
}

bool CMahjongGame::IsPlayerDealer() const {
    const CMahjongParticipant* own = GetOwnParticipant();
    return own != nullptr && own->role == kRoleDealer;
}

// Only stores the dice; showing them takes a separate RefreshBoard.
void CMahjongGame::SetStateBytes(uint8_t firstDie, uint8_t secondDie) {
    die1 = firstDie;
    die2 = secondDie;
}

void CMahjongGame::SetDealerIndicatorStateA(uint8_t face) {
    dealerIndicator.face = face;
    RedrawDealerIndicatorWindow(dealerIndicator);
}

void CMahjongGame::SetDealerIndicatorPosition(int16_t px, int16_t py) {
    // The indicator lies on the table, so its level is set back to 0 with each new place.
    dealerIndicator.position = {px, py, 0};
    RedrawDealerIndicatorWindow(dealerIndicator);
}

void CMahjongGame::SetDealerIndicatorStateB(uint8_t orientation) {
    dealerIndicator.orientation = orientation;
    RedrawDealerIndicatorWindow(dealerIndicator);
}

void CMahjongGame::SetWallBreakIndicatorPosition(int16_t px, int16_t py) {
    wallBreakIndicator.position = {px, py, 0};
    RedrawWallBreakIndicatorWindow(wallBreakIndicator);
}

void CMahjongGame::RefreshBoard() { RefreshBoardWindow(*this); }

void CMahjongGame::SortTileGumps() {
    std::vector<CMahjongTile*> order;
    order.reserve(tiles.size());
    for (const auto& tile : tiles) order.push_back(tile.get());
    // Higher levels come first, and the stable sort keeps id order within a level. With tiles 0
    // and 34 on level 0 and 17 and 51 on level 1, these four come out as 17, 51, 0, 34.
    std::stable_sort(order.begin(), order.end(),
                     [](const CMahjongTile* a, const CMahjongTile* b) { return a->position.level > b->position.level; });
    RestackBoardWindows(*this, order);
}

// ---- Requests ----

void CMahjongGame::SendQuit() { SendBare(serial, kDoQuit); }

void CMahjongGame::SendTransferPoints(uint8_t seat, uint32_t points) {
    PacketBuffer<16> packet;
    BeginRequest(packet, serial, kRequestTransferPoints);
    // The seat arrives as the player sees it. At viewing seat 0, the opposite seat 3 is sent as 3
    // + 4 - 1 = 6, masked to 2.
    PacketWriteU8(packet, ViewSeatToBoard(seat));
    PacketWriteU32(packet, points);
    SendPacket(packet);
}

void CMahjongGame::SendDieRoll() { SendBare(serial, kDoDieRoll); }
void CMahjongGame::SendBuildWall() { SendBare(serial, kDoBuildWall); }
void CMahjongGame::SendResetScores() { SendBare(serial, kDoResetScores); }
void CMahjongGame::SendTransferDealer(uint8_t seat) { SendWithByte(serial, kDoTransferDealer, ViewSeatToBoard(seat)); }
void CMahjongGame::SendKickPlayer(uint8_t seat) { SendWithByte(serial, kDoKickPlayer, ViewSeatToBoard(seat)); }

void CMahjongGame::SetShowScoresOption(bool on) {
    // The model changes before sending, so a second switch changed before the server answers still
    // includes the first.
    options = WithBit(options, 1, on);
    SendWithU32(serial, kDoSetGameOption, options);
}

void CMahjongGame::SetSecondGameOption(bool on) {
    options = WithBit(options, 2, on);
    SendWithU32(serial, kDoSetGameOption, options);
}

void CMahjongGame::SendPlayerOptions(bool on) {
    const CMahjongParticipant* own = GetOwnParticipant();
    if (own == nullptr) return;
    // Built from the held options without storing the result: with options 0 and the switch on, 1
    // is sent and the model still holds 0 until a new participant replaces it.
    SendWithU32(serial, kDoSetPlayerOptions, WithBit(own->options, 1, on));
}

// Does not test whether the place is allowed; MoveTile and RotateTile do that before calling.
void CMahjongGame::SendManipulateTile(uint8_t tileId, uint8_t orientation, bool faceUp, Position position) {
    CMahjongTile* tile = FindTile(tileId);
    if (tile == nullptr) return;
    // Works on copies, because ViewToBoard writes into its arguments and the tile must stay in
    // view coordinates. Old and new state are converted separately, each with its own orientation,
    // since that decides the extent.
    Position oldPlace = tile->position;
    uint8_t oldOrientation = tile->orientation;
    ViewToBoard(kTileSize, &oldPlace, oldOrientation);
    Position newPlace = position;
    uint8_t newOrientation = orientation;
    ViewToBoard(kTileSize, &newPlace, newOrientation);

    PacketBuffer<32> packet;
    BeginRequest(packet, serial, kRequestManipulateTile);
    PacketWriteU8(packet, tileId);
    PacketWriteU8(packet, oldOrientation);
    PacketWriteU8(packet, newOrientation);
    // Reads the old side, so the packet has to be built before the tile's flags change below.
    PacketWriteU8(packet, tile->IsFaceUp() ? 1 : 0);
    PacketWriteU8(packet, faceUp ? 1 : 0);
    PacketWriteU16(packet, static_cast<uint16_t>(oldPlace.x));
    PacketWriteU16(packet, static_cast<uint16_t>(oldPlace.y));
    PacketWriteU8(packet, static_cast<uint8_t>(oldPlace.level));
    PacketWriteU16(packet, static_cast<uint16_t>(newPlace.x));
    PacketWriteU16(packet, static_cast<uint16_t>(newPlace.y));
    PacketWriteU8(packet, static_cast<uint8_t>(newPlace.level));
    SendPacket(packet);

    // The move shows at once; the server's next tile state confirms or overrides it.
    tile->position = position;
    // The value sent was already masked by ViewToBoard; this keeps the held one in the same range
    // of 0 to 3.
    tile->orientation = orientation & 3;
    // Touches only the face-up bit: flags 0x11 turned face down become 0x01.
    tile->flags = static_cast<uint8_t>(faceUp ? (tile->flags | kTileFaceUp) : (tile->flags & ~kTileFaceUp));
    RedrawTileWindow(*tile);
    // The new place may have another level, which changes the stacking order.
    SortTileGumps();
}

// Unlike the request for a tile, this carries only the new state and no level.
void CMahjongGame::SendManipulateDealerIndicator(uint8_t orientation, uint8_t face, Position position) {
    Position place = position;
    uint8_t boardOrientation = orientation;
    ViewToBoard(kDealerIndicatorSize, &place, boardOrientation);

    PacketBuffer<32> packet;
    BeginRequest(packet, serial, kDoManipulateDealerIndicator);
    PacketWriteU8(packet, boardOrientation);
    PacketWriteU8(packet, face);
    PacketWriteU16(packet, static_cast<uint16_t>(place.x));
    PacketWriteU16(packet, static_cast<uint16_t>(place.y));
    SendPacket(packet);

    dealerIndicator.position = position;
    dealerIndicator.orientation = orientation & 3;
    dealerIndicator.face = face;
    RedrawDealerIndicatorWindow(dealerIndicator);
    RefreshBoard();
    SortTileGumps();
}

// Sends the place as given, without clamping it to the board.
void CMahjongGame::SendMoveWallBreakIndicator(Position position) {
    Position place = position;
    uint8_t orientation = 0;
    ViewToBoard(kWallBreakIndicatorSize, &place, orientation);

    PacketBuffer<32> packet;
    BeginRequest(packet, serial, kDoMoveWallBreakIndicator);
    PacketWriteU16(packet, static_cast<uint16_t>(place.x));
    PacketWriteU16(packet, static_cast<uint16_t>(place.y));
    SendPacket(packet);

    wallBreakIndicator.position = position;
    RedrawWallBreakIndicatorWindow(wallBreakIndicator);
    SortTileGumps();
}

void CMahjongGame::MoveTile(uint8_t tileId, Position position) {
    CMahjongTile* tile = FindTile(tileId);
    if (tile == nullptr) return;
    if (MahjongCanMoveTile(*this, tileId, position)) {
        SendManipulateTile(tileId, tile->orientation, tile->IsFaceUp(), position);
    } else {
        // The model was not changed, so redrawing from it is enough to undo the drag.
        RedrawTileWindow(*tile);
    }
}

void CMahjongGame::RotateTile(uint8_t tileId) {
    CMahjongTile* tile = FindTile(tileId);
    if (tile == nullptr) return;
    const uint8_t orientation = static_cast<uint8_t>((tile->orientation + 1) & 3);
    // Half the difference of the two extents, on the grid of 5, keeps the centre where it was.
    const int shift = tile->orientation % 2 == 1 ? 5 : -5;
    // An upright tile (odd orientation) at (100, 200) covers 20 by 30 and turns to (95, 205)
    // covering 30 by 20; the centre is (110, 215) both times. The level is only a start value, as
    // the place that is sent comes from MahjongPlaceTile.
    const Position turned{ToCoordinate(tile->position.x - shift), ToCoordinate(tile->position.y + shift), 0};
    Position placed;
    if (MahjongPlaceTile(*this, tileId, orientation, turned, placed)) {
        SendManipulateTile(tileId, orientation, tile->IsFaceUp(), placed);
    } else {
        RedrawTileWindow(*tile);
    }
}

void CMahjongGame::FlipTile(uint8_t tileId) {
    const CMahjongTile* tile = FindTile(tileId);
    if (tile == nullptr) return;
    // Only the side changes, so the old and new places in the request are equal and no check of
    // the place is made.
    SendManipulateTile(tileId, tile->orientation, !tile->IsFaceUp(), tile->position);
}

void CMahjongGame::MoveDealerIndicator(int px, int py) {
    const bool upright = dealerIndicator.orientation % 2 == 1;
    // Keeps the whole indicator on the board, not just its corner: upright it covers 40 by 20, so
    // x ends at 630 and y at 650; lying the other way the limits swap.
    const int mostX = kBoardSize - (upright ? kDealerIndicatorSize.width : kDealerIndicatorSize.height);
    const int mostY = kBoardSize - (upright ? kDealerIndicatorSize.height : kDealerIndicatorSize.width);
    const Position place{ToCoordinate(std::clamp(px, 0, mostX)), ToCoordinate(std::clamp(py, 0, mostY)), 0};
    SendManipulateDealerIndicator(dealerIndicator.orientation, dealerIndicator.face, place);
}

void CMahjongGame::RotateDealerIndicator() {
    const uint8_t orientation = static_cast<uint8_t>((dealerIndicator.orientation + 1) & 3);
    // The signs are opposite to those in RotateTile because this piece is wider than high when
    // upright. From (100, 200) covering 40 by 20 it goes to (110, 190) covering 20 by 40, with the
    // centre still at (120, 210).
    const int shift = dealerIndicator.orientation % 2 == 1 ? 10 : -10;
    Position place{ToCoordinate(dealerIndicator.position.x + shift), ToCoordinate(dealerIndicator.position.y - shift),
                   0};
    // Near an edge the shifted corner can lie off the board, as y 0 becomes -10, so the place goes
    // through here, with the new orientation, before it is sent.
    MahjongSnapPiece(kDealerIndicatorSize, orientation, 1, 1, place);
    SendManipulateDealerIndicator(orientation, dealerIndicator.face, place);
}

void CMahjongGame::CycleDealerFace() {
    // The mask wraps the face from 3 back to 0.
    SendManipulateDealerIndicator(dealerIndicator.orientation, static_cast<uint8_t>((dealerIndicator.face + 1) & 3),
                                  dealerIndicator.position);
}

}  // namespace Mahjong
