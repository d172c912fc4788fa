// CSpellBookGump: opening, the spells under a point, casting, the spreads and the windows' bulk calls.
#include "server_windows/spellbook_gump.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/speech_text.h"
#include "gumps/button_gump.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "render/spans.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "server_windows/spell_icon_gump.h"
#include "world/container.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/property_cache.h"
#include "world/spell_tables.h"
#include "world/spellbook.h"

namespace {

// ---- Layout ----

constexpr int32_t kHeadingFont = 6;
constexpr int32_t kListFont = 9;
constexpr int32_t kBaselineFont = 7;
constexpr int32_t kInitialsFont = 8;
constexpr int32_t kListHue = 648;
constexpr int32_t kToggledHue = 33;
constexpr int32_t kLineStep = 14;
// The pages' text rectangles (left, top, right, bottom, both ends included).
constexpr GumpRect kLeftPage{56, 10, 195, 194};
constexpr GumpRect kRightPage{223, 10, 352, 194};
constexpr int32_t kLeftX = 56;
constexpr int32_t kRightX = 223;
constexpr int32_t kIconY = 40;
constexpr int32_t kListTop = 46;
constexpr int32_t kIndexLineTop = 48;
// Ribbons of the last cast spell.
constexpr int32_t kRibbonTopLeft = 2221;
constexpr int32_t kRibbonTopRight = 2222;
constexpr int32_t kRibbonLeft = 2223;
constexpr int32_t kRibbonRight = 2224;
// Tops of the passive, primary and secondary mastery icons, in that order. Drawing and hit testing
// share this array, so a change moves both.
constexpr int32_t kMasteryIconY[3] = {50, 95, 140};
constexpr int32_t kPassiveSectionPage = 11;

const char* const kCircleNames[8] = {"First Circle", "Second Circle", "Third Circle",   "Fourth Circle",
                                     "Fifth Circle", "Sixth Circle",  "Seventh Circle", "Eighth Circle"};

// The initials of the power words of the 64 spells of school 1, by id.
const char* const kInitials[64] = {
    "U J",     "I M Y",   "R W",     "I M",     "I P Y",   "I L",     "F S",     "D M",     "E U",     "U W",
    "A N",     "A M",     "I J",     "A J",     "U S",     "U M",     "R S",     "V F",     "A P",     "I N",
    "O P Y",   "R P",     "E P",     "I S Y",   "V A N",   "V U S",   "D S",     "I F G",   "I V M",   "P O G",
    "O R",     "K O P",   "I J H Y", "A G",     "K I E",   "I J S",   "P C W",   "A E P",   "I N G",   "K X",
    "A O",     "C P",     "V O F",   "A L X",   "K P Y",   "V D S",   "I E G",   "W Q",     "V O G",   "I S G",
    "K V F",   "V R P",   "O S",     "V A O",   "F K D Y", "V Y R",   "I V P",   "V C P",   "A C",     "K V X H",
    "K V X C", "K V X Y", "K V X F", "KVXAF"};


/// The clip rectangle of a page for the text calls (exclusive right and bottom).
GumpRect PageClip(bool right, const GumpSurface& surface) {
    // The page rectangles include their last pixel and the clip excludes it, hence the added 1:
    // the right page's 352 becomes 353. The surface size caps the result, so text is not drawn
    // past a smaller bitmap.
    const GumpRect& page = right ? kRightPage : kLeftPage;
    return {page.left, page.top, std::min<int32_t>(page.right + 1, surface.width),
            std::min<int32_t>(page.bottom + 1, surface.height)};
}

// Text that can't be measured counts as 0 wide, so a caller that centres it still gets a usable
// position.
int32_t TextWidth(int font, const char* text) {
    int w = 0;
    int h = 0;
    int ascent = 0;
    return MeasureText(font, text, &w, &h, &ascent) ? w : 0;
}

void Art(GumpSurface& surface, int32_t art, int32_t ax, int32_t ay, SpanFunction span = CopySpanTransparent) {
    DrawGumpArt(span, art, ax, ay, surface.Pixels(), surface.width, surface.height);
}

/// A spell's localised name in the 8-bit code page that the bitmap fonts draw.
std::string LocalisedSpellName(int32_t spell) {
    const char16_t* wide = GetSpellNameText(spell);
    // The first call, without a buffer, only asks for the size, terminator included. A four-letter
    // name in a single-byte code page gives 5, the second call fills all 5 bytes, and dropping the
    // last leaves a string of 4. A size of 0 gives an empty string, which has nothing to drop.
    std::string name(static_cast<size_t>(WideToAnsi(nullptr, wide, 0)), '\0');
    WideToAnsi(name.data(), wide, static_cast<int32_t>(name.size()));
    if (!name.empty()) name.pop_back();  // the terminator
    return name;
}

// A plain function, as the button's callback takes no member function. The kind is tested before
// the cast, so a null or different window is ignored.
void ButtonMinimize(CGump* window) {
    if (window != nullptr && window->IsSpellBookGump()) static_cast<CSpellBookGump*>(window)->MinimizeBook();
}

}  // namespace

