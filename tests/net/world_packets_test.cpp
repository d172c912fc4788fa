// Tests of the world packets: world objects, mobiles, containers, drags and flights, each handler reached
// through the dispatch table with a world in place, and the hostile records that must not harm it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/log.h"
#include "frame/boundary_wiring.h"
#include "gumps/desktop_layout.h"
#include "gumps/effect_gumps.h"
#include "gumps/gump.h"
#include "game_windows/radar_gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "net/handlers/container_handlers.h"
#include "net/handlers/mobile_handlers.h"
#include "net/net_options.h"
#include "render/light_level.h"
#include "server_windows/drag_gump.h"
#include "server_windows/journal.h"
#include "server_windows/shop_gump.h"
#include "support/test_support.h"
#include "support/world_list_check.h"
#include "world/container.h"
#include "world/corpse.h"
#include "world/drag_record.h"
#include "world/mobile.h"
#include "world/object_actions.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/walk_queue.h"
#include "world/world_boundary.h"
#include "world/world_objects.h"
#include "world/world_options.h"
#include "world/world_view.h"
#include "game_windows/status_bars.h"
#include "game_windows/status_gump.h"
#include "world_packet_fixture.h"

namespace {

using NetWorldTest::kPlayerSerial;
using TestSupport::Bytes;
using TestSupport::ContentFields;
using TestSupport::MobileFields;
using TestSupport::WorldItemFields;
using TestSupport::WorldObjectFields;
using TestSupport::WornFields;

// Tests OR a small number into this, so an item such as kItem | 0x201 cannot share a serial with a
// mobile such as 0x200 or with the player's 0xABC.
constexpr uint32_t kItem = 0x40000000;
// Makes a container only because SetUp gives its tile record the container flag; the graphic alone
// would not do it against zero tile data.
constexpr uint16_t kBagGraphic = 0x0E75;
// Its tile record stays zero, so objects made with it are neither containers nor anything else
// that a tile flag decides.
constexpr uint16_t kPlainGraphic = 0x0EED;

// Adds to the shared fixture a container graphic, two helpers that put a bag or a mobile next to
// the player, and the clean-up of the options and windows that these tests touch.
class WorldPackets : public NetWorldTest::WorldPacketFixture {
protected:
    // The flag goes on top of the zero tile data that the base set-up provides, so the base call
    // has to come first.
    void SetUp() override {
        WorldPacketFixture::SetUp();
        SetTile(kBagGraphic, kTileFlagContainer);
    }
    void TearDown() override {
        // Both options are globals; a test that turned one on would otherwise change the results
        // of the tests after it.
        NewerContainerArt = false;
        ShowIncomingNames = false;
        // Windows go before the world that owns their objects (a sell list opens a shop window).
        while (TopGumpList != nullptr) delete TopGumpList;
        // The base tear-down checks the world's lists, so it runs last, when no window refers to a
        // world object any more.
        WorldPacketFixture::TearDown();
    }

    /// A bag on the ground beside the player.
    static CContainer* Bag(uint32_t serial, int32_t x = 1001) {
        // Made by a direct call and not by a packet, so that a test of one handler does not depend
        // on another. The zero after the graphic is followed by amount 1, then x and y.
        CItem* bag = UpdateWorldObject(serial, kBagGraphic, 0, 1, x, 1000, 0, 0, 0, 0, 0, 0, 0);
        // EXPECT and not ASSERT, because gtest's ASSERT macros only work in functions that return
        // void.
        EXPECT_TRUE(bag != nullptr && bag->IsContainer());
        return static_cast<CContainer*>(bag);
    }
    /// A mobile beside the player, made by its incoming packet.
    static CMobile* Mobile(uint32_t serial, const std::vector<WornFields>& worn = {}, uint16_t x = 1002) {
        // Goes through the real 0x78 handler. Called again with a known serial it updates that
        // mobile instead of making a second one, which the mount and name tests rely on.
        MobileFields m;
        m.serial = serial;
        m.x = x;
        m.y = 1000;
        Dispatch(TestSupport::MobileIncomingPacket(0x78, m, worn));
        CItem* mobile = FindObjBySerial(serial);
        EXPECT_TRUE(mobile != nullptr && mobile->IsMobile());
        return static_cast<CMobile*>(mobile);
    }
};

// ---- World items and objects ----

struct WorldItemCase {
    const char* name;
    // The input: the fields the packet is built from. The members after it are the values expected
    // in the item.
    WorldItemFields fields;
    // For a field that the packet leaves out, the expected value is the default: amount 1, and 0
    // for increment, direction, hue and flags.
    uint16_t graphic, amount;
    int8_t increment;
    uint8_t direction;
    uint16_t hue;
    uint8_t flags;
};

// Each case sets one optional field on an otherwise bare record, so a handler that reads a field
// whose bit is not set, or skips one that is, shifts the later fields and fails on them.
TEST_F(WorldPackets, AWorldItemReadsOnlyTheFieldsItsFlagBitsAnnounce) {
    // The part common to all cases. Each takes its own serial, 1 to 8, so no case finds the item
    // that an earlier one left in the world.
    const auto fields = [](uint32_t serial) {
        WorldItemFields f;
        f.serial = kItem | serial;
        f.graphic = kPlainGraphic;
        f.x = 1001;
        f.y = 1002;
        f.z = 5;
        return f;
    };
    std::vector<WorldItemCase> cases;
    cases.push_back({"no flag bits", fields(1), kPlainGraphic, 1, 0, 0, 0, 0});
    // Starting from a fresh record each time drops the optional field of the case before.
    WorldItemFields f = fields(2);
    f.amount = 50;
    cases.push_back({"amount", f, kPlainGraphic, 50, 0, 0, 0, 0});
    f = fields(3);
    f.increment = 3;
    cases.push_back({"increment", f, kPlainGraphic, 1, 3, 0, 0, 0});
    f = fields(4);
    f.direction = 2;
    cases.push_back({"direction", f, kPlainGraphic, 1, 0, 2, 0, 0});
    f = fields(5);
    f.hue = 0x0481;
    cases.push_back({"hue", f, kPlainGraphic, 1, 0, 0, 0x0481, 0});
    f = fields(6);
    f.flags = 0x20;
    cases.push_back({"flags", f, kPlainGraphic, 1, 0, 0, 0, 0x20});
    f = fields(7);
    f.amount = 7;
    f.increment = 1;
    f.direction = 5;
    // The hue is expected back as 0x8022, with its high bit still set.
    f.hue = 0x8022;
    f.flags = 0x80;
    cases.push_back({"every field", f, kPlainGraphic, 7, 1, 5, 0x8022, 0x80});
    f = fields(8);
    // The item is expected with graphic 1, which is 0x4001 less 0x4000.
    f.graphic = 0x4001;
    cases.push_back({"graphic 0x4001", f, 1, 1, 0, 0, 0, 0});
    for (const WorldItemCase& c : cases) {
        SCOPED_TRACE(c.name);
        Dispatch(TestSupport::WorldItemPacket(c.fields));
        const CItem* item = FindObjBySerial(c.fields.serial);
        // ASSERT, since the checks below dereference the item; a null here ends the whole test and
        // not just this case.
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->IsMobile());
        EXPECT_EQ(item->graphic, c.graphic);
        EXPECT_EQ(item->amount, c.amount);
        EXPECT_EQ(item->increment, c.increment);
        EXPECT_EQ(item->direction, c.direction);
        EXPECT_EQ(item->hue, c.hue);
        EXPECT_EQ(item->statusFlags, c.flags);
        EXPECT_EQ(item->x, 1001);
        EXPECT_EQ(item->y, 1002);
        EXPECT_EQ(item->z, 5);
        EXPECT_EQ(item->createdAsItem, 0);
    }
}

