// The mahjong message 0xDA (see mahjong_messages.h).
#include "mahjong/mahjong_messages.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "mahjong/mahjong_board_gump.h"
#include "mahjong/mahjong_game.h"
#include "net/packet_reader.h"
#include "world/item.h"
#include "world/player.h"

using namespace Mahjong;

namespace {

constexpr const char* kCommandNames[] = {
    "Unknown",
    "Send Participant State",
    "Send All Participants State",
    "Send Tile State",
    "Send All Tiles State",
    "Send Game State",
    "Do Quit",
    "Request Move Tile",
    "Request Flip Tile",
    "Request Rotate Tile",
    "Request Transfer Points",
    "Do Die Roll",
    "Do Build Wall",
    "Do Reset Scores",
    "Do Hide Tile",
    "Do Transfer Dealer",
    "Do Kick Player",
    "Do Set Game Option",
    "Do Move Dealer Indicator",
    "Do Cycle Face Dealer Indicator",
    "Do Rotate Dealer Indicator",
    "Do Move Wall Break Indicator",
    "Do Set Player Options",
    "Request Manipulate Tile",
    "Do Manipulate Dealer Indicator",
    "Send Join",
    "Send Quit",
};

uint32_t PlayerSerial() { return g_player != nullptr ? g_player->serial : 0; }

/// One participant record as it arrived: the seat still a board seat.
std::unique_ptr<CMahjongParticipant> ReadParticipant(PacketReader& reader) {
    const uint32_t serial = reader.U32();
    const uint8_t role = reader.U8();
    // A seat indexes the four seats: whatever arrives is one of them.
    const uint8_t seat = reader.U8() & 3;
    const uint32_t score = reader.U32();
    const uint32_t options = reader.U32();
    // A name cut short by the packet's end keeps what arrived; the rest of the record then reads as zero.
    char name[kNameBytes] = {};
    const uint32_t present = std::min<uint32_t>(kNameBytes, reader.Remaining());
    reader.Bytes(name, present);
    if (present < static_cast<uint32_t>(kNameBytes)) reader.Skip(kNameBytes - present);
    const uint8_t flags = reader.U8();
    return std::make_unique<CMahjongParticipant>(serial, role, seat, score, options, name, kNameBytes, flags);
}

/// One tile record, turned to the view and applied.
void ReadTile(PacketReader& reader, CMahjongGame& game) {
    const uint8_t id = reader.U8();
    const uint8_t face = reader.U8();
    Position position;
    position.x = static_cast<int16_t>(reader.U16());
    position.y = static_cast<int16_t>(reader.U16());
    position.level = reader.U8();
    uint8_t orientation = reader.U8() & 3;
    const uint8_t flags = reader.U8();
    game.BoardToView(kTileSize, &position, orientation);
    game.UpdateTile(id, face, position, orientation, flags);
}

void ApplyParticipant(PacketReader& reader, CMahjongGame& game) {
    std::unique_ptr<CMahjongParticipant> participant = ReadParticipant(reader);
    if (participant->serial == PlayerSerial() && participant->serial != 0) {
        // The player's own record turns the board. The player's earlier record goes: turned with the
        // others it would sit at some other seat beside the new one.
        game.RemoveParticipants(participant->serial);
        game.SetViewSeat(participant->seat);
    }
    participant->seat = game.BoardSeatToView(participant->seat);
    game.SetParticipant(std::move(participant));
}

void ApplyAllParticipants(PacketReader& reader, CMahjongGame& game) {
    game.ClearParticipants();
    const uint16_t count = reader.U16();
    std::vector<std::unique_ptr<CMahjongParticipant>> arrived;
    // The records stop at the data's end whatever the count says.
    for (uint32_t i = 0; i < count && reader.Remaining() > 0; ++i) {
        arrived.push_back(ReadParticipant(reader));
        const CMahjongParticipant& record = *arrived.back();
        if (record.serial == PlayerSerial() && record.serial != 0) game.SetViewSeat(record.seat);
    }
    // Every seat is turned with the final viewing seat.
    for (auto& participant : arrived) {
        participant->seat = game.BoardSeatToView(participant->seat);
        game.AddParticipant(std::move(participant));
    }
}

void ApplyAllTiles(PacketReader& reader, CMahjongGame& game) {
    const uint16_t count = reader.U16();
    for (uint32_t i = 0; i < count && reader.Remaining() > 0; ++i) ReadTile(reader, game);
}

void ApplyGameState(PacketReader& reader, CMahjongGame& game) {
    const uint32_t options = reader.U32();
    const uint8_t die1 = reader.U8();
    const uint8_t die2 = reader.U8();
    const uint8_t face = reader.U8();
    Position dealer;
    dealer.x = static_cast<int16_t>(reader.U16());
    dealer.y = static_cast<int16_t>(reader.U16());
    uint8_t dealerOrientation = reader.U8() & 3;
    Position wallBreak;
    wallBreak.x = static_cast<int16_t>(reader.U16());
    wallBreak.y = static_cast<int16_t>(reader.U16());
    game.BoardToView(kDealerIndicatorSize, &dealer, dealerOrientation);
    uint8_t wallOrientation = 0;
    game.BoardToView(kWallBreakIndicatorSize, &wallBreak, wallOrientation);
    game.SetOptionFlags(options);
    game.SetStateBytes(die1, die2);
    game.SetDealerIndicatorStateA(face);
    game.SetDealerIndicatorPosition(dealer.x, dealer.y);
    game.SetDealerIndicatorStateB(dealerOrientation);
    game.SetWallBreakIndicatorPosition(wallBreak.x, wallBreak.y);
}

}  // namespace