// Pairs the art of the open book with that of the small one. Schools without a case of their own,
// such as 4, or the 0 that a null item gives, share the art of school 1.
SpellbookSchoolLayout CSpellBookGump::SchoolLayout(int32_t school) {
    switch (school) {
        case 1:
            return {2220, 2234};
        case 2:
            return {11008, 11011};
        case 3:
            return {11009, 11012};
        case 5:
            return {11015, 11017};
        case 6:
            return {11014, 11016};
        case 7:
            return {11055, 11053};
        case 8:
            return {11058, 11056};
        case 9:
            return {2220, 2234};
        default:
            return {2220, 2234};
    }
}

// The callers use this art for its size: it sets the clickable area on spell pages and the room
// left for text beside an icon.
int32_t CSpellBookGump::ReferenceIconArt(int32_t school) {
    if (school == 5) return 0x5400;
    if (school == 6) return 0x5300;
    return 2240;
}

namespace {
int32_t SchoolOf(const CItem* item) { return item != nullptr ? GetSpellbookType(item->graphic) : 0; }
}  // namespace

// The base class is built before the school member is set, so each of its arguments works the
// school out from the item again.
CSpellBookGump::CSpellBookGump(int32_t gx, int32_t gy, CItem* item)
    : CEntryBookGump(gx, gy, SchoolLayout(SchoolOf(item)).bookArt, SchoolLayout(SchoolOf(item)).smallArt,
                     GetSpellbookLayoutCount(SchoolOf(item))),
      school(SchoolOf(item)) {
    // 1. The window of its item, with the school's index page count.
    kindName = "spellbook gump";
    // Owner and serial must be set before the Holds call below, which reads the book through both
    // of them.
    owner = item;
    ownerSerial = item != nullptr ? item->serial : 0;
    // 4. The index page of the last cast spell when the book holds it.
    if (lastCastSpell != 0 && Holds(lastCastSpell)) {
        // Index pages are numbered by circle and shown in pairs with the odd one on the left. A
        // last cast spell of circle 4 opens page 3, with circle 4 on the right; a circle of 0 is
        // raised to page 1.
        int32_t page = std::max(GetSpellCircle(lastCastSpell), 1);
        if (page % 2 == 0) --page;
        leftPage = static_cast<uint16_t>(page);
    }
    // 5. The minimise button.
    auto* button = new CButtonGump(kMinimizeLeft, kMinimizeTop, kMinimizeRight, kMinimizeBottom, this,
                                   CButtonGump::kPush, 0, ButtonMinimize, 0);
    CGump::Attach(button, this);
    // 6. Its creator attaches it.
    FinishOpening(false);
}

CSpellBookGump::~CSpellBookGump() = default;

// ---- The book's spells ----