// Sends the player's serial through two different packets: the first must leave the player
// untouched, the second must reach it.
TEST_F(WorldPackets, TheWorldItemOfThePlayerIsIgnoredWhileTheWorldObjectIsPassedOn) {
    WorldItemFields item;
    item.serial = kPlayerSerial;
    item.graphic = 400;
    item.x = 1005;
    item.y = 1005;
    Dispatch(TestSupport::WorldItemPacket(item));
    // The packet names (1005, 1005) and graphic 400; no queued step and a graphic of 0 show that
    // neither was taken.
    EXPECT_EQ(g_player->queuedSteps, 0);
    EXPECT_EQ(g_player->graphic, 0);

    WorldObjectFields object;
    object.serial = kPlayerSerial;
    object.graphic = 400;
    // One tile east of the player's (1000, 1000), so the move fits in a single step.
    object.x = 1001;
    object.y = 1000;
    Dispatch(TestSupport::WorldObjectPacket(object));
    EXPECT_EQ(g_player->queuedSteps, 1) << "the player's record became a step";
    EXPECT_EQ(g_player->graphic, 400);
}

TEST_F(WorldPackets, AWorldObjectTooShortForItsLastWordTakesZeroForIt) {
    WorldObjectFields f;
    f.serial = kItem | 9;
    f.graphic = kPlainGraphic;
    f.x = 1000;
    f.y = 1001;
    // Set to 1 so that the 0 expected in holdFlag can only come from the cut. With 0 here the test
    // would pass even if the word were read.
    f.finalWord = 1;
    Bytes packet = TestSupport::WorldObjectPacket(f);
    // Drops the final word and leaves everything before it, so the object must still be made.
    packet.resize(24);
    Dispatch(packet);
    const CItem* item = FindObjBySerial(kItem | 9);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->holdFlag, 0);
}

// Sends the same 0xD2 bytes first for another mobile, which takes graphic, step and notoriety, and
// then for the player, which takes the flags alone.
TEST_F(WorldPackets, AnObjectUpdateSetsNotorietyAndTheStatusAloneOfThePlayer) {
    CMobile* mobile = Mobile(0x123);
    // The offsets matter because bytes are patched below: serial at 1 to 4, graphic at 5, x at 7,
    // y at 9, direction at 12, hue at 13, flags at 15 and notoriety at 16. Zeros then fill the
    // packet up to 25 bytes.
    Bytes update = {0xD2};
    TestSupport::Put32(update, 0x123);
    TestSupport::Put16(update, 401);
    TestSupport::Put16(update, 1002);
    TestSupport::Put16(update, 1001);
    update.insert(update.end(), {0, 2});
    TestSupport::Put16(update, 0);
    update.insert(update.end(), {0, 5});
    update.resize(25, 0);
    Dispatch(update);
    EXPECT_EQ(mobile->notoriety, 5);
    EXPECT_EQ(mobile->graphic, 401);
    // The helper put the mobile at (1002, 1000) and the packet says (1002, 1001), which is one
    // step.
    EXPECT_EQ(mobile->queuedSteps, 1);

    // The player's status bar is refreshed when the flags change (it then binds to the player again).
    auto* bar = static_cast<CStatusGump*>(CreateStatusGump(g_player));
    CGump::Attach(bar, nullptr);
    // Overwrites the serial in place with 0x00000ABC, the player's, and then the flags byte with
    // 0x40. Graphic 401 and x 1002 stay in the packet.
    update[1] = 0;
    update[2] = 0;
    update[3] = 0x0A;
    update[4] = 0xBC;
    update[15] = 0x40;
    // The two rounds send identical bytes. Only the first changes the flags, so only the first may
    // refresh the bar.
    for (const bool changed : {true, false}) {
        SCOPED_TRACE(changed ? "changed flags" : "the same flags again");
        // Cleared before each packet, so that a 1 afterwards can only come from a refresh by this
        // packet.
        bar->bound = 0;
        Dispatch(update);
        EXPECT_EQ(g_player->statusFlags, 0x40);
        // Follows from the flags byte 0x40, in the second round as well.
        EXPECT_EQ(g_player->warMode, 1);
        EXPECT_EQ(g_player->graphic, 0) << "the player takes nothing but the flags";
        EXPECT_EQ(g_player->x, 1000);
        EXPECT_EQ(bar->bound, changed ? 1 : 0);
    }
}

TEST_F(WorldPackets, CorpseEquipmentStopsAtLayerZeroOrAfterFortyEntries) {
    CItem* corpse = UpdateWorldObject(kItem | 0x50, 0x2006, 0, 400, 1001, 1001, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(corpse, nullptr);
    // The cast on the next line is only valid for a corpse, so the test stops here if graphic
    // 0x2006 did not make one.
    ASSERT_TRUE(corpse->IsCorpse());
    // A reference into the corpse, so it shows what each later packet writes.
    const auto& table = static_cast<CCorpse*>(corpse)->equipment;

    // Fills layers 1 to 4. Later packets add to the table and do not clear it, which the last
    // check of the test shows: layer 1 still holds 11.
    Dispatch(TestSupport::CorpseEquipmentPacket(kItem | 0x50, {{1, 11}, {2, 12}, {3, 13}, {4, 14}}, false));
    Dispatch(TestSupport::CorpseEquipmentPacket(kItem | 0x50, {{5, 21}, {6, 22}, {7, 23}, {0, 0}, {8, 24}},
                                                false));
    EXPECT_EQ(table[7], 23u);
    EXPECT_EQ(table[8], 0u) << "read past the terminator";

    // Forty-one entries without a terminator: the forty-first is not read.
    std::vector<std::pair<uint8_t, uint32_t>> many;
    // The layers run from 9 to 18 four times over and a later entry overwrites an earlier one. The
    // last, i = 39, puts serial 139 on layer 9 + 9 = 18.
    for (int i = 0; i < 40; ++i)
        many.push_back({static_cast<uint8_t>(9 + i % 10), static_cast<uint32_t>(100 + i)});
    // The only entry for layer 20, so that slot stays 0 exactly when reading stops after forty
    // entries.
    many.push_back({20, 999});
    Dispatch(TestSupport::CorpseEquipmentPacket(kItem | 0x50, many, false));
    EXPECT_EQ(table[18], 139u);
    EXPECT_EQ(table[20], 0u);
    // Layers outside the corpse's table are passed over.
    Dispatch(TestSupport::CorpseEquipmentPacket(kItem | 0x50, {{26, 7}, {255, 8}, {25, 9}}, true));
    // Layer 25 comes after two bad layers in the list, so a bad layer skips its own entry and does
    // not end the reading.
    EXPECT_EQ(table[25], 9u);
    EXPECT_EQ(table[1], 11u);
}

int g_radarRebuilds = 0;

// Walks through a row of levels and checks after each one both the stored level and how often the
// radar was rebuilt.
TEST_F(WorldPackets, GlobalLightSetsTheLevelIgnoringLevelsAbove30AndRepeats) {
    ResetLightLevels();
    GetWorldBoundary().rebuildRadar.StandIn([] { ++g_radarRebuilds; });
    g_radarRebuilds = 0;
    // The rebuild counts add up. The first 16 makes one; the repeat, 31 and 255 add none and leave
    // 16 stored; 30, the highest level accepted, makes the second and 0 the third.
    const struct {
        uint8_t level;
        int32_t stored;
        int rebuilds;
    } steps[] = {{16, 16, 1}, {16, 16, 1}, {31, 16, 1}, {255, 16, 1}, {30, 30, 2}, {0, 0, 3}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.level);
        Dispatch(TestSupport::GlobalLightPacket(step.level));
        EXPECT_EQ(GetGlobalLightLevel(), step.stored);
        EXPECT_EQ(g_radarRebuilds, step.rebuilds);
    }
    // The boundary is shared by all tests, so the counter is taken off again.
    GetWorldBoundary().rebuildRadar.StandIn(nullptr);
}

