// CSkillIconGump: a skill on the desktop as a small named panel; its double click uses the skill.
#pragma once

#include <cstdint>

#include "gumps/icon_gump.h"

// Made by a usable skill dragged out of the skills window (or by the desktop layout), attached at the top
// by its creator. Main thread only.
class CSkillIconGump : public CIconGump {
public:
    /// The surface is twice as wide as gump art 2241 and as high; the framed panel of family 9400 with the
    /// skill's name in white Unicode font 1, wrapped and centred.
    CSkillIconGump(int32_t gx, int32_t gy, int32_t skillRow);
    ~CSkillIconGump() override;

    /// Sends the use request 0x12 type 0x24 "%d %d" (skill, 0) and records the skill as the last used.
    void Activate(int px, int py) override;
    bool IsSkillIconGump() const override { return true; }
    int32_t IconIndex() const override { return skill; }

    void RedrawSkillIcon();

    int32_t skill = 0;

    static constexpr int32_t kSizeArt = 2241;
    static constexpr int32_t kPanelArt = 9400;
};

/// The desktop layout's icon: at (x, y), not attached.
CGump* CreateSkillIconGump(int32_t x, int32_t y, int32_t skillRow);
/// The skills window's drag-out: an icon centred on the screen point, attached at the top, pressed at its
/// centre and holding the mouse capture, so it follows the pointer until the release.
CGump* CreateDraggedSkillIcon(int32_t screenX, int32_t screenY, int32_t skillRow);
