// Land tiles: the flat diamond drawers and the textured triangle fillers.
#include "render/land.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "render/display_tables.h"
#include "render/draw_batch_internal.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KZ_LAND_AVX2 1
#define KZ_LAND_AVX2_TARGET __attribute__((target("avx2")))
#define KZ_LAND_AVX512 __attribute__((target("avx2,bmi,bmi2,avx512f,avx512bw,avx512vl")))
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

constexpr std::array<LandTileRow, kLandTileSize> kLandTileRows = BuildLandTileTables();

/// Row k of a diamond whose every column is drawn: a copy of a length fixed at compile time, which the
/// compiler turns into a few straight moves instead of a call that works out the length's case each row.
template <size_t kRow>
inline void CopyWholeLandRow(uint16_t* box, ptrdiff_t pitch, const uint8_t* record, int32_t r0, int32_t r1) {
    constexpr LandTileRow kShape = kLandTileRows[kRow];
    if constexpr (kShape.width > 0) {
        if (static_cast<int32_t>(kRow) < r0 || static_cast<int32_t>(kRow) >= r1) return;
        std::memcpy(box + static_cast<ptrdiff_t>(kRow) * pitch + kShape.start,
                    record + size_t{kShape.offset} * 2, size_t{kShape.width} * 2);
    }
}

/// The rows [r0, r1) of a diamond none of whose columns the clip cuts.
template <size_t... kRows>
inline void CopyWholeLandRows(uint16_t* box, ptrdiff_t pitch, const uint8_t* record, int32_t r0, int32_t r1,
                              std::index_sequence<kRows...>) {
    (CopyWholeLandRow<kRows>(box, pitch, record, r0, r1), ...);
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
    if constexpr (!kGrey) {
        // Most tiles of a view lose no column to the clip: their rows are straight copies.
        if (c0 == 0 && c1 == kLandTileSize) {
            CopyWholeLandRows(bits + static_cast<ptrdiff_t>(y) * pitch + x, pitch, record, r0, r1,
                              std::make_index_sequence<kLandTileSize>());
            return;
        }
    }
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

    Edge() = default;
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
    /// The values one row further down from `at`: start + (n + 1) x step, as `AtRow` gives.
    void StepDown(At& at) const {
        at.x += dx;
        at.u += du;
        at.v += dv;
        at.light += dl;
    }
};

int64_t FloorFixed(int64_t value) { return value >> kFixedShift; }

/// The rows of a triangle inside a clip, top to bottom, with each row's left and right ends. The ends are
/// stepped from the row above by addition, which gives exactly the edge's start + rows x step.
class TriangleRows {
public:
    /// False when no row of the triangle lies inside the clip.
    bool SetUp(const TriangleVertex vertices[3], int sizeClass, const ClipRect& clip) {
        // The corners in fixed point with their texture coordinates and light, sorted top to bottom.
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
        std::sort(v, v + 3, [](const FixedVertex& p, const FixedVertex& q) { return p.y < q.y; });
        const FixedVertex& a = v[0];
        const FixedVertex& b = v[1];
        const FixedVertex& c = v[2];
        top = std::max(a.y, clip.top);
        bottom = std::min(c.y, clip.bottom - 1);
        if (top > bottom) return false;
        flat_ = a.y == c.y;
        if (flat_) {
            // All three on one row: that row from the leftmost vertex to the rightmost.
            const auto [lo, hi] = std::minmax_element(
                v, v + 3, [](const FixedVertex& p, const FixedVertex& q) { return p.x < q.x; });
            flatLeft_ = {lo->fx, lo->u, lo->v, lo->light};
            flatRight_ = {hi->fx, hi->u, hi->v, hi->light};
            return true;
        }
        // The middle vertex's side of the long edge decides which edges are left.
        const int64_t cross = int64_t{c.x - a.x} * (b.y - a.y) - int64_t{c.y - a.y} * (b.x - a.x);
        middleOnLeft_ = cross > 0;
        middleY_ = b.y;
        long_ = Edge(a, c);
        upper_ = Edge(a, b);
        lower_ = Edge(b, c);
        onLong_ = long_.AtRow(top);
        onShort_ = top < middleY_ ? upper_.AtRow(top) : lower_.AtRow(top);
        return true;
    }