TEST_F(WorldPackets, PersonalLightMovesThePersonalLevelByItsDifferenceAndStaysInRange) {
    ResetLightLevels();
    // A value different from every personal level below, so that a packet acting on the wrong
    // level would show in the check for 10.
    SetGlobalLightLevel(10);
    Dispatch(TestSupport::PersonalLightPacket(kPlayerSerial, 5));
    // After the reset the difference is the whole value: 0 + (5 - 0) = 5.
    EXPECT_EQ(GetPersonalLightLevel(), 5);
    Dispatch(TestSupport::PersonalLightPacket(kPlayerSerial, 2));
    EXPECT_EQ(GetPersonalLightLevel(), 2) << "5 then 2 lowers the light by 3";
    Dispatch(TestSupport::PersonalLightPacket(kPlayerSerial, 30));
    // The difference from the last value is added: 2 + (30 - 2) = 30.
    EXPECT_EQ(GetPersonalLightLevel(), 30);
    Dispatch(TestSupport::PersonalLightPacket(kPlayerSerial, -100));
    // The difference is -100 - 30 = -130, and 30 - 130 = -100 is held at the lower bound 0.
    EXPECT_EQ(GetPersonalLightLevel(), 0);
    EXPECT_EQ(GetGlobalLightLevel(), 10) << "the global level is the world's alone";
    // The player keeps the value as it was sent, outside the range; only the light level made from
    // it is bounded.
    EXPECT_EQ(g_player->personalLight, -100);
    Dispatch(TestSupport::PersonalLightPacket(0x123, 9));  // not the player
    EXPECT_EQ(g_player->personalLight, -100);
}

// The name plate's part is tested with the plates (tests/game_windows); the pick field's with the options
// window's player pick (tests/frontend).

// ---- Mobiles ----

TEST_F(WorldPackets, IncomingMobilesWearTheirEquipmentWithHuesByTheirForm) {
    // One record serves three mobiles: only the serial changes between the packets, and all three
    // may stand on the same tile.
    MobileFields m;
    m.serial = 0x200;
    m.x = 1003;
    m.y = 1000;
    // The 0x78 form, with one item that has a hue and one that has none, so a hue read for the
    // wrong entry would shift the entries after it.
    Dispatch(TestSupport::MobileIncomingPacket(
        0x78, m, {{kItem | 0x201, 0x1517, 5, 0x0021}, {kItem | 0x202, 0x0E75, 21, 0}}));
    CMobile* old = static_cast<CMobile*>(FindObjBySerial(0x200));
    ASSERT_NE(old, nullptr);
    ASSERT_NE(old->equipment[5], nullptr);
    EXPECT_EQ(old->equipment[5]->hue, 0x0021);
    // Wearing ties both ways: the wearer's table points to the item and the item's parent points
    // back.
    EXPECT_EQ(old->equipment[5]->parent, old);
    ASSERT_NE(old->equipment[21], nullptr);
    EXPECT_TRUE(old->equipment[21]->IsContainer()) << "a container graphic makes a container";

    m.serial = 0x300;
    // The same arrangement in the 0xD3 form; graphic and hue must come out as they do for 0x78.
    Dispatch(TestSupport::MobileIncomingPacket(
        0xD3, m, {{kItem | 0x301, 0x1517, 5, 0x0022}, {kItem | 0x302, 0x1F03, 22, 0}}));
    CMobile* fresh = static_cast<CMobile*>(FindObjBySerial(0x300));
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(fresh->equipment[5], nullptr);
    EXPECT_EQ(fresh->equipment[5]->graphic, 0x1517) << "the hue bit is cleared";
    EXPECT_EQ(fresh->equipment[5]->hue, 0x0022);
    ASSERT_NE(fresh->equipment[22], nullptr);
    EXPECT_EQ(fresh->equipment[22]->hue, 0);

    // A list that starts with serial 0 equips nothing.
    m.serial = 0x400;
    Dispatch(TestSupport::MobileIncomingPacket(0x78, m, {}));
    const CMobile* bare = static_cast<CMobile*>(FindObjBySerial(0x400));
    ASSERT_NE(bare, nullptr);
    // Checks every slot, since an entry read from the end of an empty list could land on any
    // layer.
    for (const CItem* worn : bare->equipment)
        EXPECT_EQ(worn, nullptr);
}

// The mount's graphic decides between the two flags: 16031 sets mounted and 16022 sets
// silentMount, and each clears the other.
TEST_F(WorldPackets, ARiderWearsItsMountOnLayer25) {
    CMobile* rider = Mobile(0x500, {{kItem | 0x501, 16031, 25, 0}});
    ASSERT_NE(rider->equipment[25], nullptr);
    EXPECT_EQ(rider->mounted, 1);
    EXPECT_EQ(rider->silentMount, 0);
    // The same serial again, so this updates the rider already held in the pointer and swaps the
    // item on layer 25.
    Mobile(0x500, {{kItem | 0x502, 16022, 25, 0}});
    EXPECT_EQ(rider->mounted, 0);
    EXPECT_EQ(rider->silentMount, 1);
    EXPECT_EQ(rider->equipment[25]->serial, kItem | 0x502);
    const CItem* former = FindObjBySerial(kItem | 0x501);
    // The former mount is still found by its serial: being replaced takes it off the rider but
    // does not remove it from the world.
    ASSERT_NE(former, nullptr);
    EXPECT_EQ(former->parent, nullptr) << "the former mount was taken off";
}

// The first half sends the player's serial in the two mobile packets, which may change its looks
// but not its place; the second half uses 0x20, the packet that does move it.
TEST_F(WorldPackets, MovesAndIncomingPacketsNeverMoveThePlayer) {
    MobileFields m;
    m.serial = kPlayerSerial;
    m.body = 401;
    m.x = 1010;
    m.y = 1011;
    m.direction = 4;
    m.hue = 0x0033;
    Dispatch(TestSupport::MobileMovingPacket(m));
    Dispatch(TestSupport::MobileIncomingPacket(0x78, m, {}));
    EXPECT_EQ(g_player->x, 1000);
    EXPECT_EQ(g_player->y, 1000);
    EXPECT_EQ(g_player->direction, 0);
    EXPECT_EQ(g_player->queuedSteps, 0);
    // Graphic and hue are taken from these packets, while place, direction and the step queue are
    // not.
    EXPECT_EQ(g_player->graphic, 401);
    EXPECT_EQ(g_player->hue, 0x0033);

    // 0x20 for another serial does nothing; for the player it moves it and the view.
    Dispatch(TestSupport::PlayerUpdatePacket(0x999, 402, 0, 0, 1020, 1020, 2, 0));
    EXPECT_EQ(g_player->x, 1000);
    EXPECT_EQ(g_player->y, 1000);
    // A walk blocked by a resync with steps queued: the update clears all of it.
    GetWalkQueue().walkBlocked = 1;
    GetWalkQueue().resyncSent = 1;
    GetWalkQueue().count = 2;
    // Puts the player at once on the new tile, four east and six south, without queueing steps.
    Dispatch(TestSupport::PlayerUpdatePacket(kPlayerSerial, 402, 0x0044, 0, 1004, 1006, 0x82, 3));
    EXPECT_EQ(g_player->x, 1004);
    EXPECT_EQ(g_player->y, 1006);
    EXPECT_EQ(g_player->z, 3);
    // 0x82 arrives and 2 is stored: the high bit is not part of the player's direction.
    EXPECT_EQ(g_player->direction, 2);
    EXPECT_EQ(g_player->graphic, 402);
    EXPECT_EQ(g_player->hue, 0x0044);
    // The view must follow the player, or the world would still be centred on the old tile.
    EXPECT_EQ(GetViewCentreX(), 1004);
    EXPECT_EQ(GetWalkQueue().walkBlocked, 0);
    EXPECT_EQ(GetWalkQueue().resyncSent, 0);
    EXPECT_EQ(GetWalkQueue().count, 0);
}

