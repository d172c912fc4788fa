// A world with a customisable house for the design state's tests.
#include "house_fixture.h"

#include "assets/definitions/multi_collection.h"
#include "world/design_cache.h"
#include "world/multi.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/world_objects.h"

namespace HouseTest {

// Sets up and takes down the world that the design tests share, and gives them short ways to place
// a house, look up its pieces and read sent requests. Definitions are registered in SetUp before
// any house can show them, and the design state is freed before the world it refers to. A square
// is filled row by row: side 8 from -3 covers offsets -3 to 4 on both axes.
std::shared_ptr<KZMultiCollection> SquareMulti(uint16_t multiId, int side, int first) {
    auto multi = std::make_shared<KZMultiCollection>(multiId, static_cast<uint32_t>(side * side));
    uint32_t index = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            multi->SetComponent(index++, kFoundationTile, static_cast<int16_t>(first + x),
                                static_cast<int16_t>(first + y), 0, false, false, {}, nullptr);
        }
    }
    return multi;
}

void HouseFixture::SetUp() {
    WorldPacketFixture::SetUp();
    // Drops any design state left from before, so each test starts without one.
    FreeCustomHouseState();
    InitMultiCache();
    AddMultiDefinition(kFoundationMulti, SquareMulti(kFoundationMulti, 8, -3));
    SetTile(kWall, 0x10, 20);
    SetTile(kRoof, kHouseRoofFlag, 0);
    SetTile(1436, kHouseRoofFlag, 0);
    auto damaged = std::make_shared<KZMultiCollection>(kDamagedMulti, 2);
    damaged->SetComponent(0, kFoundationTile, -100, -100, 0, false, false, {}, nullptr);
    damaged->SetComponent(1, kFoundationTile, 100, 100, 0, false, false, {}, nullptr);
    AddMultiDefinition(kDamagedMulti, damaged);
}

void HouseFixture::TearDown() {
    // The placeholders leave the world before the world's lists are checked.
    FreeCustomHouseState();
    FreeMultiCache();
    WorldPacketFixture::TearDown();
    // Definitions go last, once the base teardown has dealt with the world.
    ClearMultiDefinitions();
}

CItem* HouseFixture::MakeHouse(int8_t z, uint16_t multi) {
    return UpdateWorldObject(kHouse, multi, 0, 1, kHouseX, kHouseY, z, 0, 0, 0, 0, kWorldObjectKindMulti, 0);
}

CItem* HouseFixture::BeginDesign(int8_t z, uint16_t multi) {
    // The house must be in the world first, because BeginCustomizing receives only its serial.
    CItem* house = MakeHouse(z, multi);
    State().BeginCustomizing(kHouse);
    return house;
}

CObj* HouseFixture::ComponentAt(int16_t dx, int16_t dy, int16_t dz, uint16_t graphic) {
    CItem* house = FindObjBySerial(kHouse);
    // A missing house or one without components gives null, just like a piece that is not found.
    if (house == nullptr || house->multiComponents == nullptr) return nullptr;
    MultiComponentNode* node = FindComponent(*house->multiComponents, dx, dy, dz, graphic);
    return node != nullptr ? node->object : nullptr;
}

void HouseFixture::MovePlayer(int32_t x, int32_t y, int32_t z) { g_player->MoveToInWorld(x, y, z); }

std::vector<uint16_t> HouseFixture::SentSubCommands() const {
    std::vector<uint16_t> subs;
    for (const auto& packet : packets_.packets) {
        // The sub-command is big-endian in bytes 7 and 8, so 00 0C reads as 12. Packets too short
        // to hold it are skipped.
        if (packet.size() >= 9 && packet[0] == 0xD7) subs.push_back(static_cast<uint16_t>(packet[7] << 8 | packet[8]));
    }
    return subs;
}

}  // namespace HouseTest
