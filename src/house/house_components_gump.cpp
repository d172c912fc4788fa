// The house design window: its controls, its pages of pieces from the category tables, and its commands.
#include "house/house_components_gump.h"

#include <algorithm>
#include <string>
#include <vector>

#include "assets/legacy/localisation.h"
#include "gumps/button_gump.h"
#include "gumps/context_help_gump.h"
#include "gumps/gump_manager.h"
#include "gumps/html_box.h"
#include "gumps/mouse_input.h"
#include "gumps/panel_drawers.h"
#include "gumps/toggle_control.h"
#include "house/custom_house_state.h"
#include "net/feature_flags.h"
#include "render/art.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "world/item.h"
#include "world/player.h"
#include "world/world_object.h"

namespace {

// Shows the house design window and turns its clicks into calls on the shared design state.
// `SetPage` or a pick chooses the page, `RebuildPage` has `FillPage` fetch the row of pieces and
// then paints band, cells, frame and counters into one surface, and `ClickCell` reads the same
// `cellGraphics` to arm a tool. The page indexes and `group` decide which row is fetched, so they
// have to be set before a rebuild. This pointer names the one current window; the destructor ends
// the design only while it still points at the window being deleted.
CHouseComponentsGump* g_houseComponentsGump = nullptr;

// ---- Layout ----
constexpr int32_t kCellColumns = 8;
// Right and bottom edges of the band in window pixels. `CellAt` counts both as inside, so 507 is
// still a hit and 508 is not.
constexpr int32_t kBandRight = 507;
constexpr int32_t kBandBottom = 155;
/// Where a press falls into the second row (the art of that row starts a pixel lower).
constexpr int32_t kSecondRowPressY = 96;
constexpr int32_t kTwoRowCellHeight = 60;
// Two pixels less than the two-row cell height, so the tallest crop, centred, keeps one free pixel
// above and below: (60 - 58) / 2 = 1.
constexpr int32_t kTwoRowCropHeight = 58;
constexpr int32_t kOneRowCellHeight = 120;
/// A wide piece shown on a one-row page by its right end rather than its left.
constexpr int32_t kRightCroppedGraphic = 429;
// Handed to `DecodePiece` in place of 0 when the server lacks the row's feature, so the pieces
// stay visible but look different from usable ones.
constexpr uint16_t kUnusableRowHue = 995;

// Art.
constexpr int32_t kBandBackground = 3604;
constexpr int32_t kStairsDivider = 2604;
constexpr int32_t kFrameLeft = 22000;
constexpr int32_t kFrameMiddle = 22001;
constexpr int32_t kFrameRightFourStoreys = 22002;
constexpr int32_t kFrameRightThreeStoreys = 22009;
constexpr int32_t kFrameTop = 17;
constexpr int32_t kGroupTab = 22003;
constexpr int32_t kGroupTabLabel = 22004;
constexpr int32_t kCommandButtonArt = 2445;
// Used only to measure: half its width centres the back button, while the button itself is drawn
// with other art.
constexpr int32_t kBackButtonReference = 5538;

// Counters.
constexpr int32_t kCounterFont = 9;
constexpr int32_t kCounterBaseline = 152;
constexpr int32_t kCounterHue = 1153;
constexpr int32_t kCounterFullHue = 38;
constexpr int32_t kRoofLevelFont = 3;
constexpr int32_t kRoofLevelHue = 1257;

// Tooltips.
constexpr uint32_t kLimitsTooltip = 1061039;
constexpr uint32_t kCostTooltip = 1061038;
constexpr uint32_t kRoofLevelTooltip = 1070759;
// One text per box in `stairsTexts`, matched by index: the first lies beside the row of
// staircases, the second beside the row of single pieces.
constexpr uint32_t kStairsTexts[2] = {1062113, 1062114};
constexpr int32_t kHelpTopic = 143;

// The normal and pressed art of one button. Swapping the two makes a button look pressed while at
// rest, which is how the storey indicators show the current storey.
struct ArtPair {
    int32_t normal;
    int32_t pressed;
};

// One picture to draw at a fixed place in window pixels; the places suit the doors page's cell
// layout and do not follow it if that changes.
struct Mark {
    int32_t art;
    int32_t x;
    int32_t y;
};

// Reaching the limit already counts as full: 10 of 10 gives true, 9 of 10 gives false.
bool IsCountsFull(int32_t count, int32_t limit) { return count >= limit; }

// The gump callback convention: a button calls the operation on its parent window.
template <void (CGump::*Operation)()>
void CallOnWindow(CGump* window) {
    // A null window, or one that `IsValidObject` rejects, drops the press without a word.
    if (window != nullptr && IsValidObject(window)) (window->*Operation)();
}

// Creates a push button and attaches it to the window. The pointer is returned so that the window
// can later swap its arts or hide it.
CButtonGump* AddButton(CGump* window, int32_t bx, int32_t by, ArtPair arts, int32_t tooltip, ButtonCallback action) {
    auto* button = new CButtonGump(bx, by, window, CButtonGump::kPush, 0, action, arts.normal, arts.pressed, 0);
    button->tooltipId = tooltip;
    CGump::Attach(button, window);
    return button;
}

// Unlike a button, a toggle gets no callback here; its changes reach the window through
// `OnChildKey`, which tells the toggles apart by pointer.
CToggleControl* AddToggle(CGump* window, int32_t tx, int32_t ty, ArtPair arts, int32_t tooltip) {
    auto* toggle = new CToggleControl(tx, ty, window, arts.normal, arts.pressed, 0, 0, nullptr, 0, 0, 0);
    toggle->tooltipId = tooltip;
    CGump::Attach(toggle, window);
    return toggle;
}

// Changes only the two art numbers, so position, tooltip and action stay with the button. A null
// button is accepted, as in `Show`, so both can be called before a control exists.
void SetArts(CButtonGump* button, ArtPair arts) {
    if (button == nullptr) return;
    button->artId = arts.normal;
    button->pressedArt = arts.pressed;
}

void Show(CGump* control, bool shown) {
    if (control != nullptr) control->visible = shown ? 1 : 0;
}

/// The doors row's orientation marks: which way each door of the page opens.
std::vector<Mark> DoorMarks(int32_t rowId) {
    // Rows are tested from special to general, and the order matters: 30 and 33 also lie in the
    // 19..34 range below and would get its four marks if that test came first.
    if (rowId >= 16 && rowId <= 18) {
        return {{22405, 245, 39}, {22407, 290, 39}, {22400, 337, 39}, {22402, 380, 39}};
    }
    if (rowId == 15) return {{22402, 219, 133}, {22405, 404, 133}};
    if (rowId == 30 || rowId == 33) {
        return {{22400, 151, 39}, {22401, 196, 39}, {22400, 245, 39}, {22401, 290, 39},
                {22406, 337, 39}, {22407, 380, 39}, {22406, 431, 39}, {22407, 474, 39}};
    }
    // Rows 24 and 25 are kept out of this range and fall through to the last layout. Row 32
    // therefore gets these four marks, row 33 the eight above, and row 24 the eight at the end.
    if (rowId >= 19 && rowId <= 34 && rowId != 24 && rowId != 25) {
        return {{22400, 245, 39}, {22401, 290, 39}, {22406, 337, 39}, {22407, 380, 39}};
    }
    // The layout of every row not matched above, for example 0 to 14: four marks along the top and
    // four lower down, between the doors.
    return {{22400, 151, 39}, {22401, 196, 39}, {22402, 219, 133}, {22403, 266, 136},
            {22404, 357, 136}, {22405, 404, 133}, {22406, 431, 39}, {22407, 474, 39}};
}

/// The text of a feature the row needs but the server has not enabled.
uint32_t MissingFeatureTooltip(int32_t featureMask) {
    // The bits are tested in this order and the first match wins, so a mask of 0xC0000 gives
    // 1150774. A mask with none of the three bits gets the general text at the end.
    if ((featureMask & 0x40000) != 0) return 1150774;
    if ((featureMask & 0x80000) != 0) return 1150773;
    if ((featureMask & 0x400000) != 0) return 1156114;
    return 1062930;
}

/// A piece's picture: its item art (after the art alias table), hued when asked, in a buffer of its size.
struct PiecePicture {
    // Stays 0 by 0 with no pixels when the art is missing or empty; callers test `pixels.empty()`.
    // In a filled picture the value 0 marks a pixel that was not drawn.
    int width = 0;
    int height = 0;
    std::vector<uint16_t> pixels;
};

// Draws a piece into a buffer of its own instead of onto the window, so that `DrawCells` can find
// the drawn pixels and crop to them before copying.
PiecePicture DecodePiece(int32_t graphic, uint16_t hue) {
    PiecePicture picture;
    const auto g = static_cast<uint16_t>(graphic);
    const uint16_t artGraphic = RemapArtGraphic(g);
    const ArtImage image(GetItemArtImage(artGraphic));
    if (!image.IsValid() || image.Width() <= 0 || image.Height() <= 0) return picture;
    picture.width = image.Width();
    picture.height = image.Height();
    // Filled with zeros first: the transparent draw below leaves untouched pixels as they are, and
    // a zero is later read as "nothing here".
    picture.pixels.assign(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height), 0);
    // An asked-for hue wins over the piece's own. The own hue is looked up by the graphic before
    // the alias table, while the art comes from the graphic after it.
    const uint16_t drawHue = hue != 0 ? hue : ComputeDrawHue(g, 0);
    // The draw target is shared by all drawing, so it is saved here and put back before returning.
    // Otherwise later drawing would go into this picture's buffer, which may be freed by then.
    uint16_t* const savedBits = GetDrawTargetBits();
    const int savedPitch = GetDrawTargetPitch();
    SetDrawTarget(picture.pixels.data(), picture.width);
    const ClipRect clip{0, 0, picture.width, picture.height};
    if (drawHue != 0) {
        // Hue numbers start at 1 because 0 means no hue, while the span index starts at 0: hue 995
        // becomes index 994.
        SetSpanHueIndex(drawHue - 1);
        DrawArtImageClipped(HueTransparentSpan, image, clip, 0, 0);
    } else {
        DrawArtImageClipped(CopySpanTransparent, image, clip, 0, 0);
    }
    SetDrawTarget(savedBits, savedPitch);
    return picture;
}

}  // namespace