    /// Calls `row(y, left, right)` for each row from `top` down to `bottom` with the row's left and right
    /// ends. The walk steps the ends in locals of its own, so that they stay in registers.
    template <typename Row>
    [[gnu::always_inline]] inline void ForEachRow(Row&& row) const {
        if (flat_) {
            for (int32_t y = top; y <= bottom; ++y)
                row(y, flatLeft_, flatRight_);
            return;
        }
        if (middleOnLeft_) {
            WalkEdges<true>(row);
        } else {
            WalkEdges<false>(row);
        }
    }

    int32_t top = 0;
    int32_t bottom = -1;

private:
    template <bool kMiddleOnLeft, typename Row>
    [[gnu::always_inline]] inline void WalkEdges(Row& row) const {
        Edge::At onLong = onLong_;
        Edge::At onShort = onShort_;
        int32_t y = top;
        // Above the middle vertex the short side runs along the upper edge, from it along the lower edge.
        for (const int32_t split = std::min(middleY_, bottom + 1); y < split; ++y) {
            if constexpr (kMiddleOnLeft) {
                row(y, onShort, onLong);
            } else {
                row(y, onLong, onShort);
            }
            long_.StepDown(onLong);
            upper_.StepDown(onShort);
        }
        if (y == middleY_) onShort = lower_.AtRow(y);
        for (; y <= bottom; ++y) {
            if constexpr (kMiddleOnLeft) {
                row(y, onShort, onLong);
            } else {
                row(y, onLong, onShort);
            }
            long_.StepDown(onLong);
            lower_.StepDown(onShort);
        }
    }

    Edge long_, upper_, lower_;
    Edge::At onLong_{}, onShort_{}, flatLeft_{}, flatRight_{};
    int32_t middleY_ = 0;
    bool middleOnLeft_ = false;
    bool flat_ = false;
};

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

/// 4096 / n for a span of n = 1..4096 pixels: the scale of its steps, looked up instead of divided per row.
constexpr std::array<uint16_t, kFixedOne + 1> BuildStepScales() {
    std::array<uint16_t, kFixedOne + 1> scales{};
    for (int32_t n = 1; n <= kFixedOne; ++n)
        scales[static_cast<size_t>(n)] = static_cast<uint16_t>(kFixedOne / n);
    return scales;
}
constexpr std::array<uint16_t, kFixedOne + 1> kStepScales = BuildStepScales();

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

/// The drawn part of a row: columns [from, to] (inside the clip), the values at `from` and their steps.
struct Span {
    int64_t from = 0, to = 0;
    int64_t u = 0, v = 0, light = 0;
    int64_t du = 0, dv = 0, dl = 0;
    bool inside = false;  ///< every pixel's values lie inside the texture and the shade range
};

/// The span between a row's ends; false when it draws nothing.
template <TriangleFill kFill>
inline bool SetUpSpan(const Edge::At& left, const Edge::At& right, int sizeClass, const ClipRect& clip,
                      Span& span) {
    const int64_t xl = FloorFixed(left.x);
    const int64_t xr = FloorFixed(right.x);
    if (xr < xl) return false;
    const int64_t count = xr - xl + 1;
    // A span is at most as long as the view is wide in practice; a longer one has no steps.
    const int64_t scale = count <= kFixedOne ? kStepScales[static_cast<size_t>(count)] : 0;
    const int64_t last = IncludesRightEnd(kFill) ? xr : xr - 1;
    span.from = std::max<int64_t>(xl, clip.left);
    span.to = std::min<int64_t>(last, clip.right - 1);
    if (span.from > span.to) return false;
    span.du = (right.u - left.u) * scale / kFixedOne;
    span.dv = (right.v - left.v) * scale / kFixedOne;
    span.dl = (right.light - left.light) * scale / kFixedOne;
    // Values start at the span's left end, so a span cut by the clip goes on where it would have been; from
    // there each pixel adds its step, which gives the same value as start + n x step.
    const int64_t first = span.from - xl;
    const int64_t steps = span.to - span.from;
    span.u = left.u + first * span.du;
    span.v = left.v + first * span.dv;
    span.light = left.light + first * span.dl;
    // Every value moves in a straight line, so when both ends of the span lie inside the texture and the
    // shade range, so does every pixel between them and nothing needs holding inside.
    const int64_t size = (int64_t{64} << sizeClass) << kFixedShift;
    span.inside = StaysInside(span.light, span.light + steps * span.dl, int64_t{32} << kFixedShift) &&
                  (kFill == TriangleFill::LitGrey || (StaysInside(span.u, span.u + steps * span.du, size) &&
                                                      StaysInside(span.v, span.v + steps * span.dv, size)));
    return true;
}

