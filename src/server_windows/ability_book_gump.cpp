// CAbilityBookGump and CRacialBookGump: their points, clicks, spreads and tooltips.
#include "server_windows/ability_book_gump.h"

#include <algorithm>
#include <string>

#include "base/wide_string.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "render/mount_tables.h"
#include "render/spans.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "server_windows/spell_icon_gump.h"
#include "world/tile_data.h"
#include "world/weapon_abilities.h"

namespace {

// Draws two book gumps, one for weapon abilities and one for racial abilities, and turns pointer
// positions on them into page turns, drags, uses and tooltips. Everything follows from leftPage,
// the left page of the open spread: index spreads list names, later spreads show entries. Redraw
// and the hit tests derive the entry from leftPage by the same arithmetic and constants, so a
// change to the layout has to be made in both. Weapon abilities count from 1 with 0 for none,
// while racial abilities count from 0 and need kNoEntry for none. Clicking an index name opens its
// page; pressing, double-clicking or hovering works on the icons.
constexpr int32_t kHeadingFont = 6;
constexpr int32_t kListFont = 9;
constexpr int32_t kListHue = 648;
constexpr int32_t kLineStep = 14;
// Page rectangles (both ends included) and the places on them.
constexpr GumpRect kLeftPage{56, 5, 199, 199};
// Lies 162 pixels right of the left page at both edges; kRightX, the headings and the dividers
// keep the same distance.
constexpr GumpRect kRightPage{218, 5, 361, 199};
constexpr int32_t kLeftX = 56;
constexpr int32_t kRightX = 218;
// Used by the hit test only, while drawing starts from kIndexListTop plus the font's baseline.
// Moving the list means changing both, or clicks pick a neighbouring name.
constexpr int32_t kIndexLineTop = 43;
constexpr int32_t kIndexListTop = 41;
// The three icon positions serve both Redraw and the hit tests, so an icon responds where it is
// drawn.
constexpr int32_t kEntryIconY = 35;
constexpr int32_t kPrimaryIconY = 105;
constexpr int32_t kSecondaryIconY = 150;
constexpr int32_t kNoTooltip = -1;
// Capacity of the weapon list of one spread: 6 names on the left page and 10 on the right.
constexpr int32_t kWeaponListLength = 16;

// Turns a page rectangle with included ends into a clip with excluded right and bottom, hence the
// + 1: the left page's 199 becomes 200. The minimum keeps the clip inside a surface smaller than
// the page.
GumpRect Clip(bool right, const GumpSurface& surface) {
    const GumpRect& page = right ? kRightPage : kLeftPage;
    return {page.left, page.top, std::min<int32_t>(page.right + 1, surface.width),
            std::min<int32_t>(page.bottom + 1, surface.height)};
}

void Art(GumpSurface& surface, int32_t art, int32_t ax, int32_t ay) {
    DrawGumpArt(CopySpanTransparent, art, ax, ay, surface.Pixels(), surface.width, surface.height);
}

void DrawIndexHeadings(GumpSurface& surface, int32_t b) {
    const GumpRect whole{0, 0, surface.width, surface.height};
    DrawText(100, b + 10, kHeadingFont, 0, "INDEX", surface.Pixels(), surface.width, whole);
    DrawText(262, b + 10, kHeadingFont, 0, "INDEX", surface.Pixels(), surface.width, whole);
}

/// The index line under a point of an index page, with the side; false outside the pages' text.
bool IndexLineAt(int px, int py, int32_t lineHeight, int32_t& line, bool& right) {
    // line and right hold a usable result only when this returns true. The whole page height is
    // accepted, including the part above the list and below its last name, so callers must still
    // check the line against their own number of entries.
    if (py < kLeftPage.top || py > kLeftPage.bottom) return false;
    const bool left = px >= kLeftPage.left && px <= kLeftPage.right;
    right = px >= kRightPage.left && px <= kRightPage.right;
    if (!left && !right) return false;
    line = (py - kIndexLineTop) / lineHeight;
    return true;
}

/// A weapon's name from the tile data ("bare hands" for none), each word capitalised.
CWideString WeaponName(uint16_t graphic) {
    CWideString name(graphic == 0 ? "bare hands" : GetTileName(graphic, false));
    name.CapitalizeWords();
    return name;
}

}  // namespace

