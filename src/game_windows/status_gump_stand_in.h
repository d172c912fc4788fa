// A stand-in for the status bar (`CStatusGump`) until the status bars exist: it answers the status type
// test, shows the object it was made for, and follows the pointer while it holds the mouse capture after
// being pulled off the world view.
#pragma once

#include <cstdint>

#include "gumps/gump.h"

class CStatusGumpStandIn : public CGump {
public:
    explicit CStatusGumpStandIn(CObj* object);

    bool IsStatusGump() const override { return true; }
    bool HitTest(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void Draw(const GumpRect&) override {}

    static constexpr int32_t kWidth = 100;
    static constexpr int32_t kHeight = 40;

    /// The grab point inside the bar, and whether it is being pulled off the world view.
    int32_t grabX = 0;
    int32_t grabY = 0;
    int32_t pulling = 0;
};
