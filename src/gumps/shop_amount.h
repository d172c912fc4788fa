// Two small helpers of the shop and bill windows: the check that a typed amount is a plain whole number,
// and the row bar drawn from three gump arts (left cap, repeated middle, right cap).
#pragma once

#include <cstdint>
#include <string_view>

#include "render/gump_rect.h"

/// True when the text is exactly a non-zero whole number in its plain decimal form: an optional "-", then
/// digits without a leading zero ("12", "-7"). Zero, "-0", leading zeros, a "+", blanks, trailing letters
/// and numbers beyond the 32-bit range are refused.
bool IsDecimalText(std::string_view text);

/// Draws the bar whose pieces are arts `art` (left cap), `art` + 1 (middle) and `art` + 2 (right cap) into
/// a 16-bit surface of rows of `surfaceWidth` pixels, over the span clip.right - clip.left + 1: the left cap
/// at (x, y), middles from the cap's width on while they start inside the span, then the right cap ending
/// at x + span, drawn last over the rest. Every piece skips transparent pixels and is cut to the clip
/// rectangle and the surface. Nothing is drawn when any piece has no width. Main thread only.
void DrawHorizontalBar3(int x, int y, int32_t art, uint16_t* pixels, int surfaceWidth, int surfaceHeight,
                        const GumpRect& clip);
