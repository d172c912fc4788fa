// CAbilityBookGump and CRacialBookGump: the combat ability book (the 31 weapon abilities, a spread each) and
// the racial ability book (the abilities of the player's race, a page each).
#pragma once

#include <cstdint>

#include "server_windows/entry_book_gump.h"

// Both exist once: opened by their art (11010, 11049) they come to the front when open, else a new one is
// made centred on the game view and attaches itself at the top. Each sets its tooltip from the pointer every
// frame. Main thread only.

/// Six index pages of 13 abilities a spread (9 left, 4 right) with the held weapon's two ability icons on
/// the right page; then abilities 1-31 on pages 7-68.
class CAbilityBookGump : public CEntryBookGump {
public:
    CAbilityBookGump(int32_t gx, int32_t gy);
    ~CAbilityBookGump() override;

    bool IsAbilityBookGump() const override { return true; }
    void OnMouseOver(int px, int py) override;
    void Redraw() override;

    /// The ability of the index name under a point; 0 for none.
    int32_t IndexAbilityAt(int px, int py) const;
    /// 1 on the primary ability icon of an index spread, 2 on the secondary one, 0 elsewhere.
    int32_t WeaponIconAt(int px, int py) const;
    /// The ability shown on an ability spread (0 on an index spread).
    int32_t SpreadAbility() const;

    static constexpr int32_t kBookArt = 11010;
    static constexpr int32_t kSmallArt = 11013;
    static constexpr int32_t kIndexPages = 6;
    static constexpr int32_t kLeftIndexEntries = 9;
    static constexpr int32_t kRightIndexEntries = 4;

protected:
    int32_t EntryAtPress(int px, int py) override;
    CGump* RaiseOrMakeIcon(int32_t entry, int screenX, int screenY) override;
    void ClickAt(int px, int py) override;
    void DoubleClickAt(int px, int py) override;
};

/// Two index pages of 3 names each; then one page per racial ability of the player's race.
class CRacialBookGump : public CEntryBookGump {
public:
    CRacialBookGump(int32_t gx, int32_t gy);
    ~CRacialBookGump() override;

    bool IsRacialBookGump() const override { return true; }
    void OnMouseOver(int px, int py) override;
    void Redraw() override;

    /// The ability of the index name under a point; -1 for none.
    int32_t IndexAbilityAt(int px, int py) const;
    /// The ability whose icon lies under a point of an entry spread; -1 for none.
    int32_t IconAbilityAt(int px, int py) const;

    static constexpr int32_t kBookArt = 11049;
    static constexpr int32_t kSmallArt = 11047;
    static constexpr int32_t kIndexPages = 2;
    static constexpr int32_t kIndexEntries = 3;

protected:
    int32_t EntryAtPress(int px, int py) override;
    CGump* RaiseOrMakeIcon(int32_t entry, int screenX, int screenY) override;
    void ClickAt(int px, int py) override;
    void DoubleClickAt(int px, int py) override;
};

/// The books as their art opens them: made at (x, y) (-1: centred) and attached at the top.
CGump* CreateAbilityBookGump(int32_t x, int32_t y);
CGump* CreateRacialBookGump(int32_t x, int32_t y);
/// Every open combat ability book redraws (the weapon or the armed ability changed).
void RefreshAbilityBookGumps();
