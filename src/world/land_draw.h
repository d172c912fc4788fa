// Drawing of land: flat tiles, and the set-up and drawing of stretched tiles (corner lights, triangles).
#pragma once

#include <cstdint>

#include "world/fwd.h"

// A stretched tile is drawn as two textured triangles between its four corner heights, lit per corner by a
// fixed light direction (100, -30, 23) against the corner's normal, which averages the faces of the four
// tiles that share the corner. Lights and the triangle split are computed once, when the tile is loaded.
// Main thread only.

/// The face normal of a tile from its corners (top, right, bottom, left): the average of the normals of
/// the two triangles of its flatter diagonal, in integers.
struct LandNormal {
    int64_t x = 0;
    int64_t y = 0;
    int64_t z = 0;
};
LandNormal ComputeTileNormal(const int8_t corners[4]);
/// The light levels (0-15) of the corners top, right, bottom and left of the middle tile of a 3 x 3 block
/// of tiles, given row by row (y - 1 to y + 1, then x - 1 to x + 1), each by its four corners.
void ComputeCornerLights(const int8_t neighbourCorners[9][4], int32_t lights[4]);
/// The split and the highest corner of each triangle: along the top-bottom diagonal when
/// abs(c0 - c2) <= abs(c1 - c3), else along the left-right one.
void ComputeTriangleSplit(const int8_t corners[4], int32_t triangleA[3], int32_t triangleB[3],
                          int32_t* highCornerA, int32_t* highCornerB);
/// Steps 2-5 of the set-up: the lights from the map around data position (x, y) and the split.
void InitStretchedLand(CStretchedLandObj& tile, int32_t dataX, int32_t dataY);