std::vector<int32_t> CSpellBookGump::Spells() const {
    std::vector<int32_t> spells;
    // The serial must still lead to this same object, so a book that was released or replaced
    // under its serial gives an empty list. The order matters: the pointer is tested before
    // anything is read through it. Callers then see a book without spells and need no check of
    // their own.
    if (owner == nullptr || !IsValidObject(owner) || FindObjBySerial(ownerSerial) != owner) return spells;
    const auto* item = static_cast<const CItem*>(owner);
    if (!item->IsSpellbook()) return spells;
    const auto* book = static_cast<const CSpellbook*>(item);
    // The book's own order is kept, since a spell's position in this list decides its page.
    const int32_t count = book->GetSpellCount();
    for (int32_t i = 0; i < count; ++i)
        spells.push_back(book->GetSpellAt(i));
    return spells;
}

bool CSpellBookGump::Holds(int32_t spell) const {
    const std::vector<int32_t> spells = Spells();
    return std::find(spells.begin(), spells.end(), spell) != spells.end();
}

int32_t CSpellBookGump::SpellOnPage(int32_t page) const {
    // Spell pages start right after the rounded index pages. With 8 of those, page 9 gives
    // position 0 and page 10 position 1; page 8 gives -1, and a page past the last spell is out of
    // range too, so both return 0.
    const int32_t n = page - RoundedIndexPages() - 1;
    const std::vector<int32_t> spells = Spells();
    return n >= 0 && n < static_cast<int32_t>(spells.size()) ? spells[static_cast<size_t>(n)] : 0;
}

// ---- Points ----

int32_t CSpellBookGump::IndexSpellAt(int px, int py) const {
    // Both pages have the same top and bottom, so the left page's limits serve for either. Off the
    // index spreads the answer is 0, which lets ClickAt call this without testing the spread
    // first.
    if (leftPage < 1 || leftPage > indexPageCount || py < kLeftPage.top || py > kLeftPage.bottom) return 0;
    const bool left = px >= kLeftPage.left && px <= kLeftPage.right;
    const bool right = px >= kRightPage.left && px <= kRightPage.right;
    if (!left && !right) return 0;
    // A school-9 book lists spells on its left index page only.
    if (right && school == 9) return 0;
    const int32_t circle = left ? leftPage : leftPage + 1;
    const int32_t line = (py - kIndexLineTop) / MeasureBookFont(kListFont).lineHeight;
    int32_t k = 0;
    for (int32_t spell : Spells()) {
        // Only spells of the wanted circle advance the count, just as only they take a line in
        // DrawIndexSpread. The two filters must stay alike, or a click would pick a different name
        // from the one drawn.
        if (GetSpellCircle(spell) != circle) continue;
        if (k++ == line) return spell;
    }
    return 0;
}

// On spell pages the answer is the icon under the point, whatever iconsOnly says. On an index
// spread the flag chooses between the listed names and the mastery icons, which only a school-9
// book has. A result of 0 means no spell.
int32_t CSpellBookGump::SpellAtPoint(int px, int py, bool iconsOnly) const {
    const GumpArtSize icon = GumpArtSizeOf(ReferenceIconArt(school));
    if (!OnIndexSpread()) {
        for (const bool right : {false, true}) {
            const int32_t ix = right ? kRightX : kLeftX;
            if (px >= ix && px <= ix + icon.width && py >= kIconY && py <= kIconY + icon.height)
                return SpellOnPage(right ? leftPage + 1 : leftPage);
        }
        return 0;
    }
    if (!iconsOnly) return IndexSpellAt(px, py);
    // A school-9 book's mastery icons on its right index page.
    if (school != 9) return 0;
    const uint32_t mastery = FindSpellbookPropertyNumber(ownerSerial);
    const int32_t spells[3] = {GetMasteryPassiveSpell(mastery), GetMasteryPrimarySpell(mastery),
                               GetMasterySecondarySpell(mastery)};
    for (int i = 0; i < 3; ++i) {
        // An empty slot is skipped but keeps its place, so the icons after it are still tested at
        // their own heights.
        if (spells[i] == 0) continue;
        const GumpArtSize size = GumpArtSizeOf(GetSpellIconId(spells[i]));
        if (px >= kRightX && px <= kRightX + size.width && py >= kMasteryIconY[i] &&
            py <= kMasteryIconY[i] + size.height)
            return spells[i];
    }
    return 0;
}

