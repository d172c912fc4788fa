// Frame drawing: the world view's dirty rectangles, the ring scroll, the world pass and the screen effects.
#pragma once

#include <cstdint>

#include "render/art.h"

class CDrawItem;

// The world view is not redrawn every frame. What changed is listed as dirty rectangles in view
// coordinates (0, 0 at the game view's top-left pixel; right and bottom exclusive), and each frame redraws
// only those, object by object, then lights them. The view lives in the back buffer's ring (see
// back_buffer.h): view pixel (x, y) is linear index (V + y W + x) mod N with V = `WorldViewStart`, so a
// scroll moves V and redraws the strips that come into view instead of moving pixels. Listed rectangles
// never overlap and never straddle the ring's wrap point, so each is drawn through one pointer.
//
// A full-view screen effect (fades and flashes) takes the place of the world drawing for a number of
// frames; while it runs, dirty rectangles and invalidations are ignored, and its end redraws everything.
// Main thread only.

// ---- Coordinates ----

/// A world-pixel position.
struct WorldPoint {
    int32_t x = 0;
    int32_t y = 0;
};

/// The view corner (X0, Y0): the world pixel at the game view's top-left corner. The walking code moves
/// it with the player; view pixel = world pixel - (X0, Y0).
extern WorldPoint ViewCorner;

/// K, the current facet's width in tiles: a tile (tx, ty, z) has its anchor at world pixel
/// ((K + tx - ty) x 22, (tx + ty) x 22 - z x 4). The facet view sets it.
extern int32_t FacetExtent;

/// Where tile (tx, ty) lies in the view: x = (K + tx - ty) x 22 - X0, y = (tx + ty) x 22 - Y0 + 20.
void TileToViewPoint(int32_t tx, int32_t ty, int32_t* x, int32_t* y);

/// True when abs(y0 - y1) >= abs(x0 - x1), the differences taken in full integers. The world's stretched
/// land tiles ask it of their corners (top, right, bottom, left): true, and the top-bottom diagonal is the
/// flatter one, which gives the tile's top and its triangle split.
bool IsSteepByteDelta(int8_t x0, int8_t y0, int8_t x1, int8_t y1);

// ---- The dirty-rectangle list ----

/// The list's slots, and the count at which a further rectangle turns into one whole-view redraw (the
/// larger limit holds only while a placement preview is being taken away).
inline constexpr int kDirtyRectSlots = 1024;
inline constexpr int kDirtyRectLimit = 256;

/// Lists an area of the game view for redrawing: clipped to the view, cut at the ring's wrap, and added
/// around the rectangles already listed so that none overlap. Ignored while the whole view is listed or a
/// screen effect runs. When the list is full the whole view is invalidated instead.
void AddDirtyRect(const ClipRect& rect);

/// Moves the view content by (dx, dy) pixels (positive dx: the image moves right): the ring pixels that
/// leave the view are cleared, the ring start moves, listed rectangles move with the content, and the
/// strips that come into view are listed. Nothing is moved pixel by pixel.
void ScrollWorldView(int32_t dx, int32_t dy);

/// Lists the whole view as one rectangle, puts the ring start back to 0 and clears the back buffer.
/// Nothing while the view is already invalidated, while a screen effect runs, or without a back buffer.
void InvalidateWorldView();
/// Forgets that the whole view is listed (a rebuilt back buffer is invalidated afresh).
void ClearViewInvalidatedFlag();
/// Removes the backdrop and clears the view-invalidated flag, then `InvalidateWorldView` (the in-world
/// windows closed: the world is drawn afresh).
void ResetWorldView();

/// Shows a gump-art picture in place of the world: stored, then the view invalidated, which draws it over
/// the cleared back buffer. While a backdrop is set the dirty rectangles draw nothing, so the picture stays
/// until `ResetWorldView` removes it. A picture of width 0 (a missing record) leaves the view black.
/// The client never calls it: the world view never shows a picture in place of the world.
void SetViewBackdrop(int32_t gumpNumber);

/// True while the whole view is listed as one rectangle (cleared when the list is drawn), and the listed
/// rectangles in list order. Serves tests: the list is read only by the frame's own pass.
bool IsWorldViewInvalidated();
int GetDirtyRectCount();
ClipRect GetDirtyRect(int index);

// ---- Drawing ----

// What the world pass asks of the world model (its objects, its placement preview, its pick) goes through
// render/render_boundary.h: the world lies above the renderer.

/// The pick of the world (`RenderBoundary::pickAtViewPoint`); null while the world has not claimed it.
CDrawItem* PickWorldItemAtViewPoint(int32_t viewX, int32_t viewY, bool noMapTiles, bool rectOnly);

/// Draws and presents one frame: nothing without a game connection object; otherwise one step of a
/// running screen effect or the listed rectangles, then the gump pass over the whole screen.
void DrawFrame();
/// Redraws every listed rectangle in list order and empties the list.
void DrawWorldDirtyRects();
/// Redraws one rectangle that lies on one side of the ring's wrap: world objects, then lighting.
void RedrawDirtyRect(const ClipRect& rect);

// ---- Screen effects ----

/// Screen effect kinds: 0 fade to dark (the death screen), 1 fade to bright, 2 flash, 3 bright then dark.
inline constexpr int kScreenEffectKinds = 4;

/// Starts a screen effect from step 0. With the reply flag (the death screen) the fade shows
/// "You are dead." half way and tells the server when it ends.
void StartScreenEffect(int32_t kind, bool replyFlag);
/// The death screen: the fade to dark with the reply flag.
void StartDeathScreenEffect();
bool IsScreenEffectActive();
/// One step of the running effect over the whole view (`DrawFrame` runs it instead of the world pass).
void ScreenEffectStep();

/// Per-pixel tints of the screen effects, on the back buffer's stored format (555, or 565 while the
/// 565 flag is on, green then taken from bits 6-10): each non-zero channel lowered by 1; each channel
/// below 31 raised by 1; each channel below 31 raised by 8, at most 31.
void DarkenSpan(uint16_t* pixels, int count);
void BrightenSpan(uint16_t* pixels, int count);
void FlashSpan(uint16_t* pixels, int count);
