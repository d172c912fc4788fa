// Land tiles: the flat diamond drawers and the textured triangle fillers.
#include "render/land.h"

#include <algorithm>
#include <cstring>

#include "render/display_tables.h"
#include "render/draw_batch_internal.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KZ_LAND_GATHER 1
#endif

namespace {

TexturedTriangleTrace g_triangleTrace = nullptr;

constexpr int kFixedShift = 12;
constexpr int32_t kFixedOne = 1 << kFixedShift;
constexpr size_t kLandRecordBytes = kLandRecordPixels * 2;
constexpr int32_t kSmallTextureBytes = 64 * 64 * 2;
constexpr int32_t kLargeTextureBytes = 128 * 128 * 2;

constexpr std::array<LandTileRow, kLandTileSize> BuildLandTileTables() {
    std::array<LandTileRow, kLandTileSize> rows{};
    int32_t offset = 0;
    for (int k = 0; k < kLandTileSize; ++k) {
        LandTileRow& row = rows[static_cast<size_t>(k)];
        row.offset = offset;
        if (k <= 21) {
            row.start = 21 - k;
            row.width = 2 * k + 2;
        } else if (k <= 42) {
            row.start = k - 21;
            row.width = 86 - 2 * k;
        }
        row.end = row.start + row.width;
        offset += k <= 21 ? 2 * k + 2 : 88 - 2 * k;  // the record row's length
    }
    return rows;
}

uint16_t ReadPixel(const uint8_t* bytes, size_t index) {
    uint16_t pixel;
    std::memcpy(&pixel, bytes + index * 2, 2);
    return pixel;
}

template <bool kGrey>
void DrawLandDiamond(const uint8_t* record, int32_t x, int32_t y, const ClipRect& clip) {
    // No record draws nothing, and must not draw what is held first.
    if (record == nullptr) return;
    uint16_t* const bits = GetDrawTargetBits();
    if (bits == nullptr) return;
    const int pitch = GetDrawTargetPitch();
    const auto [c0, c1, r0, r1] = RenderInternal::LandDiamondReachOf(x, y, clip);
    if (c0 >= c1) return;
    for (int32_t k = r0; k < r1; ++k) {
        const LandTileRow& row = LandTileRows[static_cast<size_t>(k)];
        const int32_t from = std::max(row.start, c0);
        const int32_t to = std::min(row.end, c1);
        if (from >= to) continue;
        uint16_t* target = bits + static_cast<ptrdiff_t>(y + k) * pitch + x + from;
        const uint8_t* source = record + static_cast<size_t>(row.offset + from - row.start) * 2;
        if constexpr (kGrey) {
            for (int32_t i = 0; i < to - from; ++i)
                target[i] = GreyTable[ReadPixel(source, static_cast<size_t>(i)) & 0x7FFF];
        } else {
            std::memcpy(target, source, static_cast<size_t>(to - from) * 2);
        }
    }
}

// Texture coordinates of the tile corners 1-4 (top, right, bottom, left) per size class.
constexpr int32_t kCornerUV[2][4][2] = {
    {{0, 0}, {63, 0}, {63, 63}, {0, 63}},
    {{0, 0}, {127, 0}, {127, 127}, {0, 127}},
};

struct FixedVertex {
    int32_t x, y;
    int64_t fx, u, v, light;  // 12-bit fixed point
};

// An edge from its upper vertex: each value at a row is start + rows x step, one division per edge.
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

// What a filler writes per pixel, and whether its rows include their right end pixel.
enum class TriangleFill {
    Colour,           // texel, shaded; right end left out
    ColourInclusive,  // texel, shaded; right end included
    Grey,             // texel through `GreyTable`, shaded; right end included
    LitGrey,          // no texel: the grey of a full channel, shaded; right end left out
};

constexpr bool IncludesRightEnd(TriangleFill fill) {
    return fill == TriangleFill::ColourInclusive || fill == TriangleFill::Grey;
}

/// A 555 colour whose channels are all multiplied by (32 - row) / 32, remainder dropped: for rows 0-31 this
/// is the shade table's row, worked out instead of looked up.
inline uint16_t ShadeByRow(uint32_t texel, uint32_t row) {
    const uint32_t keep = 32 - row;
    return static_cast<uint16_t>(((texel >> 10) & 31) * keep >> 5 << 10 |
                                 ((texel >> 5) & 31) * keep >> 5 << 5 | (texel & 31) * keep >> 5);
}

/// True when a value that moves in a straight line from `first` to `last` stays in [0, limit) on the way.
inline bool StaysInside(int64_t first, int64_t last, int64_t limit) {
    return first >= 0 && last >= 0 && first < limit && last < limit;
}

/// The pixel of a span at u, v and light (12-bit fixed point, already held inside the texture and the shade
/// range).
template <TriangleFill kFill>
inline uint16_t SpanPixel(const uint16_t* texture, int sizeClass, int64_t u, int64_t v, int64_t light) {
    const auto row = static_cast<uint32_t>(FloorFixed(light));
    if constexpr (kFill == TriangleFill::LitGrey) {
        return ShadeByRow(0x7FFF, row);
    } else {
        const auto tu = static_cast<uint32_t>(FloorFixed(u));
        const auto tv = static_cast<uint32_t>(FloorFixed(v));
        uint16_t texel = texture[(tv << (6 + sizeClass)) + tu];
        if constexpr (kFill == TriangleFill::Grey) texel = GreyTable[texel & 0x7FFF];
        return ShadeByRow(texel, row);
    }
}

#ifdef KZ_LAND_GATHER
/// True where the processor has AVX2's gathers.
bool DetectGather() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
const bool g_gather = DetectGather();

/// Eight 16-bit entries of `table` at the eight indices: each is read as the aligned pair of entries that
/// holds it, so that no read reaches past either end of the table, and the wanted half is kept.
__attribute__((target("avx2"))) inline __m256i GatherWords(const uint16_t* table, __m256i index) {
    const __m256i pairs =
        _mm256_i32gather_epi32(reinterpret_cast<const int*>(table), _mm256_srli_epi32(index, 1), 4);
    const __m256i halves = _mm256_slli_epi32(_mm256_and_si256(index, _mm256_set1_epi32(1)), 4);
    return _mm256_and_si256(_mm256_srlv_epi32(pairs, halves), _mm256_set1_epi32(0xFFFF));
}

/// Lane k holds value + k x step.
__attribute__((target("avx2"))) inline __m256i EightSteps(int64_t value, int64_t step) {
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    return _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(value)),
                            _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int32_t>(step))));
}

