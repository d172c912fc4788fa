// Tests of the hue control: its value grids, first choice, swatches, and the pointer's preview and click.
#include <gtest/gtest.h>

#include <vector>

#include "gump_fixture.h"
#include "gumps/gump_manager.h"
#include "gumps/hue_control.h"
#include "render/hues/hues.h"

namespace {

using namespace GumpTest;

/// An owner that counts what its controls tell it.
class Owner : public CGump {
public:
    Owner() : CGump(0, 0, 0, nullptr, 1, 640, 480) {}
    // Copies the control's state at the moment of the call, so a test can tell what the owner saw
    // from what the control became later. The cast is valid because these tests attach only hue
    // controls to this owner.
    void OnChildKey(CGump* child) override {
        ++heard;
        lastHue = static_cast<CHueControl*>(child)->selectedHue;
        lastVisible = child->visible;
    }
    int heard = 0;
    // -1 means that no control has reported yet.
    int lastHue = -1;
    int lastVisible = -1;
};

class HueControlTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ArtInstall::Open()); }
    static void TearDownTestSuite() { ArtInstall::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("hue control"));
        owner_ = new Owner();
        CGump::Attach(owner_, nullptr);
    }
    void TearDown() override {
        // The source is shared by all controls, so one left set would carry over to the next test.
        CHueControl::SetRandomSource(nullptr);
        // Takes down the owner and the controls still attached, which no test has to delete, while
        // the screen is still open.
        DestroyAllGumps();
        screen_.Close();
    }
    // The default size of 125 by 280 is the one the cell sizes and pixel positions in the tests
    // below are worked out from.
    CHueControl* Make(int kind, bool randomise = false, int w = 125, int h = 280) {
        auto* control = new CHueControl(0, 0, w, h, kind, owner_, 3604, randomise);
        CGump::Attach(control, owner_);
        return control;
    }
    Screen screen_;
    Owner* owner_ = nullptr;
};