TEST_F(WorldPackets, MovingMobilesQueueStepsAndUnknownSerialsAreIgnored) {
    // Stands at (1002, 1000), so the move to 1003 below is one step.
    CMobile* mobile = Mobile(0x600);
    MobileFields m;
    m.serial = 0x600;
    m.x = 1003;
    m.y = 1000;
    m.direction = 0x82;
    m.notoriety = 6;
    Dispatch(TestSupport::MobileMovingPacket(m));
    EXPECT_EQ(mobile->queuedSteps, 1);
    // The queue keeps the byte as it came, high bit included, unlike the player's direction after
    // a 0x20 packet.
    EXPECT_EQ(mobile->stepQueue[0].direction, 0x82);
    EXPECT_EQ(mobile->notoriety, 6);
    m.serial = 0x601;
    Dispatch(TestSupport::MobileMovingPacket(m));
    // A moving packet does not make a mobile; only mobiles that are already known take it.
    EXPECT_EQ(FindObjBySerial(0x601), nullptr);
}

TEST_F(WorldPackets, NewMobilesAreAskedForTheirNamesWhenTheOptionIsOn) {
    ShowIncomingNames = true;
    Mobile(0x700);
    // ASSERT, because the next line reads the first packet.
    ASSERT_EQ(packets_.packets.size(), 1u);
    // The request is the id 0x09 followed by the serial 0x00000700, high byte first.
    EXPECT_EQ(packets_.packets[0], (Bytes{0x09, 0, 0, 0x07, 0}));
    Mobile(0x700);  // known now
    // The flag 0x80 is what differs here: the mobile is new and the option is on, yet no request
    // goes out and the count stays 1.
    MobileFields hidden;
    hidden.serial = 0x701;
    hidden.x = 1001;
    hidden.y = 1001;
    hidden.flags = 0x80;
    Dispatch(TestSupport::MobileIncomingPacket(0xD3, hidden, {}));
    EXPECT_EQ(packets_.packets.size(), 1u);
}

// A mobile that leaves takes its labels' records along; when it comes back they show again over it, and
// the journal, which has their lines since they first appeared, gets none again.
TEST_F(WorldPackets, AMobileThatComesBackShowsItsKeptLabelWithoutASecondJournalLine) {
    // Connects the overhead texts for as long as this object lives, here until the test ends.
    const TestSupport::WiredBoundaries wired{WireOverheadTexts};
    // Empties the journal, so that the list compared below holds only the lines of this test.
    InitJournal();
    const uint32_t serial = 0x900;
    Mobile(serial);
    // The speech is built by hand: after the fixed fields comes the name, padded to 30 bytes, then
    // the text and a closing zero.
    Bytes speech = {0x1C, 0, 0};
    TestSupport::Put32(speech, serial);
    TestSupport::Put16(speech, 0x190);
    speech.push_back(0);  // said
    TestSupport::Put16(speech, 52);
    TestSupport::Put16(speech, 3);
    TestSupport::PutText(speech, "Orla", 30);
    for (const char c : std::string("hello")) speech.push_back(static_cast<uint8_t>(c));
    speech.push_back(0);
    Dispatch(TestSupport::Close(speech));
    // Removes serial 0x00000900 from the world.
    Dispatch({0x1D, 0, 0, 0x09, 0x00});
    ASSERT_EQ(FindObjBySerial(serial), nullptr);
    // The label outlives its mobile: it waits among the pending texts until the serial appears
    // again.
    EXPECT_EQ(GetPendingOverheadTextCount(), 1u);
    CMobile* back = Mobile(serial);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->overheadTexts, nullptr) << "the label shows again";
    // The waiting record was handed over and not copied, so a third appearance could not show it
    // from here.
    EXPECT_EQ(GetPendingOverheadTextCount(), 0u);
    std::vector<std::string> lines;
    for (const JournalEntry* entry = GetJournal().head; entry != nullptr; entry = entry->next)
        lines.emplace_back(entry->text.narrow);
    // Compares the whole list, so both a missing line and a repeated one fail.
    EXPECT_EQ(lines, (std::vector<std::string>{"Orla: hello"}));
    EXPECT_FALSE(JournalMuted) << "the switch is as it was";
    // Leaves an empty journal to the tests that follow.
    InitJournal();
}

// Passes one item from a mobile to the player and back, to show which graphic it has at each stop.
TEST_F(WorldPackets, AWornItemGoesOnItsWearerAndOnlyOnAMobile) {
    CMobile* mobile = Mobile(0x800);
    // The serial is new, so the packet makes the item as well as putting it on.
    Dispatch(TestSupport::WornItemPacket(kItem | 0x801, 0x1517, 0, 5, 0x800, 0x0021));
    ASSERT_NE(mobile->equipment[5], nullptr);
    EXPECT_EQ(mobile->equipment[5]->hue, 0x0021);
    // The player's known item takes the graphic it is sent with; another wearer's keeps its own.
    Dispatch(TestSupport::WornItemPacket(kItem | 0x801, 0x1518, 1, 6, kPlayerSerial, 0));
    // Equipping it elsewhere takes it off the first wearer; otherwise two tables would point to
    // one object.
    EXPECT_EQ(mobile->equipment[5], nullptr);
    ASSERT_NE(g_player->equipment[6], nullptr);
    EXPECT_EQ(g_player->equipment[6]->graphic, 0x1518);
    Dispatch(TestSupport::WornItemPacket(kItem | 0x801, 0x1519, 0, 5, 0x800, 0));
    // The packet said 0x1519, but the item keeps the 0x1518 it took while the player wore it.
    EXPECT_EQ(mobile->equipment[5]->graphic, 0x1518);
    // A bag is no wearer.
    Bag(kItem | 0x802);
    Dispatch(TestSupport::WornItemPacket(kItem | 0x803, 0x1517, 0, 5, kItem | 0x802, 0));
    // The item is not made at all, so no object without a place is left behind.
    EXPECT_EQ(FindObjBySerial(kItem | 0x803), nullptr);
}

// Sends three batches with the same multi and tells by the x of the other objects which records
// were processed.
TEST_F(WorldPackets, ABatchWithAnUnchangedLoadedMultiRefreshesOnlyWhatIsMissing) {
    // Answers yes only for graphic 0x64 with hue 0, so the later change to hue 5 makes the multi
    // count as not loaded.
    GetWorldBoundary().isMultiLoadedAs.StandIn([](const CItem&, uint16_t multi, uint16_t hue) {
        return multi == 0x64 && hue == 0;
    });
    WorldObjectFields multi;
    // Kind 2 marks the record as a multi; the other records keep the default kind.
    multi.kind = 2;
    multi.serial = kItem | 0x900;
    multi.graphic = 0x64;
    multi.x = 1001;
    multi.y = 1001;
    WorldObjectFields known;
    known.serial = kItem | 0x901;
    known.graphic = kPlainGraphic;
    known.x = 1002;
    known.y = 1002;
    WorldObjectFields missing = known;
    missing.serial = kItem | 0x902;
    Dispatch(TestSupport::WorldObjectBatchPacket({multi, known}));
    ASSERT_NE(FindObjBySerial(kItem | 0x901), nullptr);
    // The graphic 0x64 does not end up in the object, whose own graphic is 1.
    EXPECT_EQ(FindObjBySerial(kItem | 0x900)->graphic, 1);

    // The same multi, loaded and unchanged: the known object keeps its place, the missing one comes.
    known.x = 1003;
    missing.x = 1004;
    Dispatch(TestSupport::WorldObjectBatchPacket({multi, known, missing}));
    // The packet said 1003. The old 1002 shows that the record of an object already present was
    // skipped.
    EXPECT_EQ(FindObjBySerial(kItem | 0x901)->x, 1002);
    ASSERT_NE(FindObjBySerial(kItem | 0x902), nullptr);
    EXPECT_EQ(FindObjBySerial(kItem | 0x902)->x, 1004);
    // A changed hue processes everything.
    multi.hue = 5;
    Dispatch(TestSupport::WorldObjectBatchPacket({multi, known}));
    EXPECT_EQ(FindObjBySerial(kItem | 0x901)->x, 1003);
    // The player's own record is a player update.
    WorldObjectFields self;
    self.serial = kPlayerSerial;
    self.graphic = 400;
    self.x = 1005;
    self.y = 1006;
    Dispatch(TestSupport::WorldObjectBatchPacket({self}));
    EXPECT_EQ(g_player->x, 1005);
    // Here the player is placed at once, whereas a world object packet of its own turns the same
    // kind of record into a step.
    EXPECT_EQ(g_player->queuedSteps, 0);
}

