// The design window drawn on the sample install: its pages, counters, marks and the hue of an unusable row.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>
#include <string>

#include "assets/legacy/localisation.h"
#include "gumps/button_gump.h"
#include "gumps/html_box.h"
#include "gumps/mouse_input.h"
#include "gumps/toggle_control.h"
#include "house/custom_house_state.h"
#include "house/house_components_gump.h"
#include "net/feature_flags.h"
#include "render/text/bitmap_font.h"
#include "render/text/gump_art.h"
#include "support/sample_install.h"

namespace {

constexpr uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }

// Colours of the sample pieces and marks, as the sample install draws them.
constexpr uint16_t kStoneCourse = Rgb(18, 17, 15);
constexpr uint16_t kStairTop = Rgb(24, 22, 18);
constexpr uint16_t kDoorMark = Rgb(20, 4, 4);
constexpr uint16_t kFrameEdge = Rgb(20, 16, 9);
constexpr int32_t kMissingFeature = 0x80000;

struct Rect {
    int left, top, right, bottom;  // inclusive
};

/// The window's cell rectangle (the band's cell, both rows of a one-row page).
Rect CellRect(int cell, bool twoRows) {
    const int column = cell % 8;
    const int top = cell >= 8 ? 97 : 36;
    return {132 + column * 47, top, 132 + column * 47 + 46, twoRows ? top + 59 : 155};
}

class ComponentsPixels : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(install_.Open());
        InitFonts();
        InitLocalisation();
        savedFeatures_ = GetFeatureMask();
        FreeCustomHouseState();
    }
    void TearDown() override {
        ResetMouseInputState();
        CloseHouseComponentsGump();
        FreeCustomHouseState();
        SetFeatureMask(savedFeatures_);
        ShutdownLocalisation();
        FreeFonts();
    }
    /// Adds rows to a category file of the install before the window reads it.
    void AppendRows(const char* file, const std::string& rows) const {
        std::ofstream out(install_.Folder() / file, std::ios::app);
        out << rows;
    }
    static CHouseComponentsGump& Open() {
        OpenHouseComponentsGump(50, 50);
        return *HouseComponentsGump();
    }
    static const GumpSurface& Surface(CHouseComponentsGump& window) { return *window.surfaces[0].surface; }
    static int Count(const GumpSurface& surface, const Rect& r, uint16_t colour) {
        int n = 0;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) n += surface.At(x, y) == colour ? 1 : 0;
        return n;
    }
    static std::vector<uint16_t> Pixels(const GumpSurface& surface, const Rect& r) {
        std::vector<uint16_t> pixels;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) pixels.push_back(surface.At(x, y));
        return pixels;
    }
    static std::string Text(const CWideString& text) {
        std::string out;
        for (const char16_t* c = text.GetText(); c != nullptr && *c != 0; ++c) out += static_cast<char>(*c);
        return out;
    }

    TestSupport::SampleInstallSession install_;
    uint32_t savedFeatures_ = 0;
};

