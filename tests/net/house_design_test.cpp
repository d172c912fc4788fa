// The house design packet 0xD8: its four encodings, the design it stores and applies, and its answer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/definitions/multi_collection.h"
#include "net/handlers/house_design_handlers.h"
#include "support/house_packet_bytes.h"
#include "world/design_cache.h"
#include "world/item.h"
#include "world/multi.h"
#include "world/object_lists.h"
#include "world/world_objects.h"
#include "world_packet_fixture.h"

namespace {

using TestSupport::Bytes;
using TestSupport::DesignPlane;
using TestSupport::DesignPlanesData;
using TestSupport::HouseDesignPacket;
using TestSupport::PutDesignEntry;

// Feeds house design packets to the decoder and to the packet dispatch, then compares component
// lists, the design cache and the reply with exact values. The fixture puts one house of a small
// known multi into the world. Decoding takes that house's bounds, because a grid plane lists
// graphics without coordinates. Tests of the dispatch look instead at the cache, the house's
// components and the packets the fixture captured.
constexpr uint32_t kHouse = 0x40000F0A;
constexpr uint16_t kHouseMulti = 0x64;
// Leads each expected list: the decoder puts component 0 there itself rather than reading it from
// the packet, so a stated count of c allows c + 1 components.
constexpr DesignEntry kHouseEntry{1, 0, 0, 0, 0};

/// The list of the exactness example: {0x64, 1, -1, 0}, then 0x65 cut off after its graphic.
const Bytes kShortList{0x00, 0x64, 0x01, 0xFF, 0x00, 0x00, 0x65};

/// The fixture multi: components at (-1, -1), (0, 0) and (1, 1), so its rectangle is x -1..1, y -1..1.
std::shared_ptr<KZMultiCollection> FixtureMulti() {
    auto multi = std::make_shared<KZMultiCollection>(kHouseMulti, 3);
    multi->SetComponent(0, 0x0064, 0, 0, 0, false, false, {}, nullptr);
    multi->SetComponent(1, 0x0065, -1, -1, 0, false, false, {}, nullptr);
    multi->SetComponent(2, 0x0066, 1, 1, 0, false, false, {}, nullptr);
    return multi;
}

// Packs graphics as a grid plane carries them, high byte first and without coordinates. A
// graphic's place in the list decides its cell, so an empty cell has to be written out as 0.
Bytes Grid(const std::vector<uint16_t>& graphics) {
    Bytes b;
    for (uint16_t graphic : graphics) TestSupport::Put16(b, graphic);
    return b;
}

class HouseDesign : public NetWorldTest::WorldPacketFixture {
protected:
    void SetUp() override {
        WorldPacketFixture::SetUp();
        InitMultiCache();
        AddMultiDefinition(kHouseMulti, FixtureMulti());
        // Stands at (1004, 1000, 0), the position the cached design must repeat later.
        ASSERT_NE(UpdateWorldObject(kHouse, kHouseMulti, 0, 1, 1004, 1000, 0, 0, 0, 0, 0, kWorldObjectKindMulti, 0),
                  nullptr);
    }
    void TearDown() override {
        FreeMultiCache();
        WorldPacketFixture::TearDown();
        ClearMultiDefinitions();
    }