// Null while no design window is open.
CHouseComponentsGump* HouseComponentsGump() { return g_houseComponentsGump; }

// Creating the object is all it takes to open the window: the constructor registers it as the
// current one, draws the first page and attaches it, so the caller need not keep the pointer.
CHouseComponentsGump::CHouseComponentsGump(int32_t gx, int32_t gy) : CGump(gx, gy, 0, nullptr, 1, kWidth, kHeight) {
    kindName = "house components gump";
    // 2. The design state: the idle tool, nothing chosen, every storey shown whole; the windows design mode
    // does not allow go, and so does an earlier design window.
    CCustomHouseState& state = GetCustomHouseState();
    state.SetToolMode(kToolIdle);
    state.selectedGraphic = -1;
    state.floorViewModes = {};
    CloseGumpsForHouseDesign();
    // An earlier window goes without ending the design this one begins.
    if (CHouseComponentsGump* earlier = g_houseComponentsGump; earlier != nullptr && earlier != this) {
        // Cleared before the delete because the old window's destructor compares this pointer with
        // itself. Left set, it would switch the tool off and close the design that is just
        // beginning.
        g_houseComponentsGump = nullptr;
        delete earlier;
    }
    g_houseComponentsGump = this;
    // 3. The house the player stands in.
    if (g_player != nullptr) {
        // With no player, or no house at the player's position, `houseSerial` keeps the value it
        // had.
        if (const CItem* house = CCustomHouseState::FindHouseAt(g_player->x, g_player->y)) {
            state.houseSerial = house->serial;
        }
    }
    // 4. The surface and the controls.
    MakeSurface(0, kWidth, kHeight);
    // One art's height spaces the whole storey column. With a height of 20 the buttons stand at y
    // 50, 72, 92 and 112, the top storey first. The arrays are indexed by storey minus one.
    const GumpArtSize storeyArt = GumpArtSizeOf(22256);
    const int32_t storeyX = kWidth - storeyArt.width - 6;
    storeyButtons[3] = AddButton(this, storeyX, 50, {22250, 22252}, 1061036, CallOnWindow<&CGump::SelectStorey4>);
    storeyButtons[2] = AddButton(this, storeyX, 52 + storeyArt.height, {22256, 22258}, 1061035,
                                 CallOnWindow<&CGump::SelectStorey3>);
    storeyButtons[1] = AddButton(this, storeyX, 52 + 2 * storeyArt.height, {22256, 22258}, 1061034,
                                 CallOnWindow<&CGump::SelectStorey2>);
    storeyButtons[0] = AddButton(this, storeyX, 52 + 3 * storeyArt.height, {22262, 22264}, 1061033,
                                 CallOnWindow<&CGump::SelectStorey1>);
    // A second set of storey controls with the same actions and tooltips as the column above;
    // `UpdateStoreyButtons` keeps both in step with the current storey.
    storeyIndicators[3] = AddButton(this, 583, 42, {22224, 22228}, 1061036, CallOnWindow<&CGump::SelectStorey4>);
    storeyIndicators[2] = AddButton(this, 582, 56, {22222, 22226}, 1061035, CallOnWindow<&CGump::SelectStorey3>);
    storeyIndicators[1] = AddButton(this, 583, 73, {22222, 22226}, 1061034, CallOnWindow<&CGump::SelectStorey2>);
    storeyIndicators[0] = AddButton(this, 583, 96, {22221, 22225}, 1061033, CallOnWindow<&CGump::SelectStorey1>);
    wallsButton = AddButton(this, 9, 41, {22100, 22102}, 1061016, CallOnWindow<&CGump::ShowWallsOverview>);
    doorsButton = AddButton(this, 39, 40, {22103, 22105}, 1061017, CallOnWindow<&CGump::ShowDoors>);
    floorsButton = AddButton(this, 70, 40, {22106, 22108}, 1061018, CallOnWindow<&CGump::ShowFloors>);
    stairsButton = AddButton(this, 9, 72, {22109, 22111}, 1061019, CallOnWindow<&CGump::ShowStairs>);
    roofsButton = AddButton(this, 39, 72, {22408, 22410}, 1063364, CallOnWindow<&CGump::ShowRoofOverview>);
    miscButton = AddButton(this, 69, 72, {22115, 22117}, 1061021, CallOnWindow<&CGump::ShowMiscOverview>);
    eraseToggle = AddToggle(this, 9, 100, {22118, 22120}, 1061022);
    pickButton = AddButton(this, 39, 100, {22121, 22123}, 1061023, CallOnWindow<&CGump::PickTool>);
    menuButton = AddButton(this, 69, 100, {22124, 22126}, 1061024, CallOnWindow<&CGump::ShowMenu>);
    viewButtons[3] = AddButton(this, 533, 42, {22300, 22302}, 1061032, CallOnWindow<&CGump::CycleView4>);
    viewButtons[2] = AddButton(this, 533, 64, {22309, 22311}, 1061031, CallOnWindow<&CGump::CycleView3>);
    viewButtons[1] = AddButton(this, 533, 86, {22309, 22311}, 1061030, CallOnWindow<&CGump::CycleView2>);
    viewButtons[0] = AddButton(this, 533, 108, {22318, 22320}, 1061029, CallOnWindow<&CGump::CycleView1>);
    prevButton = AddButton(this, 110, 63, {22053, 22055}, 1061028, CallOnWindow<&CGump::PrevPage>);
    nextButton = AddButton(this, 510, 63, {22056, 22058}, 1061027, CallOnWindow<&CGump::NextPage>);
    struct CommandButton {
        int32_t x, y;
        const char16_t* label;
        int32_t tooltip;
        ButtonCallback action;
    };
    // Backup, Restore, Synch, Clear, Commit, Revert, in the order of `commandButtons`; shown on the command
    // page only.
    const CommandButton commands[] = {
        {150, 50, u"Backup", 1061041, CallOnWindow<&CGump::Backup>},
        {150, 90, u"Restore", 1061043, CallOnWindow<&CGump::Restore>},
        {270, 50, u"Synch", 1061044, CallOnWindow<&CGump::Synch>},
        {270, 90, u"Clear", 1061045, CallOnWindow<&CGump::Clear>},
        {390, 50, u"Commit", 1061042, CallOnWindow<&CGump::Commit>},
        {390, 90, u"Revert", 1061047, CallOnWindow<&CGump::Revert>}};
    // Each button takes the table row of the same index, so the array must not be longer than the
    // table, and the two orders have to change together.
    for (size_t i = 0; i < commandButtons.size(); ++i) {
        const CommandButton& command = commands[i];
        auto* button = new CButtonGumpLabeled(command.x, command.y, this, CButtonGump::kPush, 0, command.action,
                                              kCommandButtonArt, kCommandButtonArt, 0);
        button->SetLabel(command.label);
        button->tooltipId = command.tooltip;
        button->visible = 0;
        CGump::Attach(button, this);
        commandButtons[i] = button;
    }
    alternateToggle = AddToggle(this, 229, 9, {22059, 22062}, 1061026);
    alternateToggle->visible = 0;
    // Centred on x 175: a reference art 30 pixels wide puts the left edge at 160.
    backButton = AddButton(this, 175 - GumpArtWidth(kBackButtonReference) / 2, 5, {22050, 22052}, 1061025,
                           CallOnWindow<&CGump::BackToOverview>);
    backButton->visible = 0;
    roofDownButton = AddButton(this, 305, 0, {22411, 22413}, 1063393, CallOnWindow<&CGump::RoofDown>);
    roofUpButton = AddButton(this, 349, 0, {22414, 22416}, 1063392, CallOnWindow<&CGump::RoofUp>);
    roofDownButton->visible = 0;
    roofUpButton->visible = 0;
    helpButton = AddButton(this, 460, 18, {22153, 22155}, 1061037, CallOnWindow<&CGump::ShowHelp>);
    for (size_t i = 0; i < stairsTexts.size(); ++i) {
        auto* box = new HTMLBox(this, 0, 0x84, 0, true);
        box->SetRect(137, i == 0 ? 51 : 111, 90, 50);
        // A lookup may leave the text null, so an empty string is passed to the box instead.
        CWideString text;
        CliLocLookup(text, kStairsTexts[i]);
        box->SetText(text.GetText() != nullptr ? text.GetText() : u"", 0x7FFF);
        box->visible = 0;
        stairsTexts[i] = box;
    }
    // 5. The wall groups first.
    SetPage(kPageWallGroups);
    UpdateStoreyButtons();
    // Attached last, when the controls exist and the first page has been drawn.
    CGump::Attach(this, nullptr);
}