// Only icons can start a drag: a press on an index name gives kNoEntry. The "no spell" value 0 is
// translated because the base class's press handling has its own marker for nothing.
int32_t CSpellBookGump::EntryAtPress(int px, int py) {
    const int32_t spell = SpellAtPoint(px, py, true);
    return spell != 0 ? spell : kNoEntry;
}

int32_t CSpellBookGump::CircleButtonAt(int px, int py) const {
    if (school != 1) return 0;
    // The first button's art size stands for all eight. Right and bottom edges are excluded here,
    // unlike the icon tests in SpellAtPoint.
    const GumpArtSize size = GumpArtSizeOf(kCircleButtonArt);
    if (py < kCircleButtonY || py >= kCircleButtonY + size.height) return 0;
    for (int32_t k = 0; k < 8; ++k)
        if (px >= kCircleButtonX[k] && px < kCircleButtonX[k] + size.width) return k + 1;
    return 0;
}

CWideString CSpellBookGump::GetTooltipText(int px, int py) {
    // A minimised window shows no pages, so no spell is looked up and the window's own tooltip
    // applies.
    const int32_t spell = minimized == 0 ? SpellAtPoint(px, py, true) : 0;
    const int32_t id = spell != 0 ? static_cast<int32_t>(GetSpellDescriptionCliloc(spell)) : tooltipId;
    if (id != kTooltipNotSet && id != -1) {
        // The lookup can return null; the empty string below then means that there is no text to
        // show.
        if (const CWideString* text = GetGumpTooltipText(id)) return *text;
    }
    return CWideString();
}

// ---- Clicks ----

void CSpellBookGump::ClickAt(int px, int py) {
    // 1. The circle buttons of school 1.
    if (const int32_t circle = CircleButtonAt(px, py); circle != 0) {
        // The circle number serves directly as the index page number.
        ShowLeftPage(circle);
        return;
    }
    // 3. A name on an index spread jumps to its spell.
    const int32_t spell = IndexSpellAt(px, py);
    if (spell == 0) return;
    const std::vector<int32_t> spells = Spells();
    const auto at = std::find(spells.begin(), spells.end(), spell);
    // The reverse of SpellOnPage: with 8 rounded index pages, the spell at position 2 is on page 8
    // + 1 + 2 = 11. The search finds it because IndexSpellAt took the spell from the same list.
    ShowLeftPage(RoundedIndexPages() + 1 + static_cast<int32_t>(at - spells.begin()));
}

void CSpellBookGump::DoubleClickAt(int px, int py) {
    // Names count here as well as icons, so a double click on an index line casts directly.
    int32_t spell = SpellAtPoint(px, py, false);
    if (spell == 0 && school == 9 && OnIndexSpread()) {
        // A mastery icon counts when the book holds its spell and the press started on it.
        const int32_t icon = SpellAtPoint(px, py, true);
        if (icon != 0 && icon == pressedEntry && Holds(icon)) spell = icon;
    }
    if (spell == 0) return;
    CastSpell(spell, 0, true);
    MinimizeBook();
    // Comes after the cast so that the ribbons are placed by the new lastCastSpell.
    Redraw();
}

CGump* CSpellBookGump::RaiseOrMakeIcon(int32_t entry, int screenX, int screenY) {
    // The offset puts the pointer inside a new icon. If the spell's icon is open already, it is
    // raised and the position is not used.
    return RaiseOrMakeSpellIcon(entry, screenX - kIconOffset, screenY - kIconOffset);
}

