// Tests of world objects: hues, class choice, creation and update, containers, the lists and pools, the
// per-tick pass and the release paths.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "assets/legacy/anim_data.h"
#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "frame/boundary_wiring.h"
#include "net/net_boundary.h"
#include "net/word_lists.h"
#include "support/map_writer.h"
#include "render/art.h"
#include "support/kzp_writer.h"
#include "support/world_list_check.h"
#include "world/container.h"
#include "world/corpse.h"
#include "world/facet_map.h"
#include "world/item.h"
#include "world/map_item.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/object_pool.h"
#include "world/player.h"
#include "world/spellbook.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"
#include "world/world_object.h"
#include "world/world_objects.h"
#include "world/world_options.h"
#include "world/world_view.h"
#include "world_fixture.h"

namespace {

using WorldTest::kPlayerSerial;
using WorldTest::PacketCatcher;
using WorldTest::WorldFixture;

// Serials below are built as kItem | n. With kind 0, a serial that lacks this bit produces a
// mobile, so test items need it unless they pass kind 3.
constexpr uint32_t kItem = 0x40000000;

/// A world-object update at a position with the usual zeros.
CItem* Update(uint32_t serial, uint16_t graphic, int32_t x, int32_t y, uint8_t kind = 0, uint16_t amount = 1,
              uint16_t hue = 0) {
    // UpdateWorldObject takes the amount before x and y and the kind near the end, while the
    // helper puts kind and amount last so that they can be defaulted. The result is null when the
    // position lies outside the player's update range.
    return UpdateWorldObject(serial, graphic, 0, amount, x, y, 0, 0, hue, 0, 0, kind, 0);
}

// The low 14 bits are the hue number and the top two bits are modifiers. A number of 3000 or more
// becomes 1 and the modifiers stay: 0x4BB8 is 0x4000 plus 3000, so it is stored as 0x4001. With
// number 0 the 0x4000 bit is dropped and 0x8000 survives, which turns 0xC000 into 0x8000.
TEST(NormalizeHue, KeepsTheModifierBitsThatTheRulesAllow) {
    const struct {
        uint16_t hue;
        uint16_t stored;
    } cases[] = {
        {0x0000, 0x0000}, {0x4000, 0x0000}, {0xC000, 0x8000}, {0x8000, 0x8000},
        {1, 1},           {2999, 2999},     {3000, 1},        {0x3FFF, 1},
        {0x4BB8, 0x4001}, {0x8BB7, 0x8BB7}, {0xCBB8, 0xC001},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeHue(c.hue), c.stored) << std::hex << c.hue;
}

TEST(NoDrawGraphics, TheListedGraphicsAndTheNoDrawFlagAreNotDrawn) {
    // There is no fixture here, so the test allocates the tile table itself and frees it at the
    // end. The flags must be in place before the first question, because graphics 500 and 501 are
    // judged by them alone.
    AllocTileData();
    EditStaticTileRecord(500)->flags = kTileFlagNoDraw;
    EditStaticTileRecord(501)->flags = kTileFlagNoDraw | kTileFlagAnimated;
    // Several values are the ends of runs: 8600 and 8612 are hidden while 8599 and 8613 in the
    // next list are drawn. In the same way 41473 and 42340 are the last hidden graphics before
    // 41474 and 42341.
    for (int32_t graphic : {1, 8600, 8612, 8636, 16168, 25555, 40524, 40548, 40549, 40573, 41470, 41473,
                            42337, 42340, 500, 501})
        EXPECT_TRUE(IsNoDrawGraphic(graphic)) << graphic;
    for (int32_t graphic : {0, 2, 8599, 8613, 8635, 41474, 42341, 502})
        EXPECT_FALSE(IsNoDrawGraphic(graphic)) << graphic;
    // An animated no-draw graphic is drawn for a player of race 3.
    CreatePlayerObject(kPlayerSerial);
    g_player->race = 3;
    EXPECT_FALSE(IsNoDrawGraphic(501));
    // Graphic 500 has the no-draw flag without the animated flag, so the exception for race 3 does
    // not reach it.
    EXPECT_TRUE(IsNoDrawGraphic(500));
    DeletePlayerObject();
    FreeTileData();
}

// The pool needs a place in the object to chain free ones together; link serves for that and has
// no other use here.
struct PoolTestObject : LiveObject {
    PoolTestObject* link = nullptr;
};
// Passed to ObjectPool as its link policy, so the pool can read and write the chain without
// knowing which field of the object holds it.
struct PoolTestLink {
    static PoolTestObject* Get(const PoolTestObject& o) { return o.link; }
    static void Set(PoolTestObject& o, PoolTestObject* next) { o.link = next; }
};

// The block size is 8, so the first eight takes use up one block and the ninth forces a second.
// Released objects come back last in, first out, ahead of the untouched rest of the second block.
TEST(ObjectPool, AFreshBlockHandsOutItsObjectsInAddressOrderAndTakesReleasedOnesBackFirst) {
    // Never destroyed, like the world's pools: its objects stay registered.
    static auto* pool = new ObjectPool<PoolTestObject, 8, PoolTestLink>();
    std::vector<PoolTestObject*> taken;
    for (int i = 0; i < 8; ++i)
        taken.push_back(pool->Take());
    for (int i = 0; i < 8; ++i) {
        // The comparison is pointer arithmetic on the first object, so it holds only if the
        // objects are adjacent in one block and handed out in ascending order.
        EXPECT_EQ(taken[i], taken[0] + i) << "object " << i;
        EXPECT_TRUE(IsValidObject(taken[i]));
    }
    EXPECT_EQ(pool->Stats().blocks, 1u);
    PoolTestObject* ninth = pool->Take();
    EXPECT_EQ(pool->Stats().blocks, 2u);
    EXPECT_EQ(pool->Take(), ninth + 1);

    // The order of the two releases matters for the checks below: 3 goes back first and 5 second,
    // so 5 is on top of the free chain and is taken first.
    pool->Give(taken[3]);
    pool->Give(taken[5]);
    EXPECT_FALSE(IsValidObject(taken[3])) << "a free object is no live object";
    // Ten objects were taken, eight from the first block and two from the second, and two were
    // given back.
    EXPECT_EQ(pool->Stats().live, 8u);
    EXPECT_EQ(pool->Take(), taken[5]);
    EXPECT_EQ(pool->Take(), taken[3]);
    EXPECT_TRUE(IsValidObject(taken[3]));
    // Two blocks of eight make 16. Reusing a released object does not raise this count.
    EXPECT_EQ(pool->Stats().totalMade, 16u);
}

// The fixture supplies a player near (1000, 1000) with an update range of 18. The positions and
// distances in the cases below are chosen against that.
class WorldObjectTest : public WorldFixture {};

TEST_F(WorldObjectTest, TheItemPoolGrowsByBlocksInAddressOrderAndReusesReleasedItems) {
    // Take items until a new block is made: the rest of that block comes out in address order.
    std::vector<CItem*> items;
    // The pool is shared with whatever ran before, so its fill level is unknown. Allocating until
    // the block count changes gives a known starting point: the last item taken is the first one
    // of a fresh block.
    const uint32_t blocks = GetItemPoolStats().blocks;
    while (GetItemPoolStats().blocks == blocks)
        items.push_back(AllocItem(kItem | 1, 1, 0, 0));
    CItem* const first = items.back();
    // Together with first this takes 64 items, so a block must hold at least that many for the
    // addresses to stay consecutive.
    for (int i = 1; i < 64; ++i) {
        CItem* next = AllocItem(kItem | 2, 1, 0, 0);
        items.push_back(next);
        ASSERT_EQ(next, first + i);
    }
    // A released item is no live object until it is handed out again, reset.
    CItem* reused = items[5];
    // These two values are left on the item on purpose. If the pool handed it out without a reset,
    // the state set and the hue would show up on the next object.
    reused->stateSet.insert(7);
    reused->hue = 33;
    reused->Release();
    EXPECT_FALSE(IsValidObject(reused));
    EXPECT_FALSE(IsInObjectList(reused));
    // The item released last is handed out first, which is why the new item has the same address
    // as the old one.
    CItem* again = AllocItem(kItem | 3, 9, 0, 1);
    EXPECT_EQ(again, reused);
    EXPECT_TRUE(IsValidObject(again));
    EXPECT_TRUE(again->stateSet.empty());
    EXPECT_EQ(again->hue, 0);
    EXPECT_EQ(again->serial, kItem | 3);
    EXPECT_EQ(again->holdFlag, 1);
    // A new object is linked at the head of the object list, so the latest allocation is found
    // there.
    EXPECT_EQ(ObjectListHead, again);
    // The pointers reused and again are the same object. Skipping it in the loop keeps it from
    // being released twice.
    for (CItem* item : items)
        if (item != reused) item->Release();
    again->Release();
}

TEST_F(WorldObjectTest, TheClassOfANewObjectFollowsItsSerialKindAndGraphic) {
    // The corpse graphic gets the container flag here so that its case proves the order of the
    // choice: graphic 0x2006 must win over the flag.
    SetTile(0x2006, kTileFlagContainer);
    SetTile(0x0A00, kTileFlagMap);
    SetTile(0x0B00, kTileFlagContainer);
    const struct {
        const char* what;
        uint32_t serial;
        uint16_t graphic;
        uint8_t kind;
        // The container column is not exclusive. Mobiles, corpses and spellbooks answer
        // IsContainer as well, while map items and plain items do not. Only the plain items come
        // from the pool.
        bool mobile, corpse, map, spellbook, container, pooled;
    } cases[] = {
        {"kind 3 makes an item whatever the serial says", 0x1234, 0x0F00, 3, false, false, false, false,
         false, true},
        {"a serial without the item bit makes a mobile", 0x1235, 400, 0, true, false, false, false, true,
         false},
        {"graphic 0x2006 makes a corpse, container flag or not", kItem | 1, 0x2006, 0, false, true, false,
         false, true, false},
        {"the map flag makes a map item", kItem | 2, 0x0A00, 0, false, false, true, false, false, false},
        {"a spellbook graphic makes a spellbook", kItem | 3, 3643, 0, false, false, false, true, true, false},
        {"the container flag makes a container", kItem | 4, 0x0B00, 0, false, false, false, false, true,
         false},
        {"anything else is a pooled item", kItem | 5, 0x0C00, 0, false, false, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case passes amount 401, though only the corpse case checks it, where the amount
        // names the body of the dead.
        CItem* object = Update(c.serial, c.graphic, 1001, 1001, c.kind, 401);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(FindObjBySerial(c.serial), object);
        EXPECT_EQ(object->IsMobile(), c.mobile);
        EXPECT_EQ(object->IsCorpse(), c.corpse);
        EXPECT_EQ(object->IsMapItem(), c.map);
        EXPECT_EQ(object->IsSpellbook(), c.spellbook);
        EXPECT_EQ(object->IsContainer(), c.container);
        EXPECT_EQ(object->fromPool != 0, c.pooled);
        // Kind 3 is remembered on the object, since its serial alone would mark it as a mobile.
        EXPECT_EQ(object->createdAsItem, c.kind == 3 ? 1 : 0);
        if (c.corpse) {
            EXPECT_EQ(object->amount, 401) << "a corpse's amount is the dead body";
            EXPECT_EQ(object->GetHeight(), 6);
        }
        if (c.mobile) {
            EXPECT_EQ(object->GetHeight(), 15);
        }
        EXPECT_TRUE(object->IsDynamic());
    }
}

TEST_F(WorldObjectTest, AnObjectOutsideTheUpdateRangeIsReleasedBeforeTheUpdateReturns) {
    // The counts are taken before the updates, so that an object which was created and then not
    // given back would show as a difference even though no serial finds it.
    const uint32_t live = GetItemPoolStats().live;
    const int32_t mobiles = GetLiveMobileCount();
    EXPECT_EQ(Update(kItem | 1, 0x0C00, 1000 + 19, 1000), nullptr);
    EXPECT_EQ(Update(0x1001, 400, 1000, 1000 - 19), nullptr);
    EXPECT_EQ(FindObjBySerial(kItem | 1), nullptr);
    EXPECT_EQ(FindObjBySerial(0x1001), nullptr);
    EXPECT_EQ(GetItemPoolStats().live, live);
    EXPECT_EQ(GetLiveMobileCount(), mobiles);
    // The distance is the larger of the two axis distances. Here both are 18, which is within
    // range, although the straight-line distance would be about 25.
    EXPECT_NE(Update(kItem | 2, 0x0C00, 1000 + 18, 1000 - 18), nullptr)
        << "the edge of the range is in range";
}

TEST_F(WorldObjectTest, AnUpdateMovesTheObjectAndTakesItsNewGraphicAndHue) {
    // Hue 3000 is past the last valid number and is stored as 1, so the update passes its hue
    // through the same rule as NormalizeHue.
    CItem* item = Update(kItem | 1, 0x0C00, 1001, 1002, 0, 5, 3000);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->hue, 1);
    EXPECT_EQ(item->drawHue, 1);
    // A non-zero frame makes the restart visible when the second update changes the graphic.
    item->frameIndex = 4;
    EXPECT_EQ(Update(kItem | 1, 0x0C01, 1003, 1004, 0, 7, 0xC005), item)
        << "the same object is brought up to date";
    EXPECT_EQ(item->graphic, 0x0C01);
    EXPECT_EQ(item->frameIndex, 0) << "a new graphic restarts the animation";
    EXPECT_EQ(item->x, 1003);
    EXPECT_EQ(item->y, 1004);
    EXPECT_EQ(item->amount, 7);
    // Number 5 is not zero and is below 3000, so both modifier bits stay.
    EXPECT_EQ(item->hue, 0xC005);
    EXPECT_EQ(item->placed, 1);
    EXPECT_EQ(GroundListTail, item);
}

TEST_F(WorldObjectTest, PositionsAcrossTheWrapSeamComeToTheViewsSide) {
    PutPlayerAt(5, 100);
    // The item is ten tiles from the player across the seam. Its x is shifted by one map width,
    // from wrapWidth - 5 to -5. Without that shift the range check would see almost a whole map
    // between the two and release it.
    CItem* item = Update(kItem | 1, 0x0C00, GetMapState().wrapWidth - 5, 100);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->x, -5);
}

