// The arrow buttons that the scroll bars share: made as repeat buttons that tell the bar their id, and a
// press on the bar's track handed to the arrow on the thumb's side.
#pragma once

#include <cstdint>

class CButtonGump;
class CGump;

/// A repeat button of the art pair attached to the bar; its act calls the bar's `OnCommand` with `command`.
CButtonGump* MakeScrollArrow(CGump* bar, int32_t art, int32_t pressedArt, int command);
/// The arrow a press at `py` on the bar goes to: the up arrow above the thumb's top, else the down arrow.
CButtonGump* ScrollArrowForPress(CButtonGump* up, CButtonGump* down, int32_t thumbTop, int py);
/// A press or a release at a point of the bar, passed to one of its arrows in the arrow's coordinates.
void PassToScrollArrow(CButtonGump* arrow, int px, int py, bool press);