CHouseComponentsGump::~CHouseComponentsGump() {
    // A window that is no longer the design window (replaced, or forgotten with the design state) leaves
    // the design alone.
    if (g_houseComponentsGump != this) return;
    // Cleared before the design is closed, so that a close request arriving while `CloseDesign`
    // runs finds no window and does not delete this one a second time.
    g_houseComponentsGump = nullptr;
    CCustomHouseState& state = GetCustomHouseState();
    state.SetToolMode(kToolOff);
    state.CloseDesign();
}

// ---- Pages ----

int32_t CHouseComponentsGump::CellAt(int32_t px, int32_t py) const {
    // Gives -1 outside the band. On a two-row page a press at y 96 or lower adds eight, so column
    // 2 is cell 2 in the upper row and cell 10 in the lower one. A one-row page ignores the
    // height.
    if (px < kCellLeft || px > kBandRight || py < kCellTop || py > kBandBottom) return -1;
    const int32_t column = (px - kCellLeft) / kCellWidth;
    return twoRows && py >= kSecondRowPressY ? column + kCellColumns : column;
}

bool CHouseComponentsGump::IsPageUsable() const {
    // A mask of 0 means the row needs no feature. The mask belongs to the row last fetched by
    // `FillPage`, so the answer can change from one page step to the next.
    return pageFeatureMask == 0 || IsFeatureEnabled(static_cast<uint32_t>(pageFeatureMask));
}

// The way to change to another kind of page: it forgets the chosen piece, ends the target cursor
// and its highlights, and rebuilds. Callers set `group` and the page index beforehand, because the
// rebuild reads them.
void CHouseComponentsGump::SetPage(int32_t newPage) {
    // Zero makes `FillPage` count the rows again; without it a new group would keep the count of
    // the group before.
    pageCount = 0;
    cellGraphics = {};
    cellTooltips = {};
    page = newPage;
    CCustomHouseState& state = GetCustomHouseState();
    state.EndPreview();
    state.selectedGraphic = -1;
    RebuildPage();
    // Here the command buttons are only hidden. `ShowMenu` shows them itself after coming through
    // this method.
    if (newPage != kPageCommands) ShowMenuButtons(false);
    // Only the page of roof pieces counts as roof mode; the overview of roof groups does not,
    // since nothing can be placed from it.
    state.SetRoofMode(newPage == kPageRoofs);
    SetEraseToggle(false);
}

