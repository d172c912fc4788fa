// Tests of the land drawers: the flat diamond's row table and clipping, and the textured triangle fillers.
#include "render/land.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "render/display_tables.h"
#include "render/shade_table.h"

namespace {

constexpr uint16_t kBackground = 0x0001;

/// A target of w x h pixels filled with the background, made the draw target.
struct Target {
    Target(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, kBackground) {
        SetDrawTarget(pixels.data(), w);
    }
    uint16_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    int width;
    int height;
    std::vector<uint16_t> pixels;
};

/// A land record whose pixel i holds i + 2 (never 0 or the background).
std::vector<uint8_t> NumberedLandRecord() {
    std::vector<uint8_t> record(kLandRecordPixels * 2);
    for (int i = 0; i < kLandRecordPixels; ++i) {
        const auto pixel = static_cast<uint16_t>(i + 2);
        std::memcpy(record.data() + i * 2, &pixel, 2);
    }
    return record;
}

TEST(LandTileRows, RowsFollowTheRecordLayout) {
    const struct {
        int row, start, width, offset;
    } cases[] = {{0, 21, 2, 0},    {1, 20, 4, 2},     {21, 0, 44, 462}, {22, 1, 42, 506},
                 {23, 2, 40, 550}, {42, 21, 2, 1006}, {43, 0, 0, 1010}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const LandTileRow& row = LandTileRows[static_cast<size_t>(c.row)];
        EXPECT_EQ(row.start, c.start);
        EXPECT_EQ(row.width, c.width);
        EXPECT_EQ(row.end, c.start + c.width);
        EXPECT_EQ(row.offset, c.offset);
    }
}

TEST(DrawLandRecord, CopiesTheDiamondRowByRowInsideTheClip) {
    const std::vector<uint8_t> record = NumberedLandRecord();
    Target target(50, 50);
    DrawLandRecord(record.data(), 2, 3, {0, 0, 50, 50}, false);
    EXPECT_EQ(target.At(2 + 21, 3), 2);  // row 0: record pixel 0 at column 21
    EXPECT_EQ(target.At(2 + 20, 3), kBackground);
    EXPECT_EQ(target.At(2 + 1, 3 + 22), 506 + 2);   // row 22 starts at column 1 with pixel 506
    EXPECT_EQ(target.At(2 + 42, 3 + 22), 547 + 2);  // 42 wide
    EXPECT_EQ(target.At(2 + 0, 3 + 22), kBackground);
    EXPECT_EQ(target.At(2 + 43, 3 + 22), kBackground);
    EXPECT_EQ(target.At(2 + 21, 3 + 42), 1006 + 2);  // row 42: 2 wide at column 21
    EXPECT_EQ(target.At(2 + 22, 3 + 42), 1007 + 2);
    for (int x = 0; x < 50; ++x)
        EXPECT_EQ(target.At(x, 3 + 43), kBackground) << "row 43 is never drawn";

    // Clipped to the left half: columns 0-21 only; clipped at the top and bottom: only rows inside.
    Target half(50, 50);
    DrawLandRecord(record.data(), 0, 0, {0, 10, 22, 30}, false);
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 50; ++x) {
            const bool inside =
                x < 22 && y >= 10 && y < 30 && x >= LandTileRows[static_cast<size_t>(y)].start;
            EXPECT_EQ(half.At(x, y) != kBackground, inside) << x << "," << y;
        }
    }

    BuildGreyTable();
    Target grey(50, 50);
    DrawLandRecord(record.data(), 0, 0, {0, 0, 50, 50}, true);
    EXPECT_EQ(grey.At(21, 0), GreyTable[2]);
    EXPECT_EQ(grey.At(1, 22), GreyTable[508]);
}

/// The flat drawer's first form, kept as the reference: each drawn row's columns worked out and copied.
void ReferenceLandDiamond(const uint8_t* record, int32_t x, int32_t y, const ClipRect& clip, bool greyed,
                          uint16_t* bits, int pitch) {
    const int32_t c0 = std::max(clip.left - x, 0);
    const int32_t c1 = std::min(clip.right - x, kLandTileSize);
    const int32_t r0 = std::max(clip.top - y, 0);
    const int32_t r1 = std::min(clip.bottom - y, kLandTileSize - 1);
    for (int32_t k = r0; k < r1; ++k) {
        const LandTileRow& row = LandTileRows[static_cast<size_t>(k)];
        const int32_t from = std::max(row.start, c0);
        const int32_t to = std::min(row.end, c1);
        for (int32_t column = from; column < to; ++column) {
            uint16_t pixel;
            std::memcpy(&pixel, record + static_cast<size_t>(row.offset + column - row.start) * 2, 2);
            bits[static_cast<ptrdiff_t>(y + k) * pitch + x + column] =
                greyed ? GreyTable[pixel & 0x7FFF] : pixel;
        }
    }
}

