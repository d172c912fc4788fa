// The help queue's pop-up menu, drawn by the client: lists of entries at the mouse, sub-menus beside their
// entries, and the command of the chosen entry.
#include "chat/gm_page_menu.h"

#include <algorithm>

#include "chat/help_queue.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "render/back_buffer.h"
#include "render/text/unicode_text.h"

namespace {

// The page box's menu: the caller commands, the closing categories and the box's own closing.
constexpr PopupMenuEntry kTopEntries[] = {
    {u"&Player", 0, 1},
    {u"&Done", 0, 2},
    {},
    {u"&Close", 1, -1},
};
// List 1, opened by "Player". Each entry holds its label, its command number and its sub-menu, -1
// for none. Labels without an "&" can be picked only with the mouse.
constexpr PopupMenuEntry kPlayerEntries[] = {
    {u"&Find Player", 20, -1}, {u"Goto Scene", 21, -1}, {u"&Transfer", 5, -1},   {u"&Jail", 3, -1},
    {u"See Skills", 46, -1},   {u"Follow", 47, -1},     {u"Stop Follow", 48, -1},
};
// List 2, opened by "Done". The empty entries are separators; they take up an index but can't be
// chosen.
constexpr PopupMenuEntry kDoneEntries[] = {
    {u"General Game Play", 23, -1},
    {u"Harassment - Verbal", 24, -1},
    {u"Harassment - Physical", 25, -1},
    {u"Harassment - Invalid", 26, -1},
    {},
    {u"AFK Pager", 27, -1},
    {u"Ancillary Service", 28, -1},
    {u"Bug Report", 29, -1},
    {u"Exploiting", 30, -1},
    {u"Hacked Account", 31, -1},
    {u"Hot Issue 1", 32, -1},
    {u"Hot Issue 2", 33, -1},
    {u"Illegal Name", 34, -1},
    {u"Known Issue", 35, -1},
    {u"Lost Item", 36, -1},
    {u"Lost Pet", 37, -1},
    {u"Other", 38, -1},
    {u"Scam via Exploit", 39, -1},
    {u"Stuck - Invalid", 40, -1},
    {u"Stuck - Valid", 41, -1},
    {u"Third Party Program Use", 42, -1},
    {u"Unattended Macroing", 43, -1},
    {},
    {u"&Escalate", 45, -1},
};

// Takes the count from the array type, so adding an entry to a table needs no second change.
template <size_t N>
constexpr PopupMenuList ListOf(const PopupMenuEntry (&entries)[N]) {
    return {entries, static_cast<int32_t>(N)};
}

// The look: a light panel with a dark edge, near-black text, a blue band with white text under the
// pointer, etched separators and an arrow on the entries that open a sub-menu (555 colours; 0 is see-through).
constexpr uint16_t kPanelColour = 0x6318;
constexpr uint16_t kEdgeColour = 0x2108;
// One step in each colour channel instead of pure black, because 0 would be see-through.
constexpr uint16_t kTextColour = 0x0421;
constexpr uint16_t kBandColour = 0x0015;
constexpr uint16_t kBandTextColour = 0x7FFF;
constexpr uint16_t kDisabledTextColour = 0x4210;
constexpr uint16_t kEtchDark = 0x4210;
constexpr uint16_t kEtchLight = 0x7FFF;
constexpr int32_t kPadTop = 3;
constexpr int32_t kTextLeft = 20;
// Added to the widest label with kTextLeft: a label of 100 pixels gives a list 148 wide. The
// sub-menu arrow is drawn inside this room, starting 14 pixels from the right edge.
constexpr int32_t kTextRightRoom = 28;
constexpr int32_t kRowPadding = 4;
constexpr int32_t kSubmenuOverlap = 3;
constexpr uint32_t kEscapeKey = 27;

// The one open menu. ShowPopupMenu sets it; the destructor clears it, so a menu that deletes
// itself leaves no stale pointer.
PopupMenuGump* g_openMenu = nullptr;

void FillRect(GumpSurface& surface, int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t colour) {
    // Clips to the surface, so callers may pass rectangles that run past the screen. Right and
    // bottom are exclusive, and an inverted rectangle paints nothing.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, static_cast<int32_t>(surface.width));
    bottom = std::min(bottom, static_cast<int32_t>(surface.height));
    for (int32_t py = top; py < bottom; ++py)
        for (int32_t px = left; px < right; ++px) surface.At(px, py) = colour;
}

int32_t TextWidth(const std::u16string& text) {
    int w = 0;
    int h = 0;
    int top = 0;
    MeasureUnicodeText(text.c_str(), &w, &h, &top);
    return w;
}

void RunHelpCommand(int32_t number) { RunHelpPageCommand(number); }

}  // namespace

