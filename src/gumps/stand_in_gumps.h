// Stand-ins for two windows of the world-view floor that the gump manager makes itself: the tooltip and the
// menu bar. They answer their type tests and do the least the manager relies on.
#pragma once

#include <cstdint>

#include "gumps/gump.h"

/// Stands in for `ToolTipGump` until the world-view windows exist: a box sized to the text, with a 1-pixel
/// border, the text in `ToolTipTextColor` drawn as Unicode text in the current font. It attaches
/// itself at the head of the top-level list, as the real one does.
class CToolTipGumpStandIn : public CGump {
public:
    CToolTipGumpStandIn(int32_t gx, int32_t gy, const CWideString& text);
    bool IsToolTipGump() const override { return true; }
};

/// Stands in for `CGumpMenuBar` until the world-view windows exist: an empty gump of no size that is never
/// drawn or hit.
class CGumpMenuBarStandIn : public CGump {
public:
    CGumpMenuBarStandIn();
    void Draw(const GumpRect&) override {}
    bool HitTest(int, int) override { return false; }
};
