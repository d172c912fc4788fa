// The target system over a clean world: filing by category, the list order and refreshes, the selections,
// the distance, and the last target lost and re-acquired with its markers.
#include "game_windows/target_system.h"

#include <gtest/gtest.h>

#include <vector>

#include "game_windows/game_window_boundary.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "world/facet_map.h"
#include "support/party_table.h"
#include "game_windows/target_macro_actions.h"
#include "game_windows/target_markers.h"
#include "gumps/gump_manager.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_objects.h"
#include "world/world_options.h"
#include "world_fixture.h"

namespace {

constexpr uint32_t kA = 0x0101;
constexpr uint32_t kB = 0x0102;
constexpr uint32_t kC = 0x0103;
constexpr int32_t kPlayerX = 1000;
constexpr int32_t kPlayerY = 1000;

std::vector<uint32_t> g_followers;
const std::vector<uint32_t>& Followers() { return g_followers; }

std::vector<uint32_t> Serials(int32_t category) {
    std::vector<uint32_t> out;
    for (const TargetEntry& entry : GetTargetList(category)) out.push_back(entry.serial);
    return out;
}

class TargetSystem : public WorldTest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        ResetTargetSystem();
        g_followers.clear();
        GetGameWindowBoundary().followerSerials.StandIn(Followers);
        // The view centred on the player, as the walking code places it.
        const int32_t width = GetMapState().mapWidth;
        ViewCorner.x = (kPlayerX + width - kPlayerY) * 22 - GetGameViewHalfWidth() + 1;
        ViewCorner.y = (kPlayerX + kPlayerY) * 22 - GetGameViewHalfHeight() + 23;
    }
    void TearDown() override {
        ResetTargetSystem();
        while (TopGumpList != nullptr) delete TopGumpList;
        for (int slot = 0; slot < 10; ++slot) SetPartyMemberForTests(slot, 0, "");
        GetGameWindowBoundary().followerSerials.Reset();
        ViewCorner = WorldPoint{};
        WorldFixture::TearDown();
    }
    static CMobile* Mobile(uint32_t serial, int32_t dx, int32_t dy, int32_t notoriety = 1) {
        CItem* object = UpdateWorldObject(serial, 400, 0, 0, kPlayerX + dx, kPlayerY + dy, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_TRUE(object != nullptr && object->IsMobile());
        auto* mobile = static_cast<CMobile*>(object);
        mobile->notoriety = notoriety;
        return mobile;
    }
};

TEST_F(TargetSystem, ListsKeepInsertionOrderAndSelectionsFollowTheRules) {
    // Filed A (3), B (3), C (1): C first, then A before B (equal distances keep the filing order).
    CMobile* a = Mobile(kA, 3, 0);
    CMobile* b = Mobile(kB, 0, 3);
    Mobile(kC, 1, 0);
    for (uint32_t serial : {kA, kB, kC}) RefileTargetObject(FindObjBySerial(serial));
    EXPECT_EQ(Serials(4), (std::vector<uint32_t>{kC, kA, kB}));
    // B walks next to the player: its distance changes in place, and nearest finds it.
    b->x = kPlayerX;
    b->y = kPlayerY;
    RefileTargetObject(b);
    EXPECT_EQ(Serials(4), (std::vector<uint32_t>{kC, kA, kB}));
    ASSERT_NE(SelectNearestTarget(4), nullptr);
    EXPECT_EQ(SelectNearestTarget(4)->serial, kB);
    EXPECT_EQ(GetSelectedTargetSlot(4), nullptr) << "nearest does not select";

    struct Step {
        const char* what;
        bool next;
        bool result;
        uint32_t selected;
    };
    const Step steps[] = {
        {"previous without a selection takes the first", false, true, kC},
        {"next", true, true, kA},
        {"next", true, true, kB},
        {"next wraps to the first", true, true, kC},
        {"previous wraps to the last", false, true, kB},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(step.next ? SelectNextTarget(4) : SelectPreviousTarget(4), step.result);
        ASSERT_NE(GetSelectedTargetSlot(4), nullptr);
        EXPECT_EQ(GetSelectedTargetSlot(4)->serial, step.selected);
    }
    // A selection whose entry went is dropped; the first entry is selected again.
    RemoveFromTargetLists(kB, 4);
    EXPECT_EQ(GetSelectedTargetSlot(4), nullptr);
    EXPECT_TRUE(SelectNextTarget(4));
    EXPECT_EQ(GetSelectedTargetSlot(4)->serial, kC);
    // One entry: next and previous report false and keep the selection; an empty list selects nothing.
    RemoveFromTargetLists(kA, 4);
    EXPECT_FALSE(SelectNextTarget(4));
    EXPECT_FALSE(SelectPreviousTarget(4));
    EXPECT_EQ(GetSelectedTargetSlot(4)->serial, kC);
    RemoveFromTargetLists(kC, 4);
    EXPECT_FALSE(SelectNextTarget(4));
    EXPECT_EQ(SelectNearestTarget(4), nullptr);
    EXPECT_FALSE(SelectNextTarget(-1));
    (void)a;
}