// ---- Drawing ----

void CSpellBookGump::Redraw() {
    // Counted afresh at each redraw, since spells may have been added or removed. This and the
    // check of the pressed entry come before BeginSpread, so they take effect even when there is
    // no surface to draw on.
    pageCount = static_cast<uint16_t>(RoundedIndexPages() + static_cast<int32_t>(Spells().size()));
    // New contents: a press on a spell the book no longer holds drags no icon of it (a school-9 book's
    // mastery icons stand whether or not it holds them).
    if (pressedEntry != kNoEntry && school != 9 && !Holds(pressedEntry)) pressedEntry = kNoEntry;
    GumpSurface* surface = BeginSpread();
    if (surface == nullptr) return;
    // The circle buttons are drawn on index and spell spreads alike, which is why CircleButtonAt
    // doesn't ask which spread is open. Their arts are numbered in a row from kCircleButtonArt.
    if (school == 1) {
        for (int32_t k = 0; k < 8; ++k)
            Art(*surface, kCircleButtonArt + k, kCircleButtonX[k], kCircleButtonY);
    }
    if (OnIndexSpread()) {
        DrawIndexSpread(*surface);
        return;
    }
    for (const bool right : {false, true}) {
        // A page past the last spell gives 0 and stays blank, as the right page does when the
        // spells run out on the left.
        const int32_t spell = SpellOnPage(right ? leftPage + 1 : leftPage);
        if (spell != 0) DrawSpellPage(*surface, spell, right);
    }
}

