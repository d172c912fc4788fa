// CSpellBookGump: the spells of a spellbook item as a book - index pages by circle, one page per spell -
// casting from a name or an icon, and the spell icons dragged out of it.
#pragma once

#include <cstdint>
#include <vector>

#include "server_windows/entry_book_gump.h"

class CItem;

/// The arts of a book school (its index page count is the spell tables' `GetSpellbookLayoutCount`).
struct SpellbookSchoolLayout {
    int32_t bookArt;
    int32_t smallArt;
};

// The window is its item's open spellbook window: the item (a container) refers back to it while it lives,
// and the window closes when the item is released. Its entries are the item's spells in the item's order,
// read at every redraw; the entry of a press is a spell id. Made by `OpenSpellbookGump` and attached by it.
class CSpellBookGump : public CEntryBookGump {
public:
    /// The book of an item at (gx, gy), or centred for gx = -1; it opens at the index page of the last cast
    /// spell when the book holds it.
    CSpellBookGump(int32_t gx, int32_t gy, CItem* item);
    ~CSpellBookGump() override;

    bool IsSpellBookGump() const override { return true; }
    bool AcceptsObjects() const override { return true; }
    /// The description of the spell whose icon lies under the point, else the window's own tooltip.
    CWideString GetTooltipText(int px, int py) override;

    void Redraw() override;

    /// The spell at a local point: on a spell spread its icon (both ends included); on an index spread the
    /// name (`iconsOnly` false) or a school-9 book's mastery icon; 0 for none.
    int32_t SpellAtPoint(int px, int py, bool iconsOnly) const;
    /// The spell of the index name under a point; 0 for none.
    int32_t IndexSpellAt(int px, int py) const;
    /// The book's spells, in the item's order (none once the item is gone).
    std::vector<int32_t> Spells() const;
    bool Holds(int32_t spell) const;

    /// The item is being released: the window forgets it and closes next.
    void ItemGone() { owner = nullptr; }

    static SpellbookSchoolLayout SchoolLayout(int32_t school);
    /// The reference icon: its size places the names and the words.
    static int32_t ReferenceIconArt(int32_t school);

    int32_t school = 0;

    static constexpr int32_t kMinimizeLeft = 3;
    static constexpr int32_t kMinimizeTop = 100;
    static constexpr int32_t kMinimizeRight = 21;
    static constexpr int32_t kMinimizeBottom = 118;
    static constexpr int32_t kCircleButtonArt = 2225;
    static constexpr int32_t kCircleButtonY = 175;
    static constexpr int32_t kCircleButtonX[8] = {58, 93, 130, 164, 227, 260, 297, 332};

protected:
    int32_t EntryAtPress(int px, int py) override;
    CGump* RaiseOrMakeIcon(int32_t entry, int screenX, int screenY) override;
    void ClickAt(int px, int py) override;
    void DoubleClickAt(int px, int py) override;

private:
    /// The spell (index in the book's order) shown on a page of a spell spread; 0 for none.
    int32_t SpellOnPage(int32_t page) const;
    /// The circle button under a point (1-8), 0 for none.
    int32_t CircleButtonAt(int px, int py) const;
    void DrawIndexSpread(GumpSurface& surface);
    void DrawSpellPage(GumpSurface& surface, int32_t spell, bool right);
};

/// The open spellbook window of a book item (`CSpellBookGump` at (-1, -1)), made and attached; null for no
/// item.
CGump* OpenSpellbookGump(CItem* book);
/// Brings an open spellbook window up to date (a second open of the book, or an item put into it).
void RefreshContainerWindow(CGump* window);
/// Every open spellbook window redraws (new contents, a spell switched on or off).
void RefreshSpellBookGumps();
/// Every open spellbook window of a school redraws (the tithing points of school 3).
void RefreshSpellBookGumpsOfKind(int32_t school);
/// The released item's spellbook windows close.
void CloseSpellbookWindowsOfItem(CItem& item);
