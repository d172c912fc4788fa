// Roofs, ceilings and the level cut-away: the altitude limits above which the world is not drawn.
#pragma once

#include <cstdint>

// Under a roof or inside a building whatever lies above the player's head is cut away so that the player
// stays visible; below the land (a cave, a cellar) everything above a cut level is. The limits change only
// here: `maxDrawZ` and `roofZ` in `UpdateRoofHeight`, the level cut in `UpdateLevelCut` and
// `ResetLevelCut`, the foliage answers cached on the objects only in the refresh pass of
// `UpdateRoofHeight` (the scan is costly; drawing reads the cache). Each draw item's `IsHidden` reads
// them. Main thread only.

struct CutAwayState {
    /// Objects at or above this altitude are hidden (127: nothing is cut).
    int32_t maxDrawZ = 127;
    /// The roof over or in front of the player.
    int32_t roofZ = 127;
    /// The player is below the land: land and objects above `cutLevel` are hidden.
    bool levelCut = false;
    int32_t cutLevel = 0;
    /// Set while `UpdateRoofHeight` re-evaluates the foliage list.
    bool refreshingFoliage = false;
};
const CutAwayState& GetCutAway();

// Tile flags the cut-away tests.
inline constexpr uint64_t kTileFlagWall = 0x10;
inline constexpr uint64_t kTileFlagHiddenTile = 0x10000;
inline constexpr uint64_t kTileFlagRoof = 0x10000000;
inline constexpr uint64_t kTileFlagMissile = 0x4;

/// Recomputes `maxDrawZ` and `roofZ` around the player (the lowest floor or ceiling more than 14 above
/// it in its cell, and the connected roof in front of it), refreshes the foliage answers and redraws the
/// whole view when a limit changed. Nothing but the reset to 127 while the player is not placed.
void UpdateRoofHeight();
/// The lowest roof altitude of the roof connected to cell (x, y), stepping at most 6 between neighbouring
/// roof pieces, within the 64 x 64 window; z is the lowest found so far and refZ the altitude the last
/// piece had. Uses (and marks) the visited map, which `UpdateRoofHeight` clears first.
int32_t FloodRoof(int32_t z, int32_t x, int32_t y, int32_t refZ);
/// Clears the roof flood's visited map.
void ClearRoofVisitedMap();
/// After the view's cells were loaded: the level cut goes on (at the view centre's z + 16) while the land
/// of the view centre's cell is more than 16 above the centre, and off otherwise; a change redraws.
void UpdateLevelCut();
/// Start-up (the world view state's initialiser): the level cut off.
void ResetLevelCut();
/// Serves tests: every limit back to its start (127, 127, no cut, no refresh).
void ResetCutAwayState();

/// True when cell (cx, cy) holds an item at or above minZ that is not a mobile, a map tile or a piece of a
/// tall figure, is not hidden itself, and is a roof or a surface.
bool CellHasCover(int32_t cx, int32_t cy, int32_t minZ);

/// The foliage group (1-9) of a graphic whose pieces form one tree; 0 for none.
int32_t FoliageGroupOf(int32_t graphic);