/// A span's pixels one at a time; those of a span that reaches outside the texture or the shade range are
/// held inside them (rounding in the steps may reach a hair outside).
template <TriangleFill kFill>
inline void FillSpanPixels(uint16_t* rowBits, const Span& span, const uint16_t* texture, int sizeClass) {
    int64_t u = span.u;
    int64_t v = span.v;
    int64_t light = span.light;
    uint16_t* pixel = rowBits + span.from;
    uint16_t* const end = rowBits + span.to + 1;
    if (span.inside) {
        for (; pixel != end; ++pixel, u += span.du, v += span.dv, light += span.dl)
            *pixel = SpanPixel<kFill>(texture, sizeClass, u, v, light);
        return;
    }
    const int64_t uMax = ((int64_t{64} << sizeClass) << kFixedShift) - 1;
    const int64_t lightMax = (int64_t{32} << kFixedShift) - 1;
    for (; pixel != end; ++pixel, u += span.du, v += span.dv, light += span.dl)
        *pixel = SpanPixel<kFill>(texture, sizeClass, std::clamp<int64_t>(u, 0, uMax),
                                  std::clamp<int64_t>(v, 0, uMax), std::clamp<int64_t>(light, 0, lightMax));
}

/// `FillSpanPixels` out of line, for the few rows of a vector kernel that reach outside the texture or the
/// shade range. The span comes by value, so that the caller need not keep its own in memory for this path.
template <TriangleFill kFill>
[[gnu::noinline]] void FillSpanPixelsApart(uint16_t* rowBits, Span span, const uint16_t* texture,
                                           int sizeClass) {
    FillSpanPixels<kFill>(rowBits, span, texture, sizeClass);
}

#ifdef KZ_LAND_AVX2
/// True where the processor has AVX2.
bool DetectAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
const bool g_avx2 = DetectAvx2();

/// The 16-bit entries of `table` at the indices of the lanes set in `mask` (the others read entry 0), eight
/// plain loads: on the processors at hand they go faster than a gather.
KZ_LAND_AVX2_TARGET inline __m128i LoadWords(const uint16_t* table, __m256i index, __m256i mask) {
    alignas(32) uint32_t at[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), _mm256_and_si256(index, mask));
    return _mm_setr_epi16(static_cast<int16_t>(table[at[0]]), static_cast<int16_t>(table[at[1]]),
                          static_cast<int16_t>(table[at[2]]), static_cast<int16_t>(table[at[3]]),
                          static_cast<int16_t>(table[at[4]]), static_cast<int16_t>(table[at[5]]),
                          static_cast<int16_t>(table[at[6]]), static_cast<int16_t>(table[at[7]]));
}

/// Lane k holds k x step (modulo 2^32, as every lane sum below).
KZ_LAND_AVX2_TARGET inline __m256i LaneSteps(int64_t step) {
    return _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7),
                              _mm256_set1_epi32(static_cast<int32_t>(step)));
}

/// Lane k holds value + k x step, given `LaneSteps(step)`.
KZ_LAND_AVX2_TARGET inline __m256i LaneValues(int64_t value, __m256i laneSteps) {
    return _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(value)), laneSteps);
}

/// Eight texels shaded by the lanes' light: only lanes whose light lies in the shade range give pixels that
/// are kept.
KZ_LAND_AVX2_TARGET inline __m128i ShadeEight(__m128i texel, __m256i ls) {
    // The kept lanes' shade rows are 0-31; the others saturate to anything.
    const __m256i rows = _mm256_srai_epi32(ls, kFixedShift);
    const __m128i keep = _mm_sub_epi16(
        _mm_set1_epi16(32), _mm_packs_epi32(_mm256_castsi256_si128(rows), _mm256_extracti128_si256(rows, 1)));
    // A channel c times keep is at most 31 x 32. Blue's (c x keep) / 32 is the high half of (c << 11) x keep,
    // red's the high half of (c << 10) x 2 keep, put back at bit 10; green's (c << 5) x keep fits 16 bits,
    // and shifted down 5 and masked it is (c x keep) / 32 at bit 5.
    const __m128i b = _mm_mulhi_epu16(_mm_slli_epi16(texel, 11), keep);
    const __m128i r = _mm_slli_epi16(
        _mm_mulhi_epu16(_mm_and_si128(texel, _mm_set1_epi16(0x7C00)), _mm_add_epi16(keep, keep)), 10);
    const __m128i g =
        _mm_and_si128(_mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(texel, _mm_set1_epi16(0x03E0)), keep), 5),
                      _mm_set1_epi16(0x03E0));
    return _mm_or_si128(_mm_or_si128(r, g), b);
}

