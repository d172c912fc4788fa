// CDiceGump, the dice of the mahjong table: a row of dice faces that a double click rolls.
#pragma once

#include <cstdint>
#include <vector>

#include "gumps/icon_gump.h"

// An icon (its dragging and double click are the icon's) with one die per place, each 1 to 6, drawn as gump
// art 11279 + value side by side. The owner (the mahjong board) sets dice with `SetDie`; a double click
// raises the window and runs its activate callback, by default a roll. A moved window stays inside its
// parent. Made with new and attached by its owner. Main thread only.
class CDiceGump : public CIconGump {
public:
    using ActivateCallback = void (*)(CDiceGump* window);
    /// The source of the roll's numbers (0 and up); by default the standard generator (base/std_random.h).
    using RandomSource = int32_t (*)();

    /// `count` dice showing 1, the surface as wide as the dice rounded up to a multiple of 8.
    CDiceGump(int32_t gx, int32_t gy, int32_t count);
    ~CDiceGump() override;

    /// `CDiceGump::SetDie`: sets one die and redraws when asked; an index outside the dice is ignored.
    void SetDie(int32_t index, int32_t value, bool redraw);
    /// Paints every die onto the surface (a value outside 1 to 6 shows no face).
    void Redraw();
    /// Every die to 1 + (a number of the source modulo 6), then a redraw: the default callback.
    static void Roll(CDiceGump* window);

    /// Raises the window and runs the callback.
    void Activate(int px, int py) override;
    /// Only lets the pointer go and raises the window: the dice stay on the table.
    void OnRightUp(int px, int py) override;
    /// The icon's move, then held inside the parent.
    void OnMouseMove(int px, int py) override;

    int32_t count = 0;
    std::vector<int32_t> dice;
    ActivateCallback onActivate = Roll;

    /// The numbers the roll draws from (tests put their own).
    static RandomSource randomSource;

    static constexpr int32_t kFirstFaceArt = 11280;
};