// ---- Combat ability book ----

CAbilityBookGump::CAbilityBookGump(int32_t gx, int32_t gy) : CEntryBookGump(gx, gy, kBookArt, kSmallArt, kIndexPages) {
    kindName = "combat ability book gump";
    tooltipId = kNoTooltip;
    // Comes last, once kindName and tooltipId are set. It is called from this constructor and not
    // the base one because virtual calls reach this class's overrides only after the base part is
    // built.
    FinishOpening(true);
}

CAbilityBookGump::~CAbilityBookGump() = default;

// Each ability takes two pages after the six index pages: leftPage 7 gives 1 / 2 + 1 = 1, 9 gives
// 3 / 2 + 1 = 2, and 67 gives 61 / 2 + 1 = 31.
int32_t CAbilityBookGump::SpreadAbility() const { return OnIndexSpread() ? 0 : (leftPage - kIndexPages) / 2 + 1; }

int32_t CAbilityBookGump::IndexAbilityAt(int px, int py) const {
    if (!OnIndexSpread()) return 0;
    int32_t line = 0;
    bool right = false;
    if (!IndexLineAt(px, py, MeasureBookFont(kListFont).lineHeight, line, right)) return 0;
    int32_t entry = -1;
    // The left column holds entries 0 to 8 and the right one 9 to 12. A line past the end of its
    // column leaves entry at -1.
    if (!right && line >= 0 && line < kLeftIndexEntries) entry = line;
    if (right && line >= 0 && line < kRightIndexEntries) entry = kLeftIndexEntries + line;
    if (entry < 0) return 0;
    // Earlier index spreads hold 13 names each. With leftPage 3 and the third line on the right,
    // entry is 11 and the ability 13 + 11 + 1 = 25. On leftPage 5 the names end at entry 4,
    // ability 31; the check below turns later lines into 0.
    const int32_t ability = 13 * ((leftPage - 1) / 2) + entry + 1;
    return ability <= kAbilityCount ? ability : 0;
}

// Returns the slot, not an ability number; callers look up the ability in that slot themselves.
// The areas are measured from the current icons' art on each call, so they follow a change of
// weapon.
int32_t CAbilityBookGump::WeaponIconAt(int px, int py) const {
    if (!OnIndexSpread()) return 0;
    const int32_t icons[2] = {GetPrimaryAbilityIcon(), GetSecondaryAbilityIcon()};
    const int32_t tops[2] = {kPrimaryIconY, kSecondaryIconY};
    for (int32_t i = 0; i < 2; ++i) {
        const GumpArtSize size = GumpArtSizeOf(icons[i]);
        if (px >= kRightX && px <= kRightX + size.width && py >= tops[i] && py < tops[i] + size.height) return i + 1;
    }
    return 0;
}

int32_t CAbilityBookGump::EntryAtPress(int px, int py) {
    // Only the weapon icons can be dragged out. The entry passed on to RaiseOrMakeIcon is
    // therefore slot 1 or 2, and 0 is translated to the base class's value for no entry.
    const int32_t which = WeaponIconAt(px, py);
    return which != 0 ? which : kNoEntry;
}

CGump* CAbilityBookGump::RaiseOrMakeIcon(int32_t entry, int screenX, int screenY) {
    return RaiseOrMakeAbilityIcon(entry, screenX - kIconOffset, screenY - kIconOffset);
}

void CAbilityBookGump::ClickAt(int px, int py) {
    const int32_t ability = IndexAbilityAt(px, py);
    // Inverse of SpreadAbility: with 6 index pages, ability 25 opens page 6 + 50 - 1 = 55, and
    // SpreadAbility reads 55 back as 49 / 2 + 1 = 25.
    if (ability != 0) ShowLeftPage(RoundedIndexPages() + 2 * ability - 1);
}