TEST_F(ComponentsPixels, OverviewAndWallPageShowTheirPiecesInTheirCells) {
    CHouseComponentsGump& window = Open();
    // The overview: each group's fifth piece, two groups.
    EXPECT_GT(Count(Surface(window), CellRect(0, true), kStoneCourse), 20);
    EXPECT_EQ(Count(Surface(window), CellRect(2, true), kStoneCourse), 0) << "no third group";
    EXPECT_GT(Count(Surface(window), {0, 17, 120, 171}, kFrameEdge), 0) << "the frame's left end";
    // Group 0's row: eight stone pieces on one row of 120 pixels.
    window.dragX = 140;
    window.dragY = 40;
    window.ClickCell();
    ASSERT_EQ(window.page, CHouseComponentsGump::kPageWalls);
    for (int cell : {0, 1, 2, 4}) EXPECT_GT(Count(Surface(window), CellRect(cell, false), kStoneCourse), 20) << cell;
    // The alternates swap cell 0's picture (an arch) in.
    const std::vector<uint16_t> plain = Pixels(Surface(window), CellRect(0, false));
    window.alternateToggle->isOn = 1;
    window.OnChildKey(window.alternateToggle);
    EXPECT_NE(Pixels(Surface(window), CellRect(0, false)), plain);
    // The group tab's plate under the alternate toggle shows no caption beside the toggle.
    const CToggleControl& toggle = *window.alternateToggle;
    int captionBesideToggle = 0;
    for (int y = 0; y < 36; ++y) {
        for (int x = 152; x < 292; ++x) {
            const bool underToggle =
                x >= toggle.x && x < toggle.x + toggle.width && y >= toggle.y && y < toggle.y + toggle.height;
            captionBesideToggle += !underToggle && Surface(window).At(x, y) == Rgb(31, 31, 31) ? 1 : 0;
        }
    }
    EXPECT_EQ(captionBesideToggle, 0);
}

TEST_F(ComponentsPixels, StairsPageShowsItsTextsDividerAndPieces) {
    CHouseComponentsGump& window = Open();
    window.ShowStairs();
    const GumpSurface& surface = Surface(window);
    EXPECT_GT(Count(surface, CellRect(4, true), kStairTop), 20) << "the staircase of direction 0";
    EXPECT_EQ(Count(surface, CellRect(5, true), kStairTop), 0) << "direction 1 has no staircase";
    for (int cell = 10; cell <= 15; ++cell) EXPECT_GT(Count(surface, CellRect(cell, true), kStairTop), 20) << cell;
    // The divider: art 2604 tiled over two rows from x 121.
    const GumpArtSize divider = GumpArtSizeOf(2604);
    ASSERT_TRUE(divider.Exists());
    for (int x = 121; x < 121 + divider.width; ++x) {
        EXPECT_EQ(surface.At(x, 96), GetGumpArtPixel(2604, x - 121, 0)) << x;
    }
    CWideString first;
    CliLocLookup(first, 1062113);
    CWideString second;
    CliLocLookup(second, 1062114);
    EXPECT_EQ(window.stairsTexts[0]->visible, 1);
    EXPECT_EQ(Text(window.stairsTexts[0]->text), Text(first));
    EXPECT_EQ(Text(window.stairsTexts[1]->text), Text(second));
    EXPECT_FALSE(Text(first).empty());
    // Each text fits its box whole: nothing runs past the box's foot.
    for (const HTMLBox* box : window.stairsTexts) EXPECT_EQ(box->contentHeight, 0) << Text(box->text);
    window.ShowFloors();
    EXPECT_EQ(window.stairsTexts[0]->visible, 0);
}

TEST_F(ComponentsPixels, RoofPageDrawsTheRoofLevelAndCommandPageNoPieces) {
    CHouseComponentsGump& window = Open();
    window.ShowRoofOverview();
    const std::vector<uint16_t> before = Pixels(Surface(window), {400, 18, 420, 33});
    window.dragX = 140;
    window.dragY = 40;
    window.ClickCell();
    ASSERT_EQ(window.page, CHouseComponentsGump::kPageRoofs);
    EXPECT_NE(Pixels(Surface(window), {400, 18, 420, 33}), before) << "the roof level number";
    EXPECT_NE(Text(window.GetTooltipText(140, 40)).find("north slope"), std::string::npos);
    EXPECT_GT(Count(Surface(window), {152, 0, 291, 17}, Rgb(9, 7, 5)), 0) << "the group tab";

    window.ShowMenu();
    const GumpSurface& surface = Surface(window);
    for (int cell = 0; cell < 16; ++cell) EXPECT_EQ(Count(surface, CellRect(cell, true), kStoneCourse), 0);
    for (const CButtonGumpLabeled* button : window.commandButtons) EXPECT_EQ(button->visible, 1);
}