TEST_F(WorldPackets, ASellListOpensTheVendorsWindowWithAliasesApplied) {
    // Art ids of items start at 0x4000 here, so this maps 0x0F00 to 0x0F01 and leaves the axe's
    // 0x0F10 alone.
    GetWorldBoundary().artAlias.StandIn([](uint32_t id, uint32_t* target) {
        if (id != 0x4000 + 0x0F00) return false;
        *target = 0x4000 + 0x0F01;
        return true;
    });
    // Answers the same hue for every id, so the axe's hue of 7 also shows that a hue sent with the
    // record is kept.
    GetWorldBoundary().artAliasHue.StandIn([](uint32_t) -> uint16_t { return 0x0055; });
    // The list needs its vendor in the world; the last part of the test sends one for a vendor
    // that is not.
    Mobile(0xA00);
    Dispatch(TestSupport::SellListPacket(
        0xA00, {{kItem | 1, 0x0F00, 0, 2, 10, "dagger", {}}, {kItem | 2, 0x0F10, 7, 1, 5, "axe", {}}}));
    std::vector<CShopGump*> shops = OpenShopWindows();
    ASSERT_EQ(shops.size(), 1u);
    EXPECT_EQ(shops[0]->VendorSerial(), 0xA00u);
    ASSERT_EQ(shops[0]->Records().size(), 2u);
    EXPECT_EQ(shops[0]->Records()[0].name, "dagger");
    EXPECT_EQ(shops[0]->Records()[0].graphic, 0x0F01) << "the alias";
    EXPECT_EQ(shops[0]->Records()[0].hue, 0x0055) << "the alias's hue for a record without one";
    EXPECT_EQ(shops[0]->Records()[1].hue, 7);
    // A second list replaces the first window.
    Dispatch(TestSupport::SellListPacket(0xA00, {{kItem | 1, 0x0F00, 0, 2, 10, "dagger", {}}}));
    // Asked for again, because the pointers from the first call are to a window that has been
    // replaced.
    shops = OpenShopWindows();
    ASSERT_EQ(shops.size(), 1u);
    // One record and not three: the second list starts afresh and does not add to the first.
    EXPECT_EQ(shops[0]->Records().size(), 1u);
    // No window for a vendor that is not in the world, a vendor of 0 or an empty list.
    Dispatch(TestSupport::SellListPacket(0xA01, {{kItem | 1, 0x0F00, 0, 2, 10, "dagger", {}}}));
    Dispatch(TestSupport::SellListPacket(0, {{kItem | 1, 0x0F00, 0, 2, 10, "dagger", {}}}));
    Dispatch(TestSupport::SellListPacket(0xA00, {}));
    // Still one window: these lists neither open a new one nor close the one for 0xA00.
    EXPECT_EQ(OpenShopWindows().size(), 1u);
}

// ---- Containers ----

TEST_F(WorldPackets, ContainerContentsEmptyTheContainerFirstAndACountOfZeroChangesNothing) {
    // The bag first gets one item, then an empty list, then a list of two.
    CContainer* bag = Bag(kItem | 0xB00);
    Dispatch(
        TestSupport::ItemIntoContainerPacket({kItem | 0xB01, kPlainGraphic, 0, 3, 40, 50, kItem | 0xB00, 0}));
    ASSERT_EQ(bag->CountContents(), 1);
    EXPECT_EQ(bag->firstContent->x, 40);
    EXPECT_EQ(bag->firstContent->amount, 3);
    // An empty list has no record and so names no container that could be emptied.
    Dispatch(TestSupport::ContainerContentsPacket({}, 0));
    EXPECT_EQ(bag->CountContents(), 1);
    Dispatch(
        TestSupport::ContainerContentsPacket({{kItem | 0xB02, kPlainGraphic, 0, 1, 1, 1, kItem | 0xB00, 0},
                                              {kItem | 0xB03, kPlainGraphic, 0, 1, 2, 2, kItem | 0xB00, 0}}));
    // Two and not one: the bag is emptied once for the packet, before its first record, and not
    // again for each record.
    EXPECT_EQ(bag->CountContents(), 2);
    // Emptying removes the old content from the world, not just from the bag.
    EXPECT_EQ(FindObjBySerial(kItem | 0xB01), nullptr);
    // The mode is a global that the packet's handling must leave switched off.
    EXPECT_FALSE(g_containerContentMode);
}

// One row: the kind of object, the option and the art sent, then the windows expected.
struct OpenGumpCase {
    const char* name;
    bool container;
    bool newerArt;
    uint16_t art;
    int opens;         // calls of OpenGumpByArtId that open a standard window
    int containers;    // container windows opened
    int64_t shownArt;  // the art shown, when opened
};

/// The paperdoll's maker, recorded: the mobile's serial.
CGump* RecordPaperdoll(CObj* object, int32_t, int32_t) {
    // Returning null leaves no window in the top list, which is why the test adds these recorded
    // calls to the gumps it counts.
    ReportCall("OpenPaperdoll", {object != nullptr ? GetDrawItemSerial(*object) : 0});
    return nullptr;
}

int CountTopGumps() {
    int n = 0;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
        ++n;
    return n;
}

// The loop relies on a deleted gump taking itself out of the list; otherwise the head would never
// become null.
void DestroyTopGumps() {
    while (TopGumpList != nullptr)
        delete TopGumpList;
}