/// The whole groups of eight pixels of a span that lies inside the texture and the shade range, eight
/// lanes stepping together; returns the pixels written (a multiple of eight). The values of a group lie
/// between the span's ends, so they and eight steps fit 32 bits.
template <TriangleFill kFill>
__attribute__((target("avx2"))) int64_t FillInsideByEights(uint16_t* pixels, int64_t count,
                                                           const uint16_t* texture, int sizeClass, int64_t u,
                                                           int64_t v, int64_t light, int64_t du, int64_t dv,
                                                           int64_t dl) {
    const int64_t whole = count & ~int64_t{7};
    if (whole == 0) return 0;
    __m256i us = EightSteps(u, du);
    __m256i vs = EightSteps(v, dv);
    __m256i ls = EightSteps(light, dl);
    const __m256i uStep = _mm256_set1_epi32(static_cast<int32_t>(8 * du));
    const __m256i vStep = _mm256_set1_epi32(static_cast<int32_t>(8 * dv));
    const __m256i lStep = _mm256_set1_epi32(static_cast<int32_t>(8 * dl));
    const __m256i channel = _mm256_set1_epi32(31);
    const __m256i full = _mm256_set1_epi32(32);
    const __m128i rowShift = _mm_cvtsi32_si128(6 + sizeClass);
    for (int64_t i = 0; i < whole; i += 8) {
        const __m256i keep = _mm256_sub_epi32(full, _mm256_srai_epi32(ls, kFixedShift));
        __m256i texel = _mm256_set1_epi32(0x7FFF);
        if constexpr (kFill != TriangleFill::LitGrey) {
            const __m256i tu = _mm256_srai_epi32(us, kFixedShift);
            const __m256i tv = _mm256_srai_epi32(vs, kFixedShift);
            texel = GatherWords(texture, _mm256_add_epi32(_mm256_sll_epi32(tv, rowShift), tu));
            if constexpr (kFill == TriangleFill::Grey)
                texel = GatherWords(GreyTable, _mm256_and_si256(texel, _mm256_set1_epi32(0x7FFF)));
        }
        // Channel x keep is at most 31 x 32, so the 16-bit multiply of each lane's low half is exact.
        const __m256i r = _mm256_srli_epi32(
            _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(texel, 10), channel), keep), 5);
        const __m256i g = _mm256_srli_epi32(
            _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(texel, 5), channel), keep), 5);
        const __m256i b = _mm256_srli_epi32(_mm256_mullo_epi16(_mm256_and_si256(texel, channel), keep), 5);
        const __m256i colour =
            _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(r, 10), _mm256_slli_epi32(g, 5)), b);
        const __m128i packed =
            _mm_packus_epi32(_mm256_castsi256_si128(colour), _mm256_extracti128_si256(colour, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), packed);
        us = _mm256_add_epi32(us, uStep);
        vs = _mm256_add_epi32(vs, vStep);
        ls = _mm256_add_epi32(ls, lStep);
    }
    return whole;
}
#endif

