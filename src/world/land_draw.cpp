// Drawing of land tiles: flat diamonds, and stretched tiles' lights, triangle split and textured triangles.
#include "world/land_draw.h"

#include <algorithm>
#include <cmath>

#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "render/frame_drawing.h"
#include "render/land.h"
#include "world/cut_away.h"
#include "world/facet_map.h"
#include "world/land_tile.h"
#include "world/object_draw.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"

namespace {

/// Land graphic 2 is never drawn.
constexpr int32_t kHiddenLandGraphic = 2;
constexpr int32_t kLastTexture = 0x3FFF;
constexpr double kNormalLength = 256.0;
/// A left corner this far above three equal corners shifts the second triangle's top vertex.
constexpr int32_t kSteepLeftRise = 20;

LandNormal Cross(const LandNormal& a, const LandNormal& b, const LandNormal& c) {
    const LandNormal u{b.x - a.x, b.y - a.y, b.z - a.z};
    const LandNormal v{c.x - a.x, c.y - a.y, c.z - a.z};
    return LandNormal{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}

LandNormal Average(const LandNormal& a, const LandNormal& b) {
    return LandNormal{(a.x + b.x) >> 1, (a.y + b.y) >> 1, (a.z + b.z) >> 1};
}

bool IsPlayerGhost() { return g_player != nullptr && g_player->IsGhost(); }

}  // namespace

LandNormal ComputeTileNormal(const int8_t corners[4]) {
    // The corners as points: a tile's own place cancels out of every difference.
    const LandNormal top{0, 0, 4 * corners[0]};
    const LandNormal right{22, 22, 4 * corners[1]};
    const LandNormal bottom{0, 44, 4 * corners[2]};
    const LandNormal left{-22, 22, 4 * corners[3]};
    if (!IsSteepByteDelta(corners[0], corners[1], corners[2], corners[3]))
        return Average(Cross(top, right, left), Cross(right, bottom, left));
    return Average(Cross(top, right, bottom), Cross(top, bottom, left));
}

void ComputeCornerLights(const int8_t neighbourCorners[9][4], int32_t lights[4]) {
    LandNormal faces[9];
    for (int i = 0; i < 9; ++i)
        faces[i] = ComputeTileNormal(neighbourCorners[i]);
    // The four tiles that share each corner: top, right, bottom, left.
    static constexpr int kSharing[4][4] = {{0, 1, 3, 4}, {1, 2, 4, 5}, {4, 5, 7, 8}, {3, 4, 6, 7}};
    for (int corner = 0; corner < 4; ++corner) {
        LandNormal sum;
        for (int tile : kSharing[corner]) {
            sum.x += faces[tile].x;
            sum.y += faces[tile].y;
            sum.z += faces[tile].z;
        }
        sum = LandNormal{sum.x >> 2, sum.y >> 2, sum.z >> 2};
        const double length = std::sqrt(static_cast<double>(sum.x * sum.x + sum.y * sum.y + sum.z * sum.z));
        const double scale = length > 0.0 ? kNormalLength / length : 0.0;
        const auto nx = static_cast<int64_t>(static_cast<double>(sum.x) * scale);
        const auto ny = static_cast<int64_t>(static_cast<double>(sum.y) * scale);
        const auto nz = static_cast<int64_t>(static_cast<double>(sum.z) * scale);
        const int64_t light = (nx * 100 + ny * -30 + nz * 23) / 1000;
        lights[corner] = static_cast<int32_t>(light < 0 ? 0 : light > 15 ? 15 : light);
    }
}

void ComputeTriangleSplit(const int8_t corners[4], int32_t triangleA[3], int32_t triangleB[3],
                          int32_t* highCornerA, int32_t* highCornerB) {
    const int32_t c[4] = {corners[0], corners[1], corners[2], corners[3]};
    int32_t highA = c[0] < c[1] ? 1 : 0;
    int32_t highB = c[2] < c[3] ? 3 : 2;
    if (IsSteepByteDelta(corners[0], corners[1], corners[2], corners[3])) {
        const int32_t a[3] = {0, 1, 2};
        const int32_t b[3] = {2, 3, 0};
        std::copy(a, a + 3, triangleA);
        std::copy(b, b + 3, triangleB);
        if (c[highA] < c[2]) highA = 2;
        if (c[highB] < c[0]) highB = 0;
    } else {
        const int32_t a[3] = {0, 1, 3};
        const int32_t b[3] = {1, 2, 3};
        std::copy(a, a + 3, triangleA);
        std::copy(b, b + 3, triangleB);
        if (c[highA] < c[3]) highA = 3;
        if (c[highB] < c[1]) highB = 1;
    }
    *highCornerA = highA;
    *highCornerB = highB;
}

void InitStretchedLand(CStretchedLandObj& tile, int32_t dataX, int32_t dataY) {
    // 2.-4. The corner lights from the corner heights of the tile and its eight neighbours.
    int8_t neighbours[9][4];
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const int8_t* corners = GetLandCorners(dataX - 1 + column, dataY - 1 + row);
            std::copy(corners, corners + 4, neighbours[row * 3 + column]);
        }
    }
    ComputeCornerLights(neighbours, tile.cornerLight);
    // 5. How the square splits into two triangles, and each triangle's highest corner.
    ComputeTriangleSplit(tile.corners, tile.triangleA, tile.triangleB, &tile.highCornerA, &tile.highCornerB);
}