TEST_F(WorldObjectTest, TheArtAliasTableGivesTheArtGraphicAndTheHueOfUnhuedObjects) {
    // Ids of item art are the graphic plus 0x4000, so this redirects graphic 100 to 200 and leaves
    // the rest without an alias.
    GetWorldBoundary().artAlias.StandIn([](uint32_t id, uint32_t* target) {
        if (id != 0x4000 + 100) return false;
        *target = 0x4000 + 200;
        return true;
    });
    // The callback answers 33 for any id. That makes the last case meaningful: graphic 101 has no
    // alias, so its draw hue stays 0 even though a hue was on offer.
    GetWorldBoundary().artAliasHue.StandIn([](uint32_t) -> uint16_t { return 33; });
    CItem* unhued = Update(kItem | 1, 100, 1001, 1001);
    CItem* hued = Update(kItem | 2, 100, 1001, 1001, 0, 1, 5);
    CItem* plain = Update(kItem | 3, 101, 1001, 1001);
    EXPECT_EQ(unhued->artGraphic, 200);
    EXPECT_EQ(unhued->drawHue, 33);
    // A hue of the object's own takes precedence over the alias hue.
    EXPECT_EQ(hued->drawHue, 5);
    EXPECT_EQ(plain->artGraphic, 101);
    EXPECT_EQ(plain->drawHue, 0);
}

