// The mahjong message 0xDA from the server: it opens and closes the board and carries the game's state.
#pragma once

#include <cstdint>

#include "net/packet_codec.h"

class CItem;

namespace Mahjong {

inline constexpr uint8_t kMahjongPacketId = 0xDA;

/// The commands of the mahjong message, both directions.
enum MahjongCommand : uint16_t {
    kSendParticipantState = 1,
    kSendAllParticipantsState = 2,
    kSendTileState = 3,
    kSendAllTilesState = 4,
    kSendGameState = 5,
    kDoQuit = 6,
    kRequestTransferPoints = 10,
    kDoDieRoll = 11,
    kDoBuildWall = 12,
    kDoResetScores = 13,
    kDoTransferDealer = 15,
    kDoKickPlayer = 16,
    kDoSetGameOption = 17,
    kDoMoveWallBreakIndicator = 21,
    kDoSetPlayerOptions = 22,
    kRequestManipulateTile = 23,
    kDoManipulateDealerIndicator = 24,
    kSendJoin = 25,
    kSendQuit = 26,
};

}  // namespace Mahjong

/// A received 0xDA: "Send Join" opens a board (replacing an open one), "Send Quit" closes it, and the state
/// commands update the open game when the serial is its own. Anything else is dropped.
void HandleMahjongMessage(PacketView packet);
/// The command's name for diagnostics; "Unknown" for a number without one. The client never calls it:
/// no line it writes names the commands.
const char* MahjongCommandName(uint16_t command);
/// An item left the world: the open game's board closes when the item is its table.
void MahjongItemLeftWorld(CItem& item, CItem* formerParent, bool wasWorn);
/// A property list arrived: the open game redraws its board when it holds the serial (its table or a
/// participant).
void MahjongPropertyListReceived(uint32_t serial);