void CAbilityBookGump::DoubleClickAt(int px, int py) {
    const int32_t which = WeaponIconAt(px, py);
    // The ability is looked up at the moment of the double-click, so it matches the weapon held
    // then.
    if (which != 0) SelectAbility(which == 1 ? GetPrimaryAbility() : GetSecondaryAbility());
}

void CAbilityBookGump::OnMouseOver(int px, int py) {
    CEntryBookGump::OnMouseOver(px, py);
    // Cleared on every call before the tests, so that a tooltip goes away once the pointer leaves
    // the icon, the page turns or the book is minimized.
    tooltipId = kNoTooltip;
    if (minimized != 0) return;
    // A nonzero result means an ability spread, where only the large icon has a tooltip. Zero
    // means an index spread, where the two weapon icons name their abilities.
    if (const int32_t ability = SpreadAbility(); ability != 0) {
        if (PointOnArt(GetAbilityIconGump(ability), kLeftX, kEntryIconY, px, py))
            tooltipId = static_cast<int32_t>(GetAbilitySecondCliloc(ability));
    } else if (const int32_t which = WeaponIconAt(px, py); which != 0) {
        tooltipId = static_cast<int32_t>(GetAbilityNameCliloc(which == 1 ? GetPrimaryAbility() : GetSecondaryAbility()));
    }
}

void CAbilityBookGump::Redraw() {
    // Gives 6 + 2 * 31 = 68 pages.
    pageCount = static_cast<uint16_t>(kIndexPages + 2 * kAbilityCount);
    GumpSurface* surface = BeginSpread();
    if (surface == nullptr) return;
    const BookFontMetrics font = MeasureBookFont(kListFont);
    const int32_t b = font.baseline;
    const int32_t h = font.lineHeight;
    // The first ability's icon sets the text column and the divider for all spreads, so the layout
    // stays the same from one ability to the next.
    const GumpArtSize icon = GumpArtSizeOf(GetAbilityIconGump(1));
    // Text beside an icon starts at w + 58 or w + 220 and wraps at 141 - w, which puts its right
    // limit at 199 or 361, the last column of the page, whatever the icon's width. An icon 44 wide
    // gives w = 48, text from 106 and a wrap width of 93.
    const int32_t w = icon.width + 4;
    uint16_t* const pixels = surface->Pixels();
    const GumpRect whole{0, 0, surface->width, surface->height};
    if (OnIndexSpread()) {
        DrawIndexHeadings(*surface, b);
        const int32_t first = 13 * ((leftPage - 1) / 2) + 1;
        // The second condition ends the last index spread early: with leftPage 5, first is 27 and
        // the loop stops after k = 4, leaving the right column empty.
        for (int32_t k = 0; k < kLeftIndexEntries + kRightIndexEntries && first + k <= kAbilityCount; ++k) {
            const bool right = k >= kLeftIndexEntries;
            const int32_t line = right ? k - kLeftIndexEntries : k;
            DrawTextEllipsis(right ? kRightX : kLeftX, kIndexListTop + b + line * h, kListFont, kListHue,
                             GetAbilityName(first + k), pixels, surface->width, Clip(right, *surface));
        }
        Art(*surface, GetPrimaryAbilityIcon(), kRightX, kPrimaryIconY);
        DrawTextWrapped(w + 220, kPrimaryIconY, kHeadingFont, 0, "Primary Ability Icon", 141 - w, pixels,
                        surface->width, whole, 0, kLineStep, false);
        Art(*surface, GetSecondaryAbilityIcon(), kRightX, kSecondaryIconY);
        DrawTextWrapped(w + 220, kSecondaryIconY, kHeadingFont, 0, "Secondary Ability Icon", 141 - w, pixels,
                        surface->width, whole, 0, kLineStep, false);
        return;
    }
    const int32_t ability = SpreadAbility();
    DrawTextWrapped(w + 58, 29, kHeadingFont, 0, GetAbilityName(ability), 141 - w, pixels, surface->width, whole, 0,
                    kLineStep, false);
    Art(*surface, GetAbilityIconGump(ability), kLeftX, kEntryIconY);
    // The divider's 39 is kEntryIconY plus a gap of 4 below the icon.
    DrawPageDivider(*surface, icon.height + 39, kLeftX, 189, kLeftPage.bottom);
    // The weapons that carry the ability: six on the left page, the rest on the right.
    uint16_t weapons[kWeaponListLength] = {};
    // The count is capped at the array's length so that the loop below cannot read past its end.
    const int32_t count = std::min(GetWeaponsWithAbility(ability, weapons), kWeaponListLength);
    for (int32_t k = 1; k <= count; ++k) {
        const bool right = k > 6;
        // k counts from 1 and the right page restarts near its top. With h = 14, the left names
        // stand at 101 to 181 for k = 1 to 6, and the right ones at 36 for k = 7 to 180 for k =
        // 16.
        const int32_t ty = right ? 20 + (k - 6) * (h + 2) : 85 + k * (h + 2);
        const CWideString name = WeaponName(weapons[k - 1]);
        DrawTextEllipsisW(right ? kRightX : kLeftX, ty, kListFont, kListHue, name.c_str(), pixels, surface->width,
                          Clip(right, *surface));
    }
}