TEST_F(WorldPackets, OpenGumpChoosesTheArtByObjectAndOption) {
    GetGumpBoundary().createPaperdollGump.StandIn(RecordPaperdoll);
    // For a container the option may change the art (62 becomes 1769) or leave it (75). For other
    // objects the art is shown as sent, and 60 opens nothing.
    const OpenGumpCase cases[] = {
        {"container, plain art", true, false, 62, 0, 1, 62},
        {"container, newer art replaces 62", true, true, 62, 0, 1, 1769},
        {"newer art keeps 75", true, true, 75, 0, 1, 75},
        {"newer art replaces 40276", true, true, 40276, 0, 1, 40285},
        {"non-container, art 60", false, false, 60, 0, 0, 0},
        {"non-container, art 500", false, false, 500, 1, 0, 500},
        {"non-container, art 501 with the option", false, true, 501, 1, 0, 501},
        {"art 10 opens plainly, twice: never as a container window", true, false, 10, 2, 0, 10},
    };
    uint32_t serial = kItem | 0xC00;
    for (const OpenGumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        Calls().clear();
        NewerContainerArt = c.newerArt;
        // A new serial for each case, so that neither the object nor a window of an earlier case
        // counts.
        ++serial;
        if (c.container)
            Bag(serial);
        else
            UpdateWorldObject(serial, kPlainGraphic, 0, 1, 1001, 1001, 0, 0, 0, 0, 0, 0, 0);
        // Compared with the count after the packet, so only windows opened by this case are
        // counted.
        const int before = CountTopGumps();
        Dispatch(TestSupport::OpenGumpPacket(serial, c.art));
        EXPECT_EQ(CountTopGumps() - before + CountCalls("OpenPaperdoll"), c.opens);
        EXPECT_EQ(CountCalls("OpenContainerGump"), c.containers);
        // A container window is recorded with its serial and final art, so its choice is read from
        // the call; any other window is checked on the list, where the newest is at the head.
        if (c.containers > 0) {
            EXPECT_EQ(LastCall("OpenContainerGump")->args, (std::vector<int64_t>{serial, c.shownArt}));
        } else if (CountTopGumps() > before) {
            EXPECT_EQ(TopGumpList->artId, c.shownArt);
            EXPECT_FALSE(TopGumpList->IsContainerGump()) << "the container option";
        }
        DestroyTopGumps();
    }
    // Without an object: the standard gump alone, and nothing is taken from the reopen queue.
    Calls().clear();
    // No object has this serial, so the window opens without an owner.
    Dispatch(TestSupport::OpenGumpPacket(0xFFFFFFFF, 0));
    ASSERT_EQ(CountTopGumps(), 1);
    EXPECT_EQ(TopGumpList->owner, nullptr);
    EXPECT_TRUE(IsContainerReopenQueueDone());
    DestroyTopGumps();
    // A spellbook window for an unknown serial opens nothing; the radar art opens the map for serial 1
    // and closes it for serial 0.
    Calls().clear();
    // The radar needs its real maker here, since the test looks for the window itself and not for
    // a recorded call.
    GetGumpBoundary().createRadarGump.StandIn(CreateRadarGump);
    Dispatch(TestSupport::OpenGumpPacket(kItem | 0xCFF, 0xFFFF));
    Dispatch(TestSupport::OpenGumpPacket(1, 5010));
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
        EXPECT_FALSE(gump->IsSpellBookGump()) << "no spellbook window for an unknown serial";
    EXPECT_NE(GetRadarGump(), nullptr);
    Dispatch(TestSupport::OpenGumpPacket(0, 5010));
    EXPECT_EQ(GetRadarGump(), nullptr);
    GetGumpBoundary().createRadarGump.StandIn(nullptr);
    GetGumpBoundary().createPaperdollGump.StandIn(nullptr);
}

// Needs no world: the choice depends on the art and the option alone.
TEST(ContainerArt, TheNewerArtReplacesItsTenIds) {
    const std::pair<uint16_t, uint16_t> replaced[] = {{62, 1769},  {68, 40163},   {72, 1768}, {73, 40159},
                                                      {74, 40157}, {77, 1770},    {78, 1766}, {79, 1765},
                                                      {81, 1767},  {40276, 40285}};
    for (const auto& [art, newer] : replaced) {
        EXPECT_EQ(ContainerArtForOption(art, true), newer) << art;
        EXPECT_EQ(ContainerArtForOption(art, false), art) << art;
    }
    // 75, 76 and 80 lie between replaced ids, so replacing by range instead of by exact id would
    // fail here.
    for (uint16_t art : {60, 75, 76, 80, 500, 0xFFFF})
        EXPECT_EQ(ContainerArtForOption(art, true), art);
}

// ---- Drags ----

struct RejectCase {
    uint8_t reason;
    bool restored;
    const char* text;  // null: no line
};

TEST_F(WorldPackets, ARefusedPickUpRestoresTheItemAndSaysWhyByReason) {
    // Reasons 5 and 7 show no line but differ in the item: 5 does not bring it back and 7 does.
    const RejectCase cases[] = {
        {0, true, "You can not pick that up."},
        {1, true, "That is too far away."},
        {2, true, "That is out of sight."},
        {3, true, "That item does not belong to you.  You'll have to steal it."},
        {4, true, "You are already holding an item."},
        {5, false, nullptr},
        {7, true, nullptr},
    };
    uint32_t serial = kItem | 0xD00;
    for (const RejectCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reason));
        Calls().clear();
        g_dragRecord = DragRecord();
        g_dragRecord.active = true;
        // A new serial for each case, or an item restored by the case before would be found for
        // reason 5.
        g_dragRecord.serial = ++serial;
        g_dragRecord.graphic = kPlainGraphic;
        g_dragRecord.amount = 4;
        // This is 0x8000 plus 3000. The item comes back with 0x8001: the high bit is kept and the
        // rest becomes 1.
        g_dragRecord.hue = 0x8BB8;
        g_dragRecord.x = 1002;
        g_dragRecord.y = 1003;
        g_dragRecord.z = 2;
        g_dragPending = true;
        // Made after the record is filled, because it is the picture of the item that the record
        // describes.
        CreateDragGump();
        ASSERT_NE(GetDragGump(), nullptr);
        Dispatch({0x27, c.reason});
        const CItem* item = FindObjBySerial(serial);
        // Covers both outcomes; the fields are checked only where the item was restored.
        EXPECT_EQ(item != nullptr, c.restored);
        if (item != nullptr) {
            EXPECT_EQ(item->x, 1002);
            EXPECT_EQ(item->z, 2);
            EXPECT_EQ(item->hue, 0x8001);
            EXPECT_EQ(item->amount, 4);
        }
        // From here on the checks hold for every reason, including the one that does not restore:
        // the drag is over in any case.
        EXPECT_FALSE(g_dragPending);
        EXPECT_EQ(GetDragGump(), nullptr) << "the picture of the carried item goes";
        EXPECT_FALSE(IsHoldingObject());
        const std::vector<std::string> lines = SystemLines();
        if (c.text == nullptr) {
            EXPECT_TRUE(lines.empty());
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], c.text);
        }
    }
}

// The record says where the item came from; the test covers a container, a wearer, and an item
// that the server has already sent again.
TEST_F(WorldPackets, ARefusedPickUpGoesBackIntoItsContainerOrOntoItsWearer) {
    CContainer* bag = Bag(kItem | 0xE00);
    CMobile* mobile = Mobile(0xE01);
    // A fresh record before each part, so that no flag of the previous drag, such as inContainer,
    // is still set.
    g_dragRecord = DragRecord();
    g_dragRecord.active = true;
    g_dragRecord.serial = kItem | 0xE02;
    g_dragRecord.graphic = kPlainGraphic;
    g_dragRecord.inContainer = true;
    g_dragRecord.containerSerial = kItem | 0xE00;
    // Inside a container this is the position in its window, not a tile; it comes back as 33.
    g_dragRecord.x = 33;
    Dispatch({0x27, 0});
    ASSERT_EQ(bag->CountContents(), 1);
    EXPECT_EQ(bag->firstContent->x, 33);

    g_dragRecord = DragRecord();
    g_dragRecord.active = true;
    g_dragRecord.serial = kItem | 0xE03;
    g_dragRecord.graphic = 0x1517;
    g_dragRecord.worn = true;
    g_dragRecord.wearerSerial = 0xE01;
    g_dragRecord.layer = 5;
    Dispatch({0x27, 1});
    ASSERT_NE(mobile->equipment[5], nullptr);
    EXPECT_EQ(mobile->equipment[5]->serial, kItem | 0xE03);

    // Sent again while in hand: the server's copy stays the only object of the serial.
    g_dragRecord = DragRecord();
    g_dragRecord.active = true;
    g_dragRecord.serial = kItem | 0xE04;
    g_dragRecord.graphic = kPlainGraphic;
    g_dragRecord.inContainer = true;
    g_dragRecord.containerSerial = kItem | 0xE00;
    // The copy has the bag graphic and the record the plain one, so the two could be told apart.
    CItem* resent = AddObjectToContainer(kItem | 0xE04, kBagGraphic, 0, 1, 50, 50, kItem | 0xE00, 0);
    ASSERT_NE(resent, nullptr);
    Dispatch({0x27, 0});
    // Compares pointers: an object remade from the record would have the right serial but would
    // not be this one.
    EXPECT_EQ(FindObjBySerial(kItem | 0xE04), resent);
    // The first part's item and the copy that was sent again; the refusal added nothing.
    EXPECT_EQ(bag->CountContents(), 2);
}