TEST_F(WorldObjectTest, ContainerRecordsReplaceTheObjectOfTheirSerialInsideTheContainer) {
    SetTile(0x0E75, kTileFlagContainer);
    CItem* bag = Update(kItem | 1, 0x0E75, 1001, 1001);
    CItem* old = Update(kItem | 2, 0x0C00, 1002, 1002);
    ASSERT_NE(old, nullptr);
    // Marks the old object, so that the empty set checked below proves a new one was made.
    old->stateSet.insert(5);
    // The count should not change: one object is released and one is added. After the call, old
    // must no longer be used.
    const size_t count = GetObjectListCount();

    // The 3 is the amount, and 40 and 50 are the position inside the container. The last argument
    // is the hue; 0x4000 has number 0 and is stored as 0.
    CItem* fresh = AddObjectToContainer(kItem | 2, 0x0C01, 0, 3, 40, 50, kItem | 1, 0x4000);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(FindObjBySerial(kItem | 2), fresh);
    EXPECT_EQ(fresh->parent, bag);
    EXPECT_EQ(fresh->graphic, 0x0C01);
    EXPECT_TRUE(fresh->stateSet.empty()) << "a new object, not the old one moved";
    EXPECT_EQ(fresh->x, 40);
    EXPECT_EQ(fresh->amount, 3);
    EXPECT_EQ(fresh->hue, 0);
    // Contents are linked to their container and not placed in the map.
    EXPECT_EQ(fresh->placed, 0);
    EXPECT_EQ(static_cast<CContainer*>(bag)->CountContents(), 1);
    EXPECT_EQ(GetObjectListCount(), count);
}

