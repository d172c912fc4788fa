// The house designer's placement rules (which cells take the selected piece), their local application
// (displacing, staircases, stair runs) and the hover preview with its highlights and ghost hue.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/definitions/multi_collection.h"
#include "house/category_table.h"
#include "house/magic_floor.h"
#include "house/support_table.h"
#include "house_fixture.h"
#include "world/multi.h"
#include "world/placement_preview.h"
#include "world/player.h"

namespace {

using namespace HouseTest;

// The fixture's 8 x 8 foundation at (1000, 1000): the design spans x 997..1004 and y 997..1005, the row
// y 1005 being the front steps.
constexpr int32_t kMinX = 997;
constexpr int32_t kMinY = 997;
constexpr int32_t kFrontRow = 1005;

// Pieces of the tests: walls that lean on +x, +y and diagonally, a door (a fixture), a tall roof tile and a
// stairs row's pieces (the block and the four directions), each tall.
constexpr uint16_t kWallLeansX = 0x0601;
constexpr uint16_t kWallLeansY = 0x0602;
constexpr uint16_t kWallLeansDiagonal = 0x0603;
constexpr uint16_t kDoor = 0x0800;
constexpr uint16_t kTallRoof = 0x0701;
constexpr uint16_t kOtherTallRoof = 0x0702;
constexpr uint16_t kStairBlock = 0x0900;
constexpr uint16_t kStairNorth = 0x0901;  // kind 1: climbs towards -y
constexpr uint16_t kStairWest = 0x0904;   // kind 4
/// A four-step staircase climbing north: its foot at (0, 3), its top at (0, 0), 5 units a step.
constexpr uint16_t kStaircase = 0x1400;

CCustomHouseState& Design() { return GetCustomHouseState(); }
void Piece(uint16_t graphic, int16_t x, int16_t y, int16_t z) { Design().AddComponent(kHouse, {graphic, 0, x, y, z}); }
void PlayerAt(int32_t z) { g_player->MoveToInWorld(kHouseX, kHouseY, z); }

class Placement : public HouseFixture {
protected:
    void SetUp() override {
        HouseFixture::SetUp();
        for (uint16_t wall : {kWallLeansX, kWallLeansY, kWallLeansDiagonal, kDoor}) SetTile(wall, 0x10, 20);
        SetTile(kTallRoof, kHouseRoofFlag, 20);
        for (uint16_t stair = kStairBlock; stair <= kStairWest; ++stair) SetTile(stair, 0, 5);
        auto staircase = std::make_shared<KZMultiCollection>(kStaircase, 4);
        for (int16_t step = 0; step < 4; ++step) {
            staircase->SetComponent(static_cast<uint32_t>(step), kStairNorth, 0, static_cast<int16_t>(3 - step),
                                    static_cast<int16_t>(5 * step), false, false, {}, nullptr);
        }
        AddMultiDefinition(kStaircase, staircase);
        house_ = BeginDesign();
        ASSERT_NE(house_, nullptr);
        // The tables and the support entries after the design began (a new grid reads its file again).
        Design().doorsTable->AddLine("1 2048 2049 2050 2051 2052 2053 2054 2055 0");
        Design().stairsTable->AddLine("1 2304 2305 2306 2307 2308 0 0 0 0 0 0 0 0 0");
        Design().RecountComponents();
        SuppInfoRecord leans;
        leans.leansPlusX = 1;
        GetSuppInfoTable().Insert(kWallLeansX, leans);
        leans = {};
        leans.leansPlusY = 1;
        GetSuppInfoTable().Insert(kWallLeansY, leans);
        leans = {};
        leans.leansDiagonal = 1;
        GetSuppInfoTable().Insert(kWallLeansDiagonal, leans);
    }
    void TearDown() override {
        GetSuppInfoTable().Clear();
        HouseFixture::TearDown();
    }
    CItem* house_ = nullptr;
};

// ---- Where a piece may go ----

struct PlaceCase {
    const char* name;
    int32_t tool;
    uint16_t graphic;
    int32_t x;
    int32_t y;
    void (*design)();  // what the design holds besides the bare foundation; null for nothing
    bool placeable;
};

void FullBudget() { Design().componentCount = Design().GetComponentLimit() + Design().fixtureCount; }
void FixturesAtLimit() {
    Design().fixtureCount = Design().GetFixtureLimit();
    Design().componentCount = 63 + Design().fixtureCount;
}

const PlaceCase kPlaceCases[] = {
    {"WallInside", kToolPlaceWall, kWall, 1000, 1000, nullptr, true},
    {"WallOnTheFrontRow", kToolPlaceWall, kWall, 1000, kFrontRow, nullptr, false},
    {"WallWestOfTheDesign", kToolPlaceWall, kWall, kMinX - 1, 1000, nullptr, false},
    {"WallEastOfTheDesign", kToolPlaceWall, kWall, 1005, 1000, nullptr, false},
    {"WestColumnWithoutLeaningOnX", kToolPlaceWall, kWallLeansY, kMinX, 1000, nullptr, false},
    {"WestColumnLeaningOnX", kToolPlaceWall, kWallLeansX, kMinX, 1000, nullptr, true},
    {"NorthRowWithoutLeaningOnY", kToolPlaceWall, kWallLeansX, 1000, kMinY, nullptr, false},
    {"NorthRowLeaningOnY", kToolPlaceWall, kWallLeansY, 1000, kMinY, nullptr, true},
    {"CornerWithoutLeaningDiagonally", kToolPlaceWall, kWallLeansX, kMinX, kMinY, nullptr, false},
    {"CornerLeaningDiagonally", kToolPlaceWall, kWallLeansDiagonal, kMinX, kMinY, nullptr, true},
    {"OnAStairPieceAtThePlayersLevel", kToolPlace, kFloor, 1000, 1000, [] { Piece(kStairNorth, 0, 0, 0); }, false},
    {"OnAStairPieceBelowThePlayer", kToolPlace, kFloor, 1000, 1000,
     [] {
         Piece(kStairNorth, 0, 0, 0);
         PlayerAt(7);
     },
     true},
    {"FloorOverAFloorWithTheBudgetSpent", kToolPlace, kFloor, 1001, 1001, FullBudget, true},
    {"WallWithTheBudgetSpent", kToolPlaceWall, kWall, 1001, 1001, FullBudget, false},
    {"WallOverAWallWithTheBudgetSpent", kToolPlaceWall, kWallLeansX, 1001, 1001,
     [] {
         Piece(kWall, 1, 1, 0);
         FullBudget();
     },
     true},
    {"DoorAtTheFixtureLimit", kToolPlace, kDoor, 1001, 1001, FixturesAtLimit, false},
    {"WallAtTheFixtureLimit", kToolPlaceWall, kWall, 1001, 1001, FixturesAtLimit, true},
    {"NothingSelected", kToolPlaceWall, 0, 1000, 1000, [] { Design().selectedGraphic = -1; }, false},
    {"StairPieceOnTheFrontRow", kToolPlaceStair, kStairNorth, 998, kFrontRow, nullptr, true},
    {"StairPieceAtTheFrontRowsEastEnd", kToolPlaceStair, kStairNorth, 1004, kFrontRow, nullptr, true},
    {"StairPieceInTheWestColumn", kToolPlaceStair, kStairNorth, kMinX, kFrontRow, nullptr, false},
    {"StairPieceInsideTheHouse", kToolPlaceStair, kStairNorth, 1000, 1004, nullptr, false},
    {"StairPieceFromStoreyOne", kToolPlaceStair, kStairNorth, 1000, kFrontRow, [] { PlayerAt(7); }, true},
    {"StairPieceFromStoreyTwo", kToolPlaceStair, kStairNorth, 1000, kFrontRow, [] { PlayerAt(27); }, false},
    {"StairPieceWithTheBudgetSpent", kToolPlaceStair, kStairNorth, 1000, kFrontRow, FullBudget, false},
    {"StaircaseThatFits", kToolPlaceStaircase, kStaircase, 1000, 1001, nullptr, true},
    {"StaircaseReachingTheFrontRow", kToolPlaceStaircase, kStaircase, 1000, 1002, nullptr, false},
    {"StaircaseOnTheNorthRow", kToolPlaceStaircase, kStaircase, 1000, kMinY, nullptr, false},
    {"StaircaseInTheWestColumn", kToolPlaceStaircase, kStaircase, kMinX, 1001, nullptr, false},
    {"StaircaseUnderAWallWithinItsHeadroom", kToolPlaceStaircase, kStaircase, 1000, 1001,
     [] { Piece(kWall, 0, 3, 26); }, false},
    {"StaircaseUnderAWallAboveItsHeadroom", kToolPlaceStaircase, kStaircase, 1000, 1001,
     [] { Piece(kWall, 0, 3, 27); }, true},
    {"StaircaseOverAFloor", kToolPlaceStaircase, kStaircase, 1000, 1001, [] { Piece(kFloor, 0, 3, 7); }, true},
    {"StaircaseFromTheTopStorey", kToolPlaceStaircase, kStaircase, 1000, 1001, [] { PlayerAt(47); }, false},
    {"StaircaseWithThreeComponentsLeft", kToolPlaceStaircase, kStaircase, 1000, 1001,
     [] { Design().componentCount = Design().GetComponentLimit() - 3; }, false},
    {"StaircaseWithFourComponentsLeft", kToolPlaceStaircase, kStaircase, 1000, 1001,
     [] { Design().componentCount = Design().GetComponentLimit() - 4; }, true},
    {"StaircaseWithoutADefinition", kToolPlaceStaircase, 0x1401, 1000, 1001, nullptr, false},
    {"TheEraseTool", kToolErase, kWall, 1000, 1000, nullptr, false},
    {"ThePickTool", kToolPick, kWall, 1000, 1000, nullptr, false},
};

class PlacementRule : public Placement, public testing::WithParamInterface<PlaceCase> {};

TEST_P(PlacementRule, AnswersForTheCell) {
    const PlaceCase& c = GetParam();
    Design().toolMode = c.tool;
    Design().selectedGraphic = c.graphic;
    if (c.design != nullptr) c.design();
    EXPECT_EQ(Design().CanPlaceAt(c.x, c.y), c.placeable);
}

INSTANTIATE_TEST_SUITE_P(Cells, PlacementRule, testing::ValuesIn(kPlaceCases),
                         [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// ---- Applying a placement locally ----

TEST_F(Placement, APieceDisplacesItsOwnClassWithinItsSpan) {
    struct Case {
        const char* what;
        uint16_t placed;
        uint16_t standing;
        int16_t standingZ;
        int32_t span;
        bool displaced;
    };
    const Case cases[] = {
        {"a wall at the piece's z", kWall, kWallLeansX, 7, 20, true},
        {"a wall at the span's top", kWall, kWallLeansX, 26, 20, true},
        {"a wall above the span", kWall, kWallLeansX, 27, 20, false},
        {"a wall below the piece", kWall, kWallLeansX, 6, 20, false},
        {"a wall at 46 while a staircase goes in", kWall, kWallLeansX, 46, 40, true},
        {"a wall at 47 while a staircase goes in", kWall, kWallLeansX, 47, 40, false},
        {"a floor under a wall", kWall, kFloor, 7, 20, false},
        {"a floor under a floor", kFloor, kBlankFloorGraphic, 7, 20, true},
        {"a roof three units below a floor", kFloor, kRoof, 4, 20, true},
        {"a roof four units below a floor", kFloor, kRoof, 3, 20, false},
        {"a wall under a tall roof tile", kTallRoof, kWall, 7, 20, false},
        {"a tall roof tile under a wall", kWall, kTallRoof, 7, 20, false},
        {"a tall roof tile under another", kTallRoof, kOtherTallRoof, 7, 20, true},
    };
    SetTile(kOtherTallRoof, kHouseRoofFlag, 20);
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case in a cell of its own.
        const auto x = static_cast<int16_t>(i % 6 - 2);
        const auto y = static_cast<int16_t>(i / 6 - 1);
        ++i;
        Piece(c.standing, x, y, c.standingZ);
        ASSERT_NE(ComponentAt(x, y, c.standingZ, c.standing), nullptr);
        Design().ReplaceComponentsAt(*house_, x, y, 7, c.placed, 0, c.span);
        EXPECT_EQ(ComponentAt(x, y, c.standingZ, c.standing) == nullptr, c.displaced);
        EXPECT_NE(ComponentAt(x, y, 7, c.placed), nullptr);
    }
}

// A staircase goes in as a whole and comes out as a whole: erasing one of its steps takes the run of four
// cells, wherever in the run the erased step stood.
TEST_F(Placement, AFourStepStairIsAddedAndErasedAsOneRun) {
    PlayerAt(7);
    Design().toolMode = kToolPlaceStaircase;
    Design().selectedGraphic = kStaircase;
    Piece(kWall, 0, 3, 48);  // above the staircase's headroom, in its second step's span (40): displaced
    Piece(kWall, 0, 0, 20);  // north of the footprint: stays
    Design().PlaceStaircaseAt(*house_, 1000, 1001);
    EXPECT_EQ(SentSubCommands(), std::vector<uint16_t>{13});
    for (int16_t step = 0; step < 4; ++step) {
        EXPECT_NE(ComponentAt(0, static_cast<int16_t>(4 - step), static_cast<int16_t>(7 + 5 * step), kStairNorth),
                  nullptr)
            << "step " << step;
    }
    EXPECT_EQ(ComponentAt(0, 3, 48, kWall), nullptr);
    EXPECT_NE(ComponentAt(0, 0, 20, kWall), nullptr);

    // The third step (z 17, two steps up): the run's four cells y 4..1 lose their steps and, on storey 1,
    // get blank floors.
    Design().toolMode = kToolErase;
    Design().EraseAt(*house_, ComponentAt(0, 2, 17, kStairNorth));
    for (int16_t y = 1; y <= 4; ++y) {
        EXPECT_EQ(ComponentAt(0, y, static_cast<int16_t>(7 + 5 * (4 - y)), kStairNorth), nullptr) << "y " << y;
        EXPECT_NE(ComponentAt(0, y, 7, kBlankFloorGraphic), nullptr) << "y " << y;
    }
    EXPECT_NE(ComponentAt(0, 0, 20, kWall), nullptr);
}

TEST_F(Placement, ErasingAStairOnStoreyOneLaysBlankFloorsAlongItsRun) {
    PlayerAt(7);
    // A kind-1 piece at (3, 4, 12): one step above the storey's floor (7), so the run is y 5, 4, 3, 2.
    for (int16_t y = 1; y <= 6; ++y) Piece(kWall, 3, y, 7);
    Piece(kStairNorth, 3, 4, 12);
    Design().toolMode = kToolErase;
    Design().EraseAt(*house_, ComponentAt(3, 4, 12, kStairNorth));
    for (int16_t y = 1; y <= 6; ++y) {
        const bool inRun = y >= 2 && y <= 5;
        EXPECT_EQ(ComponentAt(3, y, 7, kWall) == nullptr, inRun) << "y " << y;
        EXPECT_EQ(ComponentAt(3, y, 7, kBlankFloorGraphic) != nullptr, inRun) << "y " << y;
    }
}

TEST_F(Placement, ABlockTakesItsDirectionFromThePieceAboveIt) {
    // Two blocks under a west-facing piece (kind 4): the run goes along x from x + 2 downwards.
    Piece(kStairBlock, 1, 1, 0);
    Piece(kStairBlock, 1, 1, 5);
    Piece(kStairWest, 1, 1, 10);
    for (int16_t x = -2; x <= 4; ++x) Piece(kWall, x, 1, 0);
    Design().RemoveStairRun(*house_, {kStairBlock, 0, 1, 1, 0});
    for (int16_t x = -2; x <= 4; ++x) EXPECT_EQ(ComponentAt(x, 1, 0, kWall) == nullptr, x >= 0 && x <= 3) << "x " << x;
    // Three blocks with nothing on them give no direction: nothing goes.
    Piece(kStairBlock, 2, 2, 0);
    Piece(kStairBlock, 2, 2, 5);
    Piece(kStairBlock, 2, 2, 10);
    Piece(kStairBlock, 2, 2, 15);
    Piece(kWall, 2, 3, 0);
    Design().RemoveStairRun(*house_, {kStairBlock, 0, 2, 2, 0});
    EXPECT_NE(ComponentAt(2, 2, 15, kStairBlock), nullptr);
    EXPECT_NE(ComponentAt(2, 3, 0, kWall), nullptr);
}

// ---- The hover ----

const PreviewStateRecord* RecordAt(int32_t x, int32_t y, int32_t z) {
    for (const PreviewStateRecord& record : Design().previewStates) {
        if (record.x == x && record.y == y && record.z == z) return &record;
    }
    return nullptr;
}

uint16_t GhostHue() {
    const PreviewDefinition* ghost = GetPreviewDefinition();
    return ghost != nullptr && !ghost->components.empty() ? ghost->components[0].hue : 0xFFFF;
}

TEST_F(Placement, AWallsHoverMarksWhatItReplacesAndTurnsTheGhostWhereRefused) {
    Piece(kWall, 1, 1, 0);
    Piece(kWall, 1, 1, 27);  // another storey's
    Design().toolMode = kToolPlaceWall;
    Design().selectedGraphic = kWallLeansX;
    Design().BeginComponentPreview();
    ASSERT_NE(GetPreviewDefinition(), nullptr);
    Design().UpdateHoverAtCell(1001, 1001, false);
    ASSERT_NE(RecordAt(1001, 1001, 0), nullptr);
    EXPECT_EQ(RecordAt(1001, 1001, 0)->stateHue, 52);
    EXPECT_EQ(Design().GetComponentState(*ComponentAt(1, 1, 0, kWall)), 52);
    EXPECT_EQ(RecordAt(1001, 1001, 27), nullptr);
    EXPECT_EQ(GhostHue(), 0);
    // The front-steps row: nothing replaced, the ghost refused; the record went, an illegal one stays.
    Design().previewStates.push_back({kFloor, kIllegalComponentHue, 1002, 1002, 0});
    Design().UpdateHoverAtCell(1000, kFrontRow, false);
    EXPECT_EQ(RecordAt(1001, 1001, 0), nullptr);
    EXPECT_EQ(GhostHue(), 38);
    EXPECT_EQ(Design().previewStates.size(), 1u);
    // A pointer resting on its cell does nothing unless forced.
    Design().UpdateHoverAtCell(1001, 1001, false);
    Design().previewStates.clear();
    Design().UpdateHoverAtCell(1001, 1001, false);
    EXPECT_TRUE(Design().previewStates.empty());
    Design().UpdateHoverAtCell(1001, 1001, true);
    EXPECT_NE(RecordAt(1001, 1001, 0), nullptr);
}

TEST_F(Placement, AStaircasesHoverTurnsATallPieceInItsWay38FromTheSecondHover) {
    Piece(kWall, 0, 3, 20);
    Design().toolMode = kToolPlaceStaircase;
    Design().selectedGraphic = kStaircase;
    Design().BeginStairsPreview();
    Design().UpdateHoverAtCell(1000, 1001, false);
    ASSERT_NE(RecordAt(1000, 1003, 20), nullptr);
    EXPECT_EQ(RecordAt(1000, 1003, 20)->stateHue, 52);
    EXPECT_EQ(GhostHue(), 38);
    Design().UpdateHoverAtCell(1000, 1000, false);  // the wall still under the footprint (y 1000..1003)
    ASSERT_NE(RecordAt(1000, 1003, 20), nullptr);
    EXPECT_EQ(RecordAt(1000, 1003, 20)->stateHue, 38);
}

TEST_F(Placement, TheEraseHoverMarksTheHoveredComponentOfTheStoreysInRange) {
    Piece(kWall, 1, 1, 7);
    Piece(kWall, 2, 1, 27);
    Design().toolMode = kToolErase;
    Design().UpdateEraseHover(ComponentAt(1, 1, 7, kWall));
    ASSERT_NE(RecordAt(1001, 1001, 7), nullptr);
    EXPECT_EQ(RecordAt(1001, 1001, 7)->stateHue, 38);
    Design().UpdateEraseHover(ComponentAt(2, 1, 27, kWall));  // storey 2 seen from the ground: not erasable
    EXPECT_TRUE(Design().previewStates.empty());
}

// A flat piece replaces nothing worth showing: the placeholder under the pointer lights up instead. The
// design owns its placeholders; one deleted (a floor laid on it, a rebuild) must not stay highlighted, or
// the next hover would write its saved hue into freed memory.
TEST_F(Placement, TheHighlightedPlaceholderIsForgottenWhenItIsDeleted) {
    PlayerAt(27);
    RefreshMultiComponentsByHeight();
    Design().toolMode = kToolPlace;
    Design().selectedGraphic = kFloor;
    Design().BeginComponentPreview();
    Design().UpdateHoverAtCell(1001, 1001, false);
    CMultiMagicFloorObj* lit = Design().highlightedFloorObject;
    ASSERT_NE(lit, nullptr);
    EXPECT_EQ(lit->homeX, 1001);
    EXPECT_EQ(lit->homeZ, 27);
    EXPECT_EQ(lit->drawHue, 52);
    EXPECT_EQ(Design().savedHue, 81);
    Design().UpdateHoverAtCell(1002, 1001, false);
    EXPECT_EQ(lit->drawHue, 81);
    ASSERT_NE(Design().highlightedFloorObject, nullptr);
    // A floor laid under the pointer deletes its placeholder; the next hover touches nothing freed.
    Piece(kFloor, 2, 1, 27);
    EXPECT_EQ(Design().highlightedFloorObject, nullptr);
    Design().UpdateHoverAtCell(1003, 1001, false);
    ASSERT_NE(Design().highlightedFloorObject, nullptr);
    Design().RebuildPlaceholderFloors();
    EXPECT_EQ(Design().highlightedFloorObject, nullptr);
    Design().UpdateHoverAtCell(1001, 1001, false);
    EXPECT_NE(Design().highlightedFloorObject, nullptr);
}

TEST_F(Placement, ARoofGhostStandsAtTheRoofHeight) {
    Design().toolMode = kToolPlace;
    Design().roofMode = true;
    Design().roofZ = 6;
    for (const auto& [graphic, z] : {std::pair<uint16_t, int16_t>{kRoof, 6}, {1436, 3}}) {
        Design().selectedGraphic = graphic;
        Design().BeginComponentPreview();
        ASSERT_NE(GetPreviewDefinition(), nullptr);
        EXPECT_EQ(GetPreviewDefinition()->components.at(0).dz, z) << graphic;
    }
}

}  // namespace
