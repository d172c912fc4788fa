// The design window over a house: its cells, pages, clicks, tools, storey buttons, tooltips and closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gumps/button_gump.h"
#include "gumps/html_box.h"
#include "gumps/toggle_control.h"
#include "house/category_table.h"
#include "house/house_components_gump.h"
#include "house_data_folder.h"
#include "house_fixture.h"
#include "net/feature_flags.h"
#include "support/house_text_writers.h"
#include "assets/definitions/multi_collection.h"
#include "world/item.h"
#include "world/multi.h"

namespace HouseTest {
namespace {

using Rows = std::vector<std::vector<int32_t>>;

/// 0x80000: a feature bit the test server never enables.
constexpr int32_t kMissingFeature = 0x80000;

// Keeps the low byte of each UTF-16 unit, so it is only faithful for ASCII text. Null text gives
// an empty string, which lets tests compare a missing tooltip with "".
std::string Narrow(const CWideString& text) {
    std::string out;
    for (const char16_t* c = text.GetText(); c != nullptr && *c != 0; ++c) out += static_cast<char>(*c);
    return out;
}

// Each test starts with a small set of category tables whose graphics are mostly unique, so the
// selected graphic tells which row and cell was hit. SetUp writes the tables before a test begins
// a design, and beginning the design is what brings the window up. Clicks then go to the window,
// and results are read from both its fields and the shared design state.
class ComponentsWindow : public HouseFixture {
protected:
    void SetUp() override {
        HouseFixture::SetUp();
        savedFeatures_ = GetFeatureMask();
        Rows walls;
        // 17 named wall groups of one row; group 16 has a second row.
        for (int32_t g = 0; g < 17; ++g) {
            // The overview shows a group's fifth piece, so that one varies with the group: 104 +
            // 10 * g gives 104 for group 0 and 264 for group 16. Most of the other pieces repeat
            // between groups and only matter once a group is open.
            walls.push_back({g, 0, 1062000 + g, 100 + 10 * g, 101, 102, 103, 104 + 10 * g, 105, 106, 107, 0, 0, 0, 0, 0, 0});
        }
        // This second row makes group 16 a two-page group. Its pieces start at 900, so they cannot
        // be mistaken for those of the first row.
        walls.push_back({16, 1, 0, 900, 901, 902, 903, 904, 905, 906, 907, 0, 0, 0, 0, 0, 0});
        Write(HouseCategory::Walls, walls);
        // Each row holds sixteen pieces and fills two rows of cells. The third carries an extra
        // last value, the feature it needs, and is the only one here that can be switched off.
        Write(HouseCategory::Floors, {{0, kFloor, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
                                      {1, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36},
                                      {2, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, kMissingFeature}});
        Write(HouseCategory::Doors, {{0, 60, 61, 62, 63, 64, 65, 66, 67}});
        // The last four values are whole staircases. The zeros among them leave empty cells
        // between 500 and 502.
        Write(HouseCategory::Stairs, {{0, 90, 80, 81, 82, 83, 84, 85, 86, 87, 500, 0, 502, 0}});
        Write(HouseCategory::Roofs, {{0, 0, 1063000, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122,
                                      123, 124, 125}});
    }
    void TearDown() override {
        // The mask outlives the fixture, so a test that changes it would otherwise affect the ones
        // after it.
        SetFeatureMask(savedFeatures_);
        HouseFixture::TearDown();
    }
    void Write(HouseCategory category, const Rows& rows) {
        folder_.Write(HouseCategoryFileName(category), TestSupport::HouseCategoryText(rows));
    }
    // Nothing here creates the window: it must already exist once BeginDesign returns. Tests that
    // depend on a feature mask set it before calling this.
    static CHouseComponentsGump& Open() {
        BeginDesign();
        CHouseComponentsGump* window = HouseComponentsGump();
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // A full click at one point, in the same coordinates CellAt takes. (140, 40) falls in the
    // first cell, and adding 47 to x moves one cell right.
    static void Press(CHouseComponentsGump& window, int32_t px, int32_t py) {
        window.OnLeftDown(px, py);
        window.OnLeftUp(px, py);
    }

    // Built before SetUp and destroyed after TearDown, so the file manager stays rooted in this
    // folder for the whole test.
    HouseDataFolder folder_;
    uint32_t savedFeatures_ = 0;
};

TEST_F(ComponentsWindow, OpensOnTheWallGroupsAndARightClickEndsTheDesign) {
    CHouseComponentsGump& window = Open();
    EXPECT_EQ(window.x, 50);
    EXPECT_EQ(window.y, 50);
    EXPECT_EQ(window.width, 640);
    EXPECT_EQ(window.height, 172);
    EXPECT_TRUE(window.IsHouseComponentsGump());
    EXPECT_EQ(window.page, CHouseComponentsGump::kPageWallGroups);
    // An overview page holds sixteen groups, so the seventeenth needs a second page.
    EXPECT_EQ(window.pageCount, 2) << "17 named groups";
    EXPECT_EQ(window.cellGraphics[0], 104);
    EXPECT_EQ(State().toolMode, kToolIdle);
    EXPECT_EQ(State().houseSerial, kHouse);

    window.OnRightUp(5, 5);
    EXPECT_EQ(HouseComponentsGump(), nullptr);
    EXPECT_EQ(State().toolMode, kToolOff);
    const std::vector<uint16_t> subs = SentSubCommands();
    // Counting, rather than just finding the request, also catches a close that reports itself
    // twice.
    EXPECT_EQ(std::count(subs.begin(), subs.end(), uint16_t{12}), 1) << "the window-closed request, once";
}

TEST_F(ComponentsWindow, CellAtMapsTheBandToCellsOnOneAndTwoRowPages) {
    CHouseComponentsGump& window = Open();
    struct Case {
        int32_t x, y;
        bool twoRows;
        int32_t cell;
    };
    // The band covers x 132 to 507 and y 36 to 155, with eight columns 47 wide. The column is (x -
    // 132) / 47, and on two-row pages y from 96 on adds 8. For (179, 96) that is 47 / 47 = 1, plus
    // 8, giving cell 9. The cases sit on both sides of each edge.
    const Case cases[] = {
        {131, 36, true, -1},  {132, 156, true, -1}, {132, 35, true, -1}, {508, 40, true, -1},
        {132, 36, true, 0},   {178, 40, true, 0},   {179, 40, true, 1},  {507, 40, true, 7},
        {179, 95, true, 1},   {179, 96, true, 9},   {507, 155, true, 15},
        // One row: the lower half of the band still means the top row's cells.
        {179, 120, false, 1}, {507, 155, false, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")" << (c.twoRows ? " two rows" : ""));
        window.twoRows = c.twoRows;
        EXPECT_EQ(window.CellAt(c.x, c.y), c.cell);
    }
}

TEST_F(ComponentsWindow, OverviewCellsOpenTheirGroupAndPagesWrapBothWays) {
    CHouseComponentsGump& window = Open();
    window.NextPage();
    EXPECT_EQ(window.wallsPageIndex, 1);
    EXPECT_EQ(window.cellGraphics[0], 264) << "the seventeenth group";
    window.NextPage();
    EXPECT_EQ(window.wallsPageIndex, 0) << "past the last overview page";
    window.PrevPage();
    EXPECT_EQ(window.wallsPageIndex, 1);
    // The second overview page starts at group 16, so its first cell opens that group.
    Press(window, 140, 40);
    EXPECT_EQ(window.page, CHouseComponentsGump::kPageWalls);
    EXPECT_EQ(window.group, 16);
    // The same index counts overview pages and a group's rows, so opening a group must reset it.
    // If it stayed at 1, group 16 would open on its second row.
    EXPECT_EQ(window.wallsPageIndex, 0);
    EXPECT_EQ(window.pageCount, 2);
    EXPECT_FALSE(window.twoRows);
    EXPECT_EQ(window.alternateToggle->visible, 1);
    EXPECT_EQ(window.backButton->visible, 1);
    window.PrevPage();
    EXPECT_EQ(window.cellGraphics[0], 900) << "previous on the first row goes to the last";
    window.BackToOverview();
    EXPECT_EQ(window.page, CHouseComponentsGump::kPageWallGroups);

    window.ShowFloors();
    EXPECT_EQ(window.pageCount, 3);
    // Floors keep their own index. Stepping back from row 0 of three wraps to row 2.
    window.PrevPage();
    EXPECT_EQ(window.floorsPageIndex, 2);
    window.NextPage();
    EXPECT_EQ(window.floorsPageIndex, 0);
}

TEST_F(ComponentsWindow, ClickingACellSelectsItsPieceWithThePagesTool) {
    CHouseComponentsGump& window = Open();
    Press(window, 140, 40);  // group 0
    // x is 226, and (226 - 132) / 47 = 2, so this is the third cell, piece 102 of group 0.
    Press(window, 179 + 47, 60);
    EXPECT_EQ(State().selectedGraphic, 102);
    EXPECT_EQ(State().toolMode, kToolPlaceWall);

    window.ShowFloors();
    EXPECT_EQ(State().selectedGraphic, -1) << "a new page drops the choice";
    Press(window, 179, 100);
    EXPECT_EQ(State().selectedGraphic, 10) << "cell 9 of two rows";
    EXPECT_EQ(State().toolMode, kToolPlace);

    // Stairs: a single piece below, a whole staircase above, nothing where the row has no staircase.
    window.ShowStairs();
    // Column 2 in the lower half is cell 10, which holds a single stair piece.
    Press(window, 132 + 2 * 47, 100);
    EXPECT_EQ(State().selectedGraphic, 84);
    EXPECT_EQ(State().toolMode, kToolPlaceStair);
    Press(window, 132 + 4 * 47, 40);
    EXPECT_EQ(State().selectedGraphic, 500);
    EXPECT_EQ(State().toolMode, kToolPlaceStaircase);
    // A click on an empty cell is ignored and leaves the earlier choice in place, rather than
    // clearing it.
    Press(window, 132 + 5 * 47, 40);
    EXPECT_EQ(State().selectedGraphic, 500) << "cell 5 is empty";
    EXPECT_EQ(window.stairsTexts[0]->visible, 1);

    // Escape drops the choice; the erase toggle arms its tool and a page change switches it off.
    window.SetToolMode6();
    EXPECT_EQ(State().selectedGraphic, -1);
    EXPECT_EQ(State().toolMode, kToolIdle);
    // The test sets the toggle itself and then notifies the window, in place of a real click on
    // the control.
    window.eraseToggle->isOn = 1;
    window.OnChildKey(window.eraseToggle);
    EXPECT_EQ(State().toolMode, kToolErase);
    window.ShowDoors();
    EXPECT_EQ(window.eraseToggle->isOn, 0);
    EXPECT_FALSE(window.twoRows);
}

TEST_F(ComponentsWindow, ARowWhoseFeatureIsOffCannotBeChosenAndSaysWhy) {
    SetFeatureMask(kInitialFeatureMask);
    CHouseComponentsGump& window = Open();
    window.ShowFloors();
    // Stepping back from the first floors row wraps to the third, the one that needs the feature.
    window.PrevPage();
    ASSERT_EQ(window.pageFeatureMask, kMissingFeature);
    EXPECT_FALSE(window.IsPageUsable());
    Press(window, 140, 40);
    EXPECT_EQ(State().selectedGraphic, -1);
    EXPECT_NE(Narrow(window.GetTooltipText(140, 40)).find("1150773"), std::string::npos);
    EXPECT_EQ(Narrow(window.GetTooltipText(100, 20)), "") << "outside the band and the counters";

    // The page is not reopened after the mask changes, so usability has to follow the current mask
    // and not a result kept from when the page was shown.
    SetFeatureMask(kInitialFeatureMask | kMissingFeature);
    EXPECT_TRUE(window.IsPageUsable());
    Press(window, 140, 40);
    EXPECT_EQ(State().selectedGraphic, 41);
}

TEST_F(ComponentsWindow, RoofPagesShowTheirNumbersAndSwitchRoofMode) {
    CHouseComponentsGump& window = Open();
    window.ShowRoofOverview();
    // In the overview a cell's tooltip is the name number from the roof's row. On the roof's own
    // page, cell 14 has a tooltip number that does not come from the table.
    EXPECT_EQ(window.cellTooltips[0], 1063000);
    EXPECT_FALSE(State().roofMode);
    // Roof mode starts with the roof's own page, not with the overview, and leaving for the menu
    // ends it.
    Press(window, 140, 40);
    EXPECT_EQ(window.page, CHouseComponentsGump::kPageRoofs);
    EXPECT_TRUE(State().roofMode);
    EXPECT_EQ(window.cellTooltips[14], 1070654);
    EXPECT_EQ(window.roofUpButton->visible, 1);
    window.ShowMenu();
    EXPECT_FALSE(State().roofMode);
    EXPECT_EQ(window.commandButtons[0]->visible, 1);
    window.ShowWallsOverview();
    EXPECT_EQ(window.commandButtons[0]->visible, 0);
}

TEST_F(ComponentsWindow, PickingAComponentOpensItsRow) {
    CHouseComponentsGump& window = Open();
    // Graphic 62 is a door (cell 2 of doors row 0).
    HouseCategoryMatch match;
    ASSERT_TRUE(State().FindCategoryOf(62, match));
    // The match supplies the row to show, while the graphic becomes the selection. The tool
    // follows the category, as it does after a click on a cell.
    SelectHouseComponentsPageFromPick(62, match);
    EXPECT_EQ(window.page, CHouseComponentsGump::kPageDoors);
    EXPECT_EQ(State().selectedGraphic, 62);
    EXPECT_EQ(State().toolMode, kToolPlace);
    ASSERT_TRUE(State().FindCategoryOf(904, match));
    SelectHouseComponentsPageFromPick(904, match);
    EXPECT_EQ(window.page, CHouseComponentsGump::kPageWalls);
    EXPECT_EQ(window.group, 16);
    // 904 is in the second row of group 16, so the window must open at index 1 and not at the
    // group's first row.
    EXPECT_EQ(window.wallsPageIndex, 1);
    EXPECT_EQ(State().toolMode, kToolPlaceWall);
}

TEST_F(ComponentsWindow, StoreyButtonsFollowTheStoreyCount) {
    CHouseComponentsGump& window = Open();
    // The 8 x 8 foundation has three storeys: no storey-4 controls, storey 3 takes the top art.
    EXPECT_EQ(window.storeyButtons[3]->visible, 0);
    EXPECT_EQ(window.viewButtons[3]->visible, 0);
    EXPECT_EQ(window.storeyButtons[2]->artId, 22250);
    EXPECT_EQ(window.storeyIndicators[2]->artId, 22224);
    EXPECT_EQ(window.viewButtons[2]->artId, 22300) << "storey 3 is the top one";
    EXPECT_EQ(window.viewButtons[0]->artId, 22318);
    // Standing on the roof (storey "4" of a three-storey house) the top button shows the chosen art.
    MovePlayer(kHouseX, kHouseY, 67);
    // The test asks for the refresh itself after moving the player, and does the same below after
    // changing the floor view.
    window.UpdateStoreyButtons();
    EXPECT_EQ(window.storeyButtons[2]->artId, 22253);
    State().CycleFloorView(1);
    window.UpdateFloorViewButtons();
    EXPECT_EQ(window.viewButtons[0]->artId, 22324);
}

TEST_F(ComponentsWindow, AFourStoreyDesignShowsTheTopStoreysControls) {
    // A 16 x 16 foundation is wider than 13: four storeys.
    constexpr uint16_t kWideMulti = 0x13EE;
    // The definition has to be registered before the design begins, as the storey count comes from
    // the foundation's size. Offsets run from -7 to 8.
    AddMultiDefinition(kWideMulti, SquareMulti(kWideMulti, 16, -7));
    BeginDesign(0, kWideMulti);
    // Open() would begin a design on the default 8 x 8 foundation, so the window is fetched
    // directly.
    CHouseComponentsGump& window = *HouseComponentsGump();
    ASSERT_EQ(State().GetDesignFloorCount(), 4);
    EXPECT_EQ(window.storeyButtons[3]->visible, 1);
    EXPECT_EQ(window.storeyIndicators[3]->visible, 1);
    EXPECT_EQ(window.viewButtons[3]->visible, 1);
    EXPECT_EQ(window.storeyButtons[3]->artId, 22250);
    // The same button had the top art 22250 in the three-storey house, so art depends on a
    // storey's place in the stack and not on its number alone.
    EXPECT_EQ(window.storeyButtons[2]->artId, 22256) << "storey 3 is a middle storey now";
    EXPECT_EQ(window.storeyIndicators[2]->artId, 22222);
    EXPECT_EQ(window.viewButtons[2]->artId, 22309);
    EXPECT_EQ(window.viewButtons[3]->artId, 22300);
    // The player stands on the first storey: its buttons show it chosen.
    EXPECT_EQ(window.storeyButtons[0]->artId, State().GetCurrentFloor() == 1 ? 22265 : 22262);
}

}  // namespace
}  // namespace HouseTest