TEST_F(HueControlTest, EachKindBuildsItsGrid) {
    struct Case {
        const char* name;
        int kind;
        int rows;
        int columns;
        std::vector<std::pair<std::pair<int, int>, int>> cells;  // (row, column) -> value
    };
    // Hair counts down the columns: row 7, column 5 is 1101 + 7 + 5 * 8 = 1148. In the shirt grid
    // each column adds 5, so 801 becomes 801 + 19 * 5 = 896. Gargoyle skin runs along the rows
    // through 25 values: cell 6 * 4 + 3 = 27 wraps to 2, giving 1756.
    const Case cases[] = {
        {"human hair: 1101 on, eight to a column", 1, 8, 6, {{{0, 0}, 1101}, {{1, 0}, 1102}, {{0, 1}, 1109}, {{7, 5}, 1148}}},
        {"human facial hair: as human hair", 2, 8, 6, {{{0, 0}, 1101}, {{7, 5}, 1148}}},
        {"shirt: the doubling rows", 3, 50, 20,
         {{{0, 0}, 201}, {{1, 0}, 401}, {{2, 0}, 801}, {{3, 0}, 102}, {{4, 0}, 202}, {{5, 0}, 402}, {{7, 0}, 103},
          {{0, 1}, 206}, {{2, 19}, 896}}},
        {"pants: as shirt", 4, 50, 20, {{{0, 0}, 201}, {{2, 19}, 896}}},
        {"elf skin: its list row by row", 6, 8, 4, {{{0, 0}, 1245}, {{0, 3}, 1071}, {{1, 0}, 588}, {{7, 3}, 997}}},
        {"elf hair: the repeated tail", 7, 9, 6, {{{0, 0}, 51}, {{1, 1}, 1719}, {{8, 0}, 903}, {{8, 2}, 905}, {{8, 5}, 903}}},
        {"gargoyle skin: 1754 to 1778 and round again", 8, 7, 4, {{{0, 0}, 1754}, {{6, 0}, 1778}, {{6, 3}, 1756}}},
        {"gargoyle horns", 9, 3, 6, {{{0, 0}, 1800}, {{1, 0}, 1892}, {{2, 5}, 1804}}},
        {"gargoyle facial horns: as horns", 10, 3, 6, {{{0, 0}, 1800}, {{2, 5}, 1804}}},
        {"human skin (kind 0): 1001 on, capped at 1057", 0, 8, 8,
         {{{0, 0}, 1001}, {{1, 0}, 1002}, {{0, 1}, 1009}, {{0, 7}, 1057}, {{7, 7}, 1057}, {{7, 6}, 1056}}},
        {"an unknown kind is the default set", 42, 8, 8, {{{0, 0}, 1001}, {{7, 7}, 1057}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CHueControl* control = Make(c.kind);
        EXPECT_EQ(control->rows, c.rows);
        EXPECT_EQ(control->columns, c.columns);
        for (const auto& [cell, value] : c.cells)
            EXPECT_EQ(control->ValueAt(cell.first, cell.second), value) << cell.first << ", " << cell.second;
        delete control;
    }
}

TEST_F(HueControlTest, TheFirstChoiceIsTheFirstCellButElfSkinOpensOn904) {
    CHueControl* human = Make(1);
    EXPECT_EQ(human->selectedHue, 1101);
    EXPECT_EQ(human->selectedRow, 0);
    EXPECT_EQ(human->selectedColumn, 0);
    CHueControl* elf = Make(6);
    EXPECT_EQ(elf->selectedHue, 904);
    EXPECT_EQ(elf->ValueAt(0, 0), 1245) << "the cell and the hue disagree until the first choice";
}

TEST_F(HueControlTest, ARandomisedControlTakesRowAndColumnFromTheGenerator) {
    static const int draws[] = {57, 23};  // row 57 % 50, column 23 % 20
    static int next = 0;
    // The statics let the lambda stay without captures. They are initialised once per process, so
    // the index is reset here in case the test is repeated.
    next = 0;
    CHueControl::SetRandomSource([] { return draws[next++ % 2]; });
    CHueControl* shirt = Make(3, true);
    EXPECT_EQ(shirt->selectedRow, 7);
    EXPECT_EQ(shirt->selectedColumn, 3);
    // Row 7 starts at 103 and each column adds 5, so column 3 gives 103 + 15 = 118. Swapping the
    // order of the two draws would give another cell.
    EXPECT_EQ(shirt->selectedHue, 103 + 15);
}

TEST_F(HueControlTest, CellsAreCentredAndPointsOutsideTheGridClampToItsEdge) {
    CHueControl* shirt = Make(3);  // 20 columns of 6 in 125, 50 rows of 5 in 280
    EXPECT_EQ(shirt->cellWidth, 6);
    EXPECT_EQ(shirt->cellHeight, 5);
    // The pixels left over are split evenly: (125 - 20 * 6) / 2 = 2 here and (280 - 50 * 5) / 2 =
    // 15 for the top.
    EXPECT_EQ(shirt->gridLeft, 2);
    EXPECT_EQ(shirt->gridTop, 15);
    shirt->SelectAt(-40, -40);
    EXPECT_EQ(shirt->selectedHue, 201);
    // The top-left pixel of row 2, column 3, which already belongs to that cell.
    shirt->SelectAt(2 + 6 * 3, 15 + 5 * 2);
    EXPECT_EQ(shirt->selectedHue, 801 + 15);
    shirt->SelectAt(1000, 1000);
    EXPECT_EQ(shirt->selectedRow, 49);
    EXPECT_EQ(shirt->selectedColumn, 19);
}

TEST_F(HueControlTest, SwatchesShowColour16OfTheEntryTheValueNamesAndMarkTheChoice) {
    CHueControl* hair = Make(1);  // 8 x 6 in 125 x 280: cells 20 x 35, grid from (2, 0)
    // The reference is held across the redraw below, so DrawSwatches has to paint into this same
    // surface and not replace it.
    const GumpSurface& surface = *hair->surfaces[0].surface;
    // A point near the corner of row 1, column 1, away from the mark; its value is 1101 + 1 + 8 =
    // 1110.
    EXPECT_EQ(surface.At(2 + 20 + 3, 35 + 3), HueSwatchColour(1102 + 8));
    EXPECT_EQ(surface.At(2 + 20 + 3, 35 + 3), g_hueTable[1110].colours[16]);
    EXPECT_EQ(surface.At(2 + 10 - 1, 17), CHueControl::kMarkColour);
    // Moves the choice to the last cell, row 7, column 5. The redraw must then give the first cell
    // its plain swatch back and mark the new one.
    hair->SelectAt(2 + 20 * 5 + 1, 35 * 7 + 1);
    hair->DrawSwatches();
    EXPECT_EQ(surface.At(2 + 10 - 1, 17), HueSwatchColour(1101));
    EXPECT_EQ(surface.At(2 + 100 + 10 - 1, 245 + 17), CHueControl::kMarkColour);
}

TEST_F(HueControlTest, HoverPreviewsEveryCellAndAClickConfirmsAndHides) {
    CHueControl* hair = Make(1);
    // Set by hand so that the hiding after the click can be seen.
    hair->visible = 1;
    // The point (47, 40) is column (47 - 2) / 20 = 2 and row 40 / 35 = 1.
    hair->OnMouseOver(2 + 20 * 2 + 5, 35 + 5);
    EXPECT_EQ(owner_->heard, 1);
    EXPECT_EQ(owner_->lastHue, 1101 + 1 + 16);
    EXPECT_EQ(owner_->lastVisible, 1) << "a preview leaves the grid open";
    hair->OnMouseOver(2 + 5, 5);
    EXPECT_EQ(owner_->lastHue, 1101);
    hair->OnLeftDown(2 + 20 * 5 + 5, 35 * 7 + 5);
    // Two previews and one click: the click itself reports exactly once.
    EXPECT_EQ(owner_->heard, 3);
    EXPECT_EQ(owner_->lastHue, 1148);
    EXPECT_EQ(hair->visible, 0);
    EXPECT_FALSE(hair->HitTest(10, 10)) << "a hidden grid takes no pointer";
}

}  // namespace
