// Equipment layer order: worn sets to draw orders, hidden layers and the footwear's paperdoll remap.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "game_windows/layer_order.h"
#include "frame/boundary_wiring.h"
#include "net/feature_flags.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"

namespace {

// The expected copy of kLayerOrderTables[0], written out by hand so that a change to that table
// shows up as a failure. It holds the layers 1 to 25 once each. The name counts tables from 1,
// while Table(n) counts from 0.
constexpr std::initializer_list<int> kTable1 = {20, 5, 4, 3, 24, 19, 13, 17, 8, 14, 15, 7, 23,
                                                22, 12, 10, 11, 16, 18, 6,  1,  2,  21, 9, 25};

/// Test graphics whose tile data carries the animation a rule looks at: graphic 1000 + animation.
uint16_t WithAnimation(int animation) { return static_cast<uint16_t>(1000 + animation); }

// The order rules read animations out of the tile data and the feature flags out of global state,
// so the fixture sets up both for each test and puts them back afterwards.
class LayerOrder : public testing::Test {
protected:
    void SetUp() override {
        AllocTileData();
        // A case that uses another animation needs it added here, because WithAnimation just
        // computes a graphic number: 476 gives graphic 1476, whose record gets its animation in
        // this loop.
        for (int animation : {476, 491, 528, 538, 568, 896, 920, 922, 1256, 1299})
            EditStaticTileRecord(WithAnimation(animation))->animation = static_cast<uint16_t>(animation);
        savedFlags_ = GetCharacterListFlags();
        SetCharacterListFlags(0);
    }
    void TearDown() override {
        SetCharacterListFlags(savedFlags_);
        FreeTileData();
    }

    /// The order for a worn set of (layer, graphic) pairs.
    static std::vector<int> OrderFor(std::initializer_list<std::pair<int, uint16_t>> worn) {
        // The array is indexed by layer, and zero means that nothing is worn there.
        uint16_t graphics[kLayerGraphicsCount] = {};
        for (const auto& [layer, graphic] : worn) graphics[layer] = graphic;
        uint8_t order[kLayerOrderLength] = {};
        ComputeLayerOrder(order, graphics);
        return std::vector<int>(order, order + kLayerOrderLength);
    }
    static std::vector<int> Table(int n) {
        return std::vector<int>(kLayerOrderTables[n], kLayerOrderTables[n] + kLayerOrderLength);
    }