TEST_F(TargetSystem, CategoriesFileHostilesPartyFollowersAndLooseItemsOnly) {
    CMobile* partyFoe = Mobile(kA, 2, 0, 6);
    SetPartyMemberForTests(0, kA, "Ally");
    CMobile* murderousPet = Mobile(kB, 0, 2, 6);
    g_followers = {kB};
    CMobile* foe = Mobile(kC, 1, 1, 5);
    SetTile(0x0E75, kTileFlagContainer);
    CItem* pack = UpdateWorldObject(0x40000010, 0x0E75, 0, 1, kPlayerX + 1, kPlayerY, 0, 0, 0, 0x20, 0, 0, 0);
    ASSERT_NE(pack, nullptr);
    CItem* inside = AddObjectToContainer(0x40000011, 0x0F00, 0, 1, 10, 10, pack->serial, 0);
    ASSERT_NE(inside, nullptr);
    pack->statusFlags = 0x20;
    for (CObj* object : std::vector<CObj*>{partyFoe, murderousPet, foe, pack, inside})
        RefileTargetObject(object);
    EXPECT_EQ(GetTargetCategory(static_cast<const CObj*>(partyFoe)), 1);
    EXPECT_EQ(Serials(0), (std::vector<uint32_t>{kC}));
    EXPECT_EQ(Serials(1), (std::vector<uint32_t>{kA}));
    EXPECT_EQ(Serials(2), (std::vector<uint32_t>{kB}));
    EXPECT_EQ(Serials(3), (std::vector<uint32_t>{0x40000010U})) << "the contained item is never an object target";
    EXPECT_EQ(Serials(4).size(), 3U);
    EXPECT_EQ(GetTargetCategory(static_cast<const CObj*>(nullptr)), -1);
    EXPECT_EQ(GetTargetCategory(static_cast<const CObj*>(g_player)), 4);
}

TEST_F(TargetSystem, DistanceIsTheTruncatedStraightLine) {
    EXPECT_EQ(TileDistanceToPlayer(Mobile(kA, 3, 4)), 5);
    EXPECT_EQ(TileDistanceToPlayer(Mobile(kB, 2, 2)), 2);
    EXPECT_EQ(TileDistanceToPlayer(g_player), 0);
    EXPECT_EQ(TileDistanceToPlayer(nullptr), -1);
}

TEST_F(TargetSystem, AnObjectIsFiledWhileItsTileAnchorLiesInTheViewBothEdgesIncluded) {
    // The view corner puts the mobile's tile anchor at (ax, ay) for z 0: the anchor is 20 pixels below the
    // tile's top and climbs 4 pixels for each step of z.
    const int32_t w = GetGameViewWidth();
    const int32_t h = GetGameViewHeight();
    struct Case {
        const char* what;
        int32_t ax, ay, z;
        bool filed;
    } const cases[] = {
        {"on the top left corner", 0, 0, 0, true},
        {"a pixel left of the view", -1, 0, 0, false},
        {"a pixel above the view", 0, -1, 0, false},
        {"on the bottom right corner", w, h, 0, true},
        {"a pixel right of the view", w + 1, h, 0, false},
        {"a pixel below the view", w, h + 1, 0, false},
        {"a step of z up brings it back from below", 0, h + 4, 1, true},
        {"a step of z down takes it out at the bottom", 0, h, -1, false},
    };
    CMobile* mobile = Mobile(kA, 3, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mobile->z = static_cast<int16_t>(c.z);
        ViewCorner.x = (mobile->x + FacetExtent - mobile->y) * 22 - c.ax;
        ViewCorner.y = (mobile->x + mobile->y) * 22 + 20 - c.ay;
        RefileTargetObject(mobile);
        EXPECT_EQ(Serials(4), c.filed ? std::vector<uint32_t>{kA} : std::vector<uint32_t>{});
    }
}