    static std::vector<DesignEntry> Decode(const Bytes& packet) {
        ::HouseDesign design;
        EXPECT_TRUE(DecodeHouseDesign(TestSupport::View(packet), HouseBoundsOf(*FindObjBySerial(kHouse)), design));
        return design.components;
    }
};

struct DecodeCase {
    const char* what;
    Bytes packet;
    std::vector<DesignEntry> components;
};

TEST_F(HouseDesign, EachEncodingGivesItsComponents) {
    Bytes list;
    PutDesignEntry(list, 0x64, 1, -1, 0);
    PutDesignEntry(list, 0x65, -2, 3, 5);
    Bytes floor;  // kind 1: {graphic, x, y}
    TestSupport::Put16(floor, 0x70);
    floor.push_back(2);
    // 0xFE is the signed offset -2. The entry has no z of its own, so the plane's index supplies
    // it.
    floor.push_back(0xFE);
    Bytes walls;
    PutDesignEntry(walls, 0x80, 0, 1, 20);
    Bytes badKind = DesignPlane(5, 1, Grid({0x99}));
    // Grids fill column by column, y first. In the 3 by 3 rectangle, index 0 starts at (-1, -1)
    // with four cells a column: graphics 1 to 4 get y -1 to 2 and 5 opens column x 0. Index 1
    // starts at (0, 0) with two cells a column: 0x64 at (0, 0), 0 skips (0, 1), then 0x65 and 0x66
    // at (1, 0) and (1, 1).
    const DecodeCase cases[] = {
        {"a plain list; the last entry cut off after its graphic", HouseDesignPacket(0, 0, kHouse, 1, 2, kShortList),
         {kHouseEntry, {0x64, 0, 1, -1, 0}, {0x65, 0, 0, 0, 0}}},
        {"a plain list longer than the count: entries past c + 1 are dropped",
         HouseDesignPacket(0, 0, kHouse, 1, 1, kShortList), {kHouseEntry, {0x64, 0, 1, -1, 0}}},
        {"a plain list whose stated length runs past the packet", HouseDesignPacket(0, 0, kHouse, 1, 9, list, 900),
         {kHouseEntry, {0x64, 0, 1, -1, 0}, {0x65, 0, -2, 3, 5}}},
        {"a compressed list", HouseDesignPacket(1, 0, kHouse, 1, 2, TestSupport::CompressedListData(list)),
         {kHouseEntry, {0x64, 0, 1, -1, 0}, {0x65, 0, -2, 3, 5}}},
        {"encoding 2: component 0 alone", HouseDesignPacket(2, 0, kHouse, 1, 5, list), {kHouseEntry}},
        {"planes: a kind-1 floor of index 2 lies at z 27, a kind-0 plane keeps its own z",
         HouseDesignPacket(3, 0, kHouse, 1, 10, DesignPlanesData({DesignPlane(1, 2, floor), DesignPlane(0, 0, walls)})),
         {kHouseEntry, {0x70, 0, 2, -2, 27}, {0x80, 0, 0, 1, 20}}},
        {"planes: a grid of index 0 runs one row past the rectangle",
         HouseDesignPacket(3, 0, kHouse, 1, 10, DesignPlanesData({DesignPlane(2, 0, Grid({1, 2, 3, 4, 5}))})),
         {kHouseEntry, {1, 0, -1, -1, 0}, {2, 0, -1, 0, 0}, {3, 0, -1, 1, 0}, {4, 0, -1, 2, 0}, {5, 0, 0, -1, 0}}},
        {"planes: a grid of index 1 starts one in; a 0 leaves its cell empty",
         HouseDesignPacket(3, 0, kHouse, 1, 10, DesignPlanesData({DesignPlane(2, 1, Grid({0x64, 0, 0x65, 0x66}))})),
         {kHouseEntry, {0x64, 0, 0, 0, 7}, {0x65, 0, 1, 0, 7}, {0x66, 0, 1, 1, 7}}},
        {"planes: an unknown kind places nothing", HouseDesignPacket(3, 0, kHouse, 1, 10, DesignPlanesData({badKind})),
         {kHouseEntry}},
        {"planes: the capacity holds across planes",
         HouseDesignPacket(3, 0, kHouse, 1, 1, DesignPlanesData({DesignPlane(1, 2, floor), DesignPlane(0, 0, walls)})),
         {kHouseEntry, {0x70, 0, 2, -2, 27}}},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Decode(c.packet), c.components);
    }
}

TEST_F(HouseDesign, ServerLengthsAreBoundedByWhatArrived) {
    Bytes list;
    for (int i = 0; i < 20; ++i) PutDesignEntry(list, static_cast<uint16_t>(0x100 + i), 0, 0, 0);
    // Inflating stops at the stated inflated length: two entries of twenty.
    Bytes shortInflated = TestSupport::CompressedListData(list);
    // The first two bytes are the inflated length, high byte first. Ten bytes make two entries of
    // five bytes, and component 0 brings the result to 3.
    shortInflated[0] = 0;
    shortInflated[1] = 10;
    EXPECT_EQ(Decode(HouseDesignPacket(1, 0, kHouse, 1, 20, shortInflated)).size(), 3u);
    // A compressed length past the packet's end uses the bytes present.
    Bytes longCompressed = TestSupport::CompressedListData(list);
    longCompressed[2] = 0xFF;
    longCompressed[3] = 0xFF;
    EXPECT_EQ(Decode(HouseDesignPacket(1, 0, kHouse, 1, 20, longCompressed)).size(), 21u);
    // A plane cut off by the packet's end yields what inflated of it, and every cut is read safely.
    const Bytes planes = HouseDesignPacket(3, 0, kHouse, 1, 20, DesignPlanesData({DesignPlane(0, 0, list)}));
    // Starts at 3 because Close writes the length into the two bytes after the packet id. The
    // decoder may refuse a cut packet, so only accepted ones are checked. Empty bounds do here,
    // since a kind-0 plane carries its own coordinates.
    for (size_t cut = 3; cut < planes.size(); ++cut) {
        Bytes shortPacket(planes.begin(), planes.begin() + static_cast<std::ptrdiff_t>(cut));
        TestSupport::Close(shortPacket);
        ::HouseDesign design;
        if (DecodeHouseDesign(TestSupport::View(shortPacket), {}, design)) {
            EXPECT_LE(design.components.size(), 21u);
        }
    }
}

