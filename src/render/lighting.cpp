// Lighting of the world view: light files, the rules for light sources, and the plain and coloured passes.
#include "render/lighting.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/files/data_paths.h"
#include "base/files/mapped_file.h"
#include "render/colors.h"
#include "render/frame_drawing.h"
#include "render/light_level.h"
#include "render/render_boundary.h"
#include "render/render_options.h"
#include "render/shade_table.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace {

constexpr size_t kLightIndexEntry = 12;
constexpr uint64_t kTileFlagLightByte9 = 0x10;
constexpr uint64_t kTileFlagCoverless = 0x4;
constexpr int32_t kDefaultColour = 666;
constexpr int32_t kRaisedLightPixels = 60;
constexpr int32_t kDarkNightsPlainLevel = 12;
constexpr int32_t kDarkNightsColouredLevel = 12;
// What the tinted row takes off each channel's darkness before shading.
constexpr int32_t kTintLowerRed = 16;
constexpr int32_t kTintLowerGreen = 16;
constexpr int32_t kTintLowerBlue = 26;

// Program: the two light files, mapped from start-up to exit.
CMappedFile g_lightIndex;
CMappedFile g_lightData;

using Curve = std::array<uint8_t, 32>;
constexpr Curve kCurve1 = {0,  1,  2,  4,  6,  8,  11, 14, 17, 20, 23, 26, 29, 30, 31, 31,
                           31, 31, 31, 31, 31, 31, 31, 31, 31, 31, 31, 31, 31, 31, 31, 31};
constexpr Curve kCurve3 = {0, 0, 0, 0, 0, 0,  0,  0,  1,  1,  2,  2,  3,  3,  4,  4,
                           5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 17, 19, 21, 23, 25, 27};
constexpr Curve kCurve4 = {0, 0, 0, 0, 0, 0, 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
                           1, 2, 3, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28};
constexpr Curve kCurve5 = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                           0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
constexpr Curve kCurve6 = {0, 0, 0, 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
                           0, 1, 5, 10, 15, 20, 25, 30, 30, 18, 18, 18, 18, 18, 18, 18};

// Colour codes by graphic, applied in order so that a later row wins.
struct ColourRow {
    uint16_t first, last;
    int16_t colour;
};
constexpr ColourRow kColourRows[] = {
    {14732, 14751, 666}, {2188, 2188, 31},   {4012, 4012, 30},   {4017, 4017, 60},   {5703, 5703, 61},
    {6587, 6587, 40},    {7979, 7979, 40},   {2555, 2580, 30},   {2581, 2601, 666},  {2842, 2856, 666},
    {3553, 3562, 31},    {6217, 6224, 61},   {6227, 6234, 61},   {6522, 6569, 60},   {6571, 6582, 60},
    {7885, 7890, 1},     {8148, 8148, 2},    {3948, 3948, 2},    {3629, 3632, 62},   {3633, 3635, 40},
    {3676, 3690, 6},     {4846, 4941, 31},   {12394, 12955, 31}, {13371, 13420, 31}, {13639, 13644, 31},
    {14612, 14633, 1},   {14662, 14692, 6},  {14695, 14714, 6},  {14732, 14751, 31}, {15874, 15883, 1},
    {15911, 15930, 31},  {16638, 16638, 40}, {16639, 16639, 10}, {16640, 16640, 20}, {16641, 16641, 32},
    {38971, 38973, 30},  {38975, 38977, 30},
};

// The darkness a light takes off one channel for a strength l (a signed byte of its image): nothing, l
// itself, l / 2 or l / 4 (rounded toward 0), or the entry of a curve read at l clamped to 0-31. The colour
// of a light is fixed, so its three losses are worked out once per light and the stamping loops run
// without asking for the colour at every pixel.
struct ChannelLoss {
    enum class Kind : uint8_t { None, Strength, Curve };
    Kind kind = Kind::None;
    uint8_t shift = 0;  // Strength: l / (1 << shift)
    Curve curve{};      // Curve: by strength 0-31
};
using ColourLosses = std::array<ChannelLoss, 3>;  // red, green, blue