template <TriangleFill kFill>
void FillSpan(uint16_t* rowBits, const uint16_t* texture, int sizeClass, const Edge::At& left,
              const Edge::At& right, const ClipRect& clip) {
    const int64_t xl = FloorFixed(left.x);
    const int64_t xr = FloorFixed(right.x);
    if (xr < xl) return;
    const int64_t count = xr - xl + 1;
    // A span is at most as long as the view is wide in practice; the wide division is for the rest.
    const int64_t scale = count <= kFixedOne ? kFixedOne / static_cast<int32_t>(count) : 0;
    const int64_t du = (right.u - left.u) * scale / kFixedOne;
    const int64_t dv = (right.v - left.v) * scale / kFixedOne;
    const int64_t dl = (right.light - left.light) * scale / kFixedOne;
    const int64_t last = IncludesRightEnd(kFill) ? xr : xr - 1;
    const int64_t from = std::max<int64_t>(xl, clip.left);
    const int64_t to = std::min<int64_t>(last, clip.right - 1);
    if (from > to) return;
    // Values start at the span's left end, so a span cut by the clip goes on where it would have been; from
    // there each pixel adds its step, which gives the same value as start + n x step.
    const int64_t first = from - xl;
    const int64_t steps = to - from;
    int64_t u = left.u + first * du;
    int64_t v = left.v + first * dv;
    int64_t light = left.light + first * dl;
    const int64_t size = int64_t{64} << sizeClass;
    uint16_t* pixel = rowBits + from;
    uint16_t* const end = rowBits + to + 1;
    // Every value moves in a straight line, so when both ends of the span lie inside the texture and the
    // shade range, so does every pixel between them and nothing needs holding inside.
    const bool inside =
        StaysInside(light, light + steps * dl, int64_t{32} << kFixedShift) &&
        (kFill == TriangleFill::LitGrey || (StaysInside(u, u + steps * du, size << kFixedShift) &&
                                            StaysInside(v, v + steps * dv, size << kFixedShift)));
    if (inside) {
#ifdef KZ_LAND_GATHER
        if (g_gather) {
            const int64_t done =
                FillInsideByEights<kFill>(pixel, end - pixel, texture, sizeClass, u, v, light, du, dv, dl);
            pixel += done;
            u += done * du;
            v += done * dv;
            light += done * dl;
        }
#endif
        for (; pixel != end; ++pixel, u += du, v += dv, light += dl)
            *pixel = SpanPixel<kFill>(texture, sizeClass, u, v, light);
        return;
    }
    // Rounding in the steps may reach a hair outside the texture; the texel is held inside it.
    const int64_t uMax = (size << kFixedShift) - 1;
    const int64_t lightMax = (int64_t{32} << kFixedShift) - 1;
    for (; pixel != end; ++pixel, u += du, v += dv, light += dl)
        *pixel = SpanPixel<kFill>(texture, sizeClass, std::clamp<int64_t>(u, 0, uMax),
                                  std::clamp<int64_t>(v, 0, uMax), std::clamp<int64_t>(light, 0, lightMax));
}