const char* MahjongCommandName(uint16_t command) {
    if (command >= std::size(kCommandNames)) return kCommandNames[0];
    return kCommandNames[command];
}

void HandleMahjongMessage(PacketView packet) {
    PacketReader reader(packet);
    const uint32_t gameSerial = reader.U32();
    const uint16_t command = reader.U16();
    if (!reader.Ok()) return;

    if (command == kSendJoin) {
        // The board of another (or the same) game goes first, saying so to the server.
        delete GetMahjongBoardGump();
        OpenMahjongBoard(gameSerial);
        return;
    }
    CMahjongGame* game = GetMahjongGame();
    if (game == nullptr || game->serial != gameSerial) return;
    // Requests (6-24) travel only to the server; other numbers mean nothing here.
    if (command < kSendParticipantState || command > kSendQuit) return;
    if (command > kSendGameState && command < kSendJoin) return;

    switch (command) {
    case kSendQuit:
        CloseMahjongBoard();
        return;
    case kSendParticipantState:
        ApplyParticipant(reader, *game);
        break;
    case kSendAllParticipantsState:
        ApplyAllParticipants(reader, *game);
        break;
    case kSendTileState:
        ReadTile(reader, *game);
        break;
    case kSendAllTilesState:
        ApplyAllTiles(reader, *game);
        break;
    case kSendGameState:
        ApplyGameState(reader, *game);
        break;
    default:
        return;
    }
    if (command == kSendParticipantState || command == kSendAllParticipantsState || command == kSendGameState) {
        game->RefreshBoard();
    }
    game->SortTileGumps();
}

void MahjongItemLeftWorld(CItem& item, CItem*, bool) {
    const CMahjongGame* game = GetMahjongGame();
    if (game == nullptr || game->serial != item.serial) return;
    // The table is gone: its board closes as a closed window does, telling the server the player left.
    delete GetMahjongBoardGump();
}

void MahjongPropertyListReceived(uint32_t serial) {
    CMahjongGame* game = GetMahjongGame();
    if (game == nullptr) return;
    if (game->serial == serial || game->FindParticipant(serial) != nullptr) game->RefreshBoard();
}