/// Eight pixels from the lanes' u, v and light; only the lanes set in `mask` read the texture (the others may
/// lie anywhere and give pixels to be thrown away). The lanes that are kept lie inside the texture and the
/// shade range, so their values are exact in 32 bits whatever the others wrapped to.
template <TriangleFill kFill>
KZ_LAND_AVX2_TARGET inline __m128i EightPixels(const uint16_t* texture, int sizeClass, __m256i us, __m256i vs,
                                               __m256i ls, __m256i mask) {
    __m128i texel = _mm_set1_epi16(0x7FFF);
    if constexpr (kFill != TriangleFill::LitGrey) {
        const __m256i tu = _mm256_srai_epi32(us, kFixedShift);
        const __m256i tv = _mm256_srai_epi32(vs, kFixedShift);
        texel = LoadWords(texture,
                          _mm256_add_epi32(_mm256_sll_epi32(tv, _mm_cvtsi32_si128(6 + sizeClass)), tu), mask);
        if constexpr (kFill == TriangleFill::Grey)
            texel = LoadWords(GreyTable,
                              _mm256_and_si256(_mm256_cvtepu16_epi32(texel), _mm256_set1_epi32(0x7FFF)),
                              _mm256_set1_epi32(-1));
    }
    return ShadeEight(texel, ls);
}

/// A span that lies inside the texture and the shade range, eight pixels at a time. A span of eight or more
/// ends with a group that overlaps the one before, so that it needs no pixel-by-pixel tail; a shorter one is
/// one group laid over the pixels already there, reaching right or left of the span inside the clip (the
/// draw target holds the whole clip), or, where the clip is too narrow for that, is drawn pixel by pixel.
template <TriangleFill kFill>
[[gnu::always_inline]] KZ_LAND_AVX2_TARGET inline void FillInsideByEights(uint16_t* rowBits, const Span& span,
                                                                          const uint16_t* texture,
                                                                          int sizeClass,
                                                                          const ClipRect& clip) {
    const int64_t count = span.to - span.from + 1;
    uint16_t* const pixels = rowBits + span.from;
    const __m256i uLanes = LaneSteps(span.du);
    const __m256i vLanes = LaneSteps(span.dv);
    const __m256i lLanes = LaneSteps(span.dl);
    const __m256i all = _mm256_set1_epi32(-1);
    if (count >= 8) {
        __m256i us = LaneValues(span.u, uLanes);
        __m256i vs = LaneValues(span.v, vLanes);
        __m256i ls = LaneValues(span.light, lLanes);
        const __m256i uStep = _mm256_set1_epi32(static_cast<int32_t>(8 * span.du));
        const __m256i vStep = _mm256_set1_epi32(static_cast<int32_t>(8 * span.dv));
        const __m256i lStep = _mm256_set1_epi32(static_cast<int32_t>(8 * span.dl));
        int64_t i = 0;
        for (; i + 8 <= count; i += 8) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i),
                             EightPixels<kFill>(texture, sizeClass, us, vs, ls, all));
            us = _mm256_add_epi32(us, uStep);
            vs = _mm256_add_epi32(vs, vStep);
            ls = _mm256_add_epi32(ls, lStep);
        }
        if (i < count) {
            const int64_t n = count - 8;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + n),
                             EightPixels<kFill>(texture, sizeClass, LaneValues(span.u + n * span.du, uLanes),
                                                LaneValues(span.v + n * span.dv, vLanes),
                                                LaneValues(span.light + n * span.dl, lLanes), all));
        }
        return;
    }
    // The group's first pixel, as an offset from the span's first: the span's lanes are [-n, count - n).
    int64_t n = 0;
    if (span.from + 8 <= clip.right) {
        n = 0;
    } else if (span.to + 1 - 8 >= clip.left) {
        n = count - 8;
    } else {
        FillSpanPixels<kFill>(rowBits, span, texture, sizeClass);
        return;
    }
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i mask =
        _mm256_and_si256(_mm256_cmpgt_epi32(lane, _mm256_set1_epi32(static_cast<int32_t>(-n - 1))),
                         _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int32_t>(count - n)), lane));
    const __m128i drawn = EightPixels<kFill>(texture, sizeClass, LaneValues(span.u + n * span.du, uLanes),
                                             LaneValues(span.v + n * span.dv, vLanes),
                                             LaneValues(span.light + n * span.dl, lLanes), mask);
    const __m128i keepMask = _mm_packs_epi32(_mm256_castsi256_si128(mask), _mm256_extracti128_si256(mask, 1));
    auto* const group = reinterpret_cast<__m128i*>(pixels + n);
    _mm_storeu_si128(group, _mm_blendv_epi8(_mm_loadu_si128(group), drawn, keepMask));
}