// Fetches what the current page shows: graphics, tooltips, row layout, needed feature and page
// count. It draws nothing, and `DrawCells`, `ClickCell` and the tooltips work from what it leaves.
// On the command page it leaves every cell empty.
void CHouseComponentsGump::FillPage() {
    const CCustomHouseState& state = GetCustomHouseState();
    cellGraphics = {};
    cellTooltips = {};
    twoRows = false;
    pageFeatureMask = 0;
    HouseCategoryPage shown;
    switch (page) {
        case kPageWallGroups:
        case kPageMiscGroups:
        case kPageRoofGroups: {
            // `WrapCount` hands `group` to the same counters, so it has to be -1 on an overview
            // for the next and previous buttons to wrap over overview pages rather than over the
            // rows of a group.
            group = -1;
            if (page == kPageWallGroups) {
                shown = state.GetWallsPage(-1, wallsPageIndex, false);
                pageCount = state.CountWallRows(-1);
            } else if (page == kPageMiscGroups) {
                shown = state.GetMiscPage(-1, miscPageIndex);
                pageCount = state.CountMiscRows(-1);
            } else {
                shown = state.GetRoofPage(-1, roofPageIndex);
                pageCount = state.CountRoofRows(-1);
            }
            cellTooltips = shown.tooltips;
            twoRows = true;
            break;
        }
        case kPageWalls:
            shown = state.GetWallsPage(group, wallsPageIndex, alternateToggle != nullptr && alternateToggle->isOn != 0);
            // Counted only once per group: stepping through pages keeps the number, while
            // `SetPage` and `SelectFromPick` set it to zero to ask for a new count.
            if (pageCount == 0) pageCount = state.CountWallRows(group);
            break;
        case kPageFloors:
        case kPageDoors:
        case kPageTeleporters: {
            // The category number selects the table for both the row and its count, so the two
            // calls below must be given the same one.
            const int32_t category = page == kPageFloors ? 2 : page == kPageDoors ? 3 : 6;
            const int32_t index = page == kPageFloors ? floorsPageIndex
                                  : page == kPageDoors ? doorsPageIndex
                                                       : teleportersPageIndex;
            shown = state.GetPlainPage(index, category);
            pageCount = state.GetRowCount(category);
            // Doors are the only one of these three shown in a single row of tall cells.
            twoRows = page != kPageDoors;
            break;
        }
        case kPageStairs:
            shown = state.GetStairsPage(stairsPageIndex, 0);
            pageCount = state.GetRowCount(4);
            twoRows = true;
            break;
        case kPageMisc:
            shown = state.GetMiscPage(group, miscPageIndex);
            if (pageCount == 0) pageCount = state.CountMiscRows(group);
            break;
        case kPageRoofs:
            shown = state.GetRoofPage(group, roofPageIndex);
            // Roof pieces have tooltips of their own. Pages that do not copy them keep the zeros
            // set above, which `GetTooltipText` takes as no text.
            cellTooltips = shown.tooltips;
            if (pageCount == 0) pageCount = state.CountRoofRows(group);
            twoRows = true;
            break;
        default:
            return;
    }
    cellGraphics = shown.graphics;
    pageFeatureMask = shown.featureMask;
}

// Repaints the whole surface from the current page, group and index, leaving the armed tool and
// the chosen piece alone. It can therefore be called for a page step, a toggle or changed counts.
void CHouseComponentsGump::RebuildPage() {
    GumpSurface* surface = CurrentSurface();
    if (surface == nullptr) {
        MakeSurface(0, kWidth, kHeight);
        surface = CurrentSurface();
        if (surface == nullptr) return;
    }
    // Starts from zeros so that nothing of the page before shows through where the new one draws
    // nothing.
    std::fill(surface->pixels.begin(), surface->pixels.end(), uint16_t{0});
    // 1. The page's cells and the storey buttons.
    FillPage();
    // These and the visibility tests below come after `FillPage`, which has just settled
    // `pageCount`.
    UpdateFloorViewButtons();
    UpdateStoreyButtons();
    // 2. The controls of the page.
    Show(alternateToggle, page == kPageWalls);
    Show(backButton, page == kPageWalls || page == kPageMisc || page == kPageRoofs);
    Show(roofDownButton, page == kPageRoofs);
    Show(roofUpButton, page == kPageRoofs);
    // With a single page there is nothing to step to, so both arrows are hidden.
    Show(prevButton, pageCount >= 2);
    Show(nextButton, pageCount >= 2);
    for (HTMLBox* box : stairsTexts) Show(box, page == kPageStairs);
    // 3. The band behind the cells; the stairs page divides its staircases from its single pieces.
    FillRectWithArt(kBandBackground, *surface, 121, 36, 397, 120);
    if (page == kPageStairs) FillRectWithArt(kStairsDivider, *surface, 121, 96, 397, 2);
    // 4-7.
    DrawCells();
    DrawFrameAndMarks();
    // 8.
    DrawCounters();
}

// Needs an existing surface, which `RebuildPage` makes sure of before it calls. It runs after the
// cells, so the frame, the door marks and the tab lie on top of the pieces.
void CHouseComponentsGump::DrawFrameAndMarks() {
    GumpSurface& surface = *CurrentSurface();
    const auto art = [&surface](int32_t number, int32_t ax, int32_t ay) {
        DrawGumpArt(CopySpanTransparent, number, ax, ay, surface.Pixels(), surface.width, surface.height);
    };
    // 5. The frame: its left end, its right end (the three-storey one has no top storey button), and the
    // middle repeated between them.
    const int32_t rightArt =
        GetCustomHouseState().GetDesignFloorCount() == 3 ? kFrameRightThreeStoreys : kFrameRightFourStoreys;
    // The width of the left end is where the middle part starts. With a left end 50 wide and the
    // right end at x 500, the middle fills 450 pixels.
    const int32_t leftWidth = GumpArtWidth(kFrameLeft);
    const GumpArtSize right = GumpArtSizeOf(rightArt);
    const int32_t rightX = kWidth - 1 - right.width;
    const GumpArtSize middle = GumpArtSizeOf(kFrameMiddle);
    // Skipped when the middle art is missing or the two ends leave no gap, so the fill never gets
    // a zero or negative width.
    if (middle.Exists() && rightX > leftWidth) {
        FillRectWithArt(kFrameMiddle, surface, leftWidth, kFrameTop, rightX - leftWidth, middle.height);
    }
    art(kFrameLeft, 0, kFrameTop);
    art(rightArt, rightX, kFrameTop);
    // 6. Which way the doors open.
    if (page == kPageDoors) {
        for (const Mark& mark : DoorMarks(doorsPageIndex)) art(mark.art, mark.x, mark.y);
    }
    // 7. The group tab and its label.
    if (page == kPageWalls || page == kPageMisc || page == kPageRoofs) art(kGroupTab, 152, 0);
    if (page == kPageWalls) art(kGroupTabLabel, 218, 4);
    if (page == kPageRoofs) art(kGroupTabLabel, 383, 4);
}