// ---- Racial ability book ----

CRacialBookGump::CRacialBookGump(int32_t gx, int32_t gy) : CEntryBookGump(gx, gy, kBookArt, kSmallArt, kIndexPages) {
    kindName = "racial ability book gump";
    tooltipId = kNoTooltip;
    FinishOpening(true);
}

CRacialBookGump::~CRacialBookGump() = default;

int32_t CRacialBookGump::IndexAbilityAt(int px, int py) const {
    if (!OnIndexSpread()) return kNoEntry;
    int32_t line = 0;
    bool right = false;
    if (!IndexLineAt(px, py, MeasureBookFont(kListFont).lineHeight, line, right)) return kNoEntry;
    if (line < 0 || line >= kIndexEntries) return kNoEntry;
    // Counts from 0: on leftPage 1 the second line on the right is 0 + 3 + 1 = 4. Lines beyond the
    // abilities of the current race give kNoEntry.
    const int32_t ability = 6 * ((leftPage - 1) / 2) + (right ? kIndexEntries : 0) + line;
    return ability < GetRacialAbilityCount() ? ability : kNoEntry;
}

int32_t CRacialBookGump::IconAbilityAt(int px, int py) const {
    if (OnIndexSpread()) return kNoEntry;
    for (const bool right : {false, true}) {
        // Entry pages follow the two index pages, one ability each: leftPage 3 shows abilities 0
        // and 1, leftPage 5 shows 2 and 3. With an odd number of abilities the last right page has
        // none and is skipped.
        const int32_t ability = leftPage - 3 + (right ? 1 : 0);
        if (ability < 0 || ability >= GetRacialAbilityCount()) continue;
        if (PointOnArt(static_cast<int32_t>(GetRacialAbilityIcon(ability)), right ? kRightX : kLeftX, kEntryIconY, px, py))
            return ability;
    }
    return kNoEntry;
}

int32_t CRacialBookGump::EntryAtPress(int px, int py) {
    const int32_t ability = IconAbilityAt(px, py);
    // A passive ability has nothing to use: its press drags the book.
    return ability != kNoEntry && !IsRacialAbilityPassive(ability) ? ability : kNoEntry;
}

CGump* CRacialBookGump::RaiseOrMakeIcon(int32_t entry, int screenX, int screenY) {
    return RaiseOrMakeRacialAbilityIcon(entry, screenX - kIconOffset, screenY - kIconOffset);
}

void CRacialBookGump::ClickAt(int px, int py) {
    const int32_t ability = IndexAbilityAt(px, py);
    // Gives the ability's own page, which may be a right-hand one: with 2 index pages, ability 0
    // is on page 3 and ability 1 on page 4, both in the spread with leftPage 3.
    if (ability != kNoEntry) ShowLeftPage(RoundedIndexPages() + 1 + ability);
}