const std::vector<PopupMenuList>& GmPageMenuLists() {
    // The order is part of the data: an entry's sub-menu number is an index into this list, so a
    // new list belongs at the end or the numbers in the tables must change too.
    static const std::vector<PopupMenuList> kLists = {ListOf(kTopEntries), ListOf(kPlayerEntries),
                                                      ListOf(kDoneEntries)};
    return kLists;
}

// Gives the label as drawn: "&Find Player" becomes "Find Player" and "A && B" becomes "A & B". A
// single "&" at the end is dropped, and a null label gives an empty text.
std::u16string PopupMenuText(const char16_t* label) {
    std::u16string text;
    if (label == nullptr) return text;
    for (const char16_t* c = label; *c != 0; ++c) {
        if (*c == u'&') {
            if (c[1] != u'&') continue;
            ++c;
        }
        text.push_back(*c);
    }
    return text;
}

// Returns the unit after the first single "&", lower-cased when it is A to Z, or 0 without a mark.
// A doubled "&" is a drawn character and is skipped as a pair, so its second half is not taken for
// a mark.
char16_t PopupMenuKey(const char16_t* label) {
    if (label == nullptr) return 0;
    for (const char16_t* c = label; *c != 0; ++c) {
        if (*c != u'&') continue;
        if (c[1] == u'&') {
            ++c;
            continue;
        }
        const char16_t key = c[1];
        return key >= u'A' && key <= u'Z' ? static_cast<char16_t>(key - u'A' + u'a') : key;
    }
    return 0;
}

// ---- The window ----

PopupMenuGump::PopupMenuGump(const std::vector<PopupMenuList>& lists, int32_t atX, int32_t atY, Chosen chosen)
    : CGump(0, 0, 0, nullptr, 1, std::max(GetScreenWidth(), 1), std::max(GetScreenHeight(), 1)),
      lists_(lists),
      chosen_(chosen) {
    kindName = "popup menu";
    int ignored = 0;
    int top = 0;
    // The sample has a descender and a tall letter, so the measured height suits ordinary rows.
    // With a measured height of 14, a row is 18 high, and Redraw starts the text 2 pixels down.
    MeasureUnicodeText(u"jL", &ignored, &lineHeight_, &top);
    lineHeight_ = std::max(lineHeight_, 1) + kRowPadding;
    MakeSurface(0, width, height);
    // Equal left and right values tell OpenLevel that the list opens at a point and not beside an
    // entry.
    if (!lists_.empty()) OpenLevel(0, atX, atX, atY);
    Redraw();
}

PopupMenuGump::~PopupMenuGump() {
    if (g_openMenu == this) g_openMenu = nullptr;
    // Deleting the menu while it holds the focus must not leave the focus on a dead window.
    if (FocusGump == this) FocusGump = nullptr;
}

void PopupMenuGump::OpenLevel(int32_t list, int32_t besideLeft, int32_t besideRight, int32_t atY) {
    // An index outside the lists opens nothing, which also covers the -1 of an entry without a
    // sub-menu.
    if (list < 0 || list >= static_cast<int32_t>(lists_.size())) return;
    const PopupMenuList& entries = lists_[static_cast<size_t>(list)];
    Level level;
    level.list = list;
    int32_t widest = 0;
    int32_t rowY = kPadTop;
    for (int32_t i = 0; i < entries.count; ++i) {
        const PopupMenuEntry& entry = entries.entries[i];
        level.rowTop.push_back(rowY);
        if (entry.IsSeparator()) {
            rowY += kSeparatorHeight;
            continue;
        }
        widest = std::max(widest, TextWidth(PopupMenuText(entry.label)));
        rowY += lineHeight_;
    }
    // One value more than there are entries: the last is the bottom of the final row, so row i
    // always runs from rowTop[i] to rowTop[i + 1].
    level.rowTop.push_back(rowY);
    level.width = widest + kTextLeft + kTextRightRoom;
    level.height = rowY + kPadTop;
    // Beside the opening entry (or at the mouse), to the left when the right has no room; moved up when it
    // would pass the bottom; never off the top-left.
    level.x = besideRight == besideLeft ? besideLeft : besideRight - kSubmenuOverlap;
    // On a screen 640 wide, a parent from 500 to 600 would put a sub-menu of width 120 at 597,
    // ending at 717; it goes to 500 - 120 + 3 = 383 instead. A list at the mouse is pushed back to
    // the right edge.
    if (level.x + level.width > width)
        level.x = besideRight == besideLeft ? width - level.width : besideLeft - level.width + kSubmenuOverlap;
    // Raising a sub-menu by its top padding lines its first row up with the entry that opened it:
    // for a row at 60 the list starts at 57.
    level.y = besideRight == besideLeft ? atY : atY - kPadTop;
    if (level.y + level.height > height)
        level.y = besideRight == besideLeft ? atY - level.height : height - level.height;
    level.x = std::max(level.x, 0);
    level.y = std::max(level.y, 0);
    levels_.push_back(std::move(level));
}

