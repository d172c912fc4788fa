// The options window: the table read into tabs and rows, its layout, painting, pointer, scrolling,
// commands and Apply.
#include "frontend/options_gump.h"

#include <algorithm>

#include "frontend/frontend_boundary.h"
#include "frontend/option_items.h"
#include "gumps/button_gump.h"
#include "gumps/desktop_layout.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_text.h"
#include "gumps/mouse_input.h"
#include "gumps/panel_drawers.h"
#include "gumps/unicode_edit_list.h"
#include "gumps/waiting_gump.h"
#include "net/target_cursor.h"
#include "render/back_buffer.h"
#include "render/frame_drawing.h"
#include "render/text/gump_art.h"
#include "render/text/unicode_text.h"

namespace {

constexpr const char* kTableName = "options";
constexpr int kBaseWidth = 555;
constexpr int32_t kSideArtLeft = 202;
constexpr int32_t kSideArtRight = 203;
// Also used by the layout below: kFrame holds edges, not sizes, so the frame is drawn 550 wide and
// 450 high, with its left edge 50 pixels in to leave room for the left tabs.
constexpr int32_t kFrameArt = 2600;
constexpr GumpRect kFrame{50, 0, 600, 450};
/// Tabs: x 10 on the left, width - 57 on the right; five to a side, 66 apart.
constexpr int kLeftTabX = 10;
constexpr int kRightTabFromEdge = 57;
constexpr int kTabStep = 66;
constexpr int kLeftTabTop = 45;
// Brings the right column level with the left: tab 5 lies at 66 * 5 - 285 = 45, the same height as
// tab 0.
constexpr int kRightTabShift = 285;
struct TabArts {
    int32_t current;
    int32_t other;
};
// Indexed by tab number. An art of 0 means the tab has no picture: it is neither painted nor found
// by TabAt, as for tab 2.
constexpr TabArts kTabArts[OptionsGump::kTabCount] = {{217, 218}, {219, 220}, {0, 0},     {223, 224}, {236, 237},
                                                      {225, 226}, {227, 228}, {229, 230}, {231, 232}, {234, 235}};
constexpr int kHeadingY = 20;
constexpr int kDescriptionX = 70;
constexpr int kDescriptionY = 50;
constexpr int kDescriptionMargin = 150;
/// The command buttons along the bottom.
struct CommandButton {
    int x;
    int32_t up;
    int32_t pressed;
    int32_t hover;
    int command;
};
constexpr int kCommandY = 405;
constexpr CommandButton kCommandButtons[] = {
    {164, 243, 241, 242, OptionsGump::kCancelCommand},
    {258, 239, 240, 238, OptionsGump::kApplyCommand},
    {356, 246, 244, 245, OptionsGump::kDefaultsCommand},
    {453, 249, 248, 247, OptionsGump::kOkCommand},
};
constexpr int kBarX = 565;
constexpr int kBarY = 45;
constexpr int kBarLength = 360;

int32_t TabArt(int tab, bool current) {
    const TabArts& arts = kTabArts[tab];
    return current ? arts.current : arts.other;
}

// These two tabs show child gumps instead of option rows, so they have no rows to lay out and
// nothing to scroll.
bool IsPageTab(int tab) { return tab == kMacroTab || tab == kListsTab; }

}  // namespace

