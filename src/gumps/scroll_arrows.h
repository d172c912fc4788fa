// What the scroll bars share: their arrow buttons, made as repeat buttons that tell the bar their id; a
// press on the bar's track handed to the arrow on the thumb's side; and the thumb between the arrows.
#pragma once

#include <cstdint>

class CButtonGump;
class CGump;
class CThumbGump;

/// A repeat button of the art pair attached to the bar; its act calls the bar's `OnCommand` with `command`.
CButtonGump* MakeScrollArrow(CGump* bar, int32_t art, int32_t pressedArt, int command);
/// The arrow a press at `py` on the bar goes to: the up arrow above the thumb's top, else the down arrow.
CButtonGump* ScrollArrowForPress(CButtonGump* up, CButtonGump* down, int32_t thumbTop, int py);
/// A press or a release at a point of the bar, passed to one of its arrows in the arrow's coordinates.
void PassToScrollArrow(CButtonGump* arrow, int px, int py, bool press);
/// After the bar took its new height: the down arrow goes to the bottom, the old thumb (or null) is destroyed
/// and a new thumb of the art is attached on the track between the arrows. Returns the new thumb.
CThumbGump* RebuildScrollThumb(CGump* bar, CButtonGump* up, CButtonGump* down, CThumbGump* oldThumb, int32_t thumbArt);
/// The thumb (or null) at `value` of `range`; a range of 0 counts as 1.
void SetScrollThumbPosition(CThumbGump* thumb, int32_t value, int32_t range);