TEST(DrawLandRecord, MatchesTheRowByRowFormAtEveryClipEdgeAndPosition) {
    BuildGreyTable();
    std::mt19937 random(31);
    std::vector<uint8_t> record(kLandRecordPixels * 2);
    for (uint8_t& byte : record)
        byte = static_cast<uint8_t>(random());
    constexpr int kSide = 64;
    std::vector<uint16_t> background(kSide * kSide);
    for (uint16_t& pixel : background)
        pixel = static_cast<uint16_t>(random());
    // The tile whole inside the target under a clip cut at every row and column of it, and the tile at every
    // position across the edges of a clip that is the whole target.
    struct Draw {
        int32_t x, y;
        ClipRect clip;
    };
    std::vector<Draw> draws;
    for (int32_t edge = 0; edge <= kSide; ++edge) {
        draws.push_back({10, 10, {edge, 0, kSide, kSide}});
        draws.push_back({10, 10, {0, 0, edge, kSide}});
        draws.push_back({10, 10, {0, edge, kSide, kSide}});
        draws.push_back({10, 10, {0, 0, kSide, edge}});
    }
    for (int32_t at = -kLandTileSize; at <= kSide; at += 3) {
        draws.push_back({at, 10, {0, 0, kSide, kSide}});
        draws.push_back({10, at, {0, 0, kSide, kSide}});
        draws.push_back({at, at / 2, {0, 0, kSide, kSide}});
    }
    for (const bool greyed : {false, true}) {
        for (const Draw& draw : draws) {
            std::vector<uint16_t> expected = background;
            ReferenceLandDiamond(record.data(), draw.x, draw.y, draw.clip, greyed, expected.data(), kSide);
            std::vector<uint16_t> actual = background;
            SetDrawTarget(actual.data(), kSide);
            DrawLandRecord(record.data(), draw.x, draw.y, draw.clip, greyed);
            SetDrawTarget(nullptr, 0);
            ASSERT_EQ(expected, actual)
                << "at " << draw.x << "," << draw.y << " clip " << draw.clip.left << "," << draw.clip.top
                << "-" << draw.clip.right << "," << draw.clip.bottom << (greyed ? " greyed" : "");
        }
    }
}

std::vector<uint16_t> Texture(int sizeClass, uint16_t texel) {
    return std::vector<uint16_t>(static_cast<size_t>(64 << sizeClass) * (64 << sizeClass), texel);
}

TEST(DrawTexturedTriangle, ShadesTexelsAndTreatsTheRightEndAsTheFillerSays) {
    BuildGreyTable();
    const std::vector<uint16_t> white = Texture(0, 0x7FFF);
    // A flat-topped triangle of rows 0-4, light 5 at every corner.
    const TriangleVertex v[3] = {{0, 0, 1, 5}, {8, 0, 2, 5}, {0, 4, 4, 5}};
    Target colour(12, 8);
    DrawTexturedTriangle(white.data(), 0, v, {0, 0, 12, 8});
    EXPECT_EQ(colour.At(0, 0), 0x6B5A);
    EXPECT_EQ(colour.At(7, 0), 0x6B5A);
    EXPECT_EQ(colour.At(8, 0), kBackground) << "the colour filler stops before the right end";
    EXPECT_EQ(colour.At(0, 4), kBackground) << "a one-pixel bottom row has no pixel before its end";

    Target grey(12, 8);
    DrawTexturedTriangleGrey(white.data(), 0, v, {0, 0, 12, 8});
    const uint16_t expected = ShadeColor(GreyTable[0x7FFF], 5);
    EXPECT_EQ(grey.At(8, 0), expected) << "the grey filler includes the right end";
    EXPECT_EQ(grey.At(0, 4), expected);
    EXPECT_EQ(grey.At(1, 4), kBackground);

    // Three vertices on one row fill that row; the clip's columns and rows are kept.
    Target line(12, 4);
    const TriangleVertex flat[3] = {{6, 2, 1, 0}, {1, 2, 2, 0}, {9, 2, 3, 0}};
    DrawTexturedTriangleGrey(white.data(), 0, flat, {3, 0, 12, 4});
    for (int x = 0; x < 12; ++x)
        EXPECT_EQ(line.At(x, 2) != kBackground, x >= 3 && x <= 9) << x;
    DrawTexturedTriangleGrey(white.data(), 0, flat, {0, 0, 12, 2});
    EXPECT_EQ(line.At(1, 2), kBackground);
}