void CSpellBookGump::DrawIndexSpread(GumpSurface& surface) {
    // Text is placed by its baseline, so b is added to turn a wanted top into the y that DrawText
    // takes. The list font sets the line step separately, through h.
    const int32_t b = MeasureBookFont(kBaselineFont).baseline;
    const int32_t h = MeasureBookFont(kListFont).lineHeight;
    uint16_t* const pixels = surface.Pixels();
    const GumpRect whole{0, 0, surface.width, surface.height};
    const std::vector<int32_t> spells = Spells();
    // The spells of a circle, listed down a page from y 46.
    const auto list = [&](int32_t circle, bool right) {
        const int32_t x = right ? kRightX : kLeftX;
        int32_t y = kListTop;
        for (int32_t spell : spells) {
            if (GetSpellCircle(spell) != circle) continue;
            DrawTextEllipsis(x, y + b, kListFont, kListHue, GetSpellName(spell), pixels, surface.width,
                             PageClip(right, surface));
            // The left page gets its top ribbon here together with the side one. The right page
            // gets only the side ribbon, as its top one is drawn further down by a separate test.
            if (spell == lastCastSpell) {
                if (!right) Art(surface, kRibbonTopLeft, 184, 2);
                Art(surface, right ? kRibbonRight : kRibbonLeft, right ? 203 : 184, y + 6);
            }
            // Reached only for listed spells, so the names close up without gaps. The step must
            // equal the line height that IndexSpellAt divides by.
            y += h;
        }
    };
    // The left page.
    DrawText(100, b + 10, kHeadingFont, 0, "INDEX", pixels, surface.width, whole);
    if (school == 1 && leftPage >= 1 && leftPage <= 8) {
        DrawText(kLeftX, b + 30, kHeadingFont, 0, kCircleNames[leftPage - 1], pixels, surface.width, whole);
    } else if (school == 9) {
        DrawText(kLeftX, b + 30, kHeadingFont, 0, leftPage == kPassiveSectionPage ? "Passive" : "Activated", pixels,
                 surface.width, whole);
    }
    list(leftPage, false);
    if (school == 3) {
        char available[48];
        // Without a player the amount shown is 0.
        std::snprintf(available, sizeof available, "Available: %u", g_player != nullptr ? g_player->tithingPoints : 0u);
        DrawText(kLeftX, 170, kHeadingFont, 0, "Tithing Points", pixels, surface.width, whole);
        DrawText(kLeftX, 172 + h, kHeadingFont, 0, available, pixels, surface.width, whole);
    }
    // The right page.
    DrawText(267, b + 10, kHeadingFont, 0, "INDEX", pixels, surface.width, whole);
    // The list must not be empty, because the iterators found below are dereferenced.
    if (lastCastSpell != 0 && !spells.empty() && GetSpellCircle(lastCastSpell) == leftPage + 1) {
        const auto [first, last] = std::minmax_element(spells.begin(), spells.end());
        if (lastCastSpell >= *first && lastCastSpell <= *last) Art(surface, kRibbonTopRight, 203, 3);
    }
    // Page n + 1 has its name at array index n: left page 7 shows "Eighth Circle" on the right,
    // the last entry.
    if (school == 1 && leftPage + 1 <= 8)
        DrawText(kRightX, b + 30, kHeadingFont, 0, kCircleNames[leftPage], pixels, surface.width, whole);
    // Everything after this return belongs to a school-9 book, whose right page shows its mastery
    // in place of a spell list.
    if (school != 9) {
        list(leftPage + 1, true);
        return;
    }
    DrawText(kRightX, b + 30, kHeadingFont, 0, "Abilties", pixels, surface.width, whole);
    // The book's mastery, named by a property after its title; its three spells by their localised names.
    const uint32_t mastery = FindSpellbookPropertyNumber(ownerSerial);
    const int32_t masterySpells[3] = {GetMasteryPassiveSpell(mastery), GetMasteryPrimarySpell(mastery),
                                      GetMasterySecondarySpell(mastery)};
    // Leaves 4 pixels between icon and name. With an icon 44 wide, w is 48: the text starts at 273
    // and wraps after 79 pixels, so it ends at 352, the page's right edge. The same w is taken off
    // the wrap width as is added to the start, so the edge holds for other icon sizes.
    const int32_t w = GumpArtWidth(ReferenceIconArt(school)) + 4;
    for (int i = 0; i < 3; ++i) {
        if (masterySpells[i] == 0) continue;
        Art(surface, GetSpellIconId(masterySpells[i]), kRightX, kMasteryIconY[i]);
        const std::string name = LocalisedSpellName(masterySpells[i]);
        DrawTextWrapped(w + 225, kMasteryIconY[i], kHeadingFont, 0, name.c_str(), 127 - w, pixels, surface.width,
                        PageClip(true, surface), 0, kLineStep, false);
    }
}