constexpr ChannelLoss StrengthLoss(uint8_t shift) { return {ChannelLoss::Kind::Strength, shift, {}}; }
constexpr ChannelLoss CurveLoss(const Curve& curve, int divisor) {
    ChannelLoss loss{ChannelLoss::Kind::Curve, 0, {}};
    for (size_t i = 0; i < curve.size(); ++i)
        loss.curve[i] = static_cast<uint8_t>(curve[i] / divisor);
    return loss;
}

/// The losses of each channel for a light of colour code `colour` (plain: any code but the listed ones
/// takes all three channels alike).
constexpr ColourLosses LossesOfColour(int32_t colour) {
    constexpr ChannelLoss kNone{};
    constexpr ChannelLoss kWhole = StrengthLoss(0);
    switch (colour) {
        case 1:
            return {kNone, CurveLoss(kCurve4, 1), kNone};
        case 2:
            return {StrengthLoss(1), StrengthLoss(1), kWhole};
        case 6:
            return {CurveLoss(kCurve5, 1), kNone, CurveLoss(kCurve4, 1)};
        case 10:
            return {StrengthLoss(2), StrengthLoss(2), kWhole};
        case 20:
            return {kNone, kWhole, kNone};
        case 30:
            return {CurveLoss(kCurve1, 1), CurveLoss(kCurve1, 2), kNone};
        case 31:
            return {CurveLoss(kCurve4, 1), CurveLoss(kCurve4, 2), kNone};
        case 32:
            return {kWhole, kNone, kWhole};
        case 40:
            return {kWhole, kNone, kNone};
        case 50:
            return {kWhole, kWhole, kNone};
        case 60:
            return {CurveLoss(kCurve4, 1), CurveLoss(kCurve4, 1), kNone};
        case 61:
            return {CurveLoss(kCurve3, 1), CurveLoss(kCurve3, 1), kNone};
        case 62:
            return {CurveLoss(kCurve3, 1), CurveLoss(kCurve3, 1), CurveLoss(kCurve3, 1)};
        case 63:
            return {CurveLoss(kCurve6, 1), CurveLoss(kCurve6, 1), CurveLoss(kCurve6, 1)};
        default:
            return {kWhole, kWhole, kWhole};
    }
}

int32_t LossOf(const ChannelLoss& loss, int32_t l) {
    switch (loss.kind) {
        case ChannelLoss::Kind::Strength:
            return l / (1 << loss.shift);
        case ChannelLoss::Kind::Curve:
            return loss.curve[static_cast<size_t>(std::clamp(l, 0, 31))];
        default:
            return 0;
    }
}

bool In(uint32_t g, uint32_t first, uint32_t last) { return g >= first && g <= last; }

uint8_t Channel(int32_t value) { return static_cast<uint8_t>(std::clamp(value, 0, 31)); }

// A light of a rectangle, ready for its blocks.
struct PreparedLight {
    LightImage image;
    ClipRect rect;  // view coordinates
    ColourLosses losses = LossesOfColour(kDefaultColour);
};

// Reused between rectangles, so a pass allocates nothing once warm.
std::vector<LightSourceView> g_sources;
std::vector<CellItemView> g_cellItems;
std::vector<PreparedLight> g_prepared;

bool IsGhost() { return GetRenderBoundary().isPlayerGhost(); }

// 2a-2d for every source of the list, once per rectangle.
void PrepareLights(bool coloured) {
    g_prepared.clear();
    g_sources.clear();
    const RenderBoundary& world = GetRenderBoundary();
    world.collectLightSources(&g_sources);
    for (const LightSourceView& light : g_sources) {
        if (!light.holderShown) continue;
        g_cellItems.clear();
        world.collectCellItems(light.x + 1, light.y + 1, &g_cellItems);
        if (IsLightCovered(light, g_cellItems)) continue;
        PreparedLight prepared;
        bool raised = false;
        int32_t id = -1;
        if (coloured) {
            int32_t colour = kDefaultColour;
            if (!ColoredLightRule(light, &id, &colour, &raised)) continue;
            prepared.losses = LossesOfColour(colour);
        } else {
            id = PlainLightId(light, false);
        }
        if (id < 0 || !GetLightImage(id, &prepared.image)) continue;
        prepared.rect = LightImageRect(light, prepared.image.width, prepared.image.height, raised);
        g_prepared.push_back(prepared);
    }
}

