// Shared pieces of the mahjong window tests: an install whose gump art gives every art of the board and its
// pieces a size and a colour of its own (the pieces' arts mark their top-left corner, so a turn shows), a
// headless screen, a clock the tests move, a seated player and a capture of the requests sent.
#pragma once

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "gump_fixture.h"
#include "net/packet_codec.h"

class CMahjongBoardGump;
class CMahjongTileGump;
namespace Mahjong {
class CMahjongGame;
}

namespace MahjongWindowTest {

using Bytes = std::vector<uint8_t>;

inline constexpr uint32_t kGame = 0x40000D00;
inline constexpr uint32_t kPlayer = 0x00000ABC;
/// The arts' sizes: a score stick is kStickW x kStickH, a tile 20 x 30, the dealer indicator 40 x 20.
inline constexpr int kStickW = 12;
inline constexpr int kStickH = 40;
/// The colour of a piece art's 4 x 4 top-left corner.
inline constexpr uint16_t kCornerColour = GumpTest::Rgb(31, 0, 0);

/// The colour of a fixture art: distinct for every number.
uint16_t ArtColour(int32_t art);

class PacketCapture : public PacketSendTarget {
public:
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t* bytes, uint32_t n) override {
        packets.emplace_back(bytes, bytes + n);
        return true;
    }
    std::vector<Bytes> packets;
};

class MahjongWindows : public testing::Test {
public:
    /// The millisecond clock the windows read.
    static uint32_t g_now;

protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    /// Opens the board for kGame; with `role` 1 or 2 the player sits in view seat 1 with that role.
    CMahjongBoardGump* Open(uint8_t role = 2, uint32_t score = 500);
    Mahjong::CMahjongGame& Game();
    CMahjongTileGump* TileWindow(uint8_t id);
    /// Moves every tile off the board but the ones a test puts down.
    void ClearTable();
    /// Puts a tile (view coordinates) and its window there at once, without a slide.
    void Put(uint8_t id, int16_t x, int16_t y, uint8_t orientation, uint8_t flags = 0, uint16_t level = 0);
    /// Seats a participant (view seat).
    void Seat(uint32_t serial, uint8_t role, uint8_t seat, uint32_t score, const char* name, uint8_t flags = 0);

    /// A board point on the screen.
    static int ScreenX(int bx);
    static int ScreenY(int by);
    /// Mouse events at screen points, through the pointer routing.
    static void Press(int x, int y);
    static void MoveTo(int x, int y);
    static void Release(int x, int y);
    static void Click(int x, int y);
    static void RightClick(int x, int y);
    /// The packets sent so far, taken.
    std::vector<Bytes> Take();
    /// The 0xDA commands among them.
    static std::vector<uint16_t> Commands(const std::vector<Bytes>& packets);
    /// Draws every window and reads the screen back.
    std::vector<uint16_t> Frame();

    GumpTest::Screen screen_;
    PacketCapture capture_;
};

}  // namespace MahjongWindowTest