TEST_F(HouseDesign, PlaneHeadersAndLevels) {
    // 0x12 splits into kind 1 and index 2. The last byte holds the high four bits of both lengths:
    // 0x2 above 0x2C gives 0x22C = 556, and 0x1 above 0x10 gives 0x110 = 272.
    const uint8_t header[] = {0x12, 0x2C, 0x10, 0x21};
    const DesignPlaneHeader read = ReadDesignPlaneHeader(header);
    EXPECT_EQ(read.kind, 1);
    EXPECT_EQ(read.index, 2);
    EXPECT_EQ(read.inflatedLength, 556u);
    EXPECT_EQ(read.compressedLength, 272u);
    // Levels repeat after four indexes: 1 to 4 give 7, 27, 47 and 67, 5 to 8 give the same again,
    // while 0 and 9 fall outside and give 0.
    const int levels[][2] = {{1, 7}, {5, 7}, {2, 27}, {6, 27}, {3, 47}, {7, 47}, {4, 67}, {8, 67}, {0, 0}, {9, 0}};
    for (const auto& [index, z] : levels) EXPECT_EQ(PlaneLevelZ(index), z) << "index " << index;
}

TEST_F(HouseDesign, ADesignIsCachedAtTheFrontAppliedAndAcknowledged) {
    // An older revision of this house and a design of another house are cached first. A size still
    // at 2 afterwards shows that the packet replaced the old revision instead of adding to it.
    CachedDesign old;
    old.serial = kHouse;
    old.revision = 3;
    old.x = 1004;
    old.y = 1000;
    old.entries = {kHouseEntry};
    AddCachedDesign(old, false);
    CachedDesign other;
    other.serial = 0x40000999;
    AddCachedDesign(other, true);

    Dispatch(HouseDesignPacket(0, 1, kHouse, 4, 2, kShortList));

    const std::list<CachedDesign>& cache = GetDesignCache();
    ASSERT_EQ(cache.size(), 2u);
    const CachedDesign& stored = cache.front();
    EXPECT_EQ(stored.serial, kHouse);
    EXPECT_EQ(stored.revision, 4u);
    EXPECT_EQ(stored.x, 1004);
    EXPECT_EQ(stored.y, 1000);
    EXPECT_EQ(stored.z, 0);
    EXPECT_EQ(stored.entries, (std::vector<DesignEntry>{kHouseEntry, {0x64, 0, 1, -1, 0}, {0x65, 0, 0, 0, 0}}));
    // Applied: the house carries the design's two components.
    const CItem* house = FindObjBySerial(kHouse);
    ASSERT_NE(house->multiComponents, nullptr);
    EXPECT_EQ(CountComponents(*house->multiComponents), 2);
    // The answer: 0xD7 from the player, command 15, no arguments.
    ASSERT_EQ(packets_.packets.size(), 1u);
    // Length 10, the player's serial 0x00000ABC, command 0x000F, then a closing 0x0A.
    EXPECT_EQ(packets_.packets[0], (Bytes{0xD7, 0x00, 0x0A, 0x00, 0x00, 0x0A, 0xBC, 0x00, 0x0F, 0x0A}));
}

TEST_F(HouseDesign, UnknownHousesAndUnsetFlagsSendNothing) {
    // The second argument asks for the answer. Set for a serial not in the world, it brings
    // neither a cache entry nor a packet; unset for a known house, the design is cached in
    // silence.
    Dispatch(HouseDesignPacket(0, 1, 0x40000777, 4, 2, kShortList));
    EXPECT_TRUE(GetDesignCache().empty());
    Dispatch(HouseDesignPacket(0, 0, kHouse, 4, 2, kShortList));
    EXPECT_EQ(GetDesignCache().size(), 1u);
    EXPECT_TRUE(packets_.packets.empty());
    // The design tool is not on this house: it is left alone.
    EXPECT_EQ(CountCalls("CCustomHouseState::RefreshFloorView"), 0);
}

TEST_F(HouseDesign, AGridOnAHouseWithoutComponentsPlacesNothing) {
    // Created as a plain object rather than a multi, so its bounds offer a grid no cells. Decoding
    // still succeeds, with component 0 alone.
    ASSERT_NE(UpdateWorldObject(0x40000B0B, 0x0F00, 0, 1, 1001, 1001, 0, 0, 0, 0, 0, 0, 0), nullptr);
    const Bytes packet =
        HouseDesignPacket(3, 0, 0x40000B0B, 1, 10, DesignPlanesData({DesignPlane(2, 0, Grid({1, 2, 3}))}));
    ::HouseDesign design;
    ASSERT_TRUE(DecodeHouseDesign(TestSupport::View(packet), HouseBoundsOf(*FindObjBySerial(0x40000B0B)), design));
    EXPECT_EQ(design.components, std::vector<DesignEntry>{kHouseEntry});
}

}  // namespace
