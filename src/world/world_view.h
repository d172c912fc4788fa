// The view over the current facet: its centre, the cell grid kept filled around it with land tiles and
// statics, and the view's moves across the facet's wrap seam.
#pragma once

#include <cstdint>

// The 64 x 64 cell grid covers the tiles from (centre - 32) to (centre + 31). Land tiles are loaded for
// every cell within the update range of the centre that lacks one; statics for a window of 7 x 7 blocks
// around it, loaded only when the window moves. Cells that scroll out of the grid are cleared.
//
// In the wrapping region the view may reach past the seam: land and statics there are read from the
// wrapped position and placed at the position asked for, and a move across the seam shifts every placed
// item by the wrap width so that nothing visibly jumps. In the non-wrapping strip tiles outside the strip
// show the void tile 0x244. Main thread only.

inline constexpr uint16_t kVoidLandGraphic = 0x244;
/// The statics window: 7 x 7 blocks.
inline constexpr int kStaticsWindowBlocks = 7;
inline constexpr int kLoadedBlockSlots = kStaticsWindowBlocks * kStaticsWindowBlocks;

int32_t GetViewCentreX();
int32_t GetViewCentreY();
int32_t GetViewCentreZ();

/// Start-up: the values the world keeps for the renderer's view, the view corner (X0, Y0) and the facet
/// extent K, are 0 until a facet and a player position set them, and the level cut is off.
void InitWorldViewState();
/// The view state at start-up: centre (0, 0, 0), no statics loaded (those loaded are released), the range
/// transitions' memory reset.
void ResetViewState();
/// Releases the loaded statics, forgets the statics window, and empties the whole grid.
void ResetMapCaches();
/// The range transitions' memory: the next move refreshes everything (the update range's reset).
void ForgetPreviousViewCentre();

/// Redraws the whole view and, unless x is -1, stores the centre; then, unless x is -1 or the player is not
/// in the world, reloads the view cells and removes every missile.
void SetViewCentre(int32_t x, int32_t y, int32_t z);
/// Moves the centre by (dx, dy), wrapping across the seam in the wrapping region, and stores z; unless the
/// player is not in the world, reloads the view cells and redraws the items whose range state changed.
void MoveView(int32_t dx, int32_t dy, int32_t z);
/// Scrolls the grid to the centre, loads the statics window and the missing land tiles, rebuilds the
/// overview map and updates the cut-away.
void ReloadViewCells();
/// Adds (dx, dy) to the position of every placed item (and of every ground object that is not placed)
/// and files each again, after redrawing the whole view; the record of loaded statics moves with them.
void ShiftAllObjects(int32_t dx, int32_t dy);

/// The map area the server serves on the current facet, in tiles (the login confirmation and the facet
/// change set it).
struct MapArea {
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t width = 0;
    uint16_t height = 0;
};
void SetMapArea(const MapArea& area);
/// Serves tests: the area as the server last gave it (the view keeps it and reads nothing back).
const MapArea& GetMapArea();

/// Counters of the loading work, for tests and benchmarks.
struct ViewLoadStats {
    uint64_t landTilesLoaded = 0;
    uint64_t staticsBlocksLoaded = 0;
    uint64_t staticsWindowMoves = 0;
};
/// Serves tests: the counters so far.
const ViewLoadStats& GetViewLoadStats();
/// Serves tests: the statics window's corner block at the last load (-9999, -9999 for none).
void GetLastStaticsWindow(int32_t* blockX, int32_t* blockY);