struct Overlap {
    int32_t left, top, right, bottom;
};
bool Intersect(const ClipRect& a, const ClipRect& b, Overlap* out) {
    *out = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
    return out->left < out->right && out->top < out->bottom;
}

// Shade row d keeps c x (32 - d) / 32 of a channel c: the shading works that out in 16-bit lanes instead
// of looking each channel up.
constexpr bool ShadeTableIsArithmetic() {
    for (int d = 0; d < 32; ++d)
        for (int c = 0; c < 32; ++c)
            if (kShadeTable[d][c] != (c * (32 - d) >> 5)) return false;
    return true;
}
static_assert(ShadeTableIsArithmetic());

uint16_t ShadePixel(uint16_t p, int red, int green, int blue, bool use565) {
    const int r = ((p >> 10) & 31) * (32 - red) >> 5;
    const int g = ((p >> 5) & 31) * (32 - green) >> 5;
    const int b = (p & 31) * (32 - blue) >> 5;
    return static_cast<uint16_t>(use565 ? (r << 11 | g << 6 | b) : (r << 10 | g << 5 | b));
}

template <int kDivisor>
void StampStrengthRow(uint8_t* darkness, const int8_t* strengths, int32_t width) {
    for (int32_t i = 0; i < width; ++i)
        darkness[i] = Channel(darkness[i] - strengths[i] / kDivisor);
}

// A light's loss stamped on `width` darkness entries of one channel's row, each kept to 0-31.
void StampRow(uint8_t* darkness, const int8_t* strengths, int32_t width, const ChannelLoss& loss) {
    switch (loss.kind) {
        case ChannelLoss::Kind::Strength:
            if (loss.shift == 0) {
                StampStrengthRow<1>(darkness, strengths, width);
            } else if (loss.shift == 1) {
                StampStrengthRow<2>(darkness, strengths, width);
            } else {
                StampStrengthRow<4>(darkness, strengths, width);
            }
            break;
        case ChannelLoss::Kind::Curve:
            for (int32_t i = 0; i < width; ++i)
                darkness[i] = Channel(
                    darkness[i] - loss.curve[static_cast<size_t>(std::clamp<int32_t>(strengths[i], 0, 31))]);
            break;
        case ChannelLoss::Kind::None:
            break;
    }
}

// An area of pixels and the three planes of darkness (red, green, blue; 0-31) that shade it.
struct ShadedArea {
    uint16_t* pixels;
    ptrdiff_t pitch;
    const uint8_t* red;
    const uint8_t* green;
    const uint8_t* blue;
    ptrdiff_t stride;  // between rows of the three planes
    int32_t width, height;
};