// Like the frame, this needs the surface `RebuildPage` has ensured. The numbers are painted into
// the surface, so they change only with a rebuild; `Draw` asks for one when the counts move.
void CHouseComponentsGump::DrawCounters() {
    GumpSurface& surface = *CurrentSurface();
    CCustomHouseState& state = GetCustomHouseState();
    const GumpRect clip{0, 0, surface.width, surface.height};
    const auto text = [&](int32_t tx, int32_t ty, int32_t font, int32_t hue, const std::string& value) {
        DrawText(tx, ty, font, hue, value.c_str(), surface.Pixels(), surface.width, clip);
    };
    // Gives 0 when the text cannot be measured, in which case a right-aligned number starts at its
    // right edge instead.
    const auto widthOf = [](int32_t font, const std::string& value) {
        int w = 0, h = 0, ascent = 0;
        return MeasureText(font, value.c_str(), &w, &h, &ascent) ? w : 0;
    };
    const int32_t componentLimit = state.GetComponentLimit();
    const int32_t fixtureLimit = state.GetFixtureLimit();
    const std::string components = std::to_string(state.componentCount - state.fixtureCount);
    // Right-aligned so that the number ends at x 79, just before the colon: a text 21 wide starts
    // at 58. The fixture count after the colon is left-aligned and needs no measuring.
    text(79 - widthOf(kCounterFont, components), kCounterBaseline, kCounterFont,
         IsCountsFull(state.componentCount, componentLimit) ? kCounterFullHue : kCounterHue, components);
    text(84, kCounterBaseline, kCounterFont, kCounterHue, ":");
    text(94, kCounterBaseline, kCounterFont,
         IsCountsFull(state.fixtureCount, fixtureLimit) ? kCounterFullHue : kCounterHue,
         std::to_string(state.fixtureCount));
    text(524, kCounterBaseline, kCounterFont, kCounterHue, std::to_string(state.GetCostFigure()));
    if (page == kPageRoofs) {
        const int32_t level = state.GetRoofLevelNumber();
        // Level 1 is drawn three pixels further right than the other levels.
        text(level == 1 ? 408 : 405, 31, kRoofLevelFont, kRoofLevelHue, std::to_string(level));
    }
}

// Paints each piece of the page centred in its cell. Pieces are measured by their drawn pixels
// rather than by the art's size, since empty margins would push them off centre.
void CHouseComponentsGump::DrawCells() {
    GumpSurface* surface = CurrentSurface();
    if (surface == nullptr) return;
    const int32_t cells = twoRows ? 16 : 8;
    const bool usable = IsPageUsable();
    for (int32_t cell = 0; cell < cells; ++cell) {
        const int32_t graphic = cellGraphics[static_cast<size_t>(cell)];
        // Skips empty cells and numbers that do not fit the 16-bit graphic `DecodePiece` casts to.
        if (graphic <= 0 || graphic > 0xFFFF) continue;
        const PiecePicture picture = DecodePiece(graphic, usable ? 0 : kUnusableRowHue);
        if (picture.pixels.empty()) continue;
        // The box of the picture's drawn pixels.
        int left = picture.width, top = picture.height, right = -1, bottom = -1;
        // Finds the smallest box around the non-zero pixels. It starts inside out, with left at
        // the width and right at -1, so that the first drawn pixel sets all four sides.
        for (int py = 0; py < picture.height; ++py) {
            for (int px = 0; px < picture.width; ++px) {
                if (picture.pixels[static_cast<size_t>(py * picture.width + px)] == 0) continue;
                left = std::min(left, px);
                right = std::max(right, px);
                top = std::min(top, py);
                bottom = std::max(bottom, py);
            }
        }
        // Still inside out: no pixel was drawn, so there is nothing to copy.
        if (right < left) continue;
        // Cut to the cell: the left part (a one-row page shows the long piece 429 by its right end) and the
        // top part.
        int boxWidth = right - left + 1;
        // The edges are inclusive, hence the +1: a top of 5 and a bottom of 44 make a height of
        // 40.
        int boxHeight = bottom - top + 1;
        if (boxWidth > kCellWidth) {
            // Moves the left edge so that exactly the last `kCellWidth` columns of the box remain;
            // the width is cut to the same size just below.
            if (!twoRows && graphic == kRightCroppedGraphic) left = right + 1 - kCellWidth;
            boxWidth = kCellWidth;
        }
        boxHeight = std::min(boxHeight, twoRows ? kTwoRowCropHeight : kOneRowCellHeight);
        const int32_t column = cell % kCellColumns;
        const int32_t cellTop = cell >= kCellColumns ? kSecondRowTop : kCellTop;
        const int32_t cellHeight = twoRows ? kTwoRowCellHeight : kOneRowCellHeight;
        // The cell's left edge plus half of the room left over. The height works the same way: a
        // piece 40 high starts 10 pixels down in a 60-pixel cell and 40 down in a 120-pixel one.
        const int32_t destX = kCellLeft + column * kCellWidth + (kCellWidth - boxWidth) / 2;
        const int32_t destY = cellTop + (cellHeight - boxHeight) / 2;
        for (int py = 0; py < boxHeight; ++py) {
            // Rows and columns outside the surface are skipped one by one, which keeps `At` within
            // its pixels wherever the cell lies.
            const int sy = destY + py;
            if (sy < 0 || sy >= surface->height) continue;
            for (int px = 0; px < boxWidth; ++px) {
                const int sx = destX + px;
                if (sx < 0 || sx >= surface->width) continue;
                const uint16_t colour = picture.pixels[static_cast<size_t>((top + py) * picture.width + left + px)];
                // Empty pixels are not copied, so the band behind the piece stays visible around
                // it.
                if (colour != 0) surface->At(sx, sy) = colour;
            }
        }
    }
}