// The flat-topped triangle (0, 0), (8, 0), (0, 4): row r runs from column 0 to column 8 - 2r.
constexpr TriangleVertex kFlatTop[3] = {{0, 0, 1, 5}, {8, 0, 2, 5}, {0, 4, 4, 5}};

/// The target as rows of '#' (the expected pixel) and '.' (the background); any other pixel shows as '?'.
std::vector<std::string> Picture(const Target& target, uint16_t expected) {
    std::vector<std::string> rows;
    for (int y = 0; y < target.height; ++y) {
        std::string row;
        for (int x = 0; x < target.width; ++x)
            row += target.At(x, y) == expected ? '#' : target.At(x, y) == kBackground ? '.' : '?';
        rows.push_back(row);
    }
    return rows;
}

TEST(DrawTexturedTriangle, InclusiveFillerKeepsTheRightEndAndTheClipsColumns) {
    const std::vector<uint16_t> white = Texture(0, 0x7FFF);
    // White at light 5: each channel 31 x 27 / 32 = 26.
    constexpr uint16_t kLit = 26 << 10 | 26 << 5 | 26;
    const struct {
        const char* what;
        ClipRect clip;
        std::vector<std::string> picture;
    } cases[] = {
        {"unclipped: every row up to and including its right end",
         {0, 0, 10, 6},
         {"#########.", "#######...", "#####.....", "###.......", "#.........", ".........."}},
        {"columns 2-5 and rows 1-3",
         {2, 1, 6, 4},
         {"..........", "..####....", "..###.....", "..#.......", "..........", ".........."}},
        {"a clip left of the triangle", {-5, 0, 0, 6}, std::vector<std::string>(6, "..........")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Target target(10, 6);
        DrawTexturedTriangleInclusive(white.data(), 0, kFlatTop, c.clip);
        EXPECT_EQ(Picture(target, kLit), c.picture);
    }
}

TEST(DrawTexturedTriangle, LitGreyFillerShadesFullWhiteByLightAlone) {
    // The top row runs from light 0 at column 0 to light 16 at column 8: nine pixels, so the light steps
    // by 16 x 4096 x (4096 / 9) / 4096 = 7280 per pixel and pixel n takes shade row n x 7280 / 4096:
    // 0, 1, 3, 5, 7, 8, 10, 12. Row d turns 31 into 31 x (32 - d) / 32 in each channel.
    auto grey = [](int v) { return static_cast<uint16_t>(v << 10 | v << 5 | v); };
    const uint16_t rowZero[8] = {grey(31), grey(30), grey(28), grey(26),
                                 grey(24), grey(23), grey(21), grey(19)};
    const struct {
        const char* what;
        int32_t topLeftLight, topRightLight;
        ClipRect clip;
        int firstColumn;         // of row 0 written
        const uint16_t* expect;  // row 0 from column 0; null: every written pixel is `flat`
        uint16_t flat;
    } cases[] = {
        {"light 0 to 16 along the top row; the right end is left out", 0, 16, {0, 0, 10, 6}, 0, rowZero, 0},
        {"a clip from column 3: the light goes on as if uncut", 0, 16, {3, 0, 10, 6}, 3, rowZero, 0},
        {"negative light is the brightest row", -7, -7, {0, 0, 10, 6}, 0, nullptr, grey(31)},
        {"light past the last row is the darkest", 40, 40, {0, 0, 10, 6}, 0, nullptr, grey(0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TriangleVertex v[3] = {
            {0, 0, 1, c.topLeftLight}, {8, 0, 2, c.topRightLight}, {0, 4, 4, c.topLeftLight}};
        Target target(10, 6);
        DrawLitTriangleGrey(nullptr, 0, v, c.clip);  // the texture is never read
        for (int x = 0; x < 10; ++x) {
            SCOPED_TRACE(x);
            if (x < c.firstColumn || x >= 8) {
                EXPECT_EQ(target.At(x, 0), kBackground);
            } else {
                EXPECT_EQ(target.At(x, 0), c.expect != nullptr ? c.expect[x] : c.flat);
            }
        }
        EXPECT_EQ(target.At(0, 4), kBackground) << "the one-pixel bottom row has no pixel before its end";
        EXPECT_NE(target.At(c.firstColumn, 1), kBackground);
    }
}

TEST(DrawTexturedTriangle, RecordLengthChoosesTheSizeClass) {
    EXPECT_EQ(TextureSizeClass(8192), 0);
    EXPECT_EQ(TextureSizeClass(32768), 1);
    EXPECT_EQ(TextureSizeClass(8190), -1);
    // A 128 x 128 texture: corner 3 reads texel (127, 127), the last one.
    std::vector<uint16_t> texels = Texture(1, 0x0421);
    texels.back() = 0x7C00;
    const TriangleVertex v[3] = {{0, 0, 3, 0}, {0, 0, 3, 0}, {0, 0, 3, 0}};
    Target target(4, 4);
    DrawTexturedTriangle(reinterpret_cast<const uint8_t*>(texels.data()), 32768, v, {0, 0, 4, 4}, true);
    EXPECT_EQ(target.At(0, 0), GreyTable[0x7C00]);
    Target none(4, 4);
    DrawTexturedTriangle(reinterpret_cast<const uint8_t*>(texels.data()), 32766, v, {0, 0, 4, 4}, true);
    EXPECT_EQ(none.At(0, 0), kBackground);
}

// 3 x 3 stretched tiles of a land mesh: grid point (i, j) lies at the tile's screen position raised by its
// height, tile (i, j) has corners top (i, j), right (i + 1, j), bottom (i + 1, j + 1), left (i, j + 1).
struct Mesh {
    static constexpr int kPoints = 4;
    TriangleVertex point[kPoints][kPoints];
    Mesh() {
        const int heights[kPoints][kPoints] = {{0, 3, 1, 2}, {2, 5, 0, 1}, {1, 1, 4, 0}, {3, 0, 2, 2}};
        for (int i = 0; i < kPoints; ++i)
            for (int j = 0; j < kPoints; ++j)
                point[i][j] = {100 + (i - j) * 22 + (i == 2 ? 1 : 0), 30 + (i + j) * 22 - 4 * heights[i][j],
                               0, (i * 3 + j) % 7};
    }
    /// The tile's two triangles, split along one diagonal or the other.
    void Triangles(int i, int j, TriangleVertex out[2][3]) const {
        TriangleVertex top = point[i][j], right = point[i + 1][j], bottom = point[i + 1][j + 1],
                       left = point[i][j + 1];
        top.corner = 1;
        right.corner = 2;
        bottom.corner = 3;
        left.corner = 4;
        if ((i + j) % 2 == 0) {
            out[0][0] = top, out[0][1] = right, out[0][2] = left;
            out[1][0] = right, out[1][1] = bottom, out[1][2] = left;
        } else {
            out[0][0] = top, out[0][1] = right, out[0][2] = bottom;
            out[1][0] = top, out[1][1] = bottom, out[1][2] = left;
        }
    }
};

// Signed distance of p from the line a -> b (positive on one side).
double Side(const TriangleVertex& a, const TriangleVertex& b, double px, double py) {
    const double ex = b.x - a.x;
    const double ey = b.y - a.y;
    return (ex * (py - a.y) - ey * (px - a.x)) / std::hypot(ex, ey);
}

/// True when the point lies in the middle tile's quad, at least `margin` inside each edge.
bool InMiddleQuad(const Mesh& mesh, int px, int py, double margin) {
    const TriangleVertex quad[4] = {mesh.point[1][1], mesh.point[2][1], mesh.point[2][2], mesh.point[1][2]};
    for (int k = 0; k < 4; ++k)
        if (Side(quad[k], quad[(k + 1) % 4], px, py) < margin) return false;
    return true;
}

TEST(DrawTexturedTriangle, MeshOfStretchedTilesLeavesNoGap) {
    const std::vector<uint16_t> white = Texture(0, 0x7FFF);
    const Mesh mesh;
    Target all(200, 200);
    TriangleVertex triangles[2][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            mesh.Triangles(i, j, triangles);
            for (const auto& triangle : triangles)
                DrawTexturedTriangle(white.data(), 0, triangle, {0, 0, 200, 200});
        }
    }
    int inside = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (!InMiddleQuad(mesh, x, y, 0.0)) continue;
            ++inside;
            EXPECT_NE(all.At(x, y), kBackground) << "gap at " << x << "," << y;
        }
    }
    EXPECT_GT(inside, 500);

    // The middle tile's two triangles alone, each in a buffer of its own, cover its inside together.
    mesh.Triangles(1, 1, triangles);
    Target first(200, 200);
    DrawTexturedTriangle(white.data(), 0, triangles[0], {0, 0, 200, 200});
    Target second(200, 200);
    DrawTexturedTriangle(white.data(), 0, triangles[1], {0, 0, 200, 200});
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (!InMiddleQuad(mesh, x, y, 1.0)) continue;
            EXPECT_TRUE(first.At(x, y) != kBackground || second.At(x, y) != kBackground) << x << "," << y;
        }
    }
}

}  // namespace