void ShadeAreaByPixel(const ShadedArea& a, bool use565, int32_t from) {
    for (int32_t y = 0; y < a.height; ++y) {
        uint16_t* pixel = a.pixels + y * a.pitch;
        const ptrdiff_t row = y * a.stride;
        for (int32_t i = from; i < a.width; ++i)
            pixel[i] = ShadePixel(pixel[i], a.red[row + i], a.green[row + i], a.blue[row + i], use565);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define KZ_LIGHT_AVX2 1

bool DetectAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
const bool g_avx2 = DetectAvx2();

// Thirty-two entries a vector, in signed bytes. A loss lies in -128..127 and the darkness in 0-31, so a
// saturating subtraction, kept to 0-31, gives what the exact difference would.
__attribute__((target("avx2"))) void StampRowsAvx2(uint8_t* darkness, ptrdiff_t stride,
                                                   const int8_t* strengths, ptrdiff_t sourceStride,
                                                   int32_t width, int32_t height, const ChannelLoss& loss) {
    if (loss.kind == ChannelLoss::Kind::None) return;
    const bool curve = loss.kind == ChannelLoss::Kind::Curve;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i top = _mm256_set1_epi8(31);
    const __m256i fifteen = _mm256_set1_epi8(15);
    // Strength: |l| shifted in 16-bit lanes, the bits that cross into a byte masked off, l's sign put back.
    const __m128i shift = _mm_cvtsi32_si128(loss.shift);
    const __m256i keep = _mm256_set1_epi8(static_cast<char>(0xFF >> loss.shift));
    // Curve: two shuffles of 16 entries each, by the strength clamped to 0-31.
    __m128i low = _mm_setzero_si128(), high = _mm_setzero_si128();
    std::memcpy(&low, loss.curve.data(), 16);
    std::memcpy(&high, loss.curve.data() + 16, 16);
    const __m256i curveLow = _mm256_broadcastsi128_si256(low);
    const __m256i curveHigh = _mm256_broadcastsi128_si256(high);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = darkness + y * stride;
        const int8_t* source = strengths + y * sourceStride;
        int32_t i = 0;
        for (; i + 32 <= width; i += 32) {
            const __m256i l = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
            __m256i taken;
            if (curve) {
                const __m256i at = _mm256_min_epu8(_mm256_max_epi8(l, zero), top);
                taken =
                    _mm256_blendv_epi8(_mm256_shuffle_epi8(curveLow, at), _mm256_shuffle_epi8(curveHigh, at),
                                       _mm256_cmpgt_epi8(at, fifteen));
            } else {
                const __m256i size = _mm256_and_si256(_mm256_srl_epi16(_mm256_abs_epi8(l), shift), keep);
                taken = _mm256_sign_epi8(size, l);
            }
            const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + i));
            const __m256i left = _mm256_min_epi8(_mm256_max_epi8(_mm256_subs_epi8(d, taken), zero), top);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i), left);
        }
        StampRow(row + i, source + i, width - i, loss);
    }
}

// Sixteen darkness entries widened to 16-bit lanes as 32 less each: what a channel is multiplied by.
__attribute__((target("avx2"))) inline __m256i KeptOf(const uint8_t* darkness) {
    return _mm256_sub_epi16(
        _mm256_set1_epi16(32),
        _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(darkness))));
}

// Sixteen pixels a vector, each channel times 32 less its darkness in 16-bit lanes.
template <bool kUse565>
__attribute__((target("avx2"))) void ShadeAreaAvx2(const ShadedArea& a) {
    const __m256i mask = _mm256_set1_epi16(31);
    const int32_t whole = a.width & ~15;
    for (int32_t y = 0; y < a.height; ++y) {
        uint16_t* pixel = a.pixels + y * a.pitch;
        const ptrdiff_t row = y * a.stride;
        for (int32_t i = 0; i < whole; i += 16) {
            const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixel + i));
            const __m256i r = _mm256_srli_epi16(
                _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi16(p, 10), mask), KeptOf(a.red + row + i)),
                5);
            const __m256i g =
                _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi16(p, 5), mask),
                                                     KeptOf(a.green + row + i)),
                                  5);
            const __m256i b =
                _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(p, mask), KeptOf(a.blue + row + i)), 5);
            const __m256i out =
                kUse565
                    ? _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(r, 11), _mm256_slli_epi16(g, 6)), b)
                    : _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(r, 10), _mm256_slli_epi16(g, 5)), b);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixel + i), out);
        }
    }
    if (whole < a.width) ShadeAreaByPixel(a, kUse565, whole);
}
#endif

// A light's loss stamped on a `width` x `height` area of one channel's plane.
void StampRows(uint8_t* darkness, ptrdiff_t stride, const int8_t* strengths, ptrdiff_t sourceStride,
               int32_t width, int32_t height, const ChannelLoss& loss) {
#ifdef KZ_LIGHT_AVX2
    if (g_avx2) {
        StampRowsAvx2(darkness, stride, strengths, sourceStride, width, height, loss);
        return;
    }
#endif
    for (int32_t y = 0; y < height; ++y)
        StampRow(darkness + y * stride, strengths + y * sourceStride, width, loss);
}

