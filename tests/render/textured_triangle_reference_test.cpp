// The textured triangle fillers against their first, per-pixel form (kept here as the reference): the same
// pixels for random triangles, textures and lights, and for every clip edge across each triangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "render/dib.h"
#include "render/display_tables.h"
#include "render/land.h"
#include "render/shade_table.h"

namespace {

// ---- The reference: each pixel worked out from the span's left end with three multiplies and three clamps.

namespace reference {

constexpr int kFixedShift = 12;
constexpr int32_t kFixedOne = 1 << kFixedShift;

constexpr int32_t kCornerUV[2][4][2] = {
    {{0, 0}, {63, 0}, {63, 63}, {0, 63}},
    {{0, 0}, {127, 0}, {127, 127}, {0, 127}},
};

struct FixedVertex {
    int32_t x, y;
    int64_t fx, u, v, light;
};

struct Edge {
    int32_t y0 = 0;
    int64_t x = 0, u = 0, v = 0, light = 0;
    int64_t dx = 0, du = 0, dv = 0, dl = 0;

    Edge(const FixedVertex& top, const FixedVertex& bottom)
        : y0(top.y), x(top.fx), u(top.u), v(top.v), light(top.light) {
        const int32_t rows = bottom.y - top.y;
        if (rows <= 0) return;
        dx = (bottom.fx - top.fx) / rows;
        du = (bottom.u - top.u) / rows;
        dv = (bottom.v - top.v) / rows;
        dl = (bottom.light - top.light) / rows;
    }
    struct At {
        int64_t x, u, v, light;
    };
    At AtRow(int32_t y) const {
        const int64_t n = y - y0;
        return {x + n * dx, u + n * du, v + n * dv, light + n * dl};
    }
};

int64_t FloorFixed(int64_t value) { return value >> kFixedShift; }

enum class Fill { Colour, ColourInclusive, Grey, LitGrey };

void FillSpan(Fill fill, uint16_t* rowBits, const uint16_t* texture, int sizeClass, const Edge::At& left,
              const Edge::At& right, const ClipRect& clip) {
    const int64_t xl = FloorFixed(left.x);
    const int64_t xr = FloorFixed(right.x);
    if (xr < xl) return;
    const int64_t count = xr - xl + 1;
    const int64_t scale = kFixedOne / count;
    const int64_t du = (right.u - left.u) * scale / kFixedOne;
    const int64_t dv = (right.v - left.v) * scale / kFixedOne;
    const int64_t dl = (right.light - left.light) * scale / kFixedOne;
    const bool inclusive = fill == Fill::ColourInclusive || fill == Fill::Grey;
    const int64_t last = inclusive ? xr : xr - 1;
    const int64_t from = std::max<int64_t>(xl, clip.left);
    const int64_t to = std::min<int64_t>(last, clip.right - 1);
    const int32_t size = 64 << sizeClass;
    for (int64_t px = from; px <= to; ++px) {
        const int64_t n = px - xl;
        const auto row = static_cast<int>(std::clamp<int64_t>(FloorFixed(left.light + n * dl), 0, 31));
        const auto& shade = kShadeTable[static_cast<size_t>(row)];
        if (fill == Fill::LitGrey) {
            const int grey = shade[31];
            rowBits[px] = static_cast<uint16_t>(grey << 10 | grey << 5 | grey);
            continue;
        }
        const auto tu = static_cast<int32_t>(std::clamp<int64_t>(FloorFixed(left.u + n * du), 0, size - 1));
        const auto tv = static_cast<int32_t>(std::clamp<int64_t>(FloorFixed(left.v + n * dv), 0, size - 1));
        uint16_t texel = texture[tv * size + tu];
        if (fill == Fill::Grey) texel = GreyTable[texel & 0x7FFF];
        rowBits[px] = static_cast<uint16_t>(shade[(texel >> 10) & 31] << 10 | shade[(texel >> 5) & 31] << 5 |
                                            shade[texel & 31]);
    }
}

void FillTriangle(Fill fill, const uint16_t* texture, int sizeClass, const TriangleVertex vertices[3],
                  const ClipRect& clip) {
    uint16_t* const bits = GetDrawTargetBits();
    const int pitch = GetDrawTargetPitch();
    FixedVertex v[3];
    for (int i = 0; i < 3; ++i) {
        const TriangleVertex& in = vertices[i];
        const auto& uv = kCornerUV[sizeClass][(in.corner - 1) & 3];
        v[i] = {in.x,
                in.y,
                int64_t{in.x} * kFixedOne,
                int64_t{uv[0]} * kFixedOne,
                int64_t{uv[1]} * kFixedOne,
                int64_t{in.light} * kFixedOne};
    }
    std::sort(v, v + 3, [](const FixedVertex& a, const FixedVertex& b) { return a.y < b.y; });
    const FixedVertex& a = v[0];
    const FixedVertex& b = v[1];
    const FixedVertex& c = v[2];
    const int32_t top = std::max(a.y, clip.top);
    const int32_t bottom = std::min(c.y, clip.bottom - 1);
    if (top > bottom) return;
    const int64_t cross = int64_t{c.x - a.x} * (b.y - a.y) - int64_t{c.y - a.y} * (b.x - a.x);
    const bool middleOnLeft = cross > 0;
    const Edge longEdge(a, c);
    const Edge upper(a, b);
    const Edge lower(b, c);
    for (int32_t y = top; y <= bottom; ++y) {
        const Edge::At onLong = longEdge.AtRow(y);
        const Edge::At onShort = y < b.y ? upper.AtRow(y) : lower.AtRow(y);
        Edge::At left = middleOnLeft ? onShort : onLong;
        Edge::At right = middleOnLeft ? onLong : onShort;
        if (a.y == c.y) {
            const auto [lo, hi] = std::minmax_element(
                v, v + 3, [](const FixedVertex& p, const FixedVertex& q) { return p.x < q.x; });
            left = {lo->fx, lo->u, lo->v, lo->light};
            right = {hi->fx, hi->u, hi->v, hi->light};
        }
        FillSpan(fill, bits + static_cast<ptrdiff_t>(y) * pitch, texture, sizeClass, left, right, clip);
    }
}

}  // namespace reference

constexpr int kSide = 96;
constexpr uint16_t kBackground = 0x0001;

using Filler = void (*)(const uint16_t*, int, const TriangleVertex[3], const ClipRect&);

struct FillerCase {
    const char* name;
    Filler filler;
    reference::Fill fill;
};
const FillerCase kFillers[] = {
    {"colour", DrawTexturedTriangle, reference::Fill::Colour},
    {"colour with the right end", DrawTexturedTriangleInclusive, reference::Fill::ColourInclusive},
    {"grey", DrawTexturedTriangleGrey, reference::Fill::Grey},
    {"lit grey", DrawLitTriangleGrey, reference::Fill::LitGrey},
};

/// Every row kernel that the processor runs, each by name.
struct KernelCase {
    const char* name;
    TriangleKernel kernel;
};
std::vector<KernelCase> RunnableKernels() {
    std::vector<KernelCase> kernels;
    for (const KernelCase& k :
         {KernelCase{"packed", TriangleKernel::Packed}, KernelCase{"eights", TriangleKernel::Eights},
          KernelCase{"pixels", TriangleKernel::Pixels}}) {
        if (ProcessorRunsTriangleKernel(k.kernel)) kernels.push_back(k);
    }
    return kernels;
}

/// Both forms over the same target, once for every row kernel the processor runs; true when every pixel
/// matches for all of them. Over a patterned target a pixel written outside its span, or a neighbour that is
/// read and written back changed, shows. The fillers are left with the widest kernel.
bool SameAsReferenceOver(const std::vector<uint16_t>& background, const FillerCase& filler,
                         const std::vector<uint16_t>& texture, int sizeClass,
                         const TriangleVertex triangle[3], const ClipRect& clip) {
    std::vector<uint16_t> expected = background;
    SetDrawTarget(expected.data(), kSide);
    reference::FillTriangle(filler.fill, texture.data(), sizeClass, triangle, clip);
    const std::vector<KernelCase> kernels = RunnableKernels();
    bool same = true;
    for (const KernelCase& kernel : kernels) {
        SetTriangleKernel(kernel.kernel);
        std::vector<uint16_t> actual = background;
        SetDrawTarget(actual.data(), kSide);
        filler.filler(texture.data(), sizeClass, triangle, clip);
        if (expected != actual) {
            ADD_FAILURE() << "the " << kernel.name << " kernel differs";
            same = false;
        }
    }
    SetTriangleKernel(kernels.front().kernel);
    SetDrawTarget(nullptr, 0);
    return same;
}

/// Both forms into targets of their own, filled with the background.
bool SameAsReference(const FillerCase& filler, const std::vector<uint16_t>& texture, int sizeClass,
                     const TriangleVertex triangle[3], const ClipRect& clip) {
    return SameAsReferenceOver(std::vector<uint16_t>(kSide * kSide, kBackground), filler, texture, sizeClass,
                               triangle, clip);
}

/// A texture of random texels, the top bit set in some.
std::vector<uint16_t> RandomTexture(int sizeClass, std::mt19937& random) {
    std::vector<uint16_t> texels(static_cast<size_t>(64 << sizeClass) * (64 << sizeClass));
    for (uint16_t& t : texels)
        t = static_cast<uint16_t>(random());
    return texels;
}

/// A random triangle: mostly inside the target, some corners outside it, lights mostly 0-31 and some past
/// either end of the shade range.
void RandomTriangle(std::mt19937& random, TriangleVertex out[3]) {
    for (int i = 0; i < 3; ++i) {
        out[i].x = static_cast<int32_t>(random() % (kSide + 40)) - 20;
        out[i].y = static_cast<int32_t>(random() % (kSide + 40)) - 20;
        out[i].corner =
            static_cast<int32_t>(random() % 6);  // 0 and 5 wrap to a corner as the filler reads them
        out[i].light = random() % 8 == 0 ? static_cast<int32_t>(random() % 60) - 14
                                         : static_cast<int32_t>(random() % 32);
    }
}

TEST(TexturedTriangleFill, MatchesThePerPixelFormOnRandomTriangles) {
    BuildGreyTable();
    std::mt19937 random(2024);
    const ClipRect whole{0, 0, kSide, kSide};
    for (int sizeClass = 0; sizeClass < 2; ++sizeClass) {
        const std::vector<uint16_t> texture = RandomTexture(sizeClass, random);
        for (int n = 0; n < 300; ++n) {
            TriangleVertex triangle[3];
            RandomTriangle(random, triangle);
            const ClipRect clip = n % 3 == 0 ? whole
                                             : ClipRect{static_cast<int32_t>(random() % 40),
                                                        static_cast<int32_t>(random() % 40),
                                                        static_cast<int32_t>(40 + random() % 57),
                                                        static_cast<int32_t>(40 + random() % 57)};
            for (const FillerCase& filler : kFillers) {
                SCOPED_TRACE(filler.name);
                ASSERT_TRUE(SameAsReference(filler, texture, sizeClass, triangle, clip))
                    << "class " << sizeClass << " triangle " << n;
            }
        }
    }
}

TEST(TexturedTriangleFill, MatchesThePerPixelFormAtEveryClipEdge) {
    BuildGreyTable();
    std::mt19937 random(77);
    // A slope tile's two halves, a sliver, a wide flat row, a triangle far wider than any view and one
    // whose every corner lies past the shade range.
    const std::vector<std::vector<TriangleVertex>> triangles = {
        {{40, 10, 1, 2}, {62, 32, 2, 6}, {18, 30, 4, 4}},
        {{62, 32, 2, 6}, {40, 58, 3, 10}, {18, 30, 4, 4}},
        {{10, 5, 1, 0}, {12, 80, 3, 31}, {11, 40, 2, 15}},
        {{5, 50, 1, 3}, {90, 50, 2, 9}, {50, 50, 3, 20}},
        {{-90000, 20, 1, 0}, {90000, 30, 2, 31}, {0, 70, 3, 16}},
        {{20, 20, 1, -6}, {80, 30, 2, 40}, {30, 80, 3, 33}},
    };
    for (int sizeClass = 0; sizeClass < 2; ++sizeClass) {
        const std::vector<uint16_t> texture = RandomTexture(sizeClass, random);
        for (size_t t = 0; t < triangles.size(); ++t) {
            const TriangleVertex* triangle = triangles[t].data();
            for (const FillerCase& filler : kFillers) {
                SCOPED_TRACE(filler.name);
                for (int32_t edge = 0; edge <= kSide; ++edge) {
                    const ClipRect clips[4] = {{edge, 0, kSide, kSide},
                                               {0, 0, edge, kSide},
                                               {0, edge, kSide, kSide},
                                               {0, 0, kSide, edge}};
                    for (int side = 0; side < 4; ++side)
                        ASSERT_TRUE(SameAsReference(filler, texture, sizeClass, triangle, clips[side]))
                            << "class " << sizeClass << " triangle " << t << " clip side " << side << " at "
                            << edge;
                }
            }
        }
    }
}

TEST(TexturedTriangleFill, MatchesThePerPixelFormForShortRowsAndNarrowClipsAtTheTargetsEdges) {
    BuildGreyTable();
    std::mt19937 random(5);
    std::vector<uint16_t> background(kSide * kSide);
    for (uint16_t& pixel : background)
        pixel = static_cast<uint16_t>(random());
    // Small triangles, whose rows are mostly shorter than a group of eight pixels, against the target's left
    // and right edges and anywhere between, under the whole target and under clips 1-12 columns wide.
    for (int sizeClass = 0; sizeClass < 2; ++sizeClass) {
        const std::vector<uint16_t> texture = RandomTexture(sizeClass, random);
        for (int n = 0; n < 400; ++n) {
            const auto width = static_cast<int32_t>(1 + random() % 20);
            const int32_t place = n % 3;
            const int32_t x = place == 0   ? static_cast<int32_t>(random() % 6) - 3
                              : place == 1 ? kSide - width + static_cast<int32_t>(random() % 6) - 2
                                           : static_cast<int32_t>(random() % kSide);
            const auto y = static_cast<int32_t>(random() % (kSide - 20));
            TriangleVertex triangle[3] = {
                {x + static_cast<int32_t>(random() % static_cast<uint32_t>(width)), y, 1, 0},
                {x + width, y + static_cast<int32_t>(random() % 20), 2, 0},
                {x, y + static_cast<int32_t>(random() % 20), 4, 0}};
            for (TriangleVertex& corner : triangle) {
                corner.corner = static_cast<int32_t>(1 + random() % 4);
                corner.light = static_cast<int32_t>(random() % 32);
            }
            const auto clipWidth = static_cast<int32_t>(1 + random() % 12);
            const int32_t clipLeft =
                std::clamp(x + static_cast<int32_t>(random() % 24) - 8, 0, kSide - clipWidth);
            const ClipRect clips[2] = {{0, 0, kSide, kSide}, {clipLeft, 0, clipLeft + clipWidth, kSide}};
            for (const ClipRect& clip : clips) {
                for (const FillerCase& filler : kFillers) {
                    SCOPED_TRACE(filler.name);
                    ASSERT_TRUE(SameAsReferenceOver(background, filler, texture, sizeClass, triangle, clip))
                        << "class " << sizeClass << " triangle " << n << " clip " << clip.left << "-"
                        << clip.right;
                }
            }
        }
    }
}

TEST(TexturedTriangleFill, MatchesThePerPixelFormWhereAGroupReachesPastItsRowTheTextureAndTheTarget) {
    BuildGreyTable();
    std::mt19937 random(31);
    std::vector<uint16_t> background(kSide * kSide);
    for (uint16_t& pixel : background)
        pixel = static_cast<uint16_t>(random());
    // Triangles whose rows run 1 to 25 pixels with the whole texture across them, turned each way round the
    // tile's corners: the steps are large and go either way, so that the lanes of a row's last group that lie
    // past its end step outside the texture. The bottom row ends on the target's last pixel, so those lanes
    // also lie past the target; clips cut the rows on the left and short of the right.
    for (int sizeClass = 0; sizeClass < 2; ++sizeClass) {
        const std::vector<uint16_t> texture = RandomTexture(sizeClass, random);
        for (int32_t width = 1; width <= 25; ++width) {
            const int32_t x = kSide - width;
            const int32_t y = kSide - 1 - width;
            const ClipRect clips[3] = {
                {0, 0, kSide, kSide}, {x + width / 2, 0, kSide, kSide}, {0, 0, kSide - 1 - width % 5, kSide}};
            for (int32_t turn = 0; turn < 4; ++turn) {
                const TriangleVertex triangle[3] = {{kSide - 1, y, 1 + turn, 3},
                                                    {kSide, kSide - 1, 1 + (turn + 1) % 4, 20},
                                                    {x, kSide - 1, 1 + (turn + 2) % 4, 31}};
                for (const ClipRect& clip : clips) {
                    for (const FillerCase& filler : kFillers) {
                        SCOPED_TRACE(filler.name);
                        ASSERT_TRUE(
                            SameAsReferenceOver(background, filler, texture, sizeClass, triangle, clip))
                            << "class " << sizeClass << " width " << width << " turn " << turn << " clip "
                            << clip.left << "-" << clip.right;
                    }
                }
            }
        }
    }
}

}  // namespace