// Two packets end a drag, 0x29 without data and 0x28 with four more bytes, and both must clear the
// flag.
TEST_F(WorldPackets, DragEndsClearThePendingFlag) {
    g_dragPending = true;
    Dispatch({0x29});
    EXPECT_FALSE(g_dragPending);
    g_dragPending = true;
    Dispatch({0x28, 0, 1, 0, 2});
    EXPECT_FALSE(g_dragPending);
}

// ---- Flights ----

struct FlightCase {
    const char* name;
    uint32_t source;
    uint16_t sx;
    uint32_t target;
    uint16_t tx;
    // Names the kind of flight by its ends; the test reads from it which ends should have a
    // mobile.
    const char* expected;  // null: no flight
};

TEST_F(WorldPackets, AnItemFlightTakesTheFirstOfItsFourRules) {
    // The mobiles stand where the cases say they do, at x 1002 and 1004.
    Mobile(0xF01, {}, 1002);
    Mobile(0xF02, {}, 1004);
    // An end with a known mobile uses it and any other end uses its place. No flight starts when
    // neither the mobile nor the place differs between the ends.
    const FlightCase cases[] = {
        {"two mobiles apart", 0xF01, 1002, 0xF02, 1004, "CreateMissileMobileToMobile"},
        {"a mobile to another place", 0xF01, 1002, 0, 1006, "CreateMissileMobileToPos"},
        {"an item as source counts as none", kItem | 5, 1001, 0xF02, 1004, "CreateMissilePosToMobile"},
        {"places only", 0, 1001, 0, 1007, "CreateMissilePosToPos"},
        {"one mobile at both ends and both places", 0xF01, 1002, 0xF01, 1002, nullptr},
        {"the same place without mobiles", 0, 1001, 0, 1001, nullptr},
    };
    for (const FlightCase& c : cases) {
        SCOPED_TRACE(c.name);
        Calls().clear();
        Dispatch(TestSupport::ItemFlightPacket(0x0F51, c.source, c.sx, 1000, 0, c.target, c.tx, 1000, 0));
        // Counts missiles only, so other windows on the list would not disturb the result.
        int flights = 0;
        for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
            flights += gump->IsMissileGump() ? 1 : 0;
        EXPECT_EQ(flights, c.expected != nullptr ? 1 : 0);
        if (c.expected != nullptr && flights == 1) {
            // The flight's ends name the mobiles its creator took.
            const CMissileGump* missile = AsMissile(TopGumpList);
            ASSERT_NE(missile, nullptr);
            const std::string name = c.expected;
            // MissileMobileTo occurs only in names whose source is a mobile, and ToMobile only in
            // those whose target is one. CreateMissilePosToMobile, for example, expects no source
            // mobile and a target mobile.
            EXPECT_EQ(missile->source.mobile != 0, name.find("MissileMobileTo") != std::string::npos);
            EXPECT_EQ(missile->target.mobile != 0, name.find("ToMobile") != std::string::npos);
        }
        // Clears the flight, so the next case counts from none.
        DestroyTopGumps();
    }
}

// ---- Hostile records ----

TEST_F(WorldPackets, LayersOutsideTheEquipmentTableAreIgnored) {
    CMobile* mobile = Mobile(0x1100, {{kItem | 0x1101, 0x1517, 30, 0}, {kItem | 0x1102, 0x1517, 255, 0}});
    Dispatch(TestSupport::MobileIncomingPacket(0xD3, {0x1100, 400, 1002, 1000},
                                               {{kItem | 0x1103, 0x1517, 31, 5}}));
    Dispatch(TestSupport::WornItemPacket(kItem | 0x1104, 0x1517, 0, 200, 0x1100, 0));
    g_dragRecord = DragRecord();
    g_dragRecord.active = true;
    g_dragRecord.serial = kItem | 0x1105;
    g_dragRecord.graphic = 0x1517;
    g_dragRecord.worn = true;
    g_dragRecord.wearerSerial = 0x1100;
    // This layer comes from the drag record and not from the packet, so the restoring code has to
    // check it too.
    g_dragRecord.layer = 40;
    Dispatch({0x27, 0});
    for (const CItem* worn : mobile->equipment)
        EXPECT_EQ(worn, nullptr);
    // Ignoring means that the items are not made at all, not merely left off the wearer.
    for (uint32_t s : {0x1101u, 0x1102u, 0x1103u, 0x1104u, 0x1105u})
        EXPECT_EQ(FindObjBySerial(kItem | s), nullptr);
    EXPECT_STREQ(LogInternal::LastPrefix(), "warning: ");
}

// Parents must form a tree that ends at the world. Each record here would close a ring or move the
// player into an object, and must change nothing.
TEST_F(WorldPackets, RecordsNamingTheirOwnContainerWearerOrThePlayerAreDropped) {
    // The chest lies on the ground and the pouch inside it, which gives a holder two levels up to
    // misuse.
    CContainer* chest = Bag(kItem | 0x1200);
    Dispatch(
        TestSupport::ItemIntoContainerPacket({kItem | 0x1201, kBagGraphic, 0, 1, 5, 5, kItem | 0x1200, 0}));
    auto* pouch = static_cast<CContainer*>(FindObjBySerial(kItem | 0x1201));
    ASSERT_NE(pouch, nullptr);
    ASSERT_EQ(pouch->parent, chest);
    // The container itself, its holder and the player as content.
    Dispatch(
        TestSupport::ItemIntoContainerPacket({kItem | 0x1201, kPlainGraphic, 0, 1, 5, 5, kItem | 0x1201, 0}));
    // Puts the chest into its own pouch; accepted, each would be the other's parent and a walk up
    // the parents would not end.
    Dispatch(
        TestSupport::ItemIntoContainerPacket({kItem | 0x1200, kPlainGraphic, 0, 1, 5, 5, kItem | 0x1201, 0}));
    Dispatch(TestSupport::ContainerContentsPacket(
        {{kPlayerSerial, kPlainGraphic, 0, 1, 5, 5, kItem | 0x1201, 0}}));
    // Comparing pointers shows that the objects are the same ones and were not removed and made
    // again.
    EXPECT_EQ(FindObjBySerial(kItem | 0x1200), chest);
    EXPECT_EQ(FindObjBySerial(kItem | 0x1201), pouch);
    EXPECT_EQ(g_player->parent, nullptr);
    EXPECT_STREQ(LogInternal::LastPrefix(), "warning: ");

    // A mobile inside a bag, wearing the bag or itself or the player.
    Dispatch(TestSupport::ItemIntoContainerPacket({0x1202, 400, 0, 1, 5, 5, kItem | 0x1201, 0}));
    CItem* held = FindObjBySerial(0x1202);
    ASSERT_NE(held, nullptr);
    ASSERT_TRUE(held->IsMobile());
    // The pouch holds this mobile, so wearing it would close a ring through a wearer instead of a
    // container.
    Dispatch(TestSupport::WornItemPacket(kItem | 0x1201, kBagGraphic, 0, 21, 0x1202, 0));
    Dispatch(TestSupport::WornItemPacket(0x1202, 400, 0, 22, 0x1202, 0));
    Dispatch(TestSupport::WornItemPacket(kPlayerSerial, 400, 0, 23, 0x1202, 0));
    // The same two records, itself and the player, as entries of an equipment list on a mobile
    // that is new.
    Dispatch(TestSupport::MobileIncomingPacket(0x78, {0x1203, 400, 1002, 1000},
                                               {{0x1203, 400, 24, 0}, {kPlayerSerial, 400, 25, 0}}));
    EXPECT_EQ(pouch->parent, chest);
    EXPECT_EQ(held->parent, pouch);
    EXPECT_EQ(g_player->parent, nullptr);
    // The player must also still be in the world's own lists, not just without a parent.
    EXPECT_TRUE(g_player->IsInWorld());
    const CMobile* other = static_cast<CMobile*>(FindObjBySerial(0x1203));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->equipment[24], nullptr);
    EXPECT_EQ(other->equipment[25], nullptr);
}

