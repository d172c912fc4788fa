// The house design state: start values, storeys, bounds and limits, view modes, counts, what the world
// asks of the design, and the design's lifetime.
#include <gtest/gtest.h>

#include "house/design_grid.h"
#include "house/magic_floor.h"
#include "house_fixture.h"
#include "world/multi.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_objects.h"

namespace {

using namespace HouseTest;


// Adds nothing to HouseFixture. It gives the tests that need a placed house a suite apart from the
// CustomHouseState tests, which build a state by hand or call static functions.
class DesignState : public HouseFixture {};

TEST(CustomHouseState, StartsWithDesignModeOff) {
    // Built directly instead of through the shared accessor, so no earlier design can have touched
    // these values.
    const CCustomHouseState state;
    EXPECT_EQ(state.toolMode, -1);
    EXPECT_EQ(state.selectedGraphic, -1);
    EXPECT_EQ(state.baseZ, -999);
    EXPECT_EQ(state.houseSerial, 0u);
    EXPECT_EQ(state.savedHue, 81);
    // No real count is negative, so -1 cannot be mistaken for a count that has already been shown.
    EXPECT_EQ(state.shownComponentCount, -1);
    EXPECT_EQ(state.shownFixtureCount, -1);
    EXPECT_FALSE(state.bounds.IsSet());
    EXPECT_EQ(state.grid, nullptr);
}

TEST_F(DesignState, StoreysFollowTheBase) {
    BeginDesign(100);
    struct Range {
        int floor, low, high;
    };
    // With the base at 100, storey 0 is the 7 units 100 to 106. Each higher storey n is 20 units
    // from 107 + 20 * (n - 1), so storey 4 begins at 107 + 60 = 167.
    for (const Range& r : {Range{0, 100, 106}, Range{1, 107, 126}, Range{2, 127, 146}, Range{4, 167, 186}}) {
        int32_t low = 0;
        int32_t high = 0;
        State().GetFloorZRange(r.floor, low, high);
        EXPECT_EQ(low, r.low) << "storey " << r.floor;
        EXPECT_EQ(high, r.high) << "storey " << r.floor;
    }
    // The same z is asked in two ways: through the player's position and directly. The two answers
    // are listed apart because they differ above the top storey.
    struct At {
        int z, current, ofZ;
    };
    // The pairs sit on either side of each storey border. At 187, one unit above storey 4, the
    // player still counts as on storey 4, while FloorOfZ finds no range that holds the height and
    // gives 0.
    for (const At& a : {At{106, 0, 0}, At{107, 1, 1}, At{126, 1, 1}, At{127, 2, 2}, At{146, 2, 2}, At{147, 3, 3},
                        At{167, 4, 4}, At{186, 4, 4}, At{187, 4, 0}}) {
        MovePlayer(kHouseX, kHouseY, a.z);
        EXPECT_EQ(State().GetCurrentFloor(), a.current) << "player z " << a.z;
        EXPECT_EQ(State().FloorOfZ(a.z), a.ofZ) << "z " << a.z;
    }
    // Outside the design the player is on no storey; without a house the range is 0..0.
    MovePlayer(kHouseX + 20, kHouseY, 127);
    // z 127 would be storey 2 inside the plan, so the 0 comes from the position alone.
    EXPECT_EQ(State().GetCurrentFloor(), 0);
    CCustomHouseState alone;
    // Starting from 1 proves that the call writes both zeros and does not merely leave the
    // variables alone.
    int32_t low = 1;
    int32_t high = 1;
    alone.GetFloorZRange(2, low, high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 0);
}

TEST_F(DesignState, RoofTilesAreCutThreeOrSixUnitsHigher) {
    BeginDesign();
    struct Case {
        const char* what;
        uint16_t graphic;
        int16_t z;
        bool inStoreyOne;
    };
    // Most roofs are judged as if 3 units higher and graphic 1436 as if 6 higher, so 1 + 6 = 7
    // just enters the storey. The last case leaves it at the top: 24 + 3 = 27 is past 26.
    const Case cases[] = {
        {"a floor at 7", kFloor, 7, true},       {"a floor at 6", kFloor, 6, false},
        {"a roof at 4 counts as 7", kRoof, 4, true}, {"a roof at 3 counts as 6", kRoof, 3, false},
        {"roof 1436 at 1 counts as 7", 1436, 1, true}, {"a roof at 24 counts as 27", kRoof, 24, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Add(c.graphic, 0, 0, c.z);
        // All cases build on the same spot, so the lookup needs both height and graphic to pick
        // out the piece just added.
        const CObj* object = ComponentAt(0, 0, c.z, c.graphic);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(CCustomHouseState::IsWithinZRange(*object, 7, 26), c.inStoreyOne);
    }
    // 10447 belongs to the three-unit tiles. 1437 does not, although it directly follows the
    // special roof 1436.
    EXPECT_TRUE(CCustomHouseState::IsThreeUnitOffsetTile(10447));
    EXPECT_FALSE(CCustomHouseState::IsThreeUnitOffsetTile(1437));
}

TEST(CustomHouseState, LimitsAndStoreysFromTheBounds) {
    struct Case {
        const char* what;
        DesignBounds bounds;
        int floors, limit;
    };
    // The limits fit a plan of w by h tiles without its front row: floors * ((w-1)(h-1) + 2(w+h) -
    // 4) + (w-1)(h-1) * floors / 4 + 2h + 3w - 5. For 8 x 8 that is 3 * 77 + 36 + 35 = 302, where
    // 36.75 loses its fraction. Width and depth weigh differently, so the two cases with a 14 give
    // different limits. A side of 14 also brings the fourth storey.
    const Case cases[] = {
        {"8 x 8 foundation, offsets -3..4 and the front row", {-3, -3, 4, 5}, 3, 302},
        {"4 wide, 3 deep: T truncates -4.5 to -4", {0, 0, 3, 3}, 3, 65},
        {"13 x 13", {0, 0, 12, 13}, 3, 3 * (144 + 52 - 4) + 108 + 26 + 39 - 5},
        {"14 wide", {0, 0, 13, 13}, 4, 4 * (156 + 54 - 4) + 156 + 26 + 42 - 5},
        {"14 deep", {0, 0, 12, 14}, 4, 4 * (156 + 54 - 4) + 156 + 28 + 39 - 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CCustomHouseState::FloorCountFor(c.bounds), c.floors);
        EXPECT_EQ(CCustomHouseState::ComponentLimitFor(c.bounds), c.limit);
    }
}

TEST_F(DesignState, TheHouseGivesBoundsLimitsAndFixtureLimit) {
    BeginDesign();
    DesignBounds b;
    ASSERT_TRUE(State().GetDesignBounds(b));
    // The house stands at 1000, 1000, and its offsets -3 to 4 become 997 to 1004. maxY is one
    // more, 1005, because the front row belongs to the design.
    EXPECT_EQ(b.minX, 997);
    EXPECT_EQ(b.minY, 997);
    EXPECT_EQ(b.maxX, 1004);
    EXPECT_EQ(b.maxY, 1005);
    EXPECT_EQ(State().GetDesignFloorCount(), 3);
    EXPECT_EQ(State().GetComponentLimit(), 302);
    EXPECT_EQ(State().GetFixtureLimit(), 15);
    ASSERT_NE(State().grid, nullptr);
    // Both ends of the bounds count: 1004 - 997 + 1 = 8 columns and 1005 - 997 + 1 = 9 rows, the
    // front row included.
    EXPECT_EQ(State().grid->Width(), 8);
    EXPECT_EQ(State().grid->Height(), 9);
    EXPECT_EQ(State().grid->Floors(), 3);
}

TEST_F(DesignState, RoofHeightAndPointerDelta) {
    BeginDesign();
    CCustomHouseState& state = State();
    // Ten steps of 3 would reach 30, but the height stops at 12. The way down stops at -3 in the
    // same manner. Between them lie six heights, numbered from 1 at -3 to 6 at 12.
    for (int i = 0; i < 10; ++i) state.AdjustRoofZ(3);
    EXPECT_EQ(state.roofZ, 12);
    EXPECT_EQ(state.GetRoofLevelNumber(), 6);
    for (int i = 0; i < 10; ++i) state.AdjustRoofZ(-3);
    EXPECT_EQ(state.roofZ, -3);
    EXPECT_EQ(state.GetRoofLevelNumber(), 1);
    MovePlayer(kHouseX, kHouseY, 27);
    // Four pixels to a unit of height: 27 * 4 = 108.
    EXPECT_EQ(state.PlayerLevelDeltaPixels(), 108);
}

TEST_F(DesignState, ViewModesSetTheDrawFlagsOfOneStorey) {
    BeginDesign();
    Add(kFloor, 1, 1, 7);
    Add(kWall, 1, 2, 7);
    Add(kWall, 1, 2, 27);  // storey 2: never touched by storey 1's modes
    CObj* flat = ComponentAt(1, 1, 7, kFloor);
    CObj* tall = ComponentAt(1, 2, 7, kWall);
    CObj* above = ComponentAt(1, 2, 27, kWall);
    ASSERT_TRUE(flat != nullptr && tall != nullptr && above != nullptr);
    // Indexed by mode, with the floor's flags first and the wall's second. Modes 1 and 2 mark the
    // wall, 3 and 4 the floor, 5 and 6 both; the odd mode of each pair gives 8 and the even one 4.
    const uint64_t expected[7][2] = {{0, 0}, {0, 8}, {0, 4}, {8, 0}, {4, 0}, {8, 8}, {4, 4}};
    // Seven steps run through modes 1 to 6 and back to 0, so the last one also shows that flags
    // set by mode 6 are taken off again.
    for (int step = 1; step <= 7; ++step) {
        // Storeys are numbered from 1 here, while their modes are stored from index 0.
        State().CycleFloorView(1);
        const int mode = step % 7;
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        EXPECT_EQ(State().floorViewModes[0], mode);
        EXPECT_EQ(flat->drawFlags, expected[mode][0]);
        EXPECT_EQ(tall->drawFlags, expected[mode][1]);
        EXPECT_EQ(above->drawFlags, 0u);
    }
    // A new design keeps the stored modes; choosing a storey clears them and every flag.
    State().floorViewModes[0] = 6;
    // Setting the stored mode does not change any object by itself; this call carries it over to
    // the draw flags.
    State().RefreshFloorView();
    EXPECT_EQ(flat->drawFlags, 4u);
    State().SelectFloor(2);
    EXPECT_EQ(State().floorViewModes[0], 0);
    EXPECT_EQ(flat->drawFlags, 0u);
    EXPECT_EQ(tall->drawFlags, 0u);
    State().SelectFloor(5);  // no such storey: no request
    // The single 18 comes from choosing storey 2. Cycling the view sends nothing, and storey 5 is
    // refused because this house has three.
    EXPECT_EQ(SentSubCommands(), std::vector<uint16_t>{18});
}

TEST_F(DesignState, AddingAndRemovingKeepTheCounts) {
    BeginDesign();
    // Later checks are relative to this count, since the foundation is already part of the design.
    const int32_t start = State().componentCount;
    EXPECT_EQ(start, 63);  // the foundation's tiles but the first, which is the house item itself
    Add(kWall, 0, 0, 7);
    Add(kWall, 0, 0, 7);  // the same graphic at the same place: once
    EXPECT_EQ(State().componentCount, start + 1);
    State().RemoveComponent(kHouse, {kWall, 5, 0, 0, 7});  // another hue: not that component
    EXPECT_EQ(State().componentCount, start + 1);
    State().RemoveComponent(kHouse, {kWall, 0, 0, 0, 7});
    EXPECT_EQ(State().componentCount, start);
    EXPECT_EQ(ComponentAt(0, 0, 7, kWall), nullptr);
    // The wall is already gone, so a second removal must leave the count alone and not lower it
    // again.
    State().RemoveComponent(kHouse, {kWall, 0, 0, 0, 7});
    EXPECT_EQ(State().componentCount, start);
    // The shown counts follow once per change.
    EXPECT_TRUE(State().CountsChanged());
    // The first call takes over the current counts as shown, so asking again without a change
    // gives false.
    EXPECT_FALSE(State().CountsChanged());
    Add(kWall, 2, 2, 7);
    EXPECT_TRUE(State().CountsChanged());
    // A recount agrees with the running count.
    const int32_t running = State().componentCount;
    // The count is kept up to date by each add and remove. Counting everything afresh must give
    // the same number, or the two ways disagree on what a component is.
    State().RecountComponents();
    EXPECT_EQ(State().componentCount, running);
}

TEST_F(DesignState, RoofModeAddsAtTheRoofHeight) {
    BeginDesign();
    State().roofMode = true;
    State().roofZ = 6;
    Add(kRoof, 1, 1, 7);
    Add(1436, 2, 1, 7);
    // The roof height is added to the height given: 7 + 6 = 13. Graphic 1436 is placed 3 lower, at
    // 10, which makes up for the extra 3 units it is credited with in the storey test: 13 + 3 and
    // 10 + 6 are both 16.
    EXPECT_NE(ComponentAt(1, 1, 13, kRoof), nullptr);
    EXPECT_NE(ComponentAt(2, 1, 10, 1436), nullptr);
}

TEST_F(DesignState, ThePlayerIsInsideWhileAToolIsActiveWithinTheBounds) {
    BeginDesign();
    EXPECT_TRUE(State().IsPlayerInsideDesign());
    // 997, 1005 is the corner of the bounds on the front row, so the edges belong to the house. x
    // 996 is one tile outside.
    EXPECT_EQ(CCustomHouseState::FindHouseAt(997, 1005), FindObjBySerial(kHouse));
    EXPECT_EQ(CCustomHouseState::FindHouseAt(996, 1000), nullptr);
    MovePlayer(kHouseX, 1006, 0);
    EXPECT_FALSE(State().IsPlayerInsideDesign());
    MovePlayer(kHouseX, 1005, 0);
    EXPECT_TRUE(State().IsPlayerInsideDesign());
    // The player has not moved since the last check, so the tool mode alone decides this answer.
    State().toolMode = kToolOff;
    EXPECT_FALSE(State().IsPlayerInsideDesign());
}

TEST_F(DesignState, ForeignObjectsMoreThanFiveAboveThePlayerAreHidden) {
    BeginDesign();
    Add(kWall, 1, 1, 27);
    const CObj* component = ComponentAt(1, 1, 27, kWall);
    // Two foreign items, one unit of height apart, stand on either side of the limit: 5 is still
    // shown and 6 is hidden. The wall at 27 is far higher but stays visible as a part of the
    // design.
    CItem* five = UpdateWorldObject(0x40000101, 0x0E75, 0, 1, 1001, 1001, 5, 0, 0, 0, 0, kWorldObjectKindItem, 0);
    CItem* six = UpdateWorldObject(0x40000102, 0x0E75, 0, 1, 1001, 1002, 6, 0, 0, 0, 0, kWorldObjectKindItem, 0);
    ASSERT_TRUE(component != nullptr && five != nullptr && six != nullptr);
    EXPECT_FALSE(State().ShouldHideObject(*component));
    EXPECT_FALSE(State().ShouldHideObject(*five));
    EXPECT_TRUE(State().ShouldHideObject(*six));
    State().toolMode = kToolOff;
    EXPECT_FALSE(State().ShouldHideObject(*six));
}

TEST_F(DesignState, ComponentStateIsTheHighlightThenTheIllegalHue) {
    BeginDesign();
    // Offset (-3, -3, 7) is the grid's cell (0, 0, 0): a floor there is never legal.
    Add(kFloor, -3, -3, 7);
    Add(kFloor, 1, 1, 7);
    const CObj* illegal = ComponentAt(-3, -3, 7, kFloor);
    const CObj* legal = ComponentAt(1, 1, 7, kFloor);
    ASSERT_TRUE(illegal != nullptr && legal != nullptr);
    // 43 is the state of a piece in an illegal place and -1 means nothing special. With the tool
    // off, the same piece goes back to -1.
    EXPECT_EQ(State().GetComponentState(*illegal), 43);
    EXPECT_EQ(State().GetComponentState(*legal), -1);
    // Highlights are matched by graphic and absolute position, so offset 1, 1 is given as 1001,
    // 1001.
    State().previewStates.push_back({kFloor, 38, 1001, 1001, 7});
    EXPECT_EQ(State().GetComponentState(*legal), 38);
    State().toolMode = kToolOff;
    EXPECT_EQ(State().GetComponentState(*illegal), -1);
}

TEST_F(DesignState, FindComponentAtAbsolutePositions) {
    BeginDesign();
    Add(kFloor, 1, 1, 7);
    Add(kWall, 1, 1, 7);
    EXPECT_EQ(State().FindComponentAt(1001, 1001, 7, kWall, true, false), ComponentAt(1, 1, 7, kWall));
    // Floor and wall share this spot, and the graphic is not compared. With the last argument set,
    // the wall is returned although the floor was added first.
    EXPECT_EQ(State().FindComponentAt(1001, 1001, 7, 0, false, true), ComponentAt(1, 1, 7, kWall));
    EXPECT_EQ(State().FindComponentAt(1001, 1001, 7, 0x999, true, false), nullptr);
    // The height has to match exactly: even with any graphic accepted, one unit above finds
    // nothing.
    EXPECT_EQ(State().FindComponentAt(1001, 1001, 8, 0, false, false), nullptr);
}

TEST_F(DesignState, BeginningAgainWhileDesigningKeepsTheNewDesign) {
    BeginDesign();
    Add(kWall, 1, 1, 7);
    State().BeginCustomizing(kHouse);
    // The old window closed (one 12) before the new design was read, so its grid and counts stand.
    EXPECT_EQ(SentSubCommands(), std::vector<uint16_t>{12});
    EXPECT_EQ(State().houseSerial, kHouse);
    EXPECT_EQ(State().toolMode, kToolIdle);
    EXPECT_NE(State().grid, nullptr);
    // 63 foundation pieces and the wall added before the second start. The wall is kept, and
    // nothing is counted twice.
    EXPECT_EQ(State().componentCount, 64);
    EXPECT_EQ(State().floorObjects.size(), 98u);
}

TEST_F(DesignState, BeginningOnAHouseWithoutADefinitionMakesNoGrid) {
    CItem* house = MakeHouse(0, 0x13EE);  // no definition
    ASSERT_NE(house, nullptr);
    State().BeginCustomizing(kHouse);
    EXPECT_EQ(State().grid, nullptr);
    EXPECT_EQ(State().componentCount, 0);
    EXPECT_TRUE(State().floorObjects.empty());
    // A serial that belongs to no object must be survived in the same way as a house without a
    // definition.
    State().BeginCustomizing(0x40009999);  // no object at all
    EXPECT_EQ(State().grid, nullptr);
}

TEST_F(DesignState, EndingForgetsTheDesignAndReportsTheWindowClosedOnce) {
    BeginDesign();
    State().EndDesign();
    EXPECT_EQ(State().houseSerial, 0u);
    EXPECT_EQ(State().toolMode, kToolOff);
    EXPECT_EQ(State().baseZ, kUnknownBaseZ);
    EXPECT_EQ(State().grid, nullptr);
    EXPECT_TRUE(State().floorObjects.empty());
    EXPECT_FALSE(State().bounds.IsSet());
    // The second call finds no design to end, so the list below still holds a single 12.
    State().EndDesign();
    EXPECT_EQ(SentSubCommands(), std::vector<uint16_t>{12});
}

}  // namespace