// Adding a record first releases the existing object of that serial. If that object were the
// target container, or one that holds it, the target would be gone before the new item could go
// in. Such records must be refused before anything is released.
TEST_F(WorldObjectTest, ContainerRecordsThatWouldReleaseTheirOwnContainerAreRefused) {
    SetTile(0x0E75, kTileFlagContainer);
    CItem* outer = Update(kItem | 1, 0x0E75, 1001, 1001);
    CItem* inner = AddObjectToContainer(kItem | 2, 0x0E75, 0, 1, 0, 0, kItem | 1, 0);
    ASSERT_NE(inner, nullptr);
    const struct {
        const char* what;
        uint32_t serial;
        // In the second case the outer bag would go into the inner one. Releasing the outer bag
        // takes its contents along, and the inner one is among them.
        uint32_t container;
    } cases[] = {
        {"the container's own serial", kItem | 2, kItem | 2},
        {"a container that holds the container", kItem | 1, kItem | 2},
        {"the player", kPlayerSerial, kItem | 2},
        {"a missing container", kItem | 9, kItem | 8},
        {"a container that is no container", kItem | 9, kPlayerSerial + 1},
    };
    Update(kPlayerSerial + 1, 400, 1002, 1002, 3);  // an item: no container
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AddObjectToContainer(c.serial, 0x0C00, 0, 1, 0, 0, c.container, 0), nullptr);
    }
    // A null result is not enough; the refusals must also leave both bags, their nesting and the
    // player as they were.
    EXPECT_EQ(FindObjBySerial(kItem | 1), outer);
    EXPECT_EQ(FindObjBySerial(kItem | 2), inner);
    EXPECT_EQ(inner->parent, outer);
    EXPECT_NE(g_player, nullptr);
}

// The container's graphic or class decides the order in which new contents are linked in, so the
// same insertion path gives four different lists.
TEST_F(WorldObjectTest, ContentsKeepTheOrderOfTheirContainersKind) {
    SetTile(11000, kTileFlagContainer);
    SetTile(4006, kTileFlagContainer);
    SetTile(0x0E75, kTileFlagContainer);
    Update(kItem | 1, 11000, 1001, 1001);
    Update(kItem | 2, 4006, 1001, 1001);
    Update(kItem | 3, 3643, 1001, 1001);  // a spellbook
    Update(kItem | 4, 0x0E75, 1001, 1001);
    const struct {
        const char* what;
        uint32_t container;
        int values[3];
        int expected[3];
    } cases[] = {
        {"a vendor's stock by x", kItem | 1, {30, 10, 20}, {10, 20, 30}},
        {"graphic 4006 by y, highest first", kItem | 2, {10, 30, 20}, {30, 20, 10}},
        {"a spellbook by amount", kItem | 3, {5, 1, 3}, {1, 3, 5}},
        {"others newest first", kItem | 4, {5, 1, 3}, {3, 1, 5}},
    };
    // The serials start well above those of the four containers and keep rising. A repeated serial
    // would replace an earlier object instead of adding one.
    uint32_t serial = kItem | 0x100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The value goes into the one field the case looks at, and the others get neutral values.
        // For graphic 4006 the y values 10, 30, 20 must come back as 30, 20, 10. For the plain
        // container the amounts 5, 1, 3 come back as 3, 1, 5, simply the reverse of their arrival.
        for (int value : c.values) {
            const bool byY = c.container == (kItem | 2);
            const bool byAmount = c.container == (kItem | 3) || c.container == (kItem | 4);
            AddObjectToContainer(serial++, 0x0C00, 0, byAmount ? value : 1, byY || byAmount ? 0 : value,
                                 byY ? value : 0, c.container, 0);
        }
        const CContainer* container = static_cast<CContainer*>(FindObjBySerial(c.container));
        std::vector<int> order;
        // Contents are chained through groundNext, the link whose name belongs to the ground list;
        // an object inside a container is not on the ground, so the field is free for this.
        for (const CObj* content = container->firstContent; content != nullptr;
             content = content->groundNext) {
            if (c.container == (kItem | 1))
                order.push_back(content->x);
            else if (c.container == (kItem | 2))
                order.push_back(content->y);
            else
                order.push_back(content->amount);
        }
        EXPECT_EQ(order, std::vector<int>(c.expected, c.expected + 3));
    }
}

TEST_F(WorldObjectTest, AMultiShowsGraphic1AndTakesItsComponentsAtThePosition) {
    // The callback captures nothing, so what it records must live in static variables.
    static uint16_t multiNumber = 0;
    static CItem* multiItem = nullptr;
    GetWorldBoundary().setMulti.StandIn([](CItem& item, int32_t x, int32_t y, int32_t z, uint16_t number) {
        multiNumber = number;
        multiItem = &item;
        // The callback does the placing itself. The checks on the house therefore also show that
        // the position reached it.
        item.MoveToInWorld(x, y, z);
    });
    CItem* house = Update(kItem | 1, 0x0064, 1003, 1004, kWorldObjectKindMulti);
    ASSERT_NE(house, nullptr);
    // The graphic sent with a multi is its number. It goes to setMulti, and the object itself
    // keeps graphic 1.
    EXPECT_EQ(house->graphic, 1);
    EXPECT_EQ(multiNumber, 0x0064);
    EXPECT_EQ(multiItem, house);
    EXPECT_EQ(house->x, 1003);

    GetWorldBoundary().Reset();  // without multis, the item alone moves to the position
    CItem* other = Update(kItem | 2, 0x0065, 1005, 1006, kWorldObjectKindMulti);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->graphic, 1);
    EXPECT_EQ(other->y, 1006);
    EXPECT_EQ(other->placed, 1);
}

TEST_F(WorldObjectTest, OverheadTextsThatWaitedAreShownOnTheirNewObject) {
    static std::vector<std::string> shown;
    // The vector is static for the callback's sake and would keep its contents if the test ran
    // again in the same process.
    shown.clear();
    GetWorldBoundary().showOverheadText.StandIn([](CObj& object, const PendingOverheadText& text) {
        shown.push_back(std::to_string(static_cast<CItem&>(object).serial) + ":" + text.text);
    });
    // Two texts wait for the same serial with one for another serial between them. The new object
    // must take its two in the order they were added and leave the third waiting.
    AddPendingOverheadText({kItem | 1, false, "hello", {}, 3, 0, 100, 5000});
    AddPendingOverheadText({kItem | 2, false, "other", {}, 3, 0, 100, 5000});
    AddPendingOverheadText({kItem | 1, false, "again", {}, 3, 0, 100, 5000});
    Update(kItem | 1, 0x0C00, 1001, 1001);
    EXPECT_EQ(shown, (std::vector<std::string>{std::to_string(kItem | 1) + ":hello",
                                               std::to_string(kItem | 1) + ":again"}));
    EXPECT_EQ(GetPendingOverheadTextCount(), 1u);
    Update(kItem | 1, 0x0C00, 1002, 1001);  // an update of an existing object shows nothing
    EXPECT_EQ(shown.size(), 2u);
    // The text for the second serial is still waiting and would otherwise stay in the global list.
    ClearPendingOverheadTexts();
}