OptionsGump::OptionsGump()
    : CScrollingWindow(0, 0, 0, nullptr, 1, kBaseWidth + GumpArtWidth(kSideArtLeft) + GumpArtWidth(kSideArtRight),
                       kHeight) {
    kindName = "OptionsGump";
    // The rows and tab names must be in place before SelectTab below, which counts the rows and
    // paints the heading.
    BuildOptionsFromTable();
    x = restoreX = (GetScreenWidth() - width) / 2;
    y = restoreY = (GetScreenHeight() - height) / 2;
    // Redraw returns at once while there is no surface, so this has to come before the first tab
    // is selected.
    MakeSurface(0, width, height);
    for (const CommandButton& command : kCommandButtons) {
        CButtonGump* button = AttachPushButton(this, command.x, kCommandY, command.up, command.pressed, command.hover,
                                               ButtonActed);
        // The button carries its command number, which OnCommand later switches on.
        button->buttonId = command.command;
        button->hasButtonId = 1;
    }
    BuildListsPage();
    BuildMacroPage();
    if (GumpArtSizeOf(CScrollBarGump::kBottomCapArt).Exists() || GumpArtSizeOf(CScrollBarGump::kMiddleArt).Exists() ||
        GumpArtSizeOf(CScrollBarGump::kTopCapArt).Exists()) {
        // Made only when at least one of its pictures exists. Without it scrollBar stays unset, so
        // each use tests it for null, and the wheel still scrolls.
        scrollBar = new CScrollBarGump(this);
        scrollBar->SetBounds(kBarX, kBarY, kBarLength);
    }
    SelectTab(0);
    Redraw();
}

OptionsGump::~OptionsGump() {
    // A target cursor started for this window must not outlive it.
    if (group == kPickPage) EndTargetCursor();
    OptionItemColor::ClosePicker();
    // The rows go before the children: a row may still name the window.
    items.clear();
}

void OptionsGump::BuildOptionsFromTable() {
    std::vector<std::u16string> entries;
    int32_t count = 0;
    // The table has no stated length here: reading stops at the first row that yields null, so a
    // gap would hide everything after it.
    for (int32_t row = 0;; ++row) {
        const CWideString* text = GumpText::StringTableRow(kTableName, row, &count);
        if (text == nullptr) break;
        entries.emplace_back(text->c_str());
    }
    BuildOptionsFromEntries(entries);
}

void OptionsGump::BuildOptionsFromEntries(const std::vector<std::u16string>& entries) {
    OptionsTableLayout table = ParseOptionsTable(entries);
    notice = std::move(table.notice);
    tabNames = std::move(table.tabNames);
    tabDescriptions = std::move(table.tabDescriptions);
    // A second build replaces the earlier rows instead of adding to them.
    items.clear();
    // Rows whose option the store lacks come back null and are dropped, so RowCount and scrolling
    // see only rows that can be shown. Table order becomes the order on screen.
    for (const OptionRowLayout& row : table.rows)
        if (std::unique_ptr<OptionItem> item = MakeOptionItem(row, this)) items.push_back(std::move(item));
}

int OptionsGump::RowCount(int tab) const {
    return static_cast<int>(std::count_if(items.begin(), items.end(), [tab](const auto& item) { return item->tab == tab; }));
}

int OptionsGump::TabX(int tab) const { return tab < 5 ? kLeftTabX : width - kRightTabFromEdge; }
// Tabs 0 to 4 run down the left and the rest down the right. Tab 2 gives 66 * 2 + 45 = 177 and tab
// 7 gives 66 * 7 - 285 = 177, so they face each other.
int OptionsGump::TabY(int tab) { return tab < 5 ? kTabStep * tab + kLeftTabTop : kTabStep * tab - kRightTabShift; }

int OptionsGump::TabAt(int px, int py) const {
    for (int tab = 0; tab < kTabCount; ++tab) {
        // The same choice of picture as in Redraw, so the test runs against the shape on screen.
        const int32_t art = TabArt(tab, tab == currentTab);
        if (art == 0) continue;
        const GumpArtSize size = GumpArtSizeOf(art);
        const int lx = px - TabX(tab);
        const int ly = py - TabY(tab);
        if (lx < 0 || ly < 0 || lx >= size.width || ly >= size.height) continue;
        // A pixel of 0 is transparent, so a press in the empty corner of a tab's rectangle misses
        // it and the search goes on.
        if (GetGumpArtPixel(art, lx, ly) != 0) return tab;
    }
    return -1;
}

