// A menu bar for the gump framework's tests, whose real menu bar lives with the world view windows: an
// empty gump of no size that is never drawn or hit, answering the menu bar's kind.
#pragma once

#include "gumps/gump.h"

class CGumpMenuBarStandIn : public CGump {
public:
    CGumpMenuBarStandIn() { kindName = "menu bar"; }
    void Draw(const GumpRect&) override {}
    bool HitTest(int, int) override { return false; }
};

/// What a test stands into the menu bar slot (`GumpBoundary::createMenuBar`).
inline CGump* CreateMenuBarStandIn() { return new CGumpMenuBarStandIn(); }