// The roof level (font 3 on the baseline 31, from x 405, or 408 for a 1) stands in the window of its plate
// (art 22004 at (383, 4)) under the caption "LVL": every level leaves the caption whole and touches neither
// it nor the plate's edge.
TEST_F(ComponentsPixels, TheRoofLevelStandsInItsPlatesWindowUnderTheCaption) {
    CHouseComponentsGump& window = Open();
    window.ShowRoofOverview();
    window.dragX = 140;
    window.dragY = 40;
    window.ClickCell();
    ASSERT_EQ(window.page, CHouseComponentsGump::kPageRoofs);
    constexpr uint16_t kCaption = Rgb(31, 31, 31);
    constexpr uint16_t kPlateEdge = Rgb(4, 4, 4);
    constexpr uint16_t kPlateWindow = Rgb(27, 25, 19);
    constexpr int kCaptionPixels = 35;  // "L", "V" and "L" of the 5 x 7 pattern
    const Rect captionRows{384, 5, 425, 15};
    const Rect plateWindow{395, 17, 414, 32};
    window.RoofDown();
    for (int32_t level = 1; level <= 6; ++level) {
        SCOPED_TRACE(level);
        ASSERT_EQ(GetCustomHouseState().GetRoofLevelNumber(), level);
        const GumpSurface& surface = Surface(window);
        EXPECT_EQ(Count(surface, captionRows, kCaption), kCaptionPixels);
        EXPECT_EQ(Count(surface, plateWindow, kCaption) + Count(surface, plateWindow, kPlateEdge), 0);
        const int area = (plateWindow.right - plateWindow.left + 1) * (plateWindow.bottom - plateWindow.top + 1);
        EXPECT_GT(area - Count(surface, plateWindow, kPlateWindow), 10) << "the number in the window";
        window.RoofUp();
    }
}

// The roof buttons stand over the transparent strip above the frame: a press and release at any point of
// their picture, routed as the pointer's, changes the roof height; the strip beside them is not the window's.
TEST_F(ComponentsPixels, RoofButtonsTakeAClickAnywhereOnTheirPicture) {
    CHouseComponentsGump& window = Open();
    window.ShowRoofOverview();
    window.dragX = 140;
    window.dragY = 40;
    window.ClickCell();
    ASSERT_EQ(window.page, CHouseComponentsGump::kPageRoofs);
    CCustomHouseState& state = GetCustomHouseState();
    const auto click = [&](const CButtonGump& button, int bx, int by) {
        const int sx = window.x + button.x + bx;
        const int sy = window.y + button.y + by;
        OnLeftMouseDown(sx, sy);
        OnLeftMouseUp(sx, sy);
    };
    struct Case {
        const char* where;
        bool up;
        int bx, by;  // in the button
        int32_t roofZ;
    };
    const CButtonGump& up = *window.roofUpButton;
    const CButtonGump& down = *window.roofDownButton;
    ASSERT_GT(up.height, 4);
    const Case cases[] = {
        {"+ middle", true, up.width / 2, up.height / 2, 3},
        {"+ top left", true, 1, 1, 6},
        {"- middle", false, down.width / 2, down.height / 2, 3},
        {"- top row", false, down.width / 2, 0, 0},
        {"- middle again", false, down.width / 2, down.height / 2, -3},
        {"- at the lowest", false, down.width / 2, down.height / 2, -3},
    };
    for (const Case& c : cases) {
        click(c.up ? up : down, c.bx, c.by);
        EXPECT_EQ(state.roofZ, c.roofZ) << c.where;
    }
    EXPECT_EQ(state.GetRoofLevelNumber(), 1);
    // Between the two buttons and right of them the strip stays see-through.
    EXPECT_NE(FindGumpAtPoint(window.x + down.x + down.width + 2, window.y + 5), &window);
    EXPECT_NE(FindGumpAtPoint(window.x + 600, window.y + 5), &window);
    // Hidden with the roof page, they take nothing.
    window.ShowMenu();
    EXPECT_NE(FindGumpAtPoint(window.x + up.x + up.width / 2, window.y + up.y + up.height / 2), &window);
}