/// The triangle's rows with the eight-lane span filler.
template <TriangleFill kFill>
KZ_LAND_AVX2_TARGET void FillTriangleByEights(const TriangleRows& rows, uint16_t* bits, int pitch,
                                              const uint16_t* texture, int sizeClass, const ClipRect& clip) {
    const auto row = [&](int32_t y, const Edge::At& left, const Edge::At& right) KZ_LAND_AVX2_TARGET {
        Span span;
        if (!SetUpSpan<kFill>(left, right, sizeClass, clip, span)) return;
        uint16_t* const rowBits = bits + static_cast<ptrdiff_t>(y) * pitch;
        if (span.inside) {
            FillInsideByEights<kFill>(rowBits, span, texture, sizeClass, clip);
        } else {
            FillSpanPixels<kFill>(rowBits, span, texture, sizeClass);
        }
    };
    rows.ForEachRow(row);
}

/// True where the processor has AVX-512 (with word lanes and the 128-bit forms) and BMI2. The packed filler
/// extracts bits once a pixel, which is one quick step on every processor with AVX-512 and a slow one on
/// some older processors that have BMI2 alone.
bool DetectAvx512() {
    __builtin_cpu_init();
    return g_avx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("bmi2");
}
const bool g_avx512 = DetectAvx512();

/// A span that lies inside the texture and the shade range, eight pixels at a time, its texels found from u
/// and v held in one 64-bit word, u in the low half and v in the high. Both stay inside the texture at every
/// pixel of the span, far below 2^32, so one 64-bit addition steps both exactly, and one bit extraction
/// gathers u's and v's whole-texel bits into the texel's index, with no vector lanes to take apart. The last
/// group is stored under a mask; its lanes past the span step on to anything, but an index made of the
/// extracted bits always lies inside the texture.
template <TriangleFill kFill>
[[gnu::always_inline]] KZ_LAND_AVX512 inline void FillInsidePacked(uint16_t* pixels, int64_t count,
                                                                   const Span& span, const uint16_t* texture,
                                                                   int sizeClass) {
    const uint64_t whole = (uint64_t{64} << sizeClass) - 1;
    const uint64_t pick = whole << kFixedShift | whole << (32 + kFixedShift);
    uint64_t uv = (static_cast<uint64_t>(span.v) << 32) + static_cast<uint64_t>(span.u);
    const uint64_t uvStep = (static_cast<uint64_t>(span.dv) << 32) + static_cast<uint64_t>(span.du);
    __m256i ls = LaneValues(span.light, LaneSteps(span.dl));
    const __m256i lStep = _mm256_set1_epi32(static_cast<int32_t>(8 * span.dl));
    for (int64_t i = 0; i < count; i += 8) {
        __m128i texel = _mm_set1_epi16(0x7FFF);
        if constexpr (kFill != TriangleFill::LitGrey) {
            uint16_t t[8];
            for (uint16_t& word : t) {
                word = texture[_pext_u64(uv, pick)];
                if constexpr (kFill == TriangleFill::Grey) word = GreyTable[word & 0x7FFF];
                uv += uvStep;
                // One chain of additions: split into several, it takes registers the loop has none left for.
                asm("" : "+r"(uv));
            }
            texel = _mm_cvtsi32_si128(t[0]);
            texel = _mm_insert_epi16(texel, t[1], 1);
            texel = _mm_insert_epi16(texel, t[2], 2);
            texel = _mm_insert_epi16(texel, t[3], 3);
            texel = _mm_insert_epi16(texel, t[4], 4);
            texel = _mm_insert_epi16(texel, t[5], 5);
            texel = _mm_insert_epi16(texel, t[6], 6);
            texel = _mm_insert_epi16(texel, t[7], 7);
        }
        const __m128i drawn = ShadeEight(texel, ls);
        ls = _mm256_add_epi32(ls, lStep);
        const auto keep =
            static_cast<__mmask8>(_bzhi_u32(0xFF, static_cast<uint32_t>(std::min<int64_t>(count - i, 8))));
        _mm_mask_storeu_epi16(pixels + i, keep, drawn);
    }
}