void CSpellBookGump::DrawSpellPage(GumpSurface& surface, int32_t spell, bool right) {
    const int32_t b = MeasureBookFont(kBaselineFont).baseline;
    const GumpArtSize reference = GumpArtSizeOf(ReferenceIconArt(school));
    // Name and words start this far in from the icon's side, and their wrap width shrinks by the
    // same amount. That keeps the right limit at 195 on the left page and 352 on the right one.
    const int32_t w = reference.width + 4;
    const int32_t ih = reference.height;
    const int32_t x = right ? kRightX : kLeftX;
    uint16_t* const pixels = surface.Pixels();
    const GumpRect clip = PageClip(right, surface);
    const GumpRect whole{0, 0, surface.width, surface.height};
    // Ribbons.
    if (spell == lastCastSpell) {
        if (right) {
            Art(surface, kRibbonTopRight, 200, 3);
            Art(surface, kRibbonRight, 203, kIconY);
        } else {
            Art(surface, kRibbonTopLeft, 184, 2);
            Art(surface, kRibbonLeft, 184, kIconY);
        }
    }
    // Heading, centred over the page.
    const char* heading = "";
    const int32_t circle = GetSpellCircle(spell);
    if (school == 1 && circle >= 1 && circle <= 8) heading = kCircleNames[circle - 1];
    if (school == 9) heading = GetMasterySkillName(spell);
    const int32_t headingWidth = TextWidth(kHeadingFont, heading);
    int32_t headingX = 0;
    if (right) {
        // A heading 61 wide starts at 223 + 34 = 257, within the limit of 321 - 61 = 260. One 110
        // wide would give a limit of 211, below the page's left edge; the inner max raises it to
        // 223, since clamp needs its upper bound not to be under its lower one.
        headingX = std::clamp(kRightX + (129 - headingWidth) / 2, kRightX, std::max(kRightX, 321 - headingWidth));
    } else {
        // Centred in the page's 139 pixels, but kept to the right of the corner art. An empty
        // heading still needs this value, because the left page of some schools starts its spell
        // name here.
        headingX = std::max(kLeftX + (139 - headingWidth) / 2, 50 + GumpArtWidth(kBackCornerArt));
    }
    if (*heading != '\0') DrawText(headingX, b + 10, kHeadingFont, 0, heading, pixels, surface.width, whole);
    // Name and words.
    const bool besideIcon = school == 1 || school == 9;
    int32_t nameHeight = 0;
    if (besideIcon) {
        // The height of the wrapped name is kept because the power words go below it: a name 28
        // pixels high puts them at y 38 + 28 = 66. In the other schools the name stands at the top
        // of the page, so the words stay at 38.
        nameHeight = DrawTextWrapped(w + (right ? 225 : 58), 34, kHeadingFont, 0, GetSpellName(spell),
                                     right ? 127 - w : 137 - w, pixels, surface.width, whole, 0, kLineStep, false);
    } else if (right) {
        DrawTextWrapped(kRightX, 6, kHeadingFont, 0, GetSpellName(spell), 109, pixels, surface.width, whole, 0,
                        kLineStep, false);
    } else {
        DrawTextWrapped(headingX, 6, kHeadingFont, 0, GetSpellName(spell), 195 - headingX, pixels, surface.width,
                        whole, 0, kLineStep, false);
    }
    const int32_t wordsY = besideIcon ? 38 + nameHeight : 38;
    // The range test guards the table of 64 entries, read at spell - 1. Other spells show their
    // full power words in the heading font.
    const bool initials = school == 1 && spell >= 1 && spell <= 64;
    DrawTextWrapped(w + (right ? 225 : 58), wordsY, initials ? kInitialsFont : kHeadingFont, kListHue,
                    initials ? kInitials[spell - 1] : GetSpellPowerWords(spell), right ? 127 - w : 137 - w, pixels,
                    surface.width, whole, 0, kLineStep, false);
    // The icon: hued while the server has the spell switched on.
    if (GetSpellToggleState(spell) != 0) {
        // The hue must be set before the draw, as the hued span function takes it from there and
        // not from an argument.
        SetSpanHueIndex(kToggledHue);
        Art(surface, GetSpellIconId(spell), x, kIconY, HueTransparentSpan);
    } else {
        Art(surface, GetSpellIconId(spell), x, kIconY, CopySpan);
    }
    // Reagents.
    const char* reagents = GetSpellReagents(spell);
    // The text is read at once, so the lookup must return a string and not null. Spells with no
    // reagents, or with the marker "Bad Spell", get neither divider nor heading.
    if (*reagents != '\0' && std::strcmp(reagents, "Bad Spell") != 0) {
        if (school != 9) DrawPageDivider(surface, ih + 44, x, x + 129, kLeftPage.bottom);
        DrawText(x, b + ih + 48, kHeadingFont, 0, "Reagents:", pixels, surface.width, whole);
        std::string text = reagents;
        int32_t k = 0;
        size_t start = 0;
        // Cuts the text at line breaks: "A\n B" gives "A" and "B", the leading space dropped. When
        // no break is left, end becomes the text's size and start goes one past it, which ends the
        // loop after the last line has been drawn. An empty line draws nothing visible but still
        // takes its step of 14 pixels.
        while (start <= text.size()) {
            const size_t end = std::min(text.find('\n', start), text.size());
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.front() == ' ') line.erase(0, 1);
            DrawText(x, ih + 64 + b + kLineStep * k, kListFont, kListHue, line.c_str(), pixels, surface.width, clip);
            ++k;
            start = end + 1;
        }
    }
    // Costs.
    char text[48];
    if (school == 3) {
        std::snprintf(text, sizeof text, "Tithing Cost:  %d", GetSpellTithingCost(spell));
        DrawText(x, 164, kHeadingFont, 0, text, pixels, surface.width, whole);
    }
    if (GetSpellExtraCost(spell) != 0) {
        std::snprintf(text, sizeof text, "Upkeep Cost:  %d", GetSpellExtraCost(spell));
        DrawText(x, 164, kHeadingFont, 0, text, pixels, surface.width, whole);
    }
    // Mana and skill are not printed for school 1.
    if (school != 1) {
        std::snprintf(text, sizeof text, "Mana Cost:  %d", GetSpellManaCost(spell));
        DrawText(x, 178, kHeadingFont, 0, text, pixels, surface.width, whole);
        std::snprintf(text, sizeof text, "Min. Skill:  %d", GetSpellRequiredSkill(spell));
        DrawText(x, 192, kHeadingFont, 0, text, pixels, surface.width, whole);
    }
}

