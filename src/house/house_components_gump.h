// CHouseComponentsGump: the house design window. It pages through the pieces of the seven category tables,
// offers the erase and pick tools, the storey and per-storey view buttons, the roof height buttons and the six
// design commands, and shows the component counts. Only one exists at a time; destroying it ends design mode.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "gumps/gump.h"
#include "house/category_table.h"

class CButtonGump;
class CButtonGumpLabeled;
class CToggleControl;
class HTMLBox;

class CHouseComponentsGump : public CGump {
public:
    static constexpr int32_t kWidth = 640;
    static constexpr int32_t kHeight = 172;

    /// The pages (`page`).
    static constexpr int32_t kPageCommands = -1;
    static constexpr int32_t kPageWallGroups = 0;
    static constexpr int32_t kPageWalls = 1;
    static constexpr int32_t kPageFloors = 2;
    static constexpr int32_t kPageDoors = 3;
    static constexpr int32_t kPageStairs = 4;
    static constexpr int32_t kPageMiscGroups = 5;
    static constexpr int32_t kPageMisc = 6;
    static constexpr int32_t kPageTeleporters = 7;
    static constexpr int32_t kPageRoofs = 8;
    static constexpr int32_t kPageRoofGroups = 9;

    /// The cell band: cells 47 wide from (132, 36); a two-row page's second row starts at y 97.
    static constexpr int32_t kCellLeft = 132;
    static constexpr int32_t kCellTop = 36;
    static constexpr int32_t kCellWidth = 47;
    static constexpr int32_t kSecondRowTop = 97;

    /// Builds the window at (x, y) and makes it the design window: tool 6, no selection, view modes 0, the
    /// windows design mode does not allow closed, an earlier design window destroyed, the house under the
    /// player chosen; it opens on the wall groups.
    CHouseComponentsGump(int32_t gx, int32_t gy);
    /// Ends design mode (tool -1, the design closed and the server told).
    ~CHouseComponentsGump() override;