template <TriangleFill kFill>
void FillTriangle(const uint16_t* texture, int sizeClass, const TriangleVertex vertices[3],
                  const ClipRect& clip) {
    uint16_t* const bits = GetDrawTargetBits();
    const bool readsTexture = kFill != TriangleFill::LitGrey;
    if ((readsTexture && texture == nullptr) || bits == nullptr || (sizeClass != 0 && sizeClass != 1)) return;
    const int pitch = GetDrawTargetPitch();
    // 1.-2. The corners in fixed point with their texture coordinates and light, sorted top to bottom.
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
    // The middle vertex's side of the long edge decides which edges are left.
    const int64_t cross = int64_t{c.x - a.x} * (b.y - a.y) - int64_t{c.y - a.y} * (b.x - a.x);
    const bool middleOnLeft = cross > 0;
    const Edge longEdge(a, c);
    const Edge upper(a, b);
    const Edge lower(b, c);
    for (int32_t y = top; y <= bottom; ++y) {
        // 3.-4. The row's left and right ends on the long and short edges.
        const Edge::At onLong = longEdge.AtRow(y);
        const Edge::At onShort = y < b.y ? upper.AtRow(y) : lower.AtRow(y);
        Edge::At left = middleOnLeft ? onShort : onLong;
        Edge::At right = middleOnLeft ? onLong : onShort;
        if (a.y == c.y) {
            // All three on one row: that row from the leftmost vertex to the rightmost.
            const auto [lo, hi] = std::minmax_element(
                v, v + 3, [](const FixedVertex& p, const FixedVertex& q) { return p.x < q.x; });
            left = {lo->fx, lo->u, lo->v, lo->light};
            right = {hi->fx, hi->u, hi->v, hi->light};
        }
        FillSpan<kFill>(bits + static_cast<ptrdiff_t>(y) * pitch, texture, sizeClass, left, right, clip);
    }
}

}  // namespace

const std::array<LandTileRow, kLandTileSize> LandTileRows = BuildLandTileTables();

const uint8_t* GetLandArtImage(int32_t landId) {
    auto usable = [](const uint8_t* record) {
        return record != nullptr && GetArtRecordLength(record) >= kLandRecordBytes ? record : nullptr;
    };
    const uint8_t* record = landId >= 0 && landId < kItemArtIdBase ? usable(GetArtImage(landId)) : nullptr;
    return record != nullptr ? record : usable(GetArtImage(0));
}

RenderInternal::LandDiamondReach RenderInternal::LandDiamondReachOf(int32_t x, int32_t y, const ClipRect& clip) {
    return {std::max(clip.left - x, 0), std::min(clip.right - x, kLandTileSize), std::max(clip.top - y, 0),
            std::min(clip.bottom - y, kLandTileSize - 1)};
}

void DrawLandTile(int32_t landId, int32_t x, int32_t y, const ClipRect& clip) {
    const uint8_t* const record = GetLandArtImage(landId);
    if (RenderInternal::HoldLandDiamond(record, x, y, clip, false)) return;
    DrawLandDiamond<false>(record, x, y, clip);
}

