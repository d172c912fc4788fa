// The spell, ability and racial ability icons: their pictures, actions and bulk redraws.
#include "server_windows/spell_icon_gump.h"

#include <algorithm>

#include "gumps/gump_manager.h"
#include "render/mount_tables.h"
#include "render/spans.h"
#include "render/text/gump_art.h"
#include "world/spell_tables.h"
#include "world/weapon_abilities.h"

namespace {

// Paints and runs three kinds of desktop icon: spells, weapon abilities and racial abilities. Each
// constructor makes a surface and calls its own redraw, which looks up the current art and passes
// it to one shared drawing helper. Dragging out of a book goes through RaiseOrMake, which searches
// the top-level gump list before it makes an icon. The bulk redraws walk the same list, so an icon
// that was made but not yet attached is missed by both.
constexpr int32_t kHighlightHue = 33;

void ClearIcon(CIconGump& icon) {
    if (icon.surfaces.empty() || icon.surfaces[0].surface == nullptr) return;
    std::fill(icon.surfaces[0].surface->pixels.begin(), icon.surfaces[0].surface->pixels.end(), uint16_t{0});
}

/// The art drawn at (0, 0) of the icon's surface, hued 33 when highlighted.
void DrawIconArt(CIconGump& icon, int32_t art, bool highlighted) {
    // The span functions used below skip transparent pixels, so the former picture would show
    // through the gaps of the new one without this clearing.
    ClearIcon(icon);
    if (icon.surfaces.empty() || icon.surfaces[0].surface == nullptr) return;
    GumpSurface& surface = *icon.surfaces[0].surface;
    if (highlighted) SetSpanHueIndex(kHighlightHue);
    DrawGumpArt(highlighted ? HueTransparentSpan : CopySpanTransparent, art, 0, 0, surface.Pixels(), surface.width,
                surface.height);
}

// A cliloc of 0 leaves the tooltip that the icon already had.
void SetTooltip(CGump& icon, uint32_t cliloc) {
    if (cliloc != 0) icon.tooltipId = static_cast<int32_t>(cliloc);
}

/// The first top-level icon that the test accepts with the index.
template <class Icon>
Icon* FindIcon(bool (CGump::*test)() const, int32_t index) {
    // Icon must be the class that the test stands for, since the cast relies on the test alone.
    // The walk ends at the first invalid object, because its next pointer can't be followed.
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) break;
        if ((gump->*test)() && static_cast<Icon*>(gump)->IconIndex() == index) return static_cast<Icon*>(gump);
    }
    return nullptr;
}

// Keeps a drag from making a second icon of the same kind and index. When one is open, x and y are
// ignored and it stays where it is.
template <class Icon>
CGump* RaiseOrMake(bool (CGump::*test)() const, int32_t index, int32_t x, int32_t y) {
    if (Icon* open = FindIcon<Icon>(test, index)) {
        open->BringToFront(false);
        return open;
    }
    auto* icon = new Icon(x, y, index);
    CGump::Attach(icon, nullptr);
    CGump::ClampToScreen(icon);
    return icon;
}

/// Calls `fn` for every top-level icon of a kind; an icon may close itself meanwhile.
template <class Icon, class Fn>
void ForEachIcon(bool (CGump::*test)() const, Fn fn) {
    CGump* next = nullptr;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = next) {
        if (!IsValidObject(gump)) break;
        // Read before the call because fn may delete this icon. It must not delete the following
        // one, or the saved pointer would dangle.
        next = gump->next;
        if ((gump->*test)()) fn(*static_cast<Icon*>(gump));
    }
}

}  // namespace

// ---- Spell ----

CSpellIconGump::CSpellIconGump(int32_t gx, int32_t gy, int32_t spellId) : CIconGump(gx, gy), spell(spellId) {
    kindName = "spellicon gump";
    const int32_t art = GetSpellIconGumpArt(spell);
    artId = art;
    SetTooltip(*this, GetSpellNameCliloc(spell));
    const GumpArtSize size = GumpArtSizeOf(art);
    // The stride sets the width, so art 44 pixels wide gets a surface 48 wide.
    MakeIconSurface(std::max(GumpStride(size.width), 1), std::max(size.height, 1));
    RedrawSpellIcon();
}

CSpellIconGump::~CSpellIconGump() = default;

void CSpellIconGump::RedrawSpellIcon() { DrawIconArt(*this, GetSpellIconGumpArt(spell), GetSpellToggleState(spell) != 0); }

void CSpellIconGump::Activate(int, int) { CastSpell(spell, 0, true); }

// ---- Weapon ability ----