    /// Rebuilds the page first when the counts changed.
    void Draw(const GumpRect& clip) override;
    /// The window's own pixels, or a shown control's: the roof buttons stand over the transparent strip
    /// above the frame and take a click anywhere on their picture.
    bool HitTest(int px, int py) override;
    /// Brings the window to the front, starts dragging and clicks the cell under the point.
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    /// Closes the window (and so ends design mode).
    void OnRightUp(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    /// The erase and alternate toggles report here.
    void OnChildKey(CGump* child) override;
    CWideString GetTooltipText(int px, int py) override;
    bool IsHouseComponentsGump() const override { return true; }

    // The design commands, in the gump's operation order.
    void NextPage() override;
    void PrevPage() override;
    void SelectStorey1() override;
    void SelectStorey2() override;
    void SelectStorey3() override;
    void SelectStorey4() override;
    void ShowWallsOverview() override;
    void ShowFloors() override;
    void ShowDoors() override;
    void ShowStairs() override;
    void ShowMiscOverview() override;
    // The client never calls it: no button of the window shows the teleporters' page.
    void ShowTeleporters() override;
    void ShowRoofOverview() override;
    void PickTool() override;
    void ShowMenu() override;
    void BackToOverview() override;
    void CycleView4() override;
    void CycleView3() override;
    void CycleView2() override;
    void CycleView1() override;
    void ShowHelp() override;
    void Backup() override;
    void Commit() override;
    void Restore() override;
    void Synch() override;
    void Clear() override;
    void Revert() override;
    void RoofUp() override;
    void RoofDown() override;

    /// The cell under a window point: -1 outside the band, else the column, plus 8 on the lower half of a
    /// two-row page.
    int32_t CellAt(int32_t px, int32_t py) const;
    /// Shows a page afresh: no selection, no preview, the erase tool off.
    void SetPage(int32_t newPage);
    /// The cells, tooltips, feature bits and page count of the current page from the tables.
    void FillPage();
    /// Fills the page and redraws the whole window.
    void RebuildPage();
    /// Draws the page's pieces into their cells.
    void DrawCells();
    /// A left press at (`dragX`, `dragY`) on a cell: opens a group or selects a piece.
    void ClickCell();
    /// Shows the row the pick tool found and selects its piece (stairs are shown, not selected).
    void SelectFromPick(int32_t graphic, int32_t category, int32_t pickedGroup, int32_t rowId, bool alternate);
    void UpdateStoreyButtons();
    void UpdateFloorViewButtons();
    /// Shows or hides the six command buttons.
    void ShowMenuButtons(bool show);
    /// The Escape key: no selection, the idle tool, no preview, the erase tool off.
    void SetToolMode6();
    /// Whether the shown row may be used: it needs no feature or one the server enabled.
    bool IsPageUsable() const;

    int32_t dragX = 0;
    int32_t dragY = 0;
    /// The group of a walls, misc or roof group page; -1 on an overview.
    int32_t group = 0;
    int32_t page = kPageCommands;
    std::array<int32_t, HouseCategoryPage::kCells> cellGraphics{};
    std::array<int32_t, HouseCategoryPage::kCells> cellTooltips{};
    int32_t pageFeatureMask = 0;
    int32_t wallsPageIndex = 0;
    int32_t floorsPageIndex = 0;
    int32_t doorsPageIndex = 0;
    int32_t stairsPageIndex = 0;
    int32_t miscPageIndex = 0;
    int32_t teleportersPageIndex = 0;
    int32_t roofPageIndex = 0;
    int32_t pageCount = 0;

    /// Index 0 is storey 1.
    std::array<CButtonGump*, 4> storeyButtons{};
    std::array<CButtonGump*, 4> storeyIndicators{};
    std::array<CButtonGump*, 4> viewButtons{};
    CButtonGump* wallsButton = nullptr;
    CButtonGump* doorsButton = nullptr;
    CButtonGump* floorsButton = nullptr;
    CButtonGump* stairsButton = nullptr;
    CButtonGump* roofsButton = nullptr;
    CButtonGump* miscButton = nullptr;
    CToggleControl* eraseToggle = nullptr;
    CButtonGump* pickButton = nullptr;
    CButtonGump* menuButton = nullptr;
    CButtonGump* prevButton = nullptr;
    CButtonGump* nextButton = nullptr;
    /// Backup, Restore, Synch, Clear, Commit, Revert.
    std::array<CButtonGumpLabeled*, 6> commandButtons{};
    CToggleControl* alternateToggle = nullptr;
    CButtonGump* backButton = nullptr;
    CButtonGump* roofDownButton = nullptr;
    CButtonGump* roofUpButton = nullptr;
    CButtonGump* helpButton = nullptr;
    /// The stairs page's two texts.
    std::array<HTMLBox*, 2> stairsTexts{};
    bool dragging = false;
    bool twoRows = true;

private:
    /// The current category's page index and the number of pages it wraps over.
    int32_t* CurrentPageIndex();
    int32_t WrapCount() const;
    void SetEraseToggle(bool on);
    void DrawFrameAndMarks();
    void DrawCounters();
};

/// The open design window; null when none. Serves tests.
CHouseComponentsGump* HouseComponentsGump();

// The design state's calls on its window.
/// Opens the design window at (x, y).
void OpenHouseComponentsGump(int32_t x, int32_t y);
/// Destroys the open window, which ends design mode; nothing when none is open.
void CloseHouseComponentsGump();
/// Redraws the open window's page.
void RebuildHouseComponentsPage();
/// Shows the row the pick tool found in the open window and selects the piece.
void SelectHouseComponentsPageFromPick(int32_t graphic, const HouseCategoryMatch& match);
/// Destroys the window without ending design mode (the design state is being freed).
void ForgetHouseComponentsGump();
/// Escape: while the design window is open, its tool goes back to tool mode 6.
void ResetHouseDesignTool();
