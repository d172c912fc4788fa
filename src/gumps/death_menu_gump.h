// CDeathMenuGump: the choice a dead player makes, playing on as a ghost or a resurrection with penalties,
// and the two button actions that send it.
#pragma once

#include <cstdint>

#include "gumps/gump.h"

// 280 x 100 over the framed panel of art family 5100, centred on the game view. Two push buttons (art
// 5050, pressed 5051) at (20, 20) and (20, 60), each with its label at x 60 in bitmap font 1, hue 902.
// Its kind is "DeathMenu gump"; closing every window leaves it. Main thread only.
class CDeathMenuGump : public CGump {
public:
    CDeathMenuGump();

    bool IsGameViewRelative() const override { return true; }
    bool CloseWithAll() const override { return false; }

    static constexpr int32_t kWidth = 280;
    static constexpr int32_t kHeight = 100;
    static constexpr int32_t kPanelArt = 5100;
    static constexpr int32_t kButtonArt = 5050;
    static constexpr int32_t kButtonPressedArt = 5051;
};

/// `OnDeathMenuPlayAsGhost`: the death-menu choice 2 (0x2C) goes to the server and the menu closes.
void OnDeathMenuPlayAsGhost(CGump* window);
/// `OnDeathMenuResurrect`: the death-menu choice 1 goes to the server; the menu stays.
void OnDeathMenuResurrect(CGump* window);