void PopupMenuGump::Redraw() {
    GumpSurface& surface = *surfaces[0].surface;
    // Everything is cleared to the see-through value first, so lists that were closed since the
    // last drawing vanish. The levels are then painted from parent to child, with the child on top
    // where they overlap.
    std::fill(surface.pixels.begin(), surface.pixels.end(), 0);
    for (const Level& level : levels_) {
        const int32_t left = level.x;
        const int32_t top = level.y;
        const int32_t right = left + level.width;
        const int32_t bottom = top + level.height;
        FillRect(surface, left, top, right, bottom, kEdgeColour);
        FillRect(surface, left + 1, top + 1, right - 1, bottom - 1, kPanelColour);
        const GumpRect clip{std::max(left, 0), std::max(top, 0), std::min(right, static_cast<int32_t>(surface.width)),
                            std::min(bottom, static_cast<int32_t>(surface.height))};
        const PopupMenuList& entries = lists_[static_cast<size_t>(level.list)];
        for (int32_t i = 0; i < entries.count; ++i) {
            const PopupMenuEntry& entry = entries.entries[i];
            const int32_t rowTop = top + level.rowTop[static_cast<size_t>(i)];
            const int32_t rowBottom = top + level.rowTop[static_cast<size_t>(i) + 1];
            if (entry.IsSeparator()) {
                // A dark line just above the middle and a light one on it: in a row from 40 to 48
                // these are 43 and 44.
                const int32_t mid = (rowTop + rowBottom) / 2;
                FillRect(surface, left + 3, mid - 1, right - 3, mid, kEtchDark);
                FillRect(surface, left + 3, mid, right - 3, mid + 1, kEtchLight);
                continue;
            }
            const bool lit = i == level.highlighted;
            if (lit) FillRect(surface, left + 2, rowTop, right - 2, rowBottom, kBandColour);
            const uint16_t colour = lit              ? kBandTextColour
                                    : entry.disabled ? kDisabledTextColour
                                                     : kTextColour;
            DrawUnicodeText(surface.Pixels(), surface.width, PopupMenuText(entry.label).c_str(), left + kTextLeft,
                            rowTop + kRowPadding / 2, colour, clip);
            if (entry.submenu >= 0) {
                // A small arrow pointing right, centred on the row.
                const int32_t ax = right - 14;
                const int32_t ay = (rowTop + rowBottom) / 2;
                // Four columns that shrink from both ends, 7, 5, 3 and 1 pixels high, make the
                // arrow.
                for (int32_t d = 0; d < 4; ++d) FillRect(surface, ax + d, ay - 3 + d, ax + d + 1, ay + 4 - d, colour);
            }
        }
    }
}

// The menu claims the whole screen, not just its lists, so that a release outside them reaches
// Release and closes it.
bool PopupMenuGump::HitTest(int px, int py) { return px >= 0 && py >= 0 && px < width && py < height; }

bool PopupMenuGump::EntryAt(int px, int py, int32_t& level, int32_t& entry) const {
    // The deepest list first: a sub-menu lies over its parent.
    for (int32_t l = static_cast<int32_t>(levels_.size()) - 1; l >= 0; --l) {
        const Level& open = levels_[static_cast<size_t>(l)];
        if (px < open.x || py < open.y || px >= open.x + open.width || py >= open.y + open.height) continue;
        level = l;
        // On a list's padding the entry stays -1 while the result is still true. Release therefore
        // tells the padding, which keeps the menu open, from a point outside every list, which
        // closes it.
        entry = -1;
        const int32_t ly = py - open.y;
        for (size_t i = 0; i + 1 < open.rowTop.size(); ++i)
            if (ly >= open.rowTop[i] && ly < open.rowTop[i + 1]) entry = static_cast<int32_t>(i);
        return true;
    }
    return false;
}

void PopupMenuGump::Hover(int32_t level, int32_t entry) {
    if (level < 0 || level >= static_cast<int32_t>(levels_.size())) return;
    Level& open = levels_[static_cast<size_t>(level)];
    const PopupMenuList& entries = lists_[static_cast<size_t>(open.list)];
    const bool valid = entry >= 0 && entry < entries.count && entries.entries[entry].IsChoosable();
    const int32_t lit = valid ? entry : -1;
    const bool deeperOpen = static_cast<size_t>(level) + 1 < levels_.size();
    // A sub-menu stays open while the pointer rests on its own entry, a separator or a disabled entry.
    if (lit == open.highlighted || (lit < 0 && deeperOpen)) return;
    open.highlighted = lit;
    // Drops every level deeper than this one before another sub-menu may open, so `levels_` stays
    // a single chain from the first list down.
    levels_.resize(static_cast<size_t>(level) + 1);
    if (valid && entries.entries[entry].submenu >= 0) {
        const Level& parentLevel = levels_[static_cast<size_t>(level)];
        // The position is passed by value because OpenLevel appends to `levels_`, which may move
        // its elements; `open` and `parentLevel` must not be used after this call.
        OpenLevel(entries.entries[entry].submenu, parentLevel.x, parentLevel.x + parentLevel.width,
                  parentLevel.y + parentLevel.rowTop[static_cast<size_t>(entry)]);
    }
    Redraw();
}