void DrawLandTileRemapped(int32_t landId, int32_t x, int32_t y, const ClipRect& clip) {
    const uint8_t* const record = GetLandArtImage(landId);
    if (RenderInternal::HoldLandDiamond(record, x, y, clip, true)) return;
    DrawLandDiamond<true>(record, x, y, clip);
}

void RenderInternal::DrawLandDiamondNow(const uint8_t* record, int32_t x, int32_t y, const ClipRect& clip,
                                        bool grey) {
    DrawLandRecord(record, x, y, clip, grey);
}

void DrawLandRecord(const uint8_t* record, int32_t x, int32_t y, const ClipRect& clip, bool greyed) {
    if (greyed) {
        DrawLandDiamond<true>(record, x, y, clip);
    } else {
        DrawLandDiamond<false>(record, x, y, clip);
    }
}

int TextureSizeClass(int32_t byteLength) {
    if (byteLength == kSmallTextureBytes) return kTextureClassSmall;
    if (byteLength == kLargeTextureBytes) return kTextureClassLarge;
    return -1;
}

void DrawTexturedTriangle(const uint16_t* texture, int sizeClass, const TriangleVertex vertices[3],
                          const ClipRect& clip) {
    FillTriangle<TriangleFill::Colour>(texture, sizeClass, vertices, clip);
}

void DrawTexturedTriangleInclusive(const uint16_t* texture, int sizeClass, const TriangleVertex vertices[3],
                                   const ClipRect& clip) {
    FillTriangle<TriangleFill::ColourInclusive>(texture, sizeClass, vertices, clip);
}

void DrawLitTriangleGrey(const uint16_t* texture, int sizeClass, const TriangleVertex vertices[3],
                         const ClipRect& clip) {
    FillTriangle<TriangleFill::LitGrey>(texture, sizeClass, vertices, clip);
}

void DrawTexturedTriangleGrey(const uint16_t* texture, int sizeClass, const TriangleVertex vertices[3],
                              const ClipRect& clip) {
    FillTriangle<TriangleFill::Grey>(texture, sizeClass, vertices, clip);
}

void DrawTexturedTriangle(const uint8_t* texture, int32_t textureLength, const TriangleVertex vertices[3],
                          const ClipRect& clip, bool greyed) {
    if (g_triangleTrace != nullptr) g_triangleTrace(vertices, textureLength, greyed);
    if (texture == nullptr || TextureSizeClass(textureLength) < 0) return;
    if (RenderInternal::HoldTexturedTriangle(texture, textureLength, vertices, clip, greyed)) return;
    RenderInternal::DrawTexturedTriangleNow(texture, textureLength, vertices, clip, greyed);
}

void RenderInternal::DrawTexturedTriangleNow(const uint8_t* texture, int32_t textureLength,
                                             const TriangleVertex vertices[3], const ClipRect& clip, bool greyed) {
    const int sizeClass = TextureSizeClass(textureLength);
    if (texture == nullptr || sizeClass < 0) return;
    // A record that does not start on a 2-byte boundary is copied into an aligned buffer first.
    const uint16_t* texels = nullptr;
    thread_local std::array<uint16_t, 128 * 128> aligned;
    if (reinterpret_cast<uintptr_t>(texture) % alignof(uint16_t) == 0) {
        texels = reinterpret_cast<const uint16_t*>(texture);
    } else {
        std::memcpy(aligned.data(), texture, static_cast<size_t>(textureLength));
        texels = aligned.data();
    }
    if (greyed) {
        DrawTexturedTriangleGrey(texels, sizeClass, vertices, clip);
    } else {
        DrawTexturedTriangle(texels, sizeClass, vertices, clip);
    }
}

void SetTexturedTriangleTrace(TexturedTriangleTrace trace) { g_triangleTrace = trace; }