// A record starts with the corpse's serial, followed by that of the dead mobile. The corpse is the
// unique key, while one dead mobile may have several records, as 0x80000100 has here.
TEST_F(WorldObjectTest, TheDeathTableKeepsOneRecordPerCorpse) {
    ClearDeathTable();
    AddDeathRecord({kItem | 5, 0x80000100, 2, 3});
    AddDeathRecord({kItem | 5, 0x80000200, 2, 3});  // the same corpse: not added
    AddDeathRecord({kItem | 6, 0x80000100, 4, 3});
    EXPECT_EQ(GetDeathTable().size(), 2u);
    // Either serial is enough for a match, and 0 is passed for the one that is not asked about.
    EXPECT_TRUE(IsInDeathTable(kItem | 6, 0));
    EXPECT_TRUE(IsInDeathTable(0, 0x80000100));
    // The mobile 0x80000200 came only with the rejected duplicate, so it must not be known.
    EXPECT_FALSE(IsInDeathTable(kItem | 7, 0x80000200));
    EXPECT_EQ(FindCorpseOfDead(0x80000100), nullptr) << "the corpse object does not exist";
    CItem* corpse = Update(kItem | 5, 0x2006, 1001, 1001, 0, 400);
    EXPECT_EQ(FindCorpseOfDead(0x80000100), corpse) << "the first record of the dead mobile";
    // Both remaining records name this dead mobile, so one call empties the table.
    RemoveDeathRecords(0, 0x80000100);
    EXPECT_TRUE(GetDeathTable().empty());
}

TEST_F(WorldObjectTest, FindObjBySerialAnswersThePlayerFirstThenTheNewestObject) {
    // AllocItem does not look for an object with the same serial, so duplicates can be made here.
    // The lookup has to settle them: the player comes first, then the object nearest the list's
    // head.
    CItem* impostor = AllocItem(kPlayerSerial, 0x0C00, 0, 0);
    EXPECT_EQ(FindObjBySerial(kPlayerSerial), g_player);
    CItem* older = AllocItem(kItem | 7, 1, 0, 0);
    CItem* newer = AllocItem(kItem | 7, 2, 0, 0);
    EXPECT_EQ(FindObjBySerial(kItem | 7), newer);
    newer->Release();
    EXPECT_EQ(FindObjBySerial(kItem | 7), older);
    EXPECT_EQ(FindObjBySerial(kItem | 8), nullptr);
    older->Release();
    impostor->Release();
}

TEST_F(WorldObjectTest, PlacedObjectsJoinTheGroundListAtItsTailAndTheOtherListsAtTheirHeads) {
    // One graphic with three flags puts an object in the light, foliage and animated lists at the
    // same time.
    SetTile(0x0E00, kTileFlagLightSource | kTileFlagFoliage | kTileFlagAnimated);
    std::vector<CObj*> objects;
    for (int i = 0; i < 3; ++i) {
        objects.push_back(AllocStaticObj(0x0E00));
        objects.back()->MoveTo(1001 + i, 1001, 0);
    }
    CObj* lamp = AllocStaticObj(14612);  // a light by its graphic alone
    lamp->MoveTo(1004, 1001, 0);
    EXPECT_EQ(GroundListTail, lamp);
    // The ground list grows at its tail, so groundPrev leads to the object placed before.
    EXPECT_EQ(lamp->groundPrev, objects[2]);
    EXPECT_EQ(objects[2]->groundPrev, objects[1]);
    EXPECT_EQ(LightSourceList, lamp);
    // The light list grows at its head, so lightNext leads to the older object. The lamp is in no
    // foliage list, which is why the head of that one is still the third object.
    EXPECT_EQ(lamp->lightNext, objects[2]);
    EXPECT_EQ(FoliageListHead, objects[2]);
    EXPECT_EQ(AnimatedItemList, static_cast<AnimatedItem*>(objects[2]));
    EXPECT_EQ(FoliageListTail, objects[0]);

    // The middle object is released because it has neighbours on both sides; its links must be
    // closed in each list it was part of.
    objects[1]->Release();
    EXPECT_EQ(objects[2]->groundPrev, objects[0]);
    EXPECT_EQ(objects[2]->foliageNext, objects[0]);
    EXPECT_FALSE(IsAnimatedItemLinked(objects[1]));
    // The checker returns a description of what is inconsistent, so an empty string means the
    // lists agree.
    EXPECT_EQ(TestSupport::CheckWorldLists(), "");
}