// Painting and pressing both take their rows from here, which keeps the place a row is drawn and
// the place it answers the same. The pointers are borrowed from items and hold only until that
// list changes.
std::vector<OptionsGump::ShownRow> OptionsGump::ShownRows() const {
    std::vector<ShownRow> shown;
    if (IsPageTab(currentTab)) return shown;
    int skipped = 0;
    int top = kRowsTop;
    for (const auto& item : items) {
        if (item->tab != currentTab) continue;
        // scroll counts rows of this tab, not pixels: at 2, the first two are passed over and the
        // third starts at kRowsTop.
        if (skipped < scroll) {
            ++skipped;
            continue;
        }
        const int bottom = top + item->GetHeight();
        // A row is shown whole or not at all. The first that would cross the bottom ends the list,
        // even if a shorter one after it would fit.
        if (bottom > kRowsBottom) break;
        shown.push_back({item.get(), top});
        top = bottom;
    }
    return shown;
}

void OptionsGump::SelectTab(int tab) {
    if (tab == currentTab || tab < 0 || tab >= kTabCount) return;
    // Leaving a page tab hides its children, as Draw paints only group 0 and the current group.
    if (IsPageTab(currentTab)) group = kNoPage;
    currentTab = tab;
    scroll = 0;
    // The last row can be scrolled up to the top whatever the row heights: 12 rows give positions
    // 0 to 11. An empty tab gives 0 rather than -1.
    maxScroll = IsPageTab(tab) ? 0 : std::max(RowCount(tab) - 1, 0);
    if (scrollBar != nullptr) scrollBar->SetThumbPosition(0, maxScroll);
    if (IsTargetCursorActive()) EndTargetCursor();
    Redraw();
    // The page's children are matched by group, and the group of a page is its tab number.
    if (IsPageTab(tab)) group = static_cast<uint8_t>(tab);
}

// Paints into the window's own surface only; Draw copies that to the screen. Anything that changes
// a tab, a row or the scroll position has to call this to become visible.
void OptionsGump::Redraw() {
    if (surfaces.empty() || !surfaces[0].surface) return;
    GumpSurface& surface = *surfaces[0].surface;
    // Zero is the transparent pixel. Without the clearing, rows and tabs painted earlier would
    // show through wherever the new picture leaves a gap.
    std::fill(surface.pixels.begin(), surface.pixels.end(), uint16_t{0});
    const GumpRect all{0, 0, surface.width, surface.height};
    // 1. The frame.
    DrawResizePic(kFrame.left, kFrame.top, kFrame.right - kFrame.left, kFrame.bottom - kFrame.top, kFrameArt, surface,
                  true);
    // 2. The tabs, every pixel copied.
    for (int tab = 0; tab < kTabCount; ++tab) {
        const int32_t art = TabArt(tab, tab == currentTab);
        if (art != 0)
            DrawGumpArtClipped(CopySpan, art, all, TabX(tab), TabY(tab), surface.Pixels(), surface.width,
                               surface.height);
    }
    // 3. The heading: the tab's name centred, its description wrapped under it.
    if (currentTab >= 0) {
        // Set before the name is measured, so that the width used for centring belongs to the font
        // that is drawn. The earlier style returns at the end of this block.
        const OptionsTextStyle style;
        const std::u16string& name = tabNames[static_cast<size_t>(currentTab)];
        // A name 100 pixels wide in a window of 700 starts at (700 - 100) / 2 = 300.
        const int nameX = (width - GetUnicodeTextWidth(name.c_str())) / 2;
        DrawUnicodeText(surface.Pixels(), surface.width, name.c_str(), nameX, kHeadingY, OptionsTextColour(), all);
        DrawUnicodeTextWrapped(surface.Pixels(), width - kDescriptionMargin, surface.width,
                               tabDescriptions[static_cast<size_t>(currentTab)].c_str(), kDescriptionX, kDescriptionY,
                               OptionsTextColour(), all, false);
    }
    // 4. The rows that fit.
    for (const ShownRow& row : ShownRows()) row.item->Draw(surface, row.top, all);
}