/// The triangle's rows with the packed span filler.
template <TriangleFill kFill>
KZ_LAND_AVX512 void FillTrianglePacked(const TriangleRows& rows, uint16_t* bits, int pitch,
                                       const uint16_t* texture, int sizeClass, const ClipRect& clip) {
    // The row's work carries the filler's target, so that the span filler is inlined into it.
    const auto row = [&](int32_t y, const Edge::At& left, const Edge::At& right) KZ_LAND_AVX512 {
        Span span;
        if (!SetUpSpan<kFill>(left, right, sizeClass, clip, span)) return;
        uint16_t* const rowBits = bits + static_cast<ptrdiff_t>(y) * pitch;
        if (span.inside) {
            FillInsidePacked<kFill>(rowBits + span.from, span.to - span.from + 1, span, texture, sizeClass);
        } else {
            FillSpanPixelsApart<kFill>(rowBits, span, texture, sizeClass);
        }
    };
    rows.ForEachRow(row);
}
#endif

TriangleKernel WidestTriangleKernel() {
#ifdef KZ_LAND_AVX2
    if (g_avx512) return TriangleKernel::Packed;
    if (g_avx2) return TriangleKernel::Eights;
#endif
    return TriangleKernel::Pixels;
}
TriangleKernel g_triangleKernel = WidestTriangleKernel();

template <TriangleFill kFill>
void FillTriangle(const uint16_t* texture, int sizeClass, const TriangleVertex vertices[3],
                  const ClipRect& clip) {
    uint16_t* const bits = GetDrawTargetBits();
    const bool readsTexture = kFill != TriangleFill::LitGrey;
    if ((readsTexture && texture == nullptr) || bits == nullptr || (sizeClass != 0 && sizeClass != 1)) return;
    const int pitch = GetDrawTargetPitch();
    TriangleRows rows;
    if (!rows.SetUp(vertices, sizeClass, clip)) return;
#ifdef KZ_LAND_AVX2
    if (g_triangleKernel == TriangleKernel::Packed) {
        FillTrianglePacked<kFill>(rows, bits, pitch, texture, sizeClass, clip);
        return;
    }
    if (g_triangleKernel == TriangleKernel::Eights) {
        FillTriangleByEights<kFill>(rows, bits, pitch, texture, sizeClass, clip);
        return;
    }
#endif
    rows.ForEachRow([&](int32_t y, const Edge::At& left, const Edge::At& right) {
        Span span;
        if (SetUpSpan<kFill>(left, right, sizeClass, clip, span))
            FillSpanPixels<kFill>(bits + static_cast<ptrdiff_t>(y) * pitch, span, texture, sizeClass);
    });
}

}  // namespace

const std::array<LandTileRow, kLandTileSize> LandTileRows = kLandTileRows;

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
                                             const TriangleVertex vertices[3], const ClipRect& clip,
                                             bool greyed) {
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

bool ProcessorRunsTriangleKernel(TriangleKernel kernel) {
    return static_cast<int>(kernel) >= static_cast<int>(WidestTriangleKernel());
}

bool SetTriangleKernel(TriangleKernel kernel) {
    if (!ProcessorRunsTriangleKernel(kernel)) return false;
    g_triangleKernel = kernel;
    return true;
}

void SetTexturedTriangleTrace(TexturedTriangleTrace trace) { g_triangleTrace = trace; }
