// A world with a customisable house for the design state's tests: the world packet fixture's player at
// (1000, 1000, 0), an 8 x 8 foundation multi (offsets -3..4) and the design state freed after each test.
#pragma once

#include <memory>

#include "house/custom_house_state.h"
#include "world/item.h"
#include "world_packet_fixture.h"

class KZMultiCollection;

namespace HouseTest {

inline constexpr uint32_t kHouse = 0x40000F0A;
inline constexpr uint16_t kFoundationMulti = 0x13EC;
/// A multi whose two components lie 200 cells apart, more than any design grid takes.
inline constexpr uint16_t kDamagedMulti = 0x13ED;
/// The foundation's own tiles (flat; at z 0, below the first storey).
inline constexpr uint16_t kFoundationTile = 0x0519;
inline constexpr int32_t kHouseX = 1000;
/// Design pieces: a flat floor, a wall 20 high, a roof tile; the fixture gives them their tile data (and the
/// roof flag to 1436, one of the nine roofs cut six units higher).
inline constexpr uint16_t kFloor = 0x0500;
inline constexpr uint16_t kWall = 0x0600;
inline constexpr uint16_t kRoof = 0x0700;
inline constexpr int32_t kHouseY = 1000;

/// A definition of a `side` x `side` square of foundation tiles with offsets from `first`.
std::shared_ptr<KZMultiCollection> SquareMulti(uint16_t multiId, int side, int first);

class HouseFixture : public NetWorldTest::WorldPacketFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    /// The house at (1000, 1000, z) showing the multi.
    static CItem* MakeHouse(int8_t z = 0, uint16_t multi = kFoundationMulti);
    /// The house made and its design begun, as the server's begin message does.
    static CItem* BeginDesign(int8_t z = 0, uint16_t multi = kFoundationMulti);
    static CCustomHouseState& State() { return GetCustomHouseState(); }
    /// The server's addition of a piece (hue 0) at offsets from the house.
    static void Add(uint16_t graphic, int16_t x, int16_t y, int16_t z) {
        State().AddComponent(kHouse, {graphic, 0, x, y, z});
    }
    /// The house's component at offsets (dx, dy, dz) of the graphic, or null.
    static CObj* ComponentAt(int16_t dx, int16_t dy, int16_t dz, uint16_t graphic);
    static void MovePlayer(int32_t x, int32_t y, int32_t z);
    /// The 0xD7 requests sent so far, each with its sub-command.
    std::vector<uint16_t> SentSubCommands() const;
};

}  // namespace HouseTest
