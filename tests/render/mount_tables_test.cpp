// Tests of the mount and racial ability tables and the small operations that go with them.
#include "render/mount_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/packet_codec.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The two directions are separate lookups, so a round trip can change the graphic: 16027 and 16029
// both give body 192, yet 192 gives back 16038. Graphics 16019 and 1 pin the fallback body, 200.
TEST(MountTables, ItemToBodyAndBackFollowTheirListsNotEachOther) {
    struct Case {
        uint16_t graphic;
        int32_t body;
    };
    const Case cases[] = {{16016, 276}, {16027, 192}, {16029, 192}, {16031, 200}, {16045, 132},
                          {16069, 213}, {16090, 1424}, {16019, 200}, {1, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.graphic);
        EXPECT_EQ(MountItemToBody(c.graphic), c.body);
    }
    EXPECT_EQ(MountBodyToItem(200), 16031);
    EXPECT_EQ(MountBodyToItem(213), 16069);
    EXPECT_EQ(MountBodyToItem(1552), 16089);
    EXPECT_EQ(MountBodyToItem(192), 16038) << "a body the reverse list leaves out";
}

TEST(MountTables, MountBodiesAreTheListedBodiesAndBody200) {
    int count = 0;
    // The scan runs past 1552, the highest body expected below, so the total catches a body added
    // or dropped anywhere in that range, not just among the samples.
    for (int32_t body = 0; body < 2048; ++body)
        count += IsMountBody(body) ? 1 : 0;
    EXPECT_EQ(count, 63);
    for (const int32_t body : {114, 122, 132, 192, 200, 213, 1424, 1552}) EXPECT_TRUE(IsMountBody(body)) << body;
    for (const int32_t body : {113, 123, 189, 400, 1550}) EXPECT_FALSE(IsMountBody(body)) << body;
}

TEST(MountTables, MountItemGraphicsAndSlots) {
    int graphics = 0;
    int slots = 0;
    // The counter is an int because a uint16_t would wrap to 0 before reaching 0x10000 and the
    // loop would never end.
    for (int g = 0; g < 0x10000; ++g) {
        graphics += IsMountItemGraphic(static_cast<uint16_t>(g)) ? 1 : 0;
        slots += IsMountItem(static_cast<uint16_t>(g)) ? 1 : 0;
    }
    EXPECT_EQ(graphics, 64);
    EXPECT_EQ(slots, 41);
    for (const uint16_t g : {16016, 16090, 16031, 16062}) EXPECT_TRUE(IsMountItemGraphic(g)) << g;
    for (const uint16_t g : {16015, 16019, 16022, 16063, 16068, 16091}) EXPECT_FALSE(IsMountItemGraphic(g)) << g;
    // 16022 was just shown not to be a mount item graphic, so the two predicates must be asked
    // separately.
    EXPECT_TRUE(IsSpecialMountLayerItem(16022));
    EXPECT_FALSE(IsSpecialMountLayerItem(16021));

    EXPECT_EQ(MountItemSlot(16045), 0);
    EXPECT_EQ(MountItemSlot(16018), 18);
    EXPECT_EQ(MountItemSlot(16069), 19);
    EXPECT_EQ(MountItemSlot(16090), 40);
    // 16031 passes IsMountItemGraphic but has no slot, so -1 has to be handled before the result
    // is used as an index.
    EXPECT_EQ(MountItemSlot(16031), -1);
}

TEST(MountTables, AnimEntryOfAGraphicWithoutSlotIsSlotZeroAndLoadsOnce) {
    // Entries outlive a single test, so they are reset here to start unloaded and again at the
    // end.
    ResetMountAnimEntries();
    MountAnimEntry& none = GetMountAnimEntry(16031);
    // 16031 has slot -1 and shares the entry of 16045, which owns slot 0. The body read is
    // therefore 132, not the 200 that MountItemToBody gives for 16031.
    EXPECT_EQ(&none, &GetMountAnimEntry(16045));
    EXPECT_EQ(none.body, 132);
    EXPECT_EQ(none.loaded, 1);
    // Bodies the legacy files animate keep no tracks or sequence.
    EXPECT_EQ(none.sequence, nullptr);
    EXPECT_EQ(none.trackSet, nullptr);
    // Every slot's body is the one its graphic maps to.
    for (const uint16_t g : {16052, 16027, 16029, 16069, 16090})
        EXPECT_EQ(GetMountAnimEntry(g).body, MountItemToBody(g)) << g;
    ResetMountAnimEntries();
}