TEST_F(WorldPackets, ListsStopAtThePacketsEndWhateverTheirCounts) {
    // A batch keeps at most 1024 records.
    std::vector<WorldObjectFields> records;
    // Spreads 1100 objects over x and y 995 to 1004 (1099 / 110 = 9), at most five tiles from the
    // player and inside the update range of 18. A missing one is therefore due to the limit and
    // not to distance.
    for (uint32_t i = 0; i < 1100; ++i) {
        WorldObjectFields f;
        f.serial = kItem | (0x2000 + i);
        f.graphic = kPlainGraphic;
        f.x = static_cast<uint16_t>(995 + i % 10);
        f.y = static_cast<uint16_t>(995 + i / 110);
        records.push_back(f);
    }
    Dispatch(TestSupport::WorldObjectBatchPacket(records));
    // With serials counted from 0x2000, index 1023 is the 1024th and last record kept.
    EXPECT_NE(FindObjBySerial(kItem | (0x2000 + 1023)), nullptr);
    EXPECT_EQ(FindObjBySerial(kItem | (0x2000 + 1024)), nullptr);
    // Counts larger than what came.
    CContainer* bag = Bag(kItem | 0x1300);
    // Claims 500 records and carries one; the one that came is still used.
    Dispatch(TestSupport::ContainerContentsPacket(
        {{kItem | 0x1301, kPlainGraphic, 0, 1, 1, 1, kItem | 0x1300, 0}}, 500));
    EXPECT_EQ(bag->CountContents(), 1);
    // Has no check of its own; the list check in the tear-down covers it.
    Dispatch(TestSupport::WorldObjectBatchPacket({records[0]}, 60000));
    Mobile(0x1302);
    // The name claims 200 bytes and has five, and the packet claims ten lines and has one, so both
    // limits are tested together.
    TestSupport::SellFields line{kItem | 9, 0x0F00, 0, 1, 1, "short", 200};
    Dispatch(TestSupport::SellListPacket(0x1302, {line}, 10));
    const std::vector<CShopGump*> shops = OpenShopWindows();
    ASSERT_EQ(shops.size(), 1u);
    ASSERT_EQ(shops[0]->Records().size(), 1u);
    EXPECT_EQ(shops[0]->Records()[0].name, "short") << "the name is as long as its bytes";
}

// Reason 0 restores the item when its old place exists; here that place leaves first.
TEST_F(WorldPackets, ARefusedPickUpWhoseWearerOrContainerLeftIsNotRestored) {
    CContainer* bag = Bag(kItem | 0x1400);
    CMobile* mobile = Mobile(0x1401);
    for (bool worn : {false, true}) {
        SCOPED_TRACE(worn ? "wearer gone" : "container gone");
        Calls().clear();
        g_dragRecord = DragRecord();
        g_dragRecord.active = true;
        g_dragRecord.serial = kItem | 0x1402;
        g_dragRecord.graphic = kPlainGraphic;
        // Both serials are filled in each round, and the two flags alone say which of them counts.
        g_dragRecord.worn = worn;
        g_dragRecord.wearerSerial = 0x1401;
        g_dragRecord.layer = 5;
        g_dragRecord.inContainer = !worn;
        g_dragRecord.containerSerial = kItem | 0x1400;
        g_dragPending = true;
        g_dragInProgress = true;
        // Each round releases its own object once, before the refusal arrives, so the record's
        // serial leads nowhere.
        if (worn)
            mobile->Release();
        else
            bag->Release();
        Dispatch({0x27, 0});
        // The item is not put on the ground instead; it waits for the server to send it again.
        EXPECT_EQ(FindObjBySerial(kItem | 0x1402), nullptr);
        EXPECT_EQ(GetDragGump(), nullptr) << "the picture of the carried item goes";
        EXPECT_FALSE(IsHoldingObject());
        EXPECT_FALSE(g_dragPending);
    }
}

// ---- Truncation ----

TEST_F(WorldPackets, EveryTruncationOfEachPacketLeavesTheWorldWhole) {
    // The bag, the mobile and its worn item are what the packets below refer to, so the cuts reach
    // the code that changes existing objects.
    Bag(kItem | 0x1500);
    Mobile(0x1501, {{kItem | 0x1502, 0x1517, 5, 0}});
    WorldItemFields item;
    item.serial = kItem | 0x1503;
    item.graphic = kPlainGraphic;
    item.x = 1001;
    item.y = 1001;
    item.amount = 2;
    item.hue = 5;
    WorldObjectFields object;
    object.serial = kItem | 0x1504;
    object.graphic = kPlainGraphic;
    object.x = 1000;
    object.y = 1002;
    const std::vector<Bytes> packets = {
        TestSupport::WorldItemPacket(item),
        TestSupport::WorldObjectPacket(object),
        TestSupport::WorldObjectBatchPacket({object, object}),
        TestSupport::ItemIntoContainerPacket({kItem | 0x1505, kPlainGraphic, 0, 1, 1, 1, kItem | 0x1500, 0}),
        TestSupport::ContainerContentsPacket(
            {{kItem | 0x1506, kPlainGraphic, 0, 1, 1, 1, kItem | 0x1500, 0}}),
        TestSupport::MobileIncomingPacket(0x78, {0x1501, 400, 1002, 1000}, {{kItem | 0x1507, 0x1517, 6, 3}}),
        TestSupport::MobileIncomingPacket(0xD3, {0x1508, 400, 1002, 1001}, {{kItem | 0x1509, 0x1517, 6, 3}}),
        TestSupport::MobileMovingPacket({0x1501, 400, 1003, 1000}),
        TestSupport::WornItemPacket(kItem | 0x150A, 0x1517, 0, 7, 0x1501, 0),
        TestSupport::PlayerUpdatePacket(kPlayerSerial, 400, 0, 0, 1000, 1000, 0, 0),
        TestSupport::CorpseEquipmentPacket(kItem | 0x1500, {{1, 2}}, true),
        TestSupport::PersonalLightPacket(kPlayerSerial, 3),
        TestSupport::OpenGumpPacket(kItem | 0x1500, 62),
        TestSupport::ItemFlightPacket(0x0F51, 0x1501, 1002, 1000, 0, 0, 1005, 1000, 0),
        TestSupport::SellListPacket(0x1501, {{kItem | 9, 0x0F00, 0, 1, 1, "knife", {}}}),
        TestSupport::LoginConfirmPacket(kPlayerSerial, 400, 1000, 1000, 0, 0),
        {0x27, 1},
    };
    for (const Bytes& packet : packets) {
        // Starts at 1 because the id is needed to find the handler, and stops before the full
        // size, since only cut packets are meant. The two-byte 0x27 thus gives one cut.
        for (size_t length = 1; length < packet.size(); ++length) {
            SCOPED_TRACE(testing::Message() << "id " << int{packet[0]} << " cut to " << length);
            // A copy with exactly this many bytes, so that a memory checker can notice a read
            // beyond them.
            Bytes cut(packet.begin(), packet.begin() + static_cast<std::ptrdiff_t>(length));
            Dispatch(cut);
            // Checked after each cut and not at the end, so the trace names the packet and length
            // that did the damage. The world is not reset between cuts, so later ones work on what
            // earlier ones left.
            ASSERT_EQ(TestSupport::CheckWorldLists(), "");
        }
    }
}

}  // namespace