// Each channel of the area's pixels through the shade row of its own darkness (0-31).
void ShadeArea(const ShadedArea& area, bool use565) {
#ifdef KZ_LIGHT_AVX2
    if (g_avx2) {
        if (use565) {
            ShadeAreaAvx2<true>(area);
        } else {
            ShadeAreaAvx2<false>(area);
        }
        return;
    }
#endif
    ShadeAreaByPixel(area, use565, 0);
}

// The part of a light over a block, stamped on each plane of the block's darkness.
template <size_t kPlanes>
void StampLights(const ClipRect& block, uint8_t (&darkness)[kPlanes][kLightBlockHeight][kLightBlockWidth],
                 const std::array<ChannelLoss, kPlanes>* plainLosses) {
    for (const PreparedLight& light : g_prepared) {
        Overlap o;
        if (!Intersect(block, light.rect, &o)) continue;
        const int8_t* source = light.image.strengths +
                               static_cast<ptrdiff_t>(o.top - light.rect.top) * light.image.width +
                               (o.left - light.rect.left);
        for (size_t c = 0; c < kPlanes; ++c) {
            const ChannelLoss& loss = plainLosses != nullptr ? (*plainLosses)[c] : light.losses[c];
            StampRows(&darkness[c][o.top - block.top][o.left - block.left], kLightBlockWidth, source,
                      light.image.width, o.right - o.left, o.bottom - o.top, loss);
        }
    }
}

// Whether a light reaches an area. In daylight most blocks have no darkness and no light over them: shade
// row 0 keeps every channel, so the shading would only store each pixel again without its top bit, and that
// is all such a block gets. At night a block without light is shaded by the ambient darkness alone.
bool AnyLightOver(const ClipRect& block) {
    Overlap o;
    for (const PreparedLight& light : g_prepared)
        if (Intersect(block, light.rect, &o)) return true;
    return false;
}

// A block that no light reaches is shaded by the ambient darkness alone: one row of it serves every row.
void ShadeUnlitBlock(const ClipRect& block, int32_t ambient) {
    uint8_t row[kLightBlockWidth];
    std::memset(row, ambient, sizeof(row));
    ShadeArea({GetDrawTargetBits() + static_cast<ptrdiff_t>(block.top) * GetDrawTargetPitch() + block.left,
               GetDrawTargetPitch(), row, row, row, 0, block.right - block.left, block.bottom - block.top},
              g_use565);
}

// A block with a light over it.
void PlainBlock(const ClipRect& block, int32_t ambient) {
    uint8_t darkness[1][kLightBlockHeight][kLightBlockWidth];
    std::memset(darkness, ambient, sizeof(darkness));
    // The plain pass takes a light's strength off the one darkness, whatever its colour.
    constexpr std::array<ChannelLoss, 1> kPlainLoss = {StrengthLoss(0)};
    StampLights(block, darkness, &kPlainLoss);
    const uint8_t* plane = darkness[0][0];
    ShadeArea({GetDrawTargetBits() + static_cast<ptrdiff_t>(block.top) * GetDrawTargetPitch() + block.left,
               GetDrawTargetPitch(), plane, plane, plane, kLightBlockWidth, block.right - block.left,
               block.bottom - block.top},
              g_use565);
}

// A block with a light over it.
void ColouredBlock(const ClipRect& block, int32_t ambient) {
    // Red, green and blue darkness in planes of their own, so that stamping and shading run along rows.
    uint8_t darkness[3][kLightBlockHeight][kLightBlockWidth];
    std::memset(darkness, ambient, sizeof(darkness));
    StampLights<3>(block, darkness, nullptr);
    ShadeArea({GetDrawTargetBits() + static_cast<ptrdiff_t>(block.top) * GetDrawTargetPitch() + block.left,
               GetDrawTargetPitch(), darkness[0][0], darkness[1][0], darkness[2][0], kLightBlockWidth,
               block.right - block.left, block.bottom - block.top},
              g_use565);
}