// Works on the press position in `dragX` and `dragY`, which `OnLeftDown` stores before calling. A
// press outside the cells or on an empty one changes nothing.
void CHouseComponentsGump::ClickCell() {
    const int32_t cell = CellAt(dragX, dragY);
    if (cell < 0) return;
    const int32_t graphic = cellGraphics[static_cast<size_t>(cell)];
    if (graphic <= 0) return;
    CCustomHouseState& state = GetCustomHouseState();
    switch (page) {
        case kPageWallGroups:
        case kPageMiscGroups:
        case kPageRoofGroups: {
            // The overview's cell k on page p stands for group 16p + k.
            int32_t& index = page == kPageWallGroups   ? wallsPageIndex
                             : page == kPageMiscGroups ? miscPageIndex
                                                       : roofPageIndex;
            // On overview page 1, cell 3 stands for group 3 + 16 = 19.
            const int32_t chosen = cell + kHouseGroupsPerOverviewPage * index;
            const int32_t rows = page == kPageWallGroups   ? state.CountWallRows(chosen)
                                 : page == kPageMiscGroups ? state.CountMiscRows(chosen)
                                                           : state.CountRoofRows(chosen);
            // A group without rows is not opened, and the overview stays as it was.
            if (rows <= 0) return;
            const int32_t target = page == kPageWallGroups ? kPageWalls : page == kPageMiscGroups ? kPageMisc : kPageRoofs;
            // Both are set before `SetPage`, which reads them while rebuilding. The index has to
            // restart because it held the overview's page number and from here on counts the rows
            // within the group.
            group = chosen;
            index = 0;
            SetPage(target);
            return;
        }
        case kPageWalls:
        case kPageFloors:
        case kPageDoors:
        case kPageMisc:
        case kPageTeleporters:
        case kPageRoofs:
            // Pieces of a row whose feature is not enabled are drawn in the other hue and cannot
            // be chosen.
            if (!IsPageUsable()) return;
            state.selectedGraphic = graphic;
            // Walls get a placing mode of their own; the other pages here share the plain one.
            state.SetToolMode(page == kPageWalls ? kToolPlaceWall : kToolPlace);
            state.BeginComponentPreview();
            SetEraseToggle(false);
            return;
        case kPageStairs:
            if (!IsPageUsable()) return;
            // The lower row holds single pieces, chosen by graphic like on other pages. The upper
            // row holds whole staircases, for which the cell's graphic is only the picture.
            if (cell >= kCellColumns) {
                state.selectedGraphic = graphic;
                state.SetToolMode(kToolPlaceStair);
                state.BeginComponentPreview();
            } else {
                // What gets placed is the multi looked up for this cell and page, and it goes into
                // `selectedGraphic` in place of a graphic. Zero means there is none, and the
                // earlier choice then stays.
                const int32_t multi = state.GetStairMultiAt(cell, stairsPageIndex);
                if (multi != 0) {
                    state.selectedGraphic = multi;
                    state.SetToolMode(kToolPlaceStaircase);
                    state.BeginStairsPreview();
                }
            }
            SetEraseToggle(false);
            return;
        default:
            return;
    }
}

// An overview and the pages of its groups share one index, which is why every change between the
// two sets it back to 0. The default covers both wall pages.
int32_t* CHouseComponentsGump::CurrentPageIndex() {
    switch (page) {
        case kPageFloors:
            return &floorsPageIndex;
        case kPageDoors:
            return &doorsPageIndex;
        case kPageStairs:
            return &stairsPageIndex;
        case kPageMiscGroups:
        case kPageMisc:
            return &miscPageIndex;
        case kPageTeleporters:
            return &teleportersPageIndex;
        case kPageRoofs:
        case kPageRoofGroups:
            return &roofPageIndex;
        default:
            return &wallsPageIndex;
    }
}

// Has to pair pages with tables just as `CurrentPageIndex` pairs them with indexes, or an index
// would wrap at another category's count.
int32_t CHouseComponentsGump::WrapCount() const {
    const CCustomHouseState& state = GetCustomHouseState();
    switch (page) {
        case kPageFloors:
            return state.GetRowCount(2);
        case kPageDoors:
            return state.GetRowCount(3);
        case kPageStairs:
            return state.GetRowCount(4);
        case kPageTeleporters:
            return state.GetRowCount(6);
        case kPageMiscGroups:
        case kPageMisc:
            return state.CountMiscRows(group);
        case kPageRoofs:
        case kPageRoofGroups:
            return state.CountRoofRows(group);
        default:
            return state.CountWallRows(group);
    }
}

void CHouseComponentsGump::NextPage() {
    // The index wraps at the end: with three rows, page 2 is followed by page 0. Only the page is
    // rebuilt, so a chosen piece and its tool stay armed while the user looks further.
    const int32_t count = WrapCount();
    int32_t* index = CurrentPageIndex();
    *index = count > 0 ? (*index + 1) % count : 0;
    RebuildPage();
}

void CHouseComponentsGump::PrevPage() {
    // The count is added before the remainder is taken, since -1 % 3 is -1 in C++: with three
    // rows, page 0 goes to (0 - 1 + 3) % 3 = 2. No rows give 0.
    const int32_t count = WrapCount();
    int32_t* index = CurrentPageIndex();
    *index = count > 0 ? (*index - 1 + count) % count : 0;
    RebuildPage();
}

void CHouseComponentsGump::ShowWallsOverview() {
    // The index may still hold a row number from within a group, which means nothing on the
    // overview.
    wallsPageIndex = 0;
    SetPage(kPageWallGroups);
}
// Floors, doors, stairs and teleporters have no overview and share their index with no other page,
// so it is kept and the user comes back to the page last seen.
void CHouseComponentsGump::ShowFloors() { SetPage(kPageFloors); }
void CHouseComponentsGump::ShowDoors() { SetPage(kPageDoors); }
void CHouseComponentsGump::ShowStairs() { SetPage(kPageStairs); }
void CHouseComponentsGump::ShowMiscOverview() {
    miscPageIndex = 0;
    SetPage(kPageMiscGroups);
}
void CHouseComponentsGump::ShowTeleporters() { SetPage(kPageTeleporters); }
void CHouseComponentsGump::ShowRoofOverview() {
    roofPageIndex = 0;
    SetPage(kPageRoofGroups);
}

void CHouseComponentsGump::ShowMenu() {
    SetPage(kPageCommands);
    // Comes after `SetPage`, which leaves the buttons as they are on the command page.
    ShowMenuButtons(true);
}

void CHouseComponentsGump::ShowMenuButtons(bool show) {
    for (CButtonGumpLabeled* button : commandButtons) Show(button, show);
}

void CHouseComponentsGump::BackToOverview() {
    if (page == kPageWalls) {
        wallsPageIndex = 0;
        SetPage(kPageWallGroups);
    } else if (page == kPageMisc) {
        miscPageIndex = 0;
        SetPage(kPageMiscGroups);
    } else {
        // Stands for the roof page: the back button is shown only on the wall, misc and roof group
        // pages, and the first two are handled above.
        roofPageIndex = 0;
        SetPage(kPageRoofGroups);
    }
}

// ---- Tools ----

void CHouseComponentsGump::SetEraseToggle(bool on) {
    if (eraseToggle == nullptr) return;
    // Sets only how the toggle looks. The tool mode is left to the caller, which usually sets one
    // of its own.
    eraseToggle->isOn = on ? 1 : 0;
    eraseToggle->Redraw();
}

// Reads `isOn` as the state after the click. A child other than the two toggles is ignored.
void CHouseComponentsGump::OnChildKey(CGump* child) {
    if (child == eraseToggle && eraseToggle != nullptr) {
        CCustomHouseState& state = GetCustomHouseState();
        if (eraseToggle->isOn != 0) {
            // The mode comes first because `ArmEraseTool` starts the target cursor only when the
            // mode is already erase; the other way round it would do nothing.
            state.SetToolMode(kToolErase);
            state.ArmEraseTool();
        } else {
            state.SetToolMode(kToolIdle);
            state.EndPreview();
        }
        RebuildPage();
    } else if (child == alternateToggle && alternateToggle != nullptr) {
        // `FillPage` reads the toggle itself to choose between the two sets of a wall row, so a
        // rebuild is enough.
        RebuildPage();
    }
}