TEST_F(WorldObjectTest, WinterTakesFoliageOutOfTheGridUnlessItStandsTheColdOrTheOptionKeepsIt) {
    for (uint32_t graphic : {0x0CCAu, 12578u, 1u})
        SetTile(graphic, kTileFlagFoliage);
    const struct {
        const char* what;
        int32_t season;
        bool option;
        uint16_t graphic;
        bool placed;
    } cases[] = {
        {"winter strips a tree", 3, false, 0x0CCA, false},
        {"so does season 4", 4, false, 0x0CCA, false},
        {"12578 stands the cold", 3, false, 12578, true},
        {"graphic 1 stands it", 3, false, 1, true},
        {"the tree canopies option keeps foliage", 3, true, 0x0CCA, true},
        {"summer keeps it", 0, false, 0x0CCA, true},
    };
    // The callback captures nothing, so it reads the season from a static that each case sets
    // before placing its object.
    static int32_t season = 0;
    // TreeCanopies is a global option and is put back after the loop for the tests that follow.
    const bool canopies = TreeCanopies;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        season = c.season;
        TreeCanopies = c.option;
        GetWorldBoundary().season.StandIn([] { return season; });
        CObj* object = AllocStaticObj(c.graphic);
        object->MoveTo(1001, 1002, 0);
        EXPECT_EQ(object->placed != 0, c.placed);
        // Stripped foliage stays in the foliage list, where it can still be found although it is
        // not placed.
        EXPECT_EQ(object->inFoliageList, 1);
        EXPECT_EQ(object->detached, 0) << "an unplaced foliage object stays in the world";
        object->Release();
    }
    TreeCanopies = canopies;
}

TEST_F(WorldObjectTest, TheTickKeepsObjectsInRangeWithTheirContentsAndReleasesTheOthersWithTheirs) {
    SetTile(0x0E75, kTileFlagContainer);
    CItem* bag = Update(kItem | 1, 0x0E75, 1001, 1001);
    // The contents have position (0, 0), far from the player. They must be kept because their
    // container is in range, and this must work through two levels: item 4 is in bag 3, which is
    // in bag 1.
    AddObjectToContainer(kItem | 2, 0x0C00, 0, 1, 0, 0, kItem | 1, 0);
    AddObjectToContainer(kItem | 3, 0x0E75, 0, 1, 0, 0, kItem | 1, 0);
    AddObjectToContainer(kItem | 4, 0x0C00, 0, 1, 0, 0, kItem | 3, 0);
    Update(kItem | 5, 0x0C00, 1000, 1003);
    ObjectTick();
    for (uint32_t serial : {1u, 2u, 3u, 4u, 5u})
        EXPECT_NE(FindObjBySerial(kItem | serial), nullptr) << serial;
    EXPECT_EQ(FindObjBySerial(kItem | 2)->parent, bag);

    // The range shrinks to 2: the bag (1 away) stays, the item 3 away goes; then the bag goes too.
    g_player->updateRange = 2;
    ObjectTick();
    EXPECT_EQ(FindObjBySerial(kItem | 5), nullptr);
    EXPECT_NE(FindObjBySerial(kItem | 4), nullptr);
    // With range 0 the bag, one tile away, is out of range too. Releasing it must take the nested
    // bag and its item along, while the player at distance 0 stays.
    g_player->updateRange = 0;
    ObjectTick();
    for (uint32_t serial : {1u, 2u, 3u, 4u})
        EXPECT_EQ(FindObjBySerial(kItem | serial), nullptr) << serial;
    EXPECT_EQ(FindObjBySerial(kPlayerSerial), g_player) << "the player is always in range";
    EXPECT_EQ(TestSupport::CheckWorldLists(), "");
}

TEST_F(WorldObjectTest, AMemberMarkedUnusableIsReleasedAndEndsTheTicksWalk) {
    CItem* waiting = AllocItem(kItem | 1, 0x0C00, 0, 0);  // never in the world: out of range
    CItem* marked = AllocItem(kItem | 2, 0x0C00, 0, 0);   // the list's head
    marked->validMarker = 0;
    ObjectTick();
    EXPECT_FALSE(IsInObjectList(marked));
    EXPECT_TRUE(IsInObjectList(waiting)) << "the objects after it wait for the next tick";
    ObjectTick();
    EXPECT_FALSE(IsInObjectList(waiting));
}

TEST_F(WorldObjectTest, TheTickSendsThePublicHousingSwitchWhenAsked) {
    ShowAllPublicHousing = true;
    PublicHousingRequestFlag = true;
    // The pass count is compared with its earlier value, as other tests may already have run
    // ticks.
    const uint32_t animationPasses = GetAnimDataTick();
    ObjectTick();  // no connection: the request waits
    EXPECT_TRUE(PublicHousingRequestFlag);
    EXPECT_EQ(GetAnimDataTick(), animationPasses + 1) << "each tick ends with the animated-item pass";
    {
        // The catcher stands for the connection during this block. The first tick sends the
        // request and clears the flag, so the second has nothing to send and one packet is
        // expected in total.
        PacketCatcher catcher;
        ObjectTick();
        ObjectTick();
        ASSERT_EQ(catcher.packets.size(), 1u);
        EXPECT_EQ(catcher.packets[0], (std::vector<uint8_t>{0xFB, 0x01}));
    }
    EXPECT_FALSE(PublicHousingRequestFlag);
    ShowAllPublicHousing = false;
}

TEST_F(WorldObjectTest, ClearingTheWorldKeepsThePlayerAndWhatItWearsAboveLayer25) {
    CObj* rock = AllocStaticObj(0x0C00);
    rock->MoveTo(1001, 1001, 0);
    Update(kItem | 1, 0x0C00, 1002, 1002);
    CItem* helmet = AddObjectToContainer(kItem | 2, 0x0C00, 0, 1, 0, 0, kPlayerSerial, 0);
    // Both items go into the player in the same way; the layer set below is what separates them.
    CItem* bankBox = AddObjectToContainer(kItem | 3, 0x0C00, 0, 1, 0, 0, kPlayerSerial, 0);
    // The layer and the equipment slot are set together, so that the item and the player agree on
    // where it is worn.
    helmet->layer = 6;
    g_player->equipment[6] = helmet;
    bankBox->layer = 29;
    g_player->equipment[29] = bankBox;

    ClearWorld();
    EXPECT_EQ(GroundListHead, nullptr);
    EXPECT_EQ(FindObjBySerial(kItem | 1), nullptr);
    EXPECT_EQ(FindObjBySerial(kItem | 2), nullptr);
    // The slot must be emptied with the release, or the player would keep a pointer to an object
    // that is gone.
    EXPECT_EQ(g_player->equipment[6], nullptr);
    EXPECT_EQ(FindObjBySerial(kItem | 3), bankBox);
    // The player object survives and is still found by its serial, but it has been taken out of
    // the world.
    EXPECT_EQ(g_player->detached, 1);
    EXPECT_EQ(FindObjBySerial(kPlayerSerial), g_player);
}