TEST_F(TargetSystem, ALostTargetBecomesTheLastAndIsReacquiredWhenFiledAgain) {
    CMobile* orla = Mobile(kA, 2, 0, 1);
    RefileTargetObject(orla);
    SelectTargetObject(orla);
    EXPECT_EQ(CurrentTargetSerial(), kA);
    ASSERT_NE(GetSplat(), nullptr);
    ASSERT_NE(GetTargetHealthBar(), nullptr);
    EXPECT_EQ(GetTargetHealthBar()->serial, kA);
    // Taken out of any list: the splat goes, the bar empties, the serial is remembered.
    RemoveFromTargetLists(kA, 4);
    EXPECT_EQ(CurrentTargetSerial(), 0U);
    EXPECT_EQ(GetSplat(), nullptr);
    ASSERT_NE(GetTargetHealthBar(), nullptr);
    EXPECT_EQ(GetTargetHealthBar()->serial, 0U);
    EXPECT_EQ(GetTargetSystemState().lastTarget, kA);
    // Back in view: current again, marked again.
    RefileTargetObject(orla);
    EXPECT_EQ(CurrentTargetSerial(), kA);
    EXPECT_NE(GetSplat(), nullptr);
    EXPECT_EQ(GetTargetHealthBar()->serial, kA);
    // Switching the system off clears the markers and both serials.
    SetTargetSystem(true, false);
    EXPECT_EQ(GetSplat(), nullptr);
    EXPECT_EQ(GetTargetHealthBar(), nullptr);
    EXPECT_EQ(CurrentTargetSerial(), 0U);
    EXPECT_EQ(GetTargetSystemState().lastTarget, 0U);
}

TEST_F(TargetSystem, AChosenTargetIsMarkedUnlessItCannotBeAndAttacksHonourTheBlocks) {
    CMobile* near = Mobile(kA, 1, 0, 5);
    CMobile* far = Mobile(kB, 2, 0, 6);
    RefileTargetObject(near);
    RefileTargetObject(far);
    ASSERT_EQ(Serials(0), (std::vector<uint32_t>{kA, kB}));
    EXPECT_EQ(ChooseTargetOfCategory(TargetChoice::Next, 0), kA);
    EXPECT_EQ(CurrentTargetSerial(), kA);
    EXPECT_NE(GetSplat(), nullptr);
    // Hidden since it was filed: dropped from the list, nothing chosen, the current target kept.
    far->statusFlags = CItem::kStatusHidden;
    EXPECT_EQ(ChooseTargetOfCategory(TargetChoice::Next, 0), 0u);
    EXPECT_EQ(Serials(0), (std::vector<uint32_t>{kA}));
    EXPECT_EQ(CurrentTargetSerial(), kA);
    EXPECT_EQ(ChooseTargetOfCategory(TargetChoice::Nearest, 1), 0u) << "an empty category";

    // Blocking war on the friendly: a hostile is attacked, an innocent is not.
    BlockWarOnFriendly = true;
    WorldTest::PacketCatcher sent;
    AttackCurrentTarget();
    near->notoriety = 1;
    AttackCurrentTarget();
    BlockWarOnFriendly = false;
    EXPECT_EQ(sent.packets, (std::vector<std::vector<uint8_t>>{{0x05, 0x00, 0x00, 0x01, 0x01}}));
}

}  // namespace