// ---- Racial abilities ----

class CaptureTarget : public PacketSendTarget {
public:
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t* bytes, uint32_t n) override {
        // Copies the bytes, so the checks don't depend on how long the sender's buffer lives.
        packets.emplace_back(bytes, bytes + n);
        return true;
    }
    std::vector<Bytes> packets;
};

class RacialAbilities : public ::testing::Test {
protected:
    // The race and the packet target are global. The target must be cleared because the test's
    // CaptureTarget is a local; doing it here also covers a test that an ASSERT ends early.
    void TearDown() override {
        SetRacialAbilityRace(1);
        SetMainPacketTarget(nullptr);
    }
};

TEST_F(RacialAbilities, RowsByRace) {
    struct Case {
        int32_t race;
        int32_t count;
        int32_t index;
        uint32_t name, description, icon;
    };
    // The numbers run on through all races in order. Race 2, index 5 is row 4 + 5 = 9, giving name
    // 1112183 + 9 = 1112192, description 1112198 + 9 = 1112207 and icon 24016 + 9 = 24025. Races 0
    // and 7 get the rows of race 1.
    const Case cases[] = {
        {1, 4, 0, 1112183, 1112198, 24016}, {2, 6, 5, 1112192, 1112207, 24025},
        {3, 5, 4, 1112197, 1112212, 24030}, {0, 4, 1, 1112184, 1112199, 24017},
        {7, 4, 3, 1112186, 1112201, 24019},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.race);
        SetRacialAbilityRace(c.race);
        EXPECT_EQ(GetRacialAbilityCount(), c.count);
        EXPECT_EQ(GetRacialAbilityNameCliloc(c.index), c.name);
        EXPECT_EQ(GetRacialAbilityDescriptionCliloc(c.index), c.description);
        EXPECT_EQ(GetRacialAbilityIcon(c.index), c.icon);
    }
}

TEST_F(RacialAbilities, NamesAreInvalidForAnUnknownRaceOrAnIndexOutsideTheCount) {
    // Unlike the count and the cliloc numbers, names don't fall back to race 1 for an unknown
    // race.
    SetRacialAbilityRace(0);
    EXPECT_STREQ(GetRacialAbilityName(0), "Invalid");
    for (const int32_t race : {1, 2, 3}) {
        SetRacialAbilityRace(race);
        for (int32_t i = 0; i < GetRacialAbilityCount(); ++i) {
            ASSERT_NE(GetRacialAbilityName(i), nullptr);
            EXPECT_STRNE(GetRacialAbilityName(i), "Invalid");
            // At most 31 characters, so a name and its terminator fit in 32 bytes.
            EXPECT_LT(std::strlen(GetRacialAbilityName(i)), 32u);
        }
        EXPECT_STREQ(GetRacialAbilityName(GetRacialAbilityCount()), "Invalid");
        EXPECT_STREQ(GetRacialAbilityName(-1), "Invalid");
    }
}

TEST_F(RacialAbilities, OnlyRaceThreesFirstAbilityIsActiveAndSendsItsRequest) {
    CaptureTarget capture;
    SetMainPacketTarget(&capture);
    for (const int32_t race : {1, 2}) {
        SetRacialAbilityRace(race);
        EXPECT_TRUE(IsRacialAbilityPassive(0));
        UseRacialActiveAbility(false);
    }
    SetRacialAbilityRace(3);
    EXPECT_FALSE(IsRacialAbilityPassive(0));
    EXPECT_TRUE(IsRacialAbilityPassive(1));
    UseRacialActiveAbility(true);
    // Covers three calls at once: the passive abilities of races 1 and 2, and the active one of
    // race 3 called with true.
    EXPECT_TRUE(capture.packets.empty());
    UseRacialActiveAbility(false);
    ASSERT_EQ(capture.packets.size(), 1u);
    // Bytes 1 and 2 hold the packet's whole length, high byte first: 0x000B is 11.
    EXPECT_EQ(capture.packets[0], (Bytes{0xBF, 0x00, 0x0B, 0x00, 0x32, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}));
}