    uint32_t savedFlags_ = 0;
};

// The pairs are positions and layers, not two layers. Edited(Table(0), {{2, 3}, {3, 4}}) turns the
// start 20, 5, 4, 3 into 20, 5, 3, 4. The order comes in by value, so the caller's table is
// untouched.
std::vector<int> Edited(std::vector<int> order, std::initializer_list<std::pair<int, int>> at) {
    for (const auto& [index, layer] : at) order[static_cast<size_t>(index)] = layer;
    return order;
}

TEST_F(LayerOrder, WornSetsGiveTheirOrders) {
    EXPECT_EQ(Table(0), std::vector<int>(kTable1));
    const uint16_t someItem = 5000;
    // The orders are computed while the array is built, under the zero flags from SetUp. In the
    // cloak case layer 20 leaves the front and lands right after 22; in the apron case layer 17
    // lands right after 12.
    struct Case {
        const char* what;
        std::vector<int> order;
        std::vector<int> expected;
    } cases[] = {
        {"nothing worn", OrderFor({}), Table(0)},
        {"layer 19 of animation 528", OrderFor({{19, WithAnimation(528)}}), Table(1)},
        {"hood 538 and layer 19 528", OrderFor({{13, WithAnimation(538)}, {19, WithAnimation(528)}}), Table(1)},
        {"hood 922 without feature 5", OrderFor({{13, WithAnimation(922)}}), Table(0)},
        {"boots 491 before the trousers",
         OrderFor({{4, WithAnimation(491)}, {3, someItem}}), Edited(Table(0), {{2, 3}, {3, 4}})},
        {"trousers 920 under a shirt", OrderFor({{4, WithAnimation(920)}, {5, someItem}}),
         Edited(Table(0), {{1, 4}, {2, 5}})},
        {"trousers 920 without a shirt", OrderFor({{4, WithAnimation(920)}}), Table(0)},
        {"cloak 896 after the robe", OrderFor({{20, WithAnimation(896)}}),
         std::vector<int>{5, 4, 3, 24, 19, 13, 17, 8, 14, 15, 7, 23, 22, 20, 12, 10, 11, 16, 18, 6, 1, 2, 21, 9, 25}},
        {"apron 568 after the helm", OrderFor({{17, WithAnimation(568)}}),
         std::vector<int>{20, 5, 4, 3, 24, 19, 13, 8, 14, 15, 7, 23, 22, 12, 17, 10, 11, 16, 18, 6, 1, 2, 21, 9, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.order, c.expected);
    }
}

TEST_F(LayerOrder, AHoodOf922TakesTableThreeOnlyWithObjectPropertyListsAndBeatsLayer19) {
    // 0x20 is bit 5, the feature that the "hood 922 without feature 5" case above leaves off.
    SetCharacterListFlags(0x20);
    EXPECT_EQ(OrderFor({{13, WithAnimation(922)}}), Table(2));
    EXPECT_EQ(OrderFor({{13, WithAnimation(922)}, {19, WithAnimation(528)}}), Table(2));
    SetCharacterListFlags(0);
    // The same worn set as before, but with the bit off the hood no longer counts and layer 19
    // picks the table.
    EXPECT_EQ(OrderFor({{13, WithAnimation(922)}, {19, WithAnimation(528)}}), Table(1));
}

TEST(LayerMoves, MoveAfterAndAcrossShiftTheEntriesBetweenAndIgnoreMissingLayers) {
    // The moves edit the array in place, so each run works on a fresh copy of the table. Just the
    // first six entries come back, so a change further along would not be noticed here.
    const auto run = [](void (*move)(uint8_t*, int32_t, int32_t), int a, int b) {
        uint8_t order[kLayerOrderLength];
        std::copy(kLayerOrderTables[0], kLayerOrderTables[0] + kLayerOrderLength, order);
        move(order, a, b);
        return std::vector<int>(order, order + 6);
    };
    // Table 1 starts 20, 5, 4, 3, 24, 19.
    EXPECT_EQ(run(MoveLayerAfter, 20, 3), (std::vector<int>{5, 4, 3, 20, 24, 19}));
    EXPECT_EQ(run(MoveLayerAfter, 24, 5), (std::vector<int>{20, 5, 24, 4, 3, 19}));
    EXPECT_EQ(run(MoveLayerAcross, 3, 5), (std::vector<int>{20, 3, 5, 4, 24, 19}));
    EXPECT_EQ(run(MoveLayerAcross, 5, 3), (std::vector<int>{20, 4, 3, 5, 24, 19}));
    EXPECT_EQ(run(MoveLayerAfter, 4, 4), (std::vector<int>{20, 5, 4, 3, 24, 19}));
    // The table has no layer 26 and, in the next line, no layer 0. A missing layer to move or a
    // missing target leaves the order as it was.
    EXPECT_EQ(run(MoveLayerAcross, 26, 4), (std::vector<int>{20, 5, 4, 3, 24, 19}));
    EXPECT_EQ(run(MoveLayerAfter, 4, 0), (std::vector<int>{20, 5, 4, 3, 24, 19}));
}

TEST_F(LayerOrder, RobesHideTheTorsoAndHairByRaceAndSomeTorsoItemsHideTheHair) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, uint16_t>> worn;
        int race;
        // In ascending order, as the loop below asks about the layers from 1 to 25. A layer can be
        // listed with nothing worn on it: robe 19357 hides 13 and 19 in cases that leave both
        // empty.
        std::vector<int> hidden;
    } cases[] = {
        {"nothing worn", {}, 1, {}},
        {"robe 19357, race 1", {{22, 19357}, {6, 5000}, {11, 5001}}, 1, {6, 11, 13, 19}},
        {"robe 19357, race 3", {{22, 19357}, {6, 5000}, {11, 5001}}, 3, {13, 19}},
        {"42027 on layer 6 and nothing on 22", {{6, 42027}, {11, 5001}}, 1, {11}},
        {"42027 on layer 6 under robe 19357, race 3", {{6, 42027}, {11, 5001}, {22, 19357}}, 3, {11, 13, 19}},
        {"an open robe", {{22, 39301}, {13, 30762}, {17, 5441}}, 1, {}},
        {"an open robe over an apron and hood 30762", {{22, 39301}, {13, 30762}, {17, 5000}}, 1, {13}},
        {"boots 491 under a robe", {{22, 5000}, {4, WithAnimation(491)}}, 1, {4, 13, 19}},
        {"something on layer 24", {{24, 5000}, {3, 5001}, {4, 5002}}, 1, {3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint16_t graphics[kLayerGraphicsCount] = {};
        for (const auto& [layer, graphic] : c.worn) graphics[layer] = graphic;
        std::vector<int> hidden;
        for (int layer = 1; layer <= 25; ++layer)
            if (IsLayerHiddenByOthers(layer, graphics, c.race)) hidden.push_back(layer);
        EXPECT_EQ(hidden, c.hidden);
    }
}

TEST_F(LayerOrder, FootwearOf476GivesTheLowerGarmentItsOtherPaperdollArt) {
    uint16_t graphics[kLayerGraphicsCount] = {};
    graphics[3] = WithAnimation(476);
    // The gump is rewritten through the pointer. 12345 has no other art and must come back
    // unchanged.
    for (const auto& [from, to] : {std::pair{50423, 59992}, {60552, 59994}, {12345, 12345}}) {
        int32_t gump = from;
        RemapLayerGumpByGraphics(&gump, 4, graphics);
        EXPECT_EQ(gump, to) << from;
    }
    // The same gump and footwear on layer 5 show that the remap is tied to layer 4, and animation
    // 491 below shows that it is tied to the footwear.
    int32_t onOtherLayer = 50423;
    RemapLayerGumpByGraphics(&onOtherLayer, 5, graphics);
    EXPECT_EQ(onOtherLayer, 50423);
    graphics[3] = WithAnimation(491);
    int32_t otherFootwear = 50423;
    RemapLayerGumpByGraphics(&otherFootwear, 4, graphics);
    EXPECT_EQ(otherFootwear, 50423);
}

TEST_F(LayerOrder, TheWorldsMobileDrawingAsksTheRuleWithTheWearersRace) {
    WireLayerOrder();
    // Both bodies wear the same things, so the differing answers for layer 6 can come from the
    // body alone: 400 hides the shirt as race 1 does above, 666 keeps it as race 3 does.
    for (const auto& [body, hidden] : {std::pair{uint16_t{400}, true}, {uint16_t{666}, false}}) {
        CMobile mobile(0x1234, body, 0);
        CItem robe(0x40001234, 19357, 0);
        CItem shirt(0x40001235, 5000, 0);
        mobile.equipment[22] = &robe;
        mobile.equipment[6] = &shirt;
        EXPECT_EQ(IsLayerHidden(6, mobile), hidden) << body;
        EXPECT_FALSE(IsLayerHidden(22, mobile));
        // The items are destroyed before the mobile, which was declared first, so it must not keep
        // pointers to them.
        mobile.equipment[22] = mobile.equipment[6] = nullptr;
    }
}

}  // namespace