// ---- The windows' bulk calls ----

CGump* OpenSpellbookGump(CItem* book) {
    // Returns null for a missing or invalid item. Otherwise a new window is made at each call; no
    // search is done for one that is already open.
    if (book == nullptr || !IsValidObject(book)) return nullptr;
    auto* window = new CSpellBookGump(-1, -1, book);
    CGump::Attach(window, nullptr);
    // The container keeps a pointer to its window, which has to be cleared before the window is
    // deleted. CloseSpellbookWindowsOfItem does that when the item is released.
    if (book->IsContainer()) static_cast<CContainer*>(book)->openWindow = window;
    return window;
}

void RefreshContainerWindow(CGump* window) {
    // Windows of other kinds are left alone, so the caller need not know what the container has
    // open.
    if (window != nullptr && IsValidObject(window) && window->IsSpellBookGump())
        static_cast<CSpellBookGump*>(window)->Redraw();
}

namespace {
// The next gump is read after fn returns, so fn must neither delete the book nor move it in the
// list. The redraws below do neither, while closing needs the restarting search further down.
template <class Fn>
void ForEachSpellbook(Fn fn) {
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) break;
        if (gump->IsSpellBookGump()) fn(*static_cast<CSpellBookGump*>(gump));
    }
}
}  // namespace

void RefreshSpellBookGumps() {
    ForEachSpellbook([](CSpellBookGump& book) { book.Redraw(); });
}

void RefreshSpellBookGumpsOfKind(int32_t school) {
    ForEachSpellbook([school](CSpellBookGump& book) {
        // Compares the school stored when the window opened, so the item itself is not read here.
        if (book.school == school) book.Redraw();
    });
}

void CloseSpellbookWindowsOfItem(CItem& item) {
    // The released item's windows close; the search starts again after each.
    for (bool found = true; found;) {
        // After a delete the current gump's next pointer is gone, so the walk can't go on from
        // there. Each further pass follows one deletion, and the loop ends with the first pass
        // that finds no window of the item.
        found = false;
        for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
            if (!IsValidObject(gump)) break;
            // Matched by serial, so every spellbook window opened for the item is found, not just
            // the one in openWindow.
            if (!gump->IsSpellBookGump() || gump->ownerSerial != item.serial) continue;
            // The item's link is cleared here: the window forgets the item before it goes.
            if (item.IsContainer() && static_cast<CContainer&>(item).openWindow == gump)
                static_cast<CContainer&>(item).openWindow = nullptr;
            // Must come before the delete, so that the window no longer refers to the item while
            // it is being destroyed.
            static_cast<CSpellBookGump*>(gump)->ItemGone();
            delete gump;
            found = true;
            break;
        }
    }
}