void CHouseComponentsGump::PickTool() {
    SetEraseToggle(false);
    CCustomHouseState& state = GetCustomHouseState();
    // Same order as for erasing: `ArmPickTool` does nothing unless the pick mode is already set.
    state.SetToolMode(kToolPick);
    state.ArmPickTool();
}

// Puts the tool back to idle with nothing chosen and the cursor released, while the page stays
// open. `ResetHouseDesignTool` calls it from outside the window.
void CHouseComponentsGump::SetToolMode6() {
    CCustomHouseState& state = GetCustomHouseState();
    state.selectedGraphic = -1;
    state.SetToolMode(kToolIdle);
    state.EndPreview();
    SetEraseToggle(false);
}

// Opens the page that holds a piece picked in the world and arms that piece for placing. It sets
// the page fields itself instead of calling `SetPage`, and so repeats the parts of it that are
// needed. The picked row id serves directly as the page index.
void CHouseComponentsGump::SelectFromPick(int32_t graphic, int32_t category, int32_t pickedGroup, int32_t rowId,
                                          bool alternate) {
    switch (static_cast<HouseCategory>(category)) {
        case HouseCategory::Walls:
            group = pickedGroup;
            wallsPageIndex = rowId;
            page = kPageWalls;
            if (alternateToggle != nullptr) {
                // Set before the rebuild below, which reads it: a piece from the alternate set
                // would otherwise not be on the page shown.
                alternateToggle->isOn = alternate ? 1 : 0;
                alternateToggle->Redraw();
            }
            break;
        case HouseCategory::Floors:
            floorsPageIndex = rowId;
            page = kPageFloors;
            break;
        case HouseCategory::Doors:
            doorsPageIndex = rowId;
            page = kPageDoors;
            break;
        case HouseCategory::Stairs:
            stairsPageIndex = rowId;
            page = kPageStairs;
            break;
        case HouseCategory::Misc:
            group = pickedGroup;
            miscPageIndex = rowId;
            page = kPageMisc;
            break;
        case HouseCategory::Teleporters:
            teleportersPageIndex = rowId;
            page = kPageTeleporters;
            break;
        case HouseCategory::Roofs:
            group = pickedGroup;
            roofPageIndex = rowId;
            page = kPageRoofs;
            break;
        default:
            // An unknown category leaves the page, the tool and the cursor untouched.
            return;
    }
    // A group page counts its rows afresh for the picked group.
    pageCount = 0;
    // The pick may come while the command page is open, and its buttons would otherwise lie over
    // the pieces.
    ShowMenuButtons(false);
    CCustomHouseState& state = GetCustomHouseState();
    state.SetRoofMode(page == kPageRoofs);
    RebuildPage();
    // A picked stair only opens its page: the cursor is released, and the user chooses there
    // between a whole staircase and a single piece.
    if (category == static_cast<int32_t>(HouseCategory::Stairs)) {
        state.EndPreview();
        return;
    }
    // Can be asked only after the rebuild, which fetches the row's feature mask. The page stays
    // open even when its pieces cannot be placed.
    if (!IsPageUsable()) return;
    state.selectedGraphic = graphic;
    state.SetToolMode(category == static_cast<int32_t>(HouseCategory::Walls) ? kToolPlaceWall : kToolPlace);
    state.BeginComponentPreview();
}

// ---- Storeys and views ----

void CHouseComponentsGump::SelectStorey1() { GetCustomHouseState().SelectFloor(1); }
// Storeys are passed as 1 to 4, while the button arrays count from 0.
void CHouseComponentsGump::SelectStorey2() { GetCustomHouseState().SelectFloor(2); }
void CHouseComponentsGump::SelectStorey3() { GetCustomHouseState().SelectFloor(3); }
void CHouseComponentsGump::SelectStorey4() { GetCustomHouseState().SelectFloor(4); }

void CHouseComponentsGump::CycleView4() {
    GetCustomHouseState().CycleFloorView(4);
    // The view buttons are separate controls, so new arts are enough and the page need not be
    // painted again.
    UpdateFloorViewButtons();
}
void CHouseComponentsGump::CycleView3() {
    GetCustomHouseState().CycleFloorView(3);
    UpdateFloorViewButtons();
}
void CHouseComponentsGump::CycleView2() {
    GetCustomHouseState().CycleFloorView(2);
    UpdateFloorViewButtons();
}
void CHouseComponentsGump::CycleView1() {
    GetCustomHouseState().CycleFloorView(1);
    UpdateFloorViewButtons();
}

// Shows which storey is current and fits both columns to a three- or four-storey design.
// `RebuildPage` calls it each time.
void CHouseComponentsGump::UpdateStoreyButtons() {
    CCustomHouseState& state = GetCustomHouseState();
    const int32_t current = state.GetCurrentFloor();
    const int32_t storeys = state.GetDesignFloorCount();
    const bool four = storeys == 4;
    Show(storeyButtons[3], four);
    Show(storeyIndicators[3], four);
    Show(viewButtons[3], four);
    // The right column: the top storey's art goes to storey 3 in a three-storey design.
    const ArtPair topArts = current == 4 ? ArtPair{22253, 22255} : ArtPair{22250, 22252};
    SetArts(storeyButtons[3], topArts);
    // The current storey is tested before the storey count. In a three-storey design storey 3 gets
    // 22259 while current and the top storey's 22250 otherwise; with four storeys it gets 22256
    // otherwise.
    if (current == 3) {
        SetArts(storeyButtons[2], {22259, 22261});
    } else if (four) {
        SetArts(storeyButtons[2], {22256, 22258});
    } else {
        SetArts(storeyButtons[2], topArts);
    }
    SetArts(storeyButtons[1], current == 2 ? ArtPair{22259, 22261} : ArtPair{22256, 22258});
    SetArts(storeyButtons[0], current == 1 ? ArtPair{22265, 22267} : ArtPair{22262, 22264});
    // The indicator column: the chosen storey's pair is turned round.
    SetArts(storeyIndicators[3], current == 4 ? ArtPair{22228, 22224} : ArtPair{22224, 22228});
    // The same move in the indicator column: without a fourth storey, storey 3 takes over the top
    // storey's pair, turned round while it is current.
    if (four) {
        SetArts(storeyIndicators[2], current == 3 ? ArtPair{22226, 22222} : ArtPair{22222, 22226});
    } else {
        SetArts(storeyIndicators[2], current == 3 ? ArtPair{22228, 22224} : ArtPair{22224, 22228});
    }
    SetArts(storeyIndicators[1], current == 2 ? ArtPair{22226, 22222} : ArtPair{22222, 22226});
    SetArts(storeyIndicators[0], current == 1 ? ArtPair{22225, 22221} : ArtPair{22221, 22225});
}