TEST_F(ComponentsPixels, CountersTurnRedAtTheLimitAndTheLimitsTooltipNamesThem) {
    CHouseComponentsGump& window = Open();
    CCustomHouseState& state = GetCustomHouseState();
    const Rect counter = {40, 130, 79, 156};
    state.componentCount = 3;
    window.RebuildPage();
    const std::vector<uint16_t> below = Pixels(Surface(window), counter);
    state.componentCount = state.GetComponentLimit();
    const int32_t limitCount = state.componentCount;
    window.RebuildPage();
    const std::vector<uint16_t> full = Pixels(Surface(window), counter);
    EXPECT_NE(full, below);
    // The same number below the limit shows the same shape in the other colour.
    state.componentCount = limitCount;
    window.RebuildPage();
    EXPECT_EQ(Pixels(Surface(window), counter), full);
    const std::string limits = Text(window.GetTooltipText(40, 120));
    EXPECT_NE(limits.find(std::to_string(state.GetComponentLimit())), std::string::npos) << limits;
    EXPECT_NE(limits.find(std::to_string(state.GetFixtureLimit())), std::string::npos) << limits;
}

TEST_F(ComponentsPixels, ARowWhoseFeatureIsOffIsDrawnInTheWarningHue) {
    AppendRows("floors.txt",
               "1 12320 12321 12322 12323 12324 12325 12326 12327 12328 12329 12330 12331 12332 12333 12334 12335 " +
                   std::to_string(kMissingFeature) + "\n");
    SetFeatureMask(kInitialFeatureMask | kMissingFeature);
    CHouseComponentsGump& window = Open();
    window.ShowFloors();
    window.NextPage();
    ASSERT_EQ(window.pageFeatureMask, kMissingFeature);
    const std::vector<uint16_t> usable = Pixels(Surface(window), CellRect(0, true));
    SetFeatureMask(kInitialFeatureMask);
    window.RebuildPage();
    const std::vector<uint16_t> warned = Pixels(Surface(window), CellRect(0, true));
    ASSERT_EQ(usable.size(), warned.size());
    int changed = 0;
    for (size_t i = 0; i < usable.size(); ++i) {
        EXPECT_EQ(usable[i] == 0x0000, warned[i] == 0x0000);
        changed += usable[i] != warned[i] ? 1 : 0;
    }
    EXPECT_GT(changed, 100) << "the piece is hued";
    EXPECT_NE(Text(window.GetTooltipText(140, 40)).find("expansion the server has not enabled"), std::string::npos);
}

TEST_F(ComponentsPixels, DoorRowsMarkHowTheirDoorsOpen) {
    AppendRows("doors.txt", "15 12336 12337 12338 12339 12340 12341 12342 12343\n"
                            "30 12336 12337 12338 12339 12340 12341 12342 12343\n");
    CHouseComponentsGump& window = Open();
    window.ShowDoors();
    const auto markAt = [&window](int x, int y) { return Count(Surface(window), {x + 2, y + 2, x + 9, y + 9}, kDoorMark) > 0; };
    window.doorsPageIndex = 1;  // the second row of the file: id 15
    window.RebuildPage();
    // Row ids are the rows' own numbers; the page index is the row id the query asks for.
    window.doorsPageIndex = 15;
    window.RebuildPage();
    EXPECT_TRUE(markAt(219, 133));
    EXPECT_TRUE(markAt(404, 133));
    EXPECT_FALSE(markAt(151, 39));
    EXPECT_FALSE(markAt(245, 39));
    window.doorsPageIndex = 30;
    window.RebuildPage();
    for (int x : {151, 196, 245, 290, 337, 380, 431, 474}) EXPECT_TRUE(markAt(x, 39)) << x;
    EXPECT_FALSE(markAt(219, 133));
}

}  // namespace
