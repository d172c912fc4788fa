// A stand-in for the spellbook window (`CSpellBookGump`) until the books exist: it answers the spellbook type
// test, takes dropped items and names its book by serial.
#pragma once

#include <cstdint>

#include "gumps/gump.h"

class CItem;

class CSpellBookGumpStandIn : public CGump {
public:
    /// A window of the book's size at (x, y) for the book item.
    CSpellBookGumpStandIn(int32_t gx, int32_t gy, CItem* book);

    bool IsSpellBookGump() const override { return true; }
    bool AcceptsObjects() const override { return true; }
    bool HitTest(int px, int py) override;
    void Draw(const GumpRect&) override {}

    static constexpr int32_t kWidth = 376;
    static constexpr int32_t kHeight = 212;
};