void CHouseComponentsGump::UpdateFloorViewButtons() {
    CCustomHouseState& state = GetCustomHouseState();
    // In a three-storey design storeys 3 and 4 both get the top arts, and the button of storey 4
    // is hidden.
    const int32_t topStorey = state.GetDesignFloorCount();
    // Mode 0 the first pair; modes 1, 3, 5 the second; 2, 4, 6 the third.
    const auto pick = [](int32_t mode, const ArtPair (&pairs)[3]) {
        return mode == 0 ? pairs[0] : mode % 2 == 1 ? pairs[1] : pairs[2];
    };
    constexpr ArtPair kFirstStorey[3] = {{22318, 22320}, {22324, 22326}, {22321, 22323}};
    constexpr ArtPair kMiddleStorey[3] = {{22309, 22311}, {22312, 22314}, {22315, 22317}};
    constexpr ArtPair kTopStorey[3] = {{22300, 22302}, {22303, 22305}, {22306, 22308}};
    for (int32_t storey = 1; storey <= 4; ++storey) {
        const int32_t mode = state.floorViewModes[static_cast<size_t>(storey - 1)];
        // Storey 1 is tested first, so it keeps its own arts whatever the storey count is.
        const ArtPair arts = storey == 1           ? pick(mode, kFirstStorey)
                             : storey >= topStorey ? pick(mode, kTopStorey)
                                                   : pick(mode, kMiddleStorey);
        SetArts(viewButtons[static_cast<size_t>(storey - 1)], arts);
    }
}

// ---- Roof, help and the design commands ----

void CHouseComponentsGump::RoofUp() { GetCustomHouseState().AdjustRoofZ(3); }
// The roof height moves three units per press, in either direction.
void CHouseComponentsGump::RoofDown() { GetCustomHouseState().AdjustRoofZ(-3); }
void CHouseComponentsGump::ShowHelp() { ShowHelpTopic(kHelpTopic, 1); }
void CHouseComponentsGump::Backup() { GetCustomHouseState().RequestBackup(); }
// The request goes out only when the design grid finds the design legal; otherwise the user gets a
// system message and nothing is sent.
void CHouseComponentsGump::Commit() { GetCustomHouseState().RequestCommit(); }
void CHouseComponentsGump::Restore() { GetCustomHouseState().RequestRestore(); }
void CHouseComponentsGump::Synch() { GetCustomHouseState().RequestSynch(); }
void CHouseComponentsGump::Clear() { GetCustomHouseState().RequestClear(); }
void CHouseComponentsGump::Revert() { GetCustomHouseState().RequestRevert(); }

// ---- Pointer and drawing ----

void CHouseComponentsGump::Draw(const GumpRect& clip) {
    // The counters are part of the painted surface, so a changed count needs the page rebuilt
    // before it is drawn.
    if (GetCustomHouseState().CountsChanged()) RebuildPage();
    CGump::Draw(clip);
}

bool CHouseComponentsGump::HitTest(int px, int py) {
    if (hitTestDisabled != 0) return false;
    // The window's own test comes first. If it misses, a child that takes the point still counts,
    // so controls over parts where the window itself is not hit remain clickable.
    if (CGump::HitTest(px, py)) return true;
    int cx = 0;
    int cy = 0;
    bool broken = false;
    return ChildTaking(px, py, nullptr, cx, cy, broken) != nullptr;
}

void CHouseComponentsGump::OnLeftDown(int px, int py) {
    BringToFront(false);
    // Stored before `ClickCell`, which reads the position from here. The same press may choose a
    // piece and begin a drag of the window.
    dragX = px;
    dragY = py;
    dragging = true;
    ClickCell();
}

void CHouseComponentsGump::OnLeftUp(int, int) {
    dragging = false;
    ReleaseCaptureIfGump(this);
}

void CHouseComponentsGump::OnRightUp(int, int) {
    // The capture is released while the window still exists. The delete runs the destructor, which
    // closes the design if this is the current window, and no member may be used after it.
    ReleaseCaptureIfGump(this);
    delete this;
}

void CHouseComponentsGump::OnMouseMove(int px, int py) {
    // Moves by the distance from the point first pressed: pressed at x 100 with the pointer now at
    // 110, the window goes 10 to the right.
    if (dragging) MoveClamped(this, px - dragX, py - dragY, true, nullptr, true);
}

// Tests the fixed areas for limits, cost and roof level before the cells; the first hit answers.
// An empty text means no tooltip.
CWideString CHouseComponentsGump::GetTooltipText(int px, int py) {
    CWideString text;
    CCustomHouseState& state = GetCustomHouseState();
    if (px >= 38 && px <= 122 && py >= 115 && py <= 152) {
        const std::u16string arguments = [&] {
            const std::string plain =
                std::to_string(state.GetComponentLimit()) + "\t" + std::to_string(state.GetFixtureLimit());
            // Widening char by char is enough here because the string holds only digits, a tab and
            // possibly a minus sign, all of them ASCII.
            return std::u16string(plain.begin(), plain.end());
        }();
        // The arguments are substituted into the looked-up text.
        CliLocLookup(text, kLimitsTooltip);
        CliLocLookupWithArgs(text, arguments.c_str(), kLimitsTooltip, false, false);
        return text;
    }
    if (px >= 522 && px <= 606 && py >= 115 && py <= 152) return CliLocLookup(text, kCostTooltip);
    if (px >= 400 && px <= 424 && py >= 12 && py <= 36) return CliLocLookup(text, kRoofLevelTooltip);
    const int32_t cell = CellAt(px, py);
    if (cell < 0 || cellGraphics[static_cast<size_t>(cell)] <= 0) return text;
    if (IsPageUsable()) {
        const int32_t number = cellTooltips[static_cast<size_t>(cell)];
        // Zero means the piece has no text of its own, and the tooltip stays empty.
        if (number > 0) CliLocLookup(text, static_cast<uint32_t>(number));
        return text;
    }
    // Reached only when the row needs a feature that is not enabled, so the mask is not 0 here.
    return CliLocLookup(text, MissingFeatureTooltip(pageFeatureMask));
}

// ---- The design state's calls ----

void OpenHouseComponentsGump(int32_t gx, int32_t gy) { new CHouseComponentsGump(gx, gy); }

// Ends the design as well: the global still names the window, so its destructor goes on to
// `CloseDesign`. With no window open, deleting null does nothing.
void CloseHouseComponentsGump() { delete g_houseComponentsGump; }

void RebuildHouseComponentsPage() {
    if (g_houseComponentsGump != nullptr) g_houseComponentsGump->RebuildPage();
}

void SelectHouseComponentsPageFromPick(int32_t graphic, const HouseCategoryMatch& match) {
    // A pick made with no window open is dropped.
    if (g_houseComponentsGump == nullptr) return;
    g_houseComponentsGump->SelectFromPick(graphic, match.category, match.group, match.rowId, match.alternate);
}

void ForgetHouseComponentsGump() {
    CHouseComponentsGump* window = g_houseComponentsGump;
    // Cleared before the delete, so the destructor returns at once and leaves the design state
    // alone, unlike `CloseHouseComponentsGump`.
    g_houseComponentsGump = nullptr;
    delete window;
}

void ResetHouseDesignTool() {
    if (g_houseComponentsGump != nullptr) g_houseComponentsGump->SetToolMode6();
}