// The public rows: interleaved darkness above 31 counts as 31, turned into planes a chunk at a time.
constexpr int32_t kRowChunk = 64;
template <typename Lower>
void ShadeInterleavedRow(uint16_t* pixels, const uint8_t (*darkness)[3], int32_t count, Lower lower) {
    uint8_t planes[3][kRowChunk];
    for (int32_t done = 0; done < count; done += kRowChunk) {
        const int32_t n = std::min(count - done, kRowChunk);
        for (int32_t i = 0; i < n; ++i)
            for (int c = 0; c < 3; ++c)
                planes[c][i] = lower(c, std::min<int32_t>(darkness[done + i][c], 31));
        ShadeArea({pixels + done, 0, planes[0], planes[1], planes[2], 0, n, 1}, false);
    }
}

#ifdef KZ_LIGHT_AVX2
// Each pixel of an area without its top bit, sixteen pixels a vector.
__attribute__((target("avx2"))) void ClearTopBitsAvx2(uint16_t* pixels, ptrdiff_t pitch, ptrdiff_t width,
                                                      int32_t height) {
    const __m256i keep = _mm256_set1_epi16(0x7FFF);
    for (int32_t y = 0; y < height; ++y) {
        uint16_t* pixel = pixels + y * pitch;
        ptrdiff_t i = 0;
        for (; i + 16 <= width; i += 16) {
            auto* at = reinterpret_cast<__m256i*>(pixel + i);
            _mm256_storeu_si256(at, _mm256_and_si256(_mm256_loadu_si256(at), keep));
        }
        for (; i < width; ++i)
            pixel[i] = static_cast<uint16_t>(pixel[i] & 0x7FFF);
    }
}
#endif

void ClearTopBits(const ClipRect& block) {
    uint16_t* const bits =
        GetDrawTargetBits() + static_cast<ptrdiff_t>(block.top) * GetDrawTargetPitch() + block.left;
    const ptrdiff_t pitch = GetDrawTargetPitch();
    const ptrdiff_t width = block.right - block.left;
    const int32_t height = block.bottom - block.top;
#ifdef KZ_LIGHT_AVX2
    if (g_avx2) {
        ClearTopBitsAvx2(bits, pitch, width, height);
        return;
    }
#endif
    // Eight pixels a vector, the width of the baseline's registers: this build does not vectorise the plain
    // loop.
    using Pixels = uint16_t __attribute__((vector_size(16)));
    constexpr ptrdiff_t kLanes = sizeof(Pixels) / sizeof(uint16_t);
    for (int32_t y = 0; y < height; ++y) {
        uint16_t* pixel = bits + y * pitch;
        ptrdiff_t i = 0;
        for (; i + kLanes <= width; i += kLanes) {
            Pixels vector;
            std::memcpy(&vector, pixel + i, sizeof vector);
            vector &= 0x7FFF;
            std::memcpy(pixel + i, &vector, sizeof vector);
        }
        for (; i < width; ++i)
            pixel[i] = static_cast<uint16_t>(pixel[i] & 0x7FFF);
    }
}

template <typename BlockFn>
void WalkBlocks(const ClipRect& rect, int32_t ambient, BlockFn block) {
    if (GetDrawTargetBits() == nullptr) return;
    // A daylight rectangle without a light over it is cleared in whole rows, not block by block.
    const bool daylight = ambient == 0 && !g_use565;
    if (daylight && !AnyLightOver(rect)) {
        if (rect.left < rect.right) ClearTopBits(rect);
        return;
    }
    for (int32_t top = rect.top; top < rect.bottom; top += kLightBlockHeight) {
        for (int32_t left = rect.left; left < rect.right; left += kLightBlockWidth) {
            const ClipRect piece{left, top, std::min(left + kLightBlockWidth, rect.right),
                                 std::min(top + kLightBlockHeight, rect.bottom)};
            if (AnyLightOver(piece)) {
                block(piece, ambient);
            } else if (daylight) {
                ClearTopBits(piece);
            } else {
                ShadeUnlitBlock(piece, ambient);
            }
        }
    }
}

}  // namespace