TEST_F(WorldObjectTest, ReleasingOutOfRangeKeepsObjectsWithAParent) {
    SetTile(0x0E75, kTileFlagContainer);
    Update(kItem | 1, 0x0E75, 1001, 1001);
    AddObjectToContainer(kItem | 2, 0x0C00, 0, 1, 0, 0, kItem | 1, 0);
    Update(kItem | 3, 0x0C00, 1005, 1005);
    // The loose item is five tiles away and goes. The one in the bag has position (0, 0) and would
    // fail the range check as well, so its parent is what protects it.
    g_player->updateRange = 3;
    ReleaseOutOfRange();
    EXPECT_NE(FindObjBySerial(kItem | 1), nullptr);
    EXPECT_NE(FindObjBySerial(kItem | 2), nullptr);
    EXPECT_EQ(FindObjBySerial(kItem | 3), nullptr);
}

// An object covers the altitudes from its z up to, but not including, z plus height: the floor 0
// to 10, the table 10 to 15 and the overlap 2 to 7. At 3 both floor and overlap match and the
// later one wins; at 8 only the floor is left; 15 is the table's top and no longer covered.
TEST_F(WorldObjectTest, TheGroundObjectCoveringAnAltitudeIsFoundFromTheListsTail) {
    SetTile(0x0D00, 0, 10);
    SetTile(0x0D01, 0, 5);
    CObj* floor = AllocStaticObj(0x0D00);
    floor->MoveTo(1001, 1001, 0);
    CObj* table = AllocStaticObj(0x0D01);
    table->MoveTo(1001, 1001, 10);
    CObj* overlap = AllocStaticObj(0x0D01);
    overlap->MoveTo(1001, 1001, 2);
    EXPECT_EQ(FindGroundObjectCovering(1001, 1001, 12), table);
    EXPECT_EQ(FindGroundObjectCovering(1001, 1001, 3), overlap) << "the tail's object first";
    EXPECT_EQ(FindGroundObjectCovering(1001, 1001, 8), floor);
    EXPECT_EQ(FindGroundObjectCovering(1001, 1001, 15), nullptr);
    EXPECT_EQ(FindGroundObjectCovering(1002, 1001, 3), nullptr);
}

TEST_F(WorldObjectTest, ItemsAnswerTheirTypeAndTileQuestions) {
    SetTile(0x0C00, kTileFlagStackable | kTileFlagBridge, 10);
    // The two weights sit on either side of the limit: 90 can be moved, 91 cannot unless the
    // movable status says so.
    EditStaticTileRecord(0x0C00)->weight = 90;
    EditStaticTileRecord(0x0C01)->weight = 91;
    CItem* heavy = Update(kItem | 1, 0x0C01, 1001, 1001);
    CItem* stack = Update(kItem | 2, 0x0C00, 1001, 1001, 0, 3);
    EXPECT_TRUE(stack->IsMovable());
    EXPECT_FALSE(heavy->IsMovable());
    heavy->SetStatus(CItem::kStatusMovable);
    EXPECT_TRUE(heavy->IsMovable());
    EXPECT_TRUE(stack->ShowsAsPile());
    // The item stands at z 0 with height 10, and the bridge flag halves that to 5.
    EXPECT_EQ(stack->GetTopZ(), 5) << "a bridge counts half its height";
    // The sum now points at 0x0C01, which has neither a height nor the stackable flag.
    stack->increment = 1;  // tile data is read at graphic + increment
    EXPECT_EQ(stack->GetHeight(), 0);
    EXPECT_FALSE(stack->ShowsAsPile());
    CItem* outOfTable = Update(kItem | 3, 65499, 1001, 1001);
    // The sum is 65504. The lookup must check graphic plus increment, not the graphic alone.
    outOfTable->increment = 5;
    EXPECT_EQ(outOfTable->GetTileFlags(), 0u) << "past the table reads as zero";
    EXPECT_FALSE(g_player->IsMovable());
    EXPECT_TRUE(g_player->IsPlayer());
    EXPECT_TRUE(g_player->IsNotHostile());
    // The cast is valid because serial 0x2000 has no item bit and the kind is 0, so the update
    // makes a mobile. Its race follows from graphic 666.
    CMobile* orc = static_cast<CMobile*>(Update(0x2000, 666, 1001, 1001));
    EXPECT_EQ(orc->race, 3);
    orc->notoriety = 105;
    // Values from 100 up are read with the 100 taken off, so 105 counts as 5 and 101 below counts
    // as 1.
    EXPECT_EQ(orc->GetNotoriety(), 5);
    EXPECT_FALSE(orc->IsNotHostile());
    orc->notoriety = 101;
    EXPECT_FALSE(orc->IsNotInnocent());
}

TEST_F(WorldObjectTest, TheWorldAnswersTheIgnoreListsQuestionOfAnObjectsGraphic) {
    // Start-up order: an empty world, the world model, then the player.
    ClearWorld();
    DeletePlayerObject();
    InitWorldModel();
    WireWorldModel();  // the world's answers to the lower floors
    CreatePlayerObject(kPlayerSerial);
    // The player has just been created anew, so its range and position must be set again before
    // the update, which would otherwise judge the distance by other values.
    g_player->updateRange = 18;
    PutPlayerAt(1000, 1000);
    GetIgnoreList().push_back({"chatty", 0x2000});
    GetIgnoreList().push_back({"absent", 0x2001});
    CItem* chatty = Update(0x2000, 987, 1000, 1000);
    ASSERT_NE(chatty, nullptr);
    EXPECT_FALSE(IsSerialInIgnoreList(0x2000)) << "a listed mobile of body 987 is not ignored";
    // The answer depends on the object's current graphic, so changing the body is enough to make
    // the listed mobile ignored.
    static_cast<CMobile*>(chatty)->SetBody(400);
    EXPECT_TRUE(IsSerialInIgnoreList(0x2000));
    EXPECT_TRUE(IsSerialInIgnoreList(0x2001)) << "a listed serial without an object";
    GetIgnoreList().clear();
    // The ignore list and this callback are global and are cleared so that later tests do not see
    // them.
    GetNetBoundary().objectGraphic.Reset();
}