void OptionsGump::Draw(const GumpRect& clip) {
    if (visible == 0) return;
    // The surface with its transparent pixels, then the children of no page or of the current page.
    int sx = 0;
    int sy = 0;
    LocalToScreen(this, sx, sy);
    uint16_t* const bits = GetGumpDrawBits();
    GumpSurface* surface = CurrentSurface();
    if (bits != nullptr && surface != nullptr) {
        // The overlap of the window, the clip and the screen. It may be empty, and the pointers
        // below are only formed when it is not.
        const GumpRect area{std::max({sx, clip.left, 0}), std::max({sy, clip.top, 0}),
                            std::min({sx + static_cast<int>(surface->width), clip.right, GetScreenWidth()}),
                            std::min({sy + static_cast<int>(surface->height), clip.bottom, GetScreenHeight()})};
        if (!area.IsEmpty()) {
            // Skips the part cut off at the top and left: with the window at x -20 and the area
            // starting at 0, copying begins at surface column 20.
            const uint16_t* source = surface->Pixels() + static_cast<ptrdiff_t>(area.top - sy) * surface->width +
                                     (area.left - sx);
            uint16_t* target = bits + static_cast<ptrdiff_t>(area.top) * GetScreenWidth() + area.left;
            BlitRows16(area.bottom - area.top, area.right - area.left, target, source, GetScreenWidth(),
                       surface->width);
        }
    }
    // From last to first, so the first child is painted last and lies on top.
    for (CGump* child = lastChild; child != nullptr; child = child->prev) {
        // The links of an invalid child cannot be followed, so the walk ends here instead of
        // skipping it.
        if (!IsValidObject(child)) break;
        if (child->group == 0 || child->group == group) child->Draw(clip);
    }
}

bool OptionsGump::HitTest(int px, int py) { return px >= 0 && py >= 0 && px < width && py < height; }

// Tabs are tried first, then rows. A press that no row captures leaves capturedItem null, and the
// moves that follow drag the window.
void OptionsGump::OnLeftDown(int px, int py) {
    pressPointX = px;
    pressPointY = py;
    buttonDown = 1;
    BringToFront(false);
    if (const int tab = TabAt(px, py); tab >= 0) {
        SelectTab(tab);
        return;
    }
    capturedItem = nullptr;
    for (const ShownRow& row : ShownRows()) {
        // Only the height is tested here; the row judges the x itself.
        if (py < row.top || py >= row.top + row.item->GetHeight()) continue;
        // A row's answer may destroy the window, and the row with it. The handle is checked before
        // any member is touched again.
        const GumpHandle self(this);
        const bool wantsMoves = row.item->OnClick(px, py, row.top);
        if (self.Get() == nullptr) return;
        if (wantsMoves) {
            capturedItem = row.item;
            // Later moves reuse the top from the press, so a slider keeps following the pointer
            // even when it leaves the row.
            capturedTop = row.top;
        }
        return;
    }
}

void OptionsGump::OnMouseMove(int px, int py) {
    if (buttonDown == 0) return;
    if (capturedItem != nullptr) {
        capturedItem->OnClick(px, py, capturedTop);
        return;
    }
    GumpRect area;
    // The distance from the press point is the step to move: pressed at 100 and now at 110, the
    // window goes 10 to the right.
    MoveClamped(this, px - pressPointX, py - pressPointY, true, &area, true);
}

void OptionsGump::OnLeftUp(int, int) {
    buttonDown = 0;
    capturedItem = nullptr;
    SetMouseCaptureGump(nullptr);
}

void OptionsGump::OnRightUp(int, int) {
    SetMouseCaptureGump(nullptr);
    // Closes without Apply, so the values held in the rows are dropped and the store keeps its
    // own. Nothing may touch the window after this.
    delete this;
}

void OptionsGump::OnWheel(int, int, int notches) {
    // Positive notches go towards the first row. Position 1 with 3 notches gives -2, which is held
    // at 0.
    scroll = std::clamp(scroll - notches, 0, maxScroll);
    if (scrollBar != nullptr) scrollBar->SetThumbPosition(scroll, maxScroll);
    Redraw();
}

void OptionsGump::ScrollStep(int down) {
    const int before = scroll;
    if (down != 0 && scroll < maxScroll) ++scroll;
    if (down == 0 && scroll > 0) --scroll;
    // At either end nothing moved, so the repaint is saved.
    if (scroll == before) return;
    if (scrollBar != nullptr) scrollBar->SetThumbPosition(scroll, maxScroll);
    Redraw();
}