void LoadLights() {
    UnloadLights();
    g_lightIndex.SetPath(MakeDataFilePath("lightidx.mul"));
    g_lightIndex.Open(false);
    g_lightData.SetPath(MakeDataFilePath("light.mul"));
    g_lightData.Open(false);
}

void UnloadLights() {
    g_lightIndex.Close();
    g_lightData.Close();
}

bool GetLightImage(int32_t id, LightImage* image) {
    const uint8_t* index = g_lightIndex.GetData();
    const uint8_t* data = g_lightData.GetData();
    if (id < 0 || index == nullptr || data == nullptr) return false;
    const auto indexSize = static_cast<uint64_t>(std::max(g_lightIndex.GetSize(), 0));
    const auto dataSize = static_cast<uint64_t>(std::max(g_lightData.GetSize(), 0));
    const uint64_t at = static_cast<uint64_t>(id) * kLightIndexEntry;
    if (at + kLightIndexEntry > indexSize) return false;
    uint32_t offset = 0;
    uint32_t length = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    std::memcpy(&offset, index + at, 4);
    std::memcpy(&length, index + at + 4, 4);
    std::memcpy(&width, index + at + 8, 2);
    std::memcpy(&height, index + at + 10, 2);
    // An entry is used only when its image fits its length and its bytes lie inside "light.mul".
    if (width == 0 || height == 0 || uint64_t{width} * height > length ||
        uint64_t{offset} + length > dataSize)
        return false;
    *image = {reinterpret_cast<const int8_t*>(data + offset), width, height};
    return true;
}

int32_t PlainAmbientDarkness(int32_t global, int32_t personal, bool darkNights, bool ghost) {
    int32_t d = global - personal;
    // Squaring a negative difference would turn a bright personal light into darkness: only d > 0 counts.
    if (darkNights && global > kDarkNightsPlainLevel && d > 0) {
        const int32_t p = d * (d >> 1);
        d = p > 16 ? 24 : p;
    }
    if (ghost) return 0;
    return std::clamp(d, 0, 31);
}

int32_t ColoredAmbientDarkness(int32_t global, int32_t personal, bool darkNights, bool ghost) {
    int32_t d = global - personal;
    if (darkNights && global >= kDarkNightsColouredLevel && d >= kDarkNightsColouredLevel) d = 30;
    if (ghost) return 0;
    return std::clamp(d, 0, 31);
}

int32_t PlainLightId(const LightSourceView& light, bool useByte9) {
    int32_t t = light.heldByOther ? light.tileLight : light.lightByte;
    if (useByte9 && (light.tileFlags & kTileFlagLightByte9) != 0) t = light.tileByte9;
    return t < kFirstNonLightId ? t : -1;
}

bool ColoredLightRule(const LightSourceView& light, int32_t* id, int32_t* colour, bool* raised) {
    const uint32_t g = light.graphic;
    const bool byte9 = (light.tileFlags & kTileFlagLightByte9) != 0;
    int32_t t = light.heldByOther ? light.tileLight : light.lightByte;
    int32_t c = kDefaultColour;
    *raised = false;
    if (byte9) t = light.tileByte9;
    if (In(g, 15874, 15883) || In(g, 14612, 14633)) t = 2;
    if (g == 41962) t = light.tileLight;
    if (t >= 200 && !byte9) {
        c = t - 200;
        t = 1;
    } else if (t >= kFirstNonLightId) {
        return false;
    }
    if (In(g, 42486, 42493) || In(g, 42939, 42946) || In(g, 43478, 43485)) {
        t = 2;
        c = 63;
        *raised = true;
    }
    if (In(g, 15911, 15930)) c = kDefaultColour;
    for (const ColourRow& row : kColourRows)
        if (In(g, row.first, row.last)) c = row.colour;
    *id = t;
    *colour = c;
    return true;
}