/// An item-art record: a 4-byte header, width, height, row starts, then one run of `width` pixels a row.
std::string ItemArt(int width, int height) {
    std::string out(4, '\0');
    // Writes the low byte first, as the record's 16-bit values are little-endian.
    auto put16 = [&](int v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>((v >> 8) & 0xFF));
    };
    put16(width);
    put16(height);
    for (int row = 0; row < height; ++row)
        put16(row * (width + 4));
    for (int row = 0; row < height; ++row) {
        // The pair before the pixels is the number of transparent pixels to skip and the length of
        // the run; skipping 0 fills the row from its left edge.
        put16(0);
        put16(width);
        for (int i = 0; i < width; ++i)
            put16(0x7FFF);
        // A pair of zeros ends the row.
        put16(0);
        put16(0);
    }
    return out;
}

// Gives the world a small art package in which each record has its own width, so the width of a
// picture tells which record was chosen.
class ObjectArtTest : public WorldTest::FacetFixture {
protected:
    void SetUp() override {
        FacetFixture::SetUp();
        std::vector<TestSupport::KzpEntry> art;
        const struct {
            int graphic, width;
        } records[] = {{654, 10}, {655, 20}, {656, 30}, {660, 14}, {700, 40}, {701, 41}};
        for (const auto& r : records) {
            char name[kPackedNameSize];
            // The record name is built from the graphic plus 0x4000, the same id that the art
            // alias lookup uses for items.
            BuildPackedRecordName(kArtRow, 0x4000 + r.graphic, name);
            art.push_back({name, ItemArt(r.width, 16)});
        }
        TestSupport::MapPackageWriter map;
        map.Cover(0, 0);
        OpenFacet(4, map, TestSupport::IndexFileWriter(), nullptr,
                  {{GetDataFileDesc(kArtRow)->fileName, TestSupport::BuildKzp(art)}});
    }
    // A missing picture counts as width 0, which the cases use for graphics without a record.
    static int ArtWidth(const CObj& object) { return ArtImage(object.GetArt()).Width(); }
};

// For coins the amount picks one of three neighbouring graphics: up to 1 gives 654, 2 to 5 gives
// 655 and 6 or more gives 656. Other objects use graphic plus increment, so 700 with increment 1
// shows 701, which is 41 wide.
TEST_F(ObjectArtTest, CoinsShowAPileByAmountAndOtherObjectsTheirGraphicPlusIncrement) {
    const struct {
        uint16_t graphic;
        uint16_t amount;
        int8_t increment;
        int width;  // 0: no art
    } cases[] = {
        {654, 1, 0, 10}, {654, 0, 0, 10},     {654, 2, 0, 20}, {654, 5, 0, 20},
        {654, 6, 0, 30}, {654, 60000, 0, 30}, {654, 1, 6, 10},  // a coin ignores the increment
        {700, 1, 1, 41}, {700, 9, 0, 40},     {699, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.graphic << " x " << c.amount << " + " << int(c.increment));
        CItem* item = AllocItem(kItem | 1, c.graphic, c.increment, 0);
        // The amount is set after the allocation, so GetArt has to work out the picture from the
        // current value.
        item->amount = c.amount;
        EXPECT_EQ(ArtWidth(*item), c.width);
        item->Release();
    }
    CItem* farAway = AllocItem(kItem | 2, 65501, 0, 0);
    EXPECT_EQ(farAway->GetArt(), nullptr) << "art graphics above 65500 have no art";
    farAway->Release();
}

// The picture is centred on its tile's column and stands on the tile's lower edge. A pile grows by
// five pixels each way, so 40 by 16 becomes 45 by 21 with the bottom edge unchanged. Coins already
// show a pile through their own graphic and are not enlarged, despite the stackable flag.
TEST_F(ObjectArtTest, ThePictureStandsOnItsTileAndAPileIsFivePixelsLarger) {
    SetTile(700, kTileFlagStackable);
    SetTile(654, kTileFlagStackable);
    const struct {
        const char* what;
        uint16_t graphic;
        uint16_t amount;
        int width;
        int height;
    } cases[] = {
        {"one of a stackable", 700, 1, 40, 16},
        {"a pile", 700, 3, 45, 21},
        {"coins are no pile", 654, 3, 20, 16},
        {"no art: the tile's diamond", 699, 1, 44, 44},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CObj* object = AllocStaticObj(c.graphic);
        object->amount = c.amount;
        object->MoveTo(100, 100, 2);
        const WorldRect& r = object->screenRect;
        EXPECT_EQ(r.right - r.left, c.width);
        EXPECT_EQ(r.bottom - r.top, c.height);
        // The column is the difference of the two coordinates, shifted by the map width; with both
        // at 100 it equals the map width.
        const int32_t column = 100 + GetMapState().mapWidth - 100;
        // Width 44 belongs to the case without art, where the rectangle is the tile itself and
        // starts at the column instead of being centred on it.
        if (c.width != 44) {
            // The row is 100 + 100 = 200 at 22 pixels each, raised by 4 pixels for each step of z:
            // 4400 - 8 + 43 = 4435. The height of the picture has no part in it, so taller art
            // grows upwards.
            EXPECT_EQ(r.bottom, 200 * 22 - 2 * 4 + 43);
            EXPECT_EQ(r.left, column * 22 - c.width / 2);
        } else {
            EXPECT_EQ(r.top, 200 * 22 - 2 * 4);
            EXPECT_EQ(r.left, column * 22);
        }
        object->Release();
    }
}

}  // namespace
