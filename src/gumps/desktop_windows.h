// Stand-ins for the standard windows the desktop layout remembers whose own classes are not built yet: the
// icons, the books, the chat windows, the buff bar and the like. Each answers its type test and
// keeps the values the desktop file stores for it.
#pragma once

#include <cstdint>

#include "gumps/gump.h"

/// Which standard window a stand-in takes the place of.
enum class DesktopWindowKind {
    SkillIcon,          // IsSkillIconGump
    Fighting,           // IsFightingGump
    BuffBar,            // IsBuffIconsGump
    Plain,              // the plain window of an art outside the standard list
};

/// A window of a fixed size that draws nothing and remembers a number (the icon's spell, skill or ability)
/// and a state byte (the books'). Showing nothing, it lets the pointer through to what lies under it: an
/// open stand-in must not swallow the clicks meant for the world or a window.
class CDesktopWindowStandIn : public CGump {
public:
    CDesktopWindowStandIn(DesktopWindowKind kind, int32_t gx, int32_t gy, int32_t w, int32_t h, int32_t number);
    ~CDesktopWindowStandIn() override;

    void Draw(const GumpRect&) override {}
    bool HitTest(int, int) override { return false; }

    bool IsSkillIconGump() const override { return kind == DesktopWindowKind::SkillIcon; }
    bool IsFightingGump() const override { return kind == DesktopWindowKind::Fighting; }
    bool IsBuffIconsGump() const override { return kind == DesktopWindowKind::BuffBar; }

    /// The stand-in behind a gump, or null when the gump is none (or is gone).
    static CDesktopWindowStandIn* Of(CGump* gump);

    DesktopWindowKind kind;
    int32_t number = 0;
    uint8_t state = 0;
};

/// The first top-level stand-in of a kind, or null.
CDesktopWindowStandIn* FindDesktopWindow(DesktopWindowKind kind);