ClipRect LightImageRect(const LightSourceView& light, int32_t width, int32_t height, bool raised) {
    const int32_t k = FacetExtent;
    int32_t cx = 0;
    int32_t cy = 0;
    if (light.holderIsMobile) {
        cx = (light.x - light.y + k) * 22 - ViewCorner.x + 1 + light.offsetX;
        cy = (light.x + light.y) * 22 + (5 - light.drawZ) * 4 - ViewCorner.y + light.offsetY;
    } else {
        cx = (light.x + k - light.y) * 22 - ViewCorner.x;
        cy = (light.x + light.y) * 22 - light.z * 4 + 43 - ViewCorner.y;
    }
    if (raised) cy -= kRaisedLightPixels;
    const int32_t left = cx - width / 2;
    const int32_t top = cy - height / 2 - 22;
    return {left, top, left + width, top + height};
}

bool IsLightCovered(const LightSourceView& light, const std::vector<CellItemView>& items) {
    for (const CellItemView& item : items) {
        if (item.z <= light.z + 4 || item.mobile || item.hidden) continue;
        if (item.land || (item.tileFlags & kTileFlagCoverless) == 0) return true;
    }
    return false;
}

int32_t LightCurve(int curve, int32_t strength) {
    // Strengths are signed bytes: the curves are read inside their 32 entries.
    const auto l = static_cast<size_t>(std::clamp(strength, 0, 31));
    switch (curve) {
        case 1:
            return kCurve1[l];
        case 3:
            return kCurve3[l];
        case 4:
            return kCurve4[l];
        case 5:
            return kCurve5[l];
        case 6:
            return kCurve6[l];
        default:
            return static_cast<int32_t>(l);
    }
}

void ApplyLightColour(int32_t colour, int32_t l, uint8_t* red, uint8_t* green, uint8_t* blue) {
    const ColourLosses losses = LossesOfColour(colour);
    *red = Channel(*red - LossOf(losses[0], l));
    *green = Channel(*green - LossOf(losses[1], l));
    *blue = Channel(*blue - LossOf(losses[2], l));
}

void ApplyPlainLighting(const ClipRect& rect) {
    const int32_t ambient =
        PlainAmbientDarkness(GetGlobalLightLevel(), GetPersonalLightLevel(), DarkNights, IsGhost());
    PrepareLights(false);
    WalkBlocks(rect, ambient, PlainBlock);
}

void ApplyColoredLighting(const ClipRect& rect) {
    const int32_t ambient =
        ColoredAmbientDarkness(GetGlobalLightLevel(), GetPersonalLightLevel(), DarkNights, IsGhost());
    PrepareLights(true);
    WalkBlocks(rect, ambient, ColouredBlock);
}

void ApplyColoredShadeRow(uint16_t* pixels, const uint8_t (*darkness)[3], int32_t count) {
    if (pixels == nullptr || darkness == nullptr) return;
    ShadeInterleavedRow(pixels, darkness, count, [](int, int32_t d) { return static_cast<uint8_t>(d); });
}

void ApplyTintedShadeRow(uint16_t* pixels, const uint8_t (*darkness)[3], int32_t count) {
    if (pixels == nullptr || darkness == nullptr) return;
    // The tint takes a fixed amount of darkness off each channel, more off blue.
    ShadeInterleavedRow(pixels, darkness, count, [](int channel, int32_t d) {
        constexpr int32_t kLower[3] = {kTintLowerRed, kTintLowerGreen, kTintLowerBlue};
        return Channel(d - kLower[channel]);
    });
}

void AddLightDirtyRect(const LightSourceView& light) {
    const int32_t id = PlainLightId(light, true);
    LightImage image;
    if (id < 0 || !GetLightImage(id, &image)) return;
    AddDirtyRect(LightImageRect(light, image.width, image.height, false));
}
