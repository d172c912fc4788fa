// Shared pieces of the mahjong window tests.
#include "mahjong_window_fixture.h"

#include <cstring>
#include <filesystem>
#include <memory>

#include "assets/legacy/data_file_table.h"
#include "base/boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "mahjong/mahjong_board_gump.h"
#include "mahjong/mahjong_game.h"
#include "mahjong/mahjong_piece_gumps.h"
#include "net/target_cursor.h"
#include "platform/clock.h"
#include "render/cursor.h"
#include "server_windows/journal.h"
#include "support/index_file_writer.h"
#include "support/interface_writers.h"
#include "support/kzp_writer.h"
#include "world/player.h"

namespace MahjongWindowTest {

namespace {

// One run of consecutive art numbers that share a size and a pattern; WriteArts turns each run
// into separate gump records.
struct ArtRun {
    // Both ends are included: 11280 to 11285 gives six arts, and a single art has first equal to
    // last.
    int32_t first, last, w, h;
    bool cornered;
    /// Rows from this one down are transparent (0: none are).
    int clearFrom = 0;
};

// Sizes here are what the windows under test measure and hit-test against, so changing one moves
// the points where clicks and drags land.
constexpr ArtRun kArts[] = {
    {11264, 11264, 670, 670, false},  // the board
    {11265, 11265, 160, 520, false},  // the dealer window
    {11280, 11285, 20, 20, false},    // dice
    {11300, 11303, 40, 20, true},     // dealer indicator faces
    {11320, 11320, 25, 25, false},    // wall-break indicator
    {11321, 11321, kStickW, kStickH, true},
    {11340, 11374, 20, 30, true},     // tile back and faces
    {11390, 11392, 100, 30, false},   // dealer buttons
    {11400, 11400, 20, 20, false},    // own switch
    {11410, 11410, 20, 20, false},
    {9720, 9720, 20, 20, false},      // dealer switches
    {9723, 9723, 20, 20, false},
    {9780, 9780, 14, 16, false},      // text thumb
    {2080, 2080, 336, 330, false, 300},  // text background, clear over the own sticks
    {2092, 2092, 20, 20, false},      // return button
};

// Builds one packed record per art number and writes them as a single archive, under the file name
// the data file table holds for gump art.
bool WriteArts(const std::filesystem::path& folder) {
    std::vector<TestSupport::KzpEntry> gumps;
    for (const ArtRun& run : kArts) {
        for (int32_t art = run.first; art <= run.last; ++art) {
            char name[kPackedNameSize];
            BuildPackedRecordName(kGumpArtRow, art, name);
            const uint16_t colour = ArtColour(art);
            const bool cornered = run.cornered;
            const int clearFrom = run.clearFrom;
            // The pixel function captures copies of the run's values, so it does not depend on the
            // loop variables after this pass.
            gumps.push_back(
                {name, TestSupport::BuildGumpArt(run.w, run.h, [colour, cornered, clearFrom](int x, int y) -> uint16_t {
                     // The clear rows are tested before the corner. With clearFrom at 300 and a
                     // height of 330, rows 0 to 299 are coloured and rows 300 to 329 are 0.
                     if (clearFrom > 0 && y >= clearFrom) return 0;
                     return cornered && x < 4 && y < 4 ? kCornerColour : colour;
                 })});
        }
    }
    return TestSupport::WriteKzp(folder / GetDataFileDesc(kGumpArtRow)->fileName, gumps);
}

class MahjongArtInstall : public GumpTest::SharedInstall {
public:
    static bool Open() { return OpenWith(WriteArts, true); }
};

uint32_t Now() { return MahjongWindows::g_now; }
// It has static storage, so the pointer SetUp hands over stays valid until TearDown takes it back.
// Only the first clock is supplied.
const Platform::ClockOverride kClock{Now, nullptr, nullptr};

}  // namespace

uint32_t MahjongWindows::g_now = 0;

// The unsigned product wraps at 32 bits, and 15 of its bits become the colour. Art 1 gives
// 0x9E3779B1, then 0x6377 after shift and mask, then 0x6777. The final OR sets the lowest bit of
// every 5-bit channel, so the result is never 0, which marks clear pixels, and never the pure red
// of the corners.
uint16_t ArtColour(int32_t art) { return static_cast<uint16_t>(((art * 2654435761u) >> 12 & 0x7FFF) | 0x0421); }

void MahjongWindows::SetUpTestSuite() { ASSERT_TRUE(MahjongArtInstall::Open()); }
void MahjongWindows::TearDownTestSuite() { MahjongArtInstall::Close(); }

void MahjongWindows::SetUp() {
    // The clock is static and keeps its value between tests, so each test puts it back to the same
    // start.
    g_now = 100000;
    Platform::SetClockOverride(&kClock);
    ASSERT_TRUE(screen_.Open("mahjong windows"));
    SetMainPacketTarget(&capture_);
    InitJournal();
    CreatePlayerObject(kPlayer);
}

// The board and any target cursor go first, while the capture and the screen are still in place to
// take what closing them sends or draws.
void MahjongWindows::TearDown() {
    CloseMahjongBoard();
    if (IsTargetCursorActive()) EndTargetCursor();
    SetMainPacketTarget(nullptr);
    screen_.Close();
    DeletePlayerObject();
    ResetAllBoundaries();
    Platform::SetClockOverride(nullptr);
}

CMahjongBoardGump* MahjongWindows::Open(uint8_t role, uint32_t score) {
    OpenMahjongBoard(kGame);
    CMahjongBoardGump* board = GetMahjongBoardGump();
    // Any role other than 1 or 2 leaves the player unseated, and a board that did not open is
    // returned as null.
    if (board != nullptr && (role == 1 || role == 2)) {
        Seat(kPlayer, role, 1, score, "Aiko");
        // Seat changes only the game's data, so the window has to be refreshed afterwards.
        board->Refresh();
    }
    return board;
}

Mahjong::CMahjongGame& MahjongWindows::Game() { return *GetMahjongGame(); }

CMahjongTileGump* MahjongWindows::TileWindow(uint8_t id) { return Game().tiles[id]->window; }

// Moves the tile data and the window together and ends any slide, so that no tile drifts back
// under a test's clicks.
void MahjongWindows::ClearTable() {
    for (auto& tile : Game().tiles) {
        tile->position = {-1000, -1000, 0};
        if (tile->window != nullptr) {
            tile->window->x = tile->window->y = -1000;
            tile->window->sliding = 0;
        }
    }
}

// Writes the position to both the tile and its window. Unlike ClearTable it does not check for a
// window, so the tile must have one.
void MahjongWindows::Put(uint8_t id, int16_t px, int16_t py, uint8_t orientation, uint8_t flags, uint16_t level) {
    Mahjong::CMahjongTile& tile = *Game().tiles[id];
    tile.position = {px, py, level};
    tile.orientation = orientation;
    tile.flags = flags;
    tile.window->x = px;
    tile.window->y = py;
    tile.window->Redraw();
}

void MahjongWindows::Seat(uint32_t serial, uint8_t role, uint8_t seat, uint32_t score, const char* name,
                          uint8_t flags) {
    Game().SetParticipant(std::make_unique<Mahjong::CMahjongParticipant>(
        serial, role, seat, score, 0, name, static_cast<int>(std::strlen(name)), flags));
}

// Reads the board's present position, so a screen point worked out before a drag is out of date
// after it.
int MahjongWindows::ScreenX(int bx) { return GetMahjongBoardGump()->x + bx; }
int MahjongWindows::ScreenY(int by) { return GetMahjongBoardGump()->y + by; }

void MahjongWindows::Press(int x, int y) {
    SetMousePosition(x, y);
    OnLeftMouseDown(x, y);
}

void MahjongWindows::MoveTo(int x, int y) {
    SetMousePosition(x, y);
    UpdateMouseHover();
}

void MahjongWindows::Release(int x, int y) {
    SetMousePosition(x, y);
    OnLeftMouseUp(x, y);
}

void MahjongWindows::Click(int x, int y) {
    Press(x, y);
    Release(x, y);
}

void MahjongWindows::RightClick(int x, int y) {
    SetMousePosition(x, y);
    OnRightMouseDown(x, y);
    OnRightMouseUp(x, y);
}

// Empties the capture as it reads, so each call returns only the packets sent since the one
// before.
std::vector<Bytes> MahjongWindows::Take() {
    std::vector<Bytes> sent = capture_.packets;
    capture_.packets.clear();
    return sent;
}

// The command is the big-endian pair at bytes 7 and 8, hence the minimum of nine bytes; packets
// with another id are skipped.
std::vector<uint16_t> MahjongWindows::Commands(const std::vector<Bytes>& packets) {
    std::vector<uint16_t> commands;
    for (const Bytes& p : packets)
        if (p.size() >= 9 && p[0] == 0xDA) commands.push_back(static_cast<uint16_t>(p[7] << 8 | p[8]));
    return commands;
}

std::vector<uint16_t> MahjongWindows::Frame() {
    DrawGumpLayer(GumpRect{0, 0, GumpTest::kW, GumpTest::kH}, true);
    std::vector<uint16_t> frame;
    EXPECT_TRUE(screen_.ReadBack(frame));
    return frame;
}

}  // namespace MahjongWindowTest