void CLandTileObj::Draw(const ClipRect& clip) {
    uint32_t aliased = graphic;
    const int32_t shown = LookupArtAlias(graphic, &aliased) ? static_cast<int32_t>(aliased) : graphic;
    if (shown == kHiddenLandGraphic) return;
    const int32_t left = screenRect.left - ViewCorner.x;
    const int32_t top = screenRect.top - ViewCorner.y;
    if (IsPlayerGhost() || IsOutOfUpdateRange(*this))
        DrawLandTileRemapped(shown, left, top, clip);
    else
        DrawLandTile(shown, left, top, clip);
}

void CStretchedLandObj::Draw(const ClipRect& clip) {
    // 1. Nothing for a tile facing away or a hidden land graphic.
    if (facesAway != 0) return;
    int32_t shown = graphic;
    LookupTextureAlias(graphic, &shown);
    if (shown == kHiddenLandGraphic) return;
    // 2. The land's texture record.
    const int32_t texture = GetLandTileRecord(shown).texture;
    if (texture < 1 || texture > kLastTexture) return;
    int32_t length = 0;
    uint32_t extra = 0;
    const uint8_t* image = ReadIndexedRecord(kTextureIndexRow, kTextureDataRow, texture, &length, &extra);
    if (image == nullptr || length <= 0) return;
    // 3. The four corners on screen, each raised by its height, with its light.
    const int32_t x0 = screenRect.left - ViewCorner.x;
    const int32_t t = sortRow * 22 - ViewCorner.y;
    TriangleVertex vertices[4] = {
        {x0 + 22, t - 4 * corners[0] - 1, 1, cornerLight[0]},
        {x0 + 46, t - 4 * corners[1] + 22, 2, cornerLight[1]},
        {x0 + 23, t - 4 * corners[2] + 45, 3, cornerLight[2]},
        {x0, t - 4 * corners[3] + 22, 4, cornerLight[3]},
    };
    // 4. A triangle drawn textured, grey for a ghost or out of the update range.
    const bool greyed = IsPlayerGhost() || IsOutOfUpdateRange(*this);
    const auto triangle = [&](const int32_t indices[3], bool shiftTop) {
        TriangleVertex three[3];
        for (int i = 0; i < 3; ++i) {
            three[i] = vertices[indices[i] & 3];
            if (shiftTop && (indices[i] & 3) == 0) ++three[i].x;
        }
        DrawTexturedTriangle(image, length, three, clip, greyed);
    };
    // 5. Both triangles; with the roof cut, only those whose highest corner lies under the cut.
    const CutAwayState& cut = GetCutAway();
    if (!cut.levelCut) {
        const bool steepLeft =
            corners[0] == corners[1] && corners[1] == corners[2] && corners[3] > corners[0] + kSteepLeftRise;
        triangle(triangleA, false);
        triangle(triangleB, steepLeft);
        return;
    }
    if (corners[highCornerA & 3] <= cut.cutLevel) triangle(triangleA, false);
    if (corners[highCornerB & 3] <= cut.cutLevel) triangle(triangleB, false);
}