void OptionsGump::ScrollTo(int position, int range) {
    // The range is the divisor below, so zero must be turned away here.
    if (position == scroll || range <= 0) return;
    // Converts from the bar's scale to rows: position 50 of 100 with maxScroll 7 gives 350 / 100 =
    // 3, rounded down. The product is taken in 64 bits so that it cannot overflow.
    scroll = std::clamp(static_cast<int>(int64_t{position} * maxScroll / range), 0, maxScroll);
    Redraw();
}

void OptionsGump::ScrollByButton(int down, CScrollBarGump*) { ScrollStep(down); }
void OptionsGump::ScrollToThumb(int position, int range, CScrollBarGump*) { ScrollTo(position, range); }

void OptionsGump::Apply() {
    // The flag is cleared before the rows write and read after everything is stored, so the notice
    // at the end answers for this Apply alone, not an earlier one.
    FrontEndBoundary& store = GetFrontEndBoundary();
    // 1-2. Every row of every tab, the per-character flag put down first.
    store.clearPerCharacterOptionChanged();
    for (const auto& item : items) item->Apply();
    // 3. The macro page. 4. The lists page.
    ApplyMacroPage();
    ApplyListsPage();
    // 5. The desktop and a full redraw of the world.
    SaveDesktopLayout();
    InvalidateWorldView();
    // 6. A per-character option changed: the notice says what that means.
    if (store.perCharacterOptionChanged()) ShowWaitingGump(notice.c_str(), nullptr, true, false, false);
}

void OptionsGump::ResetTabToDefaults() {
    // Rows raise this through NoteReset when their value really moves, so a tab already at its
    // defaults is not repainted. The store is untouched until Apply.
    changed = 0;
    for (const auto& item : items)
        if (item->tab == currentTab) item->ResetToDefault();
    if (changed != 0) Redraw();
    if (currentTab == kListsTab && obsceneList != nullptr) {
        while (obsceneList->head != nullptr) obsceneList->RemoveItem(obsceneList->head);
        // The emptied list is left with one blank entry rather than none.
        obsceneList->AddItem(std::u16string(), 0);
    }
}

void OptionsGump::OnCommand(int commandIdentifier) {
    switch (commandIdentifier) {
        case kCancelCommand:
            delete this;
            return;
        case kOkCommand:
            Apply();
            // Must come after Apply, which reads the rows that die with the window.
            delete this;
            return;
        case kApplyCommand:
            Apply();
            return;
        case kDefaultsCommand:
            ResetTabToDefaults();
            return;
        default:
            // Both tests go by range, so the command numbers of each page must stay contiguous and
            // the two ranges apart.
            if (commandIdentifier >= kProfanityListCommand && commandIdentifier <= kLockCommand)
                RunListsCommand(commandIdentifier);
            if (commandIdentifier >= kNewMacroCommand && commandIdentifier <= kNextMacroCommand)
                RunMacroCommand(commandIdentifier);
            return;
    }
}

void OptionsGump::ButtonActed(CGump* window) {
    // The callback gets the window, not the button, so the number of the pressed command has to be
    // in commandId by now.
    if (window != nullptr) window->OnCommand(window->commandId);
}

OptionsGump* FindOptionsGump() {
    // Searches top-level gumps only and returns the first match; the cast relies on IsOptionsGump
    // being true for this class alone.
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
        if (IsValidObject(gump) && gump->IsOptionsGump()) return static_cast<OptionsGump*>(gump);
    return nullptr;
}

OptionsGump* OptionsWindowOf(CGump* gump) {
    // Starts with the gump itself, so the window counts as inside itself. A null or invalid gump
    // on the way up ends the search with null.
    for (; gump != nullptr && IsValidObject(gump); gump = gump->parent)
        if (gump->IsOptionsGump()) return static_cast<OptionsGump*>(gump);
    return nullptr;
}

bool IsInsideOptionsGump(CGump* gump) { return OptionsWindowOf(gump) != nullptr; }

CGump* CreateOptionsGump() { return new OptionsGump(); }
