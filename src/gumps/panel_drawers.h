// Panel and frame drawers: gump art painted into a surface - the nine-piece framed panel with its random
// decorations, the same frame inside a rectangle, tiling, the three-piece strip and the highlight bar.
#pragma once

#include <cstdint>

struct GumpSurface;

// A frame's nine pieces are arts base+0 to base+8: top-left, top edge, top-right, left edge, centre, right
// edge, bottom-left, bottom edge, bottom-right, all drawn with the transparent copy. The decorations are
// four optional pairs of arts (top base+11/12, bottom base+17/18, left base+13/14, right base+15/16), each
// pair at two random positions along its edge (`RandomBelow`), drawn opaque.
//
// Every drawer keeps to the surface it paints, and every tiling loop leaves out an art of zero width or
// height (it would step forever); server gumps name art bases, so a missing art is an everyday case.
// Main thread only.

/// The frame filling the whole surface; arts 2053, 2054 and 30584 are single images drawn at (0, 0).
void DrawFramedPanel(int32_t base, GumpSurface& surface, bool noDecorations);
/// The frame inside the rectangle (x, y, x + width, y + height).
void DrawResizePic(int x, int y, int width, int height, int32_t base, GumpSurface& surface, bool noDecorations);
/// Repeats the art from (0, 0) over the surface; copies that cross the right or bottom edge are cut.
void TileArtOverSurface(int32_t art, GumpSurface& surface);
/// Repeats the art over the rectangle.
void FillRectWithArt(int32_t art, GumpSurface& surface, int x, int y, int width, int height);
/// Repeats the art from (x, y) over the rectangle cut to the surface; with `stipple` every second pixel.
void DrawArtClipped(int x, int y, int width, int height, int32_t art, GumpSurface& surface, bool stipple);
/// Left cap base, middle base+1 repeated, right cap base+2 across the surface's width; nothing unless all
/// three have a size.
void DrawArtStrip(int32_t base, GumpSurface& surface);
/// Lightens a bar half way to white: under the left end's shape (base at x, y), over the middle run and
/// under the right end's shape (base+1, one pixel before the middle's end).
void DrawHighlightBar(int x, int y, int width, int32_t base, GumpSurface& surface);
/// A vertical strip centred across the surface: the top art `base` with its top at `top`, the bottom art
/// (base + pieces + 1) ending `bottomGap` rows above the surface's bottom, and the middle arts base+1 ..
/// base+pieces repeated in turn between them, the last copy cut at the bottom art. A middle art of no height
/// ends the repetition (it would never advance).
void DrawVerticalTiledArt(int32_t base, int pieces, GumpSurface& surface, int top, int bottomGap);
/// Where tiling from `start` in steps of `step` reaches `edge`: the first copy that covers it, or `start`
/// itself when that lies at or past the edge. Tiling loops begin there, so that a start far outside the
/// clip costs no steps.
int64_t FirstTileReaching(int64_t start, int64_t edge, int step);
