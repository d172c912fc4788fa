// The stand-in for the menu bar, a window of the world-view floor that the gump manager makes itself. It
// answers its type tests and does the least the manager relies on.
#pragma once

#include <cstdint>

#include "gumps/gump.h"

/// Stands in for `CGumpMenuBar` until the world-view windows exist: an empty gump of no size that is never
/// drawn or hit.
class CGumpMenuBarStandIn : public CGump {
public:
    CGumpMenuBarStandIn();
    void Draw(const GumpRect&) override {}
    bool HitTest(int, int) override { return false; }
};
