// The current facet's map: its size and wrap, its map and statics blocks, land heights, distances and
// lines of sight.
#pragma once

#include <cstdint>

// A facet's map file holds 8 x 8-tile blocks of {u16 land graphic, s8 altitude} cells (a 4-byte header,
// then 64 cells in row order); the block of tile (x, y) is (x >> 3) x blocksHigh + (y >> 3). Its statics
// files hold, for each block, records of 7 bytes {u16 graphic, s8 x, s8 y, s8 z, u16 hue}. Tiles with x
// below the wrap width wrap around the facet; the strip from the wrap width to the map width does not.
// Blocks are read through the data-file rows of the current facet (the facet table); a block that is
// missing reads as land graphic 0x8001 at altitude 0. Main thread only.

/// A tile position.
struct TilePoint {
    int32_t x = 0;
    int32_t y = 0;
};

/// The current facet's map state.
struct MapState {
    int32_t currentFacet = 0;
    int32_t mapWidth = 0;
    int32_t mapHeight = 0;
    int32_t blocksWide = 0;
    int32_t blocksHigh = 0;
    int32_t wrapWidth = 0;
    int32_t wrapHeight = 0;
};
const MapState& GetMapState();

inline constexpr uint16_t kMissingLandGraphic = 0x8001;
inline constexpr int kMapBlockBytes = 196;
inline constexpr int kMapBlockHeaderBytes = 4;
inline constexpr int kMapStaticRecordBytes = 7;

/// Start-up: the view centre at (0, 0, 0), the map size of facet 0, no statics loaded.
void InitMapState();
/// The frame's name for the start-up step.
void InitFacetView();
/// Takes the facet's sizes from the facet table and empties the grid and the statics record; then resets
/// walking and reloads the world. Nothing happens (0) when the facet is already current, and nothing but a
/// log line (0) for a facet outside 0-5 (`StoreCurrentFacet` refuses it). 1 when the facet changed.
int32_t SetCurrentFacet(int32_t facet);

/// The 196 bytes of a block of the current facet's map file, or null (outside the facet, or missing).
const uint8_t* GetMapBlock(int32_t blockIndex);
/// The statics of a block of the current facet and their length in bytes, or null.
const uint8_t* GetStaticsBlock(int32_t blockIndex, int32_t* length, uint32_t* extra);

/// The land graphic at a position after the season's substitution; 0x8001 outside the facet or for a
/// missing block.
uint16_t GetLandGraphicAt(int32_t x, int32_t y);
/// The altitude at a position brought into the facet by one addition or subtraction of its size; 0 for a
/// missing block and for a position further out. While the map-block check is on it checks the block
/// first.
int32_t GetLandZ(int32_t x, int32_t y);
/// The corner altitudes of tile (x, y) - top (x, y), right (x + 1, y), bottom (x + 1, y + 1), left (x, y + 1)
/// - in a shared buffer that the next call overwrites; all 0 for a tile outside the facet.
const int8_t* GetLandCorners(int32_t x, int32_t y);
/// True when every tile of the 4 x 4 square from (x - 1, y - 1) to (x + 2, y + 2) that has a block lies
/// at altitude z; true at once when one of them lies outside the facet.
bool IsFlatAround(int32_t x, int32_t y, int32_t z);
/// The direction in which the tile slopes by more than the threshold (0 none; see the rules in the
/// source) and its roughness abs(B - A) + abs(L - R). The client never calls it: the overview map, the one
/// window that shades by slope, classes the heights it has already read under its own wrap rule.
int32_t GetLandSlopeDirection(int32_t x, int32_t y, int32_t threshold, int32_t* roughness);

/// Tile distance with the facet's wrap: 9999 when one point lies in the wrapping region and the other
/// not; else the larger of the x and y distances, each taken the short way round in the wrapping region.
int32_t WorldTileDistance(TilePoint a, TilePoint b);
int32_t WorldTileDistance(TilePoint a, int32_t x, int32_t y);
/// Walks the line between two tiles in 16.16 fixed point (altitude too) and asks, at every step between
/// the ends, for the ground object covering that point: false when its tile flags share a bit with the
/// mask. True when the points coincide or nothing blocks.
bool IsLineClear(TilePoint from, int32_t fromZ, TilePoint to, int32_t toZ, uint64_t flagMask);

// ---- Map-block check ----

/// Switches the check on (packet 0xC6); nothing switches it off.
void EnableMapBlockCheck();
/// Serves tests: whether the check is on.
bool IsMapBlockCheckEnabled();
/// Checks a block once for the life of the program: the MD5 digest of its 196 bytes against the expected
/// nibble of the block number; a mismatch sends the map-block report 0xC5. Run by `GetLandZ`.
void CheckMapBlock(int32_t blockIndex, const uint8_t* block);
/// Serves tests: forgets the blocks checked and switches the check off.
void ResetMapBlockCheck();