// ---- The small operations ----

TEST(MountTableOperations, MatchKeyName) {
    EXPECT_EQ(MatchKeyName("PageUp", "pageup"), 0);
    EXPECT_EQ(MatchKeyName("F1", "f1"), 0);
    EXPECT_EQ(MatchKeyName("F1", "F12"), -1);
    // The result is match or no match, not an ordering: "Home" sorts after "Hime", yet the answer
    // is still -1.
    EXPECT_EQ(MatchKeyName("Home", "Hime"), -1);
    EXPECT_EQ(MatchKeyName(nullptr, "a"), -1);
    EXPECT_EQ(MatchKeyName("a", nullptr), -1);
    EXPECT_EQ(MatchKeyName("", ""), 0);
}

TEST(MountTableOperations, RegionRecords) {
    PacketRecord record;
    std::strcpy(record.name, "Britain");
    record.x = -10;
    record.y = 5;
    record.width = 20;
    record.height = 10;
    record.lowestZ = -5;
    record.highestZ = 5;
    // The box is half-open in x and y but closed in z: x from -10 to 9, y from 5 to 14, z from -5
    // to 5. Hence (9, 14, 5) is inside while x 10, y 15 and z 6 each fall out.
    const struct {
        int16_t x, y, z;
        bool inside;
    } points[] = {{-10, 5, -5, true}, {9, 14, 5, true}, {10, 5, 0, false}, {0, 15, 0, false}, {0, 5, 6, false}};
    for (const auto& p : points) {
        TilePoint3 point;
        // x goes in the low 16 bits and y in the high 16. The uint16_t cast keeps a negative x
        // from sign-extending over y: (-10, 5) packs to 0x0005FFF6.
        point.Set(static_cast<uint16_t>(p.x) | static_cast<uint32_t>(static_cast<uint16_t>(p.y)) << 16, p.z);
        EXPECT_EQ(RegionContainsPoint(record, point), p.inside) << p.x << "," << p.y << "," << p.z;
    }

    PacketRecordV3 v3;
    std::strcpy(v3.name, "Trinsic");
    v3.x = 1;
    v3.a = 2;
    v3.b = 3;
    v3.c = 4;
    v3.d = 5;
    v3.e = 6;
    PacketRecord copy;
    // Marker values, set before the V2 copy to show which fields it leaves alone; the V3 copy
    // later overwrites both.
    copy.c = 77;
    copy.e = 88;
    PacketRecordV2 v2;
    v2.a = 9;
    v2.b = 10;
    v2.d = 11;
    CopyPacketRecordFromV2(copy, v2);
    EXPECT_EQ(copy.a, 9);
    EXPECT_EQ(copy.c, 77) << "c and e keep what they held";
    EXPECT_EQ(copy.e, 88);
    CopyPacketRecordFromV3(copy, v3);
    EXPECT_STREQ(copy.name, "Trinsic");
    EXPECT_EQ(copy.x, 1);
    EXPECT_EQ(copy.c, 4);
    EXPECT_EQ(copy.e, 6);
    ClearPacketRecord(copy);
    EXPECT_EQ(copy.name[0], '\0');
    EXPECT_EQ(copy.e, 0);

    TilePoint3 a;
    TilePoint3 b;
    EXPECT_FALSE(a.Differs(b));
    b.z = 1;
    EXPECT_TRUE(a.Differs(b));
    b.Clear();
    EXPECT_FALSE(a.Differs(b));

    // An array rather than a pointer to a literal, since both functions edit the text in place.
    char text[] = "a b_c";
    EXPECT_EQ(SpacesToUnderscores(text), nullptr);
    EXPECT_STREQ(text, "a_b_c");
    UnderscoresToSpaces(text);
    // The round trip loses information: the underscore in the original "a b_c" comes back as a
    // space.
    EXPECT_STREQ(text, "a b c");
}

}  // namespace