void CRacialBookGump::DoubleClickAt(int px, int py) {
    const int32_t ability = IconAbilityAt(px, py);
    // The call takes a flag, not an index: ability 0 passes false and a later one true. Passive
    // abilities are filtered out here as they are for a press.
    if (ability != kNoEntry && !IsRacialAbilityPassive(ability)) UseRacialActiveAbility(ability != 0);
}

void CRacialBookGump::OnMouseOver(int px, int py) {
    CEntryBookGump::OnMouseOver(px, py);
    tooltipId = kNoTooltip;
    if (minimized != 0) return;
    const int32_t ability = IconAbilityAt(px, py);
    // Passive abilities have a tooltip too, since IconAbilityAt does not filter them out.
    if (ability != kNoEntry) tooltipId = static_cast<int32_t>(GetRacialAbilityDescriptionCliloc(ability));
}

void CRacialBookGump::Redraw() {
    // Read again at each redraw because the page count and the entries depend on the number of
    // abilities of the player's race.
    const int32_t count = GetRacialAbilityCount();
    pageCount = static_cast<uint16_t>(kIndexPages + count);
    GumpSurface* surface = BeginSpread();
    if (surface == nullptr) return;
    const BookFontMetrics font = MeasureBookFont(kListFont);
    const int32_t b = font.baseline;
    const int32_t h = font.lineHeight;
    const GumpArtSize icon = GumpArtSizeOf(static_cast<int32_t>(GetRacialAbilityIcon(0)));
    const int32_t w = icon.width + 4;
    uint16_t* const pixels = surface->Pixels();
    const GumpRect whole{0, 0, surface->width, surface->height};
    if (OnIndexSpread()) {
        DrawIndexHeadings(*surface, b);
        const int32_t first = 6 * ((leftPage - 1) / 2);
        for (int32_t k = 0; k < 2 * kIndexEntries && first + k < count; ++k) {
            const bool right = k >= kIndexEntries;
            const int32_t line = right ? k - kIndexEntries : k;
            DrawTextEllipsis(right ? kRightX : kLeftX, kIndexListTop + b + line * h, kListFont, kListHue,
                             GetRacialAbilityName(first + k), pixels, surface->width, Clip(right, *surface));
        }
        return;
    }
    for (const bool right : {false, true}) {
        // Must stay the same mapping as in IconAbilityAt, or the icon under the pointer would
        // stand for another ability than the one drawn.
        const int32_t ability = leftPage - 3 + (right ? 1 : 0);
        if (ability < 0 || ability >= count) continue;
        const int32_t textX = w + (right ? 220 : 58);
        DrawTextWrapped(textX, 29, kHeadingFont, 0, GetRacialAbilityName(ability), 141 - w, pixels, surface->width,
                        whole, 0, kLineStep, false);
        // The mark stands below a name of two lines: 59 is the top of its line.
        if (IsRacialAbilityPassive(ability))
            DrawText(textX, 59 + MeasureBookFont(kHeadingFont).baseline, kHeadingFont, 0, "(Passive)", pixels,
                     surface->width, whole);
        const int32_t x = right ? kRightX : kLeftX;
        Art(*surface, static_cast<int32_t>(GetRacialAbilityIcon(ability)), x, kEntryIconY);
        // The ends 189 and 351 both lie 133 pixels right of their page's left edge.
        DrawPageDivider(*surface, icon.height + 39, x, right ? 351 : 189, kLeftPage.bottom);
    }
}

// ---- Opening and redraws ----

CGump* CreateAbilityBookGump(int32_t x, int32_t y) { return new CAbilityBookGump(x, y); }
CGump* CreateRacialBookGump(int32_t x, int32_t y) { return new CRacialBookGump(x, y); }

void RefreshAbilityBookGumps() {
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        // Ends the walk instead of skipping the gump, because going on would mean reading next
        // from an object that failed the check.
        if (!IsValidObject(gump)) break;
        // The type test makes the static cast valid and passes over racial books. next is read
        // after Redraw, so Redraw must leave the gump alive and linked in the list.
        if (gump->IsAbilityBookGump()) static_cast<CAbilityBookGump*>(gump)->Redraw();
    }
}
