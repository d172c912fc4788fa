// The icons dragged out of the books: CSpellIconGump (a spell), CAbilityIconGump (the held weapon's primary
// or secondary ability) and CRacialAbilityIconGump (an ability of the player's race). A double click casts,
// arms or uses what the icon stands for.
#pragma once

#include <cstdint>

#include "gumps/icon_gump.h"

// Each is made by a drag out of its book or by the desktop layout, attached by its creator, and lives until
// a right click or the end of the gump list; the bulk closers leave it. Main thread only.

/// A spell's icon: the spell's icon art, in hue 33 while the server has the spell switched on.
class CSpellIconGump : public CIconGump {
public:
    /// As high as the art, as wide as the art rounded up to a multiple of 8.
    CSpellIconGump(int32_t gx, int32_t gy, int32_t spellId);
    ~CSpellIconGump() override;

    /// Casts the spell without a book and remembers it as the last cast spell.
    void Activate(int px, int py) override;
    bool IsSpellIconGump() const override { return true; }
    int32_t IconIndex() const override { return spell; }
    void RedrawSpellIcon();

    int32_t spell = 0;
};

/// The held weapon's primary (index 1) or secondary (any other index) ability; the armed one in hue 33. The
/// picture follows the weapon at every redraw.
class CAbilityIconGump : public CIconGump {
public:
    CAbilityIconGump(int32_t gx, int32_t gy, int32_t which);
    ~CAbilityIconGump() override;

    /// Arms the ability (disarms it when armed already).
    void Activate(int px, int py) override;
    bool IsAbilityIconGump() const override { return true; }
    int32_t IconIndex() const override { return index; }
    void RedrawAbilityIcon();
    /// The ability the icon stands for now.
    int32_t Ability() const;

    int32_t index = 1;
};

/// A racial ability of the player's race (0-based).
class CRacialAbilityIconGump : public CIconGump {
public:
    CRacialAbilityIconGump(int32_t gx, int32_t gy, int32_t ability);
    ~CRacialAbilityIconGump() override;

    /// Uses the ability when the race has it; nothing otherwise.
    void Activate(int px, int py) override;
    bool IsRacialAbilityIconGump() const override { return true; }
    int32_t IconIndex() const override { return index; }
    void RedrawRacialAbilityIcon();

    int32_t index = 0;
};

// ---- Made by the desktop layout: at (x, y), not attached ----
CGump* CreateSpellIconGump(int32_t x, int32_t y, int32_t spell);
CGump* CreateAbilityIconGump(int32_t x, int32_t y, int32_t which);
CGump* CreateRacialAbilityIconGump(int32_t x, int32_t y, int32_t ability);

// ---- Dragged out of a book: the open icon of that kind and index raised, else a new one at (x, y),
// attached at the top ----
CGump* RaiseOrMakeSpellIcon(int32_t spell, int32_t x, int32_t y);
CGump* RaiseOrMakeAbilityIcon(int32_t which, int32_t x, int32_t y);
CGump* RaiseOrMakeRacialAbilityIcon(int32_t ability, int32_t x, int32_t y);

// ---- Redraws asked from outside ----
/// Every open icon of the spell redraws (its on/off state changed).
void RedrawSpellIconGumps(int32_t spell);
/// Every open ability icon of a kind (1 primary, 2 secondary) redraws with the weapon's ability now.
void UpdateAbilityIconGumps(int32_t kind, int32_t ability, int32_t art, uint32_t cliloc, uint16_t hue);
/// After the player's status: every open racial ability icon redraws, or closes when its ability is passive
/// for the player's race.
void RefreshRacialAbilityIcon();