bool PopupMenuGump::Activate(int32_t level, int32_t entry) {
    if (level < 0 || level >= static_cast<int32_t>(levels_.size())) return false;
    const PopupMenuList& entries = lists_[static_cast<size_t>(levels_[static_cast<size_t>(level)].list)];
    if (entry < 0 || entry >= entries.count || !entries.entries[entry].IsChoosable()) return false;
    const PopupMenuEntry& chosen = entries.entries[entry];
    if (chosen.submenu >= 0) {
        // An entry with a sub-menu goes the way of the pointer resting on it. If it is already
        // highlighted, Hover returns early and the open sub-menu stays.
        Hover(level, entry);
        return true;
    }
    // Finish deletes this object, so nothing after it may touch a member.
    Finish(chosen.number);
    return true;
}

void PopupMenuGump::Finish(int32_t number) {
    // Copied out first, because the member is gone after the delete. The command runs once the
    // menu is closed, so it may open another one. The number 0 means no pick and runs nothing.
    const Chosen chosen = chosen_;
    delete this;
    if (number != 0 && chosen != nullptr) chosen(number);
}

void PopupMenuGump::Release(int px, int py) {
    int32_t level = -1;
    int32_t entry = -1;
    if (!EntryAt(px, py, level, entry)) {
        Finish(0);
        return;
    }
    // A separator, a disabled entry or the padding makes this do nothing, and the menu stays open.
    Activate(level, entry);
}

void PopupMenuGump::OnLeftUp(int px, int py) { Release(px, py); }

void PopupMenuGump::OnRightUp(int px, int py) { Release(px, py); }

void PopupMenuGump::OnMouseOver(int px, int py) {
    GetGumpBoundary().setDefaultCursor(0);
    int32_t level = -1;
    int32_t entry = -1;
    // Away from every list the highlight and the open sub-menus stay as they are.
    if (EntryAt(px, py, level, entry)) Hover(level, entry);
}

void PopupMenuGump::OnKey(uint32_t code) {
    if (code == kEscapeKey) {
        Finish(0);
        return;
    }
    // Larger codes can't be a single char16_t and would be cut to a wrong key by the cast below.
    if (levels_.empty() || code > 0xFFFF) return;
    char16_t key = static_cast<char16_t>(code);
    if (key >= u'A' && key <= u'Z') key = static_cast<char16_t>(key - u'A' + u'a');
    // Keys go to the deepest open list, and the first entry with a matching mark wins. In the page
    // box's menu, P opens the "Player" list and F then runs command 20.
    const int32_t level = static_cast<int32_t>(levels_.size()) - 1;
    const PopupMenuList& entries = lists_[static_cast<size_t>(levels_.back().list)];
    for (int32_t i = 0; i < entries.count; ++i) {
        if (!entries.entries[i].IsChoosable() || PopupMenuKey(entries.entries[i].label) != key) continue;
        Activate(level, i);
        return;
    }
}

// ---- The module ----

PopupMenuGump* ShowPopupMenu(const std::vector<PopupMenuList>& lists, int32_t screenX, int32_t screenY,
                             PopupMenuGump::Chosen chosen) {
    // Closes the previous menu before the new one is built, so there is one at a time. The
    // returned menu deletes itself on a pick or a cancel, so a caller must not count on the
    // pointer afterwards.
    ClosePopupMenu();
    auto* menu = new PopupMenuGump(lists, screenX, screenY, chosen);
    g_openMenu = menu;
    CGump::Attach(menu, nullptr);
    menu->BringToFront(false);
    SetFocusGump(menu);
    return menu;
}

void OpenGmPageMenu(CGump* pageBox, int32_t screenX, int32_t screenY) {
    // Opens only for the help page box that is current now; null or any other window is ignored.
    if (pageBox == nullptr || pageBox != GetHelpPageBox()) return;
    ShowPopupMenu(GmPageMenuLists(), screenX, screenY, RunHelpCommand);
}

PopupMenuGump* GetOpenPopupMenu() { return g_openMenu; }

void ClosePopupMenu() {
    if (g_openMenu == nullptr) return;
    PopupMenuGump* menu = g_openMenu;
    // Cleared before the delete, so no code that runs during it can reach the dying menu through
    // the global. `chosen` isn't called: closing this way picks nothing.
    g_openMenu = nullptr;
    delete menu;
}
