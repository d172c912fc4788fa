// Fuzz target: the mahjong table. Bytes are a script of operations: mahjong messages (0xDA) of every command
// with bodies of any length (each input opens a board first), presses, drags, releases, right clicks and
// double clicks on random pieces, point transfers, the dealer's seat-picking modes, and presses and the
// close confirmation on the board. After each step the open game holds 136 tiles with ids 0-135 once each,
// every piece and its window point at each other, and there is at most one board, one dealer window and one
// score drag.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "assets/legacy/data_files.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "frame/boundary_wiring.h"
#include "fuzz_folder.h"
#include "fuzz_input.h"
#include "gumps/gump.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "mahjong/mahjong_board_gump.h"
#include "mahjong/mahjong_dealer_gump.h"
#include "mahjong/mahjong_game.h"
#include "mahjong/mahjong_messages.h"
#include "mahjong/mahjong_piece_gumps.h"
#include "render/back_buffer.h"
#include "support/install_writer.h"
#include "world/player.h"

namespace {

constexpr uint32_t kTable = 0x40000D00;
constexpr uint32_t kPlayerSerial = 0x00000ABC;

void Send(std::vector<uint8_t> packet) {
    packet[1] = static_cast<uint8_t>(packet.size() >> 8);
    packet[2] = static_cast<uint8_t>(packet.size());
    HandleMahjongMessage(PacketView{packet.data(), static_cast<uint32_t>(packet.size())});
}

/// A message for the table (or, now and then, another game) with any command and a body of any length;
/// participant records name the player now and then, so the board turns.
std::vector<uint8_t> Message(FuzzInput& in) {
    const uint8_t pick = in.U8();
    const uint32_t game = pick % 16 == 0 ? kTable + 1 : kTable;
    uint16_t command = static_cast<uint16_t>(pick % 28);
    if (pick >= 0xF0) command = in.U16BigEndian();
    std::vector<uint8_t> packet = {0xDA, 0, 0};
    for (int shift = 24; shift >= 0; shift -= 8) packet.push_back(static_cast<uint8_t>(game >> shift));
    packet.push_back(static_cast<uint8_t>(command >> 8));
    packet.push_back(static_cast<uint8_t>(command));
    if (command == 1 && (pick & 0x20) != 0) {
        for (int shift = 24; shift >= 0; shift -= 8) packet.push_back(static_cast<uint8_t>(kPlayerSerial >> shift));
    }
    const size_t length = in.U16() % 1400;
    for (const uint8_t byte : in.Take(length)) packet.push_back(byte);
    return packet;
}

CGump* PieceWindow(Mahjong::CMahjongGame& game, uint8_t pick) {
    if (pick < Mahjong::kTileCount) return game.tiles[pick]->window;
    if (pick % 2 == 0) return game.dealerIndicator.window;
    return game.wallBreakIndicator.window;
}

template <typename T>
int CountOf(CGump* list) {
    int count = 0;
    for (CGump* gump = list; gump != nullptr; gump = gump->next) {
        if (dynamic_cast<T*>(gump) != nullptr) ++count;
        count += CountOf<T>(gump->firstChild);
    }
    return count;
}

void Check() {
    if (CountOf<CMahjongBoardGump>(TopGumpList) > 1) std::abort();
    if (CountOf<CMahjongDealerGump>(TopGumpList) > 1) std::abort();
    if (CountOf<CMahjongScoreDragGump>(TopGumpList) > 1) std::abort();
    Mahjong::CMahjongGame* game = GetMahjongGame();
    if (game == nullptr) return;
    if (game->tiles.size() != static_cast<size_t>(Mahjong::kTileCount)) std::abort();
    for (size_t i = 0; i < game->tiles.size(); ++i) {
        const Mahjong::CMahjongTile& tile = *game->tiles[i];
        if (tile.id != i) std::abort();
        if (tile.window != nullptr && tile.window->tile != &tile) std::abort();
    }
    if (game->dealerIndicator.window != nullptr && game->dealerIndicator.window->indicator != &game->dealerIndicator)
        std::abort();
    if (game->wallBreakIndicator.window != nullptr &&
        game->wallBreakIndicator.window->indicator != &game->wallBreakIndicator)
        std::abort();
    if (game->scoreDrag != nullptr && game->scoreDrag->game != game) std::abort();
    // And from the windows' side: every piece window on the board points at a piece that points back.
    CMahjongBoardGump* board = GetMahjongBoardGump();
    for (CGump* child = board->firstChild; child != nullptr; child = child->next) {
        if (auto* tileWindow = dynamic_cast<CMahjongTileGump*>(child)) {
            if (tileWindow->tile == nullptr || tileWindow->tile->window != tileWindow) std::abort();
        } else if (auto* dealer = dynamic_cast<CMahjongDealerIndicatorGump*>(child)) {
            if (dealer->indicator == nullptr || dealer->indicator->window != dealer) std::abort();
        } else if (auto* wall = dynamic_cast<CMahjongWallBreakIndicatorGump*>(child)) {
            if (wall->indicator == nullptr || wall->indicator->window != wall) std::abort();
        }
    }
}

void OpenBoard() {
    Send({0xDA, 0, 0, 0x40, 0x00, 0x0D, 0x00, 0x00, 25});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    TestSupport::WriteMinimalInstall(Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-mahjong"), {});
    SetCommandLineArgs({"fuzz"});
    FileManager::init();
    InitDataFileTable();
    OpenDataFiles();
    DisableMenubar = true;
    UseToolTips = false;
    SetScreenSize(800, 600);
    InitGumpSystem();
    WireGumpPass();
    CreatePlayerObject(kPlayerSerial);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    OpenBoard();
    Check();
    while (in.More()) {
        const uint8_t op = in.U8();
        Mahjong::CMahjongGame* game = GetMahjongGame();
        CMahjongBoardGump* board = GetMahjongBoardGump();
        const int px = static_cast<int16_t>(in.U16()) % 800;
        const int py = static_cast<int16_t>(in.U16()) % 800;
        switch (op % 8) {
            case 0:
            case 1:
                Send(Message(in));
                break;
            case 2: {  // a press, a drag and a release on a piece
                const uint8_t pick = in.U8();
                const int dx = static_cast<int8_t>(in.U8());
                const int dy = static_cast<int8_t>(in.U8());
                if (game == nullptr) break;
                if (CGump* window = PieceWindow(*game, pick)) {
                    window->OnLeftDown(px, py);
                    window->OnMouseMove(px + dx, py + dy);
                    if (GetMahjongGame() == game && PieceWindow(*game, pick) == window) window->OnLeftUp(px + dx, py + dy);
                }
                break;
            }
            case 3: {  // a right click or a double click on a piece
                const uint8_t pick = in.U8();
                if (game == nullptr) break;
                if (auto* icon = dynamic_cast<CIconGump*>(PieceWindow(*game, pick))) {
                    if ((op & 0x10) != 0) {
                        icon->Activate(px, py);
                    } else {
                        icon->OnRightUp(px, py);
                    }
                }
                break;
            }
            case 4: {  // a point transfer dropped somewhere
                const int32_t amount = static_cast<int32_t>(in.U32() % 100000);
                if (board == nullptr) break;
                board->BeginScoreTransfer();
                board->CreateScoreDrag(amount);
                if (game != nullptr && game->scoreDrag != nullptr) game->scoreDrag->OnLeftUp(px, py);
                break;
            }
            case 5: {  // a dealer's seat-picking mode ended by a click on the board
                if (board == nullptr || board->dealerWindow == nullptr) break;
                board->dealerWindow->BeginMode((op & 0x10) != 0 ? CMahjongDealerGump::Mode::TransferDealer
                                                                : CMahjongDealerGump::Mode::KickPlayer);
                board->OnLeftUp(px, py);
                break;
            }
            case 6: {  // the board pressed, dragged and released, or closed through its confirmation
                if (board == nullptr) break;
                if ((op & 0x10) != 0) {
                    board->OnRightUp(px, py);
                    if ((op & 0x20) != 0 && board->Confirmation() != nullptr) board->OnDialogResult(0, 1, 0);
                } else {
                    board->OnLeftDown(px, py);
                    board->OnMouseMove(px + 5, py + 5);
                    board->OnLeftUp(px + 5, py + 5);
                }
                break;
            }
            default:
                OpenBoard();
                break;
        }
        Check();
    }
    while (TopGumpList != nullptr) delete TopGumpList;
    return 0;
}