CAbilityIconGump::CAbilityIconGump(int32_t gx, int32_t gy, int32_t which) : CIconGump(gx, gy), index(which) {
    kindName = "abilityicon gump";
    // The surface is sized once, from the icon of ability 1, and keeps that size when a later
    // redraw brings another weapon's art.
    const GumpArtSize size = GumpArtSizeOf(GetAbilityIconGump(1));
    MakeIconSurface(std::max(size.width, 1), std::max(size.height, 1));
    RedrawAbilityIcon();
}

CAbilityIconGump::~CAbilityIconGump() = default;

int32_t CAbilityIconGump::Ability() const { return index == 1 ? GetPrimaryAbility() : GetSecondaryAbility(); }

void CAbilityIconGump::RedrawAbilityIcon() {
    const int32_t ability = Ability();
    const int32_t art = index == 1 ? GetPrimaryAbilityIcon() : GetSecondaryAbilityIcon();
    artId = art;
    SetTooltip(*this, GetAbilityNameCliloc(ability));
    DrawIconArt(*this, art, ability == armedAbility);
}

// The ability is looked up at the click, so a weapon change since the last redraw is taken into
// account.
void CAbilityIconGump::Activate(int, int) { SelectAbility(Ability()); }

// ---- Racial ability ----

CRacialAbilityIconGump::CRacialAbilityIconGump(int32_t gx, int32_t gy, int32_t ability)
    : CIconGump(gx, gy), index(ability) {
    kindName = "racial abilityicon gump";
    const GumpArtSize size = GumpArtSizeOf(static_cast<int32_t>(GetRacialAbilityIcon(0)));
    MakeIconSurface(std::max(size.width, 1), std::max(size.height, 1));
    RedrawRacialAbilityIcon();
}

CRacialAbilityIconGump::~CRacialAbilityIconGump() = default;

void CRacialAbilityIconGump::RedrawRacialAbilityIcon() {
    artId = static_cast<int32_t>(GetRacialAbilityIcon(index));
    SetTooltip(*this, GetRacialAbilityNameCliloc(index));
    DrawIconArt(*this, artId, false);
}

void CRacialAbilityIconGump::Activate(int, int) {
    // The range is checked first because the call takes only a bool: index 0 passes false and any
    // other valid index true.
    if (index >= 0 && index < GetRacialAbilityCount()) UseRacialActiveAbility(index != 0);
}

// ---- Makers ----

CGump* CreateSpellIconGump(int32_t x, int32_t y, int32_t spell) { return new CSpellIconGump(x, y, spell); }
CGump* CreateAbilityIconGump(int32_t x, int32_t y, int32_t which) { return new CAbilityIconGump(x, y, which); }
CGump* CreateRacialAbilityIconGump(int32_t x, int32_t y, int32_t ability) {
    return new CRacialAbilityIconGump(x, y, ability);
}

CGump* RaiseOrMakeSpellIcon(int32_t spell, int32_t x, int32_t y) {
    return RaiseOrMake<CSpellIconGump>(&CGump::IsSpellIconGump, spell, x, y);
}
CGump* RaiseOrMakeAbilityIcon(int32_t which, int32_t x, int32_t y) {
    return RaiseOrMake<CAbilityIconGump>(&CGump::IsAbilityIconGump, which, x, y);
}
CGump* RaiseOrMakeRacialAbilityIcon(int32_t ability, int32_t x, int32_t y) {
    return RaiseOrMake<CRacialAbilityIconGump>(&CGump::IsRacialAbilityIconGump, ability, x, y);
}

// ---- Bulk redraws ----

void RedrawSpellIconGumps(int32_t spell) {
    ForEachIcon<CSpellIconGump>(&CGump::IsSpellIconGump, [spell](CSpellIconGump& icon) {
        if (icon.spell == spell) icon.RedrawSpellIcon();
    });
}

void UpdateAbilityIconGumps(int32_t kind, int32_t, int32_t, uint32_t, uint16_t) {
    // The icon reads the weapon's ability, art, name and the armed one itself.
    ForEachIcon<CAbilityIconGump>(&CGump::IsAbilityIconGump, [kind](CAbilityIconGump& icon) {
        // Both sides reduce to "primary or not". Kind 2 with index 2 compares false with false and
        // redraws; kind 1 with index 2 compares false with true and is skipped.
        if ((icon.index == 1) == (kind == 1)) icon.RedrawAbilityIcon();
    });
}

void RefreshRacialAbilityIcon() {
    ForEachIcon<CRacialAbilityIconGump>(&CGump::IsRacialAbilityIconGump, [](CRacialAbilityIconGump& icon) {
        // Deleting here relies on ForEachIcon having saved the next gump already.
        if (IsRacialAbilityPassive(icon.index))
            delete &icon;
        else
            icon.RedrawRacialAbilityIcon();
    });
}
